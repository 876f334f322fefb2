// Every download method against the tests' own https server (a certificate from
// their own authority) and its faults: each fault ends the same way, with the
// same Portuguese text, whatever the method, and never leaves a file behind.
#include "update/packagedownload.h"

#include "testregistry.h"
#include "testrelease.h"
#include "versionserver.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Needed so the Status enum can be a test data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(DownloadResult::Status)

class PackageDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void faults_data();
    void faults();

private:
    testrelease::TestAuthority m_authority;
    std::unique_ptr<VersionServer> m_server;
    std::unique_ptr<VersionServer> m_selfSigned;
    QByteArray m_body;
};

void PackageDownloadTest::initTestCase()
{
    // The server certificates and keys are read from the authority's files after make(), so make()
    // must succeed first.
    QVERIFY(m_authority.make());
    m_authority.trust();
    m_server = std::make_unique<VersionServer>(m_authority.path("server.pem"), m_authority.path("server.key"));
    // A second server with a self-signed certificate serves the untrusted-certificate rows.
    m_selfSigned = std::make_unique<VersionServer>(m_authority.path("self.pem"), m_authority.path("self.key"));
    QVERIFY(m_server->running() && m_selfSigned->running());
    // The body is 300 KiB of bytes taken from the top eight bits of i times a fixed multiplier, so
    // a truncated or shifted copy does not compare equal. For example, i = 1 gives 158 and i = 2
    // gives 60.
    m_body.resize(300 * 1024);
    for (int i = 0; i < m_body.size(); ++i)
        m_body[i] = char((unsigned(i) * 2654435761u) >> 24);
    m_server->publish("quelvo2016.zip", m_body);
    m_selfSigned->publish("quelvo2016.zip", m_body);
    // These setters assign through references, so the values persist for every row. The 2000 ms
    // read limit is why the time-out texts say 2 segundos.
    PackageDownload::connectTimeoutMs() = 5000;
    PackageDownload::readTimeoutMs() = 2000;
}

void PackageDownloadTest::cleanupTestCase()
{
    // The library's constants are put back so later test classes in the same process see the
    // defaults.
    PackageDownload::connectTimeoutMs() = PackageDownload::ConnectTimeoutMs;
    PackageDownload::readTimeoutMs() = PackageDownload::ReadTimeoutMs;
}

void PackageDownloadTest::faults_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("selfSigned");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qint64>("maxSize");
    QTest::addColumn<DownloadResult::Status>("status");
    QTest::addColumn<QString>("text");
    using S = DownloadResult::Status;
    // Each of the 13 rows is made for methods 1, 2 and 3, giving 39 rows. The expected status and
    // text are the same for every method.
    for (int method : {1, 2, 3}) {
        const QByteArray m = "method " + QByteArray::number(method) + ", ";
        // mode is passed to the server's site() to build the URL; maxSize is -1 in every row but
        // the two size-limit rows.
        QTest::newRow(m + "whole") << method << false << "" << qint64(-1) << S::Completed << "";
        QTest::newRow(m + "redirected once") << method << false << "/redirect" << qint64(-1) << S::Completed << "";
        QTest::newRow(m + "chunked") << method << false << "/chunked" << qint64(-1) << S::Completed << "";
        QTest::newRow(m + "cut body") << method << false << "/short" << qint64(-1) << S::Incomplete
                                      << "O servidor 127.0.0.1 interrompeu o envio antes do fim do arquivo.";
        QTest::newRow(m + "cut chunked body") << method << false << "/cutchunked" << qint64(-1) << S::Incomplete
                                              << "O servidor 127.0.0.1 interrompeu o envio antes do fim do arquivo.";
        QTest::newRow(m + "silent server") << method << false << "/silent" << qint64(-1) << S::Failed
                                           << "O servidor 127.0.0.1 não respondeu em 2 segundos.";
        QTest::newRow(m + "time-out in the body") << method << false << "/stall" << qint64(-1) << S::Failed
                                                  << "O servidor 127.0.0.1 parou de enviar o arquivo por 2 segundos.";
        QTest::newRow(m + "closed without an answer") << method << false << "/closed" << qint64(-1) << S::Failed
                                                      << "O servidor 127.0.0.1 encerrou a conexão sem responder.";
        QTest::newRow(m + "redirect loop") << method << false << "/loop" << qint64(-1) << S::Failed
                                           << "O servidor 127.0.0.1 redirecionou o pedido vezes demais.";
        QTest::newRow(m + "not found") << method << false << "/missing" << qint64(-1) << S::Failed
                                       << "O arquivo não foi encontrado no servidor 127.0.0.1 (erro HTTP 404).";
        QTest::newRow(m + "untrusted certificate") << method << true << "" << qint64(-1) << S::Failed
                                                   << "O certificado do servidor 127.0.0.1 não é confiável: é autoassinado.";
        // The 1000-byte limit is far below the 300 KiB body, whether the size is sent up front or
        // only found while the chunks arrive.
        QTest::newRow(m + "larger than allowed") << method << false << "" << qint64(1000) << S::Failed
                                                 << "O arquivo enviado pelo servidor 127.0.0.1 passa do tamanho permitido (1000 bytes).";
        QTest::newRow(m + "larger than allowed, chunked") << method << false << "/chunked" << qint64(1000) << S::Failed
                                                          << "O arquivo enviado pelo servidor 127.0.0.1 passa do tamanho permitido (1000 bytes).";
    }
}

void PackageDownloadTest::faults()
{
    QFETCH(int, method);
    QFETCH(bool, selfSigned);
    QFETCH(QString, mode);
    QFETCH(qint64, maxSize);
    QFETCH(DownloadResult::Status, status);
    QFETCH(QString, text);
    // Each row gets a fresh folder and network manager, so no file or connection carries over
    // between rows.
    QTemporaryDir folder;
    const QString path = folder.filePath("quelvo2016.zip");
    QNetworkAccessManager client;
    PackageDownload download(method, &client);
    download.setMaxSize(maxSize);
    QSignalSpy finished(&download, &PackageDownload::finished);
    const VersionServer& server = selfSigned ? *m_selfSigned : *m_server;
    download.start(QUrl(server.site(mode) + "/download/quelvo2016.zip"), path);
    // 30 seconds is well above the 5-second connect and 2-second read limits, so every fault row
    // finishes before the wait ends.
    QVERIFY(finished.wait(30000));
    // The first argument of the first finished signal holds the DownloadResult.
    const auto result = finished.first().first().value<DownloadResult>();
    QCOMPARE(result.status, status);
    QCOMPARE(result.error, text);
    // The target file must exist exactly when the status is Completed, and the .part file must be
    // gone in every case.
    QCOMPARE(QFile::exists(path), status == DownloadResult::Status::Completed);
    QVERIFY(!QFile::exists(path + ".part"));
    if (status == DownloadResult::Status::Completed) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A completed download must match the published body byte for byte.
        QVERIFY(file.readAll() == m_body);
    }
}

// The registered name is the class name, which is the name testmain matches on the command line.
QUELVO_TEST(PackageDownloadTest)
#include "packagedownload_test.moc"
