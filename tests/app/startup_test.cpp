// Start-up in a temporary base folder: folders, settings keys, the embedded
// database and its schema, the splash and the main window; and the shut-down rule.
#include "app/shutdownrules.h"
#include "app/startup.h"
#include "app/tfmain.h"
#include "app/tfsplash.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/startupfolders.h"
#include "recordingmessages.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QStatusBar>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QString StatusText = QString::fromUtf8(
    " Quelvo 2016 -- Versão 16.1.0.0 -- 04/04/2023 -- Copyright © 2016-2023 Quelvo Sistemas");

// Returns the whole file as bytes, or an empty array when the file can't be opened. A missing
// settings file therefore compares equal to another missing one rather than failing here.
QByteArray readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// initTestCase must run before startsOnEmbeddedDatabase, since that test relies on the m_base and
// m_exe paths it fills. Both paths live under m_root, which is removed when the test object is
// destroyed.
class StartupTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_base;  // current directory of the run
    QString m_exe;   // holds a copy of the shipped anydac.ini

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // The base folder name holds a non-ASCII letter, so every path built from it during
        // start-up carries an accented character.
        m_base = m_root.filePath("Consultório");
        m_exe = m_root.filePath("bin");
        QVERIFY(QDir().mkpath(m_base) && QDir().mkpath(m_exe));
        const QString shipped = QCoreApplication::applicationDirPath() + "/anydac.ini";
        // QFile::copy fails when the shipped file is missing or the target already exists. The
        // failure message names the source path.
        QVERIFY2(QFile::copy(shipped, m_exe + "/anydac.ini"), qPrintable(shipped));
    }

    void closesConnectionsAtExit_data()
    {
        QTest::addColumn<QByteArray>("anyDac");  // null: no file
        QTest::addColumn<bool>("closes");
        QTest::newRow("embedded") << QByteArray("[Firebird]\nServerType=embedded\n") << false;
        // Section, key and value are expected to match in any letter case, and the value after
        // trimming its spaces, so this row still counts as embedded.
        QTest::newRow("any letter case") << QByteArray("[firebird]\nservertype= EMBEDDED \n") << false;
        QTest::newRow("server") << QByteArray("[Firebird]\nServerType=remote\n") << true;
        // A file without a ServerType key counts as a server set-up, so connections are closed.
        QTest::newRow("no server type") << QByteArray("[Firebird]\nPort=3050\n") << true;
        // A default-constructed array is null. An empty array written as QByteArray("") would
        // still create an empty file and so test a different case.
        QTest::newRow("no file") << QByteArray() << true;
    }

    void closesConnectionsAtExit()
    {
        QFETCH(QByteArray, anyDac);
        QFETCH(bool, closes);
        QTemporaryDir dir;
        const QString path = dir.filePath("anydac.ini");
        // Uses isNull, not isEmpty, so only the "no file" row leaves the fresh temporary folder
        // without anydac.ini.
        if (!anyDac.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The QFile is closed and flushed when it leaves this block, before
            // ClosesConnectionsAtExit reads the path.
            file.write(anyDac);
        }
        QCOMPARE(ClosesConnectionsAtExit(path), closes);
    }

    void splashLines()
    {
        TfSplash splash;
        QCOMPARE(splash.size(), QSize(400, 300));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(splash.title(), QString("Quelvo 2016"));
        QCOMPARE(splash.versionLine(), QString::fromUtf8("Versão 16.1.0.0 - 04/04/2023"));
        QCOMPARE(splash.copyrightLine(), QString::fromUtf8("Copyright © 2016-2023 Quelvo Sistemas"));
        QVERIFY(!splash.commentsLine().isEmpty());
        QCOMPARE(splash.action(), QString("Preparando o aplicativo. Aguarde..."));
    }

    // The whole road to a ready main window, twice: the first run creates the
    // database and the settings, the second finds them and changes nothing.
    void startsOnEmbeddedDatabase()
    {
        // Holds the settings bytes after run 1; run 2 must leave them unchanged byte for byte.
        QByteArray settingsAfterFirstRun;
        for (int run = 1; run <= 2; ++run) {
            // A fresh recorder per run, so the error check below covers each run on its own.
            RecordingMessages messages;
            PrepareFolders(m_base, m_exe);
            // The welcome window would take the focus from the frame at its first activation.
            if (run == 1)
                IniWriteString(UxPreferencesPath(), "Interface", "Welcome", "N");
            {
                // The inner block destroys the main window and the modules before the folder and
                // settings checks run below.
                DataModules modules;
                QVERIFY(modules.connectionManager() && modules.dac());
                QVERIFY(QFileInfo::exists(m_base + "/Database/QUELVO.FDB"));

                TfMain mainWindow(modules.connectionManager());
                QCOMPARE(mainWindow.windowTitle(), QString("Quelvo 2016"));
                QVERIFY(mainWindow.windowState().testFlag(Qt::WindowMaximized));
                QCOMPARE(mainWindow.clientArea()->background().color(), QColor(88, 88, 88));
                QCOMPARE(mainWindow.statusText(), StatusText);
                // Expects start-up to have set the default locale to dot thousands and comma
                // decimals: 1234.5 with two decimals gives "1.234,50".
                QCOMPARE(QLocale().toString(1234.5, 'f', 2), QString("1.234,50"));
                QCOMPARE(QLocale().dateFormat(QLocale::ShortFormat), QString("dd/MM/yyyy"));
                QCOMPARE(HelpFile, AppFolder + "Help/quelvo.chm");

                mainWindow.show();
                QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
                QVERIFY2(!messages.kinds.contains(MessageKind::Error), qPrintable(messages.texts.join('\n')));
                // After the first activation no start-up message may be left pending.
                QVERIFY(StartupMessage.isEmpty());

                // The schema check's message is shown once, at an activation.
                StartupMessage = "Banco de dados atualizado.";
                messages.clear();
                QEvent activation(QEvent::ActivationChange);
                QCoreApplication::sendEvent(&mainWindow, &activation);
                // The same activation is sent twice, yet exactly one text is expected, so the
                // second activation must show nothing.
                QCoreApplication::sendEvent(&mainWindow, &activation);
                QCOMPARE(messages.texts, QStringList({"Banco de dados atualizado."}));

                // Closing the frame closes every other window.
                QWidget other;
                other.show();
                mainWindow.close();
                // other is a separate top-level widget, so hiding it shows that closing the frame
                // reaches windows outside its client area.
                QVERIFY(!other.isVisible());
            }
            for (const char* folder : {"Backup", "Database", "Help", "Perfis", "Reports", "Temp",
                                       "Work", "Workspace"})
                QVERIFY2(QFileInfo(m_base + '/' + folder).isDir(), folder);
            const QString ux = m_base + "/uxPreferences.ini";
            // The "?" default makes a missing key fail the comparison instead of passing silently.
            // The stored folder ends with a slash.
            QCOMPARE(IniReadString(ux, "Interface", "Download Folder", "?"), m_base + "/Temp/");
            QCOMPARE(IniReadString(ux, "Interface", "ProductVersion", "?"), QString("4.0"));
            // In run 2, comparing the bytes shows that the second start rewrote no key and added
            // none.
            if (run == 1)
                settingsAfterFirstRun = readText(ux);
            else
                QCOMPARE(readText(ux), settingsAfterFirstRun);
        }
    }

    // A logout, a shutdown or Ctrl+C closes the real program as "Sair" does:
    // it answers the signal at once, closes its windows and saves its side bar.
    void terminationSignalClosesLikeSair_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void terminationSignalClosesLikeSair()
    {
        QFETCH(int, signal);
        QTemporaryDir base;
        QProcess program;
        program.setWorkingDirectory(base.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program show its windows without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + "/quelvo2016", {});
        QVERIFY(program.waitForStarted());
        // Kills and reaps the child whenever the test leaves early through a failed check, so no
        // process outlives the test.
        auto stop = qScopeGuard([&] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });

        // Our handlers are in place once SIGHUP is caught (the database client never catches it).
        const QString status = QString("/proc/%1/status").arg(program.processId());
        // SigCgt in /proc/<pid>/status is a hexadecimal mask in which bit n-1 marks signal n as
        // caught. SIGHUP is 1, so a mask ending in 1 has bit 0 set and returns true.
        const auto catchesHangUp = [&] {
            QFile file(status);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.startsWith("SigCgt:"))
                    return (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGHUP - 1))) != 0;
            return false;
        };
        // Polls for up to 60 seconds, since start-up with database creation can be slow.
        QTRY_VERIFY_WITH_TIMEOUT(catchesHangUp(), 60000);
        QTest::qWait(300);   // let the first login open

        ::kill(pid_t(program.processId()), signal);
        QVERIFY2(program.waitForFinished(15000), "the program did not answer the signal");
        // A process ended by the signal's default action would report CrashExit, so NormalExit
        // with code 0 shows the handler ran the orderly close.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString ux = base.filePath("uxPreferences.ini");
        // Expects the side bar's first group to be saved as open by the closing path.
        QCOMPARE(IniReadString(ux, "RzGroupBar", "RzGroup1Opened", "?"), QString("1"));
    }
};

#include "testregistry.h"
QUELVO_TEST(StartupTest)
#include "startup_test.moc"
