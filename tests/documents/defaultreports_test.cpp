// The shipped templates: installed without touching a user's edits, and each
// one printable with the data its document binds.
#include "documents/defaultreports.h"
#include "reports/reportexport.h"
#include "reports/reportengine.h"
#include "readback.h"
#include "recordingmessages.h"
#include "sampledocuments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DefaultReportsTest : public QObject {
    Q_OBJECT
private slots:
    // A hand-edited Recibo.fr3 is put in the folder first, to show that installing leaves an
    // existing file alone.
    void installKeepsEditedTemplates()
    {
        RecordingMessages messages;
        QTemporaryDir folder;
        const QString reports = folder.filePath("Reports/");
        QVERIFY(QDir().mkpath(reports));
        QFile edited(reports + "Recibo.fr3");
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("<report>meu recibo</report>");
        edited.close();

        // Install returns the names it copied: every default except the one already present. That
        // file's bytes are then read back unchanged.
        const QStringList copied = InstallDefaultReports(reports);
        QCOMPARE(copied.size(), DefaultReportNames().size() - 1);
        QVERIFY(!copied.contains("Recibo.fr3"));
        QVERIFY(edited.open(QIODevice::ReadOnly));
        QCOMPARE(edited.readAll(), QByteArray("<report>meu recibo</report>"));
        // Copies from the resources are the user's to edit.
        QVERIFY(QFileInfo(reports + "Atestado.fr3").isWritable());
        // A second run finds every file present and copies nothing. Neither run raises a message.
        QVERIFY(InstallDefaultReports(reports).isEmpty());
        QVERIFY(messages.texts.isEmpty());
    }

    void everyTemplatePrints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        // These issuer lines are shared by the prescriptions, certificate, exam request and
        // receipt; the three list reports carry none of them.
        const QStringList issuer{"Clínica Odontológica D'Ávila", "Santos, SP, 5 de março de 2018", "Dra. Ana Luíza Mendonça",
                                 "CRO - SP 12.345", "CPF 123.456.789-01"};
        // Each row names a template and the pieces its PDF text must contain once the template is
        // bound to sample data.
        QTest::newRow("ReceitaNormal") << "ReceitaNormal.fr3"
                                       << issuer + QStringList{"RECEITUÁRIO", "João D'Almeida Conceição", "Data da Receita: 05/03/2018",
                                                               "10.", "Paracetamol 750 mg", "Quantidade: 30 (trinta)"};
        QTest::newRow("ReceitaEspecial") << "ReceitaEspecial.fr3"
                                         << issuer + QStringList{"RECEITUÁRIO DE CONTROLE ESPECIAL", "1ª via - Farmácia",
                                                                 "2ª via - Paciente", "IDENTIFICAÇÃO DO COMPRADOR",
                                                                 "IDENTIFICAÇÃO DO FORNECEDOR", "Paracetamol 750 mg"};
        QTest::newRow("Atestado") << "Atestado.fr3" << issuer + QStringList{"ATESTADO", "CID K04.7", "esteve sob meus cuidados"};
        QTest::newRow("PedidoExame") << "PedidoExame.fr3"
                                     << issuer + QStringList{"SOLICITAÇÃO DE EXAMES", "Data do Pedido: 05/03/2018",
                                                             "Radiografia panorâmica", "Recomendação: ---"};
        QTest::newRow("Recibo") << "Recibo.fr3"
                                << issuer + QStringList{"RECIBO", "R$ 1.200,50", "mil duzentos reais e cinquenta centavos"};
        QTest::newRow("ProfissionalAgenda") << "ProfissionalAgenda.fr3"
                                            << QStringList{"Lista Profissional / Agenda - Período: 01/03/2018 a 31/03/2018",
                                                           "(13) 99123-4567", "05/03/2018 08:00", "Consulta/Realizada",
                                                           "Página 1 de 1"};
        QTest::newRow("PacienteAgenda") << "PacienteAgenda.fr3"
                                        << QStringList{"Lista Paciente / Agenda - Período: 01/03/2018 a 31/03/2018",
                                                       "Luíza Gonçalves", "Página 1 de 1"};
        QTest::newRow("HistoricoPaciente") << "HistoricoPaciente.fr3"
                                           << QStringList{"Histórico Paciente - Período: 01/01/2018 a 31/12/2018",
                                                          "10/01/2018 09:30", "sensibilidade ao frio", "Total de atendimentos: 10"};
    }

    // Set QUELVO_REPORT_RENDERS to a folder to keep the PDFs for a look.
    void everyTemplatePrints()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        RecordingMessages messages;
        QTemporaryDir folder;
        const QString keep = qEnvironmentVariable("QUELVO_REPORT_RENDERS");
        // QString(name) makes a copy before replace, so name keeps ".fr3" for loading and binding.
        // For example, "Recibo.fr3" renders to "<folder>/Recibo.pdf".
        const QString out = (keep.isEmpty() ? folder.path() : keep) + "/" + QString(name).replace(".fr3", ".pdf");
        // The folder named by the environment may not exist yet, so it is created first.
        QVERIFY(QDir().mkpath(QFileInfo(out).absolutePath()));

        ReportEngine report;
        // The template comes from DefaultReportResource, the shipped copy, so the result does not
        // depend on any installed folder.
        QVERIFY2(report.LoadFromFile(DefaultReportResource(name)), qPrintable(report.LoadError()));
        // The sample tables are declared in this scope, so whatever BindSample ties to them lives
        // through Prepare and the export.
        SampleTables tables;
        BindSample(name, report, tables);
        QString error;
        QVERIFY2(ExportPdf(report.Prepare(), out, &error), qPrintable(error));
        // simplified() turns every run of whitespace, line breaks included, into one space. A
        // piece therefore matches even where the layout broke the line.
        const QString text = PdfText(out, {"-layout"}).simplified();
        for (const QString& piece : expected)
            QVERIFY2(text.contains(piece), qPrintable(piece));
        // Any bracket left in the text is taken as an unfilled reference, so no template may print
        // a literal '['.
        QVERIFY2(!text.contains('['), "a reference was left unresolved");
        // One rule for every paper: the program's footer on each page.
        QCOMPARE(text.count("Quelvo 2016 - emitido em "), PdfPageCount(out));
        QVERIFY(messages.texts.isEmpty());
    }
};

#include "testregistry.h"
QUELVO_TEST(DefaultReportsTest)
#include "defaultreports_test.moc"
