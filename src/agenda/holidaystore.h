#pragma once
// The office's holiday register (FERIADO): the days repeated bookings stay
// away from. Listed by year, included, changed and deleted one at a time, and a
// year's national holidays added at once (those already there kept).
#include "core/nationalholidays.h"

#include <QList>
#include <stdexcept>

class TfDAC;

// The holidays of a year in date order.
QList<Holiday> ListHolidays(TfDAC& module, int year);

// Stores the holiday; `previous` is the date it had (invalid for a new one).
// Refuses, with a Portuguese message, a missing description or a date that
// already holds another holiday.
void SaveHoliday(TfDAC& module, const QDate& previous, const Holiday& holiday);

void DeleteHoliday(TfDAC& module, const QDate& date);

// Adds the year's national holidays that are not there yet; returns how many.
int AddNationalHolidays(TfDAC& module, int year);
