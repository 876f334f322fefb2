/*
 * Downloads one file into a part file and renames it to the target only when the transfer
 * completes. The method is chosen at construction: method 1 holds the whole body in memory through
 * a Qt network manager of its own, method 2 writes it to the part file as it arrives, and method 3
 * runs libcurl on a worker thread. Each path records time-outs, the size limit, cancellation and
 * certificate problems in member state, then sorts the outcome into a DownloadFaultInfo. Every
 * path ends in finish, which moves or deletes the part file, sets the message and emits finished.
 * A start call made while a transfer is running is ignored.
 */
#include "update/packagedownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

namespace {

// Sent by both the Qt path and the libcurl path, so the server sees the same client either way.
const char* const UserAgent = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";

void AddHeaders(QNetworkRequest& request)
{
    // Redirects are followed up to MaxRedirects, but never from https to http. The cache is
    // bypassed in both directions, so each start goes to the network and nothing is stored.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(PackageDownload::MaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRawHeader("User-Agent", UserAgent);
    request.setRawHeader("Cache-Control", "no-cache");
}

// The size the reply announced; -1 when chunked or not given.
qint64 AnnouncedLength(const QNetworkReply* reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool chunked = reply->rawHeader("Transfer-Encoding").toLower().contains("chunked")
                         || reply->rawHeader("Content-Encoding").toLower().contains("chunked");
    // A chunked reply, or a missing or zero length, gives -1, which turns off the Cut check that
    // compares received bytes against the total.
    return (!chunked && length.isValid() && length.toLongLong() > 0) ? length.toLongLong() : -1;
}

// Qt's certificate errors as OpenSSL's verification results, so that both
// libraries name a problem with the same words.
long VerifyResultOf(const QList<QSslError>& errors)
{
    // The first error with a known counterpart decides the result, using the same numbers as the
    // named values in downloadfault.cpp; for example, CertificateExpired gives 10, shown as
    // "expirou".
    for (const QSslError& error : errors) {
        switch (error.error()) {
        case QSslError::SelfSignedCertificate: return 18;
        case QSslError::SelfSignedCertificateInChain: return 19;
        case QSslError::UnableToGetLocalIssuerCertificate: return 20;
        case QSslError::UnableToGetIssuerCertificate: return 2;
        case QSslError::UnableToVerifyFirstCertificate: return 21;
        case QSslError::CertificateUntrusted: return 27;
        case QSslError::CertificateExpired: return 10;
        case QSslError::CertificateNotYetValid: return 9;
        case QSslError::CertificateRevoked: return 23;
        case QSslError::InvalidPurpose: return 26;
        case QSslError::HostNameMismatch: return 62;
        default: break;
        }
    }
    // No errors give -1. Errors with no counterpart give 1000 plus the first Qt error code, which
    // CertificateProblemText shows through its generic text.
    return errors.isEmpty() ? -1 : 1000 + int(errors.first().error());
}

// The certificates Qt trusts (the system's and any the process added), for libcurl.
QByteArray TrustedCertificatesPem()
{
    // The certificates are joined into one PEM bundle because libcurl takes them as a single
    // CAINFO blob.
    QByteArray pem;
    for (const QSslCertificate& certificate : QSslConfiguration::defaultConfiguration().caCertificates())
        pem += certificate.toPem();
    return pem;
}

} // namespace

// A function-local static returned by reference, so a new value applies to every later download.
// The Qt path reads it at each timer restart; the libcurl path reads it once, at start.
int& PackageDownload::connectTimeoutMs()
{
    static int value = ConnectTimeoutMs;
    return value;
}

int& PackageDownload::readTimeoutMs()
{
    static int value = ReadTimeoutMs;
    return value;
}

// sharedClient is used only by method 2 and may be null; this class never deletes it.
PackageDownload::PackageDownload(int method, QNetworkAccessManager* sharedClient, QObject* parent)
    : QObject(parent), m_method(method), m_sharedClient(sharedClient)
{
}

