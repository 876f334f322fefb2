/*
 * Produces the signed PDF of a saved prescription, certificate or exam request. SaveSignedPdf()
 * finds the document's professional and certificate, then hands SignDocument() a job. The job's
 * produceUnsigned callback writes the unsigned PDF into a temporary folder through the program's
 * report module. The kind table maps each kind to its file prefix, table, key column and
 * signed-file suffix.
 */
#include "documents/signeddocuments.h"

#include "core/appglobals.h"
#include "core/certificatesettings.h"
#include "core/messageservice.h"
#include "core/sqlliterals.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "documents/documentfilenames.h"
#include "documents/reportmodules.h"
#include "documents/signingprompts.h"
#include "documents/tfreports.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct KindTexts {
    SignedDocumentKind kind;
    QString prefix;       // "Receita_"
    QString table;        // "RECEITA"
    QString keyColumn;    // "ID_RECEITA"
    QString signedSuffix; // "_assinada.pdf"
};

const QList<KindTexts>& Kinds()
{
    static const QList<KindTexts> kinds{
        {SignedDocumentKind::Prescription, QStringLiteral("Receita_"), QStringLiteral("RECEITA"),
         QStringLiteral("ID_RECEITA"), QStringLiteral("_assinada.pdf")},
        {SignedDocumentKind::Certificate, QStringLiteral("Atestado_"), QStringLiteral("ATESTADO"),
         QStringLiteral("ID_ATESTADO"), QStringLiteral("_assinado.pdf")},
        {SignedDocumentKind::ExamRequest, QStringLiteral("Pedido_Exame_"), QStringLiteral("PEDIDO_EXAME"),
         QStringLiteral("ID_PEDIDO_EXAME"), QStringLiteral("_assinado.pdf")},
    };
    return kinds;
}

const KindTexts& TextsOf(SignedDocumentKind kind)
{
    for (const KindTexts& texts : Kinds())
        if (texts.kind == kind)
            return texts;
    // An unknown kind falls back to the first entry, the prescription.
    return Kinds().first();
}

// Lends the report module's viewer a rest while the unsigned PDF is written:
// only the signed file is the user's.
class QuietExport {
public:
    // Saves the current openFile hook and puts a no-op in its place. The destructor restores the
    // hook, so the viewer is back once the export returns or throws.
    explicit QuietExport(TfReports& reports) : m_reports(reports), m_open(reports.outputHooks().openFile)
    {
        reports.outputHooks().openFile = [](const QString&) {};
    }
    ~QuietExport() { m_reports.outputHooks().openFile = m_open; }

private:
    TfReports& m_reports;
    std::function<void(const QString&)> m_open;
};

// Writes the unsigned PDF under baseName and returns its path, or returns an empty string with
// *error set.
QString ProduceUnsigned(SignedDocumentKind kind, const QString& key, const QString& baseName, QString* error)
{
    TfReports& reports = ProgramReports();
    QuietExport quiet(reports);
    const QString pdf = QStringLiteral("pdf");
    QString written;
    switch (kind) {
    case SignedDocumentKind::Prescription:
        written = reports.Receita(nullptr, key, QString(), baseName, pdf, false, 0);
        break;
    case SignedDocumentKind::Certificate:
        written = reports.Atestado(nullptr, key, QString(), baseName, pdf, false, 0);
        break;
    case SignedDocumentKind::ExamRequest:
        written = reports.PedidoExame(nullptr, key, QString(), baseName, pdf, false, 0);
        break;
    }
    // Keeps only the first path of a semicolon-separated result.
    written = written.section(u';', 0, 0);
    // An empty result, TfReports::Vazio, or a path that does not exist all count as failure.
    if (written.isEmpty() || written == TfReports::Vazio || !QFileInfo::exists(written)) {
        *error = QStringLiteral("Não foi possível gerar o PDF do documento %1.").arg(key);
        return {};
    }
    return written;
}

} // namespace

