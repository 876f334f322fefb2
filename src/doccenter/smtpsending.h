#pragma once
// One e-mail sent through libcurl (OpenSSL) on a worker thread, so the window
// keeps answering: the status arrives as signals, cancel() stops it at once
// and the destructor cancels and waits. The password lives only in this
// object for the sending and is wiped afterwards; it is never logged.
#include "doccenter/mailmessage.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

enum class TlsMode { NoTLS, ExplicitTLS, ImplicitTLS, RequireTLS };

struct SmtpSettings {
    QString host;
    int port = 25;
    TlsMode tls = TlsMode::ExplicitTLS;
    bool authenticate = true;
    QString user;
    QString password;
    QString trustedCertificate;   // a file of certificates trusted besides the system's
    int connectTimeoutMs = 10000;
    int readTimeoutMs = 10000;
};

struct SmtpResult {
    bool sent = false;
    bool cancelled = false;
    QString error;   // a Portuguese sentence when not sent
};

Q_DECLARE_METATYPE(SmtpResult)

class SmtpSending : public QObject {
    Q_OBJECT
public:
    explicit SmtpSending(QObject* parent = nullptr);
    ~SmtpSending() override;   // cancels and waits for the worker

    // Composes the message (its attachments read on the worker) and sends it to
    // every address of To and Cc, from the message's address.
    void start(const SmtpSettings& settings, const MailMessage& message);
    void cancel();
    bool running() const { return m_running; }

    // The user's sentence for a libcurl failure: Portuguese, naming the account's mode and
    // port where they may be the cause; the library's own words may follow in parentheses.
    static QString ErrorText(int curlCode, const QString& detail, const SmtpSettings& settings);
    // Why the account must not even connect (a password that would go in clear); empty
    // when it may.
    static QString RefusalBeforeConnecting(const SmtpSettings& settings);
    static QString ModeName(TlsMode mode);
    // ErrorText's code for a refusal before connecting (the detail is the text).
    static constexpr int RefusedCode = -2;
    // "TLS" value of emails.ini; ExplicitTLS for anything else.
    static TlsMode ModeFromText(const QString& text);

signals:
    void attaching(const QString& name);
    void connecting();
    void sendingProgress(int percent);   // of the message's bytes handed to the server
    void finished(const SmtpResult& result);

private:
    void run(SmtpSettings settings, MailMessage mail);
    void deliver(int code, const QString& detail, const SmtpSettings& settings);

    std::thread m_worker;
    std::atomic<bool> m_abort{false};
    std::mutex m_multiLock;
    void* m_multi = nullptr;   // guarded by m_multiLock
    bool m_running = false;
    QByteArray m_message;
    std::atomic<qint64> m_sentBytes{0};
    int m_lastPercent = -1;
};
