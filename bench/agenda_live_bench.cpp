// The day agenda kept current, and the next free slot.
//
// Live: a day window on one connection through the loopback server
// (QUELVO_FB_PORT), another connection booking and deleting an appointment of
// that day; the time from the other connection's commit to the window's
// rebuilt grid, median of 50. Goal: under 200 ms.
//
// Next free slot: a professional whose 60 days from the start are fully
// booked; "Próximo horário livre" from the first day. Goal: under 50 ms.
#include "agenda/appointmentstore.h"
#include "agenda/dayrowsmodel.h"
#include "agenda/nextfreeslot.h"
#include "agenda/tfagendar.h"
#include "benchclock.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/localtimezone.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "tempdatabase.h"
#include "testhelpers.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

const QDate Monday(2030, 3, 4);

// Inserts professional 1, the PARAMETRO hours for that professional, and patient 1. The hours are
// 08:00–12:00 and 14:00–18:00 in the five middle day columns, none in the first and last, with
// TEMPO_CONSULTA 30.
void Seed()
{
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)",
             "insert into PARAMETRO (ID_PROFISSIONAL, DOM, SEG, TER, QUA, QUI, SEX, SAB, TEMPO_CONSULTA, VR_CONSULTA) "
             "values (1, '', '08:00;12:00;14:00;18:00', '08:00;12:00;14:00;18:00', '08:00;12:00;14:00;18:00', "
             "'08:00;12:00;14:00;18:00', '08:00;12:00;14:00;18:00', '', 30, 150)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João', 1)"});
}

// -1 marks a figure that was not measured, for example when a benchmark is skipped; the summary
// prints it as is.
double LiveMedianMs = -1;
double NextFreeMs = -1;
double NextFreeCpuMs = -1;
double NextFreeStatements = -1;

void CommitToRebuiltGrid(benchmark::State& state)
{
    TempDatabase db;
    Seed();
    if (!TempDatabase::ServerListening()) {
        state.SkipWithError("nenhum servidor Firebird em loopback (QUELVO_FB_PORT)");
        return;
    }
    db.useServer(TempDatabase::ServerPort());
    // The preference is written before the window is constructed.
    IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
    TfAgendar window;
    window.show();
    window.dateEdit()->setDate(Monday);
    window.BuildDay();
    QElapsedTimer sinceCommit;
    bool rebuilt = false;
    // The only thing that counts as a rebuilt grid is a reset of the window's rows model.
    QObject::connect(window.rows(), &QAbstractItemModel::modelReset, [&] { rebuilt = true; });
    // A second module, created after useServer, books and deletes as the other workstation would.
    TfDAC otherStation;
    std::vector<double> times;
    for (auto _ : state) {
        AppointmentRecord booking;
        booking.motivo = "Consulta";
        booking.inicio = QDateTime(Monday, QTime(9, 0));
        booking.fim = booking.inicio.addSecs(1800);
        booking.idProfissional = 1;
        booking.idPaciente = 1;
        booking.idConvenio = 1;
        // Every iteration gives two samples, one for the booking and one for its deletion. With 25
        // iterations that makes 50 samples.
        for (int step = 0; step < 2; ++step) {
            rebuilt = false;
            if (step == 0)
                SaveAppointment(otherStation, booking);
            else
                DeleteAppointment(otherStation, booking.idAgenda);
            // Timing starts once the save or delete call has returned.
            sinceCommit.start();
            // Events are processed in slices of up to 5 ms until the reset arrives. After 5 s it
            // gives up, and that sample is about 5000 ms.
            while (!rebuilt && sinceCommit.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            times.push_back(sinceCommit.nsecsElapsed() / 1e6);
        }
    }
    std::sort(times.begin(), times.end());
    // Takes the element at size/2 of the sorted times: with 50 samples that is index 25, the upper
    // of the two middle ones.
    LiveMedianMs = times.empty() ? -1 : times.at(times.size() / 2);
    state.counters["median_ms"] = LiveMedianMs;
    state.counters["max_ms"] = times.empty() ? -1 : times.back();
    window.close();
}

void NextFreeSlotOver60FullDays(benchmark::State& state)
{
    TempDatabase db;
    Seed();
    // Every slot of 60 days from Monday booked: 16 a working day.
    TfDAC module;
    // Loops d over 60 days and books only where extract(weekday) is 1 to 5. Within a day, m runs
    // from 0 to 450 in steps of 30, which is 16 slots. Morning starts sit at 08:00 plus m; from m
    // = 240 on, 120 minutes are added. For example, m = 240 gives 360 minutes, which is 14:00. k
    // numbers the keys 1, 2, 3 and on.
    module.ComandoExecute(
        "execute block as declare d int = 0; declare m int; declare k int = 1; declare t timestamp; begin "
        "while (d < 60) do begin "
        "  if (extract(weekday from dateadd(d day to date '2030-03-04')) between 1 and 5) then begin "
        "    m = 0; while (m < 480) do begin "
        "      t = dateadd(d day to timestamp '2030-03-04 08:00'); "
        "      t = dateadd((case when m < 240 then m else m + 120 end) minute to t); "
        "      insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
        "        ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (:k, :t, dateadd(30 minute to :t), 'Consulta', "
        "        'Consulta/Pendente', 'Pendente', 150, 1, 1, 1); "
        "      k = k + 1; m = m + 30; end end "
        "  d = d + 1; end end",
        "Update");
    module.CommitUpdateTransaction();
    BenchClock clock;
    quint64 statements = 0;
    FreeSlotSearch search;
    for (auto _ : state) {
        const quint64 before = FbQuery::PreparedCount();
        clock.start();
        // The search starts on Monday at midnight, so every booked day lies ahead of it.
        search = FindNextFreeSlot(module, 1, Monday, QDateTime(Monday, QTime(0, 0)));
        clock.stop();
        // Prepared statements are summed over all iterations and divided by the iteration count
        // below.
        statements += FbQuery::PreparedCount() - before;
    }
    NextFreeMs = clock.wallMs();
    NextFreeCpuMs = clock.cpuMs();
    NextFreeStatements = double(statements) / double(state.iterations());
    state.SetLabel(search.inicio.toString("dd/MM/yyyy hh:mm").toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    ReadLocalTimeZoneOnce();
    // Uses the offscreen platform unless the caller chose one, so the widgets need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // 25 iterations make the 50 samples for the median.
    benchmark::RegisterBenchmark("CommitToRebuiltGrid/server", CommitToRebuiltGrid)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(25);
    benchmark::RegisterBenchmark("NextFreeSlot/60FullDays", NextFreeSlotOver60FullDays)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nagenda ao vivo; metas: do commit à grade refeita < 200 ms (mediana de 50), próximo livre em 60 dias "
                "cheios < 50 ms\n");
    std::printf("commit -> grade refeita: mediana %.1f ms\n", LiveMedianMs);
    std::printf("próximo horário livre: %.2f ms parede, %.2f ms processador, %.1f comandos preparados\n", NextFreeMs,
                NextFreeCpuMs, NextFreeStatements);
    return 0;
}
