#pragma once
// The date of the database's last verified backup, kept in CONTROLE_BACKUP so
// that every workstation sees it, and the main window's words about it.
#include <QDateTime>
#include <QString>

class TfDAC;

// Invalid when no verified backup was ever recorded (or the table is missing).
QDateTime LastVerifiedBackup(TfDAC& module);

// Days after which the status line warns, by default.
constexpr int DefaultBackupWarningDays = 2;

struct BackupStatus {
    QString text;
    bool warning = false;
};

// "Último backup verificado: 13/12/2026 14:30", or a warning in words when
// there is none or it is older than `warningDays` days.
BackupStatus DescribeBackupStatus(const QDateTime& last, const QDateTime& now, int warningDays);
