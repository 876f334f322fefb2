/*
 * Builds the dates of a repeated booking and marks, for each one, the first thing that stops it
 * from being booked. OccurrenceDates steps by 7 or 14 days, or by month while keeping the
 * weekday's place in the month. CheckOccurrences copies the first appointment's time of day and
 * length onto each date. It then tests, in this order, the holiday register, the professional's
 * day strings and the booked rows. RepeatRuleProblem calls OccurrenceDates to reject an end date
 * that gives no second occurrence. SeriesSummary and ProblemText turn the results into the
 * Portuguese texts.
 */
#include "agenda/recurrence.h"

#include "agenda/dayslots.h"

#include <QLocale>
#include <algorithm>

namespace {

// MonthlyWeekday also gets 7 here, but OccurrenceDates never calls StepDays for it.
int StepDays(RepeatKind kind) { return kind == RepeatKind::EveryTwoWeeks ? 14 : 7; }

// The n-th (1–4) given weekday of a month, or its last one for n = 5.
QDate NthWeekday(int year, int month, int dayOfWeek, int n)
{
    // The last weekday is found by stepping back from the month's last day; for example, with the
    // last day a Thursday (4) and a Tuesday (2) wanted, (4 - 2 + 7) % 7 = 2 days back.
    if (n >= 5) {
        QDate last(year, month, QDate(year, month, 1).daysInMonth());
        return last.addDays(-((last.dayOfWeek() - dayOfWeek + 7) % 7));
    }
    const QDate firstOfMonth(year, month, 1);
    // For example, with the 1st a Friday (5) and a Tuesday (2) wanted, the offset is (2 - 5 + 7) %
    // 7 = 4, so the first Tuesday is the 5th and n = 2 gives the 12th.
    const int offset = (dayOfWeek - firstOfMonth.dayOfWeek() + 7) % 7;
    return firstOfMonth.addDays(offset + 7 * (n - 1));
}

// True when at least one day string is not blank; when all are blank, CheckOccurrences skips the
// working-hours test entirely.
bool AnyHours(const QStringList& dayStrings)
{
    return std::any_of(dayStrings.begin(), dayStrings.end(),
                       [](const QString& day) { return !day.trimmed().isEmpty(); });
}

bool Taken(const QDateTime& start, const QDateTime& end, const QList<BookedInterval>& booked)
{
    // Rows start in order; none that starts a day or more before can still be
    // running unless it is longer than a day, which the agenda never books.
    const QDateTime from = start.addDays(-1);
    // lower_bound needs `booked` sorted by inicio, which ReadSeriesContext ensures; the search
    // starts at the first row beginning no earlier than a day before `start`.
    auto it = std::lower_bound(booked.begin(), booked.end(), from,
                               [](const BookedInterval& row, const QDateTime& at) { return row.inicio < at; });
    // end.addSecs(1) lets the scan reach a row starting exactly at `end`; such a row counts only
    // if it shares the start.
    for (; it != booked.end() && it->inicio < end.addSecs(1); ++it) {
        // This catches zero-length rows (fim equal to inicio), which the overlap test below would
        // miss.
        if (it->inicio == start)
            return true; // the same start, fit-ins included: the slot is not free
        if (it->inicio < end && it->fim > start)
            return true;
    }
    return false;
}

} // namespace

QString RepeatRuleProblem(const QDate& first, const RepeatRule& rule)
{
    if (!first.isValid())
        return QStringLiteral("A data da primeira consulta não é válida.");
    // A positive count wins and `until` is ignored; 1 is rejected because a series needs a second
    // date.
    if (rule.times > 0) {
        if (rule.times < 2 || rule.times > MaxOccurrences)
            return QStringLiteral("Informe um número de vezes entre 2 e %1.").arg(MaxOccurrences);
        return QString();
    }
    if (!rule.until.isValid())
        return QStringLiteral("Informe o número de vezes ou a data final da repetição.");
    if (rule.until <= first)
        return QStringLiteral("A data final da repetição deve ser posterior a %1.")
            .arg(first.toString(QStringLiteral("dd/MM/yyyy")));
    // The end date can be later than the first and still hold no second occurrence, for example a
    // weekly series ending five days later.
    if (OccurrenceDates(first, rule).size() < 2)
        return QStringLiteral("Até %1 não há outra data para repetir a consulta.")
            .arg(rule.until.toString(QStringLiteral("dd/MM/yyyy")));
    return QString();
}

