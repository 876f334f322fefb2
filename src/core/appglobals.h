#pragma once
// Program-wide values: the folders derived at start-up (each ends in "/"),
// the settings-file paths and the few values shared between windows.
#include <QString>

inline QString AppFolder;        // current directory at start-up
inline QString ExeFolder;        // folder of the executable (anydac.ini lives here)
inline QString BackupFolder;
inline QString DatabaseFolder;
inline QString HelpFolder;
inline QString ProfilesFolder;   // "Perfis": saved grid column widths
inline QString ReportsFolder;
inline QString TempFolder;
inline QString WorkFolder;
inline QString WorkspaceFolder;

inline QString HelpFile;
inline QString ManualFile;
inline int HelpContextId = 10;
inline QString StartupMessage;   // left by the schema check, shown once by the main window
inline QString CurrentProfile;   // empty until a user logs in
inline QString CurrentUserId;    // the logged-in user's number and name (empty before a login)
inline QString CurrentUserName;
inline QString VendorLib;        // client library of the connection (handed to the backup tool)

inline QString AnyDacIniPath() { return ExeFolder + "anydac.ini"; }
inline QString UxPreferencesPath() { return AppFolder + "uxPreferences.ini"; }
inline QString RzPreferencesPath() { return AppFolder + "rzPreferences.ini"; }
