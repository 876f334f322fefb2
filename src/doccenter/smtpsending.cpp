#include "doccenter/smtpsending.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

#include <curl/curl.h>

#include <sys/socket.h>

#include <cstring>
#include <mutex>

namespace {

struct Upload {
    const QByteArray* message;
    std::atomic<qint64>* sent;
    SmtpSending* owner;
};

size_t ReadMessage(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const qint64 offset = *upload->sent;
    const qint64 left = upload->message->size() - offset;
    const qint64 piece = qMin<qint64>(left, qint64(size * count));
    if (piece <= 0)
        return 0;
    std::memcpy(buffer, upload->message->constData() + offset, size_t(piece));
    *upload->sent += piece;
    return size_t(piece);
}

// Keeps the connection's socket, so a cancelled sending can cut it: libcurl
// would otherwise say QUIT and wait for the answer of a server that may never
// answer.
int KeepSocket(void* kept, curl_socket_t socket, curlsocktype)
{
    *static_cast<curl_socket_t*>(kept) = socket;
    return CURL_SOCKOPT_OK;
}

void Wipe(QByteArray& bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

void Wipe(QString& text)
{
    text.fill(QChar(0));
    text.clear();
}

QByteArray ServerUrl(const SmtpSettings& settings)
{
    QUrl url;
    url.setScheme(settings.tls == TlsMode::ImplicitTLS ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(settings.host.trimmed());
    url.setPort(settings.port);
    url.setPath(QStringLiteral("/localhost"));   // the name we give in EHLO
    return url.toEncoded();
}

} // namespace

SmtpSending::SmtpSending(QObject* parent) : QObject(parent)
{
    static std::once_flag initialized;
    std::call_once(initialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

SmtpSending::~SmtpSending()
{
    cancel();
    if (m_worker.joinable())
        m_worker.join();
}

TlsMode SmtpSending::ModeFromText(const QString& text)
{
    const QString mode = text.trimmed();
    if (mode.compare(QLatin1String("NoTLS"), Qt::CaseInsensitive) == 0)
        return TlsMode::NoTLS;
    if (mode.compare(QLatin1String("ImplicitTLS"), Qt::CaseInsensitive) == 0)
        return TlsMode::ImplicitTLS;
    if (mode.compare(QLatin1String("RequireTLS"), Qt::CaseInsensitive) == 0)
        return TlsMode::RequireTLS;
    return TlsMode::ExplicitTLS;
}

void SmtpSending::start(const SmtpSettings& settings, const MailMessage& message)
{
    if (m_running)
        return;
    if (m_worker.joinable())
        m_worker.join();
    m_running = true;
    m_abort = false;
    m_sentBytes = 0;
    m_lastPercent = -1;
    m_worker = std::thread(&SmtpSending::run, this, settings, message);
}

void SmtpSending::cancel()
{
    m_abort = true;
    const std::lock_guard<std::mutex> lock(m_multiLock);
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void SmtpSending::run(SmtpSettings settings, MailMessage mail)
{
    QString vanished;
    m_message = ComposeMessage(mail, &vanished, [this](const QString& name) {
        QMetaObject::invokeMethod(this, [this, name] { emit attaching(name); }, Qt::QueuedConnection);
        return !m_abort;
    });
    if (m_message.isEmpty()) {
        const QString error = m_abort ? QString() : vanished;
        const int code = m_abort ? int(CURLE_ABORTED_BY_CALLBACK) : -1;
        Wipe(settings.password);
        QMetaObject::invokeMethod(this, [this, code, error, settings] { deliver(code, error, settings); },
                                  Qt::QueuedConnection);
        return;
    }
    const QByteArray from = '<' + mail.fromAddress.trimmed().toUtf8() + '>';
    QList<QByteArray> recipients;
    for (const QString& address : mail.to + mail.cc)
        recipients << '<' + address.toUtf8() + '>';

    char message[CURL_ERROR_SIZE] = {};
    CURL* curl = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* rcpt = nullptr;
    for (const QByteArray& recipient : recipients)
        rcpt = curl_slist_append(rcpt, recipient.constData());
    QByteArray user = settings.user.toUtf8();
    QByteArray password = settings.password.toUtf8();
    Wipe(settings.password);
    const QByteArray url = ServerUrl(settings);
    const QByteArray certificate = QFileInfo(settings.trustedCertificate).absoluteFilePath().toLocal8Bit();
    Upload upload{&m_message, &m_sentBytes, this};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(settings.connectTimeoutMs));
    const long readSeconds = qMax(1L, long((settings.readTimeoutMs + 999) / 1000));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, readSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, readSeconds);
    // Certificates checked against the system's store (and the account's own
    // file), TLS 1.2 at least.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!settings.trustedCertificate.trimmed().isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, certificate.constData());
    switch (settings.tls) {
    case TlsMode::NoTLS:
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
        break;
    case TlsMode::ExplicitTLS:
        // STARTTLS when offered; a password never goes over a plain connection.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(settings.authenticate ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        break;
    case TlsMode::RequireTLS:
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    case TlsMode::ImplicitTLS:
        break;   // smtps://
    }
    if (settings.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_message.size()));
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, KeepSocket);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &socket);

