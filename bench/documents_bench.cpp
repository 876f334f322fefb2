// The doctor's documents as the user makes them.
//
// Saving: "Salvar" in the prescription window with 10 medications in the grid
// (new key, header and items in one unit of work, then the list of generated
// prescriptions), on the embedded database and through the loopback server
// (QUELVO_FB_PORT, when one listens). Goal: under 50 ms embedded and 80 ms
// through the server, at most 13 statements.
//
// Certificate: from the window opened by the desk, composed from the seed
// template, "Visualizar Atestado Corrente" through the preview's quick export
// to a PDF file. Goal: under 100 ms warm.
//
// History: one professional with 5 000 appointments over a year, 300 patients,
// documents on every third appointment. "Pesquisar" to the first screen (goal
// under 150 ms), then moving from one appointment to the next, which refills the
// three document lists (goal under 10 ms, one statement for the three).
#include "benchclock.h"
#include "benchdatabase.h"
#include "core/appglobals.h"
#include "core/localtimezone.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "documents/reportmodules.h"
#include "documents/defaultreports.h"
#include "documents/tfemitiratestado2.h"
#include "documents/tfemitirreceita2.h"
#include "documents/tfreports.h"
#include "documents/tfhistoricopaciente.h"
#include "tempdatabase.h"
#include "testhelpers.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

// Part of the history database's cache name, raised when PopulateHistory writes other rows.
constexpr int ContentVersion = 1;

// Times per operation in milliseconds, plus prepared statements per operation.
struct Figures {
    BenchTimes times;
    double statements = 0;
};
// Keyed by the Portuguese labels of the summary, which prints them in key order.
std::map<QString, Figures> Results;

// Appointment 1 on 2024-03-05 for professional 1 and patient 1 matches the SetConsultation calls.
// Medications 1–10 are the ids the grid rows refer to.
void SeedConsultation()
{
    QStringList statements{
        "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)",
        "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João', 1)",
        "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, ID_PROFISSIONAL, "
        "ID_PACIENTE, ID_CONVENIO) values (1, '2024-03-05 08:00', '2024-03-05 08:30', 'Consulta', "
        "'Consulta/Realizada', 'Realizada', 150, 1, 1, 1)"};
    for (int i = 1; i <= 10; ++i)
        statements << QString("insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, ID_GRUPO_MEDICAMENTO) "
                              "values (%1, 'Medicamento %1', 1)")
                          .arg(i);
    Execute(statements);
}

void SavePrescription(benchmark::State& state, bool throughServer)
{
    TempDatabase db;
    // Seeding happens before the switch to the server.
    SeedConsultation();
    if (throughServer) {
        if (!TempDatabase::ServerListening()) {
            state.SkipWithError("nenhum servidor Firebird em loopback (QUELVO_FB_PORT)");
            return;
        }
        db.useServer(TempDatabase::ServerPort());
    }
    TfEmitirReceita2 window;
    window.SetConsultation("1", "05/03/2024", "1", "Dra. Inês", "1", "João", "1");
    window.show();
    BenchClock clock;
    quint64 statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The ten rows are appended with timing paused, so only the click is measured.
        for (int i = 1; i <= 10; ++i)
            window.items().appendRow({{"ID_MEDICAMENTO", i},
                                      {"NO_MEDICAMENTO", QString("Medicamento %1").arg(i)},
                                      {"POSOLOGIA", "1 comprimido de 8 em 8 horas"},
                                      {"DURACAO", "7 dias"}});
        state.ResumeTiming();
        // The difference in FbQuery::PreparedCount counts the statements this save prepared.
        const quint64 before = FbQuery::PreparedCount();
        clock.start();
        window.btnSalvarClick();
        clock.stop();
        statements += FbQuery::PreparedCount() - before;
        // A successful save empties the grid, so leftover rows mean it failed.
        if (window.items().rowCount() != 0) {
            state.SkipWithError("a receita não foi salva");
            return;
        }
    }
    const QString name = throughServer ? "servidor" : "embarcado";
    // The statement total is averaged per iteration for the summary.
    Results[name] = {{clock.wallMs(), clock.cpuMs()}, double(statements) / double(state.iterations())};
    window.close();
}