PackageDownload::~PackageDownload()
{
    // Setting m_abort first makes the next libcurl progress callback return non-zero, which stops
    // the worker's transfer so that join can return.
    m_abort = true;
    if (m_worker.joinable())
        m_worker.join();
    if (m_reply) {
        // Disconnecting before abort keeps the abort's finished signal from reaching
        // onHttpFinished on an object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (m_file)
        m_file->close();
    // m_running still being true means finish never ran, so the part file is incomplete.
    if (m_running)
        QFile::remove(partPath());   // never leave a transfer cut short behind
}

void PackageDownload::start(const QUrl& url, const QString& filePath)
{
    if (m_running)
        return;
    m_filePath = filePath;
    m_url = url;
    m_running = true;
    // Every per-transfer flag is reset, so a reused object does not carry over the previous
    // outcome.
    m_cancelled = false;
    m_abort = false;
    m_tooLarge = false;
    m_writeFailed = false;
    m_timeoutFault = DownloadFault::None;
    m_certificateProblem = -1;
    m_received = 0;
    m_total = -1;
    // The target and any leftover part file are both removed before the transfer, so a failed
    // download leaves nothing at the target path.
    QFile::remove(filePath);
    QFile::remove(partPath());
    if (m_method == 3)
        startCurl(url);
    else
        startHttp(url);
}

void PackageDownload::cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    m_abort = true;
    if (m_reply)
        m_reply->abort();
}

// ---- Methods 1 and 2 ----

void PackageDownload::startHttp(const QUrl& url)
{
    QNetworkAccessManager* client = m_sharedClient;
    // Method 1 always gets a fresh manager of its own, deleting any earlier one; method 2 uses the
    // shared manager when one was given.
    if (m_method == 1 || !client) {
        delete m_ownClient;
        m_ownClient = new QNetworkAccessManager(this);
        client = m_ownClient;
    }
    // The part file is opened before any request is sent; if it cannot be opened, the download
    // ends at once with WriteFailed.
    if (m_method == 2) {
        m_file = std::make_unique<QFile>(partPath());
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_file.reset();
            DownloadResult result;
            result.fault.fault = DownloadFault::WriteFailed;
            finish(result);
            return;
        }
    }
    QNetworkRequest request(url);
    AddHeaders(request);
    m_reply = client->get(request);
    // The phase decides which time-out applies. Connecting uses the connect time-out until
    // requestSent. After that, Waiting and then Receiving use the read time-out, which is
    // restarted on the headers and on each progress signal.
    m_phase = Phase::Connecting;
    // Parented to the reply, so the timer is deleted along with it; onHttpFinished only drops the
    // pointer.
    m_httpTimer = new QTimer(m_reply);
    m_httpTimer->setSingleShot(true);
    connect(m_httpTimer, &QTimer::timeout, this, &PackageDownload::onHttpTimeout);
    restartHttpTimer(connectTimeoutMs());
    connect(m_reply, &QNetworkReply::requestSent, this, [this] {
        m_phase = Phase::Waiting;
        restartHttpTimer(readTimeoutMs());
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_phase = Phase::Receiving;
        restartHttpTimer(readTimeoutMs());
    });
    connect(m_reply, &QNetworkReply::sslErrors, this,
            [this](const QList<QSslError>& errors) { m_certificateProblem = VerifyResultOf(errors); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, &PackageDownload::onHttpProgress);
    connect(m_reply, &QNetworkReply::finished, this, &PackageDownload::onHttpFinished);
    if (m_method == 2) {
        m_reply->setReadBufferSize(1024 * 1024);   // memory stays bounded whatever the package's size
        connect(m_reply, &QNetworkReply::readyRead, this, [this] {
            if (!m_reply || !m_file)
                return;
            // Each chunk goes to disk as soon as it is read. A short write sets m_writeFailed and
            // aborts, and httpFault checks that flag before anything else.
            const QByteArray chunk = m_reply->readAll();
            if (m_file->write(chunk) != chunk.size()) {
                m_writeFailed = true;   // a full disk is a failure, not a cancel
                m_reply->abort();
            }
        });
    }
}

