// The search window base and the ID-lookup pattern on a real database: typed
// keys, unknown keys, the choice made in a modal search window, ESC, and a
// lookup whose second value is itself a key.
#include "data/tfdac.h"
#include "forms/idlookup.h"
#include "forms/tbzdbgrid.h"
#include "forms/tfzpesquisa.h"

#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

std::unique_ptr<TfzPesquisa> GroupSearch()
{
    return std::make_unique<TfzPesquisa>(QStringLiteral("fPesquisarGrupoMedicamento"),
                                         QStringLiteral("Pesquisar Grupo de Medicamentos"), &TfDAC::DSGrupoMedicamento,
                                         QStringLiteral("ID_GRUPO_MEDICAMENTO"));
}

// A window with an ID edit, the name beside it and one more control.
struct LookupHost : QDialog {
    // The lookup receives this module's address; as a member it lives exactly as long as the host
    // dialog.
    TfDAC module;
    QLineEdit* id = new QLineEdit(this);
    QLineEdit* name = new QLineEdit(this);
    // The control after the name edit; the tests check that focus lands here when a lookup
    // succeeds, as a Tab would move it.
    QLineEdit* next = new QLineEdit(this);
    IdLookup* lookup;

    LookupHost()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(id);
        layout->addWidget(name);
        layout->addWidget(next);
        // The name edit is read-only and takes no focus, so Tab from the ID edit skips it and goes
        // straight to `next`.
        name->setReadOnly(true);
        name->setFocusPolicy(Qt::NoFocus);
        // The arguments are the table, the key column, the column or columns to show and the edits
        // that receive them, the module and the search-window factory. secondValueRunsItsOwnLookup
        // shows that "A;B" fills the edits in order.
        lookup = new IdLookup(id, "GRUPO_MEDICAMENTO", "ID_GRUPO_MEDICAMENTO", "NOME", {name}, &module, GroupSearch);
    }
};

// Runs `act` on the search window that the next modal call opens, once its list is open.
void OnSearchWindow(const std::function<void(TfzPesquisa*)>& act)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop started
    // by the search action, so by then the search window is the active modal widget.
    QTimer::singleShot(0, [act] {
        auto* window = qobject_cast<TfzPesquisa*>(QApplication::activeModalWidget());
        QVERIFY(window);
        // If a QVERIFY returns early, the guard rejects the still-visible window, so the modal
        // loop ends and the test reports the failure instead of hanging.
        auto closeOnFailure = qScopeGuard([window] {
            if (window->isVisible())
                window->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The list is opened after the window shows, so the check polls until the dataset exists
        // and is open before the gesture runs.
        QTRY_VERIFY(window->DataSet && window->DataSet->isOpen());
        act(window);
    });
}

} // namespace

class SearchFormTest : public QObject {
    Q_OBJECT
private slots:
    void searchWindowListsAndForgetsSearches();
    void typedKey_data();
    void typedKey();
    void searchWindowChoice_data();
    void searchWindowChoice();
    void secondValueRunsItsOwnLookup();
};

