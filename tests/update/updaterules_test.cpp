// The update's rules without a window: the server's URLs, the version file,
// releases compared as numbers, the question asked and the package on disk.
#include "update/packagefiles.h"
#include "update/updaterules.h"

#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class UpdateRulesTest : public QObject {
    Q_OBJECT
private slots:
    void urlsOfTheServer_data();
    void urlsOfTheServer();
    void versionFile_data();
    void versionFile();
    void questionBeforeDownload_data();
    void questionBeforeDownload();
    void instructionsHaveTenLines();
    void checksum();
    void extraction_data();
    void extraction();
};

void UpdateRulesTest::urlsOfTheServer_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    const QString plain = "http://quelvo.example/download/ProductVersion.txt";
    QTest::newRow("bare host") << "quelvo.example" << plain;
    QTest::newRow("http and slash") << "http://quelvo.example/" << plain;
    QTest::newRow("blanks and backslash") << "  quelvo.example\\ " << plain;
    QTest::newRow("http only") << "http://quelvo.example" << plain;
    QTest::newRow("https kept") << "https://quelvo.example/" << "https://quelvo.example/download/ProductVersion.txt";
    QTest::newRow("port and path") << "127.0.0.1:8080/quelvo" << "http://127.0.0.1:8080/quelvo/download/ProductVersion.txt";
}

void UpdateRulesTest::urlsOfTheServer()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    QCOMPARE(UpdateFileUrl(address, VersionFileName), url);
}

void UpdateRulesTest::versionFile_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("hasRelease");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("sha256");
    QTest::newRow("both keys") << "[quelvo2016]\nVersion=16.2.0.0\nRelease=4.1\n" << true << "16.2.0.0" << "4.1" << "";
    QTest::newRow("with checksum") << "[quelvo2016]\r\nRelease=5\r\nSHA256=AB12\r\n" << true << "0" << "5" << "AB12";
    QTest::newRow("no release") << "[quelvo2016]\nVersion=16.2.0.0\n" << false << "16.2.0.0" << "0" << "";
    QTest::newRow("other product") << "[outro]\nVersion=1\nRelease=9\n" << false << "0" << "0" << "";
    QTest::newRow("html page") << "<html><body>Not found</body></html>" << false << "0" << "0" << "";
}

void UpdateRulesTest::versionFile()
{
    QFETCH(QString, content);
    QFETCH(bool, hasRelease);
    QFETCH(QString, version);
    QFETCH(QString, release);
    QFETCH(QString, sha256);
    QTemporaryDir folder;
    const QString path = folder.filePath(VersionFileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
    file.close();
    const ServerVersion read = ReadVersionFile(path, "quelvo2016");
    QVERIFY(read.read);
    QCOMPARE(read.hasRelease, hasRelease);
    QCOMPARE(read.version, version);
    QCOMPARE(read.release, release);
    QCOMPARE(read.sha256, sha256);
    QVERIFY(!ReadVersionFile(folder.filePath("nenhum.txt"), "quelvo2016").read);
}

void UpdateRulesTest::questionBeforeDownload_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("defaultYes");
    const QString older = "Sua versão atual é a 16.1.0.0.\r\nDeseja baixar a versão menos recente V?";
    const QString newer = "Sua versão atual é a 16.1.0.0.\r\nDeseja baixar a versão mais recente V?";
    const QString same = "Sua versão (16.1.0.0) está atualizada.\r\nDeseja baixar assim mesmo ?";
    QTest::newRow("equal") << "4.0" << same << false;
    QTest::newRow("equal, trailing zero part") << "4.0.0" << same << false;
    QTest::newRow("10.0 is newer than 4.0") << "10.0" << newer << true;
    QTest::newRow("4.10 is newer than 4.9 too") << "4.10" << newer << true;
    QTest::newRow("newer minor") << "4.1" << newer << true;
    QTest::newRow("older") << "3.9" << older << false;
    QTest::newRow("missing reads 0") << "0" << older << false;
}

