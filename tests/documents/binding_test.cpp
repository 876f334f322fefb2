// The document bindings on a real database: what each document reads, the
// variables it sets, the rows it lists, and the files it writes.
#include "core/appglobals.h"
#include "data/tfdac.h"
#include "documents/defaultreports.h"
#include "reports/reporterror.h"
#include "documents/tfreports.h"
#include "readback.h"
#include "recordingmessages.h"
#include "tempdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QXmlStreamReader>
#include <functional>
#include <memory>

namespace {

// Checks TfReports on a seeded temporary database: for each document or listing, the report
// variables it sets, the rows of its in-memory tables, the file it writes under WorkFolder, and
// the text read back from the PDF, spreadsheet or HTML. initTestCase builds the database, installs
// the default templates, seeds it once through Seed and swaps the preview, print, export-dialog
// and open hooks for recorders. init then empties the work folder and unnames the office before
// every test. Rows a test adds are removed before it ends, and every test expects
// RecordingMessages to catch no message.
const QString OfficeName = QStringLiteral("Clínica Sorriso D'Ouro");
const QString ProfessionalName = QStringLiteral("Dra. Ana Luíza D'Ávila");
const QString PatientWithCpf = QStringLiteral("João D'Almeida Conceição");
const QString PatientWithRg = QStringLiteral("Márcia O'Neil");
const QString PatientWithoutDocuments = QStringLiteral("Zé Ninguém");

// Seed and certificate_data both use these, so the text stored and the text expected back can't
// drift apart. The second one holds a CRLF break, which makes a two-line certificate.
const QString OneLineCertificate = QStringLiteral("Atesto que João D'Almeida Conceição esteve em consulta.");
const QString TwoLineCertificate =
    QStringLiteral("Atesto que Márcia O'Neil\r\nnecessita de 3 (três) dias de repouso.");

// Phones as the registers keep them (digits only): documents print them in their shape.
void Seed(TfDAC& dac)
{
    // Single quotes are doubled inside the literals. "<Nome>" is the placeholder setOfficeNamed
    // puts back for an unnamed office. The blanks around the district, class and registration are
    // trimmed by the documents, giving "Gonzaga, São Vicente, SP" and "CRO - SP-12345".
    // Prescription items go in with item 2 first, so the printed order proves they follow the item
    // number. Value 1200.5 feeds the receipt's thousands and cents. The 23:30 appointment on 31/03
    // tests the period's end.
    const char* statements[] = {
        "update LOCAL set NOME = '<Nome>', CNPJ = '12345678000190', LOGRADOURO = 'Av. Ana Costa, 100',"
        " BAIRRO = ' Gonzaga ', CIDADE = 'São Vicente', UF = 'SP', TELEFONE_1 = '1332221000',"
        " TELEFONE_2 = null, FAX = '1332221002' where ID_LOCAL = 1",
        "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, LOGRADOURO, BAIRRO, CIDADE, UF, TELEFONE_FIXO,"
        " TELEFONE_CELULAR, CPF, ORGAO_CLASSE, INSCRICAO, ID_LOCAL) values (1, 'Dra. Ana Luíza D''Ávila',"
        " 'Rua São José, 10', 'Boqueirão', 'Santos', 'SP', '1332334455', '13998765432', '12345678901',"
        " 'CRO ', ' SP-12345', 1)",
        "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (2, 'Bruno Sá Mendes', 1)",
        "insert into PACIENTE (ID_PACIENTE, NOME, CPF, RG, LOGRADOURO, BAIRRO, CIDADE, UF, ID_CONVENIO) values"
        " (1, 'João D''Almeida Conceição', '98765432100', '11.222.333-4', 'Rua Dr. Cóchrane, 5 ap. 12',"
        " 'Embaré', 'Santos', 'SP', 1)",
        "insert into PACIENTE (ID_PACIENTE, NOME, RG, ID_CONVENIO, TELEFONE_CELULAR, TELEFONE_FIXO) values "
        "(2, 'Márcia O''Neil', 'MG-1.234.567', 1, '13991234567', '1332001234')",
        "insert into PACIENTE (ID_PACIENTE, NOME, CPF, RG, ID_CONVENIO) values (3, 'Zé Ninguém', '', '', 1)",
        "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (4, 'Sem Consultas', 1)",
        "insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, ID_GRUPO_MEDICAMENTO) values (1, 'Amoxicilina', 5)",
        // prescriptions: normal with two items, special with one, one without items, one without date
        "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (1, 'Normal', '05.03.2018', 1, 1)",
        "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (2, 'Especial', '05.03.2018', 1, 1)",
        "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (3, 'Normal', '05.03.2018', 1, 1)",
        "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (4, 'Normal', null, 1, 1)",
        "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, ID_MEDICAMENTO, NO_MEDICAMENTO, USO, POSOLOGIA,"
        " DURACAO, RECOMENDACAO) values (1, 2, 1, 'Ibuprofeno 600 mg', 'Uso oral', 'Tomar 1 comprimido de 8/8 h',"
        " 'Por 3 dias', 'Após as refeições')",
        "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, ID_MEDICAMENTO, NO_MEDICAMENTO, USO, POSOLOGIA,"
        " DURACAO, RECOMENDACAO) values (1, 1, 1, 'Amoxicilina 500 mg', 'Uso oral', 'Tomar 1 cápsula de 8/8 h',"
        " 'Por 7 dias', 'Não interromper o tratamento')",
        "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, ID_MEDICAMENTO, NO_MEDICAMENTO) values"
        " (2, 1, 1, 'Cloridrato de tramadol 50 mg')",
        "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, ID_MEDICAMENTO, NO_MEDICAMENTO) values"
        " (4, 1, 1, 'Dipirona 500 mg')",
        // exam requests: one with two items (one without recommendation), one without items
        "insert into EXAME (ID_EXAME, DESCRICAO) values (1001, 'Radiografia panorâmica')",
        "insert into PEDIDO_EXAME (ID_PEDIDO_EXAME, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (1, '05.03.2018', 1, 1)",
        "insert into PEDIDO_EXAME (ID_PEDIDO_EXAME, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (2, '05.03.2018', 1, 1)",
        "insert into ITEM_PEDIDO_EXAME (ID_PEDIDO_EXAME, ID_ITEM_PEDIDO_EXAME, ID_EXAME, DESCRICAO, RECOMENDACAO)"
        " values (1, 1, 1001, 'Radiografia panorâmica', 'Trazer exames anteriores')",
        "insert into ITEM_PEDIDO_EXAME (ID_PEDIDO_EXAME, ID_ITEM_PEDIDO_EXAME, ID_EXAME, DESCRICAO, RECOMENDACAO)"
        " values (1, 2, 1001, 'Hemograma completo', null)",
        // appointments: three in March 2018 (the last at 23:30 on the 31st), one in April
        "insert into AGENDA (ID_AGENDA, HH_INICIAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, ID_PROFISSIONAL,"
        " ID_PACIENTE, ID_CONVENIO) values (1, '2018-03-05 09:00:00', 'Consulta', 'Consulta/Realizada',"
        " 'Realizada', 150, 1, 1, 1)",
        "insert into AGENDA (ID_AGENDA, HH_INICIAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, ID_PROFISSIONAL,"
        " ID_PACIENTE, ID_CONVENIO) values (2, '2018-03-06 10:00:00', 'Retorno', 'Retorno/Pendente', 'Pendente',"
        " 1200.5, 1, 2, 1)",
        "insert into AGENDA (ID_AGENDA, HH_INICIAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, ID_PROFISSIONAL,"
        " ID_PACIENTE, ID_CONVENIO) values (3, '2018-03-31 23:30:00', 'Consulta', 'Consulta/Pendente', 'Pendente',"
        " 80, 2, 3, 1)",
        "insert into AGENDA (ID_AGENDA, HH_INICIAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, ID_PROFISSIONAL,"
        " ID_PACIENTE, ID_CONVENIO) values (4, '2018-04-02 08:00:00', 'Retorno', 'Retorno/Realizada', 'Realizada',"
        " 0, 1, 1, 1)",
    };
    // Each statement runs on the "Update" transaction, which stays open until the commit at the
    // end of Seed.
    for (const char* sql : statements)
        dac.ComandoExecute(QString::fromUtf8(sql), "Update");
    // Certificates go through bound parameters, so the apostrophe and the CRLF reach the column as
    // they are. Certificate 2 has a null CID. Certificate 3 has a null text and is the "atestado
    // sem texto" case of nothingToPrint.
    const QString certificate = "insert into ATESTADO (ID_ATESTADO, DATA, TEXTO, CID, ID_PROFISSIONAL, ID_PACIENTE)"
                                " values (?, '05.03.2018', ?, ?, 1, ?)";
    dac.ComandoExecute(certificate, {1, OneLineCertificate, "K02.1", 1}, "Update");
    dac.ComandoExecute(certificate, {2, TwoLineCertificate, QVariant(), 2}, "Update");
    dac.ComandoExecute(certificate, {3, QVariant(), QVariant(), 1}, "Update");
    // Bound as a parameter, the note keeps its double quotes and semicolon. history expects to
    // find it verbatim in the HTML, and only when appointment 1 is listed.
    dac.ComandoExecute("update AGENDA set ANOTACAO = ? where ID_AGENDA = 1",
                       {QStringLiteral("Dor no dente 36; relata \"pontada\" ao mastigar.")}, "Update");
    dac.CommitUpdateTransaction();
}

// Only files, sorted by name. An empty list is how tests prove that no document was exported.
QStringList WorkFiles()
{
    return QDir(WorkFolder).entryList(QDir::Files, QDir::Name);
}

// The text of the written PDF, with line breaks and runs of blanks made single blanks.
QString PdfWords(const QString& file)
{
    // Flattening lets an expectation cross a layout line break, such as "esteve em consulta. CID
    // K02.1" in certificate.
    return PdfText(file).simplified();
}

// Which operation a data row runs.
enum class Doc { Receita, PedidoExame, Atestado, Recibo };

} // namespace

