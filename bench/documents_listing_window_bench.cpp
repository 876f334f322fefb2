// The professional agenda listing as the user makes it: the listing window,
// "Visualizar" with the format "pdf", over a database of 10 000 appointments
// of one month (the whole path: the select, the sorted listing table, layout
// and the PDF file). Goal: under 3 s, and resident memory that does not grow
// from one listing to the next.
//
// Usage: documents_listing_window_bench [appointments ...] [--benchmark_flags]
// Each size (default 10000) is a database made once and kept in the benchmark
// cache folder: 20 professionals, 300 patients, March 2024 from 08:00.
#include "benchclock.h"
#include "benchdatabase.h"
#include "core/appglobals.h"
#include "core/localtimezone.h"
#include "data/tfdac.h"
#include "documents/defaultreports.h"
#include "documents/reportmodules.h"
#include "documents/tfreports.h"
#include "documents/tfrptprofissionalagenda.h"
#include "residentsize.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

constexpr int ContentVersion = 1;

void Populate(int appointments)
{
    TfDAC module;
    PopulateOfficePeople(module);
    // Spread over March 2024: one appointment every 4 minutes around the clock.
    module.ComandoExecute(
        "execute block as declare i int = 0; begin while (i < " + QString::number(appointments) + ") do begin "
        "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
        "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (:i + 1, "
        "dateadd(mod(:i * 4, 44640) minute to cast('2024-03-01' as timestamp)), "
        "dateadd(mod(:i * 4, 44640) + 4 minute to cast('2024-03-01' as timestamp)), 'Consulta', "
        "'Consulta/Realizada', 'Realizada', 150, mod(:i, 20) + 1, mod(:i, 300) + 1, 1); i = i + 1; end end",
        "Update");
    module.CommitUpdateTransaction();
}

struct Figures {
    BenchTimes times;
    long residentFirstKiB = 0;   // after the first listing
    long residentMiddleKiB = 0;  // after half the listings
    long residentLastKiB = 0;    // after the last
    qint64 fileBytes = 0;
};
std::map<int, QString> DatabaseOfSize;
std::map<int, Figures> Results;

void ListingToPdf(benchmark::State& state, int size)
{
    UseDatabase(DatabaseOfSize[size]);
    InstallDefaultReports(ReportsFolder);
    ReportModules modules;
    ReportOutputHooks hooks = modules.binding().outputHooks();
    hooks.openFile = [](const QString&) {};
    modules.binding().setOutputHooks(hooks);

    TfRptProfissionalAgenda window;
    window.show();
    window.formatChoice(QStringLiteral("pdf"))->click();
    window.edDtInicial()->setText(QStringLiteral("01/03/2024"));
    window.edDtFinal()->setText(QStringLiteral("31/03/2024"));
    auto* preview = window.findChild<QPushButton*>(QStringLiteral("btnVisualizar"));
    const QString file = WorkFolder + QStringLiteral("Profissional_Agenda01-03-2024_31-03-2024.pdf");

    Figures figures;
    BenchClock clock;
    int run = 0;
    for (auto _ : state) {
        QFile::remove(file);
        clock.start();
        preview->click();
        clock.stop();
        if (!QFileInfo::exists(file)) {
            state.SkipWithError("nenhum PDF escrito");
            return;
        }
        ++run;
        if (run == 1)
            figures.residentFirstKiB = ResidentKiB();
        if (run == int(state.max_iterations / 2))
            figures.residentMiddleKiB = ResidentKiB();
    }
    figures.residentLastKiB = ResidentKiB();
    figures.fileBytes = QFileInfo(file).size();
    figures.times = {clock.wallMs(), clock.cpuMs()};
    Results[size] = figures;
    state.counters["resident_mb"] = double(figures.residentLastKiB) / 1024.0;
    state.SetLabel(QStringLiteral("%1 rows, %2 KiB PDF")
                       .arg(modules.binding().ListaAgenda().rowCount())
                       .arg(figures.fileBytes / 1024)
                       .toStdString());
    window.close();
}

void PrintSummary()
{
    std::printf("\nlistagem Profissional/Agenda em PDF pela janela; meta < 3000 ms, memória sem crescer entre listagens\n");
    std::printf("%12s %12s %12s %14s %14s %14s %10s\n", "agendamentos", "parede ms", "proc. ms", "RSS 1ª (MiB)",
                "RSS meio (MiB)", "RSS últ. (MiB)", "PDF KiB");
    for (const auto& [size, f] : Results)
        std::printf("%12d %12.0f %12.0f %14.1f %14.1f %14.1f %10lld\n", size, f.times.wall, f.times.cpu,
                    f.residentFirstKiB / 1024.0, f.residentMiddleKiB / 1024.0, f.residentLastKiB / 1024.0,
                    static_cast<long long>(f.fileBytes / 1024));
}

} // namespace

int main(int argc, char** argv)
{
    ReadLocalTimeZoneOnce();
    const QList<int> sizes = TakeSizeArguments(argc, argv, {10000});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int size : sizes)
        DatabaseOfSize[size] = CachedDatabase(QStringLiteral("listing"), size, ContentVersion, Populate);
    for (int size : sizes)
        benchmark::RegisterBenchmark(QStringLiteral("ListingWindowToPdf/%1").arg(size).toStdString().c_str(),
                                     ListingToPdf, size)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(12);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
