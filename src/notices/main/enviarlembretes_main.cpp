// Quelvo 2016 EnviarLembretes: sends the appointment notices due now once and
// ends; the office server's timer runs it every few minutes.
#include "core/appglobals.h"
#include "core/privateprocess.h"
#include "notices/noticecommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    PrepareProcess(QDir::currentPath());
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("EnviarLembretes"));
    const NoticeCommand command = ParseNoticeCommand(application.arguments().mid(1));
    ExeFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    AppFolder = QDir::currentPath() + QLatin1Char('/');
    if (!command.folder.isEmpty())
        ExeFolder = AppFolder = QDir(command.folder).absolutePath() + QLatin1Char('/');
    QTextStream out(stderr);
    return RunNoticeCommand(command, out);
}
