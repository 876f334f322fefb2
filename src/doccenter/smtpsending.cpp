/*
 * Sends one composed message over SMTP through libcurl's multi interface on a std::thread. start()
 * checks the settings on the object's thread. run() then composes the message on the worker,
 * configures an easy handle and loops perform/poll until the transfer ends, is cancelled or fails.
 * Every report back (attaching, connecting, progress, result) is queued to the object's thread
 * with invokeMethod. deliver() runs there last: it joins the worker, wipes the message and emits
 * finished with ErrorText's sentence. The two threads share m_abort, m_sentBytes and m_multi
 * (under m_multiLock), and the password is wiped from each copy once it has been handed on.
 */
#include "doccenter/smtpsending.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

#include <curl/curl.h>

#include <sys/socket.h>

#include <cctype>
#include <cstring>
#include <mutex>

namespace {

// State for the read callback; the sent counter is both the upload offset and the figure the loop
// reads for progress.
struct Upload {
    const QByteArray* message;
    std::atomic<qint64>* sent;
    SmtpSending* owner;
};

// libcurl's read callback: copies the next piece from offset *sent, at most size*count bytes, and
// advances the counter. For a 1000-byte message with a 640-byte buffer, the first call copies 640,
// the second 360 and the third returns 0, which tells libcurl the message has ended.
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
    // CURL_SOCKOPT_OK lets libcurl go on and connect the socket itself.
    return CURL_SOCKOPT_OK;
}

// The server's last refusal ("530 5.7.0 Must issue a STARTTLS command first"), for the
// message the user reads. Only what the server said is looked at.
int KeepServerReply(CURL*, curl_infotype type, char* data, size_t size, void* kept)
{
    // The debug callback sees all traffic, but only lines the server sent are considered; it must
    // return 0.
    if (type != CURLINFO_HEADER_IN)
        return 0;
    // A refusal (4xx, 5xx); the answer to the QUIT that follows it does not replace it.
    const QByteArray line = QByteArray(data, qsizetype(qMin<size_t>(size, 300))).trimmed();
    // Kept only when the line starts with 4 or 5 followed by a digit, and it is capped at 300
    // bytes. "530 5.7.0 ..." is kept, while "221 Bye" after QUIT is ignored, so the refusal
    // survives.
    if (line.size() >= 3 && (line.at(0) == '4' || line.at(0) == '5')
        && std::isdigit(static_cast<unsigned char>(line.at(1))))
        *static_cast<QByteArray*>(kept) = line;
    return 0;
}

// Overwrites the contents with zeros before releasing them; used for credentials and the composed
// message.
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
    // libcurl's global setup must come before any other libcurl call and is not thread-safe, so it
    // runs once per process.
    std::call_once(initialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

SmtpSending::~SmtpSending()
{
    // Cancelling first makes a running worker leave its loop and cut its socket, so the join does
    // not wait for a timeout.
    cancel();
    if (m_worker.joinable())
        m_worker.join();
}

// Trimmed and case-insensitive: " implicittls " gives ImplicitTLS, while an empty or unknown text
// gives ExplicitTLS.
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
    // A start while a sending is in progress is ignored, and no signal is emitted for it.
    if (m_running)
        return;
    // Assigning a new std::thread over a joinable one would terminate the program, so any finished
    // worker is joined first.
    if (m_worker.joinable())
        m_worker.join();
    // Reset before any thread runs; m_lastPercent at -1 lets a first 0 % be emitted.
    m_running = true;
    m_abort = false;
    m_sentBytes = 0;
    m_lastPercent = -1;
    // The refusal is queued rather than delivered directly, so finished always arrives after
    // start() returns. No thread is started, so deliver's join has nothing to wait for.
    const QString refusal = RefusalBeforeConnecting(settings);
    if (!refusal.isEmpty()) {
        // The captured copy goes into the queued call, so its password is wiped first.
        SmtpSettings safe = settings;
        Wipe(safe.password);
        QMetaObject::invokeMethod(this, [this, refusal, safe] { deliver(RefusedCode, refusal, safe); },
                                  Qt::QueuedConnection);
        return;
    }
    // std::thread copies the settings and message, so the caller's objects may change once start()
    // returns.
    m_worker = std::thread(&SmtpSending::run, this, settings, message);
}