void PackageDownload::restartHttpTimer(int ms)
{
    if (m_httpTimer)
        m_httpTimer->start(ms);
}

void PackageDownload::onHttpTimeout()
{
    if (!m_reply)
        return;
    // The phase when the timer fires names the fault: before requestSent it is ConnectTimeout,
    // before the headers it is NoAnswer, and afterwards it is Stalled.
    m_timeoutFault = m_phase == Phase::Connecting ? DownloadFault::ConnectTimeout
                     : m_phase == Phase::Waiting  ? DownloadFault::NoAnswer
                                                  : DownloadFault::Stalled;
    // The abort leads to finished and then onHttpFinished, where m_timeoutFault takes precedence
    // over the reply's own error code.
    m_reply->abort();
}

void PackageDownload::onHttpProgress(qint64 received, qint64 total)
{
    // After a cancel, progress neither restarts the timer nor emits anything.
    if (m_cancelled)
        return;
    m_phase = Phase::Receiving;
    restartHttpTimer(readTimeoutMs());
    m_received = received;
    if (m_reply)
        m_total = AnnouncedLength(m_reply);
    // A negative m_maxSize means no limit. Otherwise the transfer aborts as soon as either the
    // received count or the announced length passes the limit; for example, a limit of 1000 with a
    // Content-Length of 5000 aborts on the first progress signal.
    if (m_maxSize >= 0 && (received > m_maxSize || m_total > m_maxSize) && m_reply) {
        m_tooLarge = true;
        m_reply->abort();
        return;
    }
    emit progress(received, m_total > 0 ? m_total : total);
}

DownloadFaultInfo PackageDownload::httpFault(QNetworkReply* reply, int httpStatus) const
{
    DownloadFaultInfo info;
    info.host = m_url.host();
    // The order matters: the write failure, the size limit and the time-out each come from this
    // class's own abort, so they are reported instead of the reply's cancellation error. HTTP
    // status comes next, and the reply's error last.
    if (m_writeFailed) {
        info.fault = DownloadFault::WriteFailed;
        return info;
    }
    if (m_tooLarge) {
        info.fault = DownloadFault::TooLarge;
        info.limit = m_maxSize;
        return info;
    }
    if (m_timeoutFault != DownloadFault::None) {
        info.fault = m_timeoutFault;
        info.timeoutMs = m_timeoutFault == DownloadFault::ConnectTimeout ? connectTimeoutMs() : readTimeoutMs();
        return info;
    }
    if (httpStatus >= 400) {
        info.fault = DownloadFault::HttpStatus;
        info.httpStatus = httpStatus;
        return info;
    }
    switch (reply->error()) {
    case QNetworkReply::NoError:
        // A body shorter than its announced length is Cut; with an unknown total (-1), a short
        // body cannot be detected.
        if (m_total > 0 && m_received < m_total)
            info.fault = DownloadFault::Cut;
        break;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::UnknownNetworkError:
        // Closed after the answer began: the body was cut; before it: no answer at all.
        info.fault = httpStatus > 0 ? DownloadFault::Cut : DownloadFault::Closed;
        break;
    case QNetworkReply::ConnectionRefusedError:
        info.fault = DownloadFault::Refused;
        break;
    case QNetworkReply::HostNotFoundError:
        info.fault = DownloadFault::HostNotFound;
        break;
    case QNetworkReply::TimeoutError:
        // This is Qt's own time-out: after the status line it is Stalled, before it NoAnswer.
        info.fault = httpStatus > 0 ? DownloadFault::Stalled : DownloadFault::NoAnswer;
        info.timeoutMs = readTimeoutMs();
        break;
    case QNetworkReply::TooManyRedirectsError:
        info.fault = DownloadFault::TooManyRedirects;
        break;
    case QNetworkReply::InsecureRedirectError:
        info.fault = DownloadFault::InsecureRedirect;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        info.fault = DownloadFault::UntrustedCertificate;
        info.certificateProblem = CertificateProblemText(m_certificateProblem);
        break;
    // A user cancel also lands here as Other, but onHttpFinished reports Cancelled before looking
    // at the fault.
    default:
        info.fault = DownloadFault::Other;
        info.detail = int(reply->error());
        break;
    }
    return info;
}

