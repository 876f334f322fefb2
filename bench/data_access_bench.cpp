// The cost of access control: the password hash of a login, a patient save with
// and without its trail row, and the audit window's first screen over a large
// trail filtered by patient, by user and by period.
//
// Usage: data_access_bench [rows ...] [--benchmark_flags]
// Each size (default 5000000) is a database with that many trail rows spread over
// 2000 patients, 20 users and the last five years, made once and kept in the
// benchmark cache folder. Goals: hash 100-500 ms; audited save at most 1 ms over
// the unaudited one; first screen by patient under 150 ms.
#include "benchclock.h"
#include "benchdatabase.h"
#include "core/appglobals.h"
#include "data/auditquery.h"
#include "data/passwordhash.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <random>

namespace {

// Part of the cached file name. Raising it makes the next run build a new database after Populate
// changes.
constexpr int ContentVersion = 1;
// Patient ids run from 1 to 2000. Populate creates them, and FirstScreen draws its patient filters
// from the same range.
constexpr int Patients = 2000;
// Filled in main before any benchmark is registered. The benchmarks read it with at(), which
// throws for a size that was never prepared.
std::map<int, QString> DatabaseOfSize;
// One clock per measure name, added to over the whole run. std::map keeps the summary lines in
// name order.
std::map<std::string, BenchClock> Clocks;

// Runs in the update transaction without committing, so each caller commits.
void Run(TfDAC& module, const QString& block) { module.ComandoExecute(block, QStringLiteral("Update")); }

void Populate(int rows)
{
    TfDAC module;
    Run(module, QStringLiteral("execute block as declare i int = 1; begin while (i <= %1) do begin "
                               "insert into PACIENTE (ID_PACIENTE, NOME, CPF, ID_CONVENIO, CIDADE) values (:i, "
                               "'Paciente ' || :i, lpad(:i, 11, '0'), 1, 'Campinas'); i = i + 1; end end")
                    .arg(Patients));
    module.CommitUpdateTransaction();
    // Rows a minute apart back from now, so five years hold about 2.6 million.
    for (int done = 0; done < rows; done += 500000) {
        // Each batch covers at most 500000 values of i and is committed on its own. For 1200000
        // rows the batches run 0–499999, 500000–999999 and 1000000–1199999. Row i lies i minutes
        // before now, so 5000000 rows reach back about 9.5 years. For example, i=2021 gets user id
        // 2, patient 22, station recepcao-2 and action 'Paciente alterado'.
        Run(module, QStringLiteral("execute block as declare i int = %1; begin while (i < %2) do begin "
                                   "insert into AUDITORIA (DATA_HORA, ID_USUARIO, USUARIO, PERFIL, ESTACAO, ACAO, "
                                   "TABELA, ID_REGISTRO, ID_PACIENTE, DETALHE) values (dateadd(-:i minute to "
                                   "current_timestamp), mod(:i, 20) + 1, 'Usuário ' || mod(:i, 20), 'Secretaria', "
                                   "'recepcao-' || mod(:i, 3), decode(mod(:i, 4), 0, 'Paciente aberto', 1, "
                                   "'Paciente alterado', 2, 'Documento impresso', 'Agendamento alterado'), "
                                   "'PACIENTE', mod(:i, %3) + 1, mod(:i, %3) + 1, null); i = i + 1; end end")
                        .arg(done)
                        .arg(std::min(rows, done + 500000))
                        .arg(Patients));
        module.CommitUpdateTransaction();
        std::fprintf(stderr, "  %d linhas de auditoria\n", std::min(rows, done + 500000));
    }
}

void LoginHash(benchmark::State& state)
{
    BenchClock& clock = Clocks["LoginHash"];
    // The stored hash is made once outside the loop, so only Verify is timed.
    const QString stored = PasswordHash::Hash(QStringLiteral("senha do consultório"));
    for (auto _ : state) {
        clock.start();
        benchmark::DoNotOptimize(PasswordHash::Verify(QStringLiteral("senha do consultório"), stored, QString()));
        clock.stop();
    }
}

void PatientSave(benchmark::State& state, bool audited, int size)
{
    // The program points at the cached database before the module below is made.
    UseDatabase(DatabaseOfSize.at(size));
    CurrentUserId = QStringLiteral("3");
    CurrentUserName = QStringLiteral("Secretaria");
    CurrentProfile = QStringLiteral("Secretaria");
    TfDAC module;
    DataSet& patients = module.DSPaciente;
    // Clearing afterWrite removes the dataset's after-write hook, so the unaudited case differs
    // from the audited one only by that hook's work.
    if (!audited)
        patients.afterWrite = nullptr;
    // Restricted to patient 1, so open reads one row and every iteration edits the same record.
    patients.setSql(module.GetSelectText(QStringLiteral("DSPaciente")) + QStringLiteral(" where A.ID_PACIENTE = 1"));
    patients.open();
    BenchClock& clock = Clocks[audited ? "PatientSave/audited" : "PatientSave/unaudited"];
    int n = 0;
    for (auto _ : state) {
        clock.start();
        UnitOfWork work(module);
        patients.edit();
        // The counter gives every post a new value ("Campinas 1", "Campinas 2", …), so every save
        // writes a changed field.
        patients.setFieldValue(QStringLiteral("CIDADE"), QStringLiteral("Campinas %1").arg(++n));
        patients.post();
        work.commit();
        clock.stop();
    }
}

void FirstScreen(benchmark::State& state, const std::string& by, int size)
{
    UseDatabase(DatabaseOfSize.at(size));
    TfDAC module;
    // The fixed seed repeats the same sequence of filter ids on every run, so runs can be
    // compared.
    std::mt19937 random(7);
    BenchClock& clock = Clocks["FirstScreen/" + by];
    for (auto _ : state) {
        AuditFilter filter;
        // Patient filters fall in 1–2000 and user filters in 1–20.
        if (by == "patient")
            filter.patientId = QString::number(int(random() % Patients) + 1);
        else if (by == "user")
            filter.userId = QString::number(int(random() % 20) + 1);
        // The patient and user cases also limit the period to the last year, while "none" reads
        // the trail with no filter and no period.
        if (by != "none") {
            filter.from = QDate::currentDate().addYears(-1);
            filter.to = QDate::currentDate();
        }
        clock.start();
        // Ending the default transaction is part of the timed span, once before each query.
        module.CommitDefaultTransaction();
        auto query = module.InstanciaQuery(QStringLiteral("Default"), true);
        query->prepare(AuditSelect(filter, 501));
        query->open();
        int rows = 0;
        while (query->next())
            ++rows;
        clock.stop();
        // Holds the row count of the last iteration.
        state.counters["rows"] = rows;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The size numbers leave argv before QCoreApplication and benchmark::Initialize parse it.
    QList<int> sizes = TakeSizeArguments(argc, argv, {5000000});
    QCoreApplication application(argc, argv);
    // Every cached database is made or found before registration, so building never falls inside a
    // measurement.
    for (int size : sizes)
        DatabaseOfSize[size] = CachedDatabase(QStringLiteral("audit"), size, ContentVersion, Populate);

    benchmark::RegisterBenchmark("LoginHash", LoginHash)->Unit(benchmark::kMillisecond)->Iterations(10);
    for (int size : sizes) {
        for (bool audited : {false, true})
            benchmark::RegisterBenchmark(
                QStringLiteral("PatientSave/%1/%2").arg(audited ? "audited" : "unaudited").arg(size).toStdString().c_str(),
                PatientSave, audited, size)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(300);
        // Names come out like "FirstScreen/patient/5000000". by is a copy that RegisterBenchmark
        // passes on to FirstScreen.
        for (const std::string by : {"patient", "user", "none"})
            benchmark::RegisterBenchmark(QStringLiteral("FirstScreen/%1/%2").arg(QString::fromStdString(by)).arg(size)
                                             .toStdString()
                                             .c_str(),
                                         FirstScreen, by, size)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(30);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nResumo (tempo de processador / de relógio, ms por operação):\n");
    // Each line shows the average processor and wall time per operation in milliseconds.
    for (const auto& [name, clock] : Clocks)
        std::printf("  %-28s %8.2f / %8.2f\n", name.c_str(), clock.cpuMs(), clock.wallMs());
    // Shifting MemoryBytes right by 20 gives the memory in MiB.
    std::printf("  parâmetros do hash: Argon2id, t=%llu, m=%zu MiB, p=1\n", PasswordHash::Passes,
                PasswordHash::MemoryBytes >> 20);
    return 0;
}
