// The update's work on a 50 MB package: downloading it from a loopback https
// server (a certificate from the bench's own authority) by each of the three
// methods, with "curl -o" on the same URL for comparison; checking its
// signature; unpacking it, with "unzip" on the same file for comparison.
// rss_growth_mb: how much the resident memory grew during one transfer.
#include "residentsize.h"
#include "update/packagedownload.h"
#include "update/packagefiles.h"
#include "update/releasesignature.h"

#include "../tests/update/testrelease.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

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

// Size of the generated package in bytes (50 MiB). Every benchmark checks its transfers against it
// and reports its throughput from it.
constexpr qint64 PackageSize = 50LL * 1024 * 1024;


// The tests' version server over https, serving a 50 MB package; ended by its pid.
struct Server {
    // Made and trusted in the constructor before anything else. Its ca.pem lets curl verify the
    // server, and its server.pem and server.key are passed to the script.
    testrelease::TestAuthority authority;
    // Holds the package and, later, the signing key and the .sig file that BM_SignatureCheck
    // writes.
    QTemporaryDir folder;
    QProcess process;
    // Stays 0 when the authority can't be made or the script prints no port line, and every
    // download benchmark skips in that case.
    int port = 0;

    Server()
    {
        if (!authority.make())
            return;
        authority.trust();
        QFile package(folder.filePath("quelvo2016.zip"));
        if (package.open(QIODevice::WriteOnly)) {
            // The 1 MiB block is filled once from its byte index and then written 50 times, which
            // gives exactly PackageSize bytes.
            QByteArray block(1024 * 1024, '\0');
            for (int i = 0; i < block.size(); ++i)
                block[i] = char((unsigned(i) * 2654435761u) >> 24);
            for (qint64 written = 0; written < PackageSize; written += block.size())
                package.write(block);
        }
        package.close();
        // The script's first output line is read as its port, and the loop below waits up to 100 ×
        // 100 ms for that line.
        process.start("/usr/bin/python3", {QStringLiteral(QUELVO_SOURCE_DIR) + "/tests/update/versionserver.py",
                                           folder.path(), authority.path("server.pem"), authority.path("server.key")});
        process.waitForStarted(5000);
        for (int i = 0; i < 100 && !process.canReadLine(); ++i)
            process.waitForReadyRead(100);
        // toInt yields 0 when no line arrived, which leaves the server marked as not started.
        port = process.readLine().trimmed().toInt();
    }
    ~Server()
    {
        // Kills the script and waits up to 5 s for it to end.
        process.kill();
        process.waitForFinished(5000);
    }
    QString url() const { return QString("https://127.0.0.1:%1/download/quelvo2016.zip").arg(port); }
};

Server& server()
{
    // Built on first use, so the server starts and the package is written only when a benchmark
    // needs them. It is shared by all benchmarks and destroyed at exit.
    static Server instance;
    return instance;
}

QTemporaryDir& output()
{
    // One folder for all outputs, removed with its contents at exit. Each benchmark writes its own
    // file name inside it.
    static QTemporaryDir folder;
    return folder;
}

