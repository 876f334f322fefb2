// The update window against real servers on loopback (plain http, and https with
// a certificate from the tests' own authority): the access switch, the limits of
// the version file, the question for each release, the three methods with good
// and bad transfers, "Cancelar", the signature of every package and the install.
#include "update/tfatualizarversao.h"

#include "app/actionwindows.h"
#include "app/programwindows.h"
#include "core/productinfo.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "recordingmessages.h"
#include "testrelease.h"
#include "testregistry.h"
#include "versionserver.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QPointer>

#include <memory>

// ---- the server ----

VersionServer::VersionServer(const QString& certificate, const QString& key)
    : m_scheme(certificate.isEmpty() ? "http" : "https")
{
    // Starts tests/update/versionserver.py over this server's folder, passing the certificate and
    // key only for https, and takes the first line the script prints as the port. The scheme was
    // already chosen from whether a certificate was given.
    const QString script = qEnvironmentVariable("QUELVO_SOURCE_DIR") + "/tests/update/versionserver.py";
    QStringList arguments{script, m_folder.path()};
    if (!certificate.isEmpty())
        arguments << certificate << key;
    m_process.start("/usr/bin/python3", arguments);
    if (!m_process.waitForStarted(5000))
        return;
    // Waits at most 100 times 100 ms for that line; if none comes, the port reads 0.
    for (int i = 0; i < 100 && !m_process.canReadLine(); ++i)
        m_process.waitForReadyRead(100);
    m_port = m_process.readLine().trimmed().toInt();
}

VersionServer::~VersionServer()
{
    // Ends the script only while it still runs, then waits up to 5 s for it to go.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();   // its own pid
        m_process.waitForFinished(5000);
    }
}

QString VersionServer::site(const QString& mode) const
{
    return QString("%1://127.0.0.1:%2%3").arg(m_scheme).arg(m_port).arg(mode);
}

