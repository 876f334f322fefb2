#pragma once
// The filter of the windows that list one professional's year of documents or
// appointments: "ID Profissional" with the name, "Ano" and an optional "ID
// Paciente", placed on a filter panel. A found key or another year asks for
// the list again (changed()).
#include <QObject>
#include <QString>

class QLineEdit;
class QSpinBox;
class QWidget;
class TfxDAC;

class ProfessionalYearFilter : public QObject {
    Q_OBJECT
public:
    ProfessionalYearFilter(QWidget* panel, TfxDAC* module);

    QLineEdit* idProfissional() const { return m_idProfissional; }
    QLineEdit* noProfissional() const { return m_noProfissional; }
    QSpinBox* ano() const { return m_ano; }
    QLineEdit* idPaciente() const { return m_idPaciente; }
    QLineEdit* noPaciente() const { return m_noPaciente; }

    // The current year, without asking for the list.
    void ShowCurrentYear();
    // An empty professional takes the one remembered in uxPreferences.ini, looked up
    // (emptied again when it is no longer registered).
    void FillRemembered();
    // Remembers the professional for the next window.
    void Remember();
    // " and A.ID_PROFISSIONAL = … and <dateColumn> >= 1 January and <dateColumn> <= 31 December"
    // (to the last second for a timestamp column), with the patient when given; empty while
    // no registered professional is chosen.
    QString Condition(const QString& dateColumn, bool timestampColumn) const;

signals:
    void changed();

private:
    QLineEdit* m_idProfissional;
    QLineEdit* m_noProfissional;
    QSpinBox* m_ano;
    QLineEdit* m_idPaciente;
    QLineEdit* m_noPaciente;
};
