#include "app/loginrules.h"

#include "core/sqlliterals.h"
#include "data/tmd5.h"
#include "core/win1252.h"

QString UserKeyLiteral(const QString& typedId)
{
    const QString literal = SqlIntegerOrNull(typedId);
    return literal == QLatin1String("null") ? QString() : literal;
}

QString PasswordDigest(const QString& password) { return TMD5::Digest(password).toLower(); }

bool PasswordMatches(const QString& typedPassword, const QString& storedDigest)
{
    const QString stored = storedDigest.trimmed().toLower();   // SENHA is CHAR(32)
    if (stored.isEmpty())
        return false;
    try {
        return PasswordDigest(typedPassword) == stored;
    } catch (const TextEncodingError&) {
        return false;
    }
}

bool UserMayLogIn(const QString& situacao) { return situacao != QLatin1String("Inativo"); }

QString DefaultPasswordsText()
{
    return QStringLiteral("Senhas padrões:\n"
                          "Usuário 1: gestor\n"
                          "Usuário 2: profissional\n"
                          "Usuário 3: secretaria\n"
                          "Usuário 4: apoio\n"
                          "\n"
                          "Tecle F1 para obter mais informações.");
}
