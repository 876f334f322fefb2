#pragma once
// The appointment notices waiting to be sent, as rows of AVISO: one per
// appointment, kind and change (its key), so a notice is queued once however
// many workstations book. Any number of senders (the open programs, the office
// server's job) take due notices through ClaimNotice: the database lets exactly
// one of them have each. A failed sending is tried again later, each time
// waiting longer; after the last try it waits for "Enviar novamente".
#include "core/noticetemplates.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace NoticeState {
inline const QString Pending = QStringLiteral("Pendente");
inline const QString Sending = QStringLiteral("Enviando");
inline const QString Sent = QStringLiteral("Enviado");
inline const QString Failed = QStringLiteral("Falhou");
} // namespace NoticeState

class TfDAC;

struct NoticeKey {
    int idAgenda = 0;
    QString kind;
    int sequence = 0;

    bool operator==(const NoticeKey&) const = default;
};

// How many sendings are tried before a notice waits for a hand.
constexpr int MaxNoticeAttempts = 6;

// How long a claimed notice stays its sender's: after that (the sender died
// while sending) another sender may take it.
constexpr qint64 ClaimLapseSeconds = 15 * 60;

// The wait before the next try after `attempts` failed ones: 5 minutes, then
// doubling up to 4 hours; a negative value when no try is left.
qint64 RetryDelaySeconds(int attempts);

// Queues a notice due at `due` in the caller's update transaction; one already
// queued under the same key is left as it is. Returns whether it was queued now.
bool QueueNotice(TfDAC& module, const NoticeKey& key, const QDateTime& due);

// The notices due at `now` (pending, failed with a try left, or claimed by a
// sender whose claim has lapsed), the earliest first.
QList<NoticeKey> DueNotices(TfDAC& module, const QDateTime& now, int limit = 50);

// Takes the notice for this sender (`owner`, unique to it) when it is still due;
// false when another sender has it or had it. Commits at once.
bool ClaimNotice(TfDAC& module, const NoticeKey& key, const QString& owner, const QDateTime& now);

// Records the result of a claimed notice: sent, or failed with the server's
// reason and its next try (none after the last).
void FinishNotice(TfDAC& module, const NoticeKey& key, bool sent, const QString& result, const QDateTime& now);

// A claimed notice that cannot be sent at all (no e-mail, refused by the
// patient, the appointment already past): failed with the reason, no further try.
void GiveUpNotice(TfDAC& module, const NoticeKey& key, const QString& reason);

// "Enviar novamente": a failed notice is due now again, with its tries counted afresh.
void SendAgain(TfDAC& module, const NoticeKey& key, const QDateTime& now);

// An owner name for this sender: the computer, the process and a random part.
QString NewNoticeOwner();