QList<QDate> OccurrenceDates(const QDate& first, const RepeatRule& rule)
{
    QList<QDate> dates;
    if (!first.isValid())
        return dates;
    // With a count, the list holds exactly min(times, 104) dates; otherwise 104 caps how far
    // `until` can reach.
    const int limit = rule.times > 0 ? std::min(rule.times, MaxOccurrences) : MaxOccurrences;
    // Days 1–7 give 1, 8–14 give 2, and 29–31 give 5, which NthWeekday treats as the month's last
    // such weekday.
    const int ordinal = (first.day() - 1) / 7 + 1;
    for (int n = 0; dates.size() < limit; ++n) {
        QDate date;
        if (rule.kind == RepeatKind::MonthlyWeekday) {
            // Months are counted from the 1st of the first month, so a month-end start day cannot
            // drift into the next month through addMonths.
            const QDate month = QDate(first.year(), first.month(), 1).addMonths(n);
            date = NthWeekday(month.year(), month.month(), first.dayOfWeek(), ordinal);
        } else {
            date = first.addDays(qint64(n) * StepDays(rule.kind));
        }
        // Without a count, an invalid `until` stops the loop at n = 0 and the list is empty.
        if (rule.times <= 0 && (!rule.until.isValid() || date > rule.until))
            break;
        dates << date;
    }
    return dates;
}

QList<Occurrence> CheckOccurrences(const QDateTime& start, const QDateTime& end, const QList<QDate>& dates,
                                   const SeriesContext& context)
{
    // The length in seconds is carried to every date, so each occurrence has the same duration as
    // the first.
    const qint64 length = start.secsTo(end);
    const bool checkHours = AnyHours(context.dayStrings);
    QList<Occurrence> occurrences;
    occurrences.reserve(dates.size());
    for (const QDate& date : dates) {
        Occurrence occurrence;
        occurrence.inicio = QDateTime(date, start.time());
        occurrence.fim = occurrence.inicio.addSecs(length);
        const auto holiday = context.holidays.constFind(date);
        if (holiday != context.holidays.constEnd()) {
            occurrence.problem = OccurrenceProblem::Holiday;
            occurrence.holiday = holiday.value();
        } else if (checkHours
                   && !WithinWorkingHours(occurrence.inicio, occurrence.fim,
                                          DayFields(context.dayStrings.value(date.dayOfWeek() % 7)))) {
            occurrence.problem = OccurrenceProblem::OutsideHours;
        } else if (Taken(occurrence.inicio, occurrence.fim, context.booked)) {
            occurrence.problem = OccurrenceProblem::Taken;
        }
        occurrences << occurrence;
    }
    return occurrences;
}

QString ProblemText(const Occurrence& occurrence)
{
    switch (occurrence.problem) {
    case OccurrenceProblem::None:
        return QStringLiteral("Livre");
    case OccurrenceProblem::Taken:
        return QStringLiteral("Horário ocupado");
    case OccurrenceProblem::OutsideHours:
        return QStringLiteral("Fora do horário de atendimento");
    case OccurrenceProblem::Holiday:
        // A holiday registered without a description shows as plain "Feriado".
        return occurrence.holiday.isEmpty() ? QStringLiteral("Feriado")
                                            : QStringLiteral("Feriado: ") + occurrence.holiday;
    }
    return QString();
}

QString SeriesSummary(const QList<Occurrence>& occurrences)
{
    const auto free =
        std::count_if(occurrences.begin(), occurrences.end(), [](const Occurrence& o) { return o.free(); });
    const auto blocked = occurrences.size() - free;
    // For example, 8 occurrences with 6 free give "8 datas: 6 livres", and the 2 blocked ones add
    // ", 2 com problema (não serão agendadas)".
    QString text =
        QStringLiteral("%1 datas: %2 %3").arg(occurrences.size()).arg(free).arg(free == 1 ? "livre" : "livres");
    // The problem part is left out when every occurrence is free.
    if (blocked > 0)
        text += QStringLiteral(", %1 com problema (não %2 agendada%3)")
                    .arg(blocked)
                    .arg(blocked == 1 ? QStringLiteral("será") : QStringLiteral("serão"))
                    .arg(blocked == 1 ? QString() : QStringLiteral("s"));
    return text + QLatin1Char('.');
}