void CertificateToPdf(benchmark::State& state)
{
    TempDatabase db;
    SeedConsultation();
    InstallDefaultReports(ReportsFolder);
    ReportModules modules;
    QString written;
    ReportOutputHooks hooks = modules.binding().outputHooks();
    // The preview hook calls quickExport at once, so no preview window waits for a user.
    hooks.preview = [](const PreparedReport&, PreviewButtons, const std::function<void()>& quickExport) {
        quickExport();
    };
    // The export hook accepts the proposed file name and records it for the check below.
    hooks.askExportFile = [&written](ExportFormat, const QString& proposed) { return written = proposed; };
    modules.binding().setOutputHooks(hooks);
    TfEmitirAtestado2 window;
    window.SetConsultation("1", "05/03/2024", "1", "Dra. Inês", "1", "João", "1");
    window.show();
    window.edDiasRepouso()->setValue(3);
    window.edIdModelo()->setText("1");
    window.btnMontarTextoClick();
    window.btnVisualizarCorrenteClick();   // warm: fonts and template read once
    BenchClock clock;
    for (auto _ : state) {
        clock.start();
        window.btnVisualizarCorrenteClick();
        clock.stop();
        // written comes from the export hook.
        if (!QFileInfo::exists(written)) {
            state.SkipWithError("nenhum PDF escrito");
            return;
        }
    }
    Results["atestado: do consultório ao PDF"] = {{clock.wallMs(), clock.cpuMs()}, 0};
    window.close();
}

// Appointment i starts mod(i×37, 525600) minutes into 2025, and 525600 minutes is 365 days. 37
// shares no factor with 525600, so no two of the first 525600 appointments share a start minute.
// For example, i=100 starts 3700 minutes in, at 2025-01-03 13:40. Each i divisible by 3 adds a
// prescription and an exam request with id i+1 for appointment i+1, which gives 1667 of each for
// 5000 appointments.
void PopulateHistory(int appointments)
{
    TfDAC module;
    // All 300 patients share one CPF.
    module.ComandoExecute(
        "execute block as declare i int = 1; begin "
        "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1); "
        "while (i <= 300) do begin insert into PACIENTE (ID_PACIENTE, NOME, CPF, ID_CONVENIO) "
        "values (:i, 'Paciente Conceição ' || :i, '52998224725', 1); i = i + 1; end end",
        "Update");
    // Spread over 2025, about 14 a day; a prescription and an exam request on every third.
    module.ComandoExecute(
        "execute block as declare i int = 0; begin while (i < " + QString::number(appointments) + ") do begin "
        "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, VR_CONSULTA, "
        "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (:i + 1, "
        "dateadd(mod(:i * 37, 525600) minute to cast('2025-01-01' as timestamp)), "
        "dateadd(mod(:i * 37, 525600) + 30 minute to cast('2025-01-01' as timestamp)), 'Consulta', "
        "'Consulta/Realizada', 'retorno em 30 dias', 'Realizada', 150, 1, mod(:i, 300) + 1, 1); "
        "if (mod(:i, 3) = 0) then begin "
        "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) "
        "values (:i + 1, 'Normal', '2025-01-01', 1, mod(:i, 300) + 1, :i + 1); "
        "insert into PEDIDO_EXAME (ID_PEDIDO_EXAME, DATA, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) "
        "values (:i + 1, '2025-01-01', 1, mod(:i, 300) + 1, :i + 1); end "
        "i = i + 1; end end",
        "Update");
    // One commit covers both blocks.
    module.CommitUpdateTransaction();
}

// Set in main before any benchmark runs.
QString HistoryDatabase;