void VersionServer::publish(const QString& name, const QByteArray& content) const
{
    // Writes content into the served folder under name. If the file can't be opened, nothing is
    // written and nothing is reported.
    QFile file(m_folder.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QStringList VersionServer::requests() const
{
    // Reads requests.log from the served folder, one entry per line. With no log yet the list is
    // empty, which is how init's removal of the log gives each test a clean count.
    QFile file(m_folder.filePath("requests.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// ---- the tests ----

class UpdateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openedByItsAction();
    void instructionsAndSavedMethod();
    void accessSwitchOff();
    void versionFileRefusedBeforeAnyQuestion_data();
    void versionFileRefusedBeforeAnyQuestion();
    void questionForEachRelease_data();
    void questionForEachRelease();
    void methods_data();
    void methods();
    void cancelDuringDownload_data();
    void cancelDuringDownload();
    // Uses the same three rows as cancelDuringDownload.
    void closeDuringDownload_data() { cancelDuringDownload_data(); }
    void closeDuringDownload();
    void signatures_data();
    void signatures();

private:
    // Runs one check with the window; false when it did not end in time.
    bool check(TfAtualizarVersao& window);
    // Publishes body as the package of release, signed with key (none: unsigned)
    // for signedRelease (default: release) over signedBody (default: body).
    void publish(VersionServer& server, const QByteArray& body, const QString& release,
                 const QString& key = testrelease::TrustedKey(), const QString& signedRelease = QString(),
                 const QByteArray& signedBody = QByteArray()) const;
    QByteArray package(const QJsonArray& entries) const;

    // Three servers share the run: m_server is plain http, m_https has a certificate from
    // m_authority, and m_selfSigned has one nobody trusts. m_app is remade for every test, and
    // m_bigBody is the package body init publishes.
    testrelease::TestAuthority m_authority;
    std::unique_ptr<VersionServer> m_server;
    std::unique_ptr<VersionServer> m_https;
    std::unique_ptr<VersionServer> m_selfSigned;
    std::unique_ptr<QTemporaryDir> m_app;
    QByteArray m_bigBody;
};

void UpdateWindowTest::initTestCase()
{
    // The authority is trusted for the whole process before any server starts, so every download
    // method made later sees it.
    QVERIFY(m_authority.make());
    m_authority.trust();
    m_server = std::make_unique<VersionServer>();
    m_https = std::make_unique<VersionServer>(m_authority.path("server.pem"), m_authority.path("server.key"));
    m_selfSigned = std::make_unique<VersionServer>(m_authority.path("self.pem"), m_authority.path("self.key"));
    QVERIFY(m_server->running() && m_https->running() && m_selfSigned->running());
    // 600 KiB of bytes, each computed from its position; methods() compares the downloaded package
    // with it byte for byte.
    m_bigBody.resize(600 * 1024);
    for (int i = 0; i < m_bigBody.size(); ++i)
        m_bigBody[i] = char((unsigned(i) * 7919u) >> 3);
}

void UpdateWindowTest::init()
{
    // Each test gets a fresh program folder. AppFolder and TempFolder are globals the window
    // reads, so resetting m_app in cleanup removes the downloads.
    m_app = std::make_unique<QTemporaryDir>();
    AppFolder = m_app->path() + "/";
    TempFolder = AppFolder + "Temp/";
    QDir().mkpath(TempFolder);
    // The default site is the plain server with a trailing slash, with access on. The package is
    // release 4.1, signed with the trusted key through publish's default argument.
    IniWriteString(UxPreferencesPath(), "Internet", "Site Desenvolvedor", m_server->site() + "/");
    IniWriteString(UxPreferencesPath(), "Internet", "Desabilitar Acesso", "N");
    publish(*m_server, m_bigBody, "4.1");
    // The log is removed after publishing, so each test's request list starts empty.
    QFile::remove(m_server->folder() + "/requests.log");
    // No-op hooks by default; signatures() swaps in counters to see the install step call each one
    // once.
    TfAtualizarVersao::CloseChildWindows() = [] {};
    TfAtualizarVersao::EndProgram() = [] {};
}

void UpdateWindowTest::cleanup()
{
    m_app.reset();
}

bool UpdateWindowTest::check(TfAtualizarVersao& window)
{
    // The spy exists before the click, so a checkEnded sent before click() returns is already
    // recorded; otherwise it waits up to 30 s for one.
    QSignalSpy ended(&window, &TfAtualizarVersao::checkEnded);
    window.btnVerificar->click();
    return !ended.isEmpty() || ended.wait(30000);
}

void UpdateWindowTest::publish(VersionServer& server, const QByteArray& body, const QString& release,
                               const QString& key, const QString& signedRelease, const QByteArray& signedBody) const
{
    server.publish("ProductVersion.txt", "[quelvo2016]\nVersion=17.0.0.0\nRelease=" + release.toUtf8() + "\n");
    const QString path = server.filePath("quelvo2016.zip");
    // An old signature is removed first, so an unsigned publish can't pick up the previous one.
    QFile::remove(path + ".sig");
    if (!key.isEmpty()) {
        // To sign, signedBody (or body when signedBody is null) is written under the package name
        // and signed there, and then body replaces it. The signature covers one content while the
        // server serves the other, for example a signedBody 100 bytes shorter than body.
        server.publish("quelvo2016.zip", signedBody.isNull() ? body : signedBody);
        QVERIFY(testrelease::Sign(path, signedRelease.isEmpty() ? release : signedRelease, key));
    }
    server.publish("quelvo2016.zip", body);
}

QByteArray UpdateWindowTest::package(const QJsonArray& entries) const
{
    // Builds the zip in a temporary folder and returns its bytes, or an empty array if building or
    // reading failed.
    QTemporaryDir folder;
    const QString path = folder.filePath("pacote.zip");
    if (!testrelease::MakeZip(path, entries))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void UpdateWindowTest::openedByItsAction()
{
    // Registers every program window, then checks that the action acAtualizarVersao yields this
    // window with its title and help context.
    RegisterProgramWindows();
    const ActionWindowFactory factory = ActionWindow("acAtualizarVersao");
    QVERIFY(factory);
    std::unique_ptr<QWidget> window(factory());
    auto* update = qobject_cast<TfAtualizarVersao*>(window.get());
    QVERIFY(update);
    QCOMPARE(update->windowTitle(), "Atualizar Versão - " + ProductInfo.ProductName);
    QCOMPARE(update->HelpContext, 740);
    UnregisterActionWindow("acAtualizarVersao");
    init();   // the registration put the main window's hooks in place: the tests' own again
}

void UpdateWindowTest::instructionsAndSavedMethod()
{
    // The saved method 3 and a download folder in the preferences are what the window shows on
    // opening.
    IniWriteString(UxPreferencesPath(), "Operacional", "VersionMethod", "3");
    IniWriteString(UxPreferencesPath(), "Interface", "Download Folder", AppFolder + "Baixados");
    {
        TfAtualizarVersao window;
        window.show();
        QVERIFY(window.rbMetodo3->isChecked());
        QVERIFY(window.cbInstalar->isChecked());
        // The progress label and bar stay hidden until a download starts.
        QVERIFY(!window.lblProgresso->isVisible() && !window.pbProgresso->isVisible());
        const QString folder = AppFolder + "Baixados";
        // The instructions follow the install box: checked gives InstructionLines(folder, true),
        // unchecked gives the manual form.
        QCOMPARE(window.mmInstrucoes->toPlainText().split('\n'), InstructionLines(folder, true));
        window.cbInstalar->click();
        QCOMPARE(window.mmInstrucoes->toPlainText().split('\n'), InstructionLines(folder, false));
        window.rbMetodo2->setChecked(true);
        // Sair on method 2 must save 2. The read comes after the block, once the window is
        // destroyed.
        window.btnSair->click();
    }
    QCOMPARE(IniReadString(UxPreferencesPath(), "Operacional", "VersionMethod", ""), "2");
}

void UpdateWindowTest::accessSwitchOff()
{
    // A lowercase s still turns access off, and the window writes it back as S.
    IniWriteString(UxPreferencesPath(), "Internet", "Desabilitar Acesso", "s");
    RecordingMessages messages;
    TfAtualizarVersao window;
    window.show();
    QVERIFY(check(window));
    QCOMPARE(messages.texts, QStringList{AccessDisabledMessage()});
    // No request reached the server.
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(IniReadString(UxPreferencesPath(), "Internet", "Desabilitar Acesso", ""), "S");
}

void UpdateWindowTest::versionFileRefusedBeforeAnyQuestion_data()
{
    // All rows are served over https; selfSigned picks the server whose certificate nobody trusts.
    // Every refusal except the empty release adds a reason after the first line.
    QTest::addColumn<QByteArray>("versionFile");
    QTest::addColumn<bool>("selfSigned");
    QTest::addColumn<QString>("message");
    const QString notChecked = "Não foi possível verificar a versão!\r\n";
    // Builds a 100 MB body in memory; the window refuses it for passing 64 KB.
    QTest::newRow("100 MB version file")
        << "[quelvo2016]\nVersion=17\nRelease=4.1\n;" + QByteArray(100 * 1024 * 1024, 'x') + "\n" << false
        << notChecked + "O arquivo de versão publicado passa de 64 KB.";
    QTest::newRow("version of 200 characters") << "[quelvo2016]\nVersion=" + QByteArray(200, '9') + "\nRelease=4.1\n"
                                               << false
                                               << notChecked + "O arquivo de versão publicado não traz um número de versão válido.";
    QTest::newRow("release that is no number") << QByteArray("[quelvo2016]\nVersion=17\nRelease=4.1; rm -rf\n")
                                               << false
                                               << notChecked + "O arquivo de versão publicado não traz um número de versão válido.";
    QTest::newRow("empty release") << QByteArray("[quelvo2016]\nVersion=17\nRelease=\n") << false
                                   << "Não foi possível verificar a versão!";
    QTest::newRow("untrusted certificate") << QByteArray("[quelvo2016]\nVersion=17\nRelease=4.1\n") << true
                                           << notChecked + "O certificado do servidor 127.0.0.1 não é confiável: é autoassinado.";
}

void UpdateWindowTest::versionFileRefusedBeforeAnyQuestion()
{
    QFETCH(QByteArray, versionFile);
    QFETCH(bool, selfSigned);
    QFETCH(QString, message);
    VersionServer& server = selfSigned ? *m_selfSigned : *m_https;
    server.publish("ProductVersion.txt", versionFile);
    // The site is set without a trailing slash here, unlike in init.
    IniWriteString(UxPreferencesPath(), "Internet", "Site Desenvolvedor", server.site());
    RecordingMessages messages;
    // A yes is ready, but no question may be asked: questionDefaults stays empty, and TempFolder
    // holds nothing, not even the version file.
    messages.answers = {true};
    TfAtualizarVersao window;
    window.show();
    QVERIFY(check(window));
    QCOMPARE(messages.texts, QStringList{message});
    QVERIFY(messages.questionDefaults.isEmpty());
    QVERIFY(QDir(TempFolder).isEmpty());
}

void UpdateWindowTest::questionForEachRelease_data()
{
    // Served by the plain server with init's package, signed for release 4.1. answer is the reply
    // to the question, defaultYes is the question's default, and downloaded says whether the
    // package stays in TempFolder.
    QTest::addColumn<QString>("versionFile");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("defaultYes");
    QTest::addColumn<bool>("downloaded");
    const QString same = "Sua versão (16.1.0.0) está atualizada.\r\nDeseja baixar assim mesmo ?";
    const QString newer = "Sua versão atual é a 16.1.0.0.\r\nDeseja baixar a versão mais recente 17.0.0.0?";
    const QString older = "Sua versão atual é a 16.1.0.0.\r\nDeseja baixar a versão menos recente 15.0.0.0?";
    const QString notChecked = "Não foi possível verificar a versão!";
    const QString otherRelease = "O pacote baixado não tem uma assinatura válida e foi recusado.\r\n"
                                 "A assinatura é de outra versão (4.1).";
    QTest::newRow("equal, no") << "[quelvo2016]\nVersion=16.1.0.0\nRelease=4.0\n" << false << QStringList{same} << false << false;
    // The version file says 4.0 while the served package is signed for 4.1. The yes downloads it,
    // and the signature check refuses it as another release.
    QTest::newRow("equal, yes: the signed package is of another release")
        << "[quelvo2016]\nVersion=16.1.0.0\nRelease=4.0\n" << true << QStringList{same, otherRelease} << false << false;
    QTest::newRow("4.1 is newer") << "[quelvo2016]\nVersion=17.0.0.0\nRelease=4.1\n" << true << QStringList{newer} << true << true;
    QTest::newRow("10.0 is newer") << "[quelvo2016]\nVersion=17.0.0.0\nRelease=10.0\n" << false << QStringList{newer} << true << false;
    QTest::newRow("4.0.1 is newer") << "[quelvo2016]\nVersion=17.0.0.0\nRelease=4.0.1\n" << false << QStringList{newer} << true << false;
    QTest::newRow("older, no") << "[quelvo2016]\nVersion=15.0.0.0\nRelease=3.9\n" << false << QStringList{older} << false << false;
    // Without a release, only the failure message appears, whatever the answer.
    QTest::newRow("no release") << "[quelvo2016]\nVersion=17.0.0.0\n" << true << QStringList{notChecked} << false << false;
}

void UpdateWindowTest::questionForEachRelease()
{
    QFETCH(QString, versionFile);
    QFETCH(bool, answer);
    QFETCH(QStringList, texts);
    QFETCH(bool, defaultYes);
    QFETCH(bool, downloaded);
    m_server->publish("ProductVersion.txt", versionFile.toUtf8());
    RecordingMessages messages;
    messages.answers = {answer};
    TfAtualizarVersao window;
    window.show();
    // Install is off, so an accepted package stays in TempFolder.
    window.cbInstalar->setChecked(false);
    QVERIFY(check(window));
    QCOMPARE(messages.texts, texts);
    if (!messages.questionDefaults.isEmpty())
        QCOMPARE(messages.questionDefaults.first(), defaultYes);
    QCOMPARE(QFile::exists(TempFolder + "quelvo2016.zip"), downloaded);
    // The version file and the signature are never left in TempFolder, whatever happened.
    QVERIFY(!QFile::exists(TempFolder + "ProductVersion.txt"));
    QVERIFY(!QFile::exists(TempFolder + "quelvo2016.zip.sig"));
    if (downloaded)
        QCOMPARE(window.lblProgresso->text(), "Download concluído.");
}

void UpdateWindowTest::methods_data()
{
    // Eight server modes for each of the three methods. label is the progress text expected at the
    // end, and message is a piece of the last message shown. Method 3 reports a missing version
    // file as failing to start the download; the other methods report it as failing to check the
    // version.
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");
    const QString failed = "Não foi possível concluir o download!";
    for (int method : {1, 2, 3}) {
        const QByteArray m = QByteArray::number(method);
        const QString noVersion = method == 3 ? "Não foi possível iniciar o processo de download!"
                                              : "Não foi possível verificar a versão!";
        QTest::newRow("method " + m + ", plain") << method << "" << "Download concluído." << "";
        QTest::newRow("method " + m + ", redirect") << method << "/redirect" << "Download concluído." << "";
        QTest::newRow("method " + m + ", chunked") << method << "/chunked" << "Download concluído." << "";
        QTest::newRow("method " + m + ", short") << method << "/short" << "Download incompleto!" << "";
        QTest::newRow("method " + m + ", cut chunked") << method << "/cutchunked" << "Download incompleto!" << "";
        // A redirect loop ends with the failed label and a message containing vezes demais.
        QTest::newRow("method " + m + ", redirect loop") << method << "/loop" << failed << "vezes demais";
        QTest::newRow("method " + m + ", nothing signed") << method << "/missing" << "Pacote recusado!"
                                                        << "O servidor não publicou a assinatura do pacote.";
        QTest::newRow("method " + m + ", no version file") << method << "/nothing" << "" << noVersion;
    }
}

void UpdateWindowTest::methods()
{
    QFETCH(int, method);
    QFETCH(QString, mode);
    QFETCH(QString, label);
    QFETCH(QString, message);
    IniWriteString(UxPreferencesPath(), "Internet", "Site Desenvolvedor", m_server->site(mode));
    RecordingMessages messages;
    messages.answers = {true};
    TfAtualizarVersao window;
    window.show();
    window.cbInstalar->setChecked(false);
    window.SelectMethod(method);
    QVERIFY(check(window));
    const QString package = TempFolder + "quelvo2016.zip";
    QCOMPARE(window.lblProgresso->text(), label);
    if (message.isEmpty())
        QCOMPARE(messages.texts.size(), label.isEmpty() ? 0 : 1);   // the question only
    else
        QVERIFY2(messages.last().contains(message), qPrintable(messages.texts.join(" | ")));
    // Only the completed label counts as a download; then the package exists and equals m_bigBody
    // byte for byte. No .part file is left in any row.
    const bool complete = label == "Download concluído.";
    QCOMPARE(QFile::exists(package), complete);
    QVERIFY(!QFile::exists(package + ".part"));
    if (complete) {
        QFile file(package);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == m_bigBody);
    }
    // For every row, the first request ends in /download/ProductVersion.txt, so nothing else is
    // fetched before the version file.
    QVERIFY(m_server->requests().value(0).endsWith("/download/ProductVersion.txt"));
}

void UpdateWindowTest::cancelDuringDownload_data()
{
    QTest::addColumn<int>("method");
    QTest::newRow("method 1") << 1;
    QTest::newRow("method 2") << 2;
    QTest::newRow("method 3") << 3;
}

void UpdateWindowTest::cancelDuringDownload()
{
    QFETCH(int, method);
    // Served by /slow. Cancelar is clicked from inside the progress bar's valueChanged, at the
    // first value above 0.
    IniWriteString(UxPreferencesPath(), "Internet", "Site Desenvolvedor", m_server->site("/slow"));
    RecordingMessages messages;
    messages.answers = {true};
    TfAtualizarVersao window;
    window.show();
    window.SelectMethod(method);
    // "Cancelar" once the first progress shows: the window answers while the transfer runs.
    QObject::connect(window.pbProgresso, &QProgressBar::valueChanged, &window, [&](int value) {
        if (value > 0)
            window.btnCancelar->click();
    });
    QVERIFY(check(window));
    // Cancelling hides the bar, removes both the package and its .part file, and adds no message
    // after the question.
    QCOMPARE(window.lblProgresso->text(), "Download cancelado!");
    QVERIFY(!window.pbProgresso->isVisible());
    QVERIFY(!QFile::exists(TempFolder + "quelvo2016.zip"));
    QVERIFY(!QFile::exists(TempFolder + "quelvo2016.zip.part"));
    QCOMPARE(messages.texts.size(), 1);   // the question only
}

void UpdateWindowTest::closeDuringDownload()
{
    QFETCH(int, method);
    IniWriteString(UxPreferencesPath(), "Internet", "Site Desenvolvedor", m_server->site("/slow"));
    RecordingMessages messages;
    messages.answers = {true};
    // The window lives on the heap, and guard turns null when it is deleted, which is what the
    // wait below looks for.
    auto* window = new TfAtualizarVersao;
    QPointer<TfAtualizarVersao> guard(window);
    window->show();
    window->SelectMethod(method);
    // closing makes only the first progress value schedule the close, however many values arrive
    // before it runs.
    bool closing = false;
    // "Sair" while the package arrives, then the window is released as its caller does.
    QObject::connect(window->pbProgresso, &QProgressBar::valueChanged, window, [&](int value) {
        if (value > 0 && !closing) {
            closing = true;
            // The click and the delete run from the event loop rather than inside valueChanged, so
            // the window is not deleted while its own progress bar is still sending the signal.
            QTimer::singleShot(0, [&] {
                guard->btnSair->click();
                delete guard.data();
            });
        }
    });
    // check() is not used, because the window is deleted during the transfer.
    window->btnVerificar->click();
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 20000);
    QTest::qWait(300);   // anything the transfer still had queued arrives now
    QVERIFY(!QFile::exists(TempFolder + "quelvo2016.zip"));
    QVERIFY(!QFile::exists(TempFolder + "quelvo2016.zip.part"));
    // The chosen method is still saved when the window closes mid-transfer.
    QCOMPARE(IniReadString(UxPreferencesPath(), "Operacional", "VersionMethod", ""), QString::number(method));
}

void UpdateWindowTest::signatures_data()
{
    // plainHttp picks the plain server; signedRelease is the release written into the signature;
    // message is a piece of the last message, or empty when the package must install.
    QTest::addColumn<bool>("plainHttp");
    QTest::addColumn<QJsonArray>("entries");
    QTest::addColumn<QString>("key");          // "trusted", "other" or "" (unsigned)
    QTest::addColumn<QString>("signedRelease");
    // "", "byte" (one byte changed after signing), "shorter" (signed without its tail),
    // "republished" (the version file publishes the signed release)
    QTest::addColumn<QString>("tamper");
    QTest::addColumn<QString>("message");      // empty: installed
    const QJsonObject installer{{"name", "Setup-quelvo2016-servidor.exe"}};
    const QJsonObject readme{{"name", "leiame.txt"}, {"text", "Quelvo 2016"}};
    const QJsonArray good{installer, readme};
    const QString refused = "O pacote baixado não tem uma assinatura válida e foi recusado.\r\n";
    QTest::newRow("signed and current: installed") << false << good << "trusted" << "4.1" << "" << "";
    QTest::newRow("site typed with http://, signed: installed") << true << good << "trusted" << "4.1" << "" << "";
    QTest::newRow("unsigned") << false << good << "" << "4.1" << ""
                              << refused + "O servidor não publicou a assinatura do pacote.";
    QTest::newRow("site typed with http://, unsigned") << true << good << "" << "4.1" << ""
                                                      << refused + "O servidor não publicou a assinatura do pacote.";
    QTest::newRow("signed by another key") << false << good << "other" << "4.1" << ""
                                           << refused + "A assinatura não foi feita por uma chave confiável.";
    QTest::newRow("changed by one byte") << false << good << "trusted" << "4.1" << "byte"
                                         << refused + "O conteúdo do pacote não confere com o que foi assinado.";
    // A package signed as 3.9 is served where the version file says 4.1, so it is refused as
    // another release.
    QTest::newRow("older signed package presented as newer") << false << good << "trusted" << "3.9" << ""
                                                             << refused + "A assinatura é de outra versão (3.9).";
    // shorter signs the package without its last 100 bytes, so the signed size falls below the
    // served body.
    QTest::newRow("signed size smaller than the body") << false << good << "trusted" << "4.1" << "shorter"
                                                       << refused + "O pacote é maior que o tamanho assinado";
    const QJsonObject bomb{{"name", "zeros.bin"}, {"zeros", 20000000}};
    // republished makes the version file name 4.0, the same as the installed release. Release and
    // signature then agree, yet the package is not newer.
    QTest::newRow("signed, not newer than this program") << false << good << "trusted" << "4.0" << "republished"
                                                         << refused + "A versão assinada (4.0) não é mais recente que a instalada (4.0).";
    // These two rows pass the signature and fail while unpacking, so their messages carry no
    // refusal prefix.
    QTest::newRow("signed zip bomb") << false << QJsonArray{installer, bomb} << "trusted" << "4.1" << ""
                                     << "compressão suspeita";
    const QJsonObject corrupt{{"name", "fim.txt"}, {"corrupt", true}};
    QTest::newRow("signed package with a corrupt last entry") << false << QJsonArray{installer, readme, corrupt}
                                                              << "trusted" << "4.1" << "" << "danificado";
}

void UpdateWindowTest::signatures()
{
    QFETCH(bool, plainHttp);
    QFETCH(QJsonArray, entries);
    QFETCH(QString, key);
    QFETCH(QString, signedRelease);
    QFETCH(QString, tamper);
    QFETCH(QString, message);
    VersionServer& server = plainHttp ? *m_server : *m_https;
    const QByteArray zip = package(entries);
    QVERIFY(!zip.isEmpty());
    QByteArray served = zip;
    QByteArray signedBody = zip;
    // byte flips the lowest bit of the middle byte in the served copy only; the signature was made
    // over the original.
    if (tamper == "byte")
        served[served.size() / 2] = char(served[served.size() / 2] ^ 1);
    if (tamper == "shorter")
        signedBody.chop(100);
    const QString keyPath = key == "trusted" ? testrelease::TrustedKey()
                            : key == "other" ? testrelease::UntrustedKey()
                                             : QString();
    // The version file announces 4.1 unless the row republishes the signed release.
    publish(server, served, tamper == "republished" ? signedRelease : "4.1", keyPath, signedRelease, signedBody);
    IniWriteString(UxPreferencesPath(), "Internet", "Site Desenvolvedor", server.site());
    int closed = 0, ended = 0;
    TfAtualizarVersao::CloseChildWindows() = [&] { ++closed; };
    TfAtualizarVersao::EndProgram() = [&] { ++ended; };
    RecordingMessages messages;
    // Two yeses: one for the download question, one for the install question.
    messages.answers = {true, true};
    for (int method : {1, 2, 3}) {
        if (message.isEmpty() && method > 1)
            break;   // an install ends the program: once is enough
        // Each method starts from an empty TempFolder and fresh answers, since the previous run
        // used them up.
        QDir(TempFolder).removeRecursively();
        QDir().mkpath(TempFolder);
        messages.texts.clear();
        messages.answers = {true, true};
        TfAtualizarVersao window;
        window.show();
        window.SelectMethod(method);
        QVERIFY(check(window));
        const QString ran = TempFolder + "quelvo2016/ran.txt";
        if (message.isEmpty()) {
            // On install, the second message asks to install, and ran.txt appears in the extracted
            // folder within 10 s. Each hook ran exactly once, and leiame.txt holds the row's text.
            QCOMPARE(messages.texts.value(1), "Deseja instalar agora a nova versão?\r\n(A aplicação será fechada automaticamente).");
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 10000);
            QCOMPARE(closed, 1);
            QCOMPARE(ended, 1);
            QFile text(TempFolder + "quelvo2016/leiame.txt");
            QVERIFY(text.open(QIODevice::ReadOnly));
            QCOMPARE(text.readAll(), QByteArray("Quelvo 2016"));
            continue;
        }
        QVERIFY2(messages.last().contains(message), qPrintable(QString::number(method) + ": " + messages.texts.join(" | ")));
        // A short wait lets anything still queued happen before ran.txt and the end hook are
        // checked.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(ran));
        QCOMPARE(ended, 0);
        // A refused package is deleted; one that failed to unpack leaves no folder.
        const QStringList left = QDir(TempFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // A package that failed to unpack may stay, but with no extraction folder beside it. One
        // refused for its signature must be deleted.
        QVERIFY2(left.isEmpty() || left == QStringList{"quelvo2016.zip"}, qPrintable(left.join(", ")));
        if (message.startsWith("O pacote baixado não tem uma assinatura válida"))
            QVERIFY(left.isEmpty());
    }
}

QUELVO_TEST(UpdateWindowTest)
#include "updatewindow_test.moc"
