// Registers over large tables, embedded: the exams register (one table) against
// every register whose list joins other tables (patients, professionals,
// specializations, medications) and the appointments' list query.
//
// Usage: register_bench [rows ...] [--benchmark_flags]
// Each size (default 100000 and 1000000) is a database with that many rows in
// each listed table, made once and kept in the benchmark cache folder. After
// the runs a summary gives each register's first screen against the exams
// register's in the same database (goal: at most 1.5x) and each register's first
// screen at the largest size against the smallest (goal: at most 1.3x), each
// the median of the repetitions. On a shared machine run the repetitions mixed, so
// a slow spell falls on every register alike:
//   register_bench --benchmark_filter=FirstScreen --benchmark_repetitions=5 \
//                  --benchmark_enable_random_interleaving=true
#include "benchclock.h"
#include "benchdatabase.h"
#include "residentsize.h"
#include "core/appglobals.h"
#include "core/localtimezone.h"
#include "data/tfdac.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfcadastrarespecializacao.h"
#include "registers/tfcadastrarexame.h"
#include "registers/tfcadastrarmedicamento.h"
#include "registers/tfcadastrarpaciente.h"
#include "registers/tfcadastrarprofissional.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

// Passed to CachedDatabase with the name and size; raise it whenever Populate changes what a
// database holds.
constexpr int ContentVersion = 2;

// Every block goes through the Update transaction; Populate commits it once, after the last block.
void Run(TfDAC& module, const QString& block) { module.ComandoExecute(block, QStringLiteral("Update")); }

// `rows` rows in each listed table; the joined catalogues keep their seed rows
// (75 specialities, 19 medication groups) plus 19 insurance plans.
void Populate(int rows)
{
    // The row count is spliced into each block's SQL text as the loop bound.
    const QString n = QString::number(rows);
    TfDAC module;
    // Plans 2 to 20 only; together with plan 1 already in the database they cover the mod(:i, 20)
    // + 1 references made by patients and appointments.
    Run(module, "execute block as declare i int = 2; begin while (i <= 20) do begin "
                "insert into CONVENIO (ID_CONVENIO, ANS, NOME_CURTO, NOME_LONGO, SITUACAO) values (:i, :i, "
                "'Plano ' || :i, 'Plano de Saúde ' || :i, 'Ativo'); i = i + 1; end end");
    // The surname cycles with mod(:i, 4), two of them accented and one with an apostrophe doubled
    // in SQL; e.g. i = 6 gives 'Paciente 6 D''Ávila', CPF '00000000006', phone '11900000006', and
    // i = 99999 gives phone '11900099999', which the telefone search matches.
    Run(module, "execute block as declare i int = 1; begin while (i <= " + n + ") do begin "
                "insert into PACIENTE (ID_PACIENTE, NOME, CPF, ID_CONVENIO, CIDADE, TELEFONE_CELULAR) values (:i, "
                "'Paciente ' || :i || ' ' || decode(mod(:i, 4), 0, 'Souza', 1, 'Almeida', 2, 'D''Ávila', 'Conceição'), "
                "lpad(:i, 11, '0'), mod(:i, 20) + 1, 'Campinas', '119' || lpad(:i, 8, '0')); i = i + 1; end end");
    // Exam IDs run from 1000 to 999 + rows, so the count equals the other tables' while the IDs
    // are offset.
    Run(module, "execute block as declare i int = 1000; begin while (i < 1000 + " + n + ") do begin "
                "insert into EXAME (ID_EXAME, DESCRICAO) values (:i, 'Exame ' || :i || ' ' || "
                "decode(mod(:i, 3), 0, 'Hemograma', 1, 'Glicose', 'Ácido Úrico')); i = i + 1; end end");
    // Every professional has ID_LOCAL 1, so that location must already exist.
    Run(module, "execute block as declare i int = 1; begin while (i <= " + n + ") do begin "
                "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, CPF, CIDADE, SITUACAO, ID_LOCAL) values (:i, "
                "'Profissional ' || :i, lpad(:i, 11, '0'), 'Campinas', 'A', 1); i = i + 1; end end");
    // Exactly one specialization per professional, speciality mod(:i, 75) + 1 spread over the 75
    // seeded specialities.
    Run(module, "execute block as declare i int = 1; begin while (i <= " + n + ") do begin "
                "insert into ESPECIALIZACAO (ID_PROFISSIONAL, ID_ESPECIALIDADE) values (:i, mod(:i, 75) + 1); "
                "i = i + 1; end end");
    // Group mod(:i, 19) + 1 spreads the medications over the 19 seeded groups.
    Run(module, "execute block as declare i int = 1; begin while (i <= " + n + ") do begin "
                "insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, APRESENTACAO, USO, ID_GRUPO_MEDICAMENTO) values (:i, "
                "'Medicamento ' || :i, 'Comprimido 500 mg', 'Oral', mod(:i, 19) + 1); i = i + 1; end end");
    // Appointments of 1000 professionals, one every 10 minutes each.
    Run(module, "execute block as declare i int = 0; begin while (i < " + n + ") do begin "
                "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
                "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (:i + 1, "
                "dateadd((:i / 1000) * 10 minute to timestamp '2020-01-01 08:00'), "
                "dateadd((:i / 1000) * 10 + 10 minute to timestamp '2020-01-01 08:00'), 'Consulta', "
                "'Consulta/Realizada', 'Realizada', 150, mod(:i, 1000) + 1, mod(:i, " + n + ") + 1, mod(:i, 20) + 1); "
                "i = i + 1; end end");
    // One commit for all the blocks above.
    module.CommitUpdateTransaction();
}