void UpdateRulesTest::questionBeforeDownload()
{
    QFETCH(QString, server);
    QFETCH(QString, text);
    QFETCH(bool, defaultYes);
    const UpdateQuestion question = UpdateQuestionFor(server, "V", "4.0", "16.1.0.0");
    QCOMPARE(question.text, text);
    QCOMPARE(question.defaultYes, defaultYes);
    QCOMPARE(CompareReleases("4.9", "4.10"), -1);
    QCOMPARE(CompareReleases("4.0b", "4.0a"), 1);
}

void UpdateRulesTest::instructionsHaveTenLines()
{
    const QStringList manual = InstructionLines("/tmp/Baixados", false);
    const QStringList automatic = InstructionLines("/tmp/Baixados", true);
    QCOMPARE(manual.size(), 10);
    QCOMPARE(automatic.size(), 10);
    QCOMPARE(manual[7], "2) Entre na pasta /tmp/Baixados.");
    QCOMPARE(manual[9], "4) Execute o programa instalador Setup-quelvo2016-servidor.exe.");
    QCOMPARE(automatic[0], "O pacote de instalação quelvo2016.zip será baixado e descompactado na pasta: ");
    QCOMPARE(ProgressText(512, 1024), "Download em ... 50%");
    QCOMPARE(DownloadFolderOf("", "/tmp/q/"), "/tmp/q/");
    QCOMPARE(DownloadFolderOf(" /home/u/Baixados ", "/tmp/q/"), "/home/u/Baixados/");
}

void UpdateRulesTest::checksum()
{
    QTemporaryDir folder;
    QFile file(folder.filePath("p.zip"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    const QString abc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    QVERIFY(Sha256Matches(file.fileName(), abc));
    QVERIFY(Sha256Matches(file.fileName(), abc.toLower()));
    QVERIFY(!Sha256Matches(file.fileName(), "00" + abc.mid(2)));
    QVERIFY(!Sha256Matches(folder.filePath("none.zip"), abc));
}

// Builds a zip with Python's zipfile, which writes any entry name asked for.
static bool MakeZip(const QString& path, const QStringList& names)
{
    QString script = "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n";
    for (QString name : names) {
        name.replace("\\", "\\\\");
        script += QString("i=zipfile.ZipInfo(%1)\ni.external_attr=(0o755 if %1.endswith('.exe') else 0o644)<<16\n"
                          "z.writestr(i,'#!/bin/sh\\necho ran > \"$(dirname \"$0\")/ran.txt\"\\n')\n")
                      .arg("'" + name + "'");
    }
    script += "z.close()\n";
    return QProcess::execute("/usr/bin/python3", {"-c", script, path}) == 0;
}

void UpdateRulesTest::extraction_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("installer and a subfolder") << QStringList{"Setup-quelvo2016-servidor.exe", "docs/leiame.txt"} << true;
    QTest::newRow("parent entry") << QStringList{"Setup-quelvo2016-servidor.exe", "../fora.txt"} << false;
    QTest::newRow("parent inside a path") << QStringList{"a/../../fora.txt"} << false;
    QTest::newRow("absolute") << QStringList{"/tmp/fora.txt"} << false;
    QTest::newRow("backslash parent") << QStringList{"..\\fora.txt"} << false;
}

void UpdateRulesTest::extraction()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QTemporaryDir root;
    const QString folder = root.filePath("pacote");
    QVERIFY(QDir().mkpath(folder));
    const QString zipPath = folder + "/quelvo2016.zip";
    QVERIFY(MakeZip(zipPath, names));
    QString error;
    QCOMPARE(ExtractPackage(zipPath, folder, &error), accepted);
    const QStringList written = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    if (!accepted) {
        QVERIFY(error.contains("fora da pasta"));
        QCOMPARE(written, QStringList{"quelvo2016.zip"});
        QVERIFY(!QFile::exists(root.filePath("fora.txt")));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const QString& name : names)
        QVERIFY(QFile::exists(folder + "/" + name));
    QVERIFY(QFileInfo(folder + "/Setup-quelvo2016-servidor.exe").isExecutable());
    QVERIFY(!QFileInfo(folder + "/docs/leiame.txt").isExecutable());
    QVERIFY(!ExtractPackage(root.filePath("none.zip"), folder, &error));
}

QUELVO_TEST(UpdateRulesTest)
#include "updaterules_test.moc"
