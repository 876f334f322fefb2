#pragma once
// The command-line sender (EnviarLembretes): sends the notices due now once,
// through one account of emails.ini, and ends. The password of an account that
// authenticates comes from a file readable only by its owner, never from the
// command line.
//
//   EnviarLembretes [--pasta PASTA] [--conta ALIAS] [--senha-arquivo ARQUIVO]
//
// PASTA holds anydac.ini (the connection) and emails.ini (the accounts); by
// default the program's folder and the working folder. Without --conta, the
// account chosen in the program ([Lembretes] Conta of uxPreferences.ini), else
// the first one of emails.ini.
#include <QStringList>
#include <QTextStream>

struct NoticeCommand {
    QString folder;
    QString alias;
    QString passwordFile;
    bool help = false;
    QString error; // a bad command line
};

enum NoticeCommandExit { NoticeExitOk = 0, NoticeExitFailed = 1, NoticeExitUsage = 2 };

NoticeCommand ParseNoticeCommand(const QStringList& arguments);
QString NoticeCommandUsage();

// Runs the command (folders already set); messages in Portuguese to `out`.
int RunNoticeCommand(const NoticeCommand& command, QTextStream& out);
