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

struct ConnectionDefinition;

// The engine the program's connection reaches, with its user and password
// (anydac.ini's User_Name and Password, else the defaults); no database yet.
BackupTarget TargetOf(const ConnectionDefinition& connection);

// Paths relative to the working folder are made absolute against it. The
// connection comes from the anydac.ini beside the Application the file names,
// else beside this executable.
ToolSettings ReadToolSettings(const QString& iniPath, const QString& workingFolder);
