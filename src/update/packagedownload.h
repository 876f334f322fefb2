#pragma once
// One download of a file from the version server, by one of three methods:
//   1  a new HTTP client for the request, the reply kept in memory and saved at the end;
//   2  the caller's HTTP client, the reply streamed into the file as it arrives;
//   3  libcurl on a worker thread, its progress callback able to abort.
// The transfer runs without blocking: progress and the end arrive as signals.
// Bytes go to "<file>.part", renamed to the file only after a complete transfer,
// so a failed, cancelled or short transfer never leaves a file that looks complete.
// Every fault ends the same way whatever the method (see DownloadFault).
#include "update/downloadfault.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <thread>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

struct DownloadResult {
    enum class Status { Completed, Cancelled, Incomplete, Failed };
    Status status = Status::Failed;
    DownloadFaultInfo fault;
    QString error;        // the reason of a failure or a cut, in Portuguese
    qint64 received = 0;
    qint64 total = -1;    // announced size; -1 when the server gave none
};

class PackageDownload : public QObject {
    Q_OBJECT
public:
    // sharedClient serves method 2; methods 1 and 3 ignore it.
    PackageDownload(int method, QNetworkAccessManager* sharedClient, QObject* parent = nullptr);
    ~PackageDownload() override;

    // A transfer that brings more bytes than this is ended as TooLarge.
    void setMaxSize(qint64 bytes) { m_maxSize = bytes; }
    void start(const QUrl& url, const QString& filePath);
    void cancel();
    bool running() const { return m_running; }
    int method() const { return m_method; }

    static constexpr int ConnectTimeoutMs = 10000;
    static constexpr int ReadTimeoutMs = 20000;
    static constexpr int MaxRedirects = 10;
    // The time-outs in use (the constants above unless a test shortened them).
    static int& connectTimeoutMs();
    static int& readTimeoutMs();

signals:
    void progress(qint64 received, qint64 total);
    void finished(const DownloadResult& result);

private:
    void startHttp(const QUrl& url);
    void onHttpProgress(qint64 received, qint64 total);
    void onHttpFinished();
    void onHttpTimeout();
    void restartHttpTimer(int ms);
    DownloadFaultInfo httpFault(QNetworkReply* reply, int httpStatus) const;
    void startCurl(const QUrl& url);
    void onCurlFinished(int code, long httpStatus, long verifyResult, bool tooLarge, bool connected);
    void finish(DownloadResult result);
    QString partPath() const { return m_filePath + QStringLiteral(".part"); }

    const int m_method;
    QPointer<QNetworkAccessManager> m_sharedClient;
    QNetworkAccessManager* m_ownClient = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QFile> m_file;
    QString m_filePath;
    bool m_running = false;
    bool m_cancelled = false;
    qint64 m_received = 0;
    qint64 m_total = -1;
    qint64 m_maxSize = -1;
    QUrl m_url;
    QTimer* m_httpTimer = nullptr;
    enum class Phase { Connecting, Waiting, Receiving } m_phase = Phase::Connecting;
    DownloadFault m_timeoutFault = DownloadFault::None;
    bool m_tooLarge = false;
    bool m_writeFailed = false;   // the disk refused bytes (method 2)
    long m_certificateProblem = -1;

    std::thread m_worker;
    std::atomic<bool> m_abort{false};
    std::atomic<qint64> m_curlReceived{0};
    std::atomic<qint64> m_curlTotal{0};
    QTimer* m_progressTimer = nullptr;
};
