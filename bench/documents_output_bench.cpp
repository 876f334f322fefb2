// Report output: a prescription of 10 items and an agenda listing of 10 000
// rows to PDF, and LibreOffice converting the listing's HTML export for comparison.
#include "benchmain.h"
#include "../tests/documents/sampledocuments.h"
#include "documents/defaultreports.h"
#include "reports/reportexport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

// One temporary folder for the whole run, made on first call as a function-local static and
// removed with its contents when the program exits; every benchmark here writes its files into it.
QTemporaryDir& outputFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// Peak resident size so far, not the current size: getrusage's ru_maxrss is a high-water mark
// (kilobytes on Linux), so a benchmark run later reports at least the peak reached by any earlier
// one.
long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Loads the named default template and binds sample tables of the given row count once, then each
// iteration prepares and exports the report to the same PDF path, overwriting it. A load failure
// or any export error skips the benchmark with its message.
void exportSample(benchmark::State& state, const QString& templateName, int rows)
{
    ReportEngine report;
    if (!report.LoadFromFile(DefaultReportResource(templateName))) {
        state.SkipWithError(qPrintable(report.LoadError()));
        return;
    }
    SampleTables tables;
    BindSample(templateName, report, tables, rows);
    const QString file = outputFolder().filePath(templateName + ".pdf");
    QString error;
    for (auto _ : state) {
        // Prepare is called inside the loop, so each timed iteration covers layout as well as
        // writing the PDF.
        if (!ExportPdf(report.Prepare(), file, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["peak_rss_mb"] = double(peakMemoryKb()) / 1024.0;
}

void BM_PrescriptionToPdf(benchmark::State& state)
{
    exportSample(state, "ReceitaNormal.fr3", 10);
}
BENCHMARK(BM_PrescriptionToPdf)->Unit(benchmark::kMillisecond);

void BM_AgendaListingToPdf(benchmark::State& state)
{
    exportSample(state, "ProfissionalAgenda.fr3", int(state.range(0)));
}
BENCHMARK(BM_AgendaListingToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The listing as HTML, then converted to PDF by LibreOffice; compared with our own PDF.
void BM_AgendaListingLibreOfficeRatio(benchmark::State& state)
{
    // findExecutable searches PATH; an empty result means LibreOffice is not installed, and the
    // benchmark is skipped rather than failed.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) {
        state.SkipWithError("soffice não instalado (scripts/install-bench-deps.sh)");
        return;
    }
    ReportEngine report;
    report.LoadFromFile(DefaultReportResource("ProfissionalAgenda.fr3"));
    SampleTables tables;
    BindSample("ProfissionalAgenda.fr3", report, tables, 10000);
    const QString html = outputFolder().filePath("listagem.html");
    QString error;
    // Our side is timed once, before the loop, with its own timer: prepare plus PDF export, so
    // ours_ms is a single sample, not a framework mean.
    QElapsedTimer ours;
    ours.start();
    const PreparedReport pages = report.Prepare();
    ExportPdf(pages, outputFolder().filePath("listagem.pdf"), &error);
    const double oursMs = double(ours.elapsed());
    // The HTML is exported from the same prepared pages, so both PDFs come from identical content.
    ExportHtml(pages, html, &error);
    // A private LibreOffice user profile under the temporary folder, given as a file URL as
    // -env:UserInstallation expects, so the conversion does not use the desktop user's profile.
    const QString profile = QUrl::fromLocalFile(outputFolder().filePath("lo-profile")).toString();
    double sofficeMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(soffice, {"-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf", "--outdir",
                                outputFolder().filePath("lo"), html});
        // LibreOffice lays absolutely placed HTML out slowly: give up after ten minutes
        // and report the time waited as a lower bound.
        const bool finished = process.waitForFinished(600000);
        // Read before the outcome is checked, so after a timeout sofficeMs holds the ten minutes
        // waited.
        sofficeMs = double(timer.elapsed());
        if (!finished) {
            // Kill, then wait, so the process has ended before the QProcess object is destroyed at
            // the end of the iteration.
            process.kill();
            process.waitForFinished();
            state.counters["soffice_timed_out"] = 1;
        } else if (process.exitCode() != 0) {
            state.SkipWithError("soffice falhou");
            return;
        }
    }
    state.counters["ours_ms"] = oursMs;
    state.counters["soffice_ms"] = sofficeMs;
    // std::max keeps the ratio finite when our export took under 1 ms: with oursMs 0 the ratio is
    // sofficeMs / 1.
    state.counters["soffice_over_ours"] = sofficeMs / std::max(1.0, oursMs);
}
BENCHMARK(BM_AgendaListingLibreOfficeRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApplication(argc, argv);
}
