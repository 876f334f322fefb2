// The program for an ordinary user (not root, not in the engine's group), in a session
// whose file mask lets others read: its first start makes the database, a booking and a
// backup follow, everything it writes is that user's alone, and the engine's locks live in
// a folder of that user's instead of the machine's shared one.
#include "testregistry.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char OrdinaryUser[] = "nobody";

struct stat Status(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// A file of the build, copied into the user's folder and given to that user.
bool GiveCopy(const QString& from, const QString& to, uid_t user, gid_t group, mode_t mode)
{
    if (!QFile::copy(from, to))
        return false;
    const QByteArray path = QFile::encodeName(to);
    return ::chown(path.constData(), user, group) == 0 && ::chmod(path.constData(), mode) == 0;
}

} // namespace

class OrdinaryUserTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartBookingAndBackup()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to run the program as an ordinary user (nobody); the CI runs the tests as root");
        const passwd* user = ::getpwnam(OrdinaryUser);
        QVERIFY(user);
        const uid_t uid = user->pw_uid;
        const gid_t gid = user->pw_gid;
        const QString bin = QCoreApplication::applicationDirPath();
        QVERIFY2(QFileInfo(bin + "/quelvo2016").isExecutable(), "build the program first");

        QTemporaryDir base;
        ::chmod(QFile::encodeName(base.path()).constData(), 0711);
        const QString home = base.filePath("consultorio");
        QVERIFY(QDir().mkdir(home));
        QVERIFY(::chown(QFile::encodeName(home).constData(), uid, gid) == 0);
        QVERIFY(::chmod(QFile::encodeName(home).constData(), 0700) == 0);
        const QStringList copied{"quelvo2016", "ordinaryuser_steps", "anydac.ini"};
        for (const QString& name : copied)
            QVERIFY2(GiveCopy(bin + "/" + name, home + "/" + name, uid, gid, name.endsWith(".ini") ? 0600 : 0755),
                     qPrintable(name));
        const bool sharedLocksBefore = QFileInfo::exists("/tmp/firebird");

        // The session of an ordinary user: no lock folder named, no runtime folder, a file
        // mask that lets others read, no supplementary group.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("FIREBIRD_LOCK");
        // This process may have pointed the engine at a configuration folder of root's.
        environment.remove("FIREBIRD");
        environment.remove("XDG_RUNTIME_DIR");
        environment.insert("HOME", home);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        const mode_t mask = ::umask(022);
        const auto asUser = [&](QProcess& process, const QString& program) {
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(home);
            process.start("setpriv", {"--reuid=" + QString::number(uid), "--regid=" + QString::number(gid),
                                      "--clear-groups", home + "/" + program});
        };

        // The first start: the database appears under its real name only when complete.
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        asUser(program, "quelvo2016");
        program.waitForStarted();
        const QString database = home + "/Database/QUELVO.FDB";
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(database) && program.state() == QProcess::Running && clock.elapsed() < 90000)
            QThread::msleep(20);
        const bool made = QFileInfo::exists(database);
        program.kill();   // it waits at the login now
        program.waitForFinished();

        QProcess steps;
        if (made) {
            asUser(steps, "ordinaryuser_steps");
            steps.waitForFinished(180000);
        }
        ::umask(mask);
        QVERIFY2(made, "the program made no database at its first start");
        const QString out = QString::fromUtf8(steps.readAllStandardOutput());
        QVERIFY2(steps.exitCode() == 0, qPrintable(out + QString::fromUtf8(steps.readAllStandardError())));
        QVERIFY2(out.contains("reserva="), qPrintable(out));

        // The program and the steps shared one lock folder, the user's own.
        const QString locks = home + "/.firebird-lock";
        QVERIFY2(out.contains("lock=" + locks + "\n"), qPrintable(out));
        QCOMPARE(Status(locks).st_uid, uid);
        QCOMPARE(Status(locks).st_mode & 0777, mode_t(0700));
        QVERIFY(QFileInfo::exists("/tmp/firebird") == sharedLocksBefore);
        if (sharedLocksBefore)
            QVERIFY(Status("/tmp/firebird").st_uid != uid);

        const QString backup = out.section("backup=", 1).section('\n', 0, 0);
        QVERIFY2(QFileInfo(backup).isFile() && backup.startsWith(home + "/Backup/"), qPrintable(backup));

        // Everything the program and the steps made is the user's alone.
        QDirIterator made_(home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        int checked = 0;
        while (made_.hasNext()) {
            const QString path = made_.next();
            if (copied.contains(QFileInfo(path).fileName()) && QFileInfo(path).path() == home)
                continue;
            // The engine makes its lock files 0660 whatever the mask; their folder (checked
            // above and here) lets nobody else in.
            if (QFileInfo(path).path() == locks)
                continue;
            const struct stat info = Status(path);
            QVERIFY2(info.st_uid == uid, qPrintable(path));
            QVERIFY2((info.st_mode & 077) == 0, qPrintable(path + QString(" %1").arg(info.st_mode & 0777, 0, 8)));
            ++checked;
        }
        QVERIFY(checked > 5);   // the program's folders, the database, the backup, the locks
    }
};

QUELVO_TEST(OrdinaryUserTest)
#include "ordinaryuser_test.moc"
