// scripts/make-release.sh over this build: the Debian package read back by
// dpkg-deb and judged by lintian, unpacked with dpkg -x into a temporary root
// where the program starts and finds its files; the update package, its
// version file and its signature as the program reads them.
#include "update/packagefiles.h"
#include "update/releasekeys.h"
#include "update/releasesignature.h"
#include "update/updaterules.h"

#include "testregistry.h"
#include "testrelease.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

class ReleaseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void debianPackage();
    void lintianFindsNoError();
    void unpackedProgramStarts();
    void updatePackage();

private:
    QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr,
                const QString& folder = QString()) const;

    QTemporaryDir m_out;
    QString m_deb;
};

QString ReleaseTest::run(const QString& program, const QStringList& arguments, int* exitCode,
                         const QString& folder) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(480000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

void ReleaseTest::initTestCase()
{
    int code = -1;
    const QString output = run(testrelease::SourceDir() + "/scripts/make-release.sh",
                               {"--no-build", "--fast", "--build-dir", QStringLiteral(QUELVO_BUILD_DIR), "--out", m_out.path(),
                                "--key", testrelease::TrustedKey()},
                               &code);
    QVERIFY2(code == 0, qPrintable(output));
    const QStringList debs = QDir(m_out.path()).entryList({"quelvo2016_*.deb"});
    QCOMPARE(debs.size(), 1);
    m_deb = m_out.filePath(debs.first());
}

void ReleaseTest::debianPackage()
{
    int code = -1;
    const QString info = run("dpkg-deb", {"--info", m_deb}, &code);
    QCOMPARE(code, 0);
    QVERIFY(info.contains(" Package: quelvo2016\n"));
    QVERIFY(info.contains(" Version: 16.1.0.0\n"));
    const QString depends = info.section(" Depends: ", 1).section('\n', 0, 0);
    for (const QString needed : {"libqt6widgets6", "libfbclient2", "firebird3.0-server-core", "libzip4",
                                 "libcurl4", "qt6-qpa-plugins", "qt6-translations-l10n"})
        QVERIFY2(depends.contains(needed), qPrintable(needed + " in " + depends));
    for (const QString& dependency : depends.split(", ")) {
        const QString name = dependency.section(' ', 0, 0);
        QVERIFY2(!name.endsWith("-dev") && name != "firebird3.0-server" && !name.startsWith("g++")
                     && !name.startsWith("gcc") && name != "cmake",
                 qPrintable(dependency));
    }
    const QString contents = run("dpkg-deb", {"--contents", m_deb}, &code);
    QCOMPARE(code, 0);
    for (const QString path : {"./usr/lib/quelvo2016/quelvo2016", "./usr/lib/quelvo2016/BackupRestore",
                               "./usr/lib/quelvo2016/EnviarLembretes",
                               "./usr/bin/quelvo2016", "./usr/bin/BackupRestore", "./etc/quelvo2016/anydac.ini",
                               "./usr/lib/quelvo2016/anydac.ini -> ", "./usr/lib/quelvo2016/leiame.rtf",
                               "./usr/lib/quelvo2016/licenca.rtf", "./usr/lib/quelvo2016/historico_versoes.rtf",
                               "./usr/lib/quelvo2016/notas_versoes.rtf", "./usr/lib/quelvo2016/quelvo.pdf",
                               "./usr/share/applications/quelvo2016.desktop",
                               "./usr/share/applications/quelvo2016-backuprestore.desktop",
                               "./usr/share/icons/hicolor/scalable/apps/quelvo2016.svg",
                               "./usr/share/doc/quelvo2016/copyright"})
        QVERIFY2(contents.contains(path), qPrintable(path));
    // No file or folder that others may change, nothing setuid or setgid.
    for (const QString& line : contents.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('l'))
            continue;
        QVERIFY2(line[8] != 'w' && !line.left(10).contains('s') && !line.left(10).contains('S'), qPrintable(line));
    }
}

void ReleaseTest::lintianFindsNoError()
{
    int code = -1;
    const QString output = run("lintian", {"--fail-on", "error", "--tag-display-limit", "0", m_deb}, &code);
    QVERIFY2(code == 0, qPrintable(output));
}