void SearchFormTest::searchWindowListsAndForgetsSearches()
{
    TempDatabase db;
    RecordingMessages messages;
    // Two windows are made in a row. The second must again show the full key-ordered list of 19
    // groups although the first searched and re-sorted. Only the second round checks F10 and F7.
    for (int call = 0; call < 2; ++call) {
        auto window = GroupSearch();
        QVERIFY(ShowActive(*window));
        QCOMPARE(window->windowTitle(), QString("Pesquisar Grupo de Medicamentos"));
        QCOMPARE(window->menu()->title(), QString("Pesquisar Grupo de Medicamentos"));
        QCOMPARE(window->pages()->tabText(0), QString("Lista"));
        QVERIFY(!window->pages()->isTabVisible(1));
        QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        // Every call starts with the full list in key order, whatever the last one searched.
        QCOMPARE(window->grid()->model()->rowCount(), 19);
        // The base query leaves out rows with a null key and sorts by the key, so the first
        // current row is key 1.
        QVERIFY(window->DataSet->sql().contains("\r\n where ID_GRUPO_MEDICAMENTO is not null "));
        QVERIFY(window->DataSet->sql().endsWith(" order by ID_GRUPO_MEDICAMENTO "));
        QCOMPARE(window->searchColumnLabel()->text(), QString("ID Grupo"));
        QCOMPARE(window->DataSet->fieldValue("ID_GRUPO_MEDICAMENTO").toInt(), 1);

        // Column 1 is NOME, as the sort checked below shows. "anti" narrows the 19 groups to some
        // but not all.
        window->ChooseSearchColumn(1);
        window->searchBox()->setText("anti");
        window->RunSearch();
        QVERIFY(window->grid()->model()->rowCount() < 19);
        QVERIFY(window->grid()->model()->rowCount() > 0);
        // The same title is clicked twice, and the test only checks that the query ends sorted by
        // NOME descending.
        window->grid()->titleClick(1);
        window->grid()->titleClick(1);
        QVERIFY(window->DataSet->sql().endsWith(" order by NOME desc "));

        // Report and spreadsheet are hidden: their keys do nothing until a window offers them.
        QVERIFY(!window->command(TfzPesquisa::Report)->isVisible());
        // F9 belongs to the hidden report command, so pressing it records no message.
        QTest::keyClick(window.get(), Qt::Key_F9);
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(window->command(TfzPesquisa::Refresh)->toolTip(), QString("Atualizar (F7)"));
        QCOMPARE(window->closeAction()->toolTip(), QString("Sair (ESC)"));
        if (call == 1) {
            // Once the spreadsheet command has this tag, F10 reaches it, and it reports that no
            // spreadsheet is provided for the routine.
            window->setCommandTag(TfzPesquisa::Sheet, 0);
            QTest::keyClick(window.get(), Qt::Key_F10);
            QCOMPARE(messages.texts, QStringList{"Não há planilha prevista para a rotina!"});
            // F7 refreshes back to all 19 rows and clears the column filter text, although a
            // search was run before it.
            QTest::keyClick(window.get(), Qt::Key_F7);
            QCOMPARE(window->grid()->model()->rowCount(), 19);
            QCOMPARE(window->ColumnFilterText, QString());
        }
        // ESC from the grid closes and says so; the query stays on the chosen row.
        window->grid()->setFocus();
        QTest::keyClick(window->grid(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        // 27 is the ESC character code, recorded as the key that closed the window.
        QCOMPARE(window->LastKey, 27);
        QVERIFY(window->DataSet->isOpen());
    }
}

void SearchFormTest::typedKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("movedOn");
    // Each row gives the typed key, the name expected beside it, the one message expected (or
    // none) and whether focus moves on to `next`.
    QTest::newRow("known") << "2" << "Analgésicos e Medicamentos Antienxaqueca" << "" << true;
    QTest::newRow("unknown") << "99" << "" << "Grupo de Medicamento \"99\" não registrado!" << false;
    // Non-numeric and quoted input get the same "não registrado" message, with the text echoed as
    // typed and no name filled.
    QTest::newRow("not a number") << "1 or 1=1" << "" << "Grupo de Medicamento \"1 or 1=1\" não registrado!" << false;
    QTest::newRow("quote") << "1'" << "" << "Grupo de Medicamento \"1'\" não registrado!" << false;
    // An empty ID raises no message, clears the stale name and lets focus move on.
    QTest::newRow("empty") << "" << "" << "" << true;
}

void SearchFormTest::typedKey()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, movedOn);
    TempDatabase db;
    RecordingMessages messages;
    LookupHost host;
    QVERIFY(ShowActive(host));
    // The stale name proves that every case replaces or clears the name edit rather than leaving
    // it.
    host.name->setText("stale name");
    host.id->setFocus();
    QTest::keyClicks(host.id, typed);
    QTest::keyClick(host.id, Qt::Key_Tab);
    QCOMPARE(host.name->text(), name);
    QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
    // An unknown key keeps the user in the ID edit.
    QTRY_COMPARE(host.next->hasFocus(), movedOn);
    QCOMPARE(host.id->hasFocus(), !movedOn);
    // The typed text stays in the ID edit in every case, including the refused ones.
    QCOMPARE(host.id->text(), typed);
}

void SearchFormTest::searchWindowChoice_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    // Double click and the close button both choose the current row, the third group (key 3), and
    // fill its name.
    QTest::newRow("double click") << "double click" << "3" << "Antiinflamatórios e Antigotosos";
    QTest::newRow("close button") << "close button" << "3" << "Antiinflamatórios e Antigotosos";
    // ESC keeps the prefilled "7" and the stale name, since no choice was made.
    QTest::newRow("ESC") << "ESC" << "7" << "stale name";
    // Closing on an empty search result clears both the ID and the name edit.
    QTest::newRow("empty list") << "empty list" << "" << "";
}

