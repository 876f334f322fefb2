/*
 * Runs the tool without a window: ParseCommandLine turns the arguments into a CommandLine, and
 * RunCommandLine applies an optional connection file to the settings and hands the work to the
 * backup or the restore runner. Each runner fills what the command left out from ToolSettings,
 * catches every std::exception and turns it into an exit code and a Portuguese line written to the
 * error stream and, through Say, to the log. A backup counts as done only when verified, and old
 * backups are rotated only then. Replacing the database after a restore is allowed here only on
 * the database's own computer.
 */
#include "backup/commandline.h"

#include "backup/backupfiles.h"
#include "core/secretfile.h"
#include "data/connectiondefinition.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>

namespace {

// Every message reaches the stream; the log only when the folder exists, so a message about a
// missing folder still reaches the user.
void Say(QTextStream& errors, const QString& folder, const QString& text)
{
    errors << text << Qt::endl;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        AppendBackupLog(folder, text);
}

// The command's --database and --folder win over the settings; when either is still missing, the
// usage line goes only to the stream, since there is no folder to log into yet.
int RunBackupCommand(const CommandLine& command, const ToolSettings& settings, QTextStream& errors)
{
    BackupTarget target = settings.backup;
    if (!command.database.isEmpty())
        target.database = command.database;
    const QString folder = command.folder.isEmpty() ? settings.folderBackup : command.folder;
    if (target.database.isEmpty() || folder.isEmpty()) {
        errors << QStringLiteral("Informe o banco de dados (--database) e a pasta de backup (--folder).") << Qt::endl;
        return ExitUsage;
    }
    BackupOptions options;
    // Reading the passphrase and preparing the folder sit inside the try, so their failures are
    // reported and logged like a failed backup.
    try {
        if (!command.passphraseFile.isEmpty())
            options.passphrase = ReadPassphraseFile(command.passphraseFile);
        PrepareBackupFolder(folder);
        Say(errors, folder, QStringLiteral("Backup de \"%1\" iniciado.").arg(target.database));
        // No progress handler: the command line reports only the start and the end.
        const BackupReport report = RunBackup(target, folder, {}, options);
        // A copy that could not be checked is kept, exits with ExitNotVerified and skips rotation,
        // so an unchecked copy never leads to older ones being removed.
        if (!report.verified) {
            Say(errors, folder, QStringLiteral("Backup gravado em \"%1\", mas NÃO verificado: %2")
                                    .arg(report.file, report.notVerifiedReason));
            return ExitNotVerified;
        }
        // Totals for the message: counts {A: 3, B: 5} give 2 tables and 8 rows.
        qint64 rows = 0;
        for (qint64 n : report.counts)
            rows += n;
        Say(errors, folder, QStringLiteral("Backup concluído e verificado: \"%1\" (%2 bytes, %3 tabelas, %4 linhas).")
                                .arg(report.file)
                                .arg(report.size)
                                .arg(report.counts.size())
                                .arg(rows));
        // Rotation follows only a verified backup; command.keep is passed as given, 0 when --keep
        // was absent.
        const QStringList removed = RotateBackups(folder, target.database, command.keep);
        if (!removed.isEmpty())
            Say(errors, folder, QStringLiteral("Backups antigos removidos: %1.").arg(removed.join(QStringLiteral(", "))));
        return ExitOk;
    } catch (const std::exception& error) {
        Say(errors, folder, QStringLiteral("Backup NÃO realizado: ") + EngineFailureText(error));
        return ExitFailed;
    }
}

// The restored database (or, when it was only restored beside, the database
// still in use) records the restore; a failure to record it is only logged.
void RecordRestore(const BackupTarget& target, QTextStream& errors, const QString& logFolder, const QString& backupFile,
                   const QString& copyBeside)
{
    if (!RecordRestoreInTrail(target, backupFile, copyBeside))
        Say(errors, logFolder, RestoreNotInTrailText());
}

// The restore's messages are logged beside the backup file, since a restore has no backup folder
// of its own.
int RunRestoreCommand(const CommandLine& command, const ToolSettings& settings, QTextStream& errors)
{
    BackupTarget target = settings.restore;
    if (!command.database.isEmpty())
        target.database = command.database;
    if (target.database.isEmpty() || command.file.isEmpty()) {
        errors << QStringLiteral("Informe o backup a restaurar (--file) e o banco de dados (--database).") << Qt::endl;
        return ExitUsage;
    }
    const QString logFolder = QFileInfo(command.file).absolutePath();
    try {
        const QString passphrase = command.passphraseFile.isEmpty() ? QString() : ReadPassphraseFile(command.passphraseFile);
        // With --replace the database must be on this machine, and it is checked for other users
        // before the long restore, so a busy database fails at once rather than after the restore.
        if (command.replace) {
            if (!target.embedded)
                throw BackupError(QStringLiteral("A substituição pela linha de comando só é feita no computador do "
                                                 "banco de dados; use a janela da ferramenta."));
            EnsureNotInUse(target);
        }
        // The restore always goes first into a new file beside the database; without --replace
        // that copy is the result, and the trail row goes into the database still in use, naming
        // the copy.
        const RestoreReport report = RestoreToNewFile(target, command.file, {}, passphrase);
        if (!command.replace) {
            RecordRestore(target, errors, logFolder, command.file, report.restoredFile);
            Say(errors, logFolder, QStringLiteral("Backup \"%1\" restaurado em \"%2\"; o banco de dados não foi substituído.")
                                       .arg(command.file, report.restoredFile));
            return ExitOk;
        }
        // Checked again because another program may have opened the database during the restore;
        // the copy then stays on disk, so the message says where it is.
        try {
            EnsureNotInUse(target);
        } catch (const BackupError& error) {
            throw BackupError(error.text() + QStringLiteral("\nO banco restaurado ficou em \"%1\".").arg(report.restoredFile));
        }
        // After the swap the trail row goes into the restored database now in place, hence the
        // empty copyBeside; an empty previous drops the note about where the old database went.
        const QString previous = ReplaceDatabase(target.database, report.restoredFile);
        RecordRestore(target, errors, logFolder, command.file, QString());
        Say(errors, logFolder, QStringLiteral("Restauração concluída em \"%1\"%2.")
                                   .arg(target.database,
                                        previous.isEmpty() ? QString()
                                                           : QStringLiteral("; o banco anterior ficou em \"%1\"").arg(previous)));
        return ExitOk;
    } catch (const std::exception& error) {
        Say(errors, logFolder, QStringLiteral("Restauração NÃO realizada: ") + EngineFailureText(error));
        return ExitFailed;
    }
}

} // namespace

