// Preparing one stretching text of many pages: running words, and a single word
// with no blank to break at (cut piece by piece), at the largest length a text
// may have and a tenth of it.
#include "reports/reportengine.h"
#include "reports/reportexpression.h"
#include "benchmain.h"
#include "residentsize.h"

#include <benchmark/benchmark.h>

namespace {

void prepareLongText(benchmark::State& state, const QString& text)
{
    ReportEngine report;
    if (!report.LoadFromXml("<report><page><band type=\"master-data\" height=\"5\"><text x=\"0\" y=\"0\" w=\"180\" "
                            "h=\"5\" stretch=\"true\">[Texto]</text></band></page></report>",
                            "Longo.fr3")) {
        state.SkipWithError(qPrintable(report.LoadError()));
        return;
    }
    report.SetVariable("Texto", QuotedReportLiteral(text));
    size_t pages = 0;
    for (auto _ : state)
        pages = report.Prepare().pages.size();
    state.counters["pages"] = double(pages);
    state.counters["resident_mb"] = double(ResidentKiB()) / 1024.0;
}

void BM_RunningWords(benchmark::State& state)
{
    QString text;
    while (text.size() < state.range(0))
        text += QStringLiteral("Uso contínuo, tomar 1 comprimido a cada 8 horas. ");
    prepareLongText(state, text.left(state.range(0)));
}
BENCHMARK(BM_RunningWords)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OneLongWord(benchmark::State& state)
{
    prepareLongText(state, QString(state.range(0), u'x'));
}
BENCHMARK(BM_OneLongWord)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApplication(argc, argv);
}
