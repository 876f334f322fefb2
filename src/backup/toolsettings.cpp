/*
 * Reads the tool's hand-off section of BackupRestore.ini into ToolSettings and takes the engine
 * target from the program's anydac.ini. Relative folder paths are made absolute against the
 * working folder; database paths are made absolute only when the engine is embedded. The restore
 * target starts as a copy of the backup target and changes only its database.
 */
#include "backup/toolsettings.h"

#include "core/inifile.h"
#include "data/backuphandoff.h"
#include "data/connectiondefinition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A blank path stays empty instead of becoming the working folder; with working folder /a/b,
// "../x" gives /a/x.
QString Absolute(const QString& path, const QString& workingFolder)
{
    if (path.trimmed().isEmpty())
        return QString();
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path.trimmed()));
}

} // namespace

ToolSettings ReadToolSettings(const QString& iniPath, const QString& workingFolder)
{
    // Every key is trimmed, and a missing key reads as an empty string.
    const auto read = [&](const char* key) {
        return IniReadString(iniPath, BackupHandOffSection, QLatin1String(key), QString()).trimmed();
    };
    ToolSettings settings;
    // "restore" in any letter case becomes "Restore"; anything else, including a missing key,
    // becomes "Backup".
    settings.action = read("Action").compare(QStringLiteral("Restore"), Qt::CaseInsensitive) == 0
                          ? QStringLiteral("Restore")
                          : QStringLiteral("Backup");
    settings.productName = read("ProductName");
    if (settings.productName.isEmpty())
        settings.productName = QStringLiteral("Quelvo 2016");
    settings.folderBackup = Absolute(read("FolderBackup"), workingFolder);
    settings.folderRestore = Absolute(read("FolderRestore"), workingFolder);

    const QString application = read("Application");
    const QString anyDacIni = application.isEmpty()
                                  ? QCoreApplication::applicationDirPath() + QStringLiteral("/anydac.ini")
                                  : QFileInfo(application).absolutePath() + QStringLiteral("/anydac.ini");
    const BackupTarget target = TargetOf(ReadConnectionDefinition(anyDacIni));
    // Through a server, paths are the server's: they stay as written.
    const auto database = [&](const char* key) {
        return target.embedded ? Absolute(read(key), workingFolder) : read(key);
    };
    settings.backup = target;
    settings.backup.database = database("DatabaseBackup");
    settings.restore = settings.backup;
    const QString restoreTarget = database("DatabaseRestore");
    // Without DatabaseRestore, a restore replaces the same database that is backed up.
    if (!restoreTarget.isEmpty())
        settings.restore.database = restoreTarget;
    return settings;
}

BackupTarget TargetOf(const ConnectionDefinition& connection)
{
    BackupTarget target;
    // The same user and password the program connects with.
    target.service.user = connection.effectiveUser();
    target.service.password = connection.effectivePassword(ServerPassword());
    // Through a server the manager is "host/port:service_mgr", or "host:service_mgr" without a
    // port, and wire encryption is required; otherwise BackupTarget's defaults stay.
    if (connection.usesServer()) {
        target.embedded = false;
        target.service.serviceManager = (connection.port.isEmpty() ? connection.server
                                                                   : connection.server + u'/' + connection.port)
                                        + QStringLiteral(":service_mgr");
        target.service.wireCryptRequired = true;
    }
    return target;
}
