// The backup tool against gbak on a database with 200 000 appointments, as
// the user waits for it: through the tool's window (backup with its check,
// restore into a new file), a backup streamed from the loopback server to a
// folder of this machine, a sealed backup against a plain one, and the
// program's event loop while an automatic backup runs as its own process.
// Run: backup_tool_bench [size] (the server figures need QUELVO_FB_PORT).
#include "backup/backupjob.h"
#include "backup/tfbackuprestoretool.h"
#include "backup/toolsettings.h"
#include "benchdatabase.h"
#include "core/appglobals.h"
#include "core/localtimezone.h"
#include "core/messageservice.h"
#include "data/tfdac.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Each professional's appointments a quarter of an hour apart: a start is never booked twice.
constexpr int ContentVersion = 2;

// Every 20 consecutive values of i share one start, i/20 quarter hours after the fixed timestamp,
// with a 15-minute end. mod(i,20) spreads them over professionals 1–20, and mod(i,300) over
// patients 1–300. For example, i = 45 starts 2 quarter hours in, for professional 6 and patient
// 46.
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

// The window's questions answered No (keep the database), its messages kept.
class QuietMessages final : public MessageService {
public:
    // Only the latest text is kept. The cleanUp checks read it to tell how the window's job ended.
    void show(MessageKind, const QString& text) override { last = text; }
    bool askYesNo(const QString& text, bool) override
    {
        last = text;
        // Every question is answered No.
        return false;
    }
    QString last;
};

QString Database;
QString Scratch;
QString Gbak;
// Mean seconds per benchmark name, read by main's summary.
std::map<std::string, double> Seconds;   // mean per benchmark
// How long the backup-time loop lasted. It sets the length of the idle run that follows.
qint64 LastPauseWindowMs = 0;

// Each iteration's own clock is passed to SetIterationTime and added to a total. cleanUp runs with
// timing paused, between iterations, so it stays out of every figure.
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
    // The mean is the total over the iteration count, which is 3 as registered.
    Seconds[name] = total / double(state.iterations());
}

void RunGbak(const QStringList& arguments)
{
    QProcess gbak;
    gbak.start(Gbak, arguments);
    // No timeout. Any failure ends the whole program through qFatal, so no ratio is ever built on
    // a failed step.
    if (!gbak.waitForFinished(-1) || gbak.exitCode() != 0)
        qFatal("gbak failed: %s", gbak.readAllStandardError().constData());
}

// For example, "gbak" gives Scratch/gbak.fbk and Scratch/gbak-restaurado.fdb.
QString BackupFile(const char* who) { return Scratch + QStringLiteral("/%1.fbk").arg(QLatin1String(who)); }
QString RestoredFile(const char* who) { return Scratch + QStringLiteral("/%1-restaurado.fdb").arg(QLatin1String(who)); }

void RunGbakTo(const QStringList& arguments, const QString& output)
{
    QProcess gbak;
    // Whatever gbak writes to standard output goes to this file.
    gbak.setStandardOutputFile(output);
    gbak.start(Gbak, arguments);
    if (!gbak.waitForFinished(-1) || gbak.exitCode() != 0)
        qFatal("gbak failed: %s", gbak.readAllStandardError().constData());
}

// Only the database path is set; every other field keeps its default.
BackupTarget Embedded()
{
    BackupTarget target;
    target.database = Database;
    return target;
}

// Same database through the loopback service manager, on the port taken from QUELVO_FB_PORT, with
// wire encryption required.
BackupTarget Server()
{
    BackupTarget target;
    target.database = Database;
    target.embedded = false;
    target.service.serviceManager = QStringLiteral("127.0.0.1/%1:service_mgr").arg(qEnvironmentVariableIntValue("QUELVO_FB_PORT"));
    target.service.password = QStringLiteral("plumtrove");
    target.service.wireCryptRequired = true;
    return target;
}

void Empty(const QString& folder)
{
    QDir(folder).removeRecursively();
}

// gbak: a backup, and the restore that checks it.
void GbakBackup(benchmark::State& state)
{
    // The cleanup is empty, so gbak.fbk stays. GbakRestore and WindowRestore read it, and the
    // summary gives its size.
    Run(state, "GbakBackup", [] { RunGbak({"-b", "-user", "sysdba", Database, BackupFile("gbak")}); }, [] {});
}

void GbakRestore(benchmark::State& state)
{
    // gbak -c creates a new database and fails when the file already exists, so each iteration's
    // file is removed.
    Run(state, "GbakRestore", [] { RunGbak({"-c", "-user", "sysdba", BackupFile("gbak"), RestoredFile("gbak")}); },
        [] { QFile::remove(RestoredFile("gbak")); });
}

