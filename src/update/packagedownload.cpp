#include "update/packagedownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

namespace {

void AddHeaders(QNetworkRequest& request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRawHeader("User-Agent", "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setTransferTimeout(PackageDownload::ReadTimeoutMs);
}

// The size the reply announced; -1 when chunked or not given.
qint64 AnnouncedLength(const QNetworkReply* reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool chunked = reply->rawHeader("Transfer-Encoding").toLower().contains("chunked")
                         || reply->rawHeader("Content-Encoding").toLower().contains("chunked");
    return (!chunked && length.isValid() && length.toLongLong() > 0) ? length.toLongLong() : -1;
}

QString TransferError(const QString& detail)
{
    return QStringLiteral("Erro durante o download: %1").arg(detail);
}

} // namespace

PackageDownload::PackageDownload(int method, QNetworkAccessManager* sharedClient, QObject* parent)
    : QObject(parent), m_method(method), m_sharedClient(sharedClient)
{
}

PackageDownload::~PackageDownload()
{
    m_abort = true;
    if (m_worker.joinable())
        m_worker.join();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (m_file)
        m_file->close();
    if (m_running)
        QFile::remove(partPath());   // never leave a transfer cut short behind
}

void PackageDownload::start(const QUrl& url, const QString& filePath)
{
    if (m_running)
        return;
    m_filePath = filePath;
    m_running = true;
    m_cancelled = false;
    m_abort = false;
    m_received = 0;
    m_total = -1;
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
    if (m_method == 1 || !client) {
        delete m_ownClient;
        m_ownClient = new QNetworkAccessManager(this);
        client = m_ownClient;
    }
    if (m_method == 2) {
        m_file = std::make_unique<QFile>(partPath());
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_file.reset();
            finish({DownloadResult::Status::Failed,
                    QStringLiteral("Não foi possível criar o arquivo \"%1\"!").arg(QDir::toNativeSeparators(partPath()))});
            return;
        }
    }
    QNetworkRequest request(url);
    AddHeaders(request);
    m_reply = client->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &PackageDownload::onHttpProgress);
    connect(m_reply, &QNetworkReply::finished, this, &PackageDownload::onHttpFinished);
    if (m_method == 2) {
        m_reply->setReadBufferSize(1024 * 1024);   // memory stays bounded whatever the package's size
        connect(m_reply, &QNetworkReply::readyRead, this, [this] {
            if (!m_reply || !m_file)
                return;
            const QByteArray chunk = m_reply->readAll();
            if (m_file->write(chunk) != chunk.size())
                cancel();
        });
    }
}

void PackageDownload::onHttpProgress(qint64 received, qint64 total)
{
    if (m_cancelled)
        return;
    m_received = received;
    if (m_reply)
        m_total = AnnouncedLength(m_reply);
    emit progress(received, m_total > 0 ? m_total : total);
}

void PackageDownload::onHttpFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    m_total = AnnouncedLength(reply);
    DownloadResult result;
    result.total = m_total;
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_method == 2 && m_file && reply->isOpen()) {
        const QByteArray rest = reply->readAll();
        m_file->write(rest);
        m_received = m_file->size();
    }
    QByteArray body;
    if (m_method == 1 && reply->isOpen()) {
        body = reply->readAll();
        m_received = body.size();
    }
    result.received = m_received;
    if (m_cancelled) {
        result.status = DownloadResult::Status::Cancelled;
    } else if (reply->error() != QNetworkReply::NoError || httpStatus >= 400) {
        // A body cut short by the server is an incomplete transfer, not an error of ours.
        const bool shortBody = m_total > 0 && m_received < m_total && httpStatus > 0 && httpStatus < 400;
        result.status = shortBody ? DownloadResult::Status::Incomplete : DownloadResult::Status::Failed;
        result.error = httpStatus >= 400
                           ? TransferError(QStringLiteral("HTTP %1 %2").arg(httpStatus).arg(
                                 reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()))
                           : TransferError(reply->errorString());
    } else if (m_total > 0 && m_received < m_total) {
        result.status = DownloadResult::Status::Incomplete;
    } else {
        result.status = DownloadResult::Status::Completed;
        if (m_method == 1) {
            QFile file(partPath());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(body) != body.size()) {
                result.status = DownloadResult::Status::Failed;
                result.error = QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(QDir::toNativeSeparators(partPath()));
            }
        }
    }
    if (m_file) {
        if (!m_file->flush() && result.status == DownloadResult::Status::Completed) {
            result.status = DownloadResult::Status::Failed;
            result.error = QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(QDir::toNativeSeparators(partPath()));
        }
        m_file->close();
        m_file.reset();
    }
    if (m_ownClient) {
        m_ownClient->deleteLater();
        m_ownClient = nullptr;
    }
    finish(result);
}