// These declarations let Doc and the call wrappers serve as QTest data columns and be read back
// with QFETCH.
Q_DECLARE_METATYPE(Doc)
Q_DECLARE_METATYPE(std::function<QString(TfReports&)>)

class BindingTest : public QObject {
    Q_OBJECT
private:
    // cleanupTestCase resets the members in the opposite order of creation, so the database is
    // released last.
    std::unique_ptr<TempDatabase> m_db;
    // The tests' own data access, used to seed, change and query rows. Every change is committed
    // so that the documents read it.
    std::unique_ptr<TfDAC> m_writer;
    std::unique_ptr<TfReports> m_reports;
    // The preview hook counts here and init zeroes it. A "frx" run with preview on expects exactly
    // one preview; an empty document expects none.
    int m_previews = 0;
    // Files handed to the open hook, in call order. issuerRule expects only the written file.
    QStringList m_opened;

    // The flag chooses between the real office name and the "<Nome>" placeholder. The documents
    // take the placeholder as an unnamed office, which makes the professional the issuer. The
    // change is committed at once so the next document reads it.
    void setOfficeNamed(bool named)
    {
        m_writer->ComandoExecute("update LOCAL set NOME = ? where ID_LOCAL = 1",
                                 {named ? OfficeName : QStringLiteral("<Nome>")}, "Update");
        m_writer->CommitUpdateTransaction();
    }

    // Maps a Doc to its call with the key, no window rows, blank date arguments and the given
    // format. Recibo takes no row table. The final return only covers values outside the enum.
    QString run(Doc doc, const QString& key, const QString& format)
    {
        switch (doc) {
        case Doc::Receita: return m_reports->Receita(nullptr, key, "", "", format, false, 0);
        case Doc::PedidoExame: return m_reports->PedidoExame(nullptr, key, "", "", format, false, 0);
        case Doc::Atestado: return m_reports->Atestado(nullptr, key, "", "", format, false, 0);
        case Doc::Recibo: return m_reports->Recibo(key, "", "", format, false, 0);
        }
        return {};
    }

