// Quelvo 2016 BackupRestore: backs up and restores the program's database as
// BackupRestore.ini of the working folder describes it; with --backup or
// --restore it works without a window (scheduled backups).
#include "backup/commandline.h"
#include "backup/tfbackuprestoretool.h"
#include "backup/toolsettings.h"
#include "core/privateprocess.h"
#include "forms/messageboxservice.h"
#include "forms/portuguesetexts.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Nothing the engine asks on standard input (a "next volume" of a cut backup)
// can be answered by the user of a window or a scheduled job: it reads an end.
void DetachStandardInput()
{
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null < 0)
        return;
    if (null != STDIN_FILENO) {
        ::dup2(null, STDIN_FILENO);
        ::close(null);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything is written or the engine is loaded.
    PrepareProcess(QDir::currentPath());
    DetachStandardInput();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = ParseCommandLine(arguments);
    const QString folder = QDir::currentPath();
    const QString ini = QDir(folder).filePath(QStringLiteral("BackupRestore.ini"));
    if (command.mode != CommandLine::Mode::Window) {
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("BackupRestore"));
        QTextStream errors(stderr);
        return RunCommandLine(command, ReadToolSettings(ini, folder), errors);
    }
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("BackupRestore"));
    InstallPortugueseTexts(application);
    InstallMessageBoxService();
    const ToolSettings settings = ReadToolSettings(ini, folder);
    TfBackupRestoreTool window(settings);
    window.show();
    return application.exec();
}
