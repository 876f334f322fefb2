// The other instances of the program: same user, same executable name (any
// letter case), never the caller itself; ending them asks them to close.
#include "update/processes.h"

#include "testregistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class ProcessesTest : public QObject {
    Q_OBJECT
private slots:
    void otherInstancesOnly();
};

void ProcessesTest::otherInstancesOnly()
{
    QTemporaryDir folder;
    // A name of this test's own: nothing else of this user may be ended by it.
    const QString name = QString("qvinstance%1").arg(QCoreApplication::applicationPid());
    const QString program = folder.filePath(name);
    const QString otherCase = folder.filePath(name.toUpper());
    const QString otherProgram = folder.filePath("outro");
    for (const QString& copy : {program, otherCase, otherProgram})
        QVERIFY(QFile::copy("/bin/sleep", copy));
    QProcess same, sameOtherCase, other;
    same.start(program, {"30"});
    sameOtherCase.start(otherCase, {"30"});
    other.start(otherProgram, {"30"});
    QVERIFY(same.waitForStarted() && sameOtherCase.waitForStarted() && other.waitForStarted());

    const QList<qint64> found = OtherInstancesOf("/usr/local/bin/" + name);
    QVERIFY(found.contains(same.processId()));
    QVERIFY(found.contains(sameOtherCase.processId()));
    QVERIFY(!found.contains(other.processId()));
    QVERIFY(!OtherInstancesOf(QCoreApplication::applicationFilePath()).contains(QCoreApplication::applicationPid()));

    QCOMPARE(EndOtherInstances(program), 2);
    QVERIFY(same.waitForFinished(5000));
    QVERIFY(sameOtherCase.waitForFinished(5000));
    QCOMPARE(same.exitStatus(), QProcess::CrashExit);   // ended by the signal
    QCOMPARE(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished(5000);
}

QUELVO_TEST(ProcessesTest)
#include "processes_test.moc"
