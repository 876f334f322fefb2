// Start-up to ready on an existing embedded database: folders and settings
// files, the connection manager, the application data module and the schema check.
#include "app/startup.h"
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

    for (auto _ : state) {
        PrepareFolders(base, exe);
        DataModules modules;
        CheckSchema();
    }
}
BENCHMARK(StartupToReady)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
