#pragma once
// The e-mail accounts of emails.ini: section "Emails" lists the aliases by
// position ("0", "1", ...), and each alias has a section of its own with the
// server, the address (also the login name), the port, whether the server
// requires authentication and the security mode. The password is never kept.
#include <QList>
#include <QString>
#include <QStringList>

struct EmailAccount {
    QString alias;
    QString smtp;           // "SMTP"
    QString conta;          // "Conta": address and login name
    QString porta;          // "Porta", as typed
    QString autenticacao;   // "Autenticacao": "S" or "N"
    QString tls;            // "TLS": "NoTLS", "ExplicitTLS", "ImplicitTLS", "RequireTLS"
    QString certificado;    // "Certificado": a certificate file trusted besides the system's

    bool operator==(const EmailAccount&) const = default;
    // Whether the server asks this account for a password ("Autenticacao" other than "N").
    bool authenticates() const;
};

// The four security modes, in the order of the window's choice list.
const QStringList& TlsModes();
QString EmailsIniPath();   // AppFolder + "emails.ini"

// Every account listed in section Emails, in list order, with the defaults
// "S" and "ExplicitTLS" for missing keys.
QList<EmailAccount> LoadEmailAccounts(const QString& path);
// One account read from its own section (the alias need not be listed).
EmailAccount ReadEmailAccount(const QString& path, const QString& alias);
// Rewrites section Emails and each account's section; the sections of aliases
// no longer listed stay in the file. False when the file could not be written.
bool SaveEmailAccounts(const QString& path, const QList<EmailAccount>& accounts);

// Why the alias cannot name a section of emails.ini (blank, "Emails", "]", "=",
// a line break), or an empty text when it can.
QString AliasProblem(const QString& alias);
