// A crash in a test ends its run at once, with one report, in every build type:
// the area's executable is run again with a class that aborts after another class.
#include "testregistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <cstdlib>

namespace {

const char* const CrashProbeVariable = "QUELVO_TEST_CRASH_PROBE";

} // namespace

// Aborts only inside the run started below; an ordinary run skips it.
class CrashProbe : public QObject {
    Q_OBJECT
private slots:
    void abortsWhenAsked()
    {
        if (!qEnvironmentVariableIsSet(CrashProbeVariable))
            QSKIP("run by CrashEndingTest only");
        std::abort();
    }
};

class CrashEndingTest : public QObject {
    Q_OBJECT
private slots:
    void crashEndsTheRunAtOnce()
    {
        if (qEnvironmentVariableIsSet(CrashProbeVariable))
            QSKIP("inside the probe run");
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(CrashProbeVariable, "1");
        // Qt Test's own handler takes the abort, as in a build without the sanitizers.
        environment.insert("ASAN_OPTIONS", "detect_leaks=0:handle_abort=0");
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        // Another class first: its crash handler must not keep the probe's crash going.
        run.start(QCoreApplication::applicationFilePath(), {"CrashEndingTest,CrashProbe"});
        QVERIFY(run.waitForStarted());
        QByteArray output;
        while (run.state() != QProcess::NotRunning && clock.elapsed() < 30000 && output.size() < 1 << 20) {
            run.waitForReadyRead(100);
            output += run.readAll();
        }
        if (run.state() != QProcess::NotRunning) {
            run.kill();
            run.waitForFinished();
        }
        output += run.readAll();
        QVERIFY2(output.size() < 1 << 20, "the crash report does not end");
        QVERIFY2(clock.elapsed() < 30000, "the crashed run did not end");
        QVERIFY(output.contains("CrashEndingTest::crashEndsTheRunAtOnce"));
        QVERIFY(!(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0));
        QVERIFY2(output.count("Received signal") <= 1, output.left(2000).constData());
    }
};

QUELVO_TEST(CrashEndingTest)
QUELVO_TEST(CrashProbe)
#include "crashending_test.moc"