void SmtpSending::cancel()
{
    // Set before locking so that the worker sees it at its next loop turn or attaching step. The
    // wakeup cuts curl_multi_poll's 200 ms wait short, and the lock keeps m_multi from being
    // cleaned up meanwhile.
    m_abort = true;
    const std::lock_guard<std::mutex> lock(m_multiLock);
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void SmtpSending::run(SmtpSettings settings, MailMessage mail)
{
    QString vanished;
    // Composed on the worker because attachments are read from disk. Each name is posted as an
    // attaching signal, and returning false after a cancel stops the composition.
    m_message = ComposeMessage(mail, &vanished, [this](const QString& name) {
        QMetaObject::invokeMethod(this, [this, name] { emit attaching(name); }, Qt::QueuedConnection);
        return !m_abort;
    });
    // An empty message means a cancel or an unreadable attachment.
    if (m_message.isEmpty()) {
        // A cancel carries CURLE_ABORTED_BY_CALLBACK and no detail; otherwise -1 carries the
        // failed file name, which ErrorText puts into its sentence.
        const QString error = m_abort ? QString() : vanished;
        const int code = m_abort ? int(CURLE_ABORTED_BY_CALLBACK) : -1;
        Wipe(settings.password);
        QMetaObject::invokeMethod(this, [this, code, error, settings] { deliver(code, error, settings); },
                                  Qt::QueuedConnection);
        return;
    }
    // MAIL FROM and each RCPT use the bracketed form; every To and Cc address becomes one RCPT
    // entry.
    const QByteArray from = '<' + mail.fromAddress.trimmed().toUtf8() + '>';
    QList<QByteArray> recipients;
    for (const QString& address : mail.to + mail.cc)
        recipients << '<' + address.toUtf8() + '>';

    // libcurl writes into this buffer up to the cleanup below, so it lives for the whole function.
    char message[CURL_ERROR_SIZE] = {};
    CURL* curl = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* rcpt = nullptr;
    for (const QByteArray& recipient : recipients)
        rcpt = curl_slist_append(rcpt, recipient.constData());
    // Byte copies are handed to libcurl, and the settings copy's password is wiped so the settings
    // later captured for deliver carry none.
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
    // The read timeout is rounded up to whole seconds, with a minimum of 1: 10000 ms gives 10,
    // 1500 gives 2 and 0 gives 1. The same value is used as the low-speed window, so under 1
    // byte/s for that long aborts the transfer.
    const long readSeconds = qMax(1L, long((settings.readTimeoutMs + 999) / 1000));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, readSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, readSeconds);
    // Certificates checked against the system's store (and the account's own
    // file), TLS 1.2 at least.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to match the host name; the version is a minimum.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!settings.trustedCertificate.trimmed().isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, certificate.constData());
    // RequireTLS behaves like ExplicitTLS here. ImplicitTLS needs no option because the smtps
    // scheme already opens with TLS.
    switch (settings.tls) {
    case TlsMode::NoTLS:
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
        break;
    case TlsMode::ExplicitTLS:
    case TlsMode::RequireTLS:
        // STARTTLS or nothing: without it not a byte of the message goes out.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    case TlsMode::ImplicitTLS:
        break;   // smtps://
    }
    if (settings.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        // Forces the LOGIN mechanism. A server without it ends in CURLE_LOGIN_DENIED, and
        // ErrorText looks for "mechanism" in the detail to tell that from a wrong password.
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    // The total size lets libcurl know the length of the upload that ReadMessage feeds.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_message.size()));
    QByteArray serverReply;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, KeepServerReply);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &serverReply);
    // Verbose mode is needed for the debug callback to be called at all; only refusals are kept
    // from it.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    // Stays CURL_SOCKET_BAD until KeepSocket runs, and only a real socket is shut down on cancel.
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, KeepSocket);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &socket);

    QMetaObject::invokeMethod(this, [this] { emit connecting(); }, Qt::QueuedConnection);
    curl_multi_add_handle(multi, curl);
    {
        // Published only after the handle is added, and cleared under the lock before cleanup, so
        // cancel's wakeup never reaches a freed multi handle.
        const std::lock_guard<std::mutex> lock(m_multiLock);
        m_multi = multi;
    }
    int code = CURLE_OK;
    int running = 1;
    qint64 reported = 0;   // nothing is reported before the message itself starts to go
    while (running) {
        if (m_abort) {
            code = CURLE_ABORTED_BY_CALLBACK;
            // Shutting the socket makes pending I/O fail at once, so cleanup does not wait on a
            // silent server.
            if (socket != CURL_SOCKET_BAD)
                ::shutdown(socket, SHUT_RDWR);
            break;
        }
        // A multi-level failure is reported as CURLE_FAILED_INIT, which PlainCodeText words as a
        // preparation failure.
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        const qint64 sent = m_sentBytes;
        // Progress counts bytes handed to libcurl, not bytes the server confirmed. 512 KiB of 2
        // MiB gives 25.
        if (sent != reported && !m_message.isEmpty()) {
            reported = sent;
            const int percent = int(sent * 100 / m_message.size());
            // Several turns can post the same percent, so duplicates are dropped on the object's
            // thread through m_lastPercent.
            QMetaObject::invokeMethod(this, [this, percent] {
                if (percent != m_lastPercent) {
                    m_lastPercent = percent;
                    emit sendingProgress(percent);
                }
            }, Qt::QueuedConnection);
        }
        if (!running) {
            int left = 0;
            // Once nothing runs, the DONE message carries the transfer's result.
            while (CURLMsg* done = curl_multi_info_read(multi, &left))
                if (done->msg == CURLMSG_DONE)
                    code = done->data.result;
            break;
        }
        // Waits up to 200 ms for socket activity or a wakeup, then re-checks m_abort.
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    {
        const std::lock_guard<std::mutex> lock(m_multiLock);
        m_multi = nullptr;
    }
    // The handle is removed before it is cleaned up, and the RCPT list is freed only after the
    // handle that referenced it is gone.
    curl_multi_remove_handle(multi, curl);
    curl_easy_cleanup(curl);
    curl_multi_cleanup(multi);
    curl_slist_free_all(rcpt);
    Wipe(password);
    Wipe(user);
    // libcurl's own message when it wrote one, otherwise the generic text for the code.
    QString detail = QString::fromLocal8Bit(message[0] ? message : curl_easy_strerror(CURLcode(code))).trimmed();
    // Appends the server's refusal unless it is already included, for example "... / 530 5.7.0
    // Must issue a STARTTLS command first"; ErrorText tests for that " 530".
    if (code != CURLE_OK && !serverReply.isEmpty() && !detail.contains(QString::fromUtf8(serverReply)))
        detail += QStringLiteral(" / ") + QString::fromUtf8(serverReply);
    // The last post from the worker; the captured settings no longer hold the password.
    QMetaObject::invokeMethod(this, [this, code, detail, settings] { deliver(code, detail, settings); },
                              Qt::QueuedConnection);
}

