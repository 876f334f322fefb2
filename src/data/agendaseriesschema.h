#pragma once
// The schema step of repeated bookings: the office's holiday register (filled
// with the national holidays of this year and the next) and the series key of
// an appointment.
#include <QString>

QString AgendaSeriesSchemaScript();
// The step's rows; `year` is the first year whose holidays are written.
QString AgendaSeriesDataScript(int year, int schemaVersion);
