#pragma once
// Sends the notices due now through one e-mail account: each taken from the
// queue first (so no other sender has it), composed, sent and its result
// recorded — sent, refused with the server's reason and tried again later, or
// given up when it must not go. Runs on the thread that calls it (a worker's,
// or the command-line sender's) with its own database connection, and waits
// for each sending in a local event loop.
#include "agenda/noticequeue.h"
#include "doccenter/emailaccounts.h"

#include <QString>
#include <atomic>
#include <functional>

class TfDAC;

struct NoticeRound {
    int sent = 0;
    int failed = 0;   // refused or given up
    QString lastError;
};

class NoticeSender {
public:
    NoticeSender(TfDAC& module, const EmailAccount& account, const QString& password);
    ~NoticeSender();

    // Sends every notice due at `now` (the clock's time when invalid), until none
    // is left or `stop` is set; `sentOne` hears of each result.
    NoticeRound SendDue(QDateTime now = {}, const std::atomic<bool>* stop = nullptr);

    std::function<void(const NoticeKey& key, bool sent, const QString& result)> sentOne;

    int connectTimeoutMs = 10000;
    int readTimeoutMs = 20000;

private:
    TfDAC& m_module;
    EmailAccount m_account;
    QString m_password;
    QString m_owner;
};
