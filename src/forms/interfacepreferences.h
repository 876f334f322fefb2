#pragma once
// The interface preferences of uxPreferences.ini, section "Interface". Each
// reader reads its key on every call, so a value applied in the preference
// window takes effect at the next reading, and keeps it in its property.
// One holder is installed at start-up (the hidden preference window); every
// window reads through InterfacePreferences::Current().
#include <QString>

class InterfacePreferences {
public:
    virtual ~InterfacePreferences();

    QString uz_WindowPosition;
    QString uz_ReportDate;
    QString uz_WorkFolder;
    QString uz_BackupFolder;
    QString uz_DownloadFolder;
    QString uz_EditColor;
    QString uz_EditFont;
    QString uz_HotTrack;

    QString uz_GetWindowPosition();
    QString uz_GetReportDate();
    QString uz_GetWorkFolder();
    QString uz_GetBackupFolder();
    QString uz_GetDownloadFolder();
    QString uz_GetEditColor();
    QString uz_GetEditFont();
    QString uz_GetHotTrack();

    // The installed holder; a plain reader of its own while none is installed.
    static InterfacePreferences& Current();
    // Installs the holder (nullptr: none). A holder uninstalls itself when destroyed.
    static void Install(InterfacePreferences* holder);

    static const QString Section;   // "Interface"
};
