#pragma once
// Which notices an appointment's booking, move or cancellation queues, in the
// update transaction that writes the appointment, so they are queued exactly
// when the change is committed. Only for a patient with an e-mail who has not
// refused notices, and only for an appointment still to come. Each notice keeps
// the appointment as it was then (day, time, patient, professional): what it
// tells is what was true when it was queued, even after the row is gone.
#include <QDateTime>

class TfDAC;

// A new appointment: the confirmation now, and the reminder the office's
// number of days before (none when that is 0 or already past).
void QueueBookingNotices(TfDAC& module, int idAgenda, const QDateTime& now);

// The appointment was moved (its row already holds the new time): notices not
// sent yet are dropped; a patient who was told gets the change, one who was not
// yet a confirmation; a new reminder for the new day.
void QueueChangeNotices(TfDAC& module, int idAgenda, const QDateTime& now);

// The appointment is about to be deleted (its row still there): notices not sent
// yet are dropped; a patient who was told gets the cancellation.
void QueueCancellationNotice(TfDAC& module, int idAgenda, const QDateTime& now);

// The office's days before for the reminder (0 = no reminder), read in the update transaction.
int ReminderDays(TfDAC& module);
