/*
 * Trims and shapes paths, measures files, and removes or trashes files and folders. Each removal
 * reports success by checking afterwards whether anything is still at the path.
 */
#include "core/fileoperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

QString WithBackslash(const QString& path)
{
    QString result = path.trimmed();
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

qint64 FileSizeOf(const QString& path)
{
    const QFileInfo info(path);
    // A folder has no file size and also gives -1.
    if (!info.exists() || info.isDir())
        return -1;
    return std::min<qint64>(info.size(), std::numeric_limits<qint32>::max());
}

namespace {

// Also true for a broken symbolic link, which QFileInfo::exists() does not see.
bool somethingAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

bool RemoveFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    // A symbolic link to a folder is removed as a link, so the folder it points to is kept.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    return !somethingAt(path);
}

bool RecycleFile(const QString& path)
{
    if (path.trimmed().isEmpty() || !somethingAt(path))
        return false;
    QFile::moveToTrash(path);
    return !somethingAt(path);
}

bool RemoveFiles(const QString& folder, const QString& mask)
{
    const QString trimmed = folder.trimmed();
    if (trimmed.length() < 4)
        return false;
    const QDir dir(trimmed);
    bool all = true;
    const QStringList names = dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        all = RemoveFile(dir.filePath(name)) && all;
    return all;
}

QString FormatHourText(const QString& text)
{
    if (text.length() != 4)
        return text;
    // "0930" becomes "09:30".
    return text.left(2) + QLatin1Char(':') + text.mid(2);
}
