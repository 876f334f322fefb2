/*
 * Runs a NoticeSender on a QThread the worker owns, using a TfDAC created on the caller's thread
 * in start. The thread sleeps on a condition variable for intervalSeconds, or until sendNow or
 * stop wakes it. It then checks the connection, does one SendDue pass and reports through
 * roundFinished. stop sets the shared flag, wakes the thread, waits for it to end and only then
 * drops the module. Program is a process-wide slot for a worker, null until something sets it.
 */
#include "notices/noticeworker.h"

#include "core/programend.h"
#include "data/tfdac.h"
#include "doccenter/accountsettings.h"
#include "notices/noticelist.h"
#include "notices/noticesender.h"

#include <QThread>

NoticeWorker::NoticeWorker(QObject* parent) : QObject(parent) {}

NoticeWorker::~NoticeWorker() { stop(); }

NoticeWorker*& NoticeWorker::Program()
{
    static NoticeWorker* worker = nullptr;
    return worker;
}

bool NoticeWorker::start(const EmailAccount& account, const QString& password, QString* problem)
{
    // Any earlier run is stopped first, so a second start replaces the account and connection.
    stop();
    const QString reason = AccountProblem(account);
    if (!reason.isEmpty()) {
        if (problem)
            *problem = reason;
        return false;
    }
    try {
        m_module = std::make_unique<TfDAC>();
    } catch (const std::exception& error) {
        if (problem)
            *problem = QStringLiteral("Sem conexão com o banco de dados para enviar os lembretes: %1")
                           .arg(QString::fromUtf8(error.what()));
        return false;
    }
    m_account = account;
    m_stop = false;
    // With the wake already requested, the thread's first wait returns at once and the first round
    // is not delayed a full interval.
    m_wakeRequested = true; // a first round at once
    // A thread of Qt's own: each sending waits in a local event loop there.
    m_thread.reset(QThread::create([this, password] { run(password); }));
    m_thread->start();
    return true;
}

bool NoticeWorker::startChosenAccountWithoutPassword()
{
    const QString alias = NoticeAccountAlias();
    // A worker already running counts as started. With no chosen alias, nothing starts.
    if (running() || alias.isEmpty())
        return running();
    const EmailAccount account = ReadEmailAccount(EmailsIniPath(), alias);
    // Only an account that needs no password and has an SMTP server starts here; any other account
    // returns false.
    return !account.authenticates() && !account.smtp.trimmed().isEmpty() && start(account, QString());
}

void NoticeWorker::stop()
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread) {
        // Waiting for the thread before resetting the module keeps the connection alive for as
        // long as the thread can still use it.
        m_thread->wait();
        m_thread.reset();
    }
    m_module.reset();
}

void NoticeWorker::sendNow()
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_wakeRequested = true;
    }
    m_wake.notify_all();
}

void NoticeWorker::run(const QString& password)
{
    NoticeSender sender(*m_module, m_account, password);
    sender.sentOne = [this](const NoticeKey&, bool, const QString&) { emit noticeSent(); };
    while (!m_stop) {
        {
            std::unique_lock<std::mutex> wait(m_lock);
            // The predicate covers spurious wakeups and a wake or stop that arrived before the
            // wait began.
            m_wake.wait_for(wait, std::chrono::seconds(intervalSeconds),
                            [this] { return m_stop.load() || m_wakeRequested; });
            // Clearing the request here lets several sendNow calls during one round add up to a
            // single extra round.
            m_wakeRequested = false;
        }
        if (m_stop)
            break;
        try {
            // The office server went away and came back: attach again first.
            if (!m_module->ConnectionAlive() && !m_module->Reconnect())
                continue;
            const NoticeRound round = sender.SendDue({}, &m_stop);
            emit roundFinished(round.sent, round.failed, round.lastError);
        } catch (const ProgramEnd&) {
            break;
        } catch (const std::exception& error) {
            // After a failure, the update transaction is rolled back and the error is reported
            // with zero counts.
            m_module->RollbackUpdateTransaction();
            emit roundFinished(0, 0, QString::fromUtf8(error.what()));
        }
    }
}