// One register under test: how to open its window, which data set its list uses, the clauses it
// adds to that data set's SQL and the field its search column shows.
struct Register {
    QString name;
    // When empty, main registers no FirstScreen for the entry; only its list query is measured.
    std::function<std::unique_ptr<TfzRegistro>()> window;   // empty: the list query alone
    QString dataSet;
    // Appended after "\r\n" to GetSelectText's SQL in FirstRows, so it must be valid right after
    // the data set's select.
    QString listClauses;   // what the register appends to the data set's SQL
    // Looked up as a grid column in ContainingSearch, which only runs for the first two entries.
    QString searchField;
};

const QList<Register>& Registers()
{
    // Order matters: main takes mid(0, 2), Exames and Pacientes, for the search and scroll
    // benchmarks, and both summaries compare each register with the entry named "Exames".
    static const QList<Register> registers{
        {"Exames", [] { return std::make_unique<TfCadastrarExame>(); }, "DSExame",
         " where ID_EXAME is not null  order by ID_EXAME ", "DESCRICAO"},
        {"Pacientes", [] { return std::make_unique<TfCadastrarPaciente>(); }, "DSPaciente",
         " where ID_PACIENTE is not null  order by ID_PACIENTE ", "NOME"},
        {"Profissionais", [] { return std::make_unique<TfCadastrarProfissional>(); }, "DSProfissional",
         " where ID_PROFISSIONAL is not null  order by ID_PROFISSIONAL ", "NOME"},
        {"Especializacoes", [] { return std::make_unique<TfCadastrarEspecializacao>(); }, "DSEspecializacao",
         " where A.ID_PROFISSIONAL is not null  order by A.ID_PROFISSIONAL", "NO_ESPECIALIDADE"},
        {"Medicamentos", [] { return std::make_unique<TfCadastrarMedicamento>(); }, "DSMedicamento",
         " where ID_MEDICAMENTO is not null  order by ID_MEDICAMENTO ", "NOME"},
        {"Agenda", {}, "DSAgenda", " where A.ID_AGENDA is not null  order by A.ID_AGENDA ", {}},
    };
    return registers;
}

