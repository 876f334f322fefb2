/*
 * Turns a professional's stored day string into free slots and checks times against it, working
 * every time as minutes from midnight of the chosen date. BuildSlots steps through the two periods
 * in consultation-length steps. MergeDay lays appointments over those slots by exact start instant
 * and appends the date's fit-ins. WithinWorkingHours and AttendsAt test a range or an instant
 * against the same periods, and RowColor picks a booked row's background.
 */
#include "agenda/dayslots.h"

#include "core/fileoperations.h"
#include "core/formats.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Minutes since midnight of an "HH:MM" field; -1 when it is not a time of day.
int MinutesOf(const QString& field)
{
    // The field must read as exactly two digits, a colon and two digits after FormatHourText;
    // "08:30" gives 510, while "24:00" or "12:60" fails the range test below.
    static const QRegularExpression shape(QStringLiteral("^(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = shape.match(FormatHourText(field.trimmed()));
    if (!match.hasMatch())
        return -1;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    if (hours > 23 || minutes > 59)
        return -1;
    return hours * 60 + minutes;
}

QDateTime At(const QDate& date, int minutes) { return QDateTime(date, QTime(0, 0)).addSecs(qint64(minutes) * 60); }

} // namespace

QStringList DayFields(const QString& dayString)
{
    QStringList fields;
    // Always four fields, whatever the string holds: entries at 0 and 2, exits at 1 and 3.
    for (int n = 1; n <= 4; ++n)
        fields << PieceOf(dayString, n, QLatin1Char(';')).trimmed();
    return fields;
}

SlotBuild BuildSlots(const QDate& date, const QStringList& fields, int lengthMinutes, int idProfissional)
{
    SlotBuild build;
    for (int period = 0; period < 2; ++period) {
        const QString entry = fields.value(period * 2);
        const QString exit = fields.value(period * 2 + 1);
        // A period with either field empty is skipped without a problem, so a day off or a
        // one-period day builds normally.
        if (entry.isEmpty() || exit.isEmpty())
            continue;
        const int start = MinutesOf(entry);
        int end = MinutesOf(exit);
        // An invalid time aborts the whole day: rows already built from the first period are
        // dropped too, leaving only the message.
        if (start < 0 || end < 0) {
            build.problem = QStringLiteral("O horário de atendimento \"%1 - %2\" não é válido. "
                                           "Corrija-o em Parametrizar Profissional.")
                                .arg(entry, exit);
            build.rows.clear();
            return build;
        }
        // Checked only once a period is present, so a day off with length 0 reports nothing.
        if (lengthMinutes < 1) {
            build.problem = QStringLiteral("O tempo da consulta não foi informado. "
                                           "Corrija-o em Parametrizar Profissional.");
            build.rows.clear();
            return build;
        }
        // A period crossing midnight: 22:00 to 02:00 gives start 1320 and end 1560.
        if (end < start)
            end += 24 * 60;
        // Whole minutes from midnight of the chosen date: a slot ending exactly at the exit counts.
        for (int p = start, q = start + lengthMinutes; q <= end; p += lengthMinutes, q += lengthMinutes) {
            // Each pass builds the slot [p, q); with 08:00 to 12:00 and 50 minutes, q runs 530,
            // 580, 630, 680, then 730 exceeds 720, so four slots end at 11:20 and the last 40
            // minutes stay unused.
            DayRow row;
            // At adds seconds to midnight, so minutes past 1440 land on the next calendar day.
            row.inicio = At(date, p);
            row.fim = At(date, q);
            row.idProfissional = idProfissional;
            build.rows << row;
        }
    }
    return build;
}

QList<DayRow> MergeDay(const QList<DayRow>& freeSlots, const QList<DayRow>& appointments, const QDate& date)
{
    QList<DayRow> day = freeSlots;
    // A slot takes the first appointment starting at the very same instant; the appointment's
    // idAgenda makes it no longer free, while the slot's professional id, and its name when it has
    // one, are kept.
    for (DayRow& slot : day) {
        for (const DayRow& appointment : appointments) {
            if (appointment.inicio != slot.inicio)
                continue;
            const int professional = slot.idProfissional;
            const QString noProfissional = slot.noProfissional;
            slot = appointment;
            slot.idProfissional = professional;
            if (!noProfissional.isEmpty())
                slot.noProfissional = noProfissional;
            break;
        }
    }
    for (const DayRow& appointment : appointments) {
        // A fit-in is appended only when both its start and end dates are the chosen date; an
        // invalid end leaves it out.
        const bool ofTheDate = appointment.inicio.date() >= date && appointment.fim.isValid()
                               && appointment.fim.date() <= date;
        if (appointment.isFitIn() && ofTheDate)
            day << appointment;
    }
    // The sort is stable, so a slot stays ahead of a fit-in with the same professional and start,
    // since fit-ins were appended after the slots.
    std::stable_sort(day.begin(), day.end(), [](const DayRow& a, const DayRow& b) {
        if (a.idProfissional != b.idProfissional)
            return a.idProfissional < b.idProfissional;
        return a.inicio < b.inicio;
    });
    return day;
}

QColor RowColor(const QString& motivo, const QString& situacao)
{
    // Only these four reasons have a colour; any other reason, such as a free row's empty one,
    // gets an invalid colour whatever the state.
    const QString pending = motivo == QLatin1String("Consulta")  ? QStringLiteral("#A6CAF0")
                            : motivo == QLatin1String("Retorno") ? QStringLiteral("#C0DCC0")
                            : motivo == QLatin1String("Encaixe-Consulta") || motivo == QLatin1String("Encaixe-Retorno")
                                ? QStringLiteral("#FFFF00")
                                : QString();
    if (pending.isEmpty())
        return QColor();
    // The waiting room's red overrides the reason's colour; any state other than these two gets
    // grey.
    if (situacao == QLatin1String("Sala de Espera"))
        return QColor(0xFF, 0x00, 0x00);
    if (situacao == QLatin1String("Pendente"))
        return QColor(pending);
    return QColor(0xA0, 0xA0, 0xA4);
}

bool AttendsAt(const QDateTime& start, const QStringList& fields)
{
    bool allEmpty = true;
    for (const QString& field : fields)
        allEmpty = allEmpty && field.trimmed().isEmpty();
    // An instant is tested as the one-minute range [start, start + 60 s).
    return allEmpty || WithinWorkingHours(start, start.addSecs(60), fields);
}

bool WithinWorkingHours(const QDateTime& start, const QDateTime& end, const QStringList& fields)
{
    // A start with seconds or milliseconds fails before any period is looked at.
    if (start.time().second() != 0 || start.time().msec() != 0)
        return false;
    // from counts minutes since midnight of start's own day, and to adds the range's length in
    // whole minutes; 11:30 to 12:00 gives 690 and 720, which fits 08:00 to 12:00 because the exit
    // is inclusive.
    const qint64 from = QTime(0, 0).secsTo(start.time()) / 60;
    const qint64 to = from + start.secsTo(end) / 60;
    for (int period = 0; period < 2; ++period) {
        const int entry = MinutesOf(fields.value(period * 2));
        int exit = MinutesOf(fields.value(period * 2 + 1));
        // Empty or invalid fields just skip that period here, whereas BuildSlots reports them.
        if (entry < 0 || exit < 0)
            continue;
        if (exit < entry)
            exit += 24 * 60;
        if (from >= entry && to <= exit)
            return true;
    }
    return false;
}
