// The update window against a real HTTP server on loopback: the access switch,
// the question for each release, the three methods with good and bad
// transfers, "Cancelar", and the install after a download.
#include "update/tfatualizarversao.h"

#include "app/actionwindows.h"
#include "app/programwindows.h"
#include "core/productinfo.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "recordingmessages.h"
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

VersionServer::VersionServer()
{
    const QString script = qEnvironmentVariable("QUELVO_SOURCE_DIR") + "/tests/update/versionserver.py";
    m_process.start("/usr/bin/python3", {script, m_folder.path()});
    if (!m_process.waitForStarted(5000))
        return;
    for (int i = 0; i < 100 && !m_process.canReadLine(); ++i)
        m_process.waitForReadyRead(100);
    m_port = m_process.readLine().trimmed().toInt();
}

VersionServer::~VersionServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();   // its own pid
        m_process.waitForFinished(5000);
    }
}

QString VersionServer::site(const QString& mode) const
{
    return QString("127.0.0.1:%1%2").arg(m_port).arg(mode);
}

void VersionServer::publish(const QString& name, const QByteArray& content) const
{
    QFile file(m_folder.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QStringList VersionServer::requests() const
{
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
    void questionForEachRelease_data();
    void questionForEachRelease();
    void methods_data();
    void methods();
    void cancelDuringDownload_data();
    void cancelDuringDownload();
    void closeDuringDownload_data() { cancelDuringDownload_data(); }
    void closeDuringDownload();
    void installAfterDownload_data();
    void installAfterDownload();

private:
    // Runs one check with the window; false when it did not end in time.
    bool check(TfAtualizarVersao& window);
    QByteArray package(const QStringList& names) const;

    std::unique_ptr<VersionServer> m_server;
    std::unique_ptr<QTemporaryDir> m_app;
    QByteArray m_bigBody;
};

void UpdateWindowTest::initTestCase()
{
    m_server = std::make_unique<VersionServer>();
    QVERIFY(m_server->running());
    m_bigBody.resize(600 * 1024);
    for (int i = 0; i < m_bigBody.size(); ++i)
        m_bigBody[i] = char((unsigned(i) * 7919u) >> 3);
}

void UpdateWindowTest::init()
{
    m_app = std::make_unique<QTemporaryDir>();
    AppFolder = m_app->path() + "/";
    TempFolder = AppFolder + "Temp/";
    QDir().mkpath(TempFolder);
    IniWriteString(UxPreferencesPath(), "Internet", "Site Desenvolvedor", "http://" + m_server->site() + "/");
    IniWriteString(UxPreferencesPath(), "Internet", "Desabilitar Acesso", "N");
    m_server->publish("ProductVersion.txt", "[quelvo2016]\nVersion=16.2.0.0\nRelease=4.1\n");
    m_server->publish("quelvo2016.zip", m_bigBody);
    QFile::remove(m_server->folder() + "/requests.log");
    TfAtualizarVersao::CloseChildWindows() = [] {};
    TfAtualizarVersao::EndProgram() = [] {};
}

void UpdateWindowTest::cleanup()
{
    m_app.reset();
}

bool UpdateWindowTest::check(TfAtualizarVersao& window)
{
    QSignalSpy ended(&window, &TfAtualizarVersao::checkEnded);
    window.btnVerificar->click();
    return !ended.isEmpty() || ended.wait(30000);
}

QByteArray UpdateWindowTest::package(const QStringList& names) const
{
    // The fake installer writes "ran" beside itself.
    QString script = "import zipfile,sys,io\nb=io.BytesIO()\nz=zipfile.ZipFile(b,'w')\n";
    for (const QString& name : names)
        script += QString("z.writestr(zipfile.ZipInfo('%1'),'#!/bin/sh\\necho ran > \"$(dirname \"$0\")/ran.txt\"\\n')\n").arg(name);
    script += "z.close()\nsys.stdout.buffer.write(b.getvalue())\n";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script});
    python.waitForFinished(10000);
    return python.readAllStandardOutput();
}

void UpdateWindowTest::openedByItsAction()
{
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
    IniWriteString(UxPreferencesPath(), "Operacional", "VersionMethod", "3");
    IniWriteString(UxPreferencesPath(), "Interface", "Download Folder", AppFolder + "Baixados");
    {
        TfAtualizarVersao window;
        window.show();
        QVERIFY(window.rbMetodo3->isChecked());
        QVERIFY(window.cbInstalar->isChecked());
        QVERIFY(!window.lblProgresso->isVisible() && !window.pbProgresso->isVisible());
        const QString folder = AppFolder + "Baixados";
        QCOMPARE(window.mmInstrucoes->toPlainText().split('\n'), InstructionLines(folder, true));
        window.cbInstalar->click();
        QCOMPARE(window.mmInstrucoes->toPlainText().split('\n'), InstructionLines(folder, false));
        window.rbMetodo2->setChecked(true);
        window.btnSair->click();
    }
    QCOMPARE(IniReadString(UxPreferencesPath(), "Operacional", "VersionMethod", ""), "2");
}

void UpdateWindowTest::accessSwitchOff()
{
    IniWriteString(UxPreferencesPath(), "Internet", "Desabilitar Acesso", "s");
    RecordingMessages messages;
    TfAtualizarVersao window;
    window.show();
    QVERIFY(check(window));
    QCOMPARE(messages.texts, QStringList{AccessDisabledMessage()});
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(IniReadString(UxPreferencesPath(), "Internet", "Desabilitar Acesso", ""), "S");
}