void BM_Method(benchmark::State& state)
{
    // The PackageDownload method number, run as 3, 2 and 1 by the registration below.
    const int method = int(state.range(0));
    if (server().port <= 0) {
        state.SkipWithError("servidor local não iniciou");
        return;
    }
    QNetworkAccessManager client;
    const QString path = output().filePath(QString("metodo%1.zip").arg(method));
    long growthKb = 0;
    for (auto _ : state) {
        // A fresh download object and event loop are made for each iteration, and the loop returns
        // when finished fires.
        PackageDownload download(method, &client);
        QEventLoop loop;
        DownloadResult result;
        const long before = ResidentKiB();
        long peak = before;
        // Resident size is sampled on each progress signal and once at the end, so peak - before
        // is the largest growth seen at those points, not a continuous maximum.
        QObject::connect(&download, &PackageDownload::progress, [&] { peak = std::max(peak, ResidentKiB()); });
        QObject::connect(&download, &PackageDownload::finished, [&](const DownloadResult& r) {
            peak = std::max(peak, ResidentKiB());
            result = r;
            loop.quit();
        });
        download.start(QUrl(server().url()), path);
        loop.exec();
        // Keeps the growth of the worst iteration, reported below in MiB.
        growthKb = std::max(growthKb, peak - before);
        // A download counts only when it reports Completed and the file has exactly PackageSize
        // bytes.
        if (result.status != DownloadResult::Status::Completed || QFileInfo(path).size() != PackageSize) {
            state.SkipWithError("download incompleto");
            return;
        }
    }
    state.counters["rss_growth_mb"] = double(growthKb) / 1024.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * PackageSize);
}
// Five timed downloads per method, measured on wall-clock time because the work is mostly waiting
// on the network.
BENCHMARK(BM_Method)->Arg(3)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_CurlCommand(benchmark::State& state)
{
    const QString path = output().filePath("curl.zip");
    for (auto _ : state) {
        // --cacert names the bench's own authority so curl accepts the loopback server's
        // certificate. A non-zero exit or a short file stops the benchmark.
        if (QProcess::execute("curl", {"-s", "--cacert", server().authority.path("ca.pem"), "-o", path, server().url()}) != 0
            || QFileInfo(path).size() != PackageSize) {
            state.SkipWithError("curl falhou");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PackageSize);
}
BENCHMARK(BM_CurlCommand)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The 50 MB package signed by a key of the bench's own: the whole check the
// window makes (the signature file read, the signature, the size and SHA-256).
void BM_SignatureCheck(benchmark::State& state)
{
    const QString package = server().folder.filePath("quelvo2016.zip");
    const QString key = server().folder.filePath("release.pem");
    // The key and the signature are made once before timing, by the openssl tool and the release
    // script. The check below reads package + ".sig" as the signature file.
    if (!testrelease::Run("openssl", {"genpkey", "-algorithm", "ed25519", "-out", key})
        || !testrelease::Run(QStringLiteral(QUELVO_SOURCE_DIR) + "/scripts/sign-release.sh", {package, "4.1", key})) {
        state.SkipWithError("assinatura não criada");
        return;
    }
    // The raw Ed25519 public key is 32 bytes, read from the generated private key. It is the only
    // key passed to CheckSignature.
    QByteArray publicKey(32, '\0');
    std::FILE* pem = std::fopen(QFile::encodeName(key).constData(), "r");
    EVP_PKEY* pair = pem ? PEM_read_PrivateKey(pem, nullptr, nullptr, nullptr) : nullptr;
    size_t length = 32;
    EVP_PKEY_get_raw_public_key(pair, reinterpret_cast<unsigned char*>(publicKey.data()), &length);
    EVP_PKEY_free(pair);
    if (pem)
        std::fclose(pem);
    QFile signatureFile(package + ".sig");
    signatureFile.open(QIODevice::ReadOnly);
    const QByteArray text = signatureFile.readAll();
    // Each iteration repeats the parsing, the signature check and the whole package check, so the
    // timing includes hashing the full package.
    for (auto _ : state) {
        SignedRelease signedRelease;
        if (!ParseSignatureFile(text, "quelvo2016", &signedRelease)
            || CheckSignature(signedRelease, "quelvo2016", "4.1", "4.0", {publicKey}) != SignatureProblem::None
            || CheckPackage(package, signedRelease) != SignatureProblem::None) {
            state.SkipWithError("assinatura recusada");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PackageSize);
}
BENCHMARK(BM_SignatureCheck)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// A 50 MB update package as the release makes it: a stored .deb and the installer.
const QString& UnpackZip()
{
    // Built once, on the first call. Python writes a stored (uncompressed) zip holding the 50 MiB
    // file as the .deb entry plus a one-line shell script, so both unpack benchmarks read the same
    // archive.
    static const QString path = [] {
        const QString zip = output().filePath("pacote.zip");
        const QString script = "import sys,zipfile\n"
                               "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_STORED)\n"
                               "z.write(sys.argv[2],'quelvo2016_16.1.0.0_amd64.deb')\n"
                               "z.writestr('Setup-quelvo2016-servidor.exe','#!/bin/sh\\n')\n"
                               "z.close()\n";
        testrelease::Run("/usr/bin/python3", {"-c", script, zip, server().folder.filePath("quelvo2016.zip")});
        return zip;
    }();
    return path;
}

void BM_Unpack(benchmark::State& state)
{
    // Every iteration unpacks into the same target. The third argument passes 100 MiB, twice the
    // package size.
    const QString target = output().filePath("desempacotado/quelvo2016");
    for (auto _ : state) {
        QString error;
        if (!ExtractPackage(UnpackZip(), target, PackageSize * 2, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PackageSize);
}
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_UnzipCommand(benchmark::State& state)
{
    const QString target = output().filePath("unzip");
    for (auto _ : state) {
        // -o overwrites the previous iteration's files without asking, and -q silences the
        // listing.
        if (QProcess::execute("unzip", {"-q", "-o", UnpackZip(), "-d", target}) != 0) {
            state.SkipWithError("unzip falhou");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PackageSize);
}
BENCHMARK(BM_UnzipCommand)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before BM_Method uses QNetworkAccessManager and
    // QEventLoop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