// Database path per size, filled in main before any benchmark is registered; Use reads it with
// at(), which throws for a size that was not made.
std::map<int, QString> DatabaseOfSize;
// Mean milliseconds per (measure, register, size), for the summary.
// Every repetition adds its mean; the summary takes their median, so one repetition
// disturbed by the shared machine does not move the figure.
struct Repetitions {
    std::vector<BenchTimes> runs;
    // Assignment appends instead of replacing, so each benchmark function's `Means[key] = times`
    // stores one more repetition under the same key.
    Repetitions& operator=(const BenchTimes& times)
    {
        runs.push_back(times);
        return *this;
    }
    // Wall and processor medians are taken separately, so they may come from different
    // repetitions; e.g. wall 10, 30, 20 gives 20, four runs 10, 20, 30, 40 give 25, and no runs
    // give 0.
    BenchTimes median() const
    {
        auto middle = [this](double BenchTimes::*part) {
            std::vector<double> values;
            for (const BenchTimes& run : runs)
                values.push_back(run.*part);
            std::sort(values.begin(), values.end());
            const size_t half = values.size() / 2;
            return values.empty() ? 0.0 : values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
        };
        return {middle(&BenchTimes::wall), middle(&BenchTimes::cpu)};
    }
};
using MeasureKey = std::tuple<QString, QString, int>;
// Keyed by measure, register or search name, and size; Median goes through operator[], so asking
// for a missing key inserts an empty entry whose median is 0, which the summaries' "> 0" checks
// guard against.
std::map<MeasureKey, Repetitions> Means;
BenchTimes Median(const MeasureKey& key) { return Means[key].median(); }

void Use(int size) { UseDatabase(DatabaseOfSize.at(size)); }


// Shows the register and waits until its list is painted.
std::unique_ptr<TfzRegistro> OpenRegister(const Register& kind, QList<qint64>* steps = nullptr)
{
    // One timer for all steps: created, shown, filled and painted are each milliseconds since the
    // factory was called.
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<TfzRegistro> window = kind.window();
    const qint64 created = clock.elapsed();
    window->show();
    window->activateWindow();
    // The result is unused: waiting up to 2 s gives the window time to activate, but a timeout
    // does not stop the measurement.
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get(), 2000);
    const qint64 shown = clock.elapsed();
    // Spins the event loop until the grid's model has at least one row, with no time limit.
    while (window->grid()->model()->rowCount() == 0)
        QCoreApplication::processEvents();
    const qint64 filled = clock.elapsed();
    // repaint paints synchronously, so the last step includes drawing the first screen rather than
    // only scheduling it.
    window->grid()->viewport()->repaint();
    if (steps)
        *steps = {created, shown, filled, clock.elapsed()};
    return window;
}

void CloseRegister(std::unique_ptr<TfzRegistro>& window)
{
    window->close();
    window.reset();
    // Handles the events left pending by the close before the next iteration opens another window.
    QCoreApplication::processEvents();
}

// Only the opening is timed; the step counters are overwritten each iteration, so they show the
// last one, and closing runs with timing paused.
void FirstScreen(benchmark::State& state, const Register& kind, int size)
{
    Use(size);
    QList<qint64> steps;
    BenchClock clock;
    for (auto _ : state) {
        clock.start();
        auto window = OpenRegister(kind, &steps);
        clock.stop();
        state.PauseTiming();
        state.counters["criada_ms"] = double(steps.value(0));
        state.counters["mostrada_ms"] = double(steps.value(1));
        state.counters["com_linhas_ms"] = double(steps.value(2));
        CloseRegister(window);
        state.ResumeTiming();
    }
    // Adds one repetition of the "primeira tela" mean for this register and size.
    Means[{"primeira tela", kind.name, size}] = {clock.wallMs(), clock.cpuMs()};
}

// The list's query alone, up to its first rows, as the register runs it.
void FirstRows(benchmark::State& state, const Register& kind, int size)
{
    Use(size);
    TfDAC module;
    DataSet* list = module.DataSetNamed(kind.dataSet);
    // The same text the register sends: the data set's select, a line break, then its clauses.
    const QString sql = module.GetSelectText(kind.dataSet) + "\r\n" + kind.listClauses;
    BenchClock clock;
    for (auto _ : state) {
        clock.start();
        list->setSql(sql);
        list->open();
        // DoNotOptimize keeps the rowCount call, so the timed span ends after the first rows are
        // available.
        benchmark::DoNotOptimize(list->rowCount());
        clock.stop();
        // Closing comes after clock.stop, so the figures kept for the summary leave it out even
        // though the framework's own time includes it.
        list->close();
    }
    Means[{"primeiras linhas", kind.name, size}] = {clock.wallMs(), clock.cpuMs()};
}

