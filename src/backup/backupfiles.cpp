/*
 * Names, finds, creates and rotates one database's backup files in a folder, and appends to that
 * folder's log. BackupFileName builds a name from the database's base name and a fixed-width
 * timestamp. BackupPattern accepts exactly those names, plus an optional "-N" suffix for a name
 * already taken, so BackupsOf lists one database's backups and nothing else. Listing by name in
 * reverse then puts them newest first, and RotateBackups relies on that order. Files are opened
 * with POSIX calls so that their mode is set as they are created.
 */
#include "backup/backupfiles.h"

#include "backup/backupjob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString NotVerifiedMark = QStringLiteral("_nao-verificado");

QString BaseName(const QString& database)
{
    // section(u':', -1) keeps the text after the last colon, dropping a "host:" prefix, and
    // completeBaseName drops only the last extension: "srv:/data/BANCO.FDB" gives "BANCO".
    QString base = QFileInfo(database.section(u':', -1)).completeBaseName();
    return base.isEmpty() ? QStringLiteral("banco") : base;
}

QRegularExpression BackupPattern(const QString& database)
{
    // The base is escaped so its dots match literally. The anchors keep ".parcial" scratch files
    // and other databases' backups out: "BANCO_2024-05-01_14-30-00-2_nao-verificado.fbk.aes"
    // matches, while "BANCO_2024-05-01_14-30-00.fbk.aes.parcial" does not.
    return QRegularExpression(QStringLiteral("^%1_\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}(-\\d+)?(%2)?\\.fbk(\\.aes)?$")
                                  .arg(QRegularExpression::escape(BaseName(database)), NotVerifiedMark));
}

} // namespace

QString BackupFileName(const QString& database, const QDateTime& when, bool sealed, bool verified)
{
    // The mark goes before ".fbk", so a renamed unverified backup still matches BackupPattern.
    return BaseName(database) + u'_' + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
           + (verified ? QString() : NotVerifiedMark) + QStringLiteral(".fbk") + (sealed ? QStringLiteral(".aes") : QString());
}

bool IsVerifiedBackupName(const QString& fileName) { return !fileName.contains(NotVerifiedMark); }

void PrepareBackupFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        throw BackupError(QStringLiteral("A pasta de backup não foi informada."));
    const bool existed = QFileInfo(folder).isDir();
    // mkpath also creates missing parent folders.
    if (!existed && !QDir().mkpath(folder))
        throw BackupError(QStringLiteral("Não foi possível criar a pasta de backup \"%1\".").arg(folder));
    // Only its owner may list or read the backups; a folder of another owner
    // (a shared drive) keeps its mode and the files themselves stay 0600.
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

std::unique_ptr<QFile> CreatePrivateFile(const QString& path)
{
    // O_EXCL makes the open fail when the path exists, so an existing file is never overwritten.
    // The umask can narrow the 0600 given to open, so fchmod sets the mode exactly afterwards.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw BackupError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2.")
                              .arg(path, QString::fromLocal8Bit(strerror(errno))));
    ::fchmod(fd, 0600);
    auto file = std::make_unique<QFile>(path);
    // AutoCloseHandle hands the descriptor to the QFile; when the open fails it is still ours and
    // is closed here.
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw BackupError(QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(path));
    }
    return file;
}

QStringList BackupsOf(const QString& folder, const QString& database)
{
    const QRegularExpression pattern = BackupPattern(database);
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::Reversed))
        if (pattern.match(name).hasMatch())
            names << name;
    return names;
}

QStringList RotateBackups(const QString& folder, const QString& database, int keep)
{
    QStringList removed;
    // A keep of zero or less turns rotation off; it never removes every backup.
    if (keep <= 0)
        return removed;
    const QStringList names = BackupsOf(folder, database);
    QString newestVerified;
    // The first verified name in newest-first order is the newest verified one; when there is
    // none, newestVerified stays empty and spares nothing.
    for (const QString& name : names)
        if (IsVerifiedBackupName(name)) {
            newestVerified = name;
            break;
        }
    // With keep 3 and five names, names[3] and names[4] go, unless one of them is the newest
    // verified backup, which leaves four. A file that fails to be removed is left out of the
    // returned list.
    for (qsizetype i = keep; i < names.size(); ++i) {
        if (names[i] == newestVerified)
            continue;
        if (QFile::remove(QDir(folder).filePath(names[i])))
            removed << names[i];
    }
    return removed;
}

void AppendBackupLog(const QString& folder, const QString& text)
{
    const QString path = QDir(folder).filePath(BackupLogName);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    // Continuation lines are indented four spaces, so every entry starts with its timestamp.
    QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")).toUtf8()
                      + text.toUtf8().replace('\n', "\n    ") + '\n';
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    Q_UNUSED(written);
    ::close(fd);
}