    // Reads a variable of the report that m_reports prepared last, so it must follow the document
    // call it checks.
    QString variable(const QString& name) const { return m_reports->Report().VariableText(name); }

private slots:
    // The database must exist before the templates are installed and the writer is made. The
    // install must yield one entry per default report name.
    void initTestCase()
    {
        m_db = std::make_unique<TempDatabase>();
        QCOMPARE(InstallDefaultReports(ReportsFolder).size(), DefaultReportNames().size());
        m_writer = std::make_unique<TfDAC>();
        Seed(*m_writer);
        m_reports = std::make_unique<TfReports>();
        // The hooks replace every user-facing step. Previews are only counted and printing does
        // nothing. The export dialog accepts the proposed name, so files land in WorkFolder under
        // the document's own name. Opening a file only records it.
        ReportOutputHooks hooks;
        hooks.preview = [this](const PreparedReport&, PreviewButtons, const std::function<void()>&) { ++m_previews; };
        hooks.print = [](const PreparedReport&, int, bool) {};
        hooks.askExportFile = [](ExportFormat, const QString& proposed) { return proposed; };
        hooks.openFile = [this](const QString& file) { m_opened << file; };
        m_reports->setOutputHooks(hooks);
    }

    // Released in reverse order of creation, the database last.
    void cleanupTestCase()
    {
        m_reports.reset();
        m_writer.reset();
        m_db.reset();
    }

    // Resets the counters, every exported file and the office name, so each case starts with the
    // professional as issuer.
    void init()
    {
        m_previews = 0;
        m_opened.clear();
        QDir work(WorkFolder);
        for (const QString& file : WorkFiles())
            work.remove(file);
        setOfficeNamed(false);
    }

    // The office issues documents once it is named; until then the professional does.
    void issuerRule_data()
    {
        // Key "1" picks row 1 of each table; for the receipt that is appointment 1. The office
        // phone reads "Tels: … Fax: …" on prescriptions and exam requests. Certificates and
        // receipts show only its first phone, with a trailing blank, since the office has no
        // second one. The professional's line shows the fixed and the cell phone. The CNPJ is
        // shaped from its digits and is empty when the professional issues.
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<bool>("officeNamed");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("bairroCidadeUf");
        QTest::addColumn<QString>("telefone");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("localData");
        QTest::addColumn<QString>("file");

        // Local_Data is the issuer's city and state with the record's date, 5 March 2018 for all
        // four documents, written out in Portuguese.
        const QString office = "São Vicente, SP, 5 de março de 2018";
        const QString professional = "Santos, SP, 5 de março de 2018";
        const QString cnpj = "12.345.678/0001-90";
        QTest::newRow("receita, consultório") << Doc::Receita << true << OfficeName << "Gonzaga, São Vicente, SP"
                                              << "Tels: (13) 3222-1000  Fax: (13) 3222-1002" << cnpj << office
                                              << "Receita_1.pdf";
        QTest::newRow("receita, profissional") << Doc::Receita << false << ProfessionalName << "Boqueirão, Santos, SP"
                                               << "Tel: (13) 3233-4455 Cel: (13) 99876-5432" << "" << professional
                                               << "Receita_1.pdf";
        QTest::newRow("pedido, consultório") << Doc::PedidoExame << true << OfficeName << "Gonzaga, São Vicente, SP"
                                             << "Tels: (13) 3222-1000  Fax: (13) 3222-1002" << cnpj << office
                                             << "Pedido_Exame_1.pdf";
        QTest::newRow("pedido, profissional") << Doc::PedidoExame << false << ProfessionalName
                                              << "Boqueirão, Santos, SP" << "Tel: (13) 3233-4455 Cel: (13) 99876-5432"
                                              << "" << professional << "Pedido_Exame_1.pdf";
        QTest::newRow("atestado, consultório") << Doc::Atestado << true << OfficeName << "Gonzaga, São Vicente, SP"
                                               << "(13) 3222-1000 " << cnpj << office << "Atestado_1.pdf";
        QTest::newRow("atestado, profissional") << Doc::Atestado << false << ProfessionalName
                                                << "Boqueirão, Santos, SP" << "(13) 3233-4455 (13) 99876-5432" << ""
                                                << professional << "Atestado_1.pdf";
        QTest::newRow("recibo, consultório") << Doc::Recibo << true << OfficeName << "Gonzaga, São Vicente, SP"
                                             << "(13) 3222-1000 " << cnpj << office << "Recibo_1.pdf";
        QTest::newRow("recibo, profissional") << Doc::Recibo << false << ProfessionalName << "Boqueirão, Santos, SP"
                                              << "(13) 3233-4455 (13) 99876-5432" << "" << professional
                                              << "Recibo_1.pdf";
    }

    // Runs one document as PDF and checks the issuer variables, which follow the office or the
    // professional. The professional's own variables are the same in every row. The same words
    // must then appear in the PDF.
    void issuerRule()
    {
        QFETCH(Doc, doc);
        QFETCH(bool, officeNamed);
        QFETCH(QString, nome);
        QFETCH(QString, bairroCidadeUf);
        QFETCH(QString, telefone);
        QFETCH(QString, cnpj);
        QFETCH(QString, localData);
        QFETCH(QString, file);
        RecordingMessages messages;
        setOfficeNamed(officeNamed);

        const QString written = run(doc, "1", "pdf");

        QCOMPARE(written, WorkFolder + file);
        QCOMPARE(m_opened, QStringList{written});
        QCOMPARE(variable("Emitente_Nome"), nome);
        QCOMPARE(variable("Emitente_Logradouro"), QString(officeNamed ? "Av. Ana Costa, 100" : "Rua São José, 10"));
        QCOMPARE(variable("Emitente_Bairro_Cidade_UF"), bairroCidadeUf);
        QCOMPARE(variable("Emitente_Telefone"), telefone);
        QCOMPARE(variable("Emitente_CNPJ"), cnpj);
        QCOMPARE(variable("Local_Data"), localData);
        QCOMPARE(variable("Profissional_Nome"), ProfessionalName);
        QCOMPARE(variable("Profissional_Inscricao"), QString("CRO - SP-12345"));
        QCOMPARE(variable("Profissional_CPF"), QString("123.456.789-01"));
        const QString pdf = PdfWords(written);
        for (const QString& expected : {nome, localData, ProfessionalName, QString("CPF 123.456.789-01")})
            QVERIFY2(pdf.contains(expected), qPrintable(expected + " in: " + pdf));
        // The CNPJ is looked for only when the office issues, because an empty string would be
        // found in any text.
        if (officeNamed)
            QVERIFY(pdf.contains(cnpj));
        // On failure, the recorded messages are printed.
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }

