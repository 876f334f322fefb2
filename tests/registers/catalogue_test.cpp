// The eight search windows and the seven catalogue registers on a real
// database, driven through their keys and commands.
#include "data/tfdac.h"
#include "forms/idlookup.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfcadastrarconvenio.h"
#include "registers/tfcadastrarespecialidade.h"
#include "registers/tfcadastrarexame.h"
#include "registers/tfcadastrargrupomedicamento.h"
#include "registers/tfcadastrarlocal.h"
#include "registers/tfcadastrarmedicamento.h"
#include "registers/tfcadastrarmodeloatestado.h"
#include "registers/tfpesquisarconvenio.h"
#include "registers/tfpesquisarespecialidade.h"
#include "registers/tfpesquisarexame.h"
#include "registers/tfpesquisargrupomedicamento.h"
#include "registers/tfpesquisarmedicamento.h"
#include "registers/tfpesquisarmodeloatestado.h"
#include "registers/tfpesquisarpaciente.h"
#include "registers/tfpesquisarprofissional.h"

#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using SearchFactory = std::function<TfzPesquisa*()>;
using RegisterFactory = std::function<CatalogueRegister*()>;
// The metatype declarations let the factory function types be QTest data columns.
Q_DECLARE_METATYPE(SearchFactory)
Q_DECLARE_METATYPE(RegisterFactory)

namespace {

// Each factory creates its window only when called. The test calls it inside TempDatabase and
// hands the result to a unique_ptr.
template <class T>
SearchFactory Search() { return [] { return new T; }; }
template <class T>
RegisterFactory Register() { return [] { return new T; }; }

// Count opens its own module and returns the integer that the query yields on the "Default"
// transaction. It is also used for max(...) to predict the next key.
int Count(const QString& sql)
{
    TfDAC module;
    return module.ComandoSelectInt(sql, "Default");
}

// Seed adds one patient, one professional and one medication in group 2 with key 1, then commits.
// Every search window then lists a row with key 1 as its first choice.
void Seed()
{
    TfDAC setup;
    setup.ComandoExecute("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'Ana', 1)", "Update");
    setup.ComandoExecute("insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Rui', 1)", "Update");
    setup.ComandoExecute("insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, ID_GRUPO_MEDICAMENTO) values (1, 'Dipirona', 2)",
                         "Update");
    setup.CommitUpdateTransaction();
}

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void searchWindows_data();
    void searchWindows();
    void standardPattern_data();
    void standardPattern();
    void protectedRows_data();
    void protectedRows();
    void seedTemplateKeepsItsAuthor();
    void medicationGroupLookup();
    void searchWindowAddsTheMissingRow_data();
    void searchWindowAddsTheMissingRow();
    void locationMasksStoreDigits();
};

void CatalogueTest::searchWindows_data()
{
    QTest::addColumn<SearchFactory>("create");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("columns");
    // Every column is shown but the patient's opt-out of appointment notices, a register's matter.
    QTest::newRow("patient") << Search<TfPesquisarPaciente>() << "fPesquisarPaciente" << "Pesquisar Pacientes" << "PACIENTE" << 21;
    // The last column is the number of grid columns, all shown. Only the patient row has a
    // NAO_AVISAR column to hide.
    QTest::newRow("professional") << Search<TfPesquisarProfissional>() << "fPesquisarProfissional" << "Pesquisar Profissionais" << "PROFISSIONAL" << 20;
    QTest::newRow("specialty") << Search<TfPesquisarEspecialidade>() << "fPesquisarEspecialidade" << "Pesquisar Especialidades" << "ESPECIALIDADE" << 2;
    QTest::newRow("plan") << Search<TfPesquisarConvenio>() << "fPesquisarConvenio" << "Pesquisar Convênios" << "CONVENIO" << 5;
    QTest::newRow("group") << Search<TfPesquisarGrupoMedicamento>() << "fPesquisarGrupoMedicamento" << "Pesquisar Grupo de Medicamentos" << "GRUPO_MEDICAMENTO" << 2;
    QTest::newRow("medication") << Search<TfPesquisarMedicamento>() << "fPesquisarMedicamento" << "Pesquisar Medicamentos" << "MEDICAMENTO" << 9;
    QTest::newRow("exam") << Search<TfPesquisarExame>() << "fPesquisarExame" << "Pesquisar Exames" << "EXAME" << 2;
    QTest::newRow("template") << Search<TfPesquisarModeloAtestado>() << "fPesquisarModeloAtestado" << "Pesquisar Modelos de Atestado" << "MODELO_ATESTADO" << 4;
}

