// Start-up to ready on an existing embedded database: folders and settings
// files, the connection manager, the application data module and the schema check.
#include "app/startup.h"
#include "core/inifile.h"
#include "core/startupfolders.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void StartupToReady(benchmark::State& state)
{
    const bool server = state.range(0) == 1;
    QTemporaryDir root;
    const QString base = root.filePath("base");
    const QString exe = root.filePath("bin");
    QDir().mkpath(base);
    QDir().mkpath(exe);
    if (!QFile::copy(QCoreApplication::applicationDirPath() + "/anydac.ini", exe + "/anydac.ini")) {
        state.SkipWithError("anydac.ini not found beside the benchmark");
        return;
    }
    // The first start creates the database; the measured ones find it.
    PrepareFolders(base, exe);
    {
        DataModules modules;
        CheckSchema();
    }
    if (server) {
        // The same file through the loopback server (QUELVO_FB_PORT, default 3051).
        const QString ini = exe + "/anydac.ini";
        const QByteArray port = qgetenv("QUELVO_FB_PORT");
        IniWriteString(ini, "Firebird", "ServerType", "server");
        IniWriteString(ini, "Firebird", "Port", port.isEmpty() ? "3051" : QString::fromLatin1(port));
        IniWriteString(ini, "QUELVO", "Server", "localhost");
        IniWriteString(ini, "QUELVO", "Database", base + "/Database/QUELVO.FDB");
        try {
            DataModules probe;
        } catch (const std::exception&) {
            state.SkipWithError("servidor Firebird indisponível");
            return;
        }
    }
    state.SetLabel(server ? "server" : "embedded");

    for (auto _ : state) {
        PrepareFolders(base, exe);
        DataModules modules;
        CheckSchema();
    }
}
BENCHMARK(StartupToReady)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
