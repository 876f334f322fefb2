// The appointment notices.
// DueNotices: finding the notices due now among the notices of the 2 000 000
// appointments of the day agenda's database (each with its confirmation, sent,
// and its reminder: sent for the past days, waiting for the coming ones), as a
// sender does every round (goal: under 20 ms, whatever the size).
// SendTwoHundred: 200 reminders due, sent by the program's worker thread to the
// tests' local SMTP server while the window thread runs a 1 ms timer (goal: all
// sent in under 30 s, the window's event loop never stalled over 100 ms while
// they go; the worker's own connection, made when the sending starts as every
// window makes its own, is shown apart).
//
// Usage: notices_bench [appointments ...] [--benchmark_flags]   (default 2000000)
#include "../tests/doccenter/smtpservers.h"
#include "agenda/noticequeue.h"
#include "benchclock.h"
#include "benchdatabase.h"
#include "core/localtimezone.h"
#include "data/tfdac.h"
#include "notices/noticeworker.h"
#include "tempdatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

constexpr int ContentVersion = 1;
const QDate Day(2024, 3, 25);
const QDateTime Now(Day, QTime(12, 0));

// The agenda's rows, then two notices per appointment.
void Populate(int appointments)
{
    PopulateAgenda(appointments, Day);
    TfDAC module;
    module.ComandoExecute(
        "execute block as declare a int; declare s timestamp; declare f timestamp; declare p int; declare r int; begin "
        "for select ID_AGENDA, HH_INICIAL, HH_FINAL, ID_PACIENTE, ID_PROFISSIONAL from AGENDA "
        "into :a, :s, :f, :p, :r do begin "
        "  insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, TENTATIVAS, ENVIADO_EM, RESULTADO, HH_INICIAL, "
        "    HH_FINAL, ID_PACIENTE, ID_PROFISSIONAL) values (:a, 'Confirmação', 0, 'Enviado', 1, dateadd(-7 day to :s), "
        "    'Enviado', :s, :f, :p, :r); "
        "  if (:s < cast('" + Day.addDays(1).toString(Qt::ISODate) + "' as timestamp)) then "
        "    insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, TENTATIVAS, ENVIADO_EM, RESULTADO, HH_INICIAL, "
        "      HH_FINAL, ID_PACIENTE, ID_PROFISSIONAL) values (:a, 'Lembrete', 0, 'Enviado', 1, dateadd(-1 day to :s), "
        "      'Enviado', :s, :f, :p, :r); "
        "  else "
        "    insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, PROXIMA, HH_INICIAL, HH_FINAL, ID_PACIENTE, "
        "      ID_PROFISSIONAL) values (:a, 'Lembrete', 0, 'Pendente', dateadd(-1 day to :s), :s, :f, :p, :r); "
        "end end",
        "Update");
    module.CommitUpdateTransaction();
}

std::map<int, QString> DatabaseOfSize;
std::map<int, BenchTimes> DueMeans;
double SendSeconds = 0;
double StartMs = 0;
double SendStallMs = 0;

void FindDue(benchmark::State& state, int size)
{
    UseDatabase(DatabaseOfSize.at(size));
    TfDAC module;
    qsizetype found = 0;
    BenchClock clock;
    for (auto _ : state) {
        clock.start();
        const QList<NoticeKey> due = DueNotices(module, Now);
        module.CommitDefaultTransaction();
        clock.stop();
        found = due.size();
        benchmark::DoNotOptimize(due);
    }
    DueMeans[size] = {clock.wallMs(), clock.cpuMs()};
    state.SetLabel(QString("%1 due (first 50)").arg(found).toStdString());
}

void SendTwoHundred(benchmark::State& state)
{
    TestSmtpServers servers;
    if (!servers.running()) {
        state.SkipWithError("servidores SMTP locais não iniciaram");
        return;
    }
    constexpr int Count = 200;
    for (auto _ : state) {
        state.PauseTiming();
        TempDatabase db;
        {
            TfDAC module;
            module.ComandoExecute(
                "execute block as declare i int = 1; begin "
                "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1); "
                "while (i <= " + QString::number(Count) + ") do begin "
                "insert into PACIENTE (ID_PACIENTE, NOME, EMAIL, ID_CONVENIO) values (:i, 'Paciente ' || :i, "
                "'paciente' || :i || '@example.com', 1); "
                "insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, PROXIMA, HH_INICIAL, HH_FINAL, ID_PACIENTE, "
                "ID_PROFISSIONAL) values (:i, 'Lembrete', 0, 'Pendente', current_timestamp, "
                "dateadd(1440 + :i * 30 minute to current_timestamp), dateadd(1470 + :i * 30 minute to current_timestamp), :i, 1); "
                "i = i + 1; end end",
                "Update");
            module.CommitUpdateTransaction();
        }
        EmailAccount account{"Agenda", "127.0.0.1", "agenda@example.com", QString::number(servers.port("plain")),
                             "N", "NoTLS", QString()};
        NoticeWorker worker;
        int sent = 0;
        int failed = 0;
        QEventLoop loop;
        QObject::connect(&worker, &NoticeWorker::roundFinished, &loop, [&](int s, int f, const QString&) {
            sent += s;
            failed += f;
            if (sent + failed >= Count)
                loop.quit();
        });
        StallWatch stalls;
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        state.ResumeTiming();
        QElapsedTimer wall;
        wall.start();
        // Its own connection is made here, on the window's thread, as every window makes its own.
        worker.start(account, QString());
        StartMs = wall.nsecsElapsed() / 1e6;
        stalls.start();
        loop.exec();
        SendStallMs = stalls.stop();
        SendSeconds = wall.nsecsElapsed() / 1e9;
        worker.stop();
        if (sent != Count) {
            state.SkipWithError(qPrintable(QString("%1 enviados, %2 com falha").arg(sent).arg(failed)));
            return;
        }
        state.counters["longest_stall_ms"] = SendStallMs;
        state.counters["start_ms"] = StartMs;
        state.counters["sent"] = sent;
        servers.clearLogs();
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QUELVO_SOURCE_DIR", QUELVO_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ReadLocalTimeZoneOnce();
    QList<int> sizes = TakeSizeArguments(argc, argv, {2000000});
    QApplication app(argc, argv);
    for (int size : sizes)
        DatabaseOfSize[size] = CachedDatabase(QStringLiteral("notices"), size, ContentVersion, Populate);
    for (int size : sizes)
        benchmark::RegisterBenchmark(("DueNotices/" + QString::number(size)).toStdString().c_str(), FindDue, size)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    benchmark::RegisterBenchmark("SendTwoHundred", SendTwoHundred)->Unit(benchmark::kMillisecond)->Iterations(1)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nAvisos pendentes encontrados (meta < 20 ms):\n");
    for (const auto& [size, times] : DueMeans)
        std::printf("  %d agendamentos: %.3f ms de processador (parede %.3f)\n", size, times.cpu, times.wall);
    std::printf("200 lembretes pelo servidor SMTP local: %.1f s (meta < 30), maior parada da janela durante o envio "
                "%.1f ms (meta < 100); a conexão do envio, ao iniciá-lo: %.1f ms\n",
                SendSeconds, SendStallMs, StartMs);
    return 0;
}