void ContainingSearch(benchmark::State& state, const Register& kind, int size)
{
    Use(size);
    // The window is opened once, outside the loop, so each iteration times only choosing the
    // column, searching and repainting.
    auto window = OpenRegister(kind);
    const int column = window->grid()->columnOfField(kind.searchField);
    int rows = 0;
    for (auto _ : state) {
        window->ChooseSearchColumn(column);
        window->searchBox()->setText(QStringLiteral("9999"));
        window->RunSearch();
        window->grid()->viewport()->repaint();
        rows = window->grid()->model()->rowCount();
        state.PauseTiming();
        // Clearing is paused so each iteration starts from the full list, untimed.
        window->ClearSearch();
        state.ResumeTiming();
    }
    // The row count of the last iteration's search.
    state.counters["linhas"] = rows;
    CloseRegister(window);
}

// The patients' first screen for one search condition, as the register runs it.
struct PatientSearch {
    QString name;
    QString condition;
};

// Each condition starts with " and" because SearchFirstScreen appends it after "where ID_PACIENTE
// is not null"; the names hold the summary's keys, and "exata, antes" is the base every ratio
// divides by.
const QList<PatientSearch>& PatientSearches()
{
    static const QList<PatientSearch> searches{
        {"exata, antes", " and upper(A.NOME) = 'PACIENTE 99999 ALMEIDA'"},
        {"exata, sem acento", " and A.NOME collate WIN_PTBR = 'paciente 99999 almeida'"},
        {"comeca com, sem acento", " and A.NOME collate WIN_PTBR starting with 'paciente 9999'"},
        {"contem, antes", " and A.NOME containing 'avila 9'"},
        {"contem, sem acento", " and A.NOME collate WIN_PTBR containing 'avila 9'"},
        {"contem numero, antes", " and A.NOME containing '9999'"},
        {"contem numero, sem acento", " and A.NOME collate WIN_PTBR containing '9999'"},
        {"telefone", " and A.TELEFONE_CELULAR collate WIN_PTBR containing '00099999'"},
    };
    return searches;
}

// With `indexed`, the name is also indexed as the collation compares it (an expression index).
void SearchFirstScreen(benchmark::State& state, const PatientSearch& search, int size, bool indexed)
{
    Use(size);
    TfDAC module;
    // Looks for the expression index in the system table and creates or drops it only when its
    // presence differs from `indexed`; the change is made in the cached database itself, so it
    // carries over to later runs, where this check sets it again.
    const bool hasIndex =
        module.ComandoSelectInt("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'IX_PACIENTE_NOME_PTBR'",
                                "Default") > 0;
    if (hasIndex != indexed) {
        module.ComandoExecute(indexed ? "create index IX_PACIENTE_NOME_PTBR on PACIENTE computed by (NOME collate WIN_PTBR)"
                                      : "drop index IX_PACIENTE_NOME_PTBR",
                              "Update");
        // Both transactions are committed so the default transaction used by the select below sees
        // the index change.
        module.CommitUpdateTransaction();
        module.CommitDefaultTransaction();
    }
    DataSet* list = module.DataSetNamed("DSPaciente");
    // Built as the patients register builds its search: base select, the not-null filter, the
    // condition, then the order.
    const QString sql = module.GetSelectText("DSPaciente") + "\r\n where ID_PACIENTE is not null " + search.condition
                        + " order by ID_PACIENTE ";
    BenchClock clock;
    int rows = 0;
    for (auto _ : state) {
        clock.start();
        list->setSql(sql);
        list->open();
        rows = list->rowCount();
        clock.stop();
        list->close();
    }
    state.counters["linhas"] = rows;
    // The measure name depends on `indexed`; PrintSearchSummary prints one table for each.
    Means[{indexed ? "busca, com indice" : "busca", search.name, size}] = {clock.wallMs(), clock.cpuMs()};
}