ToolSettings WindowSettings()
{
    ToolSettings settings;
    settings.productName = QStringLiteral("Quelvo 2016");
    // Backup and restore share one folder under Scratch. The restore target lies in its own
    // folder, apart from the source database.
    settings.folderBackup = Scratch + QStringLiteral("/janela");
    settings.folderRestore = settings.folderBackup;
    settings.backup = Embedded();
    settings.restore = Embedded();
    settings.restore.database = Scratch + QStringLiteral("/alvo/QUELVO.FDB");
    return settings;
}

// The window's "Iniciar" for a backup: the backup and its check by a restore.
void WindowBackup(benchmark::State& state)
{
    QuietMessages messages;
    // The previous service is put back once the runs end.
    MessageService* previous = SetMessageService(&messages);
    const ToolSettings settings = WindowSettings();
    TfBackupRestoreTool window(settings);
    window.show();
    // The check in cleanUp expects the final message to be there as soon as click() has returned.
    Run(state, "WindowBackup", [&] { window.btnIniciar->click(); }, [&] {
        if (!messages.last.startsWith(QStringLiteral("Backup concluído e verificado.")))
            qFatal("window backup failed: %s", qPrintable(messages.last));
        Empty(settings.folderBackup);
    });
    SetMessageService(previous);
}

// The window's "Iniciar" for a restore into a new file (the question answered No).
void WindowRestore(benchmark::State& state)
{
    QuietMessages messages;
    MessageService* previous = SetMessageService(&messages);
    const ToolSettings settings = WindowSettings();
    TfBackupRestoreTool window(settings);
    // Restore is chosen before the window is shown.
    window.rbRestore->setChecked(true);
    window.show();
    // The file choice returns gbak's backup, so the runs need GbakBackup's file and show no
    // dialog.
    TfBackupRestoreTool::ChooseBackup() = [](QWidget*, const QString&) { return BackupFile("gbak"); };
    Run(state, "WindowRestore", [&] { window.btnIniciar->click(); }, [&] {
        if (!messages.last.startsWith(QStringLiteral("O banco de dados não foi substituído.")))
            qFatal("window restore failed: %s", qPrintable(messages.last));
        // Removes the restored file's folder before the next click.
        Empty(Scratch + QStringLiteral("/alvo"));
    });
    SetMessageService(previous);
}

// Streamed from the loopback server into this machine's folder, against gbak's own stream.
void GbakServerStream(benchmark::State& state)
{
    const QString server = QStringLiteral("127.0.0.1/%1:service_mgr").arg(qEnvironmentVariableIntValue("QUELVO_FB_PORT"));
    Run(state, "GbakServerStream", [&] {
        // With "stdout" as the backup file, gbak writes the stream to standard output, which
        // RunGbakTo saves in Scratch.
        RunGbakTo({"-b", "-se", server, "-user", "sysdba", "-password", "plumtrove", Database, "stdout"},
                  BackupFile("gbak-servidor"));
    }, [] { QFile::remove(BackupFile("gbak-servidor")); });
}

void ToolServerStream(benchmark::State& state)
{
    const QString folder = Scratch + QStringLiteral("/servidor");
    // The tool streams the server's backup into a local folder, emptied after each run.
    Run(state, "ToolServerStream", [&] { RunBackup(Server(), folder, {}, BackupOptions{{}, false}); },
        [&] { Empty(folder); });
}

void PlainBackup(benchmark::State& state)
{
    const QString folder = Scratch + QStringLiteral("/simples");
    Run(state, "PlainBackup", [&] { RunBackup(Embedded(), folder, {}, BackupOptions{{}, false}); }, [&] { Empty(folder); });
}

void SealedBackup(benchmark::State& state)
{
    const QString folder = Scratch + QStringLiteral("/cifrado");
    // Differs from PlainBackup only by the non-empty first field of BackupOptions, so their ratio
    // shows what sealing costs.
    Run(state, "SealedBackup", [&] { RunBackup(Embedded(), folder, {}, BackupOptions{QStringLiteral("céu azul 42"), false}); },
        [&] { Empty(folder); });
}