void SmtpSending::deliver(int code, const QString& detail, const SmtpSettings& settings)
{
    // The worker's last act was posting this call, so the join returns promptly; on the refusal
    // path there is no thread to join.
    if (m_worker.joinable())
        m_worker.join();
    // Cleared only here, so a new start() is refused until the result has been delivered.
    m_running = false;
    Wipe(m_message);
    SmtpResult result;
    // A cancel counts as not sent and still gets an error sentence.
    result.sent = code == CURLE_OK;
    result.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
    if (!result.sent)
        result.error = ErrorText(code, detail, settings);
    emit finished(result);
}

// The inverse of ModeFromText; ExplicitTLS reaches the final return.
QString SmtpSending::ModeName(TlsMode mode)
{
    switch (mode) {
    case TlsMode::NoTLS:
        return QStringLiteral("NoTLS");
    case TlsMode::ImplicitTLS:
        return QStringLiteral("ImplicitTLS");
    case TlsMode::RequireTLS:
        return QStringLiteral("RequireTLS");
    case TlsMode::ExplicitTLS:
        break;
    }
    return QStringLiteral("ExplicitTLS");
}

// Only NoTLS combined with authentication is refused; on port 25 the sentence names port 25.
QString SmtpSending::RefusalBeforeConnecting(const SmtpSettings& settings)
{
    if (settings.tls == TlsMode::NoTLS && settings.authenticate)
        return QStringLiteral("A conta usa o modo \"NoTLS\" com autenticação: a senha seria enviada sem criptografia "
                              "pela porta %1. Escolha \"ExplicitTLS\" (em geral porta 587) ou \"ImplicitTLS\" (em "
                              "geral porta 465) na conta, ou desmarque a autenticação se o servidor não pedir senha; "
                              "nada foi enviado.")
            .arg(settings.port);
    return {};
}