void CatalogueTest::searchWindows()
{
    QFETCH(SearchFactory, create);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, table);
    QFETCH(int, columns);
    TempDatabase db;
    RecordingMessages messages;
    Seed();
    std::unique_ptr<TfzPesquisa> window(create());
    QCOMPARE(window->objectName(), name);
    // Every search window keys on ID_ followed by its table name.
    QCOMPARE(window->KeyColumn(), "ID_" + table);
    QVERIFY(ShowActive(*window));
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->grid()->model()->columnCount(), columns);
    // A column is hidden exactly when its field is NAO_AVISAR, so no column of the other tables is
    // hidden.
    for (int c = 0; c < columns; ++c)
        QCOMPARE(window->grid()->isColumnHidden(c), window->grid()->fieldAt(c)->name == "NAO_AVISAR");
    // fetchAll loads every row, so rowCount can be compared with the table's count(*).
    window->DataSet->fetchAll();
    QCOMPARE(window->DataSet->rowCount(), Count("select count(*) from " + table));
    // With rows in key order, the chosen key is that of the first row, 1.
    QCOMPARE(window->ChosenKey(), QString("1"));
    QVERIFY(window->DataSet->sql().contains(" where ID_" + table + " is not null "));

    // The key column narrows the list like any register column.
    window->ChooseSearchColumn(0);
    // The search text carries a comparison operator. The result must match a SQL count with the
    // same ">= 2" condition.
    window->searchBox()->setText(">=2");
    window->RunSearch();
    window->DataSet->fetchAll();
    QCOMPARE(window->DataSet->rowCount(), Count("select count(*) from " + table + " where ID_" + table + " >= 2"));
    QCOMPARE(messages.texts, QStringList());
    // Closing without a choice leaves LastKey at 41.
    window->close();
    QCOMPARE(window->LastKey, 41);
}

void CatalogueTest::searchWindowAddsTheMissingRow_data()
{
    QTest::addColumn<bool>("save");
    // When the row is saved it becomes the choice and the search closes. When it is given up,
    // nothing is chosen and the search stays open.
    QTest::newRow("saved: chosen") << true;
    QTest::newRow("given up: nothing chosen") << false;
}

// A new office has no medication: the search window used from a prescription
// opens the register to add it, and the row saved there is the choice.
void CatalogueTest::searchWindowAddsTheMissingRow()
{
    QFETCH(bool, save);
    TempDatabase db;
    RecordingMessages messages;
    TfPesquisarMedicamento search;
    QVERIFY(ShowActive(search));
    // A fresh database has no medication, so the list is empty and the command to add a row is
    // shown.
    QCOMPARE(search.DataSet->rowCount(), 0);
    QVERIFY(search.newRowCommand() && search.newRowCommand()->isVisible());

    bool drove = false;
    // The 100 ms timer runs inside the modal loop that F2 opens. If the active modal widget is not
    // the medication register, it returns, `drove` stays false and the check after F2 fails.
    QTimer::singleShot(100, [&] {
        auto* adding = qobject_cast<TfCadastrarMedicamento*>(QApplication::activeModalWidget());
        if (!adding)
            return;
        drove = true;
        const auto closing = qScopeGuard([adding] { adding->close(); });   // a failed check never blocks the test
        // It comes up including, once it has listed its rows.
        for (int waited = 0; adding->CurrentOperation != u"I" && waited < 5000; waited += 20)
            QTest::qWait(20);
        // The loop above polls every 20 ms for up to 5000 ms. This check turns a timeout into a
        // failure instead of continuing in the wrong state.
        QCOMPARE(adding->CurrentOperation, QString("I"));
        if (save) {
            TypeKeys(adding->findChild<QLineEdit*>("edNOME"), QString::fromUtf8("Dipirona Sódica 500 mg"));
            // Group 1 is typed straight into the group edit so the save has its required group.
            adding->findChild<QLineEdit*>("edID_GRUPO_MEDICAMENTO")->setText("1");
            // F5 saves and leaves no current operation; F6 gives the inclusion up.
            QTest::keyClick(adding, Qt::Key_F5);
            QCOMPARE(adding->CurrentOperation, QString());
        } else {
            QTest::keyClick(adding, Qt::Key_F6);
        }
    });
    // F2 on the search window opens the register modally, and the timer above drives it.
    QTest::keyClick(&search, Qt::Key_F2);
    QVERIFY(drove);
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(" / ")));
    // A saved row is the only medication, with key 1, and the search window closes on it. Given
    // up, the table stays empty and the search window stays visible.
    QCOMPARE(Count("select count(*) from MEDICAMENTO"), save ? 1 : 0);
    QCOMPARE(search.isVisible(), !save);
    QCOMPARE(search.ChosenKey(), save ? QString("1") : QString());
    // LastKey reads 41 in both outcomes.
    QCOMPARE(search.LastKey, 41);
    search.close();
}