    QMetaObject::invokeMethod(this, [this] { emit connecting(); }, Qt::QueuedConnection);
    curl_multi_add_handle(multi, curl);
    {
        const std::lock_guard<std::mutex> lock(m_multiLock);
        m_multi = multi;
    }
    int code = CURLE_OK;
    int running = 1;
    qint64 reported = 0;   // nothing is reported before the message itself starts to go
    while (running) {
        if (m_abort) {
            code = CURLE_ABORTED_BY_CALLBACK;
            if (socket != CURL_SOCKET_BAD)
                ::shutdown(socket, SHUT_RDWR);
            break;
        }
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        const qint64 sent = m_sentBytes;
        if (sent != reported && !m_message.isEmpty()) {
            reported = sent;
            const int percent = int(sent * 100 / m_message.size());
            QMetaObject::invokeMethod(this, [this, percent] {
                if (percent != m_lastPercent) {
                    m_lastPercent = percent;
                    emit sendingProgress(percent);
                }
            }, Qt::QueuedConnection);
        }
        if (!running) {
            int left = 0;
            while (CURLMsg* done = curl_multi_info_read(multi, &left))
                if (done->msg == CURLMSG_DONE)
                    code = done->data.result;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    {
        const std::lock_guard<std::mutex> lock(m_multiLock);
        m_multi = nullptr;
    }
    curl_multi_remove_handle(multi, curl);
    curl_easy_cleanup(curl);
    curl_multi_cleanup(multi);
    curl_slist_free_all(rcpt);
    Wipe(password);
    Wipe(user);
    const QString detail = QString::fromLocal8Bit(message[0] ? message : curl_easy_strerror(CURLcode(code)));
    QMetaObject::invokeMethod(this, [this, code, detail, settings] { deliver(code, detail, settings); },
                              Qt::QueuedConnection);
}

void SmtpSending::deliver(int code, const QString& detail, const SmtpSettings& settings)
{
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
    Wipe(m_message);
    SmtpResult result;
    result.sent = code == CURLE_OK;
    result.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
    if (!result.sent)
        result.error = ErrorText(code, detail, settings);
    emit finished(result);
}

QString SmtpSending::ErrorText(int code, const QString& detail, const SmtpSettings& settings)
{
    const QString server = QStringLiteral("%1:%2").arg(settings.host.trimmed()).arg(settings.port);
    switch (code) {
    case -1:   // an attachment could not be read
        return QStringLiteral("O documento \"%1\" não foi encontrado ou não pôde ser lido; nada foi enviado.")
            .arg(detail);
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Envio cancelado; a mensagem não foi enviada.");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Servidor SMTP \"%1\" não encontrado.").arg(settings.host.trimmed());
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Não foi possível conectar ao servidor %1 (servidor desligado, porta errada ou "
                              "conexão bloqueada).").arg(server);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("O servidor %1 não respondeu a tempo; a mensagem não foi enviada. Confira a porta "
                              "e o modo SSL / TLS da conta.").arg(server);
    case CURLE_USE_SSL_FAILED:
        if (settings.tls == TlsMode::ExplicitTLS)
            return QStringLiteral("O servidor %1 não oferece conexão segura (STARTTLS): a senha não foi enviada e "
                                  "nada foi enviado. Para enviar sem proteção, escolha \"NoTLS\" na conta.")
                .arg(server);
        return QStringLiteral("O servidor %1 não oferece conexão segura (STARTTLS), exigida pela conta; "
                              "nada foi enviado.").arg(server);
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("O certificado do servidor %1 não é confiável (%2); nada foi enviado.")
            .arg(server, detail);
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("O arquivo de certificado da conta não pôde ser lido: %1")
            .arg(settings.trustedCertificate);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Falha ao estabelecer a conexão segura com o servidor %1 (%2).").arg(server, detail);
    case CURLE_LOGIN_DENIED:
        if (detail.contains(QLatin1String("mechanism"), Qt::CaseInsensitive))
            return QStringLiteral("O servidor %1 não oferece autenticação LOGIN.").arg(server);
        return QStringLiteral("Usuário ou senha recusados pelo servidor %1.").arg(server);
    case CURLE_SEND_ERROR:
        if (detail.contains(QLatin1String("RCPT"), Qt::CaseInsensitive))
            return QStringLiteral("O servidor recusou um destinatário (%1); a mensagem não foi enviada.").arg(detail);
        if (detail.contains(QLatin1String("MAIL"), Qt::CaseInsensitive))
            return QStringLiteral("O servidor recusou o remetente (%1); a mensagem não foi enviada.").arg(detail);
        break;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
        return QStringLiteral("Resposta inesperada do servidor %1 (%2). Confira a porta e o modo SSL / TLS da "
                              "conta.").arg(server, detail);
    default:
        break;
    }
    return QStringLiteral("Falha no envio pelo servidor %1: %2").arg(server, detail);
}
