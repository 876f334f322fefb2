// Building one professional's day (48 slots, 20 fit-ins) among many
// appointments, against one bare select of the same day's rows in the same run
// (as the day reads them, with the names, and from AGENDA alone).
//
// Usage: agenda_day_bench [appointments ...] [--benchmark_flags]
// Each size (default 200000 and 2000000 appointments) is a database made once
// and kept in the benchmark cache folder: 50 professionals booked every 10
// minutes from 08:00 to 18:00, the measured day 30 days before the last one.
// After the runs a summary gives the build against the bare select (goal: at
// most 1.5x) and the build at the largest size against the smallest (goal: at
// most 1.3x). Through the loopback server too when one listens on QUELVO_FB_PORT.
// BookSeries checks and books a weekly series of 52 appointments among the same
// rows (goal: under 200 ms), deleting it again between runs.
#include "agenda/agendaday.h"
#include "agenda/seriesstore.h"
#include "benchclock.h"
#include "benchdatabase.h"
#include "core/localtimezone.h"
#include "data/fbquery.h"
#include "data/joinorder.h"
#include "data/tfdac.h"
#include "tempdatabase.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int ContentVersion = 2;   // 2: made with the descending key index
const QDate Day(2024, 3, 25);
const QStringList Hours = DayFields("08:00;12:00;14:00;18:00");

void Populate(int appointments) { PopulateAgenda(appointments, Day); }

std::map<int, QString> DatabaseOfSize;
std::map<std::tuple<QString, bool, int>, BenchTimes> Means;   // (measure, server, size) -> ms

void Use(int size, bool server)
{
    if (server)
        UseDatabaseThroughServer(DatabaseOfSize.at(size), TempDatabase::ServerPort());
    else
        UseDatabase(DatabaseOfSize.at(size));
}

std::unique_ptr<TfDAC> OpenModule(benchmark::State& state)
{
    try {
        return std::make_unique<TfDAC>();
    } catch (const std::exception&) {
        state.SkipWithError("servidor Firebird indisponível");
        return nullptr;
    }
}

void BuildDay(benchmark::State& state, int size, bool server)
{
    Use(size, server);
    auto module = OpenModule(state);
    if (!module)
        return;
    quint64 statements = 0;
    qsizetype rows = 0;
    BenchClock clock;
    for (auto _ : state) {
        clock.start();
        const quint64 before = FbQuery::PreparedCount();
        AgendaDay day = BuildAgendaDay(*module, 1, Day, Hours, 10);
        statements = FbQuery::PreparedCount() - before;
        rows = day.rows.size();
        benchmark::DoNotOptimize(day);
        clock.stop();
    }
    Means[{"montagem", server, size}] = {clock.wallMs(), clock.cpuMs()};
    state.SetLabel(QString("%1, %2 rows, %3 statements per build").arg(server ? "server" : "embedded").arg(rows).arg(statements).toStdString());
}

const QString BareSql = QStringLiteral("select ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, "
                                       "VR_CONSULTA, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO from AGENDA "
                                       "where ID_PROFISSIONAL = ? and HH_INICIAL >= ? and HH_INICIAL < ?");

// One select of the professional's appointments of the day, read to the end:
// joined, the appointment list's select as the day reads it (with the names of
// patient, professional and plan); otherwise AGENDA alone.
void BareSelect(benchmark::State& state, int size, bool server, bool joined)
{
    Use(size, server);
    auto module = OpenModule(state);
    if (!module)
        return;
    const QString sql = joined ? RunnableSql(QStringLiteral("DSAgenda"), module->GetSelectText(QStringLiteral("DSAgenda"))
                                     + QStringLiteral("\n where A.ID_PROFISSIONAL = ? and A.HH_INICIAL >= ? and A.HH_INICIAL < ?"))
                               : BareSql;
    qsizetype rows = 0;
    BenchClock clock;
    for (auto _ : state) {
        clock.start();
        auto query = module->InstanciaQuery(QStringLiteral("Default"), true);
        query->prepare(sql);
        query->setParams({1, QDateTime(Day, QTime(0, 0)), QDateTime(Day.addDays(1), QTime(0, 0))});
        query->open();
        rows = 0;
        while (query->next()) {
            benchmark::DoNotOptimize(query->row());
            ++rows;
        }
        clock.stop();
    }
    Means[{joined ? "select com nomes" : "select", server, size}] = {clock.wallMs(), clock.cpuMs()};
    state.SetLabel(QString("%1, %2 rows").arg(server ? "server" : "embedded").arg(rows).toStdString());
}

