// Registers over 100 000 rows, embedded: the exams register (a catalogue
// register, one table) and the patient register (joined with the plans).
// Measured: opening up to the first painted screen, a "containing" search
// over the names, and scrolling the list to its end (the longest pause of the
// window and the resident size afterwards are reported as counters).
//
// Argument 0 is the exams register, 1 the patient register.
#include "core/appglobals.h"
#include "data/tfdac.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfcadastrarexame.h"
#include "registers/tfcadastrarpaciente.h"
#include "tempdatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Patients = 100000;

void Populate()
{
    TfDAC module;
    module.ComandoExecute(
        "execute block as declare i int = 1; begin while (i <= " + QString::number(Patients) + ") do begin "
        "insert into PACIENTE (ID_PACIENTE, NOME, CPF, ID_CONVENIO, CIDADE) values (:i, "
        "'Paciente ' || :i || ' ' || decode(mod(:i, 4), 0, 'Souza', 1, 'Almeida', 2, 'D''Ávila', 'Conceição'), "
        "lpad(:i, 11, '0'), 1, 'Campinas'); i = i + 1; end end",
        "Update");
    module.ComandoExecute(
        "execute block as declare i int = 1000; begin while (i < 1000 + " + QString::number(Patients) + ") do begin "
        "insert into EXAME (ID_EXAME, DESCRICAO) values (:i, 'Exame ' || :i || ' ' || "
        "decode(mod(:i, 3), 0, 'Hemograma', 1, 'Glicose', 'Ácido Úrico')); i = i + 1; end end",
        "Update");
    module.CommitUpdateTransaction();
}

TempDatabase& Database() { return TempDatabase::Shared(Populate); }

long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Shows the register and waits until its list is painted.
std::unique_ptr<TfzRegistro> OpenRegister(int kind, QList<qint64>* steps = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<TfzRegistro> window;
    if (kind == 0)
        window = std::make_unique<TfCadastrarExame>();
    else
        window = std::make_unique<TfCadastrarPaciente>();
    const qint64 created = clock.elapsed();
    window->show();
    window->activateWindow();
    QTest::qWaitForWindowActive(window.get(), 2000);
    const qint64 shown = clock.elapsed();
    while (window->grid()->model()->rowCount() == 0)
        QCoreApplication::processEvents();
    const qint64 filled = clock.elapsed();
    window->grid()->viewport()->repaint();
    if (steps)
        *steps = {created, shown, filled, clock.elapsed()};
    return window;
}

void OpenToFirstScreen(benchmark::State& state)
{
    Database();
    QList<qint64> steps;
    for (auto _ : state) {
        auto window = OpenRegister(int(state.range(0)), &steps);
        state.PauseTiming();
        state.counters["criada_ms"] = double(steps.value(0));
        state.counters["mostrada_ms"] = double(steps.value(1));
        state.counters["com_linhas_ms"] = double(steps.value(2));
        window->close();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The patient list's query alone, up to its first rows: Firebird 3 sorts the
// joined rows before the first one arrives.
void QueryToFirstRows(benchmark::State& state)
{
    Database();
    TfDAC module;
    const QString sql = module.DSPaciente.definition().sql + " where A.ID_PACIENTE is not null order by A.ID_PACIENTE ";
    for (auto _ : state) {
        module.DSPaciente.setSql(sql);
        module.DSPaciente.open();
        benchmark::DoNotOptimize(module.DSPaciente.rowCount());
        module.DSPaciente.close();
    }
}

void ContainingSearch(benchmark::State& state)
{
    Database();
    auto window = OpenRegister(int(state.range(0)));
    const int nameColumn = window->grid()->columnOfField(state.range(0) == 0 ? QStringLiteral("DESCRICAO")
                                                                             : QStringLiteral("NOME"));
    int rows = 0;
    for (auto _ : state) {
        window->ChooseSearchColumn(nameColumn);
        window->searchBox()->setText(QStringLiteral("9999"));
        window->RunSearch();
        window->grid()->viewport()->repaint();
        rows = window->grid()->model()->rowCount();
        state.PauseTiming();
        window->ClearSearch();
        state.ResumeTiming();
    }
    state.counters["linhas"] = rows;
}

void ScrollToEnd(benchmark::State& state)
{
    Database();
    for (auto _ : state) {
        auto window = OpenRegister(int(state.range(0)));
        TbzDBGrid* grid = window->grid();
        QScrollBar* bar = grid->verticalScrollBar();
        QElapsedTimer pause;
        qint64 longest = 0;
        // The user drags the bar to the bottom again and again until the list ends.
        while (grid->model()->canFetchMore(QModelIndex()) || bar->value() < bar->maximum()) {
            pause.start();
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
            grid->viewport()->repaint();
            longest = std::max(longest, pause.elapsed());
        }
        state.counters["linhas"] = grid->model()->rowCount();
        state.counters["maior_pausa_ms"] = double(longest);
        state.counters["rss_MiB"] = double(ResidentKiB()) / 1024.0;
        state.PauseTiming();
        window->close();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(OpenToFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(QueryToFirstRows)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ContainingSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ScrollToEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