void ReleaseTest::unpackedProgramStarts()
{
    QTemporaryDir root;
    int code = -1;
    const QString output = run("dpkg", {"-x", m_deb, root.path()}, &code);
    QVERIFY2(code == 0, qPrintable(output));
    const QString program = root.filePath("usr/lib/quelvo2016/quelvo2016");
    QVERIFY(QFileInfo(program).isExecutable());
    // The connection file is the office's configuration in /etc, linked beside the
    // executable; here the link is pointed at the unpacked /etc, as installing does.
    const QString link = root.filePath("usr/lib/quelvo2016/anydac.ini");
    QCOMPARE(QFileInfo(link).symLinkTarget(), "/etc/quelvo2016/anydac.ini");
    QVERIFY(QFileInfo(root.filePath("etc/quelvo2016/anydac.ini")).isFile());
    QVERIFY(QFile::remove(link) && QFile::link(root.filePath("etc/quelvo2016/anydac.ini"), link));
    // Started as an office starts it: from a working folder of its own, with no display.
    QTemporaryDir work;
    QProcess quelvo;
    quelvo.setWorkingDirectory(work.path());
    quelvo.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    quelvo.setProcessEnvironment(environment);
    quelvo.start(program, {});
    QVERIFY(quelvo.waitForStarted(10000));
    // The default connection from anydac.ini: the embedded database is made in the working folder.
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(work.filePath("Database/QUELVO.FDB")).size() > 0
                                  && QFileInfo::exists(work.filePath("uxPreferences.ini")),
                              qPrintable(QString::fromUtf8(quelvo.readAll())), 90000);
    QTest::qWait(1000);
    QCOMPARE(quelvo.state(), QProcess::Running);   // still running: the login is on the screen
    for (const QString folder : {"Backup", "Database", "Help", "Perfis", "Reports", "Temp", "Work", "Workspace"})
        QVERIFY2(QFileInfo(work.filePath(folder)).isDir(), qPrintable(folder));
    quelvo.terminate();   // our own child, by its pid
    if (!quelvo.waitForFinished(20000)) {
        quelvo.kill();
        quelvo.waitForFinished(5000);
    }
}

void ReleaseTest::updatePackage()
{
    const QString download = m_out.filePath("download");
    const ServerVersion version = ReadVersionFile(download + "/ProductVersion.txt", "quelvo2016");
    QVERIFY(version.valid);
    QCOMPARE(version.version, "16.1.0.0");
    QCOMPARE(version.release, "4.0");
    // Signed for its release, over this very package (the program would refuse it as not newer).
    const QString zip = download + "/quelvo2016.zip";
    QFile signatureFile(zip + ".sig");
    QVERIFY(signatureFile.open(QIODevice::ReadOnly));
    SignedRelease signedRelease;
    QVERIFY(ParseSignatureFile(signatureFile.readAll(), "quelvo2016", &signedRelease));
    QCOMPARE(CheckSignature(signedRelease, "quelvo2016", "4.0", "3.9", TrustedReleaseKeys()), SignatureProblem::None);
    QCOMPARE(CheckPackage(zip, signedRelease), SignatureProblem::None);
    // Unpacked as the program unpacks it: the .deb and the installer, ready to run.
    QTemporaryDir folder;
    QString error;
    QVERIFY2(ExtractPackage(zip, folder.filePath("quelvo2016"), signedRelease.size, &error), qPrintable(error));
    QStringList files = QDir(folder.filePath("quelvo2016")).entryList(QDir::Files);
    files.sort();
    QStringList expected{"Setup-quelvo2016-servidor.exe", QFileInfo(m_deb).fileName()};
    expected.sort();
    QCOMPARE(files, expected);
    const QFileInfo installer(folder.filePath("quelvo2016/Setup-quelvo2016-servidor.exe"));
    QVERIFY(installer.isExecutable());
    int code = -1;
    run("sh", {"-n", installer.filePath()}, &code);
    QCOMPARE(code, 0);
}

QUELVO_TEST(ReleaseTest)
#include "release_test.moc"
