// The prescription and exam-request windows against a real database: opened
// from the desk, the lookups and their messages, including items, saving in a
// row, refusals, the printed documents read back from their PDFs, the list
// windows, and several workstations saving at the same moment.
#include "core/appglobals.h"
#include "core/inifile.h"
#include "data/fbquery.h"
#include "documents/defaultreports.h"
#include "data/tfdac.h"
#include "documents/issueddocumentstore.h"
#include "documents/reportmodules.h"
#include "documents/professionalyearfilter.h"
#include "documents/tfemitirreceita.h"
#include "documents/tfemitirreceita2.h"
#include "documents/tfreports.h"
#include "documents/tfsolicitarexame.h"
#include "documents/tfsolicitarexame2.h"
#include "forms/tbzdbgrid.h"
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
#include <QTabWidget>
#include <QTableView>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>

#include <atomic>

namespace {

// Dra. Inês (1) sees João (1, CPF, plan 1) at appointment 7 on 05/03/2024;
// medications 12 (with both dosages) and 13 (no child dosage).
void Seed()
{
    // Medication 13 leaves POSOLOGIA_CRIANCA unset, which is what gives the empty second dosage
    // entry checked in medicationsAreIncludedOnceAndTakenBack; the doubled quote is SQL escaping,
    // and the windows are expected to show a single apostrophe.
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês D''Ávila', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, CPF, ID_CONVENIO) values (1, 'João Araújo', '52998224725', 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (7, '2024-03-05 08:15', '2024-03-05 08:30', "
             "'Consulta', 'Consulta/Sala de Espera', 'Sala de Espera', 150, 1, 1, 1)",
             "insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, APRESENTACAO, USO, FORMA, POSOLOGIA_ADULTO, "
             "POSOLOGIA_CRIANCA, ID_GRUPO_MEDICAMENTO) values (12, 'Amoxicilina 500 mg', 'Caixa com 21 cápsulas', "
             "'Uso oral', 'Cápsula', '1 cápsula de 8 em 8 horas', '1/2 cápsula de 8 em 8 horas', 1)",
             "insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, APRESENTACAO, USO, FORMA, POSOLOGIA_ADULTO, "
             "ID_GRUPO_MEDICAMENTO) values (13, 'Clonazepam 2 mg', 'Caixa com 30 comprimidos', 'Uso oral', "
             "'Comprimido', '1 comprimido à noite', 1)"});
}

// A fresh database with the seed, every message recorded, and the report
// preview replaced by its quick export, whose proposed file is written.
struct Office {
    // Members are built in declaration order and destroyed in reverse, so the temporary database
    // is created first and outlives the message recorder and the report modules.
    TempDatabase db;
    // Collects each message text shown, in order; its answers list queues replies to
    // confirmations, as the delete in the list test uses.
    RecordingMessages messages;
    ReportModules reports;
    // The quick-export hook appends each proposed path here, in order, so a test reads index 0 as
    // the first document printed.
    QStringList exported;

    Office()
    {
        Seed();
        InstallDefaultReports(ReportsFolder);
        // Installed after the default reports, so every preview opened later in the test writes
        // its file through the hook instead of showing a window.
        ProgramReports().setOutputHooks(QuickExportingOutput(&exported));
    }
};

