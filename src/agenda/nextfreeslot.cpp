#include "agenda/nextfreeslot.h"

#include "agenda/agendaday.h"

#include <QHash>

namespace {

constexpr int DaysPerRead = 62;

const QString NoHours = QStringLiteral("O profissional não tem horário de atendimento cadastrado!");

bool AttendsSomeDay(const WorkingHours& hours)
{
    for (const QString& day : hours.days)
        for (const QString& field : DayFields(day))
            if (!field.trimmed().isEmpty())
                return true;
    return false;
}

// Why no day of the week can ever give a slot of that length (a period without
// its exit, periods shorter than a consultation, a time that is not HH:MM);
// empty when some weekday gives one. Said at once, instead of after a year of days.
QString WeekProblem(const WorkingHours& hours, int length, int idProfissional)
{
    const QDate sunday(2000, 1, 2);
    for (int day = 0; day < 7; ++day) {
        const QDate date = sunday.addDays(day);
        const SlotBuild build = BuildSlots(date, hours.fieldsFor(date), length, idProfissional);
        if (!build.problem.isEmpty())
            return build.problem;
        if (!build.rows.isEmpty())
            return QString();
    }
    return QStringLiteral("O horário de atendimento do profissional não comporta uma consulta de %1 minutos. "
                          "Corrija-o em Parametrizar Profissional.")
        .arg(length);
}

} // namespace

FreeSlotSearch FindNextFreeSlot(TfDAC& module, int idProfissional, const QDate& from, const QDateTime& notBefore,
                                int lengthMinutes, int maxDays)
{
    FreeSlotSearch search;
    const WorkingHours hours = LoadWorkingHours(module, idProfissional);
    if (!hours.found || !AttendsSomeDay(hours)) {
        search.problem = NoHours;
        return search;
    }
    const int length = lengthMinutes > 0 ? lengthMinutes : hours.tempoConsulta;
    if (length < 1) {
        search.problem = QStringLiteral("O profissional não tem o tempo da consulta cadastrado!");
        return search;
    }
    search.problem = WeekProblem(hours, length, idProfissional);
    if (!search.problem.isEmpty())
        return search;
    for (int offset = 0; offset < maxDays; offset += DaysPerRead) {
        const QDate first = from.addDays(offset);
        const int days = std::min(DaysPerRead, maxDays - offset);
        // One read for the range, and the next morning for a period that crosses midnight.
        const QList<DayRow> appointments = LoadAppointments(module, idProfissional, QDateTime(first, QTime(0, 0)),
                                                            QDateTime(first.addDays(days + 1), QTime(0, 0)));
        QHash<QDate, QList<DayRow>> byDay;
        for (const DayRow& row : appointments)
            byDay[row.inicio.date()] << row;
        for (int day = 0; day < days; ++day) {
            const QDate date = first.addDays(day);
            const SlotBuild freeSlots = BuildSlots(date, hours.fieldsFor(date), length, idProfissional);
            if (freeSlots.rows.isEmpty())
                continue;
            const QList<DayRow> rows =
                MergeDay(freeSlots.rows, byDay.value(date) + byDay.value(date.addDays(1)), date);
            for (const DayRow& row : rows) {
                if (row.isFree() && !row.isFitIn() && row.inicio >= notBefore) {
                    search.found = true;
                    search.inicio = row.inicio;
                    return search;
                }
            }
        }
    }
    return search;
}
