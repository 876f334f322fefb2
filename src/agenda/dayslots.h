#pragma once
// The day's slots from a professional's working hours, and the rules the day
// agenda and the consultation desk share: merging appointments, colours and
// the working-hours check. No widgets, no database.
#include "agenda/dayrow.h"

#include <QColor>
#include <QList>
#include <QStringList>

// The four fields (entry, exit, entry, exit) of a stored day string such as
// "08:00;12:00;14:00;18:00"; a day off gives four empty fields.
QStringList DayFields(const QString& dayString);

struct SlotBuild {
    QList<DayRow> rows;
    QString problem;   // why the day shows no (or fewer) slots; empty when all is well
};

// Free slots of both periods on the given date. A slot exists only when it ends
// by its period's end; a period whose exit is before its entry ends next day.
// A length below 1 minute, or a time that is not HH:MM, builds no slots and says why.
SlotBuild BuildSlots(const QDate& date, const QStringList& fields, int lengthMinutes, int idProfissional);

// Merges each appointment into the slot that starts at its start, then adds the
// date's fit-ins; the result is in time order (a slot before a fit-in of the same minute).
QList<DayRow> MergeDay(const QList<DayRow>& freeSlots, const QList<DayRow>& appointments, const QDate& date);

// Background of a booked row by MOTIVO and SITUACAO; invalid for the grid's own colour.
QColor RowColor(const QString& motivo, const QString& situacao);

// Whether the professional attends at that instant: it lies on a whole minute of
// a period, from its entry and before its exit. Four empty fields always pass.
bool AttendsAt(const QDateTime& start, const QStringList& fields);

// Whether [start, end) lies inside one working period of the day's fields,
// starting on a whole minute.
bool WithinWorkingHours(const QDateTime& start, const QDateTime& end, const QStringList& fields);
