// Downloading a 50 MB package from a loopback HTTP server by each of the
// update's three methods, with "curl -o" on the same URL for comparison.
// rss_growth_mb: how much the resident memory grew during one transfer.
#include "residentsize.h"
#include "update/packagedownload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qint64 PackageSize = 50LL * 1024 * 1024;


// The tests' version server, serving a 50 MB package; ended by its pid.
struct Server {
    QTemporaryDir folder;
    QProcess process;
    int port = 0;

    Server()
    {
        QFile package(folder.filePath("quelvo2016.zip"));
        if (package.open(QIODevice::WriteOnly)) {
            QByteArray block(1024 * 1024, '\0');
            for (int i = 0; i < block.size(); ++i)
                block[i] = char((unsigned(i) * 2654435761u) >> 24);
            for (qint64 written = 0; written < PackageSize; written += block.size())
                package.write(block);
        }
        package.close();
        process.start("/usr/bin/python3", {QStringLiteral(QUELVO_SOURCE_DIR) + "/tests/update/versionserver.py",
                                           folder.path()});
        process.waitForStarted(5000);
        for (int i = 0; i < 100 && !process.canReadLine(); ++i)
            process.waitForReadyRead(100);
        port = process.readLine().trimmed().toInt();
    }
    ~Server()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QString url() const { return QString("http://127.0.0.1:%1/download/quelvo2016.zip").arg(port); }
};

Server& server()
{
    static Server instance;
    return instance;
}

QTemporaryDir& output()
{
    static QTemporaryDir folder;
    return folder;
}

void BM_Method(benchmark::State& state)
{
    const int method = int(state.range(0));
    if (server().port <= 0) {
        state.SkipWithError("servidor local não iniciou");
        return;
    }
    QNetworkAccessManager client;
    const QString path = output().filePath(QString("metodo%1.zip").arg(method));
    long growthKb = 0;
    for (auto _ : state) {
        PackageDownload download(method, &client);
        QEventLoop loop;
        DownloadResult result;
        const long before = ResidentKiB();
        long peak = before;
        QObject::connect(&download, &PackageDownload::progress, [&] { peak = std::max(peak, ResidentKiB()); });
        QObject::connect(&download, &PackageDownload::finished, [&](const DownloadResult& r) {
            peak = std::max(peak, ResidentKiB());
            result = r;
            loop.quit();
        });
        download.start(QUrl(server().url()), path);
        loop.exec();
        growthKb = std::max(growthKb, peak - before);
        if (result.status != DownloadResult::Status::Completed || QFileInfo(path).size() != PackageSize) {
            state.SkipWithError("download incompleto");
            return;
        }
    }
    state.counters["rss_growth_mb"] = double(growthKb) / 1024.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * PackageSize);
}
BENCHMARK(BM_Method)->Arg(3)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_CurlCommand(benchmark::State& state)
{
    const QString path = output().filePath("curl.zip");
    for (auto _ : state) {
        if (QProcess::execute("curl", {"-s", "-o", path, server().url()}) != 0
            || QFileInfo(path).size() != PackageSize) {
            state.SkipWithError("curl falhou");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PackageSize);
}
BENCHMARK(BM_CurlCommand)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
