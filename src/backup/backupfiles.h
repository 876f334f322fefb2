#pragma once
// The files of the backup folder: the folder only its owner may enter, backups
// only its owner may read, names that sort by date, the rotation that keeps the
// newest and never the last verified one away, and the log beside them.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

// "QUELVO_2024-05-01_14-30-00.fbk"; a backup sealed with a passphrase ends in
// ".fbk.aes"; one the check could not run on is marked "_nao-verificado".
QString BackupFileName(const QString& database, const QDateTime& when, bool sealed = false, bool verified = true);
bool IsVerifiedBackupName(const QString& fileName);

// Creates the folder when missing and leaves it 0700 when its mode can be
// changed; throws BackupError when it cannot be made.
void PrepareBackupFolder(const QString& folder);

// A new file, 0600 whatever the umask, opened for writing; throws BackupError
// when it exists or cannot be made.
std::unique_ptr<QFile> CreatePrivateFile(const QString& path);

// Backups of the database in the folder, newest first.
QStringList BackupsOf(const QString& folder, const QString& database);

// Removes the oldest backups of the database so that `keep` remain; the newest
// verified one always stays. Returns the removed file names.
QStringList RotateBackups(const QString& folder, const QString& database, int keep);

// Appends a dated line to BackupRestore.log in the folder (0600); silent when
// the folder cannot be written.
void AppendBackupLog(const QString& folder, const QString& text);
inline const QString BackupLogName = QStringLiteral("BackupRestore.log");
