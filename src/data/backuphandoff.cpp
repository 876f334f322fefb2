/*
 * Reads and writes the hand-off file of the backup and restore tool, and finds the tool itself.
 * The database to back up always comes from anydac.ini's connection section, never from the
 * hand-off file. The folders and the restore target come from the file, with BackupFolder as the
 * fallback for an empty folder.
 */
#include "data/backuphandoff.h"

#include "core/appglobals.h"
#include "core/inifile.h"

#include <QFileInfo>

QString BackupHandOffPath() { return AppFolder + QStringLiteral("BackupRestore.ini"); }

QString DatabaseToBackUp(const QString& anyDacIniPath)
{
    const QString connection =
        IniReadString(anyDacIniPath, QStringLiteral("Firebird"), QStringLiteral("ConnectionName"), QString()).trimmed();
    // The section read is the one named by [Firebird] ConnectionName; a blank Database there falls
    // back to QUELVO.FDB in DatabaseFolder.
    const QString database = IniReadString(anyDacIniPath, connection, QStringLiteral("Database"), QString());
    return database.trimmed().isEmpty() ? DatabaseFolder + QStringLiteral("QUELVO.FDB") : database;
}

BackupHandOff ReadBackupHandOff(const QString& iniPath, const QString& anyDacIniPath)
{
    BackupHandOff values;
    values.DatabaseBackup = DatabaseToBackUp(anyDacIniPath);
    const auto read = [&](const char* key) {
        return IniReadString(iniPath, BackupHandOffSection, QLatin1String(key), QString());
    };
    values.FolderBackup = read("FolderBackup");
    values.FolderRestore = read("FolderRestore");
    values.DatabaseRestore = read("DatabaseRestore");
    if (values.FolderBackup.isEmpty())
        values.FolderBackup = BackupFolder;
    if (values.FolderRestore.isEmpty())
        values.FolderRestore = BackupFolder;
    return values;
}

bool WriteBackupHandOff(const QString& iniPath, const BackupHandOff& values)
{
    const QList<QPair<const char*, QString>> keys = {
        {"VendorLib", values.VendorLib},           {"Action", values.Action},
        {"Application", values.Application},       {"ProductName", values.ProductName},
        {"DatabaseBackup", values.DatabaseBackup}, {"FolderBackup", values.FolderBackup},
        {"FolderRestore", values.FolderRestore},   {"DatabaseRestore", values.DatabaseRestore},
    };
    // Keys are written one at a time in the list's order; at the first failure the function
    // returns false, and the keys already written stay in the file.
    for (const auto& [key, value] : keys)
        if (!IniWriteString(iniPath, BackupHandOffSection, QLatin1String(key), value))
            return false;
    return true;
}

QString BackupToolPath()
{
    // AppFolder is tried before ExeFolder, and an empty folder is skipped, so a bare
    // 'BackupRestore' relative to the working directory is never returned.
    for (const QString& folder : {AppFolder, ExeFolder}) {
        const QString path = folder + QStringLiteral("BackupRestore");
        if (!folder.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return QString();
}