QString CommandLineHelp()
{
    return QStringLiteral(
        "Uso:\n"
        "  BackupRestore                      abre a janela da ferramenta\n"
        "  BackupRestore --backup [opções]    faz um backup verificado\n"
        "  BackupRestore --restore --file BACKUP [opções]\n"
        "  BackupRestore --help\n\n"
        "Opções:\n"
        "  --database ARQUIVO        banco de dados (padrão: o do BackupRestore.ini da pasta atual)\n"
        "  --folder PASTA            pasta dos backups (padrão: FolderBackup do BackupRestore.ini)\n"
        "  --keep N                  mantém os N backups mais novos (o último verificado nunca é apagado)\n"
        "  --passphrase-file ARQUIVO senha do backup (primeira linha; o arquivo deve ser legível só pelo dono)\n"
        "  --file BACKUP             backup a restaurar\n"
        "  --replace                 após restaurar, substitui o banco de dados (o anterior é mantido)\n"
        "  --connection ANYDAC.INI   conecta como este anydac.ini indica (padrão: o do programa)\n\n"
        "Códigos de saída: 0 concluído (backup verificado), 1 falha, 2 opções inválidas,\n"
        "3 backup gravado mas não verificado.\n"
        "As mensagens vão para a saída de erros e para BackupRestore.log na pasta dos backups.");
}

