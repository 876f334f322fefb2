/*
 * Small login helpers: a typed number turned into a key literal, the inactive check, and the text
 * listing seed passwords.
 */
#include "app/loginrules.h"

#include "core/sqlliterals.h"

QString UserKeyLiteral(const QString& typedId)
{
    const QString literal = SqlIntegerOrNull(typedId);
    return literal == QLatin1String("null") ? QString() : literal;
}

bool UserMayLogIn(const QString& situacao) { return situacao != QLatin1String("Inativo"); }

QString DefaultPasswordsText(const QStringList& lines)
{
    return QStringLiteral("Senhas padrões:\n") + lines.join(QLatin1Char('\n'))
           + QStringLiteral("\n\nTecle F1 para obter mais informações.");
}