void UpdateWindowTest::questionForEachRelease_data()
{
    QTest::addColumn<QString>("versionFile");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("defaultYes");
    QTest::addColumn<bool>("downloaded");
    const QString same = "Sua versão (16.1.0.0) está atualizada.\r\nDeseja baixar assim mesmo ?";
    const QString newer = "Sua versão atual é a 16.1.0.0.\r\nDeseja baixar a versão mais recente 17.0.0.0?";
    const QString older = "Sua versão atual é a 16.1.0.0.\r\nDeseja baixar a versão menos recente 15.0.0.0?";
    const QString notChecked = "Não foi possível verificar a versão!";
    QTest::newRow("equal, no") << "[quelvo2016]\nVersion=16.1.0.0\nRelease=4.0\n" << false << QStringList{same} << false << false;
    QTest::newRow("equal, yes downloads without a second question")
        << "[quelvo2016]\nVersion=16.1.0.0\nRelease=4.0\n" << true << QStringList{same} << false << true;
    QTest::newRow("10.0 is newer") << "[quelvo2016]\nVersion=17.0.0.0\nRelease=10.0\n" << true << QStringList{newer} << true << true;
    QTest::newRow("older, no") << "[quelvo2016]\nVersion=15.0.0.0\nRelease=3.9\n" << false << QStringList{older} << false << false;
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
    window.cbInstalar->setChecked(false);
    QVERIFY(check(window));
    QCOMPARE(messages.texts, texts);
    if (!messages.questionDefaults.isEmpty())
        QCOMPARE(messages.questionDefaults.first(), defaultYes);
    QCOMPARE(QFile::exists(TempFolder + "quelvo2016.zip"), downloaded);
    QVERIFY(!QFile::exists(TempFolder + "ProductVersion.txt"));
    QCOMPARE(window.lblProgresso->text(), downloaded ? "Download concluído." : "");
}

void UpdateWindowTest::methods_data()
{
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
        QTest::newRow("method " + m + ", package 404") << method << "/missing" << failed << "404";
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
        QCOMPARE(messages.texts.size(), 1);   // the question only
    else
        QVERIFY2(messages.last().contains(message), qPrintable(messages.texts.join(" | ")));
    const bool complete = label == "Download concluído.";
    QCOMPARE(QFile::exists(package), complete);
    QVERIFY(!QFile::exists(package + ".part"));
    if (complete) {
        QFile file(package);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == m_bigBody);
    }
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
    auto* window = new TfAtualizarVersao;
    QPointer<TfAtualizarVersao> guard(window);
    window->show();
    window->SelectMethod(method);
    bool closing = false;
    // "Sair" while the package arrives, then the window is released as its caller does.
    QObject::connect(window->pbProgresso, &QProgressBar::valueChanged, window, [&](int value) {
        if (value > 0 && !closing) {
            closing = true;
            QTimer::singleShot(0, [&] {
                guard->btnSair->click();
                delete guard.data();
            });
        }
    });
    window->btnVerificar->click();
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 20000);
    QTest::qWait(300);   // anything the transfer still had queued arrives now
    QVERIFY(!QFile::exists(TempFolder + "quelvo2016.zip"));
    QVERIFY(!QFile::exists(TempFolder + "quelvo2016.zip.part"));
    QCOMPARE(IniReadString(UxPreferencesPath(), "Operacional", "VersionMethod", ""), QString::number(method));
}

void UpdateWindowTest::installAfterDownload_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("sha256Right");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("message");
    QTest::newRow("installer runs") << QStringList{"Setup-quelvo2016-servidor.exe", "leiame.txt"} << true << true << "";
    QTest::newRow("entry outside the folder")
        << QStringList{"Setup-quelvo2016-servidor.exe", "../fora.txt"} << true << false << "fora da pasta";
    QTest::newRow("checksum mismatch") << QStringList{"Setup-quelvo2016-servidor.exe"} << false << false
                                       << "não confere";
    QTest::newRow("no installer") << QStringList{"leiame.txt"} << true << false
                                  << "Programa de instalação não disponível!";
}

void UpdateWindowTest::installAfterDownload()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, sha256Right);
    QFETCH(bool, installed);
    QFETCH(QString, message);
    const QByteArray zip = package(entries);
    QVERIFY(!zip.isEmpty());
    m_server->publish("quelvo2016.zip", zip);
    const QByteArray sum = sha256Right ? QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex()
                                       : QByteArray(64, '0');
    m_server->publish("ProductVersion.txt", "[quelvo2016]\nVersion=17.0.0.0\nRelease=5.0\nSHA256=" + sum + "\n");
    int closed = 0, ended = 0;
    TfAtualizarVersao::CloseChildWindows() = [&] { ++closed; };
    TfAtualizarVersao::EndProgram() = [&] { ++ended; };
    RecordingMessages messages;
    messages.answers = {true, true};
    TfAtualizarVersao window;
    window.show();
    window.SelectMethod(2);
    QVERIFY(check(window));
    const QString ran = TempFolder + "ran.txt";
    if (installed) {
        QCOMPARE(messages.texts.value(1), "Deseja instalar agora a nova versão?\r\n(A aplicação será fechada automaticamente).");
        QCOMPARE(messages.questionDefaults.value(1), true);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 10000);
        QCOMPARE(closed, 1);
        QCOMPARE(ended, 1);
        QCOMPARE(IniReadString(UxPreferencesPath(), "Operacional", "VersionMethod", ""), "2");
        return;
    }
    QVERIFY2(messages.last().contains(message), qPrintable(messages.texts.join(" | ")));
    QTest::qWait(200);
    QVERIFY(!QFile::exists(ran));
    QVERIFY(!QFile::exists(m_app->path() + "/fora.txt"));
    QCOMPARE(ended, 0);
}

QUELVO_TEST(UpdateWindowTest)
#include "updatewindow_test.moc"