// Leaves the field as Tab would, so its lookup runs.
void Type(QLineEdit* edit, const QString& text)
{
    // Focus goes to the edit first; otherwise the Tab press would act on whatever widget held
    // focus, and this edit would never be left.
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Defaults mean no duration and quantity 0; savingTwiceGivesTwoPrescriptions reads such an item's
// quantity back as 0 through coalesce and expects no quantity line in print.
void IncludeMedication(TfEmitirReceita2& window, const QString& id, const QString& duration = {}, int quantity = 0)
{
    // The key is entered first so its lookup runs before the duration, quantity and inclusion.
    Type(window.edIdMedicamento(), id);
    window.edDuracao()->setText(duration);
    window.edQuantidade()->setValue(quantity);
    window.btnIncluir()->click();
}

void OpenFromDesk(IssuingWindow& window)
{
    // Appointment 7, professional 1, patient 1 and plan 1 match Seed's rows; the window then
    // disables these keys and takes its date from this timestamp.
    window.SetConsultation("7", "05/03/2024 08:15:00", "1", "Dra. Inês D'Ávila", "1", "João Araújo", "1");
    // A failing QVERIFY returns only from this helper; the caller keeps running, although the test
    // is already marked failed.
    QVERIFY(ShowActive(window));
}

// "item:key" of each item of a document, in item order.
QStringList Items(const QString& table, const QString& column, int document)
{
    // Builds, for example, "select ID_ITEM_RECEITA || ':' || ID_MEDICAMENTO from ITEM_RECEITA
    // where ID_RECEITA = 41 order by ID_ITEM_RECEITA"; the column is pasted in raw, so callers may
    // pass an expression such as a coalesce.
    TfDAC module;
    const QString itemTable = "ITEM_" + table;
    // The three-argument arg fills %1, %2 and %3, including every repeat of %1; the second call
    // then fills the lowest placeholder left, %4, with the document key.
    auto query = module.GetSelectDataSet(QString("select ID_ITEM_%1 || ':' || %2 from %3 where ID_%1 = %4 "
                                                 "order by ID_ITEM_%1")
                                             .arg(table, column, itemTable)
                                             .arg(document),
                                         "Default");
    QStringList values;
    while (query->next())
        values << query->value(0).toString();
    return values;
}

// Returned through IssuingWindow so the data-driven tests run the same steps on either window.
std::unique_ptr<IssuingWindow> NewIssuingWindow(bool exam)
{
    if (exam)
        return std::make_unique<TfSolicitarExame2>();
    return std::make_unique<TfEmitirReceita2>();
}

QStringList ComboItems(const QComboBox* combo)
{
    // Empty entries are kept, which is how a missing child dosage shows up as "".
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The header insert takes the key and then six values; the item insert takes the document key and
// item number, then two values. An IssuedDocument supplies only the trailing values, and the
// concurrency test checks that items come out numbered from 1.
const IssuedDocumentStatements PrescriptionStatements{
    " select max(ID_RECEITA) from RECEITA ",
    "insert into RECEITA (ID_RECEITA, TIPO, DATA, VALIDADE, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) "
    "values (?, ?, ?, ?, ?, ?, ?)",
    "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, ID_MEDICAMENTO, NO_MEDICAMENTO) values (?, ?, ?, ?)"};

} // namespace

// Each slot builds its own Office or TempDatabase, so no test sees another's rows; slots with a
// _data twin run once per row added there.
class IssuingTest : public QObject {
    Q_OBJECT
private slots:
    void deskOpensTheWindowOnItsAppointment_data()
    {
        QTest::addColumn<bool>("exam");
        // The object name of the widget expected to hold focus once the window is opened from the
        // desk.
        QTest::addColumn<QString>("focused");
        QTest::newRow("prescription") << false << "cbTipo";
        QTest::newRow("exam request") << true << "edValidade";
    }
    void deskOpensTheWindowOnItsAppointment()
    {
        QFETCH(bool, exam);
        QFETCH(QString, focused);
        Office office;
        std::unique_ptr<IssuingWindow> window = NewIssuingWindow(exam);
        OpenFromDesk(*window);
        // The appointment fixes these four keys, so they cannot be edited.
        for (QLineEdit* key : {window->edIdAgenda(), window->edIdProfissional(), window->edIdPaciente(),
                               window->edIdConvenio()})
            QVERIFY(!key->isEnabled());
        QCOMPARE(window->edData()->text(), QString("05/03/2024"));
        // Seed inserts no plan rows, so plan 1's name comes from rows the fresh database already
        // holds.
        QCOMPARE(window->edNoConvenio()->text(), QString("Particular"));
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // Nothing has been saved in this window yet, so there is no generated document to view.
        QVERIFY(!window->btnVisualizarGerada()->isEnabled());
        QVERIFY(office.messages.texts.isEmpty());
        window->close();
    }

    void unknownKeysAreNamed_data()
    {
        QTest::addColumn<bool>("exam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Rows alternate between the two windows for the fields both have; the exam-type key
        // exists only in the exam window and the medication key only in the prescription window.
        QTest::newRow("appointment") << false << "edIdAgenda" << "Agenda \"99\" não registrada!";
        QTest::newRow("professional") << false << "edIdProfissional" << "Profissional \"99\" não registrado!";
        QTest::newRow("patient") << true << "edIdPaciente" << "Paciente \"99\" não registrado!";
        QTest::newRow("plan") << true << "edIdConvenio" << "Convênio \"99\" não registrado!";
        QTest::newRow("medication") << false << "edIdMedicamento" << "Medicamento \"99\" não registrado!";
        QTest::newRow("exam") << true << "edIdExame" << "TipoExame \"99\" não registrado!";
    }
    void unknownKeysAreNamed()
    {
        QFETCH(bool, exam);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Office office;
        std::unique_ptr<IssuingWindow> window = NewIssuingWindow(exam);
        QVERIFY(ShowActive(*window));
        // Opened without an appointment: the keys are open and the date is today's.
        QVERIFY(window->edIdAgenda()->isEnabled());
        QCOMPARE(window->edData()->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        // The data's field string has to match the widget's object name exactly, or findChild
        // returns null and QVERIFY stops the row.
        auto* edit = window->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        Type(edit, "99");
        QCOMPARE(office.messages.texts, QStringList{message});
        // Retries until QTRY's deadline, since focus may only return to the edit after the event
        // loop has run.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        window->close();
    }

    void medicationsAreIncludedOnceAndTakenBack()
    {
        Office office;
        TfEmitirReceita2 window;
        OpenFromDesk(window);
        Type(window.edIdMedicamento(), "13");
        // A medication without a child dosage still offers both entries.
        QCOMPARE(ComboItems(window.cbPosologia()), (QStringList{"1 comprimido à noite", ""}));
        // The second lookup replaces the first medication's fields and dosage entries.
        Type(window.edIdMedicamento(), "12");
        QCOMPARE(window.edApresentacao()->text(), QString("Caixa com 21 cápsulas"));
        QCOMPARE(ComboItems(window.cbPosologia()),
                 (QStringList{"1 cápsula de 8 em 8 horas", "1/2 cápsula de 8 em 8 horas"}));
        window.edDuracao()->setText("7 dias");
        window.btnIncluir()->click();
        QCOMPARE(window.items().rowCount(), 1);
        // Including clears the key and returns focus to it, ready for the next medication.
        QVERIFY(window.edIdMedicamento()->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), window.edIdMedicamento());

        // Same key again: refused with a message naming it, and the row count stays at 1.
        IncludeMedication(window, "12");
        QCOMPARE(office.messages.texts, QStringList{"Medicamento 12 já está na lista!"});
        QCOMPARE(window.items().rowCount(), 1);

        // An empty medication key is refused before anything is added.
        office.messages.clear();
        // Clearing empties the key left from the refused duplicate, so the click below meets an
        // empty key.
        window.btnLimparDados()->click();
        window.btnIncluir()->click();
        QCOMPARE(office.messages.texts, QStringList{"O campo \"ID Medicamento\" deve conter valor!"});
        QCOMPARE(window.items().rowCount(), 1);

        IncludeMedication(window, "13");
        // The preview page shows each item as name, dosage, then presentation and form, followed
        // by the duration only when one was given; items are separated by a blank line.
        // Amoxicilina has "7 dias", Clonazepam has none.
        window.pages()->setCurrentIndex(1);
        QCOMPARE(window.previewText()->toPlainText(),
                 QString("Amoxicilina 500 mg\n1 cápsula de 8 em 8 horas\n"
                         "Apresentação: Caixa com 21 cápsulas   Forma: Cápsula\n7 dias\n\n"
                         "Clonazepam 2 mg\n1 comprimido à noite\n"
                         "Apresentação: Caixa com 30 comprimidos   Forma: Comprimido\n"));
        window.pages()->setCurrentIndex(0);

        // A double-click takes the row back into the fields, to be changed and included again.
        window.GridDoubleClick(0);
        // Two items were listed before the double-click, so the row taken back leaves the list.
        QCOMPARE(window.items().rowCount(), 1);
        QCOMPARE(window.edIdMedicamento()->text(), QString("12"));
        QCOMPARE(window.edDuracao()->text(), QString("7 dias"));
        QCOMPARE(window.cbPosologia()->currentText(), QString("1 cápsula de 8 em 8 horas"));
        window.close();
    }

    void savingTwiceGivesTwoPrescriptions()
    {
        Office office;
        // An existing prescription 40 makes the next key max + 1 = 41.
        Execute({"insert into RECEITA (ID_RECEITA, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (40, '2024-01-02', 1, 1)"});
        TfEmitirReceita2 window;
        OpenFromDesk(window);

        // Nothing to save yet: refused, nothing written.
        window.btnSalvar()->click();
        QCOMPARE(office.messages.texts,
                 QStringList{"A receita não tem medicamentos: inclua ao menos um antes de salvar."});
        // Only row 40 is there, so the refused save wrote nothing.
        QCOMPARE(Value("select count(*) from RECEITA"), QString("1"));

        IncludeMedication(window, "12", "7 dias");
        IncludeMedication(window, "13", {}, 30);
        // Changed after the items were included: what the window shows is what is saved.
        window.cbTipo()->setCurrentText("Especial");
        window.btnSalvar()->click();
        // Expected to be 41, one above the row inserted first.
        QCOMPARE(window.LastSavedKey(), 41);
        // Saving empties the item list and puts focus back on the type, ready for the next
        // prescription.
        QCOMPARE(window.items().rowCount(), 0);
        QCOMPARE(QApplication::focusWidget(), window.cbTipo());
        // The date saved is the appointment's, not today's; the exam test below expects today's
        // date instead.
        QCOMPARE(Value("select TIPO || '/' || DATA || '/' || VALIDADE || '/' || ID_AGENDA from RECEITA "
                       "where ID_RECEITA = 41"),
                 QString("Especial/2024-03-05/30/7"));
        QCOMPARE(Items("RECEITA", "ID_MEDICAMENTO", 41),
                 (QStringList{"1:12", "2:13"}));
        // Item 1 was included with quantity 0 and item 2 with 30.
        QCOMPARE(Items("RECEITA", "coalesce(QUANTIDADE, 0)", 41), (QStringList{"1:0", "2:30"}));

        window.cbTipo()->setCurrentText("Normal");
        IncludeMedication(window, "12");
        window.btnSalvar()->click();
        QCOMPARE(Items("RECEITA", "ID_MEDICAMENTO", 42),
                 QStringList{"1:12"});
        // Lists every document saved in this window, oldest first, with the newest selected.
        QCOMPARE(ComboItems(window.cbGeradas()), (QStringList{"41", "42"}));
        QCOMPARE(window.cbGeradas()->currentText(), QString("42"));
        QVERIFY(window.btnVisualizarGerada()->isEnabled());

        // The saved documents, printed through the preview's quick export.
        window.cbGeradas()->setCurrentIndex(0);
        window.btnVisualizarGerada()->click();
        window.cbGeradas()->setCurrentIndex(1);
        window.btnVisualizarGerada()->click();
        // The one message is still the earlier refusal, so printing both documents added none.
        QVERIFY2(office.messages.texts.size() == 1, qPrintable(office.messages.texts.join(" / ")));
        QCOMPARE(office.exported.size(), 2);
        QVERIFY(office.exported.at(0).endsWith("/Receita_41.pdf"));
        QVERIFY(office.exported.at(1).endsWith("/Receita_42.pdf"));
        const QString special = PdfText(office.exported.at(0));
        QVERIFY2(special.contains("RECEITUÁRIO DE CONTROLE ESPECIAL"), qPrintable(special));
        QVERIFY(special.contains("Clonazepam 2 mg"));
        QVERIFY(special.contains("João Araújo"));
        // The controlled item's quantity in figures and in words, with what is handed over, on both copies.
        QCOMPARE(special.count("Quantidade: 30 (trinta)"), 2);
        QCOMPARE(special.count("Forma: Comprimido"), 2);
        QCOMPARE(special.count("Apresentação: Caixa com 30 comprimidos"), 2);
        QCOMPARE(special.count("Forma: Cápsula"), 2);   // no quantity given: none printed
        const QString normal = PdfText(office.exported.at(1));
        QVERIFY(!normal.contains("CONTROLE ESPECIAL"));
        QVERIFY(normal.contains("Amoxicilina 500 mg"));

        // The prescription being composed never proposes a saved one's file.
        IncludeMedication(window, "13");
        // The unsaved prescription is printed under a draft name, never as Receita_41 or
        // Receita_42.
        window.btnVisualizarCorrente()->click();
        QCOMPARE(office.exported.size(), 3);
        QVERIFY2(QFileInfo(office.exported.at(2)).fileName().startsWith("Receita_Corrente_"),
                 qPrintable(office.exported.at(2)));
        // Each draft its own file: the next one never offers to overwrite this one.
        QTest::qWait(1100);
        window.btnVisualizarCorrente()->click();
        QCOMPARE(office.exported.size(), 4);
        QVERIFY(office.exported.at(3) != office.exported.at(2));
        QVERIFY(PdfText(office.exported.at(2)).contains("Clonazepam 2 mg"));
        QCOMPARE(office.messages.texts.size(), 1);
        window.close();
    }

    void examRequestIsSavedWithTheDayOfSaving()
    {
        Office office;
        TfSolicitarExame2 window;
        OpenFromDesk(window);
        // The exam's description is filled by the lookup; exam types 1 and 2 are not inserted by
        // Seed, so they come with the fresh database.
        Type(window.edIdExame(), "2");
        QCOMPARE(window.edDescricao()->text(), QString("Albumina"));
        window.btnIncluir()->click();
        Type(window.edIdExame(), "2");
        window.btnIncluir()->click();
        QCOMPARE(office.messages.texts, QStringList{"Exame 2 já está na lista!"});
        // Clears the fields left by the refused duplicate before exam 1 is entered.
        window.btnLimparDados()->click();
        Type(window.edIdExame(), "1");
        window.edRecomendacao()->setText("Jejum de 8 horas");
        window.btnIncluir()->click();
        window.btnSalvar()->click();
        // No exam requests exist beforehand, so the first key is 1.
        QCOMPARE(window.LastSavedKey(), 1);
        QCOMPARE(Value("select DATA from PEDIDO_EXAME where ID_PEDIDO_EXAME = 1"),
                 QDate::currentDate().toString("dd/MM/yyyy"));
        // Exam 2 was included without a recommendation, so coalesce gives "1:2:".
        QCOMPARE(Items("PEDIDO_EXAME", "ID_EXAME || ':' || coalesce(RECOMENDACAO, '')", 1),
                 (QStringList{"1:2:", "2:1:Jejum de 8 horas"}));
        QCOMPARE(QApplication::focusWidget(), window.edIdExame());
        window.btnVisualizarGerada()->click();
        QCOMPARE(office.exported.size(), 1);
        QVERIFY(office.exported.first().endsWith("/Pedido_Exame_1.pdf"));
        const QString text = PdfText(office.exported.first());
        QVERIFY2(text.contains("Albumina") && text.contains("---") && text.contains("Jejum de 8 horas"),
                 qPrintable(text));
        window.close();
    }

    void listWindowFiltersIncludesAndDeletes()
    {
        Office office;
        // Row 1 is from 2023 and row 3 belongs to professional 2, so with professional 1 and year
        // 2024 only row 2 remains, and it has one item.
        Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (2, 'Dr. Caio', 1)",
                 "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE) "
                 "values (1, 'Normal', '2023-12-31', 1, 1)",
                 "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE) "
                 "values (2, 'Normal', '2024-06-01', 1, 1)",
                 "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, ID_MEDICAMENTO) values (2, 1, 12)",
                 "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE) "
                 "values (3, 'Normal', '2024-06-02', 2, 1)"});
        // The professional remembered from another window is listed at once.
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
        TfEmitirReceita list;
        QVERIFY(ShowActive(list));
        QCOMPARE(list.filter().idProfissional()->text(), QString("1"));
        QCOMPARE(list.filter().noProfissional()->text(), QString("Dra. Inês D'Ávila"));
        list.filter().ano()->setValue(2024);
        QCOMPARE(list.DataSet->rowCount(), 1);
        QCOMPARE(list.DataSet->fieldValue("ID_RECEITA").toInt(), 2);

        // "Incluir" opens the issuing window; what it saves is listed and selected.
        QTimer::singleShot(0, [&] {
            auto* issuing = qobject_cast<TfEmitirReceita2*>(QApplication::activeModalWidget());
            QVERIFY(issuing);
            // Whatever fails below, the modal window closes and the test goes on.
            const auto closeIt = qScopeGuard([issuing] { issuing->close(); });
            QVERIFY(QTest::qWaitForWindowActive(issuing));
            QVERIFY(issuing->edIdAgenda()->isEnabled());
            Type(issuing->edIdProfissional(), "1");
            Type(issuing->edIdPaciente(), "1");
            QCOMPARE(issuing->edNoConvenio()->text(), QString("Particular"));
            IncludeMedication(*issuing, "12");
            issuing->btnSalvar()->click();
            // Key 4 is max(3) + 1 from the rows inserted above.
            QCOMPARE(ComboItems(issuing->cbGeradas()), QStringList{"4"});
        });
        list.btnIncluirClick();
        QCOMPARE(office.messages.texts, QStringList{});
        // The new prescription carries today's date, so it appears only once the filter is set to
        // the current year, and it is the selected row.
        list.filter().ano()->setValue(QDate::currentDate().year());
        QCOMPARE(list.DataSet->fieldValue("ID_RECEITA").toInt(), 4);

        list.filter().ano()->setValue(2024);
        // Queues a yes for the confirmation below.
        office.messages.answers = {true};
        // Year 2024 leaves row 2 selected; deleting it must remove its items as well.
        list.btnExcluirClick();
        QCOMPARE(office.messages.texts, QStringList{"Eliminar o registro?"});
        QCOMPARE(Value("select count(*) from RECEITA where ID_RECEITA = 2"), QString("0"));
        QCOMPARE(Value("select count(*) from ITEM_RECEITA where ID_RECEITA = 2"), QString("0"));
        // The only other 2024 row belongs to professional 2, and row 4 is from the current year,
        // so nothing is left to list.
        QVERIFY(list.DataSet->isEmpty());
        list.close();
    }

    void workstationsSavingAtOnceKeepEveryDocument()
    {
        // Fails this test at once, with how to start the server, when none is listening.
        QVERIFY2(TempDatabase::ServerListening(), "no Firebird server on loopback: scripts/firebird-server.sh start");
        TempDatabase db;
        Seed();
        db.useServer(TempDatabase::ServerPort());
        constexpr int Stations = 4;
        constexpr int Each = 5;
        // One data module per station; each concurrent call uses only stations[station].
        std::vector<std::unique_ptr<TfDAC>> stations;
        for (int i = 0; i < Stations; ++i)
            stations.push_back(std::make_unique<TfDAC>());
        // Atomic because the calls running at the same moment may each increment it.
        std::atomic<int> failed{0};
        RunAtOnce(Stations, [&](int station) {
            for (int n = 0; n < Each; ++n) {
                IssuedDocument document;
                // Type, date, validity, professional, patient and appointment, in the order of the
                // header insert's trailing placeholders.
                document.header = {"Normal", QDate(2024, 3, 5), 30, 1, 1, 7};
                // Each station's own medications, so that a mixed-up document shows.
                for (int item = 0; item <= station; ++item)
                    document.items << QVariantList{12, QString("estação %1").arg(station)};
                try {
                    SaveIssuedDocument(*stations[station], PrescriptionStatements, document);
                } catch (...) {
                    ++failed;
                }
            }
        });
        QCOMPARE(failed.load(), 0);
        QCOMPARE(Value("select count(*) from RECEITA"), QString::number(Stations * Each));
        // Every prescription has its own station's items, numbered from 1.
        QCOMPARE(Value("select count(*) from (select ID_RECEITA from ITEM_RECEITA group by ID_RECEITA "
                       "having count(distinct NO_MEDICAMENTO) <> 1 or min(ID_ITEM_RECEITA) <> 1 "
                       "or max(ID_ITEM_RECEITA) <> count(*) "
                       "or count(*) <> cast(substring(max(NO_MEDICAMENTO) from 9) as integer) + 1)"),
                 QString("0"));
        // Stations 0 to 3 add 1 to 4 items each, five times: 5 × 10 = 50.
        QCOMPARE(Value("select count(*) from ITEM_RECEITA"),
                 QString::number(Each * (1 + 2 + 3 + 4)));
    }

    void failingItemUndoesTheHeader()
    {
        TempDatabase db;
        Seed();
        TfDAC module;
        IssuedDocument document;
        document.header = {"Normal", QDate(2024, 3, 5), 30, 1, 1, 7};
        // The second item has a null medication key, so the save is expected to throw after the
        // header and the first item have been sent.
        document.items << QVariantList{12, "Amoxicilina"} << QVariantList{QVariant(), "sem medicamento"};
        QVERIFY_THROWS_EXCEPTION(std::exception, SaveIssuedDocument(module, PrescriptionStatements, document));
        // The failed save must not leave its transaction open.
        QVERIFY(!module.ADUpdateTransaction.isActive());
        QCOMPARE(Value("select count(*) from RECEITA"), QString("0"));
        QCOMPARE(Value("select count(*) from ITEM_RECEITA"), QString("0"));
    }
};

QUELVO_TEST(IssuingTest)
#include "issuing_test.moc"
