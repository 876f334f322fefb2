/*
 * Runs one sending pass over the notice queue for one account. SendDue fetches due notices in
 * batches of 20 and claims each under this sender's owner id before composing it. It then records
 * the outcome: refused notices are given up, SMTP results are finished as sent or failed, and a
 * cancelled sending is finished and then put back as due. The default transaction is committed
 * after each batch query and after each composition. SendAndWait turns the asynchronous
 * SmtpSending into a blocking call on the calling thread.
 */
#include "notices/noticesender.h"

#include "data/tfdac.h"
#include "doccenter/accountsettings.h"
#include "doccenter/smtpsending.h"
#include "notices/noticecontent.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// One sending, waited for in a local event loop; a stop asked meanwhile (the
// program closing) cancels it at once instead of waiting for the server.
SmtpResult SendAndWait(const SmtpSettings& settings, const MailMessage& mail, const std::atomic<bool>* stop)
{
    SmtpSending sending;
    SmtpResult outcome;
    QEventLoop loop;
    // The loop ends only when `finished` arrives; the result is copied out before quitting.
    QObject::connect(&sending, &SmtpSending::finished, &loop, [&](const SmtpResult& result) {
        outcome = result;
        loop.quit();
    });
    QTimer watch;
    // The stop flag is an atomic with no signal of its own, so a 50 ms timer polls it and cancels
    // the sending once it is set.
    QObject::connect(&watch, &QTimer::timeout, &sending, [&] {
        if (stop && *stop)
            sending.cancel();
    });
    watch.start(50);
    sending.start(settings, mail);
    loop.exec();
    return outcome;
}

} // namespace

NoticeSender::NoticeSender(TfDAC& module, const EmailAccount& account, const QString& password)
    : m_module(module), m_account(account), m_password(password), m_owner(NewNoticeOwner())
{
}

// Blanks this sender's password when it is destroyed.
NoticeSender::~NoticeSender() { m_password.fill(QLatin1Char('\0')); }

NoticeRound NoticeSender::SendDue(QDateTime now, const std::atomic<bool>* stop)
{
    NoticeRound round;
    // An invalid `now` means the clock is read again for each batch. A given `now` stays fixed for
    // the whole pass.
    const bool clock = !now.isValid();
    SmtpSettings settings = AccountSmtpSettings(m_account, m_password);
    settings.connectTimeoutMs = connectTimeoutMs;
    settings.readTimeoutMs = readTimeoutMs;
    const auto told = [&](const NoticeKey& key, bool sent, const QString& result) {
        if (sent)
            ++round.sent;
        else {
            ++round.failed;
            round.lastError = result;
        }
        if (sentOne)
            sentOne(key, sent, result);
    };
    // A notice refused now is due again only later, so the rounds end.
    for (;;) {
        if (clock)
            now = QDateTime::currentDateTime();
        const QList<NoticeKey> due = DueNotices(m_module, now, 20);
        m_module.CommitDefaultTransaction();
        if (due.isEmpty())
            break;
        bool progress = false;
        for (const NoticeKey& key : due) {
            if (stop && *stop)
                return round;
            // A notice that another sender claimed first is skipped and does not count as
            // progress.
            if (!ClaimNotice(m_module, key, m_owner, now))
                continue;
            progress = true;
            // The account's address signs the message, and its alias serves as the sender name.
            const PreparedNotice notice = PrepareNotice(m_module, key, m_account.conta, m_account.alias, now);
            m_module.CommitDefaultTransaction();
            if (!notice.refusal.isEmpty()) {
                GiveUpNotice(m_module, key, notice.refusal);
                told(key, false, notice.refusal);
                continue;
            }
            const SmtpResult result = SendAndWait(settings, notice.mail, stop);
            if (result.cancelled) {
                // The program is closing: the notice is due again at once for whoever sends next.
                FinishNotice(m_module, key, false, QStringLiteral("Envio interrompido."), now);
                SendAgain(m_module, key, now);
                return round;
            }
            const QString text = result.sent ? QStringLiteral("Enviado para %1").arg(notice.mail.to.join(", "))
                                             : result.error;
            FinishNotice(m_module, key, result.sent, text, now);
            told(key, result.sent, text);
        }
        // A batch in which nothing could be claimed ends the pass. Otherwise, when every due
        // notice is held elsewhere, nothing would end the loop.
        if (!progress)
            break;
    }
    return round;
}
