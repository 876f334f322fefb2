#pragma once
// "Editar Agenda": books a free slot, changes or deletes a booked one, and adds
// a fit-in to a booked slot through its " Agenda Encaixe " group.
#include "agenda/appointmenteditor.h"

class TfEditarAgenda : public AppointmentEditor {
    Q_OBJECT
public:
    explicit TfEditarAgenda(QWidget* parent = nullptr);
    ~TfEditarAgenda() override;

    AppointmentGroup Principal;   // " Agenda Principal "
    AppointmentGroup Encaixe;     // " Agenda Encaixe ", hidden on a free slot

protected:
    AppointmentGroup& DataGroup() override { return Principal; }
    void AfterLoad() override;
    bool PrepareRecord(AppointmentRecord& record) override;
    void AfterSave(const AppointmentRecord& record) override;
};