void CatalogueTest::standardPattern_data()
{
    QTest::addColumn<RegisterFactory>("create");
    QTest::addColumn<QString>("caption");
    // `help` is the register's HelpContext. `firstField` is the column whose edit takes focus on
    // include and receives `typed`.
    QTest::addColumn<int>("help");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("firstField");
    QTest::addColumn<QString>("typed");
    QTest::newRow("group") << Register<TfCadastrarGrupoMedicamento>() << "Cadastrar Grupos de Medicamentos" << 120 << "GRUPO_MEDICAMENTO" << "NOME" << "Vitaminas";
    QTest::newRow("medication") << Register<TfCadastrarMedicamento>() << "Cadastrar Medicamentos" << 130 << "MEDICAMENTO" << "NOME" << "Paracetamol";
    QTest::newRow("plan") << Register<TfCadastrarConvenio>() << "Cadastrar Convênios" << 140 << "CONVENIO" << "ANS" << "4242";
    QTest::newRow("specialty") << Register<TfCadastrarEspecialidade>() << "Cadastrar Especialidades" << 150 << "ESPECIALIDADE" << "NOME" << "Ortodontia";
    QTest::newRow("template") << Register<TfCadastrarModeloAtestado>() << "Cadastrar Modelos de Atestado" << 190 << "MODELO_ATESTADO" << "AUTOR" << "Dra. Lia";
    QTest::newRow("exam") << Register<TfCadastrarExame>() << "Cadastrar Exames" << 200 << "EXAME" << "DESCRICAO" << "Hemograma";
}

void CatalogueTest::standardPattern()
{
    QFETCH(RegisterFactory, create);
    QFETCH(QString, caption);
    QFETCH(int, help);
    QFETCH(QString, table);
    QFETCH(QString, firstField);
    QFETCH(QString, typed);
    TempDatabase db;
    RecordingMessages messages;
    std::unique_ptr<CatalogueRegister> w(create());
    QVERIFY(ShowActive(*w));
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->HelpContext, help);
    const int before = Count("select count(*) from " + table);
    // The key edit is read-only on include, so the register assigns the key. The test expects max
    // plus 1.
    const int next = Count("select max(ID_" + table + ") from " + table) + 1;
    QTest::keyClick(w.get(), Qt::Key_F2);
    QVERIFY(w->keyEdit()->isReadOnly());
    QCOMPARE(QApplication::focusWidget()->objectName(), "ed" + firstField);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    // A medication needs its group; group 2 exists among the database's groups.
    if (auto* medication = dynamic_cast<TfCadastrarMedicamento*>(w.get()))
        medication->groupEdit()->setText("2");
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(Count("select count(*) from " + table), before + 1);
    // The typed text is stored in the new row under the expected key, which the key edit then
    // shows.
    QCOMPARE(Value(QString("select %1 from %2 where ID_%2 = %3").arg(firstField, table).arg(next)), typed);
    QCOMPARE(w->keyEdit()->text(), QString::number(next));

    // Every field but the key may stay empty in a plan; elsewhere the first field is required.
    QTest::keyClick(w.get(), Qt::Key_F2);
    // A second include saved with nothing typed: a plan accepts it with ANS, NOME_CURTO and
    // SITUACAO null under key next + 1.
    QTest::keyClick(w.get(), Qt::Key_F5);
    if (table == "CONVENIO") {
            QCOMPARE(messages.texts, QStringList());
        QCOMPARE(Count("select count(*) from CONVENIO where ID_CONVENIO = " + QString::number(next + 1)
                       + " and ANS is null and NOME_CURTO is null and SITUACAO is null"), 1);
    } else {
        // Elsewhere one "deve conter valor" message is shown, focus returns to the first field,
        // and F6 abandons the include.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith("O campo \"") && messages.last().endsWith("\" deve conter valor!"),
                 qPrintable(messages.last()));
        QCOMPARE(QApplication::focusWidget()->objectName(), "ed" + firstField);
        QTest::keyClick(w.get(), Qt::Key_F6);
    }
    w->close();
}

