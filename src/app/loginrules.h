#pragma once
// The rules of logging in that need no window: who may log in, the user key of a
// typed number, and the "Senhas" page of the seed users still on their published
// passwords.
#include <QString>
#include <QStringList>

// SITUACAO of the user last identified in the login window.
inline QString CurrentUserState;

// The USUARIO key literal for a typed user number; empty when the text is no number.
QString UserKeyLiteral(const QString& typedId);
// An "Inativo" user cannot log in.
bool UserMayLogIn(const QString& situacao);
// The "Senhas" page: a heading, the given lines (one per seed user still on the
// published password), an empty line and the F1 hint.
QString DefaultPasswordsText(const QStringList& lines);
