#pragma once
// The program's own sender: while the program is open, a worker thread with its
// own database connection sends the due notices every minute (and at once when
// asked), so the user never waits for the e-mail server. Each round's result
// comes back to the window thread as a signal.
#include "doccenter/emailaccounts.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class QThread;
class TfDAC;

class NoticeWorker : public QObject {
    Q_OBJECT
public:
    explicit NoticeWorker(QObject* parent = nullptr);
    ~NoticeWorker() override; // stops and waits

    // Starts sending through the account (connecting here, on the caller's
    // thread); false with the reason in *problem when it cannot.
    bool start(const EmailAccount& account, const QString& password, QString* problem = nullptr);
    // At start: sends through the account chosen in "Lembretes" when it asks no
    // password; one that does waits for the password typed there.
    bool startChosenAccountWithoutPassword();
    void stop();
    void sendNow();
    bool running() const { return m_thread != nullptr; }
    const EmailAccount& account() const { return m_account; }

    int intervalSeconds = 60;

    // The program's worker while it runs (none in other programs).
    static NoticeWorker*& Program();

signals:
    void roundFinished(int sent, int failed, const QString& lastError);
    void noticeSent(); // a notice's state changed

private:
    void run(const QString& password);

    EmailAccount m_account;
    std::unique_ptr<TfDAC> m_module;
    std::unique_ptr<QThread> m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_wakeRequested = false;
    std::atomic<bool> m_stop{false};
};
