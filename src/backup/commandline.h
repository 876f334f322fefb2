#pragma once
// The tool without a window, for scheduled backups:
//   BackupRestore --backup [--database F] [--folder P] [--keep N] [--passphrase-file F] [--connection INI]
//   BackupRestore --restore --file B [--database F] [--passphrase-file F] [--replace]
//   BackupRestore --help
// Options left out come from BackupRestore.ini of the working folder and the
// anydac.ini beside the program, as in the window. Messages go in Portuguese to
// standard error and to BackupRestore.log of the backup folder.
#include "backup/toolsettings.h"

#include <QStringList>

class QTextStream;

struct CommandLine {
    enum class Mode { Window, Backup, Restore, Help, Invalid };
    Mode mode = Mode::Window;
    QString database;
    QString folder;
    QString file;             // the backup a restore reads
    QString passphraseFile;
    QString connection;       // an anydac.ini to connect as it says (a server's scheduled backup)
    int keep = 0;             // 0: no rotation
    bool replace = false;
    QString error;            // why the arguments were refused
};

// Exit codes: a verified backup or a finished restore, a failure, arguments
// refused, a backup written that could not be checked.
enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitNotVerified = 3 };

CommandLine ParseCommandLine(const QStringList& arguments);   // without the program's name
QString CommandLineHelp();

// Runs the backup or restore the command line asks for; returns the exit code.
int RunCommandLine(const CommandLine& command, const ToolSettings& settings, QTextStream& errors);

// The passphrase kept in a file (its first line); the file must be readable only
// by its owner. Throws BackupError.
QString ReadPassphraseFile(const QString& path);