// Arguments are read left to right; a value is the next argument unless it is missing or starts
// with "--", so "--folder --backup" is refused instead of taking "--backup" as the folder. The
// first refusal returns at once.
CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine command;
    // Marks the command Invalid with its text and returns it with whatever was parsed so far.
    const auto refuse = [&](const QString& text) {
        command.mode = CommandLine::Mode::Invalid;
        command.error = text;
        return command;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const auto value = [&](QString& target) {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QStringLiteral("--")))
                return false;
            target = arguments[++i];
            return true;
        };
        // mode starts as the current one, so options that choose no operation leave the check
        // below untouched.
        CommandLine::Mode mode = command.mode;
        if (option == u"--backup")
            mode = CommandLine::Mode::Backup;
        else if (option == u"--restore")
            mode = CommandLine::Mode::Restore;
        else if (option == u"--help" || option == u"-h")
            mode = CommandLine::Mode::Help;
        else if (option == u"--replace")
            command.replace = true;
        else if (option == u"--database" || option == u"--folder" || option == u"--file" || option == u"--passphrase-file"
                 || option == u"--connection") {
            // The five options that take a text share one branch; the chain picks the field to
            // fill, passphraseFile being the remaining case.
            QString& target = option == u"--database"     ? command.database
                              : option == u"--folder"     ? command.folder
                              : option == u"--file"       ? command.file
                              : option == u"--connection" ? command.connection
                                                          : command.passphraseFile;
            if (!value(target))
                return refuse(QStringLiteral("A opção %1 precisa de um valor.").arg(option));
        } else if (option == u"--keep") {
            QString text;
            bool ok = false;
            // The comma expression stores the number in command.keep, then tests the conversion;
            // "0", "-2" and "x" are all refused.
            if (!value(text) || (command.keep = text.toInt(&ok), !ok) || command.keep < 1)
                return refuse(QStringLiteral("--keep precisa de um número a partir de 1."));
        } else
            return refuse(QStringLiteral("Opção desconhecida: %1").arg(option));
        // Help, once chosen, stays whatever comes before or after, while two different operations
        // are refused: "--backup --help --restore" gives Help, "--backup --restore" is refused,
        // and a repeated "--backup" changes nothing.
        if (mode != command.mode) {
            if (command.mode != CommandLine::Mode::Window && command.mode != CommandLine::Mode::Help
                && mode != CommandLine::Mode::Help)
                return refuse(QStringLiteral("Escolha apenas uma operação: --backup ou --restore."));
            if (command.mode != CommandLine::Mode::Help)
                command.mode = mode;
        }
    }
    // Options of an operation given without --backup or --restore are refused, so they are never
    // silently ignored.
    if (command.mode == CommandLine::Mode::Window
        && (!command.database.isEmpty() || !command.folder.isEmpty() || !command.file.isEmpty() || command.keep > 0))
        return refuse(QStringLiteral("Escolha a operação: --backup ou --restore."));
    return command;
}

// A --connection file replaces only the service and the embedded flag of both targets; database
// paths still come from the settings or --database. A connection file that does not exist is a
// usage error.
int RunCommandLine(const CommandLine& command, const ToolSettings& given, QTextStream& errors)
{
    ToolSettings settings = given;
    if (!command.connection.isEmpty()) {
        if (!QFileInfo(command.connection).isFile()) {
            errors << QStringLiteral("Arquivo de conexão não encontrado: \"%1\".").arg(command.connection) << Qt::endl;
            return ExitUsage;
        }
        const BackupTarget target = TargetOf(ReadConnectionDefinition(command.connection));
        settings.backup.service = target.service;
        settings.backup.embedded = target.embedded;
        settings.restore.service = target.service;
        settings.restore.embedded = target.embedded;
    }
    switch (command.mode) {
    case CommandLine::Mode::Help:
        errors << CommandLineHelp() << Qt::endl;
        return ExitOk;
    case CommandLine::Mode::Invalid:
        errors << command.error << Qt::endl << Qt::endl << CommandLineHelp() << Qt::endl;
        return ExitUsage;
    case CommandLine::Mode::Backup:
        return RunBackupCommand(command, settings, errors);
    case CommandLine::Mode::Restore:
        return RunRestoreCommand(command, settings, errors);
    // Window mode is not run here and ends as ExitUsage, like any mode the switch did not return
    // for.
    case CommandLine::Mode::Window:
        break;
    }
    return ExitUsage;
}

// An empty passphrase counts as a failure, with ReadSecretFile's problem text as the message.
QString ReadPassphraseFile(const QString& path)
{
    QString problem;
    const QString passphrase = ReadSecretFile(path, &problem);
    if (passphrase.isEmpty())
        throw BackupError(problem);
    return passphrase;
}
