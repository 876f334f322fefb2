#pragma once
// Repeated bookings in the database: what stands in the way of each occurrence,
// booking all the free ones in one unit of work, and moving or deleting a
// series from one of its occurrences on. Rows of one series share ID_SERIE,
// the key of the series' first row.
#include "agenda/appointmentstore.h"
#include "agenda/recurrence.h"

#include <QList>
#include <stdexcept>

class TfDAC;

// One occurrence's slot was booked by another workstation after the check.
class SeriesChangedError : public std::runtime_error {
public:
    SeriesChangedError();
};

// The professional's working hours, the holidays and the rows of the given
// days; `first.idAgenda` (an appointment being repeated) is not in its own way.
SeriesContext ReadSeriesContext(TfDAC& module, const AppointmentRecord& first, const QList<QDate>& dates);

// The occurrences of `first` on `dates`, each with its problem.
QList<Occurrence> CheckSeries(TfDAC& module, const AppointmentRecord& first, const QList<QDate>& dates);

// Books every free occurrence in one unit of work, all alike but for their
// instants, and returns their keys in order. A booked `first` (idAgenda > 0)
// becomes the series' first row; its own occurrence is not inserted again.
// Throws SeriesChangedError when a slot was taken meanwhile: nothing is
// written.
QList<int> SaveSeries(TfDAC& module, const AppointmentRecord& first, const QList<Occurrence>& occurrences);

// The series of an appointment; 0 when it has none.
int SeriesOf(TfDAC& module, int idAgenda);

// Deletes the appointment and the later ones of its series that were not
// attended; returns how many were deleted.
int DeleteSeriesFrom(TfDAC& module, int idAgenda);

// Moves the appointment to newStart and every later unattended one of its
// series by the same distance, lengths kept; returns how many moved. A new time
// already taken stops the move with its date in the message, and nothing moves.
int MoveSeriesFrom(TfDAC& module, int idAgenda, const QDateTime& newStart);

// Moves only this appointment, its length kept; a taken time is refused in the
// same words.
void MoveAppointment(TfDAC& module, int idAgenda, const QDateTime& newStart);
