// Several workstations booking at once through the loopback server (QUELVO_FB_PORT,
// default 3051; skipped when no server answers). Each workstation is a process of
// its own, like a real one: this executable started again with "--station".
//   Bookings/8: 8 stations x 50 different free slots each.
//   FitIns/8:   8 stations x 50 fit-ins on the same 08:00 slot.
// Counters: bookings lost (a free slot or fit-in that was not saved), raw errors
// (an engine text that reached the caller), and the slowest station's time.
#include "agenda/appointmentstore.h"
#include "core/appglobals.h"
#include "data/fberror.h"
#include "data/tfdac.h"
#include "tempdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each station books this many appointments, so a run asks for stations × 50 bookings in all; with
// 8 stations that is 400.
constexpr int BookingsEach = 50;
const QDateTime Eight(QDate(2024, 3, 25), QTime(8, 0));

// Builds a 15-minute appointment at the given start, always for the professional, patient and plan
// with key 1 that Seed inserts.
AppointmentRecord Booking(const QString& motivo, const QDateTime& start)
{
    AppointmentRecord r;
    r.motivo = motivo;
    r.inicio = start;
    r.fim = start.addSecs(15 * 60);
    r.idProfissional = 1;
    r.idPaciente = 1;
    r.idConvenio = 1;
    r.vrConsulta = 150;
    return r;
}

// One workstation: connects, says "ready", waits for "go", books and prints
// "saved refused raw other milliseconds".
int RunStation(const QString& folder, const QString& kind, int station)
{
    // Both globals point at the folder the parent passed, db.folder(), before the module is
    // constructed.
    AppFolder = folder;
    ExeFolder = folder;
    auto module = std::make_unique<TfDAC>();
    // The parent reads one line from each station before it sends "go", so connecting is kept out
    // of the measured time; getline then blocks until "go" arrives.
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);

    int saved = 0, refused = 0, raw = 0, other = 0;
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < BookingsEach; ++n) {
        // Each station owns its own run of 50 consecutive quarter hours, starting at 08:00 on the
        // next day. For example, station 2 with n = 3 is 103 quarter hours after that start, which
        // is 09:45 one day later. No two stations ask for the same slot.
        const QDateTime slot = Eight.addDays(1).addSecs(60 * 15 * (station * BookingsEach + n));
        // In "fitins" every station asks for the same 08:00 start, which Seed has already booked.
        AppointmentRecord r = kind == "fitins" ? Booking("Encaixe-Consulta", Eight) : Booking("Consulta", slot);
        // The first handler that matches wins, so each failure is counted once. Raw engine texts
        // and other errors are echoed to stderr, and the parent passes them on.
        try {
            SaveAppointment(*module, r);
            ++saved;
        } catch (const SlotTakenError&) {
            ++refused;
        } catch (const FbError& error) {
            ++raw;
            std::fprintf(stderr, "%s\n", error.what());
        } catch (const std::exception& error) {
            ++other;
            std::fprintf(stderr, "%s\n", error.what());
        }
    }
    // Five space-separated fields, elapsed time in milliseconds; Contention rejects any other
    // count.
    std::printf("%d %d %d %d %lld\n", saved, refused, raw, other, static_cast<long long>(clock.elapsed()));
    std::fflush(stdout);
    return 0;
}

// Inserts the rows that every booking refers to and commits them. For "fitins" it also books the
// main 08:00 appointment, so all fit-ins land on a taken slot.
void Seed(const QString& kind)
{
    TfDAC module;
    for (const char* sql : {"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)",
                            "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João', 1)"})
        module.ComandoExecute(sql, "Update");
    module.CommitUpdateTransaction();
    if (kind == "fitins") {
        AppointmentRecord main = Booking("Consulta", Eight);
        SaveAppointment(module, main);
    }
}

void Contention(benchmark::State& state, const QString& kind)
{
    // Without a server answering, the benchmark is skipped.
    if (!TempDatabase::ServerListening()) {
        state.SkipWithError("servidor Firebird indisponível");
        return;
    }
    const int Stations = int(state.range(0));
    for (auto _ : state) {
        // Each iteration gets a fresh database, so earlier bookings never affect a run.
        TempDatabase db;
        Seed(kind);
        db.useServer(TempDatabase::ServerPort());

        std::vector<std::unique_ptr<QProcess>> stations;
        for (int i = 0; i < Stations; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::SeparateChannels);
            // These four arguments make argc 5 in the child, which is what main checks for station
            // mode.
            process->start(QCoreApplication::applicationFilePath(),
                           {"--station", db.folder(), kind, QString::number(i)});
            stations.push_back(std::move(process));
        }
        for (auto& process : stations) {
            while (!process->canReadLine())
                if (!process->waitForReadyRead(30000)) {
                    state.SkipWithError("estação não conectou");
                    return;
                }
            // Consumes the "ready" line, so the later readAllStandardOutput holds only the result
            // line.
            process->readLine();
        }

        // The clock starts only after every station is ready, and covers the time from the first
        // "go" to the last result read.
        QElapsedTimer clock;
        clock.start();
        for (auto& process : stations) {
            process->write("go\n");
            process->waitForBytesWritten();
        }
        long long saved = 0, refused = 0, raw = 0, other = 0, slowest = 0;
        for (auto& process : stations) {
            process->waitForFinished(300000);
            // A line such as "50 0 0 0 1234" trims and splits into exactly five fields.
            const QList<QByteArray> figures = process->readAllStandardOutput().trimmed().split(' ');
            if (figures.size() != 5) {
                state.SkipWithError("estação terminou sem resultado");
                return;
            }
            saved += figures[0].toLongLong();
            refused += figures[1].toLongLong();
            raw += figures[2].toLongLong();
            other += figures[3].toLongLong();
            slowest = std::max(slowest, figures[4].toLongLong());
            const QByteArray errors = process->readAllStandardError();
            if (!errors.isEmpty())
                std::fprintf(stderr, "%s", errors.constData());
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);

        state.counters["bookings"] = double(Stations * BookingsEach);
        // Refused bookings count as lost too. For example, 8 stations with 396 saved gives 400 −
        // 396 = 4 lost.
        state.counters["lost"] = double(Stations * BookingsEach - saved);
        state.counters["refused"] = double(refused);
        state.counters["raw_errors"] = double(raw);
        state.counters["other_errors"] = double(other);
        state.counters["total_s"] = seconds;
        state.counters["slowest_station_s"] = slowest / 1000.0;
    }
}

void Bookings(benchmark::State& state) { Contention(state, "bookings"); }
void FitIns(benchmark::State& state) { Contention(state, "fitins"); }

} // namespace

// The argument is the number of stations; 1 gives the time of the same work without contention.
BENCHMARK(Bookings)->Arg(8)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// One iteration, because each one builds a database and starts processes. Manual time reports the
// clock set by SetIterationTime.
BENCHMARK(FitIns)->Arg(8)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Station mode is checked before benchmark::Initialize, so the child never parses benchmark
    // flags.
    if (argc == 5 && std::strcmp(argv[1], "--station") == 0)
        return RunStation(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
