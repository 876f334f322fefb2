// Medical certificates: the text composed from a template, and the issuing
// window against a real database, from the desk to the saved certificate and
// its PDF.
#include "core/appglobals.h"
#include "documents/certificatetext.h"
#include "documents/defaultreports.h"
#include "documents/reportmodules.h"
#include "documents/tfemitiratestado2.h"
#include "documents/tfreports.h"
#include "quickexport.h"
#include "readback.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QFileInfo>
#include <QTest>

namespace {

// Placeholders are written in angle brackets. The first row of placeholders_data composes this
// text in full, and the issuing window test below expects the same sentence from model 1.
const QString SeedTemplate = "Atesto, <finalidade>, que <paciente>, <cpf-ou-rg>, esteve sob meus cuidados "
                             "profissionais e deverá permanecer em repouso por <quantidade-dias>, a partir de "
                             "<data-inicial>.";

// Stands in for a user typing into a field and leaving it. The Tab press moves focus away, and
// that is what makes the window act on the value, as the "2" and "1" steps below show.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

} // namespace

class CertificateTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a template, the patient's CPF and RG, the rest days and the exact text
    // expected; placeholders fixes every other value.
    void placeholders_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("rg");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected");
        // The CPF is an empty input mask, so only its punctuation is left. The rows treat it as no
        // CPF, and it never produces a "CPF ..." text.
        const QString noCpf = "   .   .   -  ";
        QTest::newRow("seed template, CPF and no RG, 3 days")
            << SeedTemplate << "529.982.247-25" << "" << 3
            << "Atesto, para os devidos fins, que João Araújo, CPF 529.982.247-25, esteve sob meus cuidados "
               "profissionais e deverá permanecer em repouso por 3 (três) dias, a partir de 05/03/2018.";
        // Placeholders match regardless of case, and one day is written in the singular: "1 (um)
        // dia".
        QTest::newRow("capitals") << "<PACIENTE> por <Quantidade-Dias>" << noCpf << "" << 1 << "João Araújo por 1 (um) dia";
        // Only the first occurrence of a placeholder is replaced, so the second "<paciente>" stays
        // as written.
        QTest::newRow("the name twice") << "<paciente> e <paciente>" << noCpf << "" << 0 << "João Araújo e <paciente>";
        // With neither document and zero days, every identity placeholder and the day count stay
        // literal.
        QTest::newRow("no CPF and no RG") << "<cpf>|<cpf-ou-rg>|<rg>|<rg-ou-cpf>|<quantidade-dias>" << noCpf << ""
                                          << 0 << "<cpf>|<cpf-ou-rg>|<rg>|<rg-ou-cpf>|<quantidade-dias>";
        // "<cpf-ou-rg>" prefers the CPF and "<rg-ou-cpf>" the RG. After the first "<cpf>" is
        // replaced, the second one is left as written.
        QTest::newRow("CPF and RG") << "<cpf-ou-rg>|<rg-ou-cpf>|<cpf>|<rg>|<cpf>" << "529.982.247-25"
                                    << "12.345.678-9" << 2
                                    << "CPF 529.982.247-25|RG 12.345.678-9|CPF 529.982.247-25|RG 12.345.678-9|<cpf>";
        // With the CPF alone, "<rg-ou-cpf>" falls back to it while "<rg>" stays. The upper-case
        // "<RG-OU-CPF>" counts as a repeat of the first one, so it stays too.
        QTest::newRow("CPF only") << "<rg-ou-cpf>|<rg>|<cpf-ou-rg>|<RG-OU-CPF>" << "529.982.247-25" << "" << 0
                                  << "CPF 529.982.247-25|<rg>|CPF 529.982.247-25|<RG-OU-CPF>";
        // The mirror of the row before: with only the RG, both either-or placeholders give the RG,
        // and two days take the plural "2 (dois) dias".
        QTest::newRow("RG only, 2 days") << "<cpf-ou-rg>|<rg-ou-cpf>|<quantidade-dias>" << noCpf << "12.345.678-9" << 2
                                         << "RG 12.345.678-9|RG 12.345.678-9|2 (dois) dias";
        QTest::newRow("always replaced, even empty") << "<profissional>/<finalidade>" << noCpf << "" << 0
                                                    << "Dra. Inês/para os devidos fins";
    }
    void placeholders()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, cpf);
        QFETCH(QString, rg);
        QFETCH(int, days);
        QFETCH(QString, expected);
        CertificateValues values;
        values.profissional = "Dra. Inês";
        values.finalidade = "para os devidos fins";
        values.paciente = "João Araújo";
        values.cpf = cpf;
        values.rg = rg;
        // Both forms of the count come from the row's days, so they always agree.
        values.dias = QString::number(days);
        values.diasValue = days;
        // The start date is fixed, so every composed text ends "a partir de 05/03/2018".
        values.dataInicial = "05/03/2018";
        QCOMPARE(ComposeCertificate(templateText, values), expected);
    }

    void composedFromTheDeskEditedAndSaved()
    {
        // Messages raised from here on are collected in messages.texts, so the count checks below
        // see every one of them.
        TempDatabase db;
        RecordingMessages messages;
        // Only model 2 is inserted here, with a purpose but no text. Model 1, used below, is
        // already in the temporary database.
        Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)",
                 "insert into PACIENTE (ID_PACIENTE, NOME, CPF, ID_CONVENIO) values (1, 'João Araújo', '52998224725', 1)",
                 "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
                 "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (7, '2018-03-05 08:15', '2018-03-05 08:30', "
                 "'Consulta', 'Consulta/Realizada', 'Realizada', 150, 1, 1, 1)",
                 "insert into MODELO_ATESTADO (ID_MODELO_ATESTADO, FINALIDADE) values (2, 'Sem texto')"});
        InstallDefaultReports(ReportsFolder);
        ReportModules reports;
        QStringList exported;
        // Every report output becomes a PDF export whose path is appended to exported. That lets
        // the previews be counted and read back.
        ProgramReports().setOutputHooks(QuickExportingOutput(&exported));

        TfEmitirAtestado2 window;
        // Appointment 7 on 05/03/2018 for professional 1 and patient 1, matching the rows inserted
        // above.
        window.SetConsultation("7", "05/03/2018 08:15:00", "1", "Dra. Inês", "1", "João Araújo", "1");
        QVERIFY(ShowActive(window));
        // The window opens on the model field. The patient's CPF is stored as bare digits and
        // shown with its mask.
        QCOMPARE(QApplication::focusWidget(), window.edIdModelo());
        QCOMPARE(window.edCpf()->text(), QString("529.982.247-25"));

        // Nothing composed yet: refused, nothing written.
        window.btnSalvar()->click();
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.last().startsWith("O atestado não tem texto"));

        // The rest days are set before a model is chosen, so the composed text already says "3
        // (três) dias".
        window.edDiasRepouso()->setValue(3);
        // Model 2 has no text, so the window reports it as not registered and does not compose an
        // empty certificate.
        Type(window.edIdModelo(), "2");
        QCOMPARE(messages.last(), QString("Texto \"2\" não registrado!"));
        // Leaving the field with model 1 fills the purpose from the model and composes the text
        // into edTexto.
        Type(window.edIdModelo(), "1");
        QCOMPARE(window.edFinalidade()->text(), QString("para os devidos fins"));
        const QString composed = "Atesto, para os devidos fins, que João Araújo, CPF 529.982.247-25, esteve sob "
                                 "meus cuidados profissionais e deverá permanecer em repouso por 3 (três) dias, a "
                                 "partir de 05/03/2018.";
        QCOMPARE(window.edTexto()->toPlainText(), composed);

        // The user's edit after composing is what is previewed and saved.
        window.edTexto()->setPlainText(composed + " Retorno em 7 dias.");
        window.btnVisualizarCorrente()->click();
        // Previewing the text being edited exports a single file whose name starts with
        // "Atestado_Corrente_", and the PDF carries the edit.
        QCOMPARE(exported.size(), 1);
        QVERIFY2(QFileInfo(exported.first()).fileName().startsWith("Atestado_Corrente_"), qPrintable(exported.first()));
        QVERIFY(PdfText(exported.first()).simplified().contains("Retorno em 7 dias."));
        window.btnSalvar()->click();
        // The first certificate gets key 1. Its date comes from the appointment, its days from the
        // spin box and its appointment is 7, so the row reads back as "2018-03-05/3/7".
        QCOMPARE(window.LastSavedKey(), 1);
        QCOMPARE(Value("select TEXTO from ATESTADO where ID_ATESTADO = 1"), composed + " Retorno em 7 dias.");
        QCOMPARE(Value("select DATA || '/' || DIAS_REPOUSO || '/' || ID_AGENDA from ATESTADO where ID_ATESTADO = 1"),
                 QString("2018-03-05/3/7"));
        // Saving clears the text, so a second certificate has to be composed again.
        QVERIFY(window.edTexto()->toPlainText().isEmpty());

        // Recomposing uses the model and days still set. Saving it gives certificate 2, which
        // becomes current in the list of generated ones.
        window.btnMontarTextoClick();
        window.btnSalvar()->click();
        QCOMPARE(window.cbGeradas()->currentText(), QString("2"));
        QCOMPARE(window.cbGeradas()->count(), 2);
        window.btnVisualizarGerada()->click();
        // A saved certificate previews as Atestado_2.pdf, named by its key, unlike the
        // current-text preview above.
        QVERIFY(exported.last().endsWith("/Atestado_2.pdf"));
        QVERIFY(PdfText(exported.last()).simplified().contains("CPF 529.982.247-25"));
        // Only the two messages from the refused save and the unknown model: nothing after them
        // raised another.
        QCOMPARE(messages.texts.size(), 2);
        window.close();
    }
};

QUELVO_TEST(CertificateTest)
#include "certificate_test.moc"
