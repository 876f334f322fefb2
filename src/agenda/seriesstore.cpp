/*
 * Stores repeated bookings and moves or deletes them in the database. ReadSeriesContext gathers
 * the working hours, the holidays and each date's agenda rows, and CheckSeries feeds them to
 * CheckOccurrences. SaveSeries then inserts the free occurrences under one ID_SERIE through
 * InsertWithNewKey. DeleteSeriesFrom, MoveSeriesFrom and MoveAppointment each open a UnitOfWork
 * and read their rows with RowsFrom in the update transaction. They write every change with its
 * trail row and post an agenda event for each professional day touched. They queue the patient's
 * notices and commit only after all rows are done, so an exception thrown midway leaves the commit
 * unreached.
 */
#include "agenda/seriesstore.h"

#include "agenda/appointmentnotices.h"
#include "agenda/workinghoursrules.h"
#include "data/agendaevents.h"
#include "data/audittrail.h"
#include "data/fberror.h"
#include "data/fbquery.h"
#include "data/newkey.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"

#include <QSet>
#include <algorithm>

namespace {

// Rows in this state stay out of a later-rows change; the chosen appointment itself is still read
// even when it has this state.
const QString Realizada = QStringLiteral("Realizada");

struct SeriesRow {
    int idAgenda = 0;
    int idProfissional = 0;
    QDateTime inicio;
    QDateTime fim;
    int idPaciente = 0;
};

// The trail's row of an appointment a series change moved or deleted.
void Record(TfDAC& module, const QString& action, const SeriesRow& row)
{
    // The patient column of the trail is left empty when the row has no patient (0).
    Audit::Write(module, {action, QStringLiteral("AGENDA"), QString::number(row.idAgenda),
                          row.idPaciente > 0 ? QString::number(row.idPaciente) : QString(), QString()});
}

QString MomentText(const QDateTime& moment) { return moment.toString(QStringLiteral("dd/MM/yyyy hh:mm")); }

// The appointment and the later unattended rows of its series (only itself
// without a series), in start order, read in the update transaction.
QList<SeriesRow> RowsFrom(TfDAC& module, int idAgenda)
{
    FbQuery query(module.ADUpdateTransaction);
    // When ID_SERIE is null, the join's equality never holds, so only the first branch's row comes
    // back; the union also drops the duplicate the appointment would make in the second branch,
    // and "order by 3" sorts by HH_INICIAL.
    query.prepare(QStringLiteral("select ID_AGENDA, ID_PROFISSIONAL, HH_INICIAL, HH_FINAL, ID_PACIENTE "
                                 "from AGENDA where ID_AGENDA = ? "
                                 "union select B.ID_AGENDA, B.ID_PROFISSIONAL, "
                                 "B.HH_INICIAL, B.HH_FINAL, B.ID_PACIENTE from AGENDA A join AGENDA B "
                                 "on B.ID_SERIE = A.ID_SERIE and B.HH_INICIAL >= "
                                 "A.HH_INICIAL and B.SITUACAO <> ? "
                                 "where A.ID_AGENDA = ? order by 3"));
    query.setParams({idAgenda, Realizada, idAgenda});
    query.open();
    QList<SeriesRow> rows;
    while (query.next()) {
        SeriesRow row{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toDateTime(),
                      query.value(3).toDateTime(), query.value(4).toInt()};
        // A row without an end is treated as zero length, so the shifted end is still valid.
        if (!row.fim.isValid())
            row.fim = row.inicio;
        rows << row;
    }
    return rows;
}

void PostDays(TfDAC& module, const QList<SeriesRow>& rows, qint64 shiftSeconds = 0)
{
    // The set keeps each professional day once; with a shift of 0 the two inserts coincide, and
    // with a real shift both the old and the new day get an event.
    QSet<QPair<int, QDate>> days;
    for (const SeriesRow& row : rows) {
        days.insert({row.idProfissional, row.inicio.date()});
        days.insert({row.idProfissional, row.inicio.addSecs(shiftSeconds).date()});
    }
    for (const auto& day : days)
        PostAgendaEvent(module.ADUpdateTransaction, day.first, day.second);
}

// Moves the rows by the same distance, one at a time in the order that never
// puts a row on the start another row of the same move still holds.
void ShiftRows(TfDAC& module, QList<SeriesRow> rows, qint64 seconds)
{
    // Moving later goes from the last row back; for example, 09:00 and 10:00 moved by +1 h in
    // forward order would put the first row on 10:00 while the second still held it, which the
    // unique index refuses. Moving earlier keeps the forward order.
    if (seconds > 0)
        std::reverse(rows.begin(), rows.end());
    FbQuery command(module.ADUpdateTransaction);
    command.prepare(QStringLiteral("update AGENDA set HH_INICIAL = ?, HH_FINAL = ? where ID_AGENDA = ?"));
    for (const SeriesRow& row : rows) {
        const QDateTime start = row.inicio.addSecs(seconds);
        command.setParams({start, row.fim.addSecs(seconds), row.idAgenda});
        try {
            command.execute();
        } catch (const FbError& error) {
            // Only a unique-index clash becomes the message naming the occupied time; any other
            // database error goes up unchanged.
            if (!error.has(FbCode::UniqueIndex))
                throw;
            throw std::runtime_error(QStringLiteral("O horário de %1 já está ocupado. Nada foi movido; escolha outro "
                                                    "horário.")
                                         .arg(MomentText(start))
                                         .toStdString());
        }
        Record(module, Audit::AppointmentChanged, row);
    }
    PostDays(module, rows, seconds);
    // All change notices share one timestamp and are queued only after every row has moved, so a
    // clash queues none.
    const QDateTime now = QDateTime::currentDateTime();
    for (const SeriesRow& row : rows)
        QueueChangeNotices(module, row.idAgenda, now);
}

} // namespace