void PackageDownload::onHttpFinished()
{
    QNetworkReply* reply = m_reply;
    // A second finished signal, or one arriving after the reply was dropped, is ignored.
    if (!reply)
        return;
    if (m_httpTimer)
        m_httpTimer->stop();
    m_httpTimer = nullptr;   // owned by the reply
    reply->deleteLater();
    m_reply = nullptr;
    m_total = AnnouncedLength(reply);
    DownloadResult result;
    result.total = m_total;
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool written = true;
    // Method 2 writes the leftover bytes and takes the received count from the file size, so the
    // count is what actually reached the disk.
    if (m_method == 2 && m_file && reply->isOpen()) {
        const QByteArray rest = reply->readAll();
        written = m_file->write(rest) == rest.size();
        m_received = m_file->size();
    }
    QByteArray body;
    if (m_method == 1 && reply->isOpen()) {
        body = reply->readAll();
        m_received = body.size();
    }
    // Catches a body that passed the limit without any progress signal having seen it.
    if (!m_tooLarge && m_maxSize >= 0 && m_received > m_maxSize)
        m_tooLarge = true;
    result.received = m_received;
    result.fault = httpFault(reply, httpStatus);
    // Cancelled wins over any fault, Cut becomes Incomplete, and any other fault becomes Failed.
    if (m_cancelled) {
        result.status = DownloadResult::Status::Cancelled;
    } else if (result.fault.fault == DownloadFault::Cut) {
        result.status = DownloadResult::Status::Incomplete;
    } else if (result.fault.fault != DownloadFault::None) {
        result.status = DownloadResult::Status::Failed;
    } else {
        result.status = DownloadResult::Status::Completed;
        // Method 1 writes the part file only for a complete body, which finish then renames to the
        // target.
        if (m_method == 1) {
            QFile file(partPath());
            written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(body) == body.size()
                      && file.flush();
        }
    }
    if (m_file) {
        // A failed flush counts as a failed write for method 2 as well.
        written = m_file->flush() && written;
        m_file->close();
        m_file.reset();
    }
    // A write failure changes only a Completed result; a result that already failed keeps its
    // original fault.
    if (!written && result.status == DownloadResult::Status::Completed) {
        result.status = DownloadResult::Status::Failed;
        result.fault.fault = DownloadFault::WriteFailed;
    }
    if (m_ownClient) {
        // deleteLater, because this slot runs inside a signal from a reply that this manager
        // created.
        m_ownClient->deleteLater();
        m_ownClient = nullptr;
    }
    finish(result);
}

// ---- Method 3 ----

namespace {

// Passed to both libcurl callbacks. Its pointers lead to the object's atomics, which the GUI
// thread reads for progress and writes to abort.
struct CurlTransfer {
    std::FILE* out = nullptr;
    std::atomic<bool>* abort = nullptr;
    std::atomic<qint64>* received = nullptr;
    std::atomic<qint64>* total = nullptr;
    qint64 maxSize = -1;
    qint64 written = 0;
    bool tooLarge = false;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<CurlTransfer*>(user);
    const size_t bytes = size * count;
    // For example, with a limit of 1000 and 900 bytes written, a 200-byte chunk gives 1100 and
    // returns 0. libcurl then stops with a write error, which onCurlFinished reads through
    // tooLarge. A short fwrite stops it the same way.
    if (transfer->maxSize >= 0 && transfer->written + qint64(bytes) > transfer->maxSize) {
        transfer->tooLarge = true;
        return 0;   // ends the transfer
    }
    transfer->written += qint64(bytes);
    return std::fwrite(data, 1, bytes, transfer->out);
}

// libcurl passes the download total and the downloaded count first; the total is 0 while unknown.
int OnCurlProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<CurlTransfer*>(user);
    transfer->received->store(received);
    transfer->total->store(total);
    return transfer->abort->load() ? 1 : 0;   // non-zero aborts the transfer
}

} // namespace

