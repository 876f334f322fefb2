/*
 * Reads and writes the e-mail accounts kept in emails.ini through IniFile. The Emails section maps
 * positions to aliases, and ReadAccount fills one EmailAccount from its alias's section.
 * LoadEmailAccounts walks the whole list, while ReadEmailAccount reads a single section directly.
 * SaveEmailAccounts rebuilds the list and each listed section from scratch and refuses any alias
 * that AliasProblem rejects, since every alias becomes a section name.
 */
#include "doccenter/emailaccounts.h"

#include "core/appglobals.h"
#include "core/inifile.h"

namespace {

const QString Emails = QStringLiteral("Emails");

EmailAccount ReadAccount(const IniFile& file, const QString& alias)
{
    EmailAccount account;
    account.alias = alias;
    account.smtp = file.value(alias, QStringLiteral("SMTP"));
    account.conta = file.value(alias, QStringLiteral("Conta"));
    account.porta = file.value(alias, QStringLiteral("Porta"));
    account.autenticacao = file.value(alias, QStringLiteral("Autenticacao"), QStringLiteral("S"));
    account.tls = file.value(alias, QStringLiteral("TLS"), QStringLiteral("ExplicitTLS"));
    account.certificado = file.value(alias, QStringLiteral("Certificado"));
    return account;
}

} // namespace

bool EmailAccount::authenticates() const
{
    // Anything but "N", in any case and with blanks trimmed, means authentication: " n " gives
    // false, while "X" or an empty value gives true.
    return autenticacao.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
}

const QStringList& TlsModes()
{
    static const QStringList modes = {QStringLiteral("NoTLS"), QStringLiteral("ExplicitTLS"),
                                      QStringLiteral("ImplicitTLS"), QStringLiteral("RequireTLS")};
    return modes;
}

QString EmailsIniPath() { return AppFolder + QStringLiteral("emails.ini"); }

QList<EmailAccount> LoadEmailAccounts(const QString& path)
{
    IniFile file(path);
    QList<EmailAccount> accounts;
    // Any load result other than Loaded gives an empty list.
    if (file.load() != IniFile::LoadResult::Loaded)
        return accounts;
    // Positions are ignored: accounts come in the order entries returns them, and blank aliases
    // are skipped.
    for (const auto& [position, alias] : file.entries(Emails)) {
        Q_UNUSED(position);
        if (!alias.isEmpty())
            accounts << ReadAccount(file, alias);
    }
    return accounts;
}

EmailAccount ReadEmailAccount(const QString& path, const QString& alias)
{
    IniFile file(path);
    file.load();
    return ReadAccount(file, alias);
}

bool SaveEmailAccounts(const QString& path, const QList<EmailAccount>& accounts)
{
    IniFile file(path);
    // Only a Failed load stops here; with any other result the accounts are written.
    if (file.load() == IniFile::LoadResult::Failed)
        return false;
    // Clearing Emails first means the list holds exactly the given accounts, renumbered 0, 1, 2 in
    // their order.
    file.eraseSection(Emails);
    bool written = true;
    for (int i = 0; i < accounts.size(); ++i) {
        const EmailAccount& account = accounts.at(i);
        // An alias is checked as its account is reached; a bad one returns false before save, so
        // the file on disk stays as it was.
        if (!AliasProblem(account.alias).isEmpty())
            return false;
        written &= file.setValue(Emails, QString::number(i), account.alias);
        // Each account's section is erased before it is written, so a removed certificate does not
        // linger.
        file.eraseSection(account.alias);
        written &= file.setValue(account.alias, QStringLiteral("SMTP"), account.smtp);
        written &= file.setValue(account.alias, QStringLiteral("Conta"), account.conta);
        written &= file.setValue(account.alias, QStringLiteral("Porta"), account.porta);
        written &= file.setValue(account.alias, QStringLiteral("Autenticacao"), account.autenticacao);
        written &= file.setValue(account.alias, QStringLiteral("TLS"), account.tls);
        if (!account.certificado.isEmpty())
            written &= file.setValue(account.alias, QStringLiteral("Certificado"), account.certificado);
    }
    // save runs only when every setValue succeeded.
    return written && file.save();
}

QString AliasProblem(const QString& alias)
{
    const QString trimmed = alias.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Informe o alias (apelido) da conta!");
    // The comparison ignores case, so "emails" cannot collide with the list section either.
    if (trimmed.compare(Emails, Qt::CaseInsensitive) == 0)
        return QStringLiteral("O alias \"Emails\" é reservado; escolha outro nome.");
    // These characters would close a section header or split a key from its value in the ini file.
    if (trimmed.contains(QLatin1Char(']')) || trimmed.contains(QLatin1Char('[')) || trimmed.contains(QLatin1Char('='))
        || trimmed.contains(QLatin1Char('\n')) || trimmed.contains(QLatin1Char('\r')))
        return QStringLiteral("O alias não pode conter os caracteres \"[\", \"]\", \"=\" nem quebras de linha.");
    return QString();
}
