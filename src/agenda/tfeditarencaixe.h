#pragma once
// "Editar Encaixe": changes or deletes an existing fit-in; the fit-in keeps its minute.
#include "agenda/appointmenteditor.h"

class TfEditarEncaixe : public AppointmentEditor {
    Q_OBJECT
public:
    explicit TfEditarEncaixe(QWidget* parent = nullptr);
    ~TfEditarEncaixe() override;

    AppointmentGroup Encaixe;   // " Agenda Encaixe ", fee in whole numbers

protected:
    AppointmentGroup& DataGroup() override { return Encaixe; }
    bool PrepareRecord(AppointmentRecord& record) override;
};
