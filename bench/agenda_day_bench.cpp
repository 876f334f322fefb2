// Building one professional's day (48 slots, 20 fit-ins) in a database of
// 200 000 appointments, embedded and through the loopback server; the label
// reports the statements prepared per build.
#include "agenda/agendaday.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "tempdatabase.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QDate Day(2024, 3, 25);
const QStringList Hours = DayFields("08:00;12:00;14:00;18:00");

void Populate()
{
    TfDAC module;
    module.ComandoExecute(
        "execute block as declare i int = 1; begin "
        "while (i <= 50) do begin insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (:i, 'Prof ' || :i, 1); i = i + 1; end "
        "i = 1; while (i <= 500) do begin insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (:i, 'Paciente ' || :i, 1); i = i + 1; end "
        "end",
        "Update");
    // 200 000 appointments: every professional, every 10 minutes of 08:00-18:00, over many days.
    module.ComandoExecute(
        "execute block as declare i int = 0; declare p int; declare d int; declare m int; begin "
        "while (i < 200000) do begin "
        "  p = mod(i, 50) + 1; d = i / (50 * 60); m = mod(i / 50, 60) * 10; "
        "  insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) "
        "  values (:i + 1, dateadd(:m + 480 minute to cast('2024-01-01' as timestamp) + :d), "
        "          dateadd(:m + 490 minute to cast('2024-01-01' as timestamp) + :d), 'Consulta', 'Consulta/Pendente', 'Pendente', :p, mod(:i, 500) + 1, 1); "
        "  i = i + 1; end end",
        "Update");
    // Twenty fit-ins on the measured day of professional 1, at odd minutes.
    module.ComandoExecute(
        "execute block as declare i int = 0; begin while (i < 20) do begin "
        "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) "
        "values (300000 + :i, dateadd(481 + :i * 13 minute to cast('2024-03-25' as timestamp)), "
        "        dateadd(486 + :i * 13 minute to cast('2024-03-25' as timestamp)), 'Encaixe-Consulta', 'Encaixe-Consulta/Pendente', 'Pendente', 1, 1, 1); "
        "i = i + 1; end end",
        "Update");
    module.CommitUpdateTransaction();
}

TempDatabase& Database() { return TempDatabase::Shared(Populate); }

void BuildDay(benchmark::State& state)
{
    const bool server = state.range(0) == 1;
    TempDatabase& db = Database();
    if (server)
        db.useServer(TempDatabase::ServerPort());
    else
        db.writeIni({});
    std::unique_ptr<TfDAC> module;
    try {
        module = std::make_unique<TfDAC>();
    } catch (const std::exception&) {
        state.SkipWithError("servidor Firebird indisponível");
        return;
    }
    quint64 statements = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        const quint64 before = FbQuery::PreparedCount();
        AgendaDay day = BuildAgendaDay(*module, 1, Day, Hours, 10);
        statements = FbQuery::PreparedCount() - before;
        rows = day.rows.size();
        benchmark::DoNotOptimize(day);
    }
    state.SetLabel(QString("%1, %2 rows, %3 statements per build")
                       .arg(server ? "server" : "embedded")
                       .arg(rows)
                       .arg(statements)
                       .toStdString());
}

} // namespace

BENCHMARK(BuildDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