    // A saved prescription: the patient block, the items in their order, the date.
    void prescription()
    {
        RecordingMessages messages;
        // Prescription 1 is of type 'Normal', so the ReceitaNormal template is loaded. Its stored
        // date 05.03.2018 comes out as 05/03/2018.
        const QString written = m_reports->Receita(nullptr, "1", "", "", "pdf", false, 0);
        QCOMPARE(written, WorkFolder + "Receita_1.pdf");
        QVERIFY(m_reports->Report().FileName().endsWith("/ReceitaNormal.fr3"));
        QCOMPARE(variable("Paciente_Nome"), PatientWithCpf);
        QCOMPARE(variable("Paciente_Logradouro"), QString("Rua Dr. Cóchrane, 5 ap. 12"));
        QCOMPARE(variable("Paciente_Bairro_Cidade_UF"), QString("Embaré, Santos, SP"));
        QCOMPARE(variable("Dt_Emissao"), QString("Data da Receita: 05/03/2018"));

        const QString pdf = PdfWords(written);
        for (const char* expected : {"João D'Almeida Conceição", "Rua Dr. Cóchrane, 5 ap. 12", "Data da Receita: 05/03/2018",
                                     "1. Amoxicilina 500 mg", "Tomar 1 cápsula de 8/8 h", "Não interromper o tratamento",
                                     "2. Ibuprofeno 600 mg", "Após as refeições"})
            QVERIFY2(pdf.contains(QString::fromUtf8(expected)), expected);
        // Amoxicilina is item 1 though it was inserted after item 2, so this order shows the items
        // are sorted by item number.
        QVERIFY(pdf.indexOf("Amoxicilina") < pdf.indexOf("Ibuprofeno"));
        QVERIFY(messages.texts.isEmpty());
    }

    // The issuing window's unsaved rows: the type and date of the first row, the
    // people of the last one; only a case variant of "normal" is a normal prescription.
    void prescriptionFromWindow_data()
    {
        // The "normalizada" row shows the match is on the whole text ignoring case, not a prefix.
        // An empty type also falls to the special template.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("template_");
        QTest::newRow("Normal") << "Normal" << "ReceitaNormal.fr3";
        QTest::newRow("NORMAL") << "NORMAL" << "ReceitaNormal.fr3";
        QTest::newRow("Especial") << "Especial" << "ReceitaEspecial.fr3";
        QTest::newRow("vazio") << "" << "ReceitaEspecial.fr3";
        QTest::newRow("outro texto") << "normalizada" << "ReceitaEspecial.fr3";
    }

