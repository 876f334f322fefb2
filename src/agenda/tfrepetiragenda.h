#pragma once
// "Repetir Agendamento": repeats the appointment being booked every week, every
// two weeks or every month on the same weekday, a number of times or until a
// date. The list shows every date with what stands in its way before anything
// is written; "Agendar" books all the free ones at once.
#include "agenda/appointmentstore.h"
#include "agenda/recurrence.h"
#include "forms/tfzform.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TfDAC;

class TfRepetirAgenda : public TfzForm {
    Q_OBJECT
public:
    // `first` is the appointment as the editor would save it; `who` names the
    // patient and the professional in the window's heading.
    TfRepetirAgenda(TfDAC& module, const AppointmentRecord& first, const QString& who, QWidget* parent = nullptr);

    RepeatRule Rule() const;
    // Checks the dates of the rule against the agenda and fills the list.
    void Verificar();
    void btnAgendarClick();

    const QList<Occurrence>& occurrences() const { return m_occurrences; }
    const QList<int>& bookedKeys() const { return m_keys; }

    QComboBox* cbRepetir = nullptr;
    QRadioButton* rbVezes = nullptr;
    QSpinBox* edVezes = nullptr;
    QRadioButton* rbAte = nullptr;
    QDateEdit* edAte = nullptr;
    QTableWidget* grdDatas = nullptr;
    QLabel* lbResumo = nullptr;
    QPushButton* btnAgendar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void FormShow() override;

private:
    TfDAC& m_module;
    AppointmentRecord m_first;
    QList<Occurrence> m_occurrences;
    QList<int> m_keys;
};
