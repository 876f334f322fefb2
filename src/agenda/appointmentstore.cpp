/*
 * Writes and deletes agenda rows in the update transaction, together with their audit entries, the
 * agenda events for the days touched and the notices from appointmentnotices. SaveAppointment
 * updates an existing row inside a UnitOfWork and picks cancellation, booking or change notices by
 * comparing the stored start, patient and professional with the record. A new row gets its key
 * through InsertWithNewKey. A fit-in is then moved to its professional's first free minute, and a
 * main slot whose start is taken is refused with SlotTakenError. DeleteAppointment queues the
 * cancellation before the row goes, because the notice reads that row.
 */
#include "agenda/appointmentstore.h"

#include "agenda/appointmentnotices.h"
#include "core/messageservice.h"
#include "data/audittrail.h"
#include "data/agendaevents.h"
#include "data/fberror.h"
#include "data/fbquery.h"
#include "data/newkey.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

const QString Update = QStringLiteral("Update");

// Seconds on one local-time scale, without a time-zone conversion per step.
qint64 LocalSeconds(const QDateTime& moment)
{
    // Julian day times 86400 plus seconds since midnight, dropping milliseconds; 09:30 on day J
    // gives J*86400+34200. Clock time is used as is, with no daylight-saving adjustment.
    return moment.date().toJulianDay() * 86400 + moment.time().msecsSinceStartOfDay() / 1000;
}

QDateTime FromLocalSeconds(qint64 seconds)
{
    return QDateTime(QDate::fromJulianDay(seconds / 86400), QTime(0, 0).addSecs(int(seconds % 86400)));
}

// The first minute after `after` at which this professional has no row starting,
// passing over `skip` free minutes first: one look at the taken instants ahead,
// instead of a query per minute. A day is looked at a time, for a year at most.
QDateTime FreeMinute(TfDAC& module, int idProfissional, const QDateTime& after, int skip)
{
    // Candidates start at `after` plus 60 seconds and step by 60, so they keep whatever seconds
    // `after` has.
    qint64 minute = LocalSeconds(after) + 60;
    // Each window spans 86400 seconds from the current candidate rather than from midnight; 366
    // windows cover a year.
    for (int day = 0; day < 366; ++day) {
        const qint64 windowEnd = minute + 86400;
        FbQuery query(module.ADUpdateTransaction);
        query.prepare(QStringLiteral("select HH_INICIAL from AGENDA where ID_PROFISSIONAL = ? and HH_INICIAL >= ? "
                                     "and HH_INICIAL < ? order by HH_INICIAL"));
        query.setParams({idProfissional, FromLocalSeconds(minute), FromLocalSeconds(windowEnd)});
        query.open();
        QList<qint64> taken;
        while (query.next())
            taken << LocalSeconds(query.value(0).toDateTime());
        // The query returns taken starts in order, so one index walks them alongside the minutes.
        // With `after` 09:59, starts taken at 10:00 and 10:01 and skip 1: 10:00 and 10:01 are
        // passed over, 10:02 uses up the skip, and 10:03 is returned.
        qsizetype next = 0;
        for (; minute < windowEnd; minute += 60) {
            while (next < taken.size() && taken.at(next) < minute)
                ++next;
            if (next < taken.size() && taken.at(next) == minute)
                continue;
            if (skip == 0)
                return FromLocalSeconds(minute);
            --skip;
        }
    }
    // Reached only when no free minute was found in a year of windows; the exception ends the
    // insert.
    throw std::runtime_error(
        QStringLiteral("Não há minuto livre para o encaixe no ano seguinte a %1.")
            .arg(after.toString(QStringLiteral("dd/MM/yyyy hh:mm")))
            .toStdString());
}

bool StartTaken(TfDAC& module, int idProfissional, const QDateTime& start)
{
    FbQuery query(module.ADUpdateTransaction);
    query.prepare(QStringLiteral("select ID_AGENDA from AGENDA where ID_PROFISSIONAL = ? and HH_INICIAL = ?"));
    query.setParams({idProfissional, start});
    query.open();
    // True when any row of the professional starts at exactly this instant.
    return query.next();
}

