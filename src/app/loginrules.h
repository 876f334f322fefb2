#pragma once
// The rules of logging in that need no window: the password check against the
// stored digest, who may log in, and the default passwords of the seed users.
#include <QString>

// SITUACAO of the user last identified in the login window.
inline QString CurrentUserState;

// The USUARIO key literal for a typed user number; empty when the text is no number.
QString UserKeyLiteral(const QString& typedId);
// Lower-case MD5 of the password's WIN1252 bytes, exactly as typed.
// Throws TextEncodingError for a character WIN1252 cannot hold.
QString PasswordDigest(const QString& password);
// True when the typed password hashes to the stored digest. A missing digest
// (no such user) or a password WIN1252 cannot encode never matches.
bool PasswordMatches(const QString& typedPassword, const QString& storedDigest);
// An "Inativo" user cannot log in.
bool UserMayLogIn(const QString& situacao);
// The "Senhas" page: a heading, one line per seed user, an empty line and the F1 hint.
QString DefaultPasswordsText();
