/*
 * Turns the command-line words into a NoticeCommand and runs it once. Options are checked first.
 * Then the account is resolved and checked, and it gets a password from a file when it
 * authenticates. Only then does a NoticeSender work through the due notices. ParseNoticeCommand
 * stops at the first bad option and leaves the reason in `error`, which RunNoticeCommand prints
 * with the usage text and exit code 2. Every other failure prints one message and gives exit 1.
 * Exit 0 comes from help or from a round in which no notice failed.
 */
#include "notices/noticecommand.h"

#include "core/appglobals.h"
#include "core/programend.h"
#include "core/secretfile.h"
#include "data/tfdac.h"
#include "doccenter/accountsettings.h"
#include "doccenter/emailaccounts.h"
#include "notices/noticelist.h"
#include "notices/noticesender.h"

#include <QFileInfo>

NoticeCommand ParseNoticeCommand(const QStringList& arguments)
{
    NoticeCommand command;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        // Help does not end the parse: a bad option later on still sets `error`, and
        // RunNoticeCommand reports that error before it looks at help.
        if (option == u"--help" || option == u"-h") {
            command.help = true;
            continue;
        }
        // Each option that takes a value points at the field its value goes to. A repeated option
        // just overwrites, so `--conta a --conta b` keeps b.
        QString* target = option == u"--pasta"           ? &command.folder
                          : option == u"--conta"         ? &command.alias
                          : option == u"--senha-arquivo" ? &command.passwordFile
                                                         : nullptr;
        if (!target) {
            // Any other word starting with --senha, such as `--senha x`, gets a message refusing
            // passwords on the command line instead of the generic unknown-option one.
            command.error = option.startsWith(u"--senha")
                                ? QStringLiteral("A senha não é aceita na linha de comando: use --senha-arquivo.")
                                : QStringLiteral("Opção desconhecida: \"%1\".").arg(option);
            return command;
        }
        // A value that is missing, or that itself starts with --, is an error. So `--conta --pasta
        // x` fails instead of taking --pasta as the alias.
        if (i + 1 >= arguments.size() || arguments.at(i + 1).startsWith(u"--")) {
            command.error = QStringLiteral("Falta o valor de %1.").arg(option);
            return command;
        }
        *target = arguments.at(++i);
    }
    return command;
}

QString NoticeCommandUsage()
{
    return QStringLiteral(
        "Uso: EnviarLembretes [--pasta PASTA] [--conta ALIAS] [--senha-arquivo ARQUIVO]\n"
        "Envia uma vez os avisos de consulta pendentes e termina.\n"
        "  --pasta PASTA             pasta com anydac.ini (conexão) e emails.ini (contas)\n"
        "  --conta ALIAS             conta de emails.ini (padrão: a escolhida no programa, ou a primeira)\n"
        "  --senha-arquivo ARQUIVO   senha da conta (primeira linha; o arquivo deve ser legível só pelo dono)\n"
        "Saída: 0 tudo enviado (ou nada a enviar), 1 falha, 2 opções inválidas.\n");
}

int RunNoticeCommand(const NoticeCommand& command, QTextStream& out)
{
    // A parse error wins over --help, so `-h --nada` exits 2 with the error rather than 0.
    if (!command.error.isEmpty()) {
        out << command.error << Qt::endl << NoticeCommandUsage();
        return NoticeExitUsage;
    }
    if (command.help) {
        out << NoticeCommandUsage();
        return NoticeExitOk;
    }
    if (!QFileInfo::exists(EmailsIniPath())) {
        out << QStringLiteral("Arquivo de contas de e-mail não encontrado: \"%1\".").arg(EmailsIniPath()) << Qt::endl;
        return NoticeExitFailed;
    }
    // The alias is chosen in this order: --conta, then the account saved as the program's choice,
    // then the first account of emails.ini.
    QString alias = command.alias.isEmpty() ? NoticeAccountAlias() : command.alias;
    if (alias.isEmpty()) {
        const QList<EmailAccount> accounts = LoadEmailAccounts(EmailsIniPath());
        if (!accounts.isEmpty())
            alias = accounts.first().alias;
    }
    const EmailAccount account = ReadEmailAccount(EmailsIniPath(), alias);
    // An empty alias (emails.ini has no accounts) and an account without an SMTP server are both
    // reported as not found in the file.
    if (alias.isEmpty() || account.smtp.trimmed().isEmpty()) {
        out << QStringLiteral("A conta de e-mail \"%1\" não está em \"%2\".").arg(alias, EmailsIniPath()) << Qt::endl;
        return NoticeExitFailed;
    }
    // An account that cannot send stops here, before any notice is taken and spends a try.
    if (const QString problem = AccountProblem(account); !problem.isEmpty()) {
        out << problem << Qt::endl;
        return NoticeExitFailed;
    }
    QString password;
    // Only an authenticating account needs --senha-arquivo. An empty password read from the file
    // counts as a failure, with the reason the reader gave back.
    if (account.authenticates()) {
        if (command.passwordFile.isEmpty()) {
            out << QStringLiteral("A conta \"%1\" exige senha: informe --senha-arquivo.").arg(alias) << Qt::endl;
            return NoticeExitFailed;
        }
        QString problem;
        password = ReadSecretFile(command.passwordFile, &problem);
        if (password.isEmpty()) {
            out << problem << Qt::endl;
            return NoticeExitFailed;
        }
    }
    // Anything thrown from here on, including while the module or sender is being built, ends in
    // one of the catches below and exit 1.
    try {
        TfDAC module;
        NoticeSender sender(module, account, password);
        // The password held here is blanked once it has been handed to the sender.
        password.fill(QLatin1Char('\0'));
        // Prints one line per finished notice: sent or not, its kind, the appointment id and the
        // result text.
        sender.sentOne = [&out](const NoticeKey& key, bool sent, const QString& result) {
            out << QStringLiteral("%1 %2 da consulta %3: %4")
                       .arg(sent ? QStringLiteral("Enviado") : QStringLiteral("NÃO enviado"), key.kind)
                       .arg(key.idAgenda)
                       .arg(result)
                << Qt::endl;
        };
        const NoticeRound round = sender.SendDue();
        out << QStringLiteral("Avisos enviados: %1; com falha: %2.").arg(round.sent).arg(round.failed) << Qt::endl;
        // One failed notice, whether refused by the server or given up, makes the whole run exit
        // 1.
        return round.failed > 0 ? NoticeExitFailed : NoticeExitOk;
    } catch (const ProgramEnd& end) {
        // A ProgramEnd brings its own message; any other exception is wrapped in the
        // interrupted-sending text.
        out << end.reason() << Qt::endl;
    } catch (const std::exception& error) {
        out << QStringLiteral("Envio dos avisos interrompido: %1").arg(QString::fromUtf8(error.what())) << Qt::endl;
    }
    return NoticeExitFailed;
}
