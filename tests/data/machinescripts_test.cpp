// The scripts that prepare a machine: the packages each command installs, and the private
// test server's refusal of any folder that is not its user's alone.
#include "privateserver.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ScriptRun {
    int code = -1;
    QString out, err;
};

QString Script(const QString& name) { return PrivateServer::SourceDir() + "/scripts/" + name; }

// The script with these arguments and environment; as `nobody` when asked (root only).
ScriptRun RunScript(const QString& path, const QStringList& arguments, const QMap<QString, QString>& environment = {},
                    bool asNobody = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    if (asNobody)
        process.start("setpriv", QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "/bin/bash", path}
                                     + arguments);
    else
        process.start("/bin/bash", QStringList{path} + arguments);
    process.waitForFinished(60000);
    ScriptRun run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

uid_t NobodyId()
{
    const passwd* entry = ::getpwnam("nobody");
    return entry ? entry->pw_uid : uid_t(-1);
}

} // namespace

class MachineScriptsTest : public QObject {
    Q_OBJECT
private slots:
    // Running the program needs no database server and no password of any kind; the tests
    // need the server's binaries for their private servers.
    void packagesOfEachCommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("run.sh") << QStringList{}
                                << QStringList{"qt6-base-dev", "firebird3.0-server-core", "libfbclient2",
                                               "libcurl4-openssl-dev", "fonts-dejavu-core"}
                                << QStringList{"firebird3.0-server", "firebird3.0-utils", "python3-aiosmtpd"};
        QTest::newRow("test.sh") << QStringList{"--tests"}
                                 << QStringList{"qt6-base-dev", "firebird3.0-server-core", "firebird3.0-server",
                                                "firebird3.0-utils", "python3-aiosmtpd", "poppler-utils"}
                                 << QStringList{};
    }
    void packagesOfEachCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const ScriptRun run = RunScript(Script("install-deps.sh"), QStringList{"--list"} + arguments);
        QCOMPARE(run.code, 0);
        const QStringList packages = run.out.split('\n', Qt::SkipEmptyParts);
        for (const QString& package : present)
            QVERIFY2(packages.contains(package), qPrintable(package));
        for (const QString& package : absent)
            QVERIFY2(!packages.contains(package), qPrintable(package));

        // Nothing in the script presets a password for any package.
        QFile script(PrivateServer::SourceDir() + "/scripts/install-deps.sh");
        QVERIFY(script.open(QIODevice::ReadOnly));
        QVERIFY(!script.readAll().contains("debconf-set-selections"));
    }

    // The test server's folder must be its user's alone: one made by another account, one
    // others may enter and a link are refused before anything is written there.
    void testServerRefusesOthersFolders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another user's folder") << "other-owner";
        QTest::newRow("open to others") << "open";
        QTest::newRow("a link to a private folder") << "link";
    }
    void testServerRefusesOthersFolders()
    {
        QFETCH(QString, kind);
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user (nobody); the CI runs the tests as root");
        QVERIFY(NobodyId() != uid_t(-1));
        QTemporaryDir base;
        QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                               | QFile::ExeOther);
        // As the developer would be, `nobody` runs the script; the folder is someone else's.
        const QString folder = base.filePath("estado");
        QString given = folder;
        if (kind == "other-owner") {
            QVERIFY(QDir().mkdir(folder));
            ::chmod(QFile::encodeName(folder).constData(), 0700);   // root's, private
        } else if (kind == "open") {
            QVERIFY(QDir().mkdir(folder));
            ::chmod(QFile::encodeName(folder).constData(), 0777);
            ::chown(QFile::encodeName(folder).constData(), NobodyId(), gid_t(-1));
        } else {
            const QString target = base.filePath("alvo");
            QVERIFY(QDir().mkdir(target));
            ::chmod(QFile::encodeName(target).constData(), 0700);
            ::chown(QFile::encodeName(target).constData(), NobodyId(), gid_t(-1));
            QVERIFY(QFile::link(target, folder));
        }
        // A copy `nobody` can read wherever the checkout is.
        const QString script = base.filePath("firebird-server.sh");
        QVERIFY(QFile::copy(Script("firebird-server.sh"), script));
        ::chmod(QFile::encodeName(script).constData(), 0755);
        const ScriptRun run = RunScript(script, {"start"},
                                        {{"QUELVO_FB_STATE", given}, {"QUELVO_FB_PORT", ""}}, true);
        QVERIFY(run.code != 0);
        QVERIFY2(run.err.contains("não pertence só a nobody"), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());   // no port: no server
        const QString inside = kind == "link" ? base.filePath("alvo") : folder;
        QVERIFY2(QDir(inside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty(),
                 qPrintable(QDir(inside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ')));
    }

    // A folder the script makes itself is the user's, 0700, and gone after "stop".
    void testServerMakesItsOwnFolder()
    {
        QTemporaryDir base;
        const QString folder = base.filePath("estado");
        const ScriptRun start = RunScript(Script("firebird-server.sh"), {"start"}, {{"QUELVO_FB_STATE", folder}, {"QUELVO_FB_PORT", ""}});
        QVERIFY2(start.code == 0, qPrintable(start.err));
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(RunScript(Script("firebird-server.sh"), {"stop"}, {{"QUELVO_FB_STATE", folder}}).code, 0);
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QUELVO_TEST(MachineScriptsTest)
#include "machinescripts_test.moc"
