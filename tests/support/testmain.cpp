// Runs every registered test class of the area. "test_x ClassName [qtest args]" runs one class,
// "test_x ClassA,ClassB" those classes in that order.
#include "recordingmessages.h"
#include "testregistry.h"

#include "forms/quelvoapplication.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// The signals Qt Test's crash handler takes over.
constexpr std::array<int, 10> CrashSignals = {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGILL,
                                              SIGBUS, SIGFPE, SIGSEGV, SIGPIPE, SIGTERM};

// Each qExec installs Qt Test's crash handler, which passes a crash on to the
// handler it found. After an earlier qExec in the same process that is a stale
// handler of its own, and a crash then goes round between them, printing its
// message without end. Every class starts from the actions the process began
// with, so a crash ends the run at once.
struct CrashActions {
    std::array<struct sigaction, CrashSignals.size()> initial{};

    CrashActions()
    {
        for (size_t i = 0; i < CrashSignals.size(); ++i)
            sigaction(CrashSignals[i], nullptr, &initial[i]);
    }
    void restore() const
    {
        for (size_t i = 0; i < CrashSignals.size(); ++i)
            sigaction(CrashSignals[i], &initial[i], nullptr);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const CrashActions crashActions;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUELVO_SOURCE_DIR "/tests/support/office-screen.json");
    QTemporaryDir runtimeDir;
    QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());

    QuelvoApplication app(argc, argv);

    QStringList args = app.arguments();
    QStringList only;
    if (args.size() > 1 && !args.at(1).startsWith('-')) {
        only = args.takeAt(1).split(',', Qt::SkipEmptyParts);
    }

    int failed = 0;
    int ran = 0;
    const auto run = [&](const testsupport::RegisteredTest& test) {
        std::unique_ptr<QObject> object(test.create());
        crashActions.restore();
        failed += QTest::qExec(object.get(), args) != 0 ? 1 : 0;
        ++ran;
    };
    if (only.isEmpty()) {
        for (const auto& test : testsupport::registeredTests())
            run(test);
    } else {
        for (const QString& name : only)
            for (const auto& test : testsupport::registeredTests())
                if (name == QLatin1String(test.name))
                    run(test);
    }
    std::printf("%d test classes run, %d failed\n", ran, failed);
    return failed == 0 && ran > 0 ? 0 : 1;
}
