// The update's rules without a window: the server's URLs, the version file,
// releases compared as numbers, the question asked and the package on disk.
#include "update/packagefiles.h"
#include "update/updaterules.h"

#include "testregistry.h"
#include "testrelease.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Each slot ending in _data fills a table of rows, and QtTest runs the slot of the same name once
// per row, reading that row's columns with QFETCH. The checks call the update's free functions
// directly, with no window and no network.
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
    void extraction_data();
    void extraction();
};

void UpdateRulesTest::urlsOfTheServer_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    const QString secure = "https://quelvo.example/download/ProductVersion.txt";
    const QString plain = "http://quelvo.example/download/ProductVersion.txt";
    QTest::newRow("bare host: https") << "quelvo.example" << secure;
    QTest::newRow("blanks and backslash") << "  quelvo.example\\ " << secure;
    QTest::newRow("https kept") << "https://quelvo.example/" << secure;
    QTest::newRow("typed http and slash") << "http://quelvo.example/" << plain;
    QTest::newRow("typed HTTP") << "HTTP://quelvo.example" << plain;
    QTest::newRow("port and path") << "127.0.0.1:8080/quelvo" << "https://127.0.0.1:8080/quelvo/download/ProductVersion.txt";
}

void UpdateRulesTest::urlsOfTheServer()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    // The whole string is compared, so a doubled or missing slash fails the row.
    QCOMPARE(UpdateFileUrl(address, VersionFileName), url);
}

// read says the file could be read at all, hasRelease that a non-empty Release key was found in
// the product's section, and valid that both values are well-formed. A missing key reads as "0"
// and an empty one as "". A section of another product, or a page that is no INI at all, leaves
// both at "0". CRLF line ends read like LF.
void UpdateRulesTest::versionFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("hasRelease");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("release");
    QTest::newRow("both keys") << QByteArray("[quelvo2016]\nVersion=16.2.0.0\nRelease=4.1\n") << true << true << true
                               << "16.2.0.0" << "4.1";
    QTest::newRow("version missing reads 0") << QByteArray("[quelvo2016]\r\nRelease=5\r\n") << true << true << true
                                             << "0" << "5";
    QTest::newRow("no release") << QByteArray("[quelvo2016]\nVersion=16.2.0.0\n") << true << false << false
                                << "16.2.0.0" << "0";
    QTest::newRow("empty release") << QByteArray("[quelvo2016]\nVersion=16.2.0.0\nRelease=\n") << true << false
                                   << false << "16.2.0.0" << "";
    QTest::newRow("other product") << QByteArray("[outro]\nVersion=1\nRelease=9\n") << true << false << false << "0"
                                   << "0";
    QTest::newRow("html page") << QByteArray("<html><body>Not found</body></html>") << true << false << false << "0"
                               << "0";
    // 1. followed by 31 ones makes 33 characters. The release is found, so hasRelease holds, yet
    // it is too long to be valid, and it is still returned as it stands.
    const QByteArray longNumber = "1." + QByteArray(31, '1');
    QTest::newRow("release of 33 characters")
        << "[quelvo2016]\nVersion=1\nRelease=" + longNumber + "\n" << true << true << false << "1" << QString(longNumber);
    QTest::newRow("version that is no number")
        << QByteArray("[quelvo2016]\nVersion=<b>17</b>\nRelease=4.1\n") << true << true << false << "<b>17</b>" << "4.1";
    QTest::newRow("release with a letter") << QByteArray("[quelvo2016]\nVersion=17\nRelease=4.1a\n") << true << true
                                           << false << "17" << "4.1a";
    // The keys are well-formed and come first, but a comment line of 64 KiB puts the file past 64
    // KiB. Then nothing is read: read is false and both values are empty, not "0".
    QByteArray big = "[quelvo2016]\nVersion=17\nRelease=4.1\n;" + QByteArray(64 * 1024, 'x') + "\n";
    QTest::newRow("above 64 KiB") << big << false << false << false << "" << "";
}

void UpdateRulesTest::versionFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, read);
    QFETCH(bool, hasRelease);
    QFETCH(bool, valid);
    QFETCH(QString, version);
    QFETCH(QString, release);
    // Each row writes its bytes under VersionFileName in a fresh folder and reads them back for
    // product quelvo2016.
    QTemporaryDir folder;
    const QString path = folder.filePath(VersionFileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const ServerVersion server = ReadVersionFile(path, "quelvo2016");
    QCOMPARE(server.read, read);
    QCOMPARE(server.hasRelease, hasRelease);
    QCOMPARE(server.valid, valid);
    QCOMPARE(server.version, version);
    QCOMPARE(server.release, release);
    // A file that does not exist is also not read.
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
    QTest::newRow("longer is newer: 4.0.1") << "4.0.1" << newer << true;
    QTest::newRow("older") << "3.9" << older << false;
    QTest::newRow("missing reads 0") << "0" << older << false;
}

