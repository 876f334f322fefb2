// "Salvar PDF assinado" against a real database and a certificate made at test
// time: each kind of saved document signed into the work folder, valid for
// pdfsig and with the pages of its unsigned PDF; the issuing and list windows'
// buttons, the passphrase dialog, and the refusals that leave no file.
#include "core/appglobals.h"
#include "core/certificatesettings.h"
#include "core/inifile.h"
#include "documents/defaultreports.h"
#include "documents/professionalyearfilter.h"
#include "documents/reportmodules.h"
#include "documents/signeddocuments.h"
#include "documents/signingprompts.h"
#include "documents/tfemitirreceita.h"
#include "documents/tfemitirreceita2.h"
#include "documents/tfreports.h"
#include "forms/tbzdbgrid.h"
#include "quickexport.h"
#include "readback.h"
#include "recordingmessages.h"
#include "signing/passphrasememory.h"
#include "tempdatabase.h"
#include "testcertificates.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// Dra. Inês (1, CPF of the certificate's holder) and Dr. Caio (2, no certificate here);
// a normal prescription 41, a controlled one 42 (two copies), certificate 5, exam request 9.
void Seed()
{
    // Professional 2 has no CPF, and prescription 43 is his with no consultation, which the
    // refusal test uses. Prescriptions 41 and 42 both belong to consultation 7, which the issuing
    // window lists. The doubled apostrophe in 'D''Ávila' is SQL escaping. The patient's CPF is
    // reused later to make professional 1 differ from the certificate holder.
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, CPF, ID_LOCAL) values "
             "(1, 'Dra. Inês D''Ávila', '52998224725', 1)",
             "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (2, 'Dr. Caio Prado', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, CPF, ID_CONVENIO) values (1, 'João Araújo', '11144477735', 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (7, '2024-03-05 08:15', '2024-03-05 08:30', "
             "'Consulta', 'Consulta/Sala de Espera', 'Sala de Espera', 150, 1, 1, 1)",
             "insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, APRESENTACAO, USO, FORMA, POSOLOGIA_ADULTO, "
             "ID_GRUPO_MEDICAMENTO) values (13, 'Clonazepam 2 mg', 'Caixa com 30 comprimidos', 'Uso oral', "
             "'Comprimido', '1 comprimido à noite', 1)",
             "insert into RECEITA (ID_RECEITA, TIPO, DATA, VALIDADE, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) "
             "values (41, 'Normal', '2024-03-05', 30, 1, 1, 7)",
             "insert into RECEITA (ID_RECEITA, TIPO, DATA, VALIDADE, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) "
             "values (42, 'Especial', '2024-03-05', 30, 1, 1, 7)",
             "insert into RECEITA (ID_RECEITA, TIPO, DATA, VALIDADE, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) "
             "values (43, 'Normal', '2024-03-05', 30, 2, 1, null)",
             "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, POSOLOGIA, ID_MEDICAMENTO, NO_MEDICAMENTO, USO) "
             "values (41, 1, '1 comprimido à noite', 13, 'Clonazepam 2 mg', 'Uso oral')",
             "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, POSOLOGIA, ID_MEDICAMENTO, NO_MEDICAMENTO, USO) "
             "values (42, 1, '1 comprimido à noite', 13, 'Clonazepam 2 mg', 'Uso oral')",
             "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, POSOLOGIA, ID_MEDICAMENTO, NO_MEDICAMENTO, USO) "
             "values (43, 1, '1 comprimido à noite', 13, 'Clonazepam 2 mg', 'Uso oral')",
             "insert into ATESTADO (ID_ATESTADO, DATA, TEXTO, DIAS_REPOUSO, CID, ID_PROFISSIONAL, ID_PACIENTE) "
             "values (5, '2024-03-05', 'Atesto que o paciente esteve em consulta nesta data.', 1, 'K02', 1, 1)",
             "insert into PEDIDO_EXAME (ID_PEDIDO_EXAME, DATA, VALIDADE, ID_PROFISSIONAL, ID_PACIENTE) "
             "values (9, '2024-03-05', 30, 1, 1)",
             "insert into ITEM_PEDIDO_EXAME (ID_PEDIDO_EXAME, ID_ITEM_PEDIDO_EXAME, ID_EXAME, DESCRICAO) "
             "values (9, 1, 1, 'Hemograma completo')"});
}