// The largest pause of the event loop while the tool backs the database up as
// a process of its own, as the automatic backup starts it; without the tool,
// the same loop for as long (the machine's own pauses).
double LongestEventLoopPause(bool withBackup, qint64 idleMs = 0)
{
    QProcess tool;
    // Standard input is the null device, so the child can never wait on input.
    tool.setStandardInputFile(QProcess::nullDevice());
    const QString folder = Scratch + QStringLiteral("/automatico");
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    // Each tick records the gap since the one before. Ticks every 5 ms with one 120 ms gap give a
    // longest of 120.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = qMax(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(5);
    QEventLoop loop;
    if (withBackup) {
        // With the backup, the loop runs until the process finishes. Without it, the loop runs for
        // idleMs.
        QObject::connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
        // Starts the BackupRestore program from this executable's folder, keeping 2 backups.
        tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/BackupRestore"),
                   {"--backup", "--database", Database, "--folder", folder, "--keep", "2"});
    } else {
        QTimer::singleShot(idleMs, &loop, &QEventLoop::quit);
    }
    // Reset just before exec, so the time spent starting the process is not counted as a pause.
    last = clock.elapsed();
    loop.exec();
    if (withBackup && tool.exitCode() != 0)
        qFatal("automatic backup failed: %s", tool.readAllStandardError().constData());
    Empty(folder);
    // Saved so the idle run can last exactly as long.
    LastPauseWindowMs = clock.elapsed();
    return double(longest);
}

} // namespace

int main(int argc, char** argv)
{
    ReadLocalTimeZoneOnce();
    const QList<int> sizes = TakeSizeArguments(argc, argv, {200000});
    // Always offscreen, so the windows never need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Looks in PATH first, then in the two system folders.
    Gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (Gbak.isEmpty())
        Gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"), {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin")});
    if (Gbak.isEmpty()) {
        std::fprintf(stderr, "gbak not found (package firebird3.0-utils)\n");
        return 1;
    }
    // Built once from the first size and kept in the cache.
    Database = CachedDatabase(QStringLiteral("backup"), sizes.first(), ContentVersion, Populate);
    // The scratch folder is deleted when main returns.
    QTemporaryDir scratch;
    Scratch = scratch.path();
    const bool server = qEnvironmentVariableIntValue("QUELVO_FB_PORT") > 0;
    QList<std::pair<const char*, void (*)(benchmark::State&)>> benches = {
        {"GbakBackup", &GbakBackup}, {"GbakRestore", &GbakRestore},   {"WindowBackup", &WindowBackup},
        {"WindowRestore", &WindowRestore}, {"PlainBackup", &PlainBackup}, {"SealedBackup", &SealedBackup}};
    // The two stream benchmarks run only when the port variable is positive.
    if (server)
        benches += {{"GbakServerStream", &GbakServerStream}, {"ToolServerStream", &ToolServerStream}};
    // Each name gets the size appended, for example "GbakBackup/200000". Every benchmark uses
    // manual time and 3 iterations.
    for (auto [name, function] : benches)
        benchmark::RegisterBenchmark(QStringLiteral("%1/%2").arg(QLatin1String(name)).arg(sizes.first()).toStdString().c_str(),
                                     function)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Measured after the benchmarks, so they do not share the machine.
    const double pause = LongestEventLoopPause(true);
    const double idlePause = LongestEventLoopPause(false, LastPauseWindowMs);
    // Seconds[] yields 0 for a name whose benchmark did not run.
    const auto mean = [](const char* name) { return Seconds[name]; };
    std::printf("\n%d appointments, database %.1f MB, backup file %.1f MB\n", sizes.first(),
                QFileInfo(Database).size() / 1048576.0, QFileInfo(BackupFile("gbak")).size() / 1048576.0);
    // The window's backup is compared against gbak's backup plus its restore, because the window
    // checks its backup by restoring it.
    std::printf("verified backup: window %.3f s, gbak backup + restore %.3f s, ratio %.2f\n", mean("WindowBackup"),
                mean("GbakBackup") + mean("GbakRestore"), mean("WindowBackup") / (mean("GbakBackup") + mean("GbakRestore")));
    std::printf("restore        : window %.3f s, gbak %.3f s, ratio %.2f\n", mean("WindowRestore"), mean("GbakRestore"),
                mean("WindowRestore") / mean("GbakRestore"));
    std::printf("sealed backup  : %.3f s, plain %.3f s, ratio %.2f\n", mean("SealedBackup"), mean("PlainBackup"),
                mean("SealedBackup") / mean("PlainBackup"));
    if (server)
        std::printf("server stream  : tool %.3f s, gbak -se stdout %.3f s, ratio %.2f\n", mean("ToolServerStream"),
                    mean("GbakServerStream"), mean("ToolServerStream") / mean("GbakServerStream"));
    std::printf("event loop during an automatic backup: longest pause %.0f ms (without it, as long: %.0f ms)\n",
                pause, idlePause);
    return 0;
}
