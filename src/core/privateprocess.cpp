/*
 * Sets the process's file-creation mask and points the embedded database engine's lock folder at a
 * private folder through FIREBIRD_LOCK. PrivateSubfolder creates a folder and keeps it only when
 * IsPrivateFolder accepts it. PrepareProcess applies the mask before the folder is chosen.
 */
#include "core/privateprocess.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char LockVariable[] = "FIREBIRD_LOCK";

// The folder, made 0700 when missing; empty unless it is this user's alone.
QString PrivateSubfolder(const QString& parent, const QString& name)
{
    if (parent.isEmpty())
        return {};
    const QString path = QDir(parent).absoluteFilePath(name);
    const QByteArray native = QFile::encodeName(path);
    // An existing folder (EEXIST) is accepted here and then judged by IsPrivateFolder like a new
    // one.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(path) ? path : QString();
}

} // namespace

void KeepNewFilesPrivate() { ::umask(077); }

bool IsPrivateFolder(const QString& path)
{
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString UseOwnFirebirdLockFolder(const QString& workingFolder)
{
    // A FIREBIRD_LOCK already set to a non-empty value is left as it is.
    if (!qEnvironmentVariableIsEmpty(LockVariable))
        return {};
    QString folder;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        folder = PrivateSubfolder(runtime, QStringLiteral("quelvo2016-firebird"));
    if (folder.isEmpty())
        folder = PrivateSubfolder(workingFolder, QStringLiteral(".firebird-lock"));
    if (!folder.isEmpty())
        qputenv(LockVariable, QFile::encodeName(folder));
    return folder;
}

void PrepareProcess(const QString& workingFolder)
{
    KeepNewFilesPrivate();
    UseOwnFirebirdLockFolder(workingFolder);
}
