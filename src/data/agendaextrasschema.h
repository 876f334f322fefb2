#pragma once
// The schema step of repeated bookings and appointment notices: the office's
// holiday register (filled with the national holidays of this year and the
// next), the series key of an appointment, the patient's refusal of notices and
// the notices with their sending state, one row per appointment, kind and
// change, so that no two senders ever send the same one.
#include <QString>

QString AgendaExtrasSchemaScript();
// The step's rows; `year` is the first year whose holidays are written.
QString AgendaExtrasDataScript(int year, int schemaVersion);
