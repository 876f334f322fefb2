/*
 * Queues an appointment's e-mail notices inside the update transaction. ReadBooked reads the
 * appointment joined with its patient and decides whether that patient may be notified.
 * NextSequence numbers each change under the appointment's key. DropUnsent removes pending and
 * failed notices and reports whether any were sent or are being sent. Queue adds one notice
 * through QueueNotice and stamps it with the appointment's times, patient and professional. The
 * booking, change and cancellation entry points combine these steps, each starting from a fresh
 * read of the row.
 */
#include "agenda/appointmentnotices.h"

#include "agenda/noticequeue.h"
#include "data/fbquery.h"
#include "data/tfdac.h"

#include <optional>

namespace {

struct Booked {
    int idAgenda = 0;
    QDateTime inicio;
    QDateTime fim;
    int idPaciente = 0;
    int idProfissional = 0;
    bool notify = false; // the patient has an e-mail and wants notices
};

// The inner join gives none when the appointment or its patient row is missing, and each entry
// point then returns without queuing anything.
std::optional<Booked> ReadBooked(TfDAC& module, int idAgenda)
{
    FbQuery query(module.ADUpdateTransaction);
    query.prepare(QStringLiteral("select A.HH_INICIAL, A.HH_FINAL, A.ID_PACIENTE, A.ID_PROFISSIONAL, P.EMAIL, "
                                 "P.NAO_AVISAR from AGENDA A join PACIENTE P on P.ID_PACIENTE = A.ID_PACIENTE "
                                 "where A.ID_AGENDA = ?"));
    query.setParams({idAgenda});
    query.open();
    if (!query.next())
        return std::nullopt;
    Booked row;
    row.idAgenda = idAgenda;
    row.inicio = query.value(0).toDateTime();
    row.fim = query.value(1).toDateTime();
    row.idPaciente = query.value(2).toInt();
    row.idProfissional = query.value(3).toInt();
    // A null NAO_AVISAR reads as an empty string, so the patient is notified; " s " counts as a
    // refusal after trimming and upper-casing.
    row.notify = query.value(4).toString().contains(QLatin1Char('@'))
                 && query.value(5).toString().trimmed().toUpper() != QLatin1String("S");
    return row;
}

// The next change's number: one past the highest of any notice under this key
// (a key freed by a deleted appointment and taken again goes on counting).
int NextSequence(TfDAC& module, int idAgenda)
{
    FbQuery query(module.ADUpdateTransaction);
    query.prepare(QStringLiteral("select max(SEQUENCIA) from AVISO where ID_AGENDA = ?"));
    query.setParams({idAgenda});
    query.open();
    // With no notice yet, max is null and the first number is 0; with notices numbered 0 and 1,
    // the next is 2.
    return query.next() && !query.value(0).isNull() ? query.value(0).toInt() + 1 : 0;
}

// Drops the notices not sent yet; returns whether the patient was already told something.
bool DropUnsent(TfDAC& module, int idAgenda)
{
    // Deleting first means the count below only sees sent or sending notices, never a leftover
    // pending one.
    FbQuery drop(module.ADUpdateTransaction);
    drop.prepare(QStringLiteral("delete from AVISO where ID_AGENDA = ? and SITUACAO in (?, ?)"));
    drop.setParams({idAgenda, NoticeState::Pending, NoticeState::Failed});
    drop.execute();
    FbQuery told(module.ADUpdateTransaction);
    told.prepare(QStringLiteral("select count(*) from AVISO where ID_AGENDA = ? and SITUACAO in (?, ?)"));
    told.setParams({idAgenda, NoticeState::Sent, NoticeState::Sending});
    told.open();
    return told.next() && told.value(0).toInt() > 0;
}

void Queue(TfDAC& module, const Booked& row, const QString& kind, int sequence, const QDateTime& due)
{
    const NoticeKey key{row.idAgenda, kind, sequence};
    // When QueueNotice declines, the snapshot update is skipped, so the appointment details are
    // only stamped on a notice this call queued.
    if (!QueueNotice(module, key, due))
        return;
    FbQuery snapshot(module.ADUpdateTransaction);
    snapshot.prepare(QStringLiteral("update AVISO set HH_INICIAL = ?, HH_FINAL = ?, ID_PACIENTE = ?, "
                                    "ID_PROFISSIONAL = ? where ID_AGENDA = ? and TIPO = ? and SEQUENCIA = ?"));
    // A row without a valid end stores its start as the end as well.
    snapshot.setParams({row.inicio, row.fim.isValid() ? QVariant(row.fim) : QVariant(row.inicio), row.idPaciente,
                        row.idProfissional, key.idAgenda, key.kind, key.sequence});
    snapshot.execute();
}

void QueueReminder(TfDAC& module, const Booked& row, int sequence, const QDateTime& now)
{
    // With 2 days and a start of 10 June 14:00, the reminder is due 8 June 14:00; if now is
    // already past that, no reminder is queued.
    const int days = ReminderDays(module);
    if (days <= 0)
        return;
    const QDateTime due = row.inicio.addDays(-days);
    if (due > now)
        Queue(module, row, NoticeKind::Reminder, sequence, due);
}

} // namespace

int ReminderDays(TfDAC& module)
{
    FbQuery query(module.ADUpdateTransaction);
    query.prepare(QStringLiteral("select DIAS_ANTES from MODELO_AVISO where TIPO = ?"));
    query.setParams({NoticeKind::Reminder});
    query.open();
    // A missing template row or a null value gives DefaultReminderDays; a negative value is
    // clamped to 0, which means no reminder.
    if (!query.next() || query.value(0).isNull())
        return DefaultReminderDays;
    return qMax(0, query.value(0).toInt());
}

void QueueBookingNotices(TfDAC& module, int idAgenda, const QDateTime& now)
{
    const std::optional<Booked> row = ReadBooked(module, idAgenda);
    if (!row || !row->notify || row->inicio <= now)
        return;
    const int sequence = NextSequence(module, idAgenda);
    Queue(module, *row, NoticeKind::Confirmation, sequence, now);
    QueueReminder(module, *row, sequence, now);
}

void QueueChangeNotices(TfDAC& module, int idAgenda, const QDateTime& now)
{
    const std::optional<Booked> row = ReadBooked(module, idAgenda);
    if (!row)
        return;
    // DropUnsent runs before the notify and time checks, so unsent notices are removed even for a
    // patient who has since refused notices or an appointment moved into the past.
    const bool told = DropUnsent(module, idAgenda);
    if (!row->notify || row->inicio <= now)
        return;
    const int sequence = NextSequence(module, idAgenda);
    // The reminder takes the same sequence number as the confirmation or change queued with it;
    // the two differ in kind within the key.
    Queue(module, *row, told ? NoticeKind::Change : NoticeKind::Confirmation, sequence, now);
    QueueReminder(module, *row, sequence, now);
}

void QueueCancellationNotice(TfDAC& module, int idAgenda, const QDateTime& now)
{
    const std::optional<Booked> row = ReadBooked(module, idAgenda);
    if (!row)
        return;
    const bool told = DropUnsent(module, idAgenda);
    // When nothing was ever sent, dropping the unsent notices is enough and no cancellation goes
    // out.
    if (told && row->notify && row->inicio > now)
        Queue(module, *row, NoticeKind::Cancellation, NextSequence(module, idAgenda), now);
}