// ---- Method 3 ----

namespace {

struct CurlTransfer {
    std::FILE* out = nullptr;
    std::atomic<bool>* abort = nullptr;
    std::atomic<qint64>* received = nullptr;
    std::atomic<qint64>* total = nullptr;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<CurlTransfer*>(user);
    return std::fwrite(data, size, count, transfer->out);
}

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
    std::call_once(initialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    m_curlReceived = 0;
    m_curlTotal = 0;
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        const qint64 received = m_curlReceived, total = m_curlTotal;
        if (!m_cancelled && received > 0 && total > 0)
            emit progress(received, total);
    });
    m_progressTimer->start();

    const QByteArray address = url.toEncoded();
    const QByteArray path = QFile::encodeName(partPath());
    m_worker = std::thread([this, address, path] {
        CurlTransfer transfer{std::fopen(path.constData(), "wb"), &m_abort, &m_curlReceived, &m_curlTotal};
        CURLcode code = CURLE_WRITE_ERROR;
        long httpStatus = 0;
        char message[CURL_ERROR_SIZE] = {};
        if (transfer.out) {
            CURL* curl = curl_easy_init();
            curl_slist* headers = nullptr;
            headers = curl_slist_append(headers, "Accept: text/html, */*");
            headers = curl_slist_append(headers, "Cache-Control: no-cache");
            headers = curl_slist_append(headers, "Pragma: no-cache");
            curl_easy_setopt(curl, CURLOPT_URL, address.constData());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(curl, CURLOPT_USERAGENT,
                             "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
            curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeoutMs));
            // Read time-out: less than a byte a second for that long ends the transfer.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(ReadTimeoutMs / 1000));
            curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnCurlProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
            code = curl_easy_perform(curl);
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus);
            curl_off_t length = -1;
            if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
                m_curlTotal = length;
            curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
            if (std::fclose(transfer.out) != 0 && code == CURLE_OK)
                code = CURLE_WRITE_ERROR;
        }
        const QString error = QString::fromLocal8Bit(message[0] ? message : curl_easy_strerror(code));
        QMetaObject::invokeMethod(this, [this, code, httpStatus, error] { onCurlFinished(code, httpStatus, error); },
                                  Qt::QueuedConnection);
    });
}

void PackageDownload::onCurlFinished(int code, long httpStatus, const QString& error)
{
    if (m_worker.joinable())
        m_worker.join();
    delete m_progressTimer;
    m_progressTimer = nullptr;
    DownloadResult result;
    result.received = QFileInfo(partPath()).size();
    result.total = m_curlTotal > 0 ? qint64(m_curlTotal) : -1;
    if (m_cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
        result.status = DownloadResult::Status::Cancelled;
    } else if (code == CURLE_PARTIAL_FILE || (code == CURLE_OK && result.total > 0 && result.received < result.total)) {
        result.status = DownloadResult::Status::Incomplete;
    } else if (code != CURLE_OK) {
        result.status = DownloadResult::Status::Failed;
        result.error = TransferError(httpStatus >= 400 ? QStringLiteral("HTTP %1").arg(httpStatus) : error);
    } else {
        result.status = DownloadResult::Status::Completed;
    }
    finish(result);
}

void PackageDownload::finish(DownloadResult result)
{
    if (result.status == DownloadResult::Status::Completed) {
        QFile::remove(m_filePath);
        if (!QFile::rename(partPath(), m_filePath)) {
            result.status = DownloadResult::Status::Failed;
            result.error = QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(QDir::toNativeSeparators(m_filePath));
        }
    }
    if (result.status != DownloadResult::Status::Completed)
        QFile::remove(partPath());
    m_running = false;
    m_cancelled = false;
    emit finished(result);
}
