// Data-access figures, embedded and through the loopback server (QUELVO_FB_PORT,
// default 3051; the server cases are skipped when no server answers).
#include "data/fberror.h"
#include "data/schema.h"
#include "data/tfdac.h"
#include "tempdatabase.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// useServer runs before the TfDAC is made, so the module goes through the server. The caller
// treats an exception from either step as a missing server.
std::unique_ptr<TfDAC> Connect(TempDatabase& db, bool server)
{
    if (server)
        db.useServer(TempDatabase::ServerPort());
    return std::make_unique<TfDAC>();
}

void Seed(TfDAC& module)
{
    module.ComandoExecute("execute block as declare i int = 1; begin while (i <= 2000) do begin "
                          "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (:i, 'Paciente ' || :i, 1); "
                          "i = i + 1; end end",
                          "Update");
    module.CommitUpdateTransaction();
}

void GetTableValueLookup(benchmark::State& state)
{
    // Arg 0 measures the embedded database and Arg 1 the server.
    const bool server = state.range(0) == 1;
    TempDatabase db;
    std::unique_ptr<TfDAC> module;
    try {
        module = Connect(db, server);
    } catch (const std::exception&) {
        state.SkipWithError("servidor Firebird indisponível");
        return;
    }
    // Seed writes patients 1–2000, which are the keys the loop cycles through.
    Seed(*module);
    int key = 1;
    for (auto _ : state) {
        const QString name = module->GetTableValue("PACIENTE", "ID_PACIENTE", QString::number(key), "NOME;ID_CONVENIO",
                                                   "Default");
        benchmark::DoNotOptimize(name);
        // The key runs 1, 2, …, 2000 and then back to 1.
        key = key % 2000 + 1;
    }
    state.SetLabel(server ? "server" : "embedded");
}

void CheckSchemaOnNewDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        // Creating and dropping the database happen with timing paused, so only CheckSchema is
        // measured.
        state.PauseTiming();
        auto db = std::make_unique<TempDatabase>(TempDatabase::Content::Empty);
        state.ResumeTiming();
        CheckSchema();
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void CheckSchemaOnCurrentDatabase(benchmark::State& state)
{
    // Measures CheckSchema on a database it has already been run on, embedded or through the
    // server.
    const bool server = state.range(0) == 1;
    TempDatabase db;
    if (server)
        db.useServer(TempDatabase::ServerPort());
    for (auto _ : state) {
        // A missing server first shows up here, at the first CheckSchema.
        try {
            CheckSchema();
        } catch (const std::exception&) {
            state.SkipWithError("servidor Firebird indisponível");
            return;
        }
    }
    state.SetLabel(server ? "server" : "embedded");
}

} // namespace

BENCHMARK(GetTableValueLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(CheckSchemaOnNewDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CheckSchemaOnCurrentDatabase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
