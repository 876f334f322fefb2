/*
 * Reads the Interface section of the preferences file, one key per getter, and each getter stores
 * what it read in its matching public field. A single static pointer, shared by Install, the
 * destructor and Current(), decides which instance Current() hands out. Until Install is called,
 * and after the installed holder is destroyed, Current() returns its own static reader instead.
 */
#include "forms/interfacepreferences.h"

#include "core/appglobals.h"
#include "core/inifile.h"

namespace {

// Returned by reference so that Install and the destructor can assign the one pointer.
InterfacePreferences*& Installed()
{
    static InterfacePreferences* holder = nullptr;
    return holder;
}

QString Read(const char* key, const QString& defaultValue)
{
    return IniReadString(UxPreferencesPath(), InterfacePreferences::Section, QLatin1String(key), defaultValue);
}

} // namespace

const QString InterfacePreferences::Section = QStringLiteral("Interface");

InterfacePreferences::~InterfacePreferences()
{
    if (Installed() == this)
        Installed() = nullptr;
}

InterfacePreferences& InterfacePreferences::Current()
{
    static InterfacePreferences reader;
    return Installed() ? *Installed() : reader;
}

void InterfacePreferences::Install(InterfacePreferences* holder) { Installed() = holder; }

QString InterfacePreferences::uz_GetWindowPosition()
{
    return uz_WindowPosition = Read("Window Position", QStringLiteral("LeftTop"));
}

QString InterfacePreferences::uz_GetReportDate() { return uz_ReportDate = Read("Report Date", QStringLiteral("3")); }

// The folder defaults are the WorkFolder, BackupFolder and TempFolder globals as they stand at the
// time of the call.
QString InterfacePreferences::uz_GetWorkFolder() { return uz_WorkFolder = Read("Work Folder", WorkFolder); }

QString InterfacePreferences::uz_GetBackupFolder() { return uz_BackupFolder = Read("Backup Folder", BackupFolder); }

QString InterfacePreferences::uz_GetDownloadFolder()
{
    return uz_DownloadFolder = Read("Download Folder", TempFolder);
}

QString InterfacePreferences::uz_GetEditColor()
{
    return uz_EditColor = Read("Edit Color", QStringLiteral("-16777192"));
}

QString InterfacePreferences::uz_GetEditFont()
{
    return uz_EditFont = Read("Edit Font", QStringLiteral("MS Sans Serif"));
}

QString InterfacePreferences::uz_GetHotTrack() { return uz_HotTrack = Read("Hot Track", QStringLiteral("1")); }