bool SignedDocumentKindOf(const QString& prefixOrTable, SignedDocumentKind* kind)
{
    // Either the file prefix or the table name matches, ignoring case: "receita_" and "RECEITA"
    // both give a prescription.
    for (const KindTexts& texts : Kinds())
        if (prefixOrTable.compare(texts.prefix, Qt::CaseInsensitive) == 0
            || prefixOrTable.compare(texts.table, Qt::CaseInsensitive) == 0) {
            *kind = texts.kind;
            return true;
        }
    return false;
}

QString SignedDocumentFile(SignedDocumentKind kind, const QString& key)
{
    const KindTexts& texts = TextsOf(kind);
    // The document's base name plus the kind's suffix: "_assinada.pdf" for prescriptions and
    // "_assinado.pdf" for the others.
    return DocumentBaseName(texts.prefix, key) + texts.signedSuffix;
}

bool SaveSignedPdf(TfDAC& dac, SignedDocumentKind kind, const QString& key, QWidget* parent,
                   SigningPrompter* prompter)
{
    // Without a key there is no saved row to sign.
    if (key.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Salve o documento antes de gerar o PDF assinado."));
        return false;
    }
    const KindTexts& texts = TextsOf(kind);
    // The document row gives its professional. The professional's key picks the certificate, the
    // CPF goes into the job, and the name goes into the no-certificate warning.
    std::unique_ptr<FbQuery> query = dac.GetSelectDataSet(
        QStringLiteral("select P.ID_PROFISSIONAL, P.NOME, P.CPF from %1 A join PROFISSIONAL P "
                       "on P.ID_PROFISSIONAL = A.ID_PROFISSIONAL where A.%2 = %3")
            .arg(texts.table, texts.keyColumn, SqlIntegerOrNull(key.trimmed())),
        QStringLiteral("Default"));
    if (!query->next()) {
        ShowWarning(QStringLiteral("Documento %1 não encontrado. Salve o documento antes de gerar o PDF assinado.")
                        .arg(key.trimmed()));
        return false;
    }
    const QString idProfissional = query->value(0).toString();
    const QString professionalName = query->value(1).toString().trimmed();
    DocumentSigningJob job;
    job.certificatePath = ProfessionalCertificateFile(idProfissional);
    if (job.certificatePath.isEmpty()) {
        ShowWarning(NoCertificateMessage(professionalName));
        return false;
    }
    job.professionalCpf = query->value(2).toString().trimmed();
    job.signedPath = SignedDocumentFile(kind, key.trimmed());

    // The unsigned PDF is written where only this user can read it, and removed with its folder.
    QTemporaryDir folder(QDir(TempFolder.isEmpty() ? QDir::tempPath() : TempFolder).filePath(QStringLiteral("assinatura-XXXXXX")));
    if (!folder.isValid()) {
        ShowWarning(QStringLiteral("Não foi possível criar a pasta temporária da assinatura: %1.").arg(folder.errorString()));
        return false;
    }
    // The unsigned file takes the signed file's name without its extension, inside the temporary
    // folder.
    const QString baseName = folder.filePath(QFileInfo(job.signedPath).completeBaseName());
    // The unsigned PDF is written only if SignDocument() calls this callback; kind, key and
    // baseName are copied into it.
    job.produceUnsigned = [kind, key, baseName](QString* error) {
        return ProduceUnsigned(kind, key.trimmed(), baseName, error);
    };
    DialogSigningPrompter dialogs(parent);
    const SigningResult result = SignDocument(job, prompter ? *prompter : dialogs);
    // Any other result returns false with no message here. On return, the QTemporaryDir removes
    // the folder and the unsigned PDF in it.
    if (result != SigningResult::Signed)
        return false;
    ShowInformation(QStringLiteral("PDF assinado gravado em:\n%1\n\nEle pode ser enviado pela Central de Documentos.")
                        .arg(QDir::toNativeSeparators(job.signedPath)));
    return true;
}
