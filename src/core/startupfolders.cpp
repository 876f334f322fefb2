/*
 * Sets the program-wide folder variables at start-up and keeps the settings files in step with
 * them. PrepareFolders derives each folder from the current directory and creates it. It records
 * default folder keys in uxPreferences.ini only when they are absent. It then lets anydac.ini
 * override the reports folder and, for one product description, brings in help files through
 * CopyHelpFiles. ResolveHelpPaths builds HelpFile and ManualFile from AppFolder-based settings, so
 * it needs AppFolder set first. ResetSettingsOnNewVersion and EarlierStartRecorded both read the
 * ProductVersion key of uxPreferences.ini.
 */
#include "core/startupfolders.h"

#include "core/appglobals.h"
#include "core/fileoperations.h"
#include "core/inifile.h"
#include "core/productinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString InterfaceSection = QStringLiteral("Interface");
const QString FirebirdSection = QStringLiteral("Firebird");
const QString HelpFileName = QStringLiteral("quelvo.chm");
const QString ManualFileName = QStringLiteral("quelvo.pdf");

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// "/Bin" anywhere in the base folder, first occurrence, letter case significant.
QString replaceBin(const QString& appFolder, qsizetype at, const QString& name)
{
    // at + 4 skips the four characters of "/Bin": "C:/App/Bin/" with name "Backup" gives "C:/App"
    // + "/Backup" + "/" = "C:/App/Backup/".
    return appFolder.left(at) + QLatin1Char('/') + name + appFolder.mid(at + 4);
}

void writeWhenMissing(const QString& key, const QString& folder)
{
    const QString unset = QStringLiteral("?");
    // A "?" default tells an absent key from one stored empty, which is left as written.
    if (IniReadString(UxPreferencesPath(), InterfaceSection, key, unset) == unset)
        IniWriteString(UxPreferencesPath(), InterfaceSection, key, folder);
}

// Replaces the target only once the new copy is complete, so a failed copy
// never costs the help file already there.
void replaceFile(const QString& source, const QString& target)
{
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return;
    // If the old file cannot be removed or the rename fails, the .part copy is removed rather than
    // left behind.
    if (!QFile::remove(target) || !QFile::rename(partial, target))
        QFile::remove(partial);
}

} // namespace

BaseFolders DeriveBaseFolders(const QString& appFolder)
{
    const qsizetype at = appFolder.indexOf(QLatin1String("/Bin"), 0, Qt::CaseSensitive);
    if (at >= 0)
        return {replaceBin(appFolder, at, QStringLiteral("Backup")),
                replaceBin(appFolder, at, QStringLiteral("Database"))};
    // Without "/Bin" the folders are plain subfolders, so the base folder must already end in a
    // separator.
    return {appFolder + QStringLiteral("Backup/"), appFolder + QStringLiteral("Database/")};
}

void PrepareFolders(const QString& currentDirectory, const QString& executableFolder)
{
    AppFolder = WithBackslash(currentDirectory);
    ExeFolder = WithBackslash(executableFolder);

    const BaseFolders base = DeriveBaseFolders(AppFolder);
    BackupFolder = base.backup;
    DatabaseFolder = base.database;
    HelpFolder = AppFolder + QStringLiteral("Help/");
    ProfilesFolder = AppFolder + QStringLiteral("Perfis/");
    ReportsFolder = AppFolder + QStringLiteral("Reports/");
    TempFolder = AppFolder + QStringLiteral("Temp/");
    WorkFolder = AppFolder + QStringLiteral("Work/");
    WorkspaceFolder = AppFolder + QStringLiteral("Workspace/");

    for (const QString& folder : {BackupFolder, DatabaseFolder, HelpFolder, ProfilesFolder,
                                  ReportsFolder, TempFolder, WorkFolder, WorkspaceFolder}) {
        // The result of mkpath is not checked; a folder that cannot be created is left for later
        // steps to meet.
        QDir().mkpath(folder);
    }

    writeWhenMissing(QStringLiteral("Work Folder"), WorkFolder);
    writeWhenMissing(QStringLiteral("Backup Folder"), BackupFolder);
    writeWhenMissing(QStringLiteral("Download Folder"), TempFolder);

    const QString reports = IniReadString(AnyDacIniPath(), FirebirdSection,
                                          QStringLiteral("Reports"), QString());
    // Only a non-blank Reports value replaces the derived folder, and it comes after mkpath, so
    // that folder is not created here.
    if (!isBlank(reports))
        ReportsFolder = WithBackslash(reports);

    if (ProductInfo.FileDescription == QLatin1String("quelvo2016")) {
        const QString help = IniReadString(AnyDacIniPath(), FirebirdSection,
                                           QStringLiteral("Help"), QString());
        if (!isBlank(help))
            CopyHelpFiles(WithBackslash(help));
    }
}

void CopyHelpFiles(const QString& sourceFolder)
{
    const QString source = WithBackslash(sourceFolder);
    for (const QString& name : {HelpFileName, ManualFileName}) {
        const QString from = source + name;
        const QString to = HelpFolder + name;
        // A missing target is copied directly. An existing one is replaced only when the source
        // exists and the sizes differ, so a changed file of the same size is kept.
        if (!QFileInfo::exists(to))
            QFile::copy(from, to);
        else if (QFileInfo::exists(from) && FileSizeOf(from) != FileSizeOf(to))
            replaceFile(from, to);
    }
    // HelpFolder points at the source afterwards, whether or not the copies succeeded.
    HelpFolder = source;
}

void ResolveHelpPaths()
{
    const QString clientIni = AppFolder + QStringLiteral("cliente.ini");
    if (QFileInfo::exists(clientIni)) {
        // When cliente.ini exists it decides alone: its HelpDir is taken as read, blank or not.
        HelpFolder = IniReadString(clientIni, QStringLiteral("CurrentVersion"),
                                   QStringLiteral("HelpDir"), QString());
    } else {
        const QString helpDir = IniReadString(AnyDacIniPath(), FirebirdSection,
                                              QStringLiteral("HelpDir"), QString());
        if (!isBlank(helpDir))
            HelpFolder = helpDir;
    }
    HelpFile = WithBackslash(HelpFolder) + HelpFileName;
    ManualFile = WithBackslash(HelpFolder) + ManualFileName;
}

void ResetSettingsOnNewVersion()
{
    const QString key = QStringLiteral("ProductVersion");
    // With no key recorded the default "0" is compared, so any real version counts as new.
    if (IniReadString(UxPreferencesPath(), InterfaceSection, key, QStringLiteral("0"))
        == ProductInfo.ProductVersion) {
        return;
    }
    // The files are removed before the version is written, so a run interrupted between the two
    // repeats the reset next time.
    RemoveFile(RzPreferencesPath());
    RemoveFiles(ProfilesFolder, QStringLiteral("*.txt"));
    IniWriteString(UxPreferencesPath(), InterfaceSection, key, ProductInfo.ProductVersion);
}

bool EarlierStartRecorded()
{
    const QString unset = QStringLiteral("?");
    return IniReadString(UxPreferencesPath(), InterfaceSection, QStringLiteral("ProductVersion"), unset) != unset
           || QFileInfo::exists(RzPreferencesPath());
}