void UpdateRulesTest::questionBeforeDownload()
{
    QFETCH(QString, server);
    QFETCH(QString, text);
    QFETCH(bool, defaultYes);
    // The arguments are the server's release, the server's version text, the installed release and
    // the installed version. The text quotes the installed version and V.
    const UpdateQuestion question = UpdateQuestionFor(server, "V", "4.0", "16.1.0.0");
    QCOMPARE(question.text, text);
    QCOMPARE(question.defaultYes, defaultYes);
    // These fixed checks run with every row. 4.0b against 4.0a shows that parts holding letters
    // still order and do not compare as equal.
    QCOMPARE(CompareReleases("4.9", "4.10"), -1);
    QCOMPARE(CompareReleases("4.0", "4.0.1"), -1);
    QCOMPARE(CompareReleases("4.0.1", "4.0"), 1);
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
    // ProgressText gives 50% for 512 of 1024. DownloadFolderOf falls back to its second argument
    // for an empty folder; otherwise it trims blanks and adds the trailing slash.
    QCOMPARE(ProgressText(512, 1024), "Download em ... 50%");
    QCOMPARE(DownloadFolderOf("", "/tmp/q/"), "/tmp/q/");
    QCOMPARE(DownloadFolderOf(" /home/u/Baixados ", "/tmp/q/"), "/home/u/Baixados/");
}

// Each row's entries are handed as JSON to tests/update/makezip.py, which builds the zip; keys
// other than name are passed as they stand. limit is the size the extraction may reach. refusal is
// a piece of text the error must contain, or empty when the package must unpack.
void UpdateRulesTest::extraction_data()
{
    QTest::addColumn<QJsonArray>("entries");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("refusal");   // empty: extracted
    const QJsonObject installer{{"name", "Setup-quelvo2016-servidor.exe"}};
    // name is set after the extra keys are copied, so it always wins over a name among them.
    const auto entry = [](const QString& name, const QVariantMap& more = {}) {
        QJsonObject object = QJsonObject::fromVariantMap(more);
        object["name"] = name;
        return object;
    };
    // 1 << 20 is 1 MiB, far above what these small packages hold.
    const qint64 plenty = 1 << 20;
    QTest::newRow("installer and a subfolder") << QJsonArray{installer, entry("docs/leiame.txt"), entry("docs/")}
                                               << plenty << "";
    // Parent steps, absolute paths and backslash parents are all refused as leaving the folder,
    // whether they lead the name or sit inside it.
    QTest::newRow("parent entry") << QJsonArray{installer, entry("../fora.txt")} << plenty << "fora da pasta";
    QTest::newRow("parent inside a path") << QJsonArray{entry("a/../../fora.txt")} << plenty << "fora da pasta";
    QTest::newRow("absolute") << QJsonArray{entry("/tmp/fora.txt")} << plenty << "fora da pasta";
    QTest::newRow("backslash parent") << QJsonArray{entry("..\\fora.txt")} << plenty << "fora da pasta";
    // Twenty million zeros under a 1 GiB limit are still refused for their compression, so this
    // refusal does not depend on the limit.
    QTest::newRow("zip bomb") << QJsonArray{installer, entry("zeros.bin", {{"zeros", 20000000}})}
                              << qint64(1) * 1024 * 1024 * 1024 << "compressão suspeita";
    // 5000 bytes against a limit of 4000 fail on size alone.
    QTest::newRow("more than the signed size") << QJsonArray{installer, entry("a.bin", {{"text", QString(5000, 'a')}})}
                                               << qint64(4000) << "tamanho permitido";
    // A declared size that differs from what the entry holds is refused. A wildly bigger one reads
    // as suspicious compression; 100 bytes more, or 4900 bytes less, reads as damage.
    QTest::newRow("entry declaring 2 GB, holding a little")
        << QJsonArray{installer, entry("a.bin", {{"declare", 2000000000}})} << plenty << "compressão suspeita";
    QTest::newRow("entry declaring a little more than it holds")
        << QJsonArray{installer, entry("a.bin", {{"text", QString(5000, 'a')}, {"declare", 5100}})} << plenty
        << "danificado";
    QTest::newRow("entry holding more than it declares")
        << QJsonArray{installer, entry("a.bin", {{"text", QString(5000, 'a')}, {"declare", 100}})} << plenty
        << "danificado";
    // Names may not repeat, and leiame.txt and LEIAME.txt count as the same name.
    QTest::newRow("duplicate name") << QJsonArray{installer, entry("Setup-quelvo2016-servidor.exe")} << plenty
                                    << "mais de uma vez";
    QTest::newRow("duplicate by letter case") << QJsonArray{installer, entry("leiame.txt"), entry("LEIAME.txt")}
                                              << plenty << "mais de uma vez";
    // mode is a Unix file mode: 0120777 is a symbolic link, 0104755 an executable with the setuid
    // bit, 0100666 a regular file anyone may write, and 060644 a block device.
    QTest::newRow("symbolic link") << QJsonArray{installer, entry("link", {{"mode", 0120777}, {"text", "/etc/passwd"}})}
                                   << plenty << "link";
    QTest::newRow("setuid") << QJsonArray{entry("Setup-quelvo2016-servidor.exe", {{"mode", 0104755}})} << plenty
                            << "setuid";
    QTest::newRow("world-writable") << QJsonArray{installer, entry("leiame.txt", {{"mode", 0100666}})} << plenty
                                    << "qualquer usuário";
    QTest::newRow("device") << QJsonArray{installer, entry("disco", {{"mode", 060644}})} << plenty
                            << "arquivo especial";
    // Two good entries come before the damaged one, so this row shows that a failure late in the
    // package still leaves nothing extracted.
    QTest::newRow("corrupt last entry") << QJsonArray{installer, entry("docs/leiame.txt"),
                                                      entry("docs/fim.txt", {{"corrupt", true}})}
                                        << plenty << "danificado";
}

