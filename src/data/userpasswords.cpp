/*
 * Checks and stores user passwords in the USUARIO table, leaving hashing to PasswordHash and the
 * counting of failed attempts to LoginGuard. PublishedPassword is the one place that holds the
 * seed users' known passwords, and NewPasswordProblem, OnPublishedPassword and PublishedStillInUse
 * all compare against it. CheckPassword first asks LoginGuard whether the user is held, then
 * verifies against SENHA_HASH or the legacy SENHA digest, and records a failure only for a wrong
 * password. Store writes through the module's update transaction, so nothing sticks until the
 * caller commits.
 */
#include "data/userpasswords.h"

#include "data/loginguard.h"
#include "data/passwordhash.h"
#include "data/tfxdac.h"

#include <memory>

namespace UserPasswords {

QString PublishedPassword(int userId)
{
    switch (userId) {
    case 1: return QStringLiteral("gestor");
    case 2: return QStringLiteral("profissional");
    case 3: return QStringLiteral("secretaria");
    case 4: return QStringLiteral("apoio");
    default: return QString();
    }
}

QString NewPasswordProblem(const QString& password)
{
    if (password.size() < MinimumLength)
        return QStringLiteral("A nova senha deve ter pelo menos %1 caracteres.").arg(MinimumLength);
    // Compares case-insensitively against each of ids 1 to 4, so a seed password typed with
    // different capitals is refused too.
    for (int id = 1; id <= 4; ++id) {
        if (password.compare(PublishedPassword(id), Qt::CaseInsensitive) == 0)
            return QStringLiteral("A nova senha não pode ser uma das senhas padrões, que todos conhecem.");
    }
    return QString();
}

bool OnPublishedPassword(int userId, const QString& senha, const QString& senhaHash)
{
    const QString published = PublishedPassword(userId);
    // Only a seed user whose SENHA_HASH is still blank and whose SENHA equals
    // PasswordHash::LegacyDigest of the published password counts; any other id gives an empty
    // published text and so false.
    return !published.isEmpty() && senhaHash.trimmed().isEmpty()
           && senha.trimmed().compare(PasswordHash::LegacyDigest(published), Qt::CaseInsensitive) == 0;
}

void Store(TfxDAC& module, const QString& userKey, const QString& password)
{
    // The new hash goes to SENHA_HASH and SENHA is overwritten with HashedMarker, so the earlier
    // digest no longer stays in the row.
    module.ComandoExecute(QStringLiteral("update USUARIO set SENHA_HASH = ?, SENHA = ? where ID_USUARIO = ?"),
                          {PasswordHash::Hash(password), HashedMarker, userKey.toInt()}, QStringLiteral("Update"));
}

PasswordCheck CheckPassword(TfxDAC& module, const QString& userKey, const QString& typed)
{
    // A blank key or blank password returns the default result, Wrong with no wait, without asking
    // or updating LoginGuard.
    if (userKey.isEmpty() || typed.isEmpty())
        return {};
    if (const int wait = LoginGuard::SecondsLeft(module, userKey); wait > 0)
        return {PasswordCheck::Held, wait};
    // Static, so the hash for a missing user is computed once per process and then reused.
    static const QString NoUserHash = PasswordHash::Hash(QStringLiteral("sem usuário"));
    const QString row = module.GetTableValue(QStringLiteral("USUARIO"), QStringLiteral("ID_USUARIO"), userKey,
                                             QStringLiteral("SENHA;SENHA_HASH"), QStringLiteral("Default"));
    // The two columns come back joined by ';'; section(1) takes everything after the first ';', so
    // a hash that contains ';' stays whole.
    const QString senha = row.section(QLatin1Char(';'), 0, 0);
    QString hash = row.section(QLatin1Char(';'), 1);
    // A row with both columns blank, as for a number without a user, is verified against
    // NoUserHash, so a hash is still checked.
    if (senha.trimmed().isEmpty() && hash.trimmed().isEmpty())
        hash = NoUserHash;
    switch (PasswordHash::Verify(typed, hash, senha)) {
    case PasswordHash::Check::Right: return {PasswordCheck::Right, 0};
    case PasswordHash::Check::RightButLegacy: return {PasswordCheck::RightButLegacy, 0};
    case PasswordHash::Check::Wrong: break;
    }
    // Only a wrong password records a failure; the wait returned is whatever LoginGuard reports
    // after counting it.
    return {PasswordCheck::Wrong, LoginGuard::RecordFailure(module, userKey)};
}

QStringList PublishedStillInUse(TfxDAC& module)
{
    QStringList lines;
    module.CommitDefaultTransaction();
    std::unique_ptr<FbQuery> query = module.InstanciaQuery(QStringLiteral("Default"), true);
    // Only ids 1 to 4 can hold a published password, so the query is limited to them, ordered so
    // the lines come out by user number.
    query->prepare(QStringLiteral("select ID_USUARIO, SENHA, SENHA_HASH from USUARIO where ID_USUARIO between 1 and 4 "
                                  "order by ID_USUARIO"));
    query->open();
    while (query->next()) {
        const int id = query->value(0).toInt();
        if (OnPublishedPassword(id, query->value(1).toString(), query->value(2).toString()))
            lines << QStringLiteral("Usuário %1: %2").arg(id).arg(PublishedPassword(id));
    }
    return lines;
}

} // namespace UserPasswords
