#pragma once
// What the tool reads: BackupRestore.ini of its working folder, and the
// program's anydac.ini (beside the Application it names) for the server.
#include "backup/backupjob.h"

struct ToolSettings {
    QString action;          // "Backup" or "Restore"
    QString productName;
    QString folderBackup;
    QString folderRestore;
    BackupTarget backup;     // the database backed up
    BackupTarget restore;    // the database a restore replaces (DatabaseRestore, else the same)
};

// Paths relative to the working folder are made absolute against it.
ToolSettings ReadToolSettings(const QString& iniPath, const QString& workingFolder);