namespace {

// The library's words, for support, after our sentence.
QString WithDetail(const QString& text, const QString& detail)
{
    // "X" with detail " abc " gives "X (abc)"; a blank detail leaves the text alone.
    return detail.trimmed().isEmpty() ? text : text + QStringLiteral(" (") + detail.trimmed() + QLatin1Char(')');
}

// Our sentence for the codes that need no knowledge of the account.
QString PlainCodeText(int code)
{
    // The fallback wording for codes that ErrorText does not explain with the account's mode and
    // port.
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_NOT_BUILT_IN:
        return QStringLiteral("A biblioteca de rede deste computador não envia e-mail por SMTP com TLS.");
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("O envio não pôde ser preparado neste computador (falta de memória ou de recursos).");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("O nome do servidor SMTP da conta não é válido.");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("O proxy configurado neste computador não foi encontrado.");
    case CURLE_READ_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("A mensagem não pôde ser lida durante o envio.");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("O servidor redirecionou a conexão vezes demais.");
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CLIENTCERT:
        return QStringLiteral("A conexão segura com o servidor não pôde ser estabelecida.");
    case CURLE_SEND_ERROR:
        return QStringLiteral("A conexão com o servidor caiu durante o envio.");
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("O servidor encerrou a conexão antes de confirmar o recebimento.");
    case CURLE_AUTH_ERROR:
        return QStringLiteral("A autenticação no servidor falhou.");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("O servidor recusou o acesso.");
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("O servidor recusou a mensagem.");
    default:
        break;
    }
    return QStringLiteral("Falha inesperada no envio.");
}

} // namespace

