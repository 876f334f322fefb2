#pragma once
// Builds a professional's day from the database with a fixed number of
// statements: the working hours once, the day's appointments once, merged in memory.
#include "agenda/dayslots.h"

class TfDAC;

struct WorkingHours {
    bool found = false;             // the professional has a PARAMETRO row
    QStringList days;               // seven day strings, Sunday first
    int tempoConsulta = 0;
    double vrConsulta = 0;

    QStringList fieldsFor(const QDate& date) const { return DayFields(days.value(date.dayOfWeek() % 7)); }
};

WorkingHours LoadWorkingHours(TfDAC& module, int idProfissional);

// The appointments of the professional that start from the date's midnight up to
// (not including) the given end, with patient and plan names.
QList<DayRow> LoadAppointments(TfDAC& module, int idProfissional, const QDateTime& from, const QDateTime& until);

struct AgendaDay {
    QList<DayRow> rows;
    QString problem;
};

AgendaDay BuildAgendaDay(TfDAC& module, int idProfissional, const QDate& date, const QStringList& dayFields,
                         int lengthMinutes);
