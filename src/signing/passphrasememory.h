#pragma once
// The passphrases of the certificates used in this session, kept only in
// memory: in pages excluded from core dumps and locked out of swap, wiped
// (overwritten, then released) when forgotten. Nothing here is ever written.
//
//   RememberPassphrase(path, typed);          // after a signature succeeded with it
//   QByteArray known = RememberedPassphrase(path);   // empty: ask the user
//   ForgetSigningPassphrases();               // logout, lock, exit
#include <QByteArray>
#include <QString>

void RememberPassphrase(const QString& certificatePath, const QByteArray& passphrase);
// Empty when none is kept for that file. isKnown tells an empty passphrase from none.
QByteArray RememberedPassphrase(const QString& certificatePath, bool* isKnown = nullptr);
void ForgetPassphrase(const QString& certificatePath);
// The certificates (by SHA-256) whose holder the user confirmed in this session.
bool IsHolderConfirmed(const QByteArray& fingerprint);
void MarkHolderConfirmed(const QByteArray& fingerprint);
// Wipes every passphrase kept in this session and the holders confirmed.
void ForgetSigningPassphrases();

// Overwrites the bytes in place (a compiler cannot drop it), then empties the array.
void WipeBytes(QByteArray& bytes);