void CatalogueTest::protectedRows_data()
{
    QTest::addColumn<RegisterFactory>("create");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("remaining");
    // The location register hides include and delete, so F2 and F4 do nothing and show no message.
    QTest::newRow("location include hidden") << Register<TfCadastrarLocal>() << int(Qt::Key_F2) << "" << "select count(*) from LOCAL";
    QTest::newRow("location delete hidden") << Register<TfCadastrarLocal>() << int(Qt::Key_F4) << "" << "select count(*) from LOCAL";
    // Plan 1 cannot be altered or deleted, and template 1 cannot be deleted; each refusal shows
    // its message.
    QTest::newRow("plan 1 alter") << Register<TfCadastrarConvenio>() << int(Qt::Key_F3) << "O convênio \"1\" não pode ser alterado!" << "select count(*) from CONVENIO";
    QTest::newRow("plan 1 delete") << Register<TfCadastrarConvenio>() << int(Qt::Key_F4) << "O convênio \"1\" não pode ser excluído!" << "select count(*) from CONVENIO";
    QTest::newRow("template 1 delete") << Register<TfCadastrarModeloAtestado>() << int(Qt::Key_F4) << "O modelo \"1\" não pode ser excluído!" << "select count(*) from MODELO_ATESTADO";
}

void CatalogueTest::protectedRows()
{
    QFETCH(RegisterFactory, create);
    QFETCH(int, key);
    QFETCH(QString, message);
    QFETCH(QString, remaining);
    TempDatabase db;
    RecordingMessages messages;
    std::unique_ptr<CatalogueRegister> w(create());
    QVERIFY(ShowActive(*w));
    // Each register opens on its only row, key 1.
    QCOMPARE(w->keyEdit()->text(), QString("1"));
    QTest::keyClick(w.get(), Qt::Key(key));
    QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
    // After the key the dataset is back in Browse with no operation, and the single row is still
    // in both the table and the grid.
    QCOMPARE(w->DataSet->state(), DataSet::State::Browse);
    QCOMPARE(w->CurrentOperation, QString());
    QCOMPARE(Count(remaining), 1);
    QCOMPARE(w->grid()->model()->rowCount(), 1);
    w->close();
}

void CatalogueTest::seedTemplateKeepsItsAuthor()
{
    TempDatabase db;
    RecordingMessages messages;
    TfCadastrarModeloAtestado w;
    QVERIFY(ShowActive(w));
    // The keyword list holds nine entries, the last being "<data-inicial>", and it takes no focus.
    QCOMPARE(w.keywordList()->count(), 9);
    QCOMPARE(w.keywordList()->item(8)->text(), QString("<data-inicial> (Data inicial do repouso)"));
    QCOMPARE(w.keywordList()->focusPolicy(), Qt::NoFocus);

    // Altering the seed template 1 keeps its author read-only and puts focus on the purpose edit;
    // F6 cancels.
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.CurrentOperation, QString("A"));
    QVERIFY(w.authorEdit()->isReadOnly());
    QVERIFY(w.purposeEdit()->hasFocus());
    QTest::keyClick(&w, Qt::Key_F6);

    // On include the author is editable and focused. Saving "Dr Rui" gives key 2, which stays the
    // current row.
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(!w.authorEdit()->isReadOnly());
    QVERIFY(w.authorEdit()->hasFocus());
    QTest::keyClicks(w.authorEdit(), "Dr Rui");
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(w.keyEdit()->text(), QString("2"));

    // Another template keeps "Autor" editable on alter.
    QTest::keyClick(&w, Qt::Key_F3);
    // Altering template 2, the row just saved, leaves the author editable and focused.
    QVERIFY(!w.authorEdit()->isReadOnly());
    QVERIFY(w.authorEdit()->hasFocus());
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(messages.texts, QStringList());
    w.close();
}

