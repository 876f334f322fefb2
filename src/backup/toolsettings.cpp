#include "backup/toolsettings.h"

#include "core/inifile.h"
#include "data/backuphandoff.h"
#include "data/connectiondefinition.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Absolute(const QString& path, const QString& workingFolder)
{
    if (path.trimmed().isEmpty())
        return QString();
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path.trimmed()));
}

} // namespace

ToolSettings ReadToolSettings(const QString& iniPath, const QString& workingFolder)
{
    const auto read = [&](const char* key) {
        return IniReadString(iniPath, BackupHandOffSection, QLatin1String(key), QString()).trimmed();
    };
    ToolSettings settings;
    settings.action = read("Action").compare(QStringLiteral("Restore"), Qt::CaseInsensitive) == 0
                          ? QStringLiteral("Restore")
                          : QStringLiteral("Backup");
    settings.productName = read("ProductName");
    if (settings.productName.isEmpty())
        settings.productName = QStringLiteral("Quelvo 2016");
    settings.folderBackup = Absolute(read("FolderBackup"), workingFolder);
    settings.folderRestore = Absolute(read("FolderRestore"), workingFolder);

    ServiceTarget service;
    bool embedded = true;
    const QString application = read("Application");
    if (!application.isEmpty()) {
        const ConnectionDefinition connection =
            ReadConnectionDefinition(QFileInfo(application).absolutePath() + QStringLiteral("/anydac.ini"));
        if (!connection.isEmbedded() && !connection.server.isEmpty()) {
            embedded = false;
            service.serviceManager = (connection.port.isEmpty() ? connection.server
                                                                : connection.server + u'/' + connection.port)
                                     + QStringLiteral(":service_mgr");
            service.password = ServerPassword();
        }
    }
    settings.backup = {service, Absolute(read("DatabaseBackup"), workingFolder), embedded};
    settings.restore = settings.backup;
    const QString restoreTarget = Absolute(read("DatabaseRestore"), workingFolder);
    if (!restoreTarget.isEmpty())
        settings.restore.database = restoreTarget;
    return settings;
}