void UpdateRulesTest::extraction()
{
    QFETCH(QJsonArray, entries);
    QFETCH(qint64, limit);
    QFETCH(QString, refusal);
    QTemporaryDir root;
    const QString folder = root.filePath("baixados");
    QVERIFY(QDir().mkpath(folder));
    const QString zipPath = folder + "/quelvo2016.zip";
    QVERIFY(testrelease::MakeZip(zipPath, entries));
    // An earlier extraction is replaced only by a complete new one.
    const QString target = folder + "/quelvo2016";
    QVERIFY(QDir().mkpath(target));
    QFile old(target + "/anterior.txt");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    QString error;
    const bool extracted = ExtractPackage(zipPath, target, limit, &error);
    // Hidden entries are listed too, so a hidden working folder left beside the target would fail
    // the comparison.
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!refusal.isEmpty()) {
        QVERIFY(!extracted);
        QVERIFY2(error.contains(refusal), qPrintable(error));
        QCOMPARE(left, QStringList({"quelvo2016", "quelvo2016.zip"}));   // nothing half-done beside them
        // On refusal the target still holds only the earlier file, and nothing was written as
        // fora.txt in root.
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"anterior.txt"});
        QVERIFY(!QFile::exists(root.filePath("fora.txt")));
        return;
    }
    QVERIFY2(extracted, qPrintable(error));
    QCOMPARE(left, QStringList({"quelvo2016", "quelvo2016.zip"}));
    // A complete extraction replaces the whole target: the earlier file is gone, and every entry,
    // folders included, is there.
    QVERIFY(!QFile::exists(target + "/anterior.txt"));
    for (const QJsonValue& value : entries)
        QVERIFY(QFile::exists(target + "/" + value.toObject()["name"].toString()));
    const QFileInfo installerFile(target + "/Setup-quelvo2016-servidor.exe");
    // Only the installer is made executable, and neither group nor others may write it.
    QVERIFY(installerFile.isExecutable());
    QVERIFY(!QFileInfo(target + "/docs/leiame.txt").isExecutable());
    QVERIFY(!(installerFile.permissions() & (QFile::WriteOther | QFile::WriteGroup)));
    // A missing zip fails and leaves the earlier extraction in place.
    QVERIFY(!ExtractPackage(root.filePath("none.zip"), target, limit, &error));
    QVERIFY(QFile::exists(target + "/Setup-quelvo2016-servidor.exe"));
}

QUELVO_TEST(UpdateRulesTest)
#include "updaterules_test.moc"
