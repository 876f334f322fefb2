#pragma once
// The secretary's day agenda: one row per slot of the professional's working
// hours on the chosen date, the booked ones filled and coloured, the fit-ins
// between them. A double-click opens the appointment or fit-in editor.
#include "agenda/agendaday.h"
#include "forms/tfzform.h"

#include <functional>
#include <memory>

class DayRowsModel;
class QCalendarWidget;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class TfDAC;

// What an editor receives: the appointment found at the row's start (empty for
// a free slot), the professional and the row's instants.
struct AgendaEditorRequest {
    QString idAgenda;
    QString idProfissional;
    QString noProfissional;
    QDateTime inicio;
    QDateTime fim;
    bool fitIn = false;
};

class TfAgendar : public TfzForm {
    Q_OBJECT
public:
    explicit TfAgendar(QWidget* parent = nullptr);
    ~TfAgendar() override;

    // Opens the editor modally; set by the program (the editors live beside this window).
    static std::function<void(const AgendaEditorRequest&)>& OpenEditor();

    void BuildDay();
    void grdAgendaDblClick(int row);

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
    void FormClose() override;

private:
    void LoadWorkingHours();
    void RestoreSettings();
    void SaveSettings();
    QStringList FieldsOfDayBox(const QDate& date) const;

    std::unique_ptr<TfDAC> m_module;
    QLineEdit* m_nomeProfissional;
    QLineEdit* m_idProfissional;
    QLineEdit* m_tempoConsulta;
    QList<QLineEdit*> m_dayBoxes;
    QDateEdit* m_date;
    QCalendarWidget* m_calendar;
    QTableView* m_grid;
    QLabel* m_problem;
    DayRowsModel* m_model;
};
