// Sending 10 documents of 1 MB each through the document center's window to a
// loopback SMTP server with STARTTLS (aiosmtpd, the tests' own servers).
// longest_stall_ms: the longest time the window's event loop went without
// running a 1 ms timer during one sending, from the click on "Enviar E-mail"
// to the end.
#include "benchclock.h"
#include "benchmain.h"
#include "../tests/doccenter/smtpservers.h"
#include "core/appglobals.h"
#include "doccenter/emailaccounts.h"
#include "doccenter/tfzcentraldocumentos.h"
#include "recordingmessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Documents = 10;
constexpr qint64 DocumentSize = 1024 * 1024;

// Started on first use and kept for the whole program, so every run sends to the same servers.
TestSmtpServers& servers()
{
    static TestSmtpServers instance;
    return instance;
}

void BM_SendTenMegabytesStartTls(benchmark::State& state)
{
    if (!servers().running()) {
        state.SkipWithError("servidores SMTP locais não iniciaram");
        return;
    }
    // AppFolder and WorkFolder point the window at a temporary tree, which is removed when app
    // goes out of scope.
    QTemporaryDir app;
    AppFolder = app.path() + "/";
    WorkFolder = AppFolder + "Work/";
    QDir().mkpath(WorkFolder);
    QByteArray block(DocumentSize, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((unsigned(i) * 2654435761u) >> 24);
    // Writes documento0.pdf to documento9.pdf, all with the same 1 MiB block.
    for (int i = 0; i < Documents; ++i) {
        QFile file(WorkFolder + QString("documento%1.pdf").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(block);
    }
    // A single account uses the STARTTLS server's port with ExplicitTLS and that server's
    // authority.
    SaveEmailAccounts(EmailsIniPath(), {{"Consultório", "127.0.0.1", TestSmtpServers::User,
                                         QString::number(servers().port("starttls")), "S", "ExplicitTLS",
                                         servers().authority()}});
    RecordingMessages messages;
    TfzCentralDocumentos window;
    window.show();
    window.btnMoverTodos->click();
    window.edDestinatario->setText("paciente@destino.test");

    double longestStallMs = 0;
    for (auto _ : state) {
        window.edSenha->setText(TestSmtpServers::Password);
        QEventLoop loop;
        SmtpResult result;
        StallWatch stalls;
        // The lambda holds references to this iteration's loop and result, so it is disconnected
        // before they go out of scope.
        const auto connection = QObject::connect(&window, &TfzCentralDocumentos::sendingEnded,
                                                 [&](const SmtpResult& r) {
                                                     result = r;
                                                     loop.quit();
                                                 });
        stalls.start();
        window.btnEnviar->click();
        // loop.exec keeps the event loop turning while the sending runs, which lets the StallWatch
        // timer fire and measure the gaps.
        loop.exec();
        // Keeps the worst stall across all iterations.
        longestStallMs = std::max(longestStallMs, stalls.stop());
        QObject::disconnect(connection);
        if (!result.sent) {
            state.SkipWithError(qPrintable(window.lblStatus->text()));
            return;
        }
    }
    servers().clearLogs();
    state.counters["longest_stall_ms"] = longestStallMs;
    // 5 iterations × 10 documents × 1048576 bytes = 52428800 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * Documents * DocumentSize);
}
BENCHMARK(BM_SendTenMegabytesStartTls)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Exports the source directory fixed at build time before the application starts.
    qputenv("QUELVO_SOURCE_DIR", QUELVO_SOURCE_DIR);
    return RunBenchmarksWithApplication(argc, argv);
}
