// The backup tool's backup and restore of a database with 200 000
// appointments, side by side with the gbak command line on the same file
// (both embedded, both without verification). Run: backup_tool_bench [size].
#include "backup/backupjob.h"
#include "backup/fbservice.h"
#include "benchdatabase.h"
#include "core/appglobals.h"
#include "core/localtimezone.h"
#include "data/tfdac.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Each professional's appointments a quarter of an hour apart: a start is never booked twice.
constexpr int ContentVersion = 2;

void Populate(int appointments)
{
    TfDAC module;
    PopulateOfficePeople(module);
    module.ComandoExecute(
        "execute block as declare i int = 0; begin while (i < " + QString::number(appointments) + ") do begin "
        "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
        "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO, ANOTACAO) values (:i + 1, "
        "dateadd((:i / 20) * 15 minute to cast('2024-01-01' as timestamp)), "
        "dateadd((:i / 20) * 15 + 15 minute to cast('2024-01-01' as timestamp)), 'Consulta', "
        "'Consulta/Realizada', 'Realizada', 150, mod(:i, 20) + 1, mod(:i, 300) + 1, 1, "
        "'Paciente relata melhora; manter conduta. Retorno em 30 dias.'); i = i + 1; end end",
        "Update");
    module.CommitUpdateTransaction();
}

QString Database;
QString Scratch;
QString Gbak;
std::map<std::string, double> Seconds;   // mean per benchmark

void Run(benchmark::State& state, const char* name, const std::function<void()>& step,
         const std::function<void()>& cleanUp)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        step();
        const double elapsed = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(elapsed);
        total += elapsed;
        state.PauseTiming();
        cleanUp();
        state.ResumeTiming();
    }
    Seconds[name] = total / double(state.iterations());
}

void RunGbak(const QStringList& arguments)
{
    QProcess gbak;
    gbak.start(Gbak, arguments);
    if (!gbak.waitForFinished(-1) || gbak.exitCode() != 0)
        qFatal("gbak failed: %s", gbak.readAllStandardError().constData());
}

QString BackupFile(const char* who) { return Scratch + QStringLiteral("/%1.fbk").arg(QLatin1String(who)); }
QString RestoredFile(const char* who) { return Scratch + QStringLiteral("/%1-restaurado.fdb").arg(QLatin1String(who)); }

void GbakBackup(benchmark::State& state)
{
    Run(state, "GbakBackup", [] { RunGbak({"-b", "-user", "sysdba", Database, BackupFile("gbak")}); }, [] {});
}

void ToolBackup(benchmark::State& state)
{
    BackupTarget target;
    target.database = Database;
    Run(state, "ToolBackup", [&] {
        FbService service(target.service);
        service.backup(Database, BackupFile("ferramenta"), 20000, [](const QString&) { return true; });
    }, [] {});
}

void GbakRestore(benchmark::State& state)
{
    Run(state, "GbakRestore", [] { RunGbak({"-c", "-user", "sysdba", BackupFile("gbak"), RestoredFile("gbak")}); },
        [] { QFile::remove(RestoredFile("gbak")); });
}

void ToolRestore(benchmark::State& state)
{
    BackupTarget target;
    target.database = Database;
    Run(state, "ToolRestore", [&] {
        FbService service(target.service);
        service.restore(BackupFile("ferramenta"), RestoredFile("ferramenta"), 20000, [](const QString&) { return true; });
    }, [] { QFile::remove(RestoredFile("ferramenta")); });
}

} // namespace

int main(int argc, char** argv)
{
    ReadLocalTimeZoneOnce();
    const QList<int> sizes = TakeSizeArguments(argc, argv, {200000});
    QCoreApplication app(argc, argv);
    Gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (Gbak.isEmpty())
        Gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"), {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin")});
    if (Gbak.isEmpty()) {
        std::fprintf(stderr, "gbak not found (package firebird3.0-utils)\n");
        return 1;
    }
    Database = CachedDatabase(QStringLiteral("backup"), sizes.first(), ContentVersion, Populate);
    QTemporaryDir scratch;
    Scratch = scratch.path();
    for (auto [name, function] : {std::pair{"GbakBackup", &GbakBackup}, std::pair{"ToolBackup", &ToolBackup},
                                  std::pair{"GbakRestore", &GbakRestore}, std::pair{"ToolRestore", &ToolRestore}})
        benchmark::RegisterBenchmark(QStringLiteral("%1/%2").arg(QLatin1String(name)).arg(sizes.first()).toStdString().c_str(),
                                     function)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto mean = [](const char* name) { return Seconds[name]; };
    std::printf("\n%d appointments, database %.1f MB, backup file %.1f MB\n", sizes.first(),
                QFileInfo(Database).size() / 1048576.0, QFileInfo(BackupFile("ferramenta")).size() / 1048576.0);
    std::printf("backup : tool %.3f s, gbak %.3f s, ratio %.2f\n", mean("ToolBackup"), mean("GbakBackup"),
                mean("ToolBackup") / mean("GbakBackup"));
    std::printf("restore: tool %.3f s, gbak %.3f s, ratio %.2f\n", mean("ToolRestore"), mean("GbakRestore"),
                mean("ToolRestore") / mean("GbakRestore"));
    return 0;
}
