/*
 * Throttles wrong passwords per user number through the LOGIN_TENTATIVA table. RecordFailure
 * raises the shared count and, past the free tries, stores a release time taken from WaitAfter.
 * SecondsLeft reads how far that time is still ahead, WaitMessage turns it into the Portuguese
 * text, and Clear deletes the row. Reads commit the Default transaction first and go through it,
 * while writes go through Update.
 */
#include "data/loginguard.h"

#include "data/audittrail.h"
#include "data/tfxdac.h"
#include "data/unitofwork.h"

#include <algorithm>

namespace LoginGuard {

namespace {
// Transaction names passed to the module: reads use Default, writes use Update.
const QString Default = QStringLiteral("Default");
const QString Update = QStringLiteral("Update");
} // namespace

int WaitAfter(int failures)
{
    if (failures < FreeTries)
        return 0;
    const int doublings = std::min(failures - FreeTries, 10);
    // For example, 5 failures give 30 s, 6 give 60 s and 9 give 480 s, while 10 give 30<<5 = 960,
    // capped to 900 s. Capping the shift at 10 keeps it bounded for any count.
    return std::min(FirstWaitSeconds << doublings, LongestWaitSeconds);
}

QString WaitMessage(int seconds)
{
    QString wait;
    if (seconds < 60) {
        wait = seconds == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(seconds);
    } else {
        // Rounds up to whole minutes: 60 s gives 1 minuto, and 61 s gives 2 minutos.
        const int minutes = (seconds + 59) / 60;
        wait = minutes == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minutos").arg(minutes);
    }
    return QStringLiteral("Muitas tentativas com senha errada. Aguarde %1 e tente de novo.").arg(wait);
}

int SecondsLeft(TfxDAC& module, const QString& userKey)
{
    module.CommitDefaultTransaction();   // a fresh view of what other workstations counted
    // When there is no row, or the release time has already passed, the query returns no value,
    // which toInt reads as 0; the max clamps anything below that.
    const QString left = module.ComandoSelect(
        QStringLiteral("select datediff(second from current_timestamp to BLOQUEADO_ATE) from LOGIN_TENTATIVA "
                       "where ID_USUARIO = %1 and BLOQUEADO_ATE > current_timestamp")
            .arg(userKey.toInt()),
        Default);
    return std::max(0, left.toInt());
}

int Failures(TfxDAC& module, const QString& userKey)
{
    module.CommitDefaultTransaction();
    return module
        .ComandoSelect(QStringLiteral("select FALHAS from LOGIN_TENTATIVA where ID_USUARIO = %1").arg(userKey.toInt()),
                       Default)
        .toInt();
}

int RecordFailure(TfxDAC& module, const QString& userKey)
{
    const int key = userKey.toInt();
    UnitOfWork work(module);
    // The update waits for another workstation counting the same number at the same time.
    module.ComandoExecute(QStringLiteral("update or insert into LOGIN_TENTATIVA (ID_USUARIO, FALHAS) values (%1, "
                                         "coalesce((select FALHAS from LOGIN_TENTATIVA where ID_USUARIO = %1), 0) + 1) "
                                         "matching (ID_USUARIO)")
                              .arg(key),
                          Update);
    // Read inside the same unit of work, so it includes this increment: the fifth failure reads 5
    // and gets a 30 s wait.
    const int failures =
        module.ComandoSelectInt(QStringLiteral("select FALHAS from LOGIN_TENTATIVA where ID_USUARIO = %1").arg(key), Update);
    const int wait = WaitAfter(failures);
    if (wait > 0) {
        module.ComandoExecute(QStringLiteral("update LOGIN_TENTATIVA set BLOQUEADO_ATE = dateadd(%1 second to "
                                             "current_timestamp) where ID_USUARIO = %2")
                                  .arg(wait)
                                  .arg(key),
                              Update);
    }
    // The trail entry shares the unit of work, so the count, the wait and the audit row commit
    // together at work.commit().
    Audit::Write(module, {Audit::LoginFailed, QStringLiteral("USUARIO"), QString::number(key), QString(),
                          QStringLiteral("%1ª tentativa errada").arg(failures)},
                 QString::number(key), QString());
    work.commit();
    return wait;
}

void Clear(TfxDAC& module, const QString& userKey)
{
    module.ComandoExecute(
        QStringLiteral("delete from LOGIN_TENTATIVA where ID_USUARIO = %1").arg(userKey.toInt()), Update);
}

} // namespace LoginGuard
