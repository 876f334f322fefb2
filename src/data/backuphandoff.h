#pragma once
// BackupRestore.ini, section [Backup Restore]: everything the backup and
// restore tool needs, written by the program just before it starts the tool.
#include <QString>

struct BackupHandOff {
    QString VendorLib;
    QString Action;            // "Backup" or "Restore"
    QString Application;       // the program's executable
    QString ProductName;
    QString DatabaseBackup;    // the database to back up (and to restore into)
    QString FolderBackup;
    QString FolderRestore;
    QString DatabaseRestore;
};

inline const QString BackupHandOffSection = QStringLiteral("Backup Restore");

QString BackupHandOffPath();   // AppFolder + "BackupRestore.ini"
// The Database of the connection section anydac.ini names; when blank,
// DatabaseFolder + "QUELVO.FDB".
QString DatabaseToBackUp(const QString& anyDacIniPath);
// The values the window starts from: the folders and DatabaseRestore of the
// file (an empty folder becomes BackupFolder) and the database to back up.
BackupHandOff ReadBackupHandOff(const QString& iniPath, const QString& anyDacIniPath);
// Writes the eight keys in their order; false as soon as one cannot be written.
bool WriteBackupHandOff(const QString& iniPath, const BackupHandOff& values);
// The tool: in the program's base folder when it is there, else beside the
// executable; empty when neither has it.
QString BackupToolPath();
