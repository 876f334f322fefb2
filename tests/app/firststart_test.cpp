// The program killed at any moment of its first start: the next start must
// find either no database or a complete one, and start normally.
#include "core/appglobals.h"
#include "data/newdatabase.h"
#include "data/tfdac.h"
#include "recordingmessages.h"
#include "testregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class FirstStartTest : public QObject {
    Q_OBJECT
private slots:
    void killedWhileBuildingTheDatabase_data()
    {
        QTest::addColumn<int>("delayMs");   // after the temporary file appears
        for (int delay = 0; delay <= 900; delay += 100)
            QTest::addRow("killed %d ms into the build", delay) << delay;
    }
    void killedWhileBuildingTheDatabase()
    {
        QFETCH(int, delayMs);
        const QString program = QCoreApplication::applicationDirPath() + "/quelvo2016";
        QVERIFY2(QFileInfo(program).isExecutable(), "build the program first (cmake --build build)");
        QTemporaryDir base;
        const QString target = base.filePath("Database/QUELVO.FDB");

        QProcess run;
        run.setWorkingDirectory(base.path());
        // Killed on purpose, it keeps its engine locks in a folder of its own: a
        // lock it held when it died can never stop the other tests.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FIREBIRD_LOCK", base.filePath("lock"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(program, {});
        QVERIFY(run.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(BuildingPath(target)) && !QFileInfo::exists(target) && clock.elapsed() < 20000)
            QThread::msleep(2);
        QThread::msleep(delayMs);
        run.kill();
        QVERIFY(run.waitForFinished());

        AppFolder = base.path() + "/";
        ExeFolder = QCoreApplication::applicationDirPath() + "/";
        DatabaseFolder = AppFolder + "Database/";
        if (QFileInfo::exists(target)) {
            // Under its real name only when complete.
            TfDAC module;
            // Built (version 1), and maybe brought up to date already by the schema check.
            const QString version = module.ComandoSelect("select ID_VERSAO from CONTROLE_VERSAO where ID = 1", "Default");
            QVERIFY2(version.toInt() >= 1, qPrintable(version));
            QCOMPARE(module.ComandoSelectInt("select count(*) from EXAME", "Default"), 23);
        }
        RecordingMessages messages;
        {
            TfDAC nextStart;
            QCOMPARE(nextStart.ComandoSelectInt("select count(*) from USUARIO", "Default"), 4);
        }
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QVERIFY(!QFileInfo::exists(BuildingPath(target)));
    }
};

QUELVO_TEST(FirstStartTest)
#include "firststart_test.moc"