// Answers in place of the dialogs: every passphrase request gets the test certificate's passphrase
// and is counted, and any holder is confirmed. A CPF differing from the professional's is always
// declined, and refusals are collected instead of shown.
class ScriptedPrompter : public SigningPrompter {
public:
    int asked = 0;
    bool askPassphrase(const QString&, bool, QByteArray* passphrase) override
    {
        ++asked;
        *passphrase = TestCertificates::Passphrase();
        return true;
    }
    bool confirmHolder(const QString&, const QString&, const QDateTime&) override { return true; }
    bool acceptOtherCpf(const QString&, const QString&) override { return false; }
    void refuse(const QString& message) override { refusals << message; }
    QStringList refusals;
};

QString PdfSig(const QString& path)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The -nocert option makes pdfsig skip certificate validation, since the certificate made at
    // test time has no trusted chain. Merged channels keep stderr in the returned text, so a
    // failed check prints pdfsig's own output. The wait is capped at 60 s.
    process.start("pdfsig", {"-nocert", path});
    process.waitForFinished(60000);
    return QString::fromLocal8Bit(process.readAll());
}

// Types the passphrase into the dialog as soon as it is up, and accepts it.
void AnswerPassphraseDialog(const QByteArray& passphrase, bool* seen)
{
    // The click that opens the dialog blocks in its modal loop, so this timer must be armed before
    // the click. It fires inside that loop and re-arms itself every 50 ms until the active modal
    // widget is the passphrase dialog.
    QTimer::singleShot(50, [passphrase, seen] {
        auto* dialog = qobject_cast<TfSenhaCertificado*>(QApplication::activeModalWidget());
        if (!dialog) {
            AnswerPassphraseDialog(passphrase, seen);
            return;
        }
        *seen = true;
        // The passphrase bytes are read as UTF-8 text for the line edit.
        dialog->edSenha()->setText(QString::fromUtf8(passphrase));
        dialog->accept();
    });
}

} // namespace

// The certificates are made once for the whole test case in a temporary folder; each test then
// builds its own Office.
class SignedDocumentsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_pkiFolder;
    std::unique_ptr<TestCertificates> m_pki;
    QString m_pfx;

    // Seed runs in the constructor body, after the TempDatabase member exists, so its rows go into
    // this Office's database. The pfx is set for professional "1", Dra. Inês, whose CPF matches
    // the holder. Forgetting passphrases makes each test start with none remembered.
    struct Office {
        TempDatabase db;
        RecordingMessages messages;
        ReportModules reports;
        QStringList exported;
        Office(const QString& pfx)
        {
            Seed();
            InstallDefaultReports(ReportsFolder);
            ProgramReports().setOutputHooks(QuickExportingOutput(&exported));
            SetProfessionalCertificateFile("1", pfx);
            ForgetSigningPassphrases();
        }
    };