SeriesChangedError::SeriesChangedError()
    : std::runtime_error(QStringLiteral("Um dos horários da repetição acabou de ser agendado "
                                        "em outra estação. "
                                        "Nada foi gravado; verifique os horários de novo.")
                             .toStdString())
{
}

SeriesContext ReadSeriesContext(TfDAC& module, const AppointmentRecord& first, const QList<QDate>& dates)
{
    SeriesContext context;
    // With no dates the context is empty, so no day strings are set and the hours check is
    // skipped.
    if (dates.isEmpty())
        return context;
    const auto [earliest, latest] = std::minmax_element(dates.begin(), dates.end());
    std::unique_ptr<FbQuery> query = module.InstanciaQuery(QStringLiteral("Default"), true);

    query->prepare(QStringLiteral("select ") + ParametroDayColumns().join(QStringLiteral(", "))
                   + QStringLiteral(" from PARAMETRO where ID_PROFISSIONAL = ?"));
    query->setParams({first.idProfissional});
    query->open();
    // A professional without a PARAMETRO row leaves dayStrings empty, so every time passes the
    // hours check.
    if (query->next()) {
        for (int day = 0; day < 7; ++day)
            context.dayStrings << query->value(day).toString();
    }
    query->close();

    query->prepare(QStringLiteral("select DATA, DESCRICAO from FERIADO where DATA between ? and ?"));
    // The holiday query reads only the span between the earliest and latest date, whatever order
    // `dates` has.
    query->setParams({*earliest, *latest});
    query->open();
    while (query->next())
        context.holidays.insert(query->value(0).toDate(), query->value(1).toString().trimmed());
    query->close();

    // One indexed look per day: a long series reads only its own days, whatever
    // the agenda's size.
    query->prepare(QStringLiteral("select ID_AGENDA, HH_INICIAL, HH_FINAL from "
                                  "AGENDA where ID_PROFISSIONAL = ? "
                                  "and HH_INICIAL >= ? and HH_INICIAL < ?"));
    for (const QDate& date : dates) {
        // The range [midnight, next midnight) takes the rows that start on that day.
        query->setParams({first.idProfissional, QDateTime(date, QTime(0, 0)), QDateTime(date.addDays(1), QTime(0, 0))});
        query->open();
        while (query->next()) {
            // This way the appointment being repeated does not count as taking its own slot.
            if (first.idAgenda > 0 && query->value(0).toInt() == first.idAgenda)
                continue;
            BookedInterval row{query->value(1).toDateTime(), query->value(2).toDateTime()};
            if (!row.fim.isValid())
                row.fim = row.inicio;
            context.booked << row;
        }
        query->close();
    }
    // Taken's binary search needs start order, while rows come in date-list order.
    std::sort(context.booked.begin(), context.booked.end(),
              [](const BookedInterval& a, const BookedInterval& b) { return a.inicio < b.inicio; });
    return context;
}

QList<Occurrence> CheckSeries(TfDAC& module, const AppointmentRecord& first, const QList<QDate>& dates)
{
    return CheckOccurrences(first.inicio, first.fim, dates, ReadSeriesContext(module, first, dates));
}