void PackageDownload::startCurl(const QUrl& url)
{
    static std::once_flag initialized;
    // curl_global_init must run once per process, before the first easy handle is created.
    std::call_once(initialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    m_curlReceived = 0;
    m_curlTotal = 0;
    // The worker only stores counts. This timer turns them into progress signals on the object's
    // own thread every 100 ms, and only while both counts are positive.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        const qint64 received = m_curlReceived, total = m_curlTotal;
        if (!m_cancelled && received > 0 && total > 0)
            emit progress(received, total);
    });
    m_progressTimer->start();

    // Everything the worker needs is computed here and captured by value; besides these copies,
    // the worker touches only the atomics and the m_abort flag.
    const QByteArray address = url.toEncoded();
    const QByteArray path = QFile::encodeName(partPath());
    const QByteArray certificates = url.scheme() == QLatin1String("https") ? TrustedCertificatesPem() : QByteArray();
    const bool secure = url.scheme() == QLatin1String("https");
    const long connectMs = connectTimeoutMs(), readMs = readTimeoutMs();
    const qint64 maxSize = m_maxSize;
    m_worker = std::thread([this, address, path, certificates, secure, connectMs, readMs, maxSize] {
        // The worker opens the part file itself; if it cannot, code stays CURLE_WRITE_ERROR, which
        // is reported as WriteFailed.
        CurlTransfer transfer{std::fopen(path.constData(), "wb"), &m_abort, &m_curlReceived, &m_curlTotal, maxSize};
        CURLcode code = CURLE_WRITE_ERROR;
        long httpStatus = 0;
        long verifyResult = -1;
        curl_off_t connectTime = 0;
        if (transfer.out) {
            CURL* curl = curl_easy_init();
            curl_slist* headers = nullptr;
            headers = curl_slist_append(headers, "Accept: text/html, */*");
            headers = curl_slist_append(headers, "Cache-Control: no-cache");
            headers = curl_slist_append(headers, "Pragma: no-cache");
            curl_easy_setopt(curl, CURLOPT_URL, address.constData());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(curl, CURLOPT_USERAGENT, UserAgent);
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(MaxRedirects));
            // An https address is never followed to a plain one.
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
            // Read time-out: less than a byte a second for that long ends the transfer.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            // A read time-out of 30000 ms gives 30 seconds; anything under 1000 ms becomes 1
            // second.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, qMax(1L, readMs / 1000));
            curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
            if (!certificates.isEmpty()) {
                // With CURL_BLOB_NOCOPY, libcurl uses the bytes in place, so the captured
                // certificates must outlive curl_easy_perform, which they do as a copy held by the
                // lambda.
                curl_blob blob{const_cast<char*>(certificates.constData()), size_t(certificates.size()),
                               CURL_BLOB_NOCOPY};
                curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
            }
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnCurlProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            // MAXFILESIZE refuses a body whose announced size is too large before it starts;
            // WriteToFile catches a body with no announced size.
            if (maxSize >= 0)
                curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxSize));
            code = curl_easy_perform(curl);
            // These queries also run after a failure; each value keeps its initial setting (0, -1,
            // 0) when libcurl leaves it unset.
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus);
            curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
            curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
            curl_off_t length = -1;
            if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
                m_curlTotal = length;
            curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
            // A failed fclose can lose buffered data, so it turns a success into a write error.
            if (std::fclose(transfer.out) != 0 && code == CURLE_OK)
                code = CURLE_WRITE_ERROR;
        }
        const bool tooLarge = transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
        // A connect time of 0 means no connection was made, which tells a connect time-out apart
        // from a read time-out.
        const bool connected = connectTime > 0;
        // Queued, so that onCurlFinished runs on the object's own thread rather than on the
        // worker.
        QMetaObject::invokeMethod(
            this,
            [this, code, httpStatus, verifyResult, tooLarge, connected] {
                onCurlFinished(code, httpStatus, verifyResult, tooLarge, connected);
            },
            Qt::QueuedConnection);
    });
}

