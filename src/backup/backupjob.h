#pragma once
// What the tool does, without a window: back up a database into the backup
// folder and check the copy, restore a backup into a new file, and put a
// restored file in the place of the database keeping the previous one.
// The backup's bytes travel through the engine's service connection, so a
// workstation's folder receives the backup of a server's database, and a
// restore sends a workstation's file up to the server.
// Every failure is a BackupError with a Portuguese text for the user; the
// database itself is never written by a failed run.
#include "backup/backuperror.h"
#include "backup/fbservice.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <functional>
#include <stdexcept>

struct BackupTarget {
    ServiceTarget service;
    QString database;     // path as the engine sees it (on the server's disk through a server)
    bool embedded = true;
};

// Rows of every user table, by table name.
using TableCounts = QMap<QString, qint64>;

struct BackupOptions {
    QString passphrase;   // not empty: the backup is sealed with it
    bool verify = true;
};

struct BackupReport {
    QString file;
    qint64 size = 0;
    qint64 milliseconds = 0;         // the backup itself
    qint64 verifyMilliseconds = 0;   // the trial restore and the counts
    bool verified = false;
    QString notVerifiedReason;       // why the check could not run (the backup is kept)
    TableCounts counts;              // of the copy, as restored
    QStringList differences;         // tables whose rows differ from the database's (changed meanwhile)
};

struct RestoreReport {
    QString restoredFile;            // as the engine sees it
    qint64 milliseconds = 0;
    TableCounts counts;
};

// Progress: a line of the engine's output, and a share done (0..1, or -1 unknown).
using ProgressHandler = std::function<void(const QString& line, double share)>;

// Counts the rows of every user table of the database.
TableCounts CountRows(const BackupTarget& target, const QString& database);

// Fails with a clear message when another program holds the database.
void EnsureNotInUse(const BackupTarget& target);

// Backs the database up into the folder and checks the copy by restoring it
// into a scratch database and counting its rows. Nothing named like a backup
// stays when the backup fails; a copy the check could not run on for lack of
// room is kept, named and reported as not verified.
BackupReport RunBackup(const BackupTarget& target, const QString& folder, const ProgressHandler& progress,
                       const BackupOptions& options = {});

// Restores the backup into a new database beside the target's, named after it,
// and checks it is a database of this program; nothing stays when it fails.
RestoreReport RestoreToNewFile(const BackupTarget& target, const QString& backupFile,
                               const ProgressHandler& progress, const QString& passphrase = {});

// Moves the database aside (returned path) and the restored file into its place
// (files on this machine); when the second step fails, the database goes back.
QString ReplaceDatabase(const QString& database, const QString& restoredFile);

// Through a server, where no file can be renamed from here: keeps the database
// as a backup file beside it on the server (returned, as the server names it),
// restores the workstation's backup over it and removes the trial copy
// `restoredFile`. When the restore over it fails, the trial copy stays and the
// message names both.
QString ReplaceServerDatabase(const BackupTarget& target, const QString& backupFile, const QString& restoredFile,
                              const QString& passphrase = {});

// Adds a row to the trail (AUDITORIA) of the target's database: the backup tool's
// own backups and restores, under the program's user who started the tool (or the
// system account). A database without the trail (an older version) or a failure
// to write it never fails the backup or restore: the tool's log says so instead.
// Returns false when the row could not be written.
bool RecordInTrail(const BackupTarget& target, const QString& action, const QString& detail);
// A restore, in the restored database once it took the database's place; or, when
// it was only restored beside (`copyBeside`), in the database still in use.
bool RecordRestoreInTrail(const BackupTarget& target, const QString& backupFile, const QString& copyBeside = {});
// What the log says when the row could not be written.
QString RestoreNotInTrailText();

// The user's text of a failure: always Portuguese, engine details kept apart.
QString EngineFailureText(const std::exception& error);