QList<int> SaveSeries(TfDAC& module, const AppointmentRecord& first, const QList<Occurrence>& occurrences)
{
    QList<int> keys;
    NewKeyOptions options;
    // The lambda may run again, so it must rebuild everything it returns; keys is cleared at its
    // start for that reason.
    options.retry = IsKeyCollision; // a key taken meanwhile: all again with fresh keys
    InsertWithNewKey(
        module, QStringLiteral(" select max(ID_AGENDA) from AGENDA "),
        [&](int key, int) {
            keys.clear();
            // A booked first row becomes the series key and is marked with its own key; otherwise
            // the first inserted row's key becomes ID_SERIE for all.
            int series = first.idAgenda;
            if (series > 0) {
                FbQuery mark(module.ADUpdateTransaction);
                mark.prepare(QStringLiteral("update AGENDA set ID_SERIE = ? where ID_AGENDA = ?"));
                mark.setParams({series, series});
                mark.execute();
            }
            for (const Occurrence& occurrence : occurrences) {
                if (!occurrence.free())
                    continue;
                // The booked appointment's own date is recognised by its start instant and
                // reported with its existing key instead of being inserted again.
                if (first.idAgenda > 0 && occurrence.inicio == first.inicio) {
                    keys << first.idAgenda;
                    continue;
                }
                AppointmentRecord row = first;
                // Keys are handed out consecutively from the value InsertWithNewKey supplies, one
                // per inserted occurrence.
                row.idAgenda = key++;
                if (series == 0)
                    series = row.idAgenda;
                row.idSerie = series;
                row.inicio = occurrence.inicio;
                row.fim = occurrence.fim;
                try {
                    InsertAppointmentRow(module, row);
                } catch (const FbError& error) {
                    // A unique-index clash here means the slot was taken after CheckSeries ran.
                    if (error.has(FbCode::UniqueIndex))
                        throw SeriesChangedError();
                    throw;
                }
                keys << row.idAgenda;
            }
        },
        options);
    return keys;
}

int SeriesOf(TfDAC& module, int idAgenda)
{
    std::unique_ptr<FbQuery> query = module.InstanciaQuery(QStringLiteral("Default"), true);
    query->prepare(QStringLiteral("select ID_SERIE from AGENDA where ID_AGENDA = ?"));
    query->setParams({idAgenda});
    query->open();
    // An unknown appointment or a null ID_SERIE both give 0.
    return query->next() ? query->value(0).toInt() : 0;
}

int DeleteSeriesFrom(TfDAC& module, int idAgenda)
{
    UnitOfWork work(module);
    const QList<SeriesRow> rows = RowsFrom(module, idAgenda);
    FbQuery command(module.ADUpdateTransaction);
    command.prepare(QStringLiteral("delete from AGENDA where ID_AGENDA = ?"));
    const QDateTime now = QDateTime::currentDateTime();
    for (const SeriesRow& row : rows) {
        // The cancellation notice is queued for each row before its delete runs.
        QueueCancellationNotice(module, row.idAgenda, now);
        command.setParams({row.idAgenda});
        command.execute();
        Record(module, Audit::AppointmentDeleted, row);
    }
    // The count is 0 when the appointment does not exist; the unit of work is still committed,
    // with nothing changed.
    PostDays(module, rows);
    work.commit();
    return int(rows.size());
}

int MoveSeriesFrom(TfDAC& module, int idAgenda, const QDateTime& newStart)
{
    UnitOfWork work(module);
    const QList<SeriesRow> rows = RowsFrom(module, idAgenda);
    if (rows.isEmpty())
        return 0;
    // RowsFrom puts the chosen appointment first, so the shift is its distance to newStart; for
    // example, moving it from 09:00 to 10:30 shifts every row by 5400 seconds.
    ShiftRows(module, rows, rows.first().inicio.secsTo(newStart));
    work.commit();
    return int(rows.size());
}

void MoveAppointment(TfDAC& module, int idAgenda, const QDateTime& newStart)
{
    UnitOfWork work(module);
    QList<SeriesRow> rows = RowsFrom(module, idAgenda);
    // Only the chosen row is kept, so the move uses ShiftRows' clash message and notices without
    // touching the rest of the series.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const SeriesRow& row) { return row.idAgenda != idAgenda; }),
               rows.end());
    if (rows.isEmpty())
        return;
    ShiftRows(module, rows, rows.first().inicio.secsTo(newStart));
    work.commit();
}