void PrintSearchSummary(const QList<int>& sizes)
{
    // One table per measure; in both, the ratio divides by the non-indexed "exata, antes" at the
    // same size.
    for (const QString measure : {QStringLiteral("busca"), QStringLiteral("busca, com indice")}) {
        std::printf("\n%s de pacientes, primeira tela: ms de parede (processador entre parenteses) e razao sobre a "
                    "busca exata de antes\n", qPrintable(measure));
        for (const PatientSearch& search : PatientSearches()) {
            std::printf("%-28s", qPrintable(search.name));
            for (int size : sizes) {
                // A search filtered out of the run at this size leaves its cell out, so the row
                // has fewer columns.
                if (!Means.count({measure, search.name, size}))
                    continue;
                const BenchTimes times = Median({measure, search.name, size});
                const double exact = Median({QStringLiteral("busca"), QStringLiteral("exata, antes"), size}).wall;
                std::printf(" %9d: %8.1f (%7.1f) %6.2fx", size, times.wall, times.cpu,
                            exact > 0 ? times.wall / exact : 0.0);
            }
            std::printf("\n");
        }
    }
    // The searches the registers run (the name indexed as its collation compares it)
    // against the searches of before, in the same run.
    struct Goal {
        const char* search;
        const char* before;
        double most;
    };
    // Goals compare two searches inside the indexed measure only; e.g. a search at 12 ms over its
    // "before" at 10 ms prints 1.20x against a goal of 1.5.
    const Goal goals[] = {{"comeca com, sem acento", "exata, antes", 1.5},
                          {"contem, sem acento", "contem, antes", 1.5},
                          {"telefone", "exata, antes", 2.0}};
    std::printf("\nmetas da busca (com indice; parede e, entre parenteses, processador):\n");
    for (const Goal& goal : goals) {
        std::printf("%-24s / %-14s", goal.search, goal.before);
        for (int size : sizes) {
            const QString measure = QStringLiteral("busca, com indice");
            if (!Means.count({measure, QString::fromLatin1(goal.search), size})
                || !Means.count({measure, QString::fromLatin1(goal.before), size}))
                continue;
            const BenchTimes search = Median({measure, QString::fromLatin1(goal.search), size});
            const BenchTimes before = Median({measure, QString::fromLatin1(goal.before), size});
            // Each ratio prints 0 when its divisor's median is 0, which is what Median gives for a
            // key with no runs.
            std::printf(" %9d: %5.2fx (%5.2fx)", size, before.wall > 0 ? search.wall / before.wall : 0.0,
                        before.cpu > 0 ? search.cpu / before.cpu : 0.0);
        }
        std::printf("  meta <= %.1f\n", goal.most);
    }
}

// The window is opened inside the loop with timing running, so the time covers opening plus
// scrolling; only closing is paused.
void ScrollToEnd(benchmark::State& state, const Register& kind, int size)
{
    Use(size);
    for (auto _ : state) {
        auto window = OpenRegister(kind);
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
            // The longest single jump, fetch and repaint, i.e. the worst freeze a user dragging
            // the bar would see.
            longest = std::max(longest, pause.elapsed());
        }
        state.counters["linhas"] = grid->model()->rowCount();
        state.counters["maior_pausa_ms"] = double(longest);
        // Resident size with the whole list in memory, taken before the window is closed.
        state.counters["rss_MiB"] = double(ResidentKiB()) / 1024.0;
        state.PauseTiming();
        CloseRegister(window);
        state.ResumeTiming();
    }
}

// Reads processor medians from Means: each register against Exames at the same size, and its
// largest size against its smallest, which relies on main having sorted sizes.
void PrintSummary(const QList<int>& sizes)
{
    for (const QString measure : {QStringLiteral("primeira tela"), QStringLiteral("primeiras linhas")}) {
        // A measure whose Exames entry is missing at the smallest size, e.g. filtered out, is left
        // out of the summary.
        if (!Means.count({measure, QStringLiteral("Exames"), sizes.first()}))
            continue;
        std::printf("\n%s: ms de processador (parede entre parênteses); xExames no mesmo banco, meta <= 1.5 "
                    "para a primeira tela; maior/menor tamanho, meta <= 1.3\n",
                    qPrintable(measure));
        std::printf("%-16s", "");
        for (int size : sizes)
            std::printf(" %18d %7s", size, "xExames");
        // The largest/smallest column only exists when more than one size ran.
        if (sizes.size() > 1)
            std::printf(" %11s", "maior/menor");
        std::printf("\n");
        for (const Register& kind : Registers()) {
            if (!Means.count({measure, kind.name, sizes.first()}))
                continue;
            std::printf("%-16s", qPrintable(kind.name));
            for (int size : sizes) {
                const BenchTimes times = Median({measure, kind.name, size});
                const double exams = Median({measure, QStringLiteral("Exames"), size}).cpu;
                std::printf(" %8.1f (%7.1f) %7.2f", times.cpu, times.wall, exams > 0 ? times.cpu / exams : 0.0);
            }
            if (sizes.size() > 1) {
                const double smallest = Median({measure, kind.name, sizes.first()}).cpu;
                std::printf(" %11.2f", smallest > 0 ? Median({measure, kind.name, sizes.last()}).cpu / smallest : 0.0);
            }
            std::printf("\n");
        }
    }
}

} // namespace

