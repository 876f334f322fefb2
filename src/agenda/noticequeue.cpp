/*
 * Keeps the outgoing notices in AVISO, one row per ID_AGENDA, TIPO and SEQUENCIA. QueueNotice adds
 * a pending row in the caller's update transaction. Senders list rows with DueNotices, take each
 * with ClaimNotice, and then record the outcome with FinishNotice or GiveUpNotice; SendAgain puts
 * a failed row back in line. TENTATIVAS counts claims and sets the back-off through
 * RetryDelaySeconds, and DONO, built by NewNoticeOwner, tells which sender holds a claim.
 */
#include "agenda/noticequeue.h"

#include "data/fberror.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>

namespace {
const QString Update = QStringLiteral("Update");
}

qint64 RetryDelaySeconds(int attempts)
{
    // -1 means no further retry once the attempts reach the limit.
    if (attempts >= MaxNoticeAttempts)
        return -1;
    // Five minutes doubled per earlier attempt, with 0 treated like 1: attempts 1 gives 300 s, 3
    // gives 1200 s, 6 gives 9600 s, and 7 would give 19200 s, which is capped at 14400 s.
    const qint64 delay = qint64(5 * 60) << std::max(0, attempts - 1);
    return std::min<qint64>(delay, 4 * 3600);
}

bool QueueNotice(TfDAC& module, const NoticeKey& key, const QDateTime& due)
{
    // Never a second row: one already queued keeps its state.
    FbQuery exists(module.ADUpdateTransaction);
    // Neither statement commits; both run inside the update transaction the caller holds.
    exists.prepare(QStringLiteral("select SITUACAO from AVISO where ID_AGENDA = ? and TIPO = ? and SEQUENCIA = ?"));
    exists.setParams({key.idAgenda, key.kind, key.sequence});
    exists.open();
    if (exists.next())
        return false;
    exists.close();
    FbQuery insert(module.ADUpdateTransaction);
    insert.prepare(
        QStringLiteral("insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, PROXIMA) values (?, ?, ?, ?, ?)"));
    insert.setParams({key.idAgenda, key.kind, key.sequence, NoticeState::Pending, due});
    try {
        insert.execute();
    } catch (const FbError& error) {
        // Another transaction inserted the same key between the check and this insert; the result
        // matches the check having found the row.
        if (error.has(FbCode::UniqueKey))
            return false; // queued by another workstation meanwhile
        throw;
    }
    return true;
}

QList<NoticeKey> DueNotices(TfDAC& module, const QDateTime& now, int limit)
{
    std::unique_ptr<FbQuery> query = module.InstanciaQuery(QStringLiteral("Default"), true);
    // limit below 1 becomes 1 and is written into the statement for FIRST. Sending rows are listed
    // too, but only once PROXIMA, their claim's lapse, has passed.
    query->prepare(QStringLiteral("select first %1 ID_AGENDA, TIPO, SEQUENCIA from AVISO "
                                  "where SITUACAO in (?, ?, ?) and PROXIMA <= ? order by PROXIMA")
                       .arg(std::max(1, limit)));
    query->setParams({NoticeState::Pending, NoticeState::Failed, NoticeState::Sending, now});
    query->open();
    QList<NoticeKey> keys;
    while (query->next())
        keys << NoticeKey{query->value(0).toInt(), query->value(1).toString(), query->value(2).toInt()};
    return keys;
}