    // Window rows are given instead of a key. The first row carries type and date 07/04/2019 with
    // professional 2 and patient 1; the last names professional 1 and patient 2, and the expected
    // people are those of the last. With "frx" and preview on, the call returns the format, shows
    // one preview and writes no file. Local_Data uses the professional's city because init left
    // the office unnamed.
    void prescriptionFromWindow()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, template_);
        RecordingMessages messages;
        MemoryTable rows({"TIPO", "DATA", "ID_PROFISSIONAL", "ID_PACIENTE", "NO_MEDICAMENTO", "USO", "POSOLOGIA",
                          "DURACAO", "RECOMENDACAO"});
        rows.appendRow(QVariantList{tipo, "07/04/2019", 2, 1, "Nimesulida 100 mg", "Uso oral", "1 comprimido", "", ""});
        rows.appendRow(QVariantList{"", "", 1, 2, "Omeprazol 20 mg", "Uso oral", "1 cápsula em jejum", "", ""});

        QCOMPARE(m_reports->Receita(&rows, "", "", "", "frx", true, 0), QString("frx"));

        QCOMPARE(m_previews, 1);
        QVERIFY(WorkFiles().isEmpty());
        QCOMPARE(QFileInfo(m_reports->Report().FileName()).fileName(), template_);
        // Both window rows become items, in their order.
        QCOMPARE(m_reports->ItensReceita().rowCount(), 2);
        QCOMPARE(m_reports->ItensReceita().value(1, "NO_MEDICAMENTO").toString(), QString("Omeprazol 20 mg"));
        QCOMPARE(variable("Paciente_Nome"), PatientWithRg);
        QCOMPARE(variable("Profissional_Nome"), ProfessionalName);
        QCOMPARE(variable("Dt_Emissao"), QString("Data da Receita: 07/04/2019"));
        QCOMPARE(variable("Local_Data"), QString("Santos, SP, 7 de abril de 2019"));
        QVERIFY(messages.texts.isEmpty());
    }

    // An exam without recommendation prints "---"; an issue date given replaces the stored one.
    void examRequest()
    {
        RecordingMessages messages;
        // The second argument, 20/01/2020, overrides the stored 05.03.2018 in both Dt_Emissao and
        // Local_Data.
        const QString written = m_reports->PedidoExame(nullptr, "1", "20/01/2020", "", "pdf", false, 0);
        QCOMPARE(written, WorkFolder + "Pedido_Exame_1.pdf");
        QCOMPARE(m_reports->ItensExame().rowCount(), 2);
        // Item 2 was stored with a null recommendation.
        QCOMPARE(m_reports->ItensExame().value(1, "RECOMENDACAO").toString(), QString("---"));
        QCOMPARE(variable("Dt_Emissao"), QString("Data do Pedido: 20/01/2020"));
        QCOMPARE(variable("Local_Data"), QString("Santos, SP, 20 de janeiro de 2020"));
        // In layout mode pdftotext keeps a line's trailing hyphens.
        const QString pdf = PdfText(written, {"-layout"}).simplified();
        for (const char* expected : {"Radiografia panorâmica", "Trazer exames anteriores", "Hemograma completo Recomendação: ---",
                                     "Data do Pedido: 20/01/2020", "João D'Almeida Conceição"})
            QVERIFY2(pdf.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + " in: " + pdf));
        QVERIFY(messages.texts.isEmpty());
    }

    // One line goes quoted, several lines go as they are; the CID is labelled when present.
    void certificate_data()
    {
        // Key "9" has no stored certificate, so its text comes only from the window row. That text
        // has blanks, a tab and a CRLF around it, and Texto must equal it trimmed. A stored K02.1
        // becomes "CID K02.1" and a null CID an empty variable.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("windowText");   // non-empty: from the issuing window's row
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("cid");
        QTest::addColumn<QString>("printed");
        QTest::newRow("uma linha, com CID") << "1" << "" << OneLineCertificate << "CID K02.1"
                                           << "esteve em consulta. CID K02.1";
        QTest::newRow("duas linhas, sem CID") << "2" << "" << TwoLineCertificate << ""
                                             << "necessita de 3 (três) dias de repouso.";
        QTest::newRow("da janela, aparado") << "9" << " \t" + OneLineCertificate + "\r\n" << OneLineCertificate << ""
                                           << "João D'Almeida Conceição esteve em consulta.";
    }

    void certificate()
    {
        QFETCH(QString, key);
        QFETCH(QString, windowText);
        QFETCH(QString, texto);
        QFETCH(QString, cid);
        QFETCH(QString, printed);
        RecordingMessages messages;
        // The row's date and professional match the stored certificates, so Local_Data is the same
        // in all three cases. The row is passed only when windowText is set.
        MemoryTable row({"DATA", "TEXTO", "CID", "ID_PROFISSIONAL"});
        row.appendRow(QVariantList{QDate(2018, 3, 5), windowText, "", 1});

        const QString written =
            m_reports->Atestado(windowText.isEmpty() ? nullptr : &row, key, "", "", "pdf", false, 0);

        // The file is named after the key even when the text comes from the window, as in
        // Atestado_9.pdf.
        QCOMPARE(written, WorkFolder + "Atestado_" + key + ".pdf");
        QCOMPARE(variable("Texto"), texto);
        QCOMPARE(variable("CID"), cid);
        QCOMPARE(variable("Local_Data"), QString("Santos, SP, 5 de março de 2018"));
        QVERIFY2(PdfWords(written).contains(printed), qPrintable(PdfWords(written)));
        QVERIFY(messages.texts.isEmpty());
    }

    // The receipt names the CPF, else the RG, else nothing after the patient's name.
    void receipt_data()
    {
        // Valor is the appointment's value in Brazilian currency, with 1200.5 becoming "R$
        // 1.200,50", and Texto spells it out in words. Patient 3's CPF and RG are empty strings,
        // which count as absent, so no label follows the name.
        QTest::addColumn<QString>("agenda");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("CPF") << "1" << "R$ 150,00"
                             << "Recebi de João D'Almeida Conceição, CPF 987.654.321-00, a importância de cento e "
                                "cinquenta reais referente à consulta realizada nesta data.";
        QTest::newRow("RG") << "2" << "R$ 1.200,50"
                            << "Recebi de Márcia O'Neil, RG MG-1.234.567, a importância de mil duzentos reais e "
                               "cinquenta centavos referente à consulta realizada nesta data.";
        QTest::newRow("nenhum") << "3" << "R$ 80,00"
                                << "Recebi de Zé Ninguém, a importância de oitenta reais referente à consulta "
                                   "realizada nesta data.";
    }

    void receipt()
    {
        QFETCH(QString, agenda);
        QFETCH(QString, valor);
        QFETCH(QString, texto);
        RecordingMessages messages;
        // The appointment key also names the file.
        const QString written = m_reports->Recibo(agenda, "", "", "pdf", false, 0);
        QCOMPARE(written, WorkFolder + "Recibo_" + agenda + ".pdf");
        QCOMPARE(variable("Valor"), valor);
        QCOMPARE(variable("Texto"), texto);
        const QString pdf = PdfWords(written);
        QVERIFY2(pdf.contains(valor), qPrintable(pdf));
        QVERIFY2(pdf.contains(texto), qPrintable(pdf));
        QVERIFY(messages.texts.isEmpty());
    }

    // The call list: the day's appointments with the phones to call and each
    // patient's reminder — sent, still to go, failed, impossible (no e-mail,
    // notices refused); a reminder kept for the appointment's earlier time is not counted.
    void callList()
    {
        RecordingMessages messages;
        // Professional 1 has four appointments on 10/04/2019 and professional 2 has one. Patient 2
        // has an e-mail. Patient 1 has an e-mail but NAO_AVISAR 'S', and patient 3 has none. The
        // new patient 90 has an e-mail and only a fixed phone. Appointment 90's reminder was sent
        // and 94's failed.
        const char* statements[] = {
            "update PACIENTE set EMAIL = 'marcia@example.com' where ID_PACIENTE = 2",
            "update PACIENTE set EMAIL = 'joao@example.com', NAO_AVISAR = 'S' where ID_PACIENTE = 1",
            "insert into PACIENTE (ID_PACIENTE, NOME, EMAIL, TELEFONE_FIXO, ID_CONVENIO) values "
            "(90, 'Luana Prado', 'luana@example.com', '1332005555', 1)",
            "insert into AGENDA (ID_AGENDA, HH_INICIAL, CONTEXTO, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values "
            "(90, '2019-04-10 08:00', 'Consulta/Pendente', 1, 2, 1)",
            "insert into AGENDA (ID_AGENDA, HH_INICIAL, CONTEXTO, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values "
            "(91, '2019-04-10 09:00', 'Consulta/Pendente', 1, 3, 1)",
            "insert into AGENDA (ID_AGENDA, HH_INICIAL, CONTEXTO, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values "
            "(92, '2019-04-10 10:00', 'Consulta/Pendente', 1, 1, 1)",
            "insert into AGENDA (ID_AGENDA, HH_INICIAL, CONTEXTO, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values "
            "(93, '2019-04-10 11:00', 'Consulta/Pendente', 1, 90, 1)",
            "insert into AGENDA (ID_AGENDA, HH_INICIAL, CONTEXTO, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values "
            "(94, '2019-04-10 11:30', 'Consulta/Pendente', 2, 90, 1)",
            "insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, ENVIADO_EM, HH_INICIAL) values "
            "(90, 'Lembrete', 0, 'Enviado', '2019-04-09 08:00', '2019-04-10 08:00')",
            // Luana's appointment was moved: the old reminder went, the new one has not yet.
            "insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, ENVIADO_EM, HH_INICIAL) values "
            "(93, 'Lembrete', 0, 'Enviado', '2019-04-08 11:00', '2019-04-09 11:00')",
            "insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, HH_INICIAL) values "
            "(93, 'Lembrete', 1, 'Pendente', '2019-04-10 11:00')",
            "insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, HH_INICIAL) values "
            "(94, 'Lembrete', 0, 'Falhou', '2019-04-10 11:30')",
        };
        for (const char* sql : statements)
            m_writer->ComandoExecute(QString::fromUtf8(sql), "Update");
        m_writer->CommitUpdateTransaction();
        // The guard runs when the test returns, also after a failed check. It removes every
        // reminder, the added appointments and patient, and the e-mail settings of all patients.
        // nothingToPrint's count of four appointments relies on this.
        const auto undo = qScopeGuard([this] {
            m_writer->ComandoExecute("delete from AVISO", "Update");
            m_writer->ComandoExecute("delete from AGENDA where ID_AGENDA >= 90", "Update");
            m_writer->ComandoExecute("delete from PACIENTE where ID_PACIENTE = 90", "Update");
            m_writer->ComandoExecute("update PACIENTE set EMAIL = null, NAO_AVISAR = 'N'", "Update");
            m_writer->CommitUpdateTransaction();
        });

        m_reports->setAuditSubject({"RECEITA", "7", "3"});   // what the last document left behind
        // Professional 1 for one day. The dates go into the file name with "-" in place of "/".
        const QString written = m_reports->ListaLigacoes("1", "10/04/2019", "10/04/2019", "", "pdf", false, 0);
        QCOMPARE(written, WorkFolder + "Lista_Ligacoes10-04-2019_10-04-2019.pdf");
        // The trail names the listing's professional, not the document made before it.
        QTRY_COMPARE(m_writer->ComandoSelect("select first 1 TABELA || '|' || ID_REGISTRO || '|' || "
                                             "coalesce(ID_PACIENTE, 0) from AUDITORIA where ACAO = 'Documento "
                                             "exportado' order by ID_AUDITORIA desc",
                                             "Default"),
                     QString("PROFISSIONAL|1|0"));
        QCOMPARE(variable("Titulo"), QString("Lista de Ligações - 10/04/2019"));
        // A reference to the table that TfReports refills, so the later calls below change what it
        // holds.
        const MemoryTable& list = m_reports->ListaLigacoesTable();
        QStringList rows;
        // Each line is time, patient, phones and reminder state. Patient 3 has no phones, hence
        // the double blank. Patient 2's cell and fixed phones are joined by " / ". Patient 90
        // shows "A enviar" because the sent reminder was kept for 09/04 11:00, not for the
        // appointment's time.
        for (int row = 0; row < list.rowCount(); ++row)
            rows << list.value(row, "DT_AGENDA").toDateTime().toString("HH:mm") + " "
                        + list.value(row, "NO_PACIENTE").toString() + " " + list.value(row, "FONE_PACIENTE").toString()
                        + " " + list.value(row, "LEMBRETE").toString();
        QCOMPARE(rows, (QStringList{"08:00 Márcia O'Neil (13) 99123-4567 / (13) 3200-1234 Enviado em 09/04 08:00",
                                    "09:00 Zé Ninguém  Sem e-mail", "10:00 João D'Almeida Conceição  Não quer avisos",
                                    "11:00 Luana Prado (13) 3200-5555 A enviar"}));
        const QString pdf = PdfWords(written);
        for (const char* expected : {"Lista de Ligações - 10/04/2019", "(13) 99123-4567 / (13) 3200-1234",
                                     "Enviado em 09/04 08:00", "Sem e-mail", "Não quer avisos", "A enviar",
                                     "marcia@example.com", "Total de consultas: 4"})
            QVERIFY2(pdf.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + " in: " + pdf));

        // Everyone's: the other professional's failed reminder too.
        QCOMPARE(m_reports->ListaLigacoes("", "10/04/2019", "10/04/2019", "", "frx", false, 0), QString("frx"));
        // With no professional given, appointment 94 joins the list, making five rows.
        QCOMPARE(list.rowCount(), 5);
        // Rows go by professional name first, so appointment 94 becomes row 0, carrying its failed
        // reminder.
        QCOMPARE(list.value(0, "LEMBRETE").toString(), QString("Falhou"));   // "Bruno Sá Mendes" first
        // A day with no appointments returns TfReports::Vazio instead of a file.
        QCOMPARE(m_reports->ListaLigacoes("1", "11/04/2019", "11/04/2019", "", "pdf", false, 0), TfReports::Vazio);
        QVERIFY(messages.texts.isEmpty());
    }

    // The listings: the period's appointments in the index order, a file name without "/".
    void agendaListings()
    {
        RecordingMessages messages;
        // All professionals for the whole of March: appointments 1 to 3, by professional name and
        // then time. That puts the other professional's 31/03 23:30 appointment in row 0 and 05/03
        // 09:00 in row 1.
        QString written = m_reports->ProfissionalAgenda("", "01/03/2018", "31/03/2018", "", "pdf", false, 0);
        QCOMPARE(written, WorkFolder + "Profissional_Agenda01-03-2018_31-03-2018.pdf");
        const MemoryTable& list = m_reports->ListaAgenda();
        QCOMPARE(list.rowCount(), 3);   // 31/03 at 23:30 is in, April is out
        const QStringList professionals{list.value(0, "NO_PROFISSIONAL").toString(),
                                        list.value(1, "NO_PROFISSIONAL").toString(),
                                        list.value(2, "NO_PROFISSIONAL").toString()};
        QCOMPARE(professionals, (QStringList{"Bruno Sá Mendes", ProfessionalName, ProfessionalName}));
        QCOMPARE(list.value(1, "DT_AGENDA").toDateTime(), QDateTime(QDate(2018, 3, 5), QTime(9, 0)));
        // The table still carries the professional's CPF as the stored digits.
        QCOMPARE(list.value(1, "CPF_PROFISSIONAL").toString(), QString("12345678901"));
        // Instead of the professional's CPF, the patient's phones to call, in their shape.
        QStringList phones;
        for (int row = 0; row < list.rowCount(); ++row)
            phones << list.value(row, "NO_PACIENTE").toString() + ": " + list.value(row, "FONE_PACIENTE").toString();
        QVERIFY2(phones.contains("Márcia O'Neil: (13) 99123-4567 / (13) 3200-1234"), qPrintable(phones.join(" | ")));
        QCOMPARE(variable("Titulo"), QString("Lista Profissional / Agenda - Período: 01/03/2018 a 31/03/2018"));
        const QString pdf = PdfWords(written);
        for (const char* expected : {"Lista Profissional / Agenda - Período: 01/03/2018 a 31/03/2018",
                                     "(13) 99123-4567", "05/03/2018 09:00", "31/03/2018 23:30", "Márcia O'Neil",
                                     "Consulta/Realizada", "Particular"})
            QVERIFY2(pdf.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + " in: " + pdf));

        // Only professional 1, which leaves appointments 1 and 2.
        QCOMPARE(m_reports->ProfissionalAgenda("1", "01/03/2018", "31/03/2018", "", "frx", false, 0), QString("frx"));
        QCOMPARE(list.rowCount(), 2);

        // The patient listing, by patient name, read back from the spreadsheet.
        written = m_reports->PacienteAgenda("", "01/03/2018", "31/03/2018", "", "xls", false, 0);
        QCOMPARE(written, WorkFolder + "Paciente_Agenda01-03-2018_31-03-2018.xls");
        QCOMPARE(list.value(0, "NO_PACIENTE").toString(), PatientWithCpf);
        QCOMPARE(list.value(2, "NO_PACIENTE").toString(), PatientWithoutDocuments);
        // The spreadsheet is a zip whose shared strings hold the texts. XML writes the names'
        // apostrophes as &apos;, which is put back here before searching.
        const QString strings = QString::fromUtf8(ZipMember(written, "xl/sharedStrings.xml")).replace("&apos;", "'");
        for (const QString& expected : {QString("Lista Paciente / Agenda - Período: 01/03/2018 a 31/03/2018"),
                                        PatientWithRg, PatientWithoutDocuments, QString("Retorno/Pendente")})
            QVERIFY2(strings.contains(expected), qPrintable(expected));
        // Patient 2 has one appointment in March.
        QCOMPARE(m_reports->PacienteAgenda("2", "01/03/2018", "31/03/2018", "", "frx", false, 0), QString("frx"));
        QCOMPARE(list.rowCount(), 1);
        QVERIFY(messages.texts.isEmpty());
    }

    // The history lists the patient's appointments within the bounds given;
    // an empty history is still produced.
    void history_data()
    {
        // Patient 1 has appointments 1 (05/03/2018) and 4 (02/04/2018). With no bounds both are
        // listed, with March only the first, and with a start of 06/03 and no end only the second.
        // Patient 4 has none: the file name then ends with an empty patient name, yet the history
        // is still written.
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<int>>("agendas");
        QTest::addColumn<QString>("file");
        QTest::newRow("sem datas") << "1" << "" << "" << QList<int>{1, 4}
                                   << "Historico_Paciente_João D'Almeida Conceição.html";
        QTest::newRow("março") << "1" << "01/03/2018" << "31/03/2018" << QList<int>{1}
                               << "Historico_Paciente_João D'Almeida Conceição.html";
        QTest::newRow("só início") << "1" << "06/03/2018" << "" << QList<int>{4}
                                   << "Historico_Paciente_João D'Almeida Conceição.html";
        QTest::newRow("sem consultas") << "4" << "" << "" << QList<int>{} << "Historico_Paciente_.html";
    }

    void history()
    {
        QFETCH(QString, patient);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QList<int>, agendas);
        QFETCH(QString, file);
        RecordingMessages messages;
        const QString written = m_reports->HistoricoPaciente(patient, start, end, "", "html", false, 0);
        QCOMPARE(written, WorkFolder + file);
        const MemoryTable& rows = m_reports->HistoricoQuery();
        QList<int> listed;
        for (int row = 0; row < rows.rowCount(); ++row)
            listed << rows.value(row, "ID_AGENDA").toInt();
        QCOMPARE(listed, agendas);
        // The title repeats the bounds as given, blank ones included.
        QCOMPARE(variable("Titulo"), "Histórico Paciente - Período: " + start + " a " + end);

        QFile html(written);
        QVERIFY(html.open(QIODevice::ReadOnly));
        // Reading the HTML as XML proves it is well formed. Text nodes are joined with blanks so
        // that words from adjacent elements stay apart.
        QXmlStreamReader xml(&html);
        QString text;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::Characters)
                text += xml.text().toString() + u' ';
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        text = text.simplified();
        QVERIFY(text.contains("Histórico Paciente - Período:"));
        // The note and the date of appointment 4 appear only when their appointments are listed.
        QCOMPARE(text.contains("Dor no dente 36; relata \"pontada\" ao mastigar."), agendas.contains(1));
        QCOMPARE(text.contains("02/04/2018 08:00"), agendas.contains(4));
        QVERIFY(messages.texts.isEmpty());
    }

    // Nothing to print: "vazio", no preview, no file.
    void nothingToPrint_data()
    {
        QTest::addColumn<std::function<QString(TfReports&)>>("call");
        using Call = std::function<QString(TfReports&)>;
        // Static so the tables still exist when the lambdas below run. The row-count guard keeps
        // the blank certificate at one row if the data function runs again.
        static MemoryTable noRows({"TIPO", "DATA", "ID_PROFISSIONAL", "ID_PACIENTE", "NO_MEDICAMENTO"});
        static MemoryTable blankCertificate({"DATA", "TEXTO", "CID", "ID_PROFISSIONAL"});
        if (blankCertificate.rowCount() == 0)
            blankCertificate.appendRow(QVariantList{QDate(2018, 3, 5), " \r\n\t ", "", 1});
        // Prescription 3 has no items, and prescription 99 does not exist.
        QTest::newRow("receita sem itens") << Call([](TfReports& r) { return r.Receita(nullptr, "3", "", "", "pdf", false, 0); });
        QTest::newRow("receita inexistente") << Call([](TfReports& r) { return r.Receita(nullptr, "99", "", "", "pdf", false, 0); });
        // Keys holding SQL text must find nothing. For the receipt key, nothingToPrint's AGENDA
        // count shows its delete did not run.
        QTest::newRow("chave com SQL") << Call([](TfReports& r) { return r.Receita(nullptr, "1 or 1=1", "", "", "pdf", false, 0); });
        QTest::newRow("janela sem linhas") << Call([](TfReports& r) { return r.Receita(&noRows, "", "", "", "pdf", false, 0); });
        QTest::newRow("pedido sem itens") << Call([](TfReports& r) { return r.PedidoExame(nullptr, "2", "", "", "pdf", false, 0); });
        QTest::newRow("atestado sem texto") << Call([](TfReports& r) { return r.Atestado(nullptr, "3", "", "", "pdf", false, 0); });
        // A text of only blanks, CRLF and a tab counts as empty.
        QTest::newRow("atestado em branco") << Call([](TfReports& r) { return r.Atestado(&blankCertificate, "", "", "", "pdf", false, 0); });
        QTest::newRow("recibo inexistente") << Call([](TfReports& r) { return r.Recibo("99", "", "", "pdf", false, 0); });
        QTest::newRow("recibo com SQL") << Call([](TfReports& r) { return r.Recibo("1; delete from AGENDA", "", "", "pdf", false, 0); });
        QTest::newRow("período sem consultas") << Call([](TfReports& r) {
            return r.ProfissionalAgenda("", "01/01/2017", "31/12/2017", "", "pdf", false, 0);
        });
        QTest::newRow("paciente sem consultas") << Call([](TfReports& r) {
            // Patient 4 has no appointments, and even "frx" gives no preview when nothing is
            // listed.
            return r.PacienteAgenda("4", "01/01/2018", "31/12/2018", "", "frx", false, 0);
        });
    }

    // Every case must return "vazio" with no preview, file or message, and must leave the four
    // seeded appointments in place.
    void nothingToPrint()
    {
        QFETCH(std::function<QString(TfReports&)>, call);
        RecordingMessages messages;
        QCOMPARE(call(*m_reports), QString("vazio"));
        QCOMPARE(m_previews, 0);
        QVERIFY(WorkFiles().isEmpty());
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(m_writer->ComandoSelect("select count(*) from AGENDA", "Default"), QString("4"));
    }

    // A date that is not a date stops the document before any output.
    void invalidDate_data()
    {
        QTest::addColumn<std::function<QString(TfReports&)>>("call");
        QTest::addColumn<QString>("message");
        using Call = std::function<QString(TfReports&)>;
        // Prescription 4 was stored with a null date, which the message shows as ''. 31/02/2018
        // and 32/01/2018 are not real dates. The ISO form 2018-03-31, given as the end bound, is
        // rejected too.
        QTest::newRow("receita sem data") << Call([](TfReports& r) { return r.Receita(nullptr, "4", "", "", "pdf", false, 0); })
                                         << "'' não é uma data válida";
        QTest::newRow("data de emissão") << Call([](TfReports& r) {
            return r.Recibo("1", "31/02/2018", "", "pdf", false, 0);
        }) << "'31/02/2018' não é uma data válida";
        QTest::newRow("período") << Call([](TfReports& r) {
            return r.ProfissionalAgenda("", "32/01/2018", "31/03/2018", "", "pdf", false, 0);
        }) << "'32/01/2018' não é uma data válida";
        QTest::newRow("histórico") << Call([](TfReports& r) {
            return r.HistoricoPaciente("1", "", "2018-03-31", "", "pdf", false, 0);
        }) << "'2018-03-31' não é uma data válida";
    }

    // A ReportError carries the message. If nothing is thrown, thrown stays empty and the
    // comparison fails. Either way, no preview and no file may result.
    void invalidDate()
    {
        QFETCH(std::function<QString(TfReports&)>, call);
        QFETCH(QString, message);
        RecordingMessages messages;
        QString thrown;
        try {
            call(*m_reports);
        } catch (const ReportError& error) {
            thrown = error.text();
        }
        QCOMPARE(thrown, message);
        QCOMPARE(m_previews, 0);
        QVERIFY(WorkFiles().isEmpty());
    }
};

#include "testregistry.h"
QUELVO_TEST(BindingTest)
#include "binding_test.moc"
