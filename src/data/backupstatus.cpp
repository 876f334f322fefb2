/*
 * Reads the last verified backup time from CONTROLE_BACKUP and turns it into the status line's
 * text and warning flag.
 */
#include "data/backupstatus.h"

#include "data/tfdac.h"

QDateTime LastVerifiedBackup(TfDAC& module)
{
    if (!module.TableCheck(QStringLiteral("CONTROLE_BACKUP"), QStringLiteral("Default")))
        return {};
    const QString text = module.ComandoSelect(
        QStringLiteral("select cast(DT_ULTIMO_BACKUP as varchar(24)) from CONTROLE_BACKUP where ID = 1"),
        QStringLiteral("Default"));
    // Ending the default transaction after the read lets the next call see a backup recorded since
    // then by another workstation.
    module.CommitDefaultTransaction();   // the next look sees another workstation's backup
    // Only the first 19 characters are parsed, which drops any fraction of a second; empty or
    // otherwise unparsable text gives an invalid date, which reads as no backup.
    return QDateTime::fromString(text.trimmed().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

BackupStatus DescribeBackupStatus(const QDateTime& last, const QDateTime& now, int warningDays)
{
    if (!last.isValid())
        return {QStringLiteral("Atenção: este banco de dados nunca teve um backup verificado. "
                               "Faça um em Ferramentas → Backup/Restore."),
                true};
    const QString when = last.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const qint64 days = last.date().daysTo(now.date());
    // The warning is measured in seconds, while the days shown count calendar dates: last 05/03
    // 14:30, now 07/03 14:00 and 2 warning days give 171,000 seconds, under 172,800, so there is
    // no warning yet, though the dates are 2 days apart.
    if (last.secsTo(now) > qint64(warningDays) * 86400) {
        return {QStringLiteral("Atenção: o último backup verificado é de %1 (há %2 dias). Faça um backup!")
                    .arg(when)
                    .arg(days),
                true};
    }
    return {QStringLiteral("Último backup verificado: %1").arg(when), false};
}
