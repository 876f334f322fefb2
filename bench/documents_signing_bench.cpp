// A prescription of 10 items to PDF, unsigned and then signed with an A1
// certificate (2048-bit RSA, holder + intermediate + root in the .pfx, made
// here with openssl): the difference is what "Salvar PDF assinado" adds. The
// signed run opens the .pfx each time, as every click does.
#include "../tests/documents/sampledocuments.h"
#include "documents/defaultreports.h"
#include "reports/reportexport.h"
#include "signing/pdfsigner.h"
#include "signing/signaturestamp.h"
#include "signing/signingcredential.h"
#include "benchmain.h"
#include "testcertificates.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Folder for the certificates and all PDFs, shared by the three benchmarks, created on first use
// and removed at exit.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// Makes the certificate chain once, on the first call, inside Folder; an empty string records that
// TestCertificates failed, and both benchmarks that sign check for it before doing anything.
const QString& Pfx()
{
    static const QString pfx = [] {
        TestCertificates pki(Folder().path());
        return pki.ok() ? pki.HolderPfx(QStringLiteral("holder")) : QString();
    }();
    return pfx;
}

// Template loaded and bound with 10 sample items at construction; tables is a member so the bound
// sample rows live as long as the report.
struct Prescription {
    ReportEngine report;
    SampleTables tables;
    Prescription()
    {
        report.LoadFromFile(DefaultReportResource(QStringLiteral("ReceitaNormal.fr3")));
        BindSample(QStringLiteral("ReceitaNormal.fr3"), report, tables, 10);
    }
};

void BM_PrescriptionPdfUnsigned(benchmark::State& state)
{
    Prescription prescription;
    // The unsigned and the signed benchmark write the same Receita_1.pdf, so the signed one always
    // signs the file it has just exported.
    const QString file = Folder().filePath(QStringLiteral("Receita_1.pdf"));
    QString error;
    for (auto _ : state)
        if (!ExportPdf(prescription.report.Prepare(), file, &error))
            return state.SkipWithError(qPrintable(error));
}
BENCHMARK(BM_PrescriptionPdfUnsigned)->Unit(benchmark::kMillisecond);

void BM_PrescriptionPdfSigned(benchmark::State& state)
{
    if (Pfx().isEmpty())
        return state.SkipWithError("openssl could not make the certificates");
    Prescription prescription;
    const QString file = Folder().filePath(QStringLiteral("Receita_1.pdf"));
    const QString signedFile = Folder().filePath(QStringLiteral("Receita_1_assinada.pdf"));
    QString error;
    for (auto _ : state) {
        if (!ExportPdf(prescription.report.Prepare(), file, &error))
            return state.SkipWithError(qPrintable(error));
        // The credential is made fresh inside the loop, reading the .pfx with its passphrase and
        // the current UTC time, so each signed iteration includes opening the certificate as a
        // click in the program does.
        SigningCredential credential;
        if (LoadSigningCredential(Pfx(), TestCertificates::Passphrase(), QDateTime::currentDateTimeUtc(), &credential,
                                  &error)
            != CredentialResult::Loaded)
            return state.SkipWithError(qPrintable(error));
        // The stamp takes local time while the credential was given UTC; both are read per
        // iteration.
        SignatureStamp stamp{credential.holderName(), credential.holderCpf(), QDateTime::currentDateTime()};
        if (!SignPdfFile(file, signedFile, credential, stamp, &error))
            return state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_PrescriptionPdfSigned)->Unit(benchmark::kMillisecond);

// The signing step alone, the certificate opened once.
void BM_SignOnly(benchmark::State& state)
{
    if (Pfx().isEmpty())
        return state.SkipWithError("openssl could not make the certificates");
    // Uses Receita_2 files so it never reads the PDF the other benchmarks rewrite.
    Prescription prescription;
    const QString file = Folder().filePath(QStringLiteral("Receita_2.pdf"));
    const QString signedFile = Folder().filePath(QStringLiteral("Receita_2_assinada.pdf"));
    QString error;
    // Export and credential loading happen once, before the loop, so only SignPdfFile is timed.
    ExportPdf(prescription.report.Prepare(), file, &error);
    SigningCredential credential;
    LoadSigningCredential(Pfx(), TestCertificates::Passphrase(), QDateTime::currentDateTimeUtc(), &credential, &error);
    SignatureStamp stamp{credential.holderName(), credential.holderCpf(), QDateTime::currentDateTime()};
    // Each iteration signs the same unsigned file with the same credential and stamp, overwriting
    // Receita_2_assinada.pdf.
    for (auto _ : state)
        if (!SignPdfFile(file, signedFile, credential, stamp, &error))
            return state.SkipWithError(qPrintable(error));
}
BENCHMARK(BM_SignOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApplication(argc, argv);
}
