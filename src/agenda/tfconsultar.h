#pragma once
// The consultation desk: the professional's day, built like the day agenda.
// A double-click on a booked row opens its consultation record; when the
// record closes, only that row is read again.
#include "agenda/tfdayform.h"

#include <functional>

class TfRealizarConsulta;

class TfConsultar : public TfDayForm {
    Q_OBJECT
public:
    explicit TfConsultar(QWidget* parent = nullptr);
    ~TfConsultar() override;

    // Shows the record modally; tests replace it to drive the record themselves.
    static std::function<void(TfRealizarConsulta&)>& ShowRecord();

    void grdAgendaDblClick(int row) override;
    // Reads the appointment again into the row: a deleted fit-in leaves the
    // day, a deleted slot appointment leaves a free slot.
    void MergeAppointment(int row, int idAgenda);
};
