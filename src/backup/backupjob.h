#pragma once
// What the tool does, without a window: back up a database into the backup
// folder and check the copy, restore a backup into a new file, and put a
// restored file in the place of the database keeping the previous one.
// Every failure is a BackupError with a Portuguese text for the user; the
// database itself is never written by a failed run.
#include "backup/fbservice.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <functional>
#include <stdexcept>

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

struct BackupTarget {
    ServiceTarget service;
    QString database;     // path as the engine sees it (a local file on this machine)
    bool embedded = true;
};

// Rows of every user table, by table name.
using TableCounts = QMap<QString, qint64>;

struct BackupReport {
    QString file;
    qint64 size = 0;
    qint64 milliseconds = 0;         // the backup itself
    qint64 verifyMilliseconds = 0;   // the trial restore and the counts
    TableCounts counts;              // of the copy, as restored
    QStringList differences;         // tables whose rows differ from the database's (changed meanwhile)
};

struct RestoreReport {
    QString restoredFile;
    qint64 milliseconds = 0;
    TableCounts counts;
};

// Progress: a line of the engine's output, and a share done (0..1, or -1 unknown).
using ProgressHandler = std::function<void(const QString& line, double share)>;

// "QUELVO_2024-05-01_14-30-00.fbk"
QString BackupFileName(const QString& database, const QDateTime& when);

// Counts the rows of every user table of the database.
TableCounts CountRows(const BackupTarget& target, const QString& database);

// Fails with a clear message when another program holds the database.
void EnsureNotInUse(const BackupTarget& target);

// Backs the database up into the folder and checks the copy by restoring it
// into a scratch file and counting its rows. The file is removed on failure.
BackupReport RunBackup(const BackupTarget& target, const QString& folder, const ProgressHandler& progress,
                       bool verify = true);

// Restores the backup into a new file beside the database, named after it.
RestoreReport RestoreToNewFile(const BackupTarget& target, const QString& backupFile,
                               const ProgressHandler& progress);

// Moves the database aside (returned path) and the restored file into its place.
QString ReplaceDatabase(const QString& database, const QString& restoredFile);

// The user's text of an engine failure.
QString EngineFailureText(const std::exception& error);
