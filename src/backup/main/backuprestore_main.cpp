// Quelvo 2016 BackupRestore: backs up and restores the program's database as
// BackupRestore.ini of the working folder describes it.
#include "backup/tfbackuprestoretool.h"
#include "backup/toolsettings.h"
#include "core/privateprocess.h"
#include "forms/messageboxservice.h"
#include "forms/portuguesetexts.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    // Before anything is written or the engine is loaded.
    PrepareProcess(QDir::currentPath());
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("BackupRestore"));
    InstallPortugueseTexts(application);
    InstallMessageBoxService();
    const QString folder = QDir::currentPath();
    const ToolSettings settings = ReadToolSettings(QDir(folder).filePath(QStringLiteral("BackupRestore.ini")), folder);
    TfBackupRestoreTool window(settings);
    window.show();
    return application.exec();
}