void Write(TfDAC& module, const AppointmentRecord& r, bool inserting)
{
    FbQuery command(module.ADUpdateTransaction);
    if (inserting) {
        command.prepare(QStringLiteral(
            "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, VR_CONSULTA, "
            "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO, ID_SERIE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    } else {
        // When the ID's row was deleted meanwhile, it is inserted again. ID_SERIE is not in the
        // column list, so an update keeps the stored series.
        command.prepare(QStringLiteral(
            "update or insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, "
            "VR_CONSULTA, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "matching (ID_AGENDA)"));
    }
    // The fee is rounded to cents: 99.999 becomes 9999.9, then 10000, then 100.0.
    QVariantList params{r.idAgenda, r.inicio, r.fim, r.motivo, Contexto(r.motivo, r.situacao), r.anotacao, r.situacao,
                        qRound64(r.vrConsulta * 100) / 100.0, r.idProfissional, r.idPaciente, r.idConvenio};
    if (inserting)
        params << (r.idSerie > 0 ? QVariant(r.idSerie) : QVariant());
    command.setParams(params);
    command.execute();
    Audit::Write(module, {inserting ? Audit::AppointmentInserted : Audit::AppointmentChanged, QStringLiteral("AGENDA"),
                          QString::number(r.idAgenda), QString::number(r.idPaciente), QString()});
}

// The professional and day of a stored appointment, read in the update transaction (none when it is gone).
std::optional<std::pair<int, QDate>> StoredDay(TfDAC& module, int idAgenda)
{
    FbQuery query(module.ADUpdateTransaction);
    query.prepare(QStringLiteral("select ID_PROFISSIONAL, HH_INICIAL from AGENDA where ID_AGENDA = ?"));
    query.setParams({idAgenda});
    query.open();
    if (!query.next())
        return std::nullopt;
    return std::make_pair(query.value(0).toInt(), query.value(1).toDateTime().date());
}

// The stored start and patient of an appointment (none when it is gone).
std::optional<std::pair<QDateTime, int>> StoredStartAndPatient(TfDAC& module, int idAgenda)
{
    FbQuery query(module.ADUpdateTransaction);
    query.prepare(QStringLiteral("select HH_INICIAL, ID_PACIENTE from AGENDA where ID_AGENDA = ?"));
    query.setParams({idAgenda});
    query.open();
    if (!query.next())
        return std::nullopt;
    return std::make_pair(query.value(0).toDateTime(), query.value(1).toInt());
}

// Every open day agenda of these days hears of the change when it is committed.
void PostDayChanged(TfDAC& module, const std::optional<std::pair<int, QDate>>& before, int idProfissional,
                    const QDate& date)
{
    // The new day is always posted; the old one as well when the professional or the date changed.
    PostAgendaEvent(module.ADUpdateTransaction, idProfissional, date);
    if (before && (before->first != idProfissional || before->second != date))
        PostAgendaEvent(module.ADUpdateTransaction, before->first, before->second);
}

} // namespace

SlotTakenError::SlotTakenError()
    : std::runtime_error(QStringLiteral("Este horário acabou de ser agendado em outra estação. "
                                        "A agenda será atualizada; escolha outro horário.")
                             .toStdString())
{
}

// The reason and the state joined by a slash.
QString Contexto(const QString& motivo, const QString& situacao) { return motivo + QLatin1Char('/') + situacao; }

double ProposedFee(const QString& motivo, const QString& idConvenio, double standardFee)
{
    // Only "Consulta" or "Encaixe-Consulta" under plan "1" (after trimming) gets the standard fee:
    // ("Consulta", " 1 ", 150) gives 150, while ("Retorno", "1", 150) gives 0.
    const bool consultation = motivo == QLatin1String("Consulta") || motivo == QLatin1String("Encaixe-Consulta");
    return consultation && idConvenio.trimmed() == QLatin1String("1") ? standardFee : 0.0;
}

int SaveAppointment(TfDAC& module, AppointmentRecord& record)
{
    if (record.idAgenda > 0) {
        UnitOfWork work(module);
        const auto before = StoredDay(module, record.idAgenda);
        const auto stored = StoredStartAndPatient(module, record.idAgenda);
        const QDateTime now = QDateTime::currentDateTime();
        // Another patient in the slot: the one who had it hears of the cancellation.
        const bool otherPatient = stored && stored->second != record.idPaciente;
        if (otherPatient)
            QueueCancellationNotice(module, record.idAgenda, now);
        Write(module, record, false);
        PostDayChanged(module, before, record.idProfissional, record.inicio.date());
        // No stored row means the update-or-insert recreated it, so it counts as a booking. When
        // stored is set, before was read from the same row, so before->first is there for the
        // professional check.
        if (!stored || otherPatient)
            QueueBookingNotices(module, record.idAgenda, now);
        else if (stored->first != record.inicio || before->first != record.idProfissional)
            QueueChangeNotices(module, record.idAgenda, now);
        work.commit();
        return record.idAgenda;
    }

    AppointmentRecord candidate = record;
    NewKeyOptions options;
    // A fit-in whose minute another workstation has just taken moves on to the next free one.
    options.retry = [](const FbError& error) { return IsKeyCollision(error) || error.has(FbCode::UniqueIndex); };
    InsertWithNewKey(
        module, QStringLiteral(" select max(ID_AGENDA) from AGENDA "),
        [&](int key, int attempt) {
            // Each attempt starts again from the caller's record, so a retry does not begin from
            // the minute the previous attempt chose.
            candidate = record;
            candidate.idAgenda = key;
            if (candidate.isFitIn()) {
                // The first free minute; after a collision, one of the next few, so
                // that fit-ins added at the same moment do not all want the same one.
                candidate.inicio =
                    FreeMinute(module, candidate.idProfissional, record.inicio, RetrySpread(attempt));
                // A fit-in ends at the instant it starts.
                candidate.fim = candidate.inicio;
            } else if (StartTaken(module, candidate.idProfissional, candidate.inicio)) {
                throw SlotTakenError();
            }
            try {
                Write(module, candidate, true);
            } catch (const FbError& error) {
                // A main slot booked meanwhile by another workstation is refused.
                if (!candidate.isFitIn() && error.has(FbCode::UniqueIndex))
                    throw SlotTakenError();
                throw;
            }
            PostAgendaEvent(module.ADUpdateTransaction, candidate.idProfissional, candidate.inicio.date());
            QueueBookingNotices(module, candidate.idAgenda, QDateTime::currentDateTime());
        },
        options);
    // Only after the insert succeeded does the caller's record take the key and, for a fit-in, the
    // chosen minute.
    record = candidate;
    return record.idAgenda;
}

void DeleteAppointment(TfDAC& module, int idAgenda)
{
    UnitOfWork work(module);
    const auto before = StoredDay(module, idAgenda);
    // The patient is read while the row still exists, to be written into the audit entry.
    const QString patient = module.ComandoSelect(
        QStringLiteral("select ID_PACIENTE from AGENDA where ID_AGENDA = %1").arg(idAgenda), Update);
    QueueCancellationNotice(module, idAgenda, QDateTime::currentDateTime());
    module.ComandoExecute(QStringLiteral(" delete from AGENDA   where ID_AGENDA = ?"), {idAgenda}, Update);
    Audit::Write(module, {Audit::AppointmentDeleted, QStringLiteral("AGENDA"), QString::number(idAgenda), patient,
                          QString()});
    // When the row was already gone, no day is posted.
    if (before)
        PostAgendaEvent(module.ADUpdateTransaction, before->first, before->second);
    work.commit();
}

// Unlike SaveAppointment, it takes the record's key and start as given: no new key, no free-minute
// search, no taken-slot check and no UnitOfWork of its own.
void InsertAppointmentRow(TfDAC& module, const AppointmentRecord& record)
{
    Write(module, record, true);
    PostAgendaEvent(module.ADUpdateTransaction, record.idProfissional, record.inicio.date());
    QueueBookingNotices(module, record.idAgenda, QDateTime::currentDateTime());
}

bool AskAndDeleteAppointment(TfDAC& module, int idAgenda)
{
    // "No" is passed as the default answer.
    if (!AskYesNo(QStringLiteral("Excluir este agendamento? A exclusão não pode ser desfeita."), QStringLiteral("No")))
        return false;
    try {
        DeleteAppointment(module, idAgenda);
    } catch (const std::exception& error) {
        ShowException(error);
        // False both when the user declines and when the delete threw, after the error was shown.
        return false;
    }
    return true;
}