// The window goes into the caller's pointer, so the caller owns it. The filter covers all of 2025,
// where every history appointment lies. The raw pointer is returned so calls can be chained.
TfHistoricoPaciente* OpenHistory(std::unique_ptr<TfHistoricoPaciente>& window)
{
    window = std::make_unique<TfHistoricoPaciente>();
    window->show();
    window->edIdProfissional()->setText("1");
    window->edDataInicial()->setDate(QDate(2025, 1, 1));
    window->edDataFinal()->setDate(QDate(2025, 12, 31));
    return window.get();
}

void HistoryFirstScreen(benchmark::State& state)
{
    UseDatabase(HistoryDatabase);
    // Declared before the window, so it is destroyed after it.
    ReportModules modules;
    std::unique_ptr<TfHistoricoPaciente> window;
    OpenHistory(window);
    BenchClock clock;
    quint64 statements = 0;
    for (auto _ : state) {
        const quint64 before = FbQuery::PreparedCount();
        clock.start();
        // Each click repeats the same search.
        window->btnPesquisarClick();
        clock.stop();
        statements += FbQuery::PreparedCount() - before;
    }
    Results["histórico: primeira tela"] = {{clock.wallMs(), clock.cpuMs()},
                                           double(statements) / double(state.iterations())};
    // The label shows how many patients the last search listed.
    state.SetLabel(QString("%1 pacientes").arg(window->patientGrid()->model()->rowCount()).toStdString());
    window->close();
}

void HistoryNextAppointment(benchmark::State& state)
{
    UseDatabase(HistoryDatabase);
    ReportModules modules;
    std::unique_ptr<TfHistoricoPaciente> window;
    // The search runs once, untimed, so the grid has appointments to move through.
    OpenHistory(window)->btnPesquisarClick();
    QTableView* grid = window->appointmentGrid();
    const int rows = grid->model()->rowCount();
    BenchClock clock;
    quint64 statements = 0;
    int row = 0;
    for (auto _ : state) {
        // Starts at row 1 and wraps to 0 after the last row.
        row = (row + 1) % rows;
        const quint64 before = FbQuery::PreparedCount();
        clock.start();
        // Changing the current appointment refills the three document lists. That refill is what
        // is timed and counted.
        grid->setCurrentIndex(grid->model()->index(row, 0));
        clock.stop();
        statements += FbQuery::PreparedCount() - before;
    }
    Results["histórico: próxima consulta"] = {{clock.wallMs(), clock.cpuMs()},
                                             double(statements) / double(state.iterations())};
    window->close();
}

void PrintSummary()
{
    // Prints the goals from the header, then one row per measure.
    std::printf("\ndocumentos do consultório; metas: salvar < 50 ms embarcado e < 80 ms servidor (<= 13 comandos), "
                "atestado < 100 ms, histórico < 150 ms, próxima consulta < 10 ms\n");
    std::printf("%-30s %12s %12s %20s\n", "medida", "parede ms", "proc. ms", "comandos preparados");
    for (const auto& [name, f] : Results)
        std::printf("%-30s %12.2f %12.2f %20.1f\n", qPrintable(name), f.times.wall, f.times.cpu, f.statements);
}

} // namespace

int main(int argc, char** argv)
{
    ReadLocalTimeZoneOnce();
    // Only the first size builds the history database.
    const QList<int> sizes = TakeSizeArguments(argc, argv, {5000});
    // The offscreen platform is set before QApplication reads it, unless a platform was already
    // chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The history database is made or found before registration, so building stays outside every
    // measurement.
    HistoryDatabase = CachedDatabase(QStringLiteral("history"), sizes.first(), ContentVersion, PopulateHistory);
    benchmark::RegisterBenchmark("SavePrescription10Items/embedded", SavePrescription, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40);
    benchmark::RegisterBenchmark("SavePrescription10Items/server", SavePrescription, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40);
    benchmark::RegisterBenchmark("CertificateToPdf", CertificateToPdf)->Unit(benchmark::kMillisecond)->Iterations(30);
    benchmark::RegisterBenchmark("HistoryFirstScreen", HistoryFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("HistoryNextAppointment", HistoryNextAppointment)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
