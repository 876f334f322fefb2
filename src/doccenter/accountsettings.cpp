/*
 * Turns an EmailAccount from emails.ini into the SmtpSettings of a sending. Before that,
 * AccountProblem checks that the account has an address and a server, that its port is valid and
 * that any certificate file it names exists. PortNumber serves both, so they agree on what counts
 * as a port.
 */
#include "doccenter/accountsettings.h"

#include <QFileInfo>

int PortNumber(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Accepts 1 to 65535 after trimming; "0", "70000", "abc" and a blank field all give 0.
    return ok && port > 0 && port < 65536 ? port : 0;
}

QString AccountProblem(const EmailAccount& account)
{
    if (account.conta.trimmed().isEmpty())
        return QStringLiteral("A conta de e-mail \"%1\" não tem endereço.").arg(account.alias);
    if (account.smtp.trimmed().isEmpty())
        return QStringLiteral("A conta de e-mail \"%1\" não tem servidor SMTP.").arg(account.alias);
    if (PortNumber(account.porta) == 0)
        return QStringLiteral("Porta inválida na conta \"%1\": \"%2\".").arg(account.alias, account.porta);
    if (!account.certificado.isEmpty() && !QFileInfo(account.certificado).isFile())
        return QStringLiteral("O arquivo de certificado \"%1\" da conta não foi encontrado.").arg(account.certificado);
    return {};
}

SmtpSettings AccountSmtpSettings(const EmailAccount& account, const QString& password)
{
    SmtpSettings settings;
    settings.host = account.smtp.trimmed();
    settings.port = PortNumber(account.porta);
    settings.tls = SmtpSending::ModeFromText(account.tls);
    settings.authenticate = account.authenticates();
    settings.user = account.conta.trimmed();
    // Without authentication the password stays empty, even when one was passed in.
    if (settings.authenticate)
        settings.password = password;
    settings.trustedCertificate = account.certificado;
    return settings;
}
