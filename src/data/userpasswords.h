#pragma once
// The users' passwords as the database keeps them: USUARIO.SENHA_HASH holds the
// salted hash; USUARIO.SENHA keeps the earlier MD5 digest until the user's next
// successful login replaces it, and afterwards only a marker that is no digest.
// The four seed users start on published passwords and must choose their own.
#include <QString>
#include <QStringList>

class TfxDAC;

namespace UserPasswords {

// What SENHA holds once the password lives in SENHA_HASH.
inline const QString HashedMarker = QStringLiteral("********");
constexpr int MinimumLength = 8;

// The published password of a seed user (1 to 4); empty for any other number.
QString PublishedPassword(int userId);
// Why a new password cannot be taken ("" when it can).
QString NewPasswordProblem(const QString& password);
// Whether the stored row still holds the seed user's published password.
bool OnPublishedPassword(int userId, const QString& senha, const QString& senhaHash);

// Stores a new password of an existing user in the module's update transaction;
// the caller commits.
void Store(TfxDAC& module, const QString& userKey, const QString& password);

// The check of a typed password for a user number, counting a wrong one (see
// LoginGuard). A number without a user is checked against a hash all the same, so
// neither the answer nor the time taken tells who exists.
struct PasswordCheck {
    enum Result { Wrong, Held, Right, RightButLegacy } result = Wrong;
    int waitSeconds = 0;   // Held, or Wrong that started a wait: how long
};
PasswordCheck CheckPassword(TfxDAC& module, const QString& userKey, const QString& typed);

// "Usuário N: senha" for each seed user still on the published password.
QStringList PublishedStillInUse(TfxDAC& module);

} // namespace UserPasswords