void SearchFormTest::searchWindowChoice()
{
    QFETCH(QString, gesture);
    QFETCH(QString, id);
    QFETCH(QString, name);
    TempDatabase db;
    RecordingMessages messages;
    LookupHost host;
    QVERIFY(ShowActive(host));
    // Prefilled values let the ESC case show that nothing is overwritten.
    host.id->setText("7");
    host.name->setText("stale name");
    OnSearchWindow([gesture](TfzPesquisa* window) {
        TbzDBGrid* grid = window->grid();
        QCOMPARE(grid->model()->rowCount(), 19);
        // Row index 2, column 1 selects the third group, key 3.
        const QModelIndex third = grid->model()->index(2, 1);
        grid->setCurrentIndex(third);
        if (gesture == "double click") {
            const QRect cell = grid->visualRect(third);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        } else if (gesture == "close button") {
            window->closeAction()->trigger();
        } else if (gesture == "ESC") {
            QTest::keyClick(grid, Qt::Key_Escape);
        } else {
            window->ChooseSearchColumn(1);
            window->searchBox()->setText("nothing like this");
            window->RunSearch();
            QCOMPARE(grid->model()->rowCount(), 0);
            window->closeAction()->trigger();
        }
    });
    // The trigger opens the search window modally and returns only after it closes, so the checks
    // below see the outcome of the gesture.
    host.lookup->searchAction()->trigger();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(host.id->text(), id);
    QCOMPARE(host.name->text(), name);
    QCOMPARE(messages.texts, QStringList());
    // A choice moves on as Tab would; ESC leaves the focus in the ID edit.
    QTRY_COMPARE(host.focusWidget(), gesture == "ESC" ? host.id : host.next);
}

void SearchFormTest::secondValueRunsItsOwnLookup()
{
    TempDatabase db;
    RecordingMessages messages;
    {
        // A separate module inserts a plan and a patient linked to it and commits them before the
        // host's own module is created.
        TfDAC setup;
        setup.ComandoExecute("insert into CONVENIO (ID_CONVENIO, NOME_CURTO) values (2, 'Saúde Mais')", "Update");
        setup.ComandoExecute("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (5, 'Ana Lima', 2)", "Update");
        setup.CommitUpdateTransaction();
    }
    QDialog host;
    TfDAC module;
    auto* patient = new QLineEdit(&host);
    auto* patientName = new QLineEdit(&host);
    auto* plan = new QLineEdit(&host);
    auto* planName = new QLineEdit(&host);
    auto* layout = new QVBoxLayout(&host);
    for (QWidget* w : {patient, patientName, plan, planName})
        layout->addWidget(w);
    // This factory returns no window; the test never opens a search.
    const auto none = [] { return std::unique_ptr<TfzPesquisa>(); };
    // The patient lookup fills NOME into patientName and ID_CONVENIO into plan. Because plan has
    // its own lookup, filling it also fills planName with the plan's short name.
    new IdLookup(patient, "PACIENTE", "ID_PACIENTE", "NOME;ID_CONVENIO", {patientName, plan}, &module, none);
    new IdLookup(plan, "CONVENIO", "ID_CONVENIO", "NOME_CURTO", {planName}, &module, none);
    QVERIFY(ShowActive(host));
    patient->setFocus();
    QTest::keyClicks(patient, "5");
    QTest::keyClick(patient, Qt::Key_Tab);
    QCOMPARE(patientName->text(), QString("Ana Lima"));
    QCOMPARE(plan->text(), QString("2"));
    QCOMPARE(planName->text(), QString("Saúde Mais"));

    patient->setFocus();
    // setText is used instead of typing, and Tab still runs the lookup. Patient 6 does not exist,
    // so the name is cleared and focus stays in the patient edit.
    patient->setText("6");
    QTest::keyClick(patient, Qt::Key_Tab);
    QCOMPARE(messages.texts, QStringList{"Paciente \"6\" não registrado!"});
    QCOMPARE(patientName->text(), QString());
    QTRY_VERIFY(patient->hasFocus());
}

QUELVO_TEST(SearchFormTest)
#include "searchform_test.moc"