private slots:
    // Any failure while making the certificates stops here, before a test can reach a signing call
    // with no pfx.
    void initTestCase()
    {
        m_pki = std::make_unique<TestCertificates>(m_pkiFolder.path());
        QVERIFY2(m_pki->ok(), qPrintable(m_pki->error()));
        m_pfx = m_pki->HolderPfx("ines");
        QVERIFY2(!m_pfx.isEmpty(), qPrintable(m_pki->error()));
    }

    void eachKindSigned_data()
    {
        // The kind travels through the table as an int and is cast back to SignedDocumentKind; the
        // key is the document id as text.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("prescription") << int(SignedDocumentKind::Prescription) << "41" << "Receita_41_assinada.pdf"
                                      << "Clonazepam 2 mg";
        QTest::newRow("controlled prescription, both copies")
            << int(SignedDocumentKind::Prescription) << "42" << "Receita_42_assinada.pdf" << "Clonazepam 2 mg";
        QTest::newRow("certificate") << int(SignedDocumentKind::Certificate) << "5" << "Atestado_5_assinado.pdf"
                                     << "esteve em consulta";
        QTest::newRow("exam request") << int(SignedDocumentKind::ExamRequest) << "9" << "Pedido_Exame_9_assinado.pdf"
                                      << "Hemograma completo";
    }

    void eachKindSigned()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, file);
        QFETCH(QString, text);
        Office office(m_pfx);
        const auto signedKind = SignedDocumentKind(kind);
        // The signed name is derived from kind and key: for example, Certificate with key "5"
        // gives WorkFolder + "Atestado_5_assinado.pdf".
        QCOMPARE(SignedDocumentFile(signedKind, key), WorkFolder + file);
        ScriptedPrompter prompter;
        TfDAC dac;
        // The scripted prompter answers everything, so no dialog opens; an empty refusals list
        // shows that no step was declined.
        QVERIFY(SaveSignedPdf(dac, signedKind, key, nullptr, &prompter));
        QVERIFY2(prompter.refusals.isEmpty(), qPrintable(prompter.refusals.join('\n')));
        QVERIFY(office.messages.last().contains(file));
        const QString signedPath = WorkFolder + file;
        const QString sig = PdfSig(signedPath);
        // "Total document signed", on top of a valid signature, means the signature covers the
        // whole file and not only the first part of it.
        QVERIFY2(sig.contains("Signature is Valid") && sig.contains("Total document signed"), qPrintable(sig));

        // The same pages as the unsigned PDF the windows write (a controlled prescription keeps both copies).
        QString unsignedPath;
        // Renders the same document unsigned through the path the windows use, so page count and
        // text can be compared.
        if (signedKind == SignedDocumentKind::Prescription)
            unsignedPath = ProgramReports().Receita(nullptr, key, {}, WorkFolder + "unsigned", "pdf", false, 0);
        else if (signedKind == SignedDocumentKind::Certificate)
            unsignedPath = ProgramReports().Atestado(nullptr, key, {}, WorkFolder + "unsigned", "pdf", false, 0);
        else
            unsignedPath = ProgramReports().PedidoExame(nullptr, key, {}, WorkFolder + "unsigned", "pdf", false, 0);
        QCOMPARE(PdfPageCount(signedPath), PdfPageCount(unsignedPath));
        QVERIFY(PdfText(signedPath).contains(text));
        // Equal counts show that the controlled prescription, 42, keeps the medicine name on both
        // of its copies in the signed file.
        QCOMPARE(PdfText(signedPath).count(text), PdfText(unsignedPath).count(text));
        QVERIFY(PdfText(signedPath).contains("Assinado digitalmente por " + TestCertificates::HolderName));
        // Only the signed file is left: the unsigned one was written in a folder of its own, now gone.
        QStringList left = QDir(WorkFolder).entryList({"*.pdf"}, QDir::Files);
        left.removeAll("unsigned.pdf");
        // Apart from unsigned.pdf, exactly the signed file must remain in the work folder.
        QCOMPARE(left, QStringList{file});
    }

    void refusalsLeaveNoFile()
    {
        Office office(m_pfx);
        // The four refusals run in order: an empty key for a document not yet saved, an unknown
        // key, a professional without a certificate, and a holder with another CPF. Each is
        // checked by the last message shown.
        ScriptedPrompter prompter;
        TfDAC dac;
        // Not saved yet.
        QVERIFY(!SaveSignedPdf(dac, SignedDocumentKind::Prescription, "", nullptr, &prompter));
        QCOMPARE(office.messages.last(), QString("Salve o documento antes de gerar o PDF assinado."));
        // A key that is not a saved document.
        QVERIFY(!SaveSignedPdf(dac, SignedDocumentKind::Certificate, "77", nullptr, &prompter));
        QVERIFY(office.messages.last().startsWith("Documento 77 não encontrado"));
        // A professional without a certificate on this workstation.
        QVERIFY(!SaveSignedPdf(dac, SignedDocumentKind::Prescription, "43", nullptr, &prompter));
        QVERIFY(office.messages.last().startsWith("O profissional Dr. Caio Prado não tem certificado digital A1"));
        // A certificate whose holder is another person: declined.
        Execute({"update PROFISSIONAL set CPF = '11144477735' where ID_PROFISSIONAL = 1"});
        // The update gives professional 1 the patient's CPF, so it no longer matches the
        // certificate holder; acceptOtherCpf returns false, so signing 41 is declined.
        QVERIFY(!SaveSignedPdf(dac, SignedDocumentKind::Prescription, "41", nullptr, &prompter));
        // None of the refusals may leave a PDF in the work folder or any entry in the temporary
        // folder.
        QCOMPARE(QDir(WorkFolder).entryList({"*.pdf"}, QDir::Files), QStringList());
        QCOMPARE(QDir(TempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void issuingAndListWindows()
    {
        Office office(m_pfx);
        {
            // The issuing window: nothing saved for the consultation yet... then the saved ones.
            TfEmitirReceita2 empty;
            QVERIFY(ShowActive(empty));
            // A window with no consultation set has no saved document to sign.
            empty.btnSalvarPdfAssinado()->click();
            QCOMPARE(office.messages.last(), QString("Salve o documento antes de gerar o PDF assinado."));
            empty.close();
            TfEmitirReceita2 window;
            window.SetConsultation("7", "05/03/2024 08:15:00", "1", "Dra. Inês D'Ávila", "1", "João Araújo", "1");
            QVERIFY(ShowActive(window));
            // Only 41 and 42 belong to consultation 7; 43 has no consultation.
            QCOMPARE(window.cbGeradas()->count(), 2);
            window.cbGeradas()->setCurrentIndex(window.cbGeradas()->findText("42"));
            bool dialogSeen = false;
            // The real prompts run here: the timer answers the passphrase dialog, and the recorded
            // message answer gives the holder confirmation.
            AnswerPassphraseDialog(TestCertificates::Passphrase(), &dialogSeen);
            office.messages.answers = {true};   // the holder confirmed
            window.btnSalvarPdfAssinado()->click();
            QVERIFY(dialogSeen);
            QVERIFY2(office.messages.last().contains("Receita_42_assinada.pdf"), qPrintable(office.messages.texts.join('\n')));
            // The confirmation text names the certificate's holder.
            QVERIFY(office.messages.texts.join('\n').contains("Certificado digital de:\n\n" + TestCertificates::HolderName));
            QVERIFY(PdfSig(WorkFolder + "Receita_42_assinada.pdf").contains("Signature is Valid"));
        }
        {
            // The list window, the passphrase kept for the session: nothing asked.
            TfEmitirReceita list;
            QVERIFY(ShowActive(list));
            list.btnSalvarPdfAssinado()->click();
            QCOMPARE(office.messages.last(), QString("Nenhum documento selecionado na lista."));
            // Remembering professional 1 and choosing 2024 fills the list with his two
            // prescriptions, 41 and 42; 43 belongs to professional 2.
            IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
            list.filter().FillRemembered();
            list.filter().ano()->setValue(2024);
            QCOMPARE(list.DataSet->rowCount(), 2);
            // Exactly one new message (the saved file) and no passphrase dialog are expected,
            // because the passphrase entered in the first block is still remembered. This block
            // therefore depends on running after that one.
            const int asked = office.messages.texts.size();
            list.btnSalvarPdfAssinado()->click();
            QVERIFY(office.messages.texts.size() == asked + 1);
            QVERIFY2(office.messages.last().contains("_assinada.pdf"), qPrintable(office.messages.last()));
        }
        // Clears the remembered passphrase so it does not carry into later tests.
        ForgetSigningPassphrases();
    }
};

QUELVO_TEST(SignedDocumentsTest)
#include "signeddocuments_test.moc"
