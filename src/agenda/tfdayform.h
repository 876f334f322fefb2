#pragma once
// What the day agenda and the consultation desk share: the professional with
// its working hours, the date and calendar, and the grid of the day's rows
// built from the database. The subclass decides what a double-click does.
#include "agenda/agendaday.h"
#include "forms/tfzform.h"

#include <memory>

class AgendaEventListener;
class DayRowsModel;
class QCalendarWidget;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class TfDAC;

class TfDayForm : public TfzForm {
    Q_OBJECT
public:
    TfDayForm(const QString& windowName, const QString& caption, QWidget* parent = nullptr);
    ~TfDayForm() override;

    void BuildDay();
    // Builds the day again, keeping the selected row and the scroll position
    // (another workstation changed the day, or the window came back).
    void RefreshDay();
    // The same after a change heard from another workstation: a failure is not told
    // (the listening stops, and the window tries again when next activated).
    void RefreshDay(bool quiet);
    // The day's changes reach the window while this holds.
    bool followsChanges() const;
    virtual void grdAgendaDblClick(int row) = 0;

    QLineEdit* idProfissionalEdit() const { return m_idProfissional; }
    QLineEdit* nomeProfissionalEdit() const { return m_nomeProfissional; }
    QLineEdit* tempoConsultaEdit() const { return m_tempoConsulta; }
    QLineEdit* dayBox(int weekday) const { return m_dayBoxes.value(weekday); }   // 0 = Sunday
    QDateEdit* dateEdit() const { return m_date; }
    QTableView* grid() const { return m_grid; }
    const DayRowsModel* rows() const { return m_model; }
    QString problemText() const;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;

    QStringList FieldsOfDayBox(const QDate& date) const;
    // The "Ações" row, for the subclass's own buttons (before its stretch).
    void addAction(QWidget* button);
    // Shows the day of this instant with its row selected.
    void ShowInstant(const QDateTime& instant);
    TfDAC& module() const { return *m_module; }
    DayRowsModel* model() const { return m_model; }

private:
    // False when the day could not be read (said to the user unless quiet).
    bool BuildDay(bool quiet);
    void LoadWorkingHours();
    void RestoreSettings();
    void SaveSettings();

    std::unique_ptr<TfDAC> m_module;
    QLineEdit* m_nomeProfissional;
    QLineEdit* m_idProfissional;
    QLineEdit* m_tempoConsulta;
    QList<QLineEdit*> m_dayBoxes;
    QDateEdit* m_date;
    QCalendarWidget* m_calendar;
    QTableView* m_grid;
    QLabel* m_problem;
    class QHBoxLayout* m_actions;
    DayRowsModel* m_model;
    AgendaEventListener* m_changes;
    class QTimer* m_refreshSoon;   // several changes heard close together rebuild the day once
};
