/*
 * Finds the processes of the same user whose executable has this program's file name, by scanning
 * /proc, and can ask each to end with SIGTERM; the count is of signals the kernel accepted.
 */
#include "update/processes.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

QList<qint64> OtherInstancesOf(const QString& executablePath)
{
    QList<qint64> found;
    const QString name = QFileInfo(executablePath).fileName();
    const qint64 self = ::getpid();
    const uid_t user = ::getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == self)
            continue;
        struct stat info {};
        const QByteArray folder = QByteArray("/proc/") + entry.toLatin1();
        // The owner of /proc/<pid> is the process's user; processes of other users are skipped.
        if (::stat(folder.constData(), &info) != 0 || info.st_uid != user)
            continue;
        // A deleted or replaced executable reads as "<path> (deleted)".
        QString target = QFileInfo(QString::fromLatin1(folder) + QStringLiteral("/exe")).symLinkTarget();
        // Dropping the " (deleted)" mark lets a process whose executable was replaced on disk
        // still match; an unreadable link gives an empty target and is skipped.
        target.remove(QStringLiteral(" (deleted)"));
        if (!target.isEmpty() && QFileInfo(target).fileName().compare(name, Qt::CaseInsensitive) == 0)
            found.append(pid);
    }
    return found;
}

int EndOtherInstances(const QString& executablePath)
{
    int asked = 0;
    for (qint64 pid : OtherInstancesOf(executablePath))
        if (::kill(pid_t(pid), SIGTERM) == 0)
            ++asked;
    return asked;
}