// A weekly series at 18:00 from three weeks before the measured day: its first
// days hold the professional's full days of rows, the later ones none.
void BookSeries(benchmark::State& state, int size, bool server)
{
    Use(size, server);
    auto module = OpenModule(state);
    if (!module)
        return;
    AppointmentRecord first;
    first.motivo = QStringLiteral("Consulta");
    first.inicio = QDateTime(Day.addDays(-21), QTime(18, 0));
    first.fim = first.inicio.addSecs(30 * 60);
    first.idProfissional = 1;
    first.idPaciente = 1;
    first.idConvenio = 1;
    const QList<QDate> dates = OccurrenceDates(first.inicio.date(), RepeatRule{RepeatKind::Weekly, 52, {}});
    qsizetype booked = 0;
    BenchClock clock;
    for (auto _ : state) {
        clock.start();
        const QList<int> keys = SaveSeries(*module, first, CheckSeries(*module, first, dates));
        clock.stop();
        booked = keys.size();
        for (int key : keys)
            module->ComandoExecute(QStringLiteral("delete from AGENDA where ID_AGENDA = ") + QString::number(key),
                                   QStringLiteral("Update"));
        module->CommitUpdateTransaction();
    }
    Means[{"série", server, size}] = {clock.wallMs(), clock.cpuMs()};
    state.SetLabel(QString("%1, %2 booked").arg(server ? "server" : "embedded").arg(booked).toStdString());
}

void PrintSummary(const QList<int>& sizes, const QList<bool>& modes)
{
    for (bool server : modes) {
        std::printf("\n%s, ms de processador (parede entre parênteses); montagem/select meta <= 1.5, "
                    "montagem maior/menor tamanho meta <= 1.3\n"
                    "select: as linhas do dia como a agenda as lê (com os nomes); só AGENDA: sem os nomes\n",
                    server ? "servidor" : "embarcado");
        std::printf("%12s %18s %18s %7s %18s %7s\n", "agendamentos", "montagem", "select", "razão", "só AGENDA",
                    "razão");
        for (int size : sizes) {
            const BenchTimes build = Means[{"montagem", server, size}];
            const BenchTimes joined = Means[{"select com nomes", server, size}];
            const BenchTimes bare = Means[{"select", server, size}];
            std::printf("%12d %8.2f (%7.2f) %8.2f (%7.2f) %7.2f %8.2f (%7.2f) %7.2f\n", size, build.cpu, build.wall,
                        joined.cpu, joined.wall, joined.cpu > 0 ? build.cpu / joined.cpu : 0.0, bare.cpu, bare.wall,
                        bare.cpu > 0 ? build.cpu / bare.cpu : 0.0);
        }
        if (sizes.size() > 1) {
            const double small = Means[{"montagem", server, sizes.first()}].cpu;
            const double large = Means[{"montagem", server, sizes.last()}].cpu;
            std::printf("montagem maior/menor: %.2f\n", small > 0 ? large / small : 0.0);
        }
        for (int size : sizes) {
            const BenchTimes series = Means[{"série", server, size}];
            std::printf("série de 52 semanas, %d agendamentos: %.2f ms (parede %.2f), meta < 200\n", size, series.cpu,
                        series.wall);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    ReadLocalTimeZoneOnce();   // as the program does at start-up
    QList<int> sizes = TakeSizeArguments(argc, argv, {200000, 2000000});
    std::sort(sizes.begin(), sizes.end());
    QCoreApplication app(argc, argv);
    for (int size : sizes)
        DatabaseOfSize[size] = CachedDatabase(QStringLiteral("agenda"), size, ContentVersion, Populate);

    QList<bool> modes{false};
    if (TempDatabase::ServerListening())
        modes << true;
    for (bool server : modes)
        for (int size : sizes) {
            const QString suffix = QStringLiteral("%1/%2").arg(size).arg(server ? "server" : "embedded");
            benchmark::RegisterBenchmark(("BuildDay/" + suffix).toStdString().c_str(), BuildDay, size, server)
                ->Unit(benchmark::kMillisecond)->MinTime(0.5);
            benchmark::RegisterBenchmark(("BareSelect/" + suffix).toStdString().c_str(), BareSelect, size, server, false)
                ->Unit(benchmark::kMillisecond)->MinTime(0.5);
            benchmark::RegisterBenchmark(("JoinedSelect/" + suffix).toStdString().c_str(), BareSelect, size, server, true)
                ->Unit(benchmark::kMillisecond)->MinTime(0.5);
            benchmark::RegisterBenchmark(("BookSeries/" + suffix).toStdString().c_str(), BookSeries, size, server)
                ->Unit(benchmark::kMillisecond)->MinTime(0.5);
        }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary(sizes, modes);
    return 0;
}