// The offscreen platform warns at every window it shows; the figures are what matters here.
static QtMessageHandler DefaultMessages = nullptr;
// Forwards every message except those containing "propagateSizeHints" to the handler that was
// installed before; if that was null, nothing is printed.
static void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")) && DefaultMessages)
        DefaultMessages(type, context, message);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ReadLocalTimeZoneOnce();   // as the program does at start-up
    // Sorted so sizes.first() is the smallest and sizes.last() the largest, as ScrollToEnd's
    // registration and PrintSummary assume.
    QList<int> sizes = TakeSizeArguments(argc, argv, {100000, 1000000});
    std::sort(sizes.begin(), sizes.end());
    QApplication application(argc, argv);
    DefaultMessages = qInstallMessageHandler(DropPlatformNoise);
    // Each database is made or found in the cache before any benchmark is registered, so no timing
    // includes building one.
    for (int size : sizes)
        DatabaseOfSize[size] = CachedDatabase(QStringLiteral("registers"), size, ContentVersion, Populate);

    // Benchmark names such as "FirstScreen/Pacientes/100000".
    const auto name = [](const char* measure, const Register& kind, int size) {
        return QStringLiteral("%1/%2/%3").arg(measure, kind.name).arg(size).toStdString();
    };
    // Entries without a window factory, here Agenda, get no FirstScreen.
    for (int size : sizes)
        for (const Register& kind : Registers())
            if (kind.window)
                benchmark::RegisterBenchmark(name("FirstScreen", kind, size).c_str(), FirstScreen, kind, size)
                    ->Unit(benchmark::kMillisecond)->Iterations(20);
    for (int size : sizes)
        for (const Register& kind : Registers())
            benchmark::RegisterBenchmark(name("FirstRows", kind, size).c_str(), FirstRows, kind, size)
                ->Unit(benchmark::kMillisecond)->Iterations(30);
    // Only the first two registers, Exames and Pacientes.
    for (int size : sizes)
        for (const Register& kind : Registers().mid(0, 2))
            benchmark::RegisterBenchmark(name("ContainingSearch", kind, size).c_str(), ContainingSearch, kind, size)
                ->Unit(benchmark::kMillisecond)->Iterations(3);
    // With `indexed` as the outer loop, every non-indexed search runs before any indexed one, so
    // each size's index is created once; with random interleaving the order mixes and the index
    // may be created and dropped many times.
    for (bool indexed : {false, true})
        for (int size : sizes)
            for (const PatientSearch& search : PatientSearches())
                benchmark::RegisterBenchmark(
                    QStringLiteral("Busca%1/%2/%3").arg(indexed ? "Indice" : "").arg(search.name).arg(size).toStdString().c_str(),
                    SearchFirstScreen, search, size, indexed)
                    ->Unit(benchmark::kMillisecond)->Iterations(5);
    // Reading a whole list into memory: only at the smallest size.
    for (const Register& kind : Registers().mid(0, 2))
        benchmark::RegisterBenchmark(name("ScrollToEnd", kind, sizes.first()).c_str(), ScrollToEnd, kind, sizes.first())
            ->Unit(benchmark::kMillisecond)->Iterations(1);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed after Shutdown from the medians the benchmark functions stored in Means.
    PrintSummary(sizes);
    PrintSearchSummary(sizes);
    return 0;
}