bool ClaimNotice(TfDAC& module, const NoticeKey& key, const QString& owner, const QDateTime& now)
{
    try {
        // NoWait makes a row locked by another sender fail at once with a conflict, which is
        // caught below as not ours.
        UnitOfWork work(module, UnitOfWork::LockWait::NoWait);
        FbQuery command(module.ADUpdateTransaction);
        // While it is being sent, PROXIMA is when the claim lapses: a sender that
        // died meanwhile leaves it to the others after that.
        command.prepare(QStringLiteral("update AVISO set SITUACAO = ?, DONO = ?, TENTATIVAS = TENTATIVAS + 1, "
                                       "PROXIMA = ? where ID_AGENDA = ? and TIPO = ? and SEQUENCIA = ? "
                                       "and SITUACAO in (?, ?, ?) and PROXIMA <= ?"));
        // The same state and time test as DueNotices, so a row claimed or finished since it was
        // listed is not updated at all.
        command.setParams({NoticeState::Sending, owner, now.addSecs(ClaimLapseSeconds), key.idAgenda, key.kind,
                           key.sequence, NoticeState::Pending, NoticeState::Failed, NoticeState::Sending, now});
        command.execute();
        FbQuery check(module.ADUpdateTransaction);
        check.prepare(
            QStringLiteral("select DONO, SITUACAO from AVISO where ID_AGENDA = ? and TIPO = ? and SEQUENCIA = ?"));
        check.setParams({key.idAgenda, key.kind, key.sequence});
        check.open();
        // Reading back DONO and SITUACAO shows whether this update took effect; if no row was
        // updated, another owner or state is found.
        const bool mine =
            check.next() && check.value(0).toString() == owner && check.value(1).toString() == NoticeState::Sending;
        check.close();
        work.commit();
        return mine;
    } catch (const FbError& error) {
        // Another sender is changing the same row: it is theirs.
        if (error.has(FbCode::LockConflict) || error.has(FbCode::UpdateConflict) || error.has(FbCode::Deadlock))
            return false;
        throw;
    }
}

void FinishNotice(TfDAC& module, const NoticeKey& key, bool sent, const QString& result, const QDateTime& now)
{
    UnitOfWork work(module);
    FbQuery attempts(module.ADUpdateTransaction);
    attempts.prepare(QStringLiteral("select TENTATIVAS from AVISO where ID_AGENDA = ? and TIPO = ? and SEQUENCIA = ?"));
    attempts.setParams({key.idAgenda, key.kind, key.sequence});
    attempts.open();
    // TENTATIVAS already includes this attempt, added by ClaimNotice; a row that is gone reads as
    // 0 tries.
    const int tries = attempts.next() ? attempts.value(0).toInt() : 0;
    attempts.close();
    const qint64 delay = RetryDelaySeconds(tries);
    // Sent stores ENVIADO_EM and a null PROXIMA. Failed gets now plus the delay, or a null PROXIMA
    // once tries run out, and DueNotices' PROXIMA test then never matches. The result keeps at
    // most 500 characters, and DONO stays as it was.
    module.ComandoExecute(QStringLiteral("update AVISO set SITUACAO = ?, ENVIADO_EM = ?, PROXIMA = ?, RESULTADO = ? "
                                         "where ID_AGENDA = ? and TIPO = ? and SEQUENCIA = ?"),
                          {sent ? NoticeState::Sent : NoticeState::Failed, sent ? QVariant(now) : QVariant(),
                           sent || delay < 0 ? QVariant() : QVariant(now.addSecs(delay)), result.left(500),
                           key.idAgenda, key.kind, key.sequence},
                          Update);
    work.commit();
}

void GiveUpNotice(TfDAC& module, const NoticeKey& key, const QString& reason)
{
    UnitOfWork work(module);
    // With PROXIMA null the row is never due again; only SendAgain brings it back.
    module.ComandoExecute(QStringLiteral("update AVISO set SITUACAO = ?, ENVIADO_EM = null, PROXIMA = null, "
                                         "RESULTADO = ? where ID_AGENDA = ? and TIPO = ? and SEQUENCIA = ?"),
                          {NoticeState::Failed, reason.left(500), key.idAgenda, key.kind, key.sequence}, Update);
    work.commit();
}

void SendAgain(TfDAC& module, const NoticeKey& key, const QDateTime& now)
{
    UnitOfWork work(module);
    // Only a Failed row is reset: it becomes due now, with zero tries and no owner. Pending or
    // sending rows are left untouched.
    module.ComandoExecute(QStringLiteral("update AVISO set SITUACAO = ?, PROXIMA = ?, TENTATIVAS = 0, DONO = null "
                                         "where ID_AGENDA = ? and TIPO = ? and SEQUENCIA = ? and SITUACAO = ?"),
                          {NoticeState::Pending, now, key.idAgenda, key.kind, key.sequence, NoticeState::Failed},
                          Update);
    work.commit();
}

QString NewNoticeOwner()
{
    // Host name cut to 20 characters, process id and a random number below a million, so two
    // processes on one host get different owners by their pids.
    return QStringLiteral("%1:%2:%3")
        .arg(QSysInfo::machineHostName().left(20))
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate() % 1000000);
}
