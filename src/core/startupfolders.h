#pragma once
// Start-up preparation of the program's folders and settings files. Each step
// takes its folders as arguments or reads the program-wide folder variables,
// so it can run against any temporary folder.
#include <QString>

struct BaseFolders {
    QString backup;
    QString database;
};

// Backup and database folders of a base folder (ending in "/"): by the "/Bin"
// rule (first "/Bin", letter case significant, becomes "/Backup" and "/Database")
// or as its subfolders.
BaseFolders DeriveBaseFolders(const QString& appFolder);

// Sets every folder variable from the current directory and the executable's
// folder, creates the eight folders (failures passed over), writes the missing
// folder keys of uxPreferences.ini, applies anydac.ini [Firebird] Reports and
// copies fresh help files from [Firebird] Help.
void PrepareFolders(const QString& currentDirectory, const QString& executableFolder);

// Copies "quelvo.chm" and "quelvo.pdf" from the source folder into HelpFolder
// when missing there or of another size; then HelpFolder is the source folder.
void CopyHelpFiles(const QString& sourceFolder);

// HelpFolder from cliente.ini or anydac.ini [Firebird] HelpDir, then HelpFile
// and ManualFile.
void ResolveHelpPaths();

// Once per new ProductVersion: forgets window positions (rzPreferences.ini) and
// grid layouts (Perfis/*.txt) and records the version in uxPreferences.ini.
void ResetSettingsOnNewVersion();

// Whether the settings show that the program has run here before: a version
// recorded in uxPreferences.ini (written once the database was open) or window
// positions in rzPreferences.ini. The folder keys PrepareFolders writes do not
// count: a first start stopped early writes them too.
bool EarlierStartRecorded();
