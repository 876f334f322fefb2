#pragma once
// The label that shows an appointment's state: blue for "Realizada", red for
// any other state, kept readable on dark visual styles.
class QLabel;
class QString;

void ShowAppointmentState(QLabel* label, const QString& situacao);
