#include "data/embeddedengine.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <cstdio>
#include <unistd.h>

namespace {

// Shared database files between processes; a cache as large as the default
// server's; no external functions.
const QByteArray EngineConfig = "# Written by Quelvo 2016: every process of this user shares its databases.\n"
                                "ServerMode = SuperClassic\n"
                                "DefaultDbCachePages = 2048\n"
                                "UdfAccess = None\n";

// The engine's installed root: its character sets and messages are copied from
// there (the engine refuses a character set module reached through a link).
QString InstalledRoot()
{
    for (const char* candidate : {"/usr/lib/x86_64-linux-gnu/firebird/3.0", "/usr/lib/aarch64-linux-gnu/firebird/3.0",
                                  "/usr/lib/firebird/3.0", "/opt/firebird"}) {
        const QString root = QString::fromLatin1(candidate);
        if (QFileInfo::exists(root + QStringLiteral("/intl/libfbintl.so")))
            return root;
    }
    return {};
}

// Copies the file unless an identical copy is there already.
bool CopyWhenChanged(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    const QFileInfo target(to);
    if (target.exists() && target.size() == source.size() && target.lastModified() >= source.lastModified())
        return true;
    // Another process may be starting from the same folder: the new copy
    // replaces the old one in one step.
    const QString scratch = to + QStringLiteral(".%1").arg(::getpid());
    QFile::remove(scratch);
    if (!QFile::copy(from, scratch))
        return false;
    // The engine's files in the user's folder are the user's alone, as everything else there.
    QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const bool moved = ::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(to).constData()) == 0;
    if (!moved)
        QFile::remove(scratch);
    return moved;
}

QString OwnRoot()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/quelvo2016/firebird");
}

bool WriteConfig(const QString& root, const QString& installed)
{
    if (!QDir().mkpath(root + QStringLiteral("/intl")))
        return false;
    ::chmod(QFile::encodeName(root).constData(), 0700);
    for (const char* file : {"intl/libfbintl.so", "intl/fbintl.conf", "firebird.msg"})
        if (!CopyWhenChanged(installed + u'/' + QLatin1String(file), root + u'/' + QLatin1String(file)))
            return false;
    const QString path = root + QStringLiteral("/firebird.conf");
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == EngineConfig)
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(EngineConfig);
    return file.commit();
}

} // namespace

QString EmbeddedEngineRoot()
{
    const QByteArray chosen = qgetenv("FIREBIRD");
    return chosen.isEmpty() ? OwnRoot() : QFile::decodeName(chosen);
}

void PrepareEmbeddedEngine()
{
    if (!qgetenv("FIREBIRD").isEmpty())
        return;
    const QString installed = InstalledRoot();
    if (installed.isEmpty())
        return;
    QString root = OwnRoot();
    if (!WriteConfig(root, installed)) {
        // No writable home: a private folder of this run.
        QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/quelvo-firebird-XXXXXX"));
        if (!::mkdtemp(pattern.data()))
            return;
        root = QFile::decodeName(pattern);
        if (!WriteConfig(root, installed))
            return;
    }
    qputenv("FIREBIRD", QFile::encodeName(root));
}
