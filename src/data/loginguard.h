#pragma once
// Wrong passwords counted per typed user number in LOGIN_TENTATIVA, so every
// workstation sees the same count. After the fifth, each further try waits
// longer: 30 s, 1 min, 2 min, … up to 15 min. Numbers of users that do not
// exist are counted the same way, so the waits never tell who exists.
#include <QString>

class TfxDAC;

namespace LoginGuard {

constexpr int FreeTries = 5;
constexpr int FirstWaitSeconds = 30;
constexpr int LongestWaitSeconds = 15 * 60;

// The wait imposed after `failures` wrong passwords in a row.
int WaitAfter(int failures);
// "Aguarde 30 segundos …" / "Aguarde 2 minutos …": the text shown while a user number is held.
QString WaitMessage(int seconds);

// Seconds the typed user number must still wait (0 when it may try now).
int SecondsLeft(TfxDAC& module, const QString& userKey);
// Counts one more wrong password in a unit of work of its own, recording it in the
// trail; returns the wait it imposes now.
int RecordFailure(TfxDAC& module, const QString& userKey);
// Forgets the count in the module's update transaction (a successful login, a
// manager's unlock); the caller commits.
void Clear(TfxDAC& module, const QString& userKey);
// Wrong passwords counted now for the user number.
int Failures(TfxDAC& module, const QString& userKey);

} // namespace LoginGuard