void PackageDownload::onCurlFinished(int code, long httpStatus, long verifyResult, bool tooLarge, bool connected)
{
    // The worker has already posted this call, so the join only waits for its lambda to return.
    if (m_worker.joinable())
        m_worker.join();
    delete m_progressTimer;
    m_progressTimer = nullptr;
    DownloadResult result;
    // The received count is the part file's size on disk.
    result.received = QFileInfo(partPath()).size();
    result.total = m_curlTotal > 0 ? qint64(m_curlTotal) : -1;
    DownloadFaultInfo& info = result.fault;
    info.host = m_url.host();
    const bool answered = httpStatus > 0;
    // The size check comes before everything else, because WriteToFile's refusal surfaces as
    // CURLE_WRITE_ERROR and would otherwise read as WriteFailed.
    if (tooLarge) {
        info.fault = DownloadFault::TooLarge;
        info.limit = m_maxSize;
    } else if (m_cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
        result.status = DownloadResult::Status::Cancelled;
        finish(result);
        return;
    } else if (httpStatus >= 400) {
        info.fault = DownloadFault::HttpStatus;
        info.httpStatus = int(httpStatus);
    } else {
        switch (code) {
        case CURLE_OK:
            if (result.total > 0 && result.received < result.total)
                info.fault = DownloadFault::Cut;
            break;
        case CURLE_PARTIAL_FILE:
            info.fault = DownloadFault::Cut;
            break;
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            info.fault = answered ? DownloadFault::Cut : DownloadFault::Closed;
            break;
        case CURLE_OPERATION_TIMEDOUT:
            // Not connected gives ConnectTimeout with the connect time-out in the message.
            // Connected without a status gives NoAnswer, and connected with a status gives
            // Stalled.
            info.fault = !connected ? DownloadFault::ConnectTimeout
                         : answered ? DownloadFault::Stalled
                                    : DownloadFault::NoAnswer;
            info.timeoutMs = connected ? readTimeoutMs() : connectTimeoutMs();
            break;
        case CURLE_COULDNT_CONNECT:
            info.fault = DownloadFault::Refused;
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            info.fault = DownloadFault::HostNotFound;
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            info.fault = DownloadFault::TooManyRedirects;
            break;
        // Because of the redirect protocol limit, an https address sent to http fails as an
        // unsupported protocol, so this code is shown as InsecureRedirect.
        case CURLE_UNSUPPORTED_PROTOCOL:
            info.fault = DownloadFault::InsecureRedirect;
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
            info.fault = DownloadFault::UntrustedCertificate;
            info.certificateProblem = CertificateProblemText(verifyResult);
            break;
        case CURLE_WRITE_ERROR:
            info.fault = DownloadFault::WriteFailed;
            break;
        default:
            info.fault = DownloadFault::Other;
            info.detail = code;
            break;
        }
    }
    result.status = info.fault == DownloadFault::None ? DownloadResult::Status::Completed
                    : info.fault == DownloadFault::Cut ? DownloadResult::Status::Incomplete
                                                       : DownloadResult::Status::Failed;
    finish(result);
}

void PackageDownload::finish(DownloadResult result)
{
    // Only a completed transfer replaces the target, by renaming the part file onto it; a failed
    // rename turns the result into WriteFailed.
    if (result.status == DownloadResult::Status::Completed) {
        QFile::remove(m_filePath);
        if (!QFile::rename(partPath(), m_filePath)) {
            result.status = DownloadResult::Status::Failed;
            result.fault.fault = DownloadFault::WriteFailed;
        }
    }
    // Any other result deletes the part file, so nothing is left behind.
    if (result.status != DownloadResult::Status::Completed)
        QFile::remove(partPath());
    if (result.fault.host.isEmpty())
        result.fault.host = m_url.host();
    result.error = DownloadFaultText(result.fault);
    // The flags are cleared before emitting, so a slot connected to finished can call start again.
    m_running = false;
    m_cancelled = false;
    emit finished(result);
}
