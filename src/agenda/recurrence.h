#pragma once
// Repeated bookings without a window or a database: the dates a repetition
// gives, and what stands in the way of each occurrence (a slot taken, a time
// outside the working hours, a holiday of the office's register).
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

enum class RepeatKind {
    Weekly,         // "Semanal"
    EveryTwoWeeks,  // "Quinzenal"
    MonthlyWeekday, // "Mensal (mesmo dia da semana)"
};

struct RepeatRule {
    RepeatKind kind = RepeatKind::Weekly;
    int times = 0; // the number of occurrences, the first included; 0 when
                   // `until` ends the series
    QDate until;   // the last day an occurrence may fall on, when times is 0
};

// The most occurrences one repetition books.
constexpr int MaxOccurrences = 104;

// Why the rule cannot be used, in Portuguese; empty when it is sound.
QString RepeatRuleProblem(const QDate& first, const RepeatRule& rule);

// The dates of the series, `first` included, in order. Monthly keeps the
// weekday and its place in the month (the 2nd Tuesday); a series started on
// a fifth weekday falls on the month's last one. At most MaxOccurrences.
QList<QDate> OccurrenceDates(const QDate& first, const RepeatRule& rule);

enum class OccurrenceProblem { None, Taken, OutsideHours, Holiday };

struct Occurrence {
    QDateTime inicio;
    QDateTime fim;
    OccurrenceProblem problem = OccurrenceProblem::None;
    QString holiday; // the holiday's name, for OccurrenceProblem::Holiday

    bool free() const { return problem == OccurrenceProblem::None; }
};

// A row of the professional's agenda that may stand in an occurrence's way.
struct BookedInterval {
    QDateTime inicio;
    QDateTime fim;
};

// What one series is checked against.
struct SeriesContext {
    // The professional's seven day strings, Sunday first
    // ("08:00;12:00;14:00;18:00"); all empty when no working hours were set, and
    // then every time passes.
    QStringList dayStrings;
    QHash<QDate, QString> holidays; // date → name
    QList<BookedInterval> booked;   // in start order
};

// The occurrences of a series whose first appointment runs from start to end,
// each with its first problem (holiday, then working hours, then a taken slot).
QList<Occurrence> CheckOccurrences(const QDateTime& start, const QDateTime& end, const QList<QDate>& dates,
                                   const SeriesContext& context);

// "Livre", "Horário ocupado", "Fora do horário de atendimento", "Feriado:
// Natal".
QString ProblemText(const Occurrence& occurrence);

// "8 datas: 6 livres, 2 com problema (não serão agendadas)."
QString SeriesSummary(const QList<Occurrence>& occurrences);