// Checks run in order: codes with a dedicated sentence, then 530 refusals found in the detail,
// then RCPT/MAIL refusals, then reply and port mismatches, and finally the plain wording.
QString SmtpSending::ErrorText(int code, const QString& detail, const SmtpSettings& settings)
{
    const QString host = settings.host.trimmed();
    const QString server = QStringLiteral("%1:%2").arg(host).arg(settings.port);
    // How the account connects, as the user set it up.
    const QString account = QStringLiteral("a conta usa o modo \"%1\" na porta %2").arg(ModeName(settings.tls)).arg(settings.port);
    const QString nothing = QStringLiteral("; nada foi enviado.");
    const bool secure = settings.tls != TlsMode::NoTLS;
    switch (code) {
    // Posted by run() when an attachment could not be read; the detail is the file name.
    case -1:   // an attachment could not be read
        return QStringLiteral("O documento \"%1\" não foi encontrado ou não pôde ser lido; nada foi enviado.")
            .arg(detail);
    // The detail is already the full sentence from RefusalBeforeConnecting.
    case RefusedCode:
        return detail;
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Envio cancelado; a mensagem não foi enviada.");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Servidor SMTP \"%1\" não encontrado.").arg(host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Não foi possível conectar ao servidor %1 (servidor desligado, porta errada ou "
                              "conexão bloqueada).").arg(server);
    case CURLE_OPERATION_TIMEDOUT:
        // With implicit TLS the port itself is suspect. Otherwise the text suggests ImplicitTLS
        // for a port that is secure from the start.
        if (settings.tls == TlsMode::ImplicitTLS)
            return QStringLiteral("O servidor %1 não respondeu a tempo; %2. Confira a porta da conta%3")
                .arg(server, account, nothing);
        return QStringLiteral("O servidor %1 não respondeu a tempo; %2. Se essa porta é de conexão segura desde o "
                              "início (em geral 465), escolha \"ImplicitTLS\" na conta%3")
            .arg(server, account, nothing);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("O servidor %1 não oferece conexão segura (STARTTLS), e %2, que só envia com "
                              "criptografia%3 Confira a porta (em geral 587 com \"ExplicitTLS\" ou 465 com "
                              "\"ImplicitTLS\").")
            .arg(server, account, nothing);
    case CURLE_PEER_FAILED_VERIFICATION:
        return WithDetail(QStringLiteral("O certificado do servidor %1 não é confiável%2").arg(server, nothing), detail);
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("O arquivo de certificado da conta não pôde ser lido: %1")
            .arg(settings.trustedCertificate);
    case CURLE_SSL_CONNECT_ERROR:
        // The reverse mismatch: implicit TLS set on a port that may expect STARTTLS.
        if (settings.tls == TlsMode::ImplicitTLS)
            return WithDetail(QStringLiteral("O servidor %1 não respondeu com conexão segura: %2 (conexão segura desde "
                                             "o início, em geral porta 465). Se essa porta é de STARTTLS (como 587 "
                                             "ou 25), escolha \"ExplicitTLS\" na conta%3")
                                  .arg(server, account, nothing),
                              detail);
        return WithDetail(QStringLiteral("Falha ao estabelecer a conexão segura com o servidor %1; %2%3")
                              .arg(server, account, nothing),
                          detail);
    case CURLE_LOGIN_DENIED:
        // Because LOGIN is forced in run(), "mechanism" in the detail points to a missing
        // mechanism rather than a wrong password.
        if (detail.contains(QLatin1String("mechanism"), Qt::CaseInsensitive))
            return WithDetail(QStringLiteral("O servidor %1 não oferece autenticação LOGIN; %2%3")
                                  .arg(server, account, nothing),
                              detail);
        return QStringLiteral("Usuário ou senha recusados pelo servidor %1.").arg(server);
    default:
        break;
    }
    // A refusal before the message: the server wants what the account does not give.
    if (detail.contains(QLatin1String(" 530")) || detail.contains(QLatin1String("/ 530"))) {
        // With no TLS and a STARTTLS demand, the text suggests ExplicitTLS. With no
        // authentication, it suggests enabling login. Any other 530 falls through to the later
        // checks.
        if (!secure && detail.contains(QLatin1String("STARTTLS"), Qt::CaseInsensitive))
            return WithDetail(QStringLiteral("O servidor %1 exige conexão segura (STARTTLS) antes de aceitar a "
                                             "mensagem, e %2: escolha \"ExplicitTLS\" na conta%3")
                                  .arg(server, account, nothing),
                              detail);
        if (!settings.authenticate)
            return WithDetail(QStringLiteral("O servidor %1 exige login (usuário e senha) antes de aceitar a "
                                             "mensagem, e %2 sem autenticação: marque \"Requer autenticação\" na "
                                             "conta%3")
                                  .arg(server, account, nothing),
                              detail);
    }
    // The command name in the detail shows whether a recipient or the sender was refused.
    if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_WEIRD_SERVER_REPLY) {
        if (detail.contains(QLatin1String("RCPT"), Qt::CaseInsensitive))
            return WithDetail(QStringLiteral("O servidor recusou um destinatário; a mensagem não foi enviada."), detail);
        if (detail.contains(QLatin1String("MAIL"), Qt::CaseInsensitive))
            return WithDetail(QStringLiteral("O servidor recusou o remetente; a mensagem não foi enviada."), detail);
    }
    // Unexplained reply problems point to a port or mode mismatch.
    if (code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_GOT_NOTHING || code == CURLE_RECV_ERROR)
        return WithDetail(QStringLiteral("Resposta inesperada do servidor %1; %2. Confira a porta e o modo SSL / TLS "
                                         "da conta%3")
                              .arg(server, account, nothing),
                          detail);
    // The last resort: PlainCodeText plus the server, with the library's detail after it.
    return WithDetail(PlainCodeText(code) + QStringLiteral(" Servidor %1; a mensagem não foi enviada.").arg(server),
                      detail);
}