void CatalogueTest::medicationGroupLookup()
{
    TempDatabase db;
    RecordingMessages messages;
    TfCadastrarMedicamento w;
    QVERIFY(ShowActive(w));
    // Column 7 of the grid is hidden, and the group name edit takes no focus.
    QVERIFY(w.grid()->isColumnHidden(7));
    QCOMPARE(w.groupNameEdit()->focusPolicy(), Qt::NoFocus);

    // In the browse state leaving the group edit looks nothing up.
    w.groupEdit()->setFocus();
    // Tab from the group edit while browsing records no message.
    QTest::keyClick(w.groupEdit(), Qt::Key_Tab);
    QCOMPARE(messages.texts, QStringList());

    QTest::keyClick(&w, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "Ibuprofeno");
    QTest::keyClick(&w, Qt::Key_F5);
    // Saving without a group shows the required-field message for "ID Grupo" and puts focus in the
    // group edit.
    QCOMPARE(messages.texts, QStringList{"O campo \"ID Grupo\" deve conter valor!"});
    QVERIFY(w.groupEdit()->hasFocus());

    // Group 77 does not exist, so the not-registered message is recorded and focus stays in the
    // group edit.
    QTest::keyClicks(w.groupEdit(), "77");
    QTest::keyClick(w.groupEdit(), Qt::Key_Tab);
    QCOMPARE(messages.last(), QString("Grupo de Medicamento \"77\" não registrado!"));
    QTRY_VERIFY(w.groupEdit()->hasFocus());

    // The search button: the third group, chosen with a double click.
    QTimer::singleShot(0, [] {
        // This runs inside the modal loop of the search action. It waits for the 19 groups and
        // double-clicks the third row, key 3.
        auto* search = qobject_cast<TfPesquisarGrupoMedicamento*>(QApplication::activeModalWidget());
        QVERIFY(search);
        auto closeOnFailure = qScopeGuard([search] {
            if (search->isVisible())
                search->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(search));
        QTRY_VERIFY(search->grid()->model()->rowCount() == 19);
        const QModelIndex third = search->grid()->model()->index(2, 0);
        search->grid()->setCurrentIndex(third);
        QTest::mouseDClick(search->grid()->viewport(), Qt::LeftButton, {},
                           search->grid()->visualRect(third).center());
    });
    w.groupLookup()->searchAction()->trigger();
    // The choice fills the group key 3 and its name.
    QCOMPARE(w.groupEdit()->text(), QString("3"));
    QCOMPARE(w.groupNameEdit()->text(), QString("Antiinflamatórios e Antigotosos"));
    // The register is made active again after the modal window closes, so the F5 key click reaches
    // it.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F5);
    // Still the two earlier messages, so the save added none and stored Ibuprofeno under group 3.
    QCOMPARE(messages.texts.size(), 2);
    QCOMPARE(Count("select count(*) from MEDICAMENTO where NOME = 'Ibuprofeno' and ID_GRUPO_MEDICAMENTO = 3"), 1);
    QCOMPARE(w.groupNameEdit()->text(), QString("Antiinflamatórios e Antigotosos"));
    w.close();
}

void CatalogueTest::locationMasksStoreDigits()
{
    TempDatabase db;
    RecordingMessages messages;
    TfCadastrarLocal w;
    QVERIFY(ShowActive(w));
    // The location register hides include, and its grid hides column 9.
    QVERIFY(!w.command(TfzRegistro::Incluir)->isVisible());
    QVERIFY(w.grid()->isColumnHidden(9));
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(QApplication::focusWidget()->objectName() == "edNOME");
    auto* cnpj = w.findChild<QLineEdit*>("edCNPJ");
    auto* cep = w.findChild<QLineEdit*>("edCEP");
    auto* uf = w.findChild<QComboBox*>("edUF");
    cnpj->setFocus();
    // The cursor is moved to the start of each masked edit so the typed digits fill the mask from
    // its first position.
    cnpj->home(false);
    QTest::keyClicks(cnpj, "11222333000181");
    cep->setFocus();
    cep->home(false);
    QTest::keyClicks(cep, "01310100");
    uf->setCurrentText("SP");
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList());
    // The database keeps only the digits, while the edits show them through their masks.
    QCOMPARE(Value("select CNPJ || '|' || CEP || '|' || UF from LOCAL where ID_LOCAL = 1"),
             QString("11222333000181|01310100|SP"));
    QCOMPARE(cnpj->text(), QString("11.222.333/0001-81"));
    QCOMPARE(cep->text(), QString("01310-100"));
    w.close();
}

QUELVO_TEST(CatalogueTest)
#include "catalogue_test.moc"
