// A small register over EXAME, driven through its commands on a real database,
// and the grid's model, sort cycle and column chooser.
#include "core/appglobals.h"
#include "core/inifile.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "forms/columnwidths.h"
#include "forms/fieldrules.h"
#include "forms/hottrackframe.h"
#include "forms/tbzdbgrid.h"
#include "forms/tfzregistro.h"

#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A test register over EXAME that owns its own TfDAC. The base gets the module as its database
// object, the update transaction as its transaction, and DSExame as its data set. The two edits
// are bound to ID_EXAME and DESCRICAO. The name "fCadastrarExame" is the one the tests below find
// again in the grid profile file and in the preference section names.
class ExameRegister : public TfzRegistro {
public:
    TfDAC module;
    QLineEdit* edIdExame;
    QLineEdit* edDescricao;

    ExameRegister() : TfzRegistro(QStringLiteral("fCadastrarExame"))
    {
        setWindowTitle(QStringLiteral("Cadastrar Exames"));
        DatabaseObject = &module;
        TransactionObject = &module.ADUpdateTransaction;
        connectDataSet(&module.DSExame);
        KeyNames = module.GetKeyNames(QStringLiteral("EXAME"), QStringLiteral("Default"));
        edIdExame = new QLineEdit(detailPage());
        edIdExame->setObjectName("edIdExame");
        edDescricao = new QLineEdit(detailPage());
        edDescricao->setObjectName("edDescricao");
        SetTag(edDescricao, -1);
        detailLayout()->addWidget(edIdExame);
        detailLayout()->addWidget(edDescricao);
        detailLayout()->addStretch();
        bindField(edIdExame, QStringLiteral("ID_EXAME"));
        bindField(edDescricao, QStringLiteral("DESCRICAO"));
    }

protected:
    // The order by ID_EXAME makes row positions follow the ids. The tests rely on this: after the
    // 23 seeded exams, the new id 24 is row 23, and record 3 is id 4.
    void FormActivate() override { StandardActivate(" where ID_EXAME is not null ", " order by ID_EXAME "); }
    void btnIncluirClick() override { StandardInclude(edIdExame, edDescricao); }
    void btnAlterarClick() override { StandardAlter(edIdExame, edDescricao); }
    void btnExcluirClick() override { StandardDelete(edIdExame); }
    // Saving needs the key edit, the key field and the table name. In the tests the saved id is
    // the next after the highest: 24, then 25.
    void btnSalvarClick() override { StandardSave(edIdExame, "ID_EXAME", "EXAME"); }
};

// The caller's condition is appended verbatim, so it must already be valid SQL with any quotes
// doubled. It reads EXAME directly, which lets the tests check what was stored without going
// through the grid.
int Count(TfDAC& module, const QString& where)
{
    return module.ComandoSelectInt("select count(*) from EXAME where " + where, "Default");
}

} // namespace

class RegisterFormTest : public QObject {
    Q_OBJECT
private slots:
    void modelFollowsDataSet();
    void cellsDrawnByFieldKind();
    void includeSaveAndRequiredField();
    void deleteShowsTranslatedError();
    void searchAndSortNarrowTheList_data();
    void searchAndSortNarrowTheList();
    void columnChooserAndWidthsSurviveReopening();
    void droppedCellFillsSearchBox();
    void hotTrackFollowsPreference_data();
    void hotTrackFollowsPreference();
    void placementIsSavedPerKind();
    void searchColumnStaysUntilTheUserChangesIt();
    void maximizeAndRestoreKeepTheEdit();
    void tiledSizeNeverRestoredBelowMinimum();
};

// Ids 100 to 770 add 671 rows to the 23 seeded ones, giving 694. The model fetches lazily, so
// right after opening it holds fewer rows and can fetch more.
void RegisterFormTest::modelFollowsDataSet()
{
    TempDatabase db;
    TfDAC module;
    for (int id = 100; id < 771; ++id)
        module.ComandoExecute(QString("insert into EXAME (ID_EXAME, DESCRICAO) values (%1, 'E%1')").arg(id), "Update");
    module.CommitUpdateTransaction();

    DataSetModel model(&module.DSExame);
    module.DSExame.setSql("SELECT ID_EXAME, DESCRICAO FROM EXAME order by ID_EXAME");
    module.DSExame.open();
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Descrição"));
    QVERIFY(model.rowCount() < 694);   // lazily fetched
    QVERIFY(model.canFetchMore(QModelIndex()));
    // The tester is attached before the second open, so the reset caused by reopening is checked
    // against the model's signal rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    module.DSExame.open();
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    QCOMPARE(model.rowCount(), 694);
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("Ácido Úrico"));
    QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
             Qt::AlignRight);

    // Each change to the data set must show at once. Editing record 1 changes row 1's text.
    // Appending id 900 gives 695 rows, and deleting record 0 gives 694 again. The rollback leaves
    // nothing in the database, and closing empties the model.
    module.DSExame.setRecNo(1);
    module.DSExame.edit();
    module.DSExame.setFieldValue("DESCRICAO", "Albumina sérica");
    module.DSExame.post();
    module.DSExame.append();
    module.DSExame.setFieldValue("ID_EXAME", 900);
    module.DSExame.post();
    QCOMPARE(model.rowCount(), 695);
    QCOMPARE(model.data(model.index(1, 1)).toString(), QString("Albumina sérica"));
    module.DSExame.setRecNo(0);
    module.DSExame.deleteRecord();
    QCOMPARE(model.rowCount(), 694);
    module.RollbackUpdateTransaction();
    module.DSExame.close();
    QCOMPARE(model.rowCount(), 0);
}

// FICHA has one boolean, one binary blob and one text blob. Row 1 holds a real 8x8 PNG and a long
// note. Row 2 holds bytes that are not an image and a null note, which is the fallback case.
void RegisterFormTest::cellsDrawnByFieldKind()
{
    TempDatabase db;
    TfDAC module;
    module.ComandoExecute("create table FICHA (ID integer, ATIVO boolean, FOTO blob sub_type 0, NOTA blob sub_type 1)",
                          "Update");
    module.CommitUpdateTransaction();
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The picture is encoded to PNG in memory through the QBuffer, so the blob holds real image
    // bytes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    const QString note = "Paciente relata dor de cabeça há três dias, sem febre, com piora ao fim da tarde.";
    {
        FbQuery insert(module.ADUpdateTransaction);
        insert.prepare("insert into FICHA (ID, ATIVO, FOTO, NOTA) values (?, ?, ?, ?)");
        insert.setParams({1, true, png, note});
        insert.execute();
        insert.setParams({2, false, QByteArray("not a picture"), QVariant()});
        insert.execute();
    }
    module.CommitUpdateTransaction();

    DataSet data(module, DataSetDef{"DSFicha", "select ID, ATIVO, FOTO, NOTA from FICHA order by ID"});
    TbzDBGrid grid;
    grid.setDataSet(&data);
    data.open();
    DataSetModel* model = grid.dataModel();
    QCOMPARE(model->fieldAt(1)->type, FieldType::Boolean);
    QCOMPARE(model->fieldAt(2)->type, FieldType::Binary);
    QCOMPARE(model->data(model->index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->data(model->index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model->data(model->index(1, 1)).toString(), QString("Não"));
    QCOMPARE(model->data(model->index(0, 2), Qt::DecorationRole).value<QImage>().size(), QSize(8, 8));
    // Bytes that are no picture show their display text instead.
    QVERIFY(model->data(model->index(1, 2), Qt::DecorationRole).value<QImage>().isNull());
    QCOMPARE(model->data(model->index(1, 2)).toString(), QString("(binário)"));

    // Drawn: the picture centred in its cell, the check boxes differ.
    grid.resize(600, 200);
    // At 60 pixels the column is far wider than the 8-pixel picture. The cell centre is therefore
    // red, while 3 pixels in from the left edge it is not, which shows the picture is centred and
    // not stretched.
    grid.setColumnWidth(2, 60);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect pictureCell = grid.visualRect(model->index(0, 2));
    QCOMPARE(QColor(shot.pixel(pictureCell.center())), QColor(Qt::red));
    QVERIFY(QColor(shot.pixel(pictureCell.left() + 3, pictureCell.center().y())) != QColor(Qt::red));
    // This cuts an 11x11 square around the centre of the boolean cell. The checked and unchecked
    // rows must differ there.
    auto boxOf = [&](int row) {
        const QRect cell = grid.visualRect(model->index(row, 1));
        return shot.copy(QRect(cell.center() - QPoint(5, 5), QSize(11, 11)));
    };
    QVERIFY(boxOf(0) != boxOf(1));

    // A memo wraps in a narrow column; with ShowMemoText off it stays one line.
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.rect = QRect(0, 0, 80, 17);
    const int oneLine = grid.fontMetrics().height();
    QVERIFY(grid.itemDelegate()->sizeHint(option, model->index(0, 3)).height() > 2 * oneLine);
    grid.ShowMemoText = false;
    QVERIFY(grid.itemDelegate()->sizeHint(option, model->index(0, 3)).height() < 2 * oneLine);
}

// The register is driven by its keys: F2 includes, F3 alters, F5 saves, F6 cancels, F8 toggles
// repeat insertion, F9 reports, and Escape closes only while browsing.
void RegisterFormTest::includeSaveAndRequiredField()
{
    TempDatabase db;
    RecordingMessages messages;
    ExameRegister w;
    QVERIFY(ShowActive(w));
    QCOMPARE(w.grid()->model()->rowCount(), 23);
    QCOMPARE(w.searchColumnLabel()->text(), QString("ID Exame"));
    QCOMPARE(w.menu()->title(), QString("Cadastrar Exames"));
    QVERIFY(!w.command(TfzRegistro::Salvar)->isEnabled());
    QVERIFY(!w.command(TfzRegistro::Report)->isVisible());

    // Required field left empty: the message, and the record stays in edit.
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.CurrentOperation, QString("I"));
    // The id edit is read-only while including, because the key is assigned on save.
    QVERIFY(w.edIdExame->isReadOnly());
    QVERIFY(!w.pages()->isTabVisible(0));
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList{"O campo \"Descrição\" deve conter valor!"});
    QCOMPARE(w.DataSet->state(), DataSet::State::Insert);
    QVERIFY(w.edDescricao->hasFocus());

    // Typed, saved with the next key, and the list positioned on it.
    w.edDescricao->setText("Glicemia d'jejum");
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts.size(), 1);
    QCOMPARE(w.DataSet->state(), DataSet::State::Browse);
    QCOMPARE(w.CurrentOperation, QString());
    QCOMPARE(Count(w.module, "ID_EXAME = 24 and DESCRICAO = 'Glicemia d''jejum'"), 1);
    QCOMPARE(w.DataSet->fieldValue("ID_EXAME").toInt(), 24);
    QCOMPARE(w.grid()->currentIndex().row(), 23);
    QCOMPARE(w.edIdExame->text(), QString("24"));
    QVERIFY(w.command(TfzRegistro::Incluir)->isEnabled());

    // Repeat insertion: saving opens a new record at once.
    QTest::keyClick(&w, Qt::Key_F2);
    QTest::keyClick(&w, Qt::Key_F8);
    w.edDescricao->setText("Ureia");
    // With repeat insertion on, a save (id 25) goes straight back to Insert with an empty
    // description. F6 then leaves it.
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts.size(), 1);
    QCOMPARE(Count(w.module, "ID_EXAME = 25"), 1);
    QCOMPARE(w.DataSet->state(), DataSet::State::Insert);
    QVERIFY(w.edDescricao->text().isEmpty());
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(w.DataSet->state(), DataSet::State::Browse);

    // Alter, and the base report command.
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.CurrentOperation, QString("A"));
    QTest::keyClick(&w, Qt::Key_F8);   // repeat insertion off again
    QVERIFY(!w.repeatInsertOn());
    w.edDescricao->setText("Ureia sérica");
    QTest::keyClick(&w, Qt::Key_Escape);   // ESC neither closes nor cancels while editing
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(Count(w.module, "ID_EXAME = 25 and DESCRICAO = 'Ureia sérica'"), 1);
    QCOMPARE(w.DataSet->state(), DataSet::State::Browse);
    // With the report command's tag set to 0, F9 gives the "no report" message instead of a
    // report.
    w.setCommandTag(TfzRegistro::Report, 0);
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(messages.last(), QString("Não há relatório previsto para a rotina!"));

    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    // 27 is the Escape key code, which the form keeps as the last key it closed with.
    QCOMPARE(w.LastKey, 27);
}

// The setup module commits and is destroyed before the form opens. It ties exam 1 to a request
// item, so deleting exam 1 breaks a foreign key, while exam 4 stays free to delete.
void RegisterFormTest::deleteShowsTranslatedError()
{
    TempDatabase db;
    RecordingMessages messages;
    {
        TfDAC setup;
        setup.ComandoExecute("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'Ana', 1)", "Update");
        setup.ComandoExecute("insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Rui', 1)", "Update");
        setup.ComandoExecute("insert into PEDIDO_EXAME (ID_PEDIDO_EXAME, ID_PROFISSIONAL, ID_PACIENTE) values (1, 1, 1)",
                             "Update");
        setup.ComandoExecute("insert into ITEM_PEDIDO_EXAME (ID_PEDIDO_EXAME, ID_ITEM_PEDIDO_EXAME, ID_EXAME) "
                             "values (1, 1, 1)", "Update");
        setup.CommitUpdateTransaction();
    }
    ExameRegister w;
    QVERIFY(ShowActive(w));

    // The queued answer replies to the confirmation. "No" must leave all 23 rows in place.
    messages.answers = {false};
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(messages.texts, QStringList{"Eliminar o registro?"});
    QCOMPARE(w.grid()->model()->rowCount(), 23);

    messages.answers = {true};
    QTest::keyClick(&w, Qt::Key_F4);   // exam 1 is used by a request
    QCOMPARE(messages.last(), QString("Violação de integridade!"));
    QCOMPARE(Count(w.module, "ID_EXAME = 1"), 1);
    QCOMPARE(w.grid()->model()->rowCount(), 23);
    QCOMPARE(w.DataSet->state(), DataSet::State::Browse);

    // Record 3 is the fourth row, which is id 4 under the id order.
    w.DataSet->setRecNo(3);
    w.grid()->showCurrentRecord();
    messages.answers = {true};
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(Count(w.module, "ID_EXAME = 4"), 0);
    QCOMPARE(w.grid()->model()->rowCount(), 22);
    w.close();
}

// Each row gives the search column, the typed text, a condition that should select the same rows
// for Count, and the expected message. A refused integer text keeps the full list (1 = 1) and
// shows a message. "d'x" matches nothing (1 = 0). "ACIDO" finds only id 1, because case and
// accents are ignored. A trailing "*" means starts-with.
void RegisterFormTest::searchAndSortNarrowTheList_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("message");
    QTest::newRow("integer with operator") << 0 << "<=2" << "ID_EXAME <= 2" << "";
    QTest::newRow("integer refused") << 0 << "abc" << "1 = 1" << "Argumento inválido!";
    QTest::newRow("text contains") << 1 << "ina" << "DESCRICAO collate WIN_PTBR containing 'ina'" << "";
    QTest::newRow("text without case or accents") << 1 << "ACIDO" << "ID_EXAME = 1" << "";
    QTest::newRow("text begins with") << 1 << "gli*" << "DESCRICAO starting with 'Gli'" << "";
    QTest::newRow("text with apostrophe") << 1 << "d'x" << "1 = 0" << "";
    QTest::newRow("text from operator") << 1 << ">U" << "DESCRICAO collate WIN_PTBR > 'u'" << "";
}

void RegisterFormTest::searchAndSortNarrowTheList()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, where);
    QFETCH(QString, message);
    TempDatabase db;
    RecordingMessages messages;
    ExameRegister w;
    QVERIFY(ShowActive(w));
    const int rows = Count(w.module, where);
    // This guards that every accepted case really narrows the 23 rows. Otherwise the count
    // comparison would prove nothing.
    QVERIFY(rows < 23 || !message.isEmpty());
    w.ChooseSearchColumn(column);
    w.searchBox()->setText(text);
    w.RunSearch();
    QCOMPARE(w.grid()->model()->rowCount(), rows);
    QCOMPARE(messages.last(), message);
    w.RunSearch();   // the same search twice adds its condition once
    // An accepted search leaves exactly one " and " in the filter after running twice. A refused
    // one leaves none.
    QCOMPARE(w.ColumnFilterText.count(" and "), message.isEmpty() ? 1 : 0);

    // Sorting: descending on the second click keeps the search.
    w.grid()->titleClick(0);
    w.grid()->titleClick(0);
    // The second click on the same title turns the order descending. The expectation keeps the
    // ascending order when the search found nothing (rows 0), and the search survives the re-query
    // either way.
    QCOMPARE(w.OrderText, QString(rows > 0 ? " order by ID_EXAME desc " : " order by ID_EXAME "));
    QCOMPARE(w.grid()->model()->rowCount(), rows);
    QCOMPARE(w.DataSet->sql().endsWith(" order by ID_EXAME desc "), rows > 0);

    // F7 clears the column filter and brings back all 23 rows.
    QTest::keyClick(&w, Qt::Key_F7);
    QCOMPARE(w.ColumnFilterText, QString());
    QCOMPARE(w.grid()->model()->rowCount(), 23);
    w.close();
}

void RegisterFormTest::droppedCellFillsSearchBox()
{
    TempDatabase db;
    RecordingMessages messages;
    ExameRegister w;
    QVERIFY(ShowActive(w));
    const QString value = w.grid()->model()->index(2, 1).data().toString();
    QMimeData cell;
    cell.setText(value);
    // The column mime data carries the source column as text. Column "1" is what makes the search
    // field become DESCRICAO.
    cell.setData(TbzDBGrid::ColumnMimeType, "1");
    QLineEdit* box = w.searchBox();
    const QPoint middle = box->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &cell, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(middle, Qt::CopyAction, &cell, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(box->text(), value);
    QCOMPARE(w.prvFieldName, QString("DESCRICAO"));
    QVERIFY(box->hasFocus());
    // Enter runs the search on the dropped value.
    QTest::keyClick(box, Qt::Key_Return);
    // The dragged text is row 2's description. Searching on it is expected to leave exactly one
    // row and no message.
    QCOMPARE(w.grid()->model()->rowCount(), 1);
    QCOMPARE(messages.texts, QStringList());
}

void RegisterFormTest::hotTrackFollowsPreference_data()
{
    QTest::addColumn<QString>("preference");
    QTest::addColumn<bool>("tracking");
    // An empty preference writes nothing to the ini file, so this row checks the default.
    QTest::newRow("default on") << QString() << true;
    QTest::newRow("on") << "1" << true;
    QTest::newRow("off") << "0" << false;
}

void RegisterFormTest::hotTrackFollowsPreference()
{
    QFETCH(QString, preference);
    QFETCH(bool, tracking);
    TempDatabase db;
    RecordingMessages messages;
    // The preference is written before the register is created, which is when the form reads it.
    if (!preference.isEmpty())
        QVERIFY(IniWriteString(UxPreferencesPath(), "Interface", "Hot Track", preference));
    ExameRegister w;
    QVERIFY(ShowActive(w));
    QCOMPARE(HotTrackFrame::IsTracking(w.edDescricao), tracking);
    QCOMPARE(HotTrackFrame::IsTracking(w.searchBox()), tracking);
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(w.edDescricao->hasFocus() || w.edIdExame->hasFocus());
    QLineEdit* focused = w.edDescricao->hasFocus() ? w.edDescricao : w.edIdExame;
    QLineEdit* other = focused == w.edDescricao ? w.edIdExame : w.edDescricao;
    // The frame lights only the focused edit, and only when tracking is on. The light moves with
    // the focus.
    QCOMPARE(HotTrackFrame::IsLit(focused), tracking);
    QVERIFY(!HotTrackFrame::IsLit(other));
    other->setFocus();
    QCOMPARE(HotTrackFrame::IsLit(other), tracking);
    QVERIFY(!HotTrackFrame::IsLit(focused));
}

void RegisterFormTest::columnChooserAndWidthsSurviveReopening()
{
    TempDatabase db;
    RecordingMessages messages;
    {
        ExameRegister w;
        QVERIFY(ShowActive(w));
        // Hiding every column is refused with a message, and column 0 stays shown.
        QVERIFY(!w.grid()->applyColumnChoice({false, false}));
        QCOMPARE(messages.last(), QString("Não se pode ocultar todas as colunas!"));
        QVERIFY(!w.grid()->isColumnHidden(0));
        QVERIFY(w.grid()->applyColumnChoice({false, true}));
        QVERIFY(w.grid()->isColumnHidden(0));
        w.grid()->setColumnWidth(1, 222);
        w.grid()->titleClick(1);   // re-query keeps the widths
        // A hidden column is stored as -1. After the re-query caused by sorting, the widths read
        // -1 and 222, and the same line is written to the grid's profile file on close.
        QCOMPARE(w.grid()->columnWidths(), (QList<int>{-1, 222}));
        w.close();
    }
    QCOMPARE(ReadColumnWidthsLine(ProfilesFolder + "fCadastrarExameDBGrid.txt"), QString("-1;222"));
    ExameRegister again;
    QVERIFY(ShowActive(again));
    QVERIFY(again.grid()->isColumnHidden(0));
    QCOMPARE(again.grid()->columnWidth(1), 222);
    again.close();
}

void RegisterFormTest::placementIsSavedPerKind()
{
    TempDatabase db;
    RecordingMessages messages;
    // "NoPosition" keeps the placement to what the form saved itself in its own section.
    IniWriteString(UxPreferencesPath(), "Interface", "Window Position", "NoPosition");
    QPoint placed;
    {
        ExameRegister w;
        QVERIFY(ShowActive(w));
        w.move(40, 50);
        w.resize(500, 400);
        QCoreApplication::processEvents();
        placed = w.pos();   // the platform may nudge the frame; what it reports is what is kept
        w.close();
    }
    const QString section = "fCadastrarExameFormState";
    // Without a window manager the platform may shift the frame by its margin.
    const int left = IniReadString(RzPreferencesPath(), section, "Left", "").toInt();
    const int top = IniReadString(RzPreferencesPath(), section, "Top", "").toInt();
    QVERIFY2(qAbs(left - placed.x()) <= 8, qPrintable(QString::number(left)));
    // The height is Bottom minus Top, so 400 must come back exactly. Left only has to be within 8
    // pixels of the reported position.
    QCOMPARE(IniReadString(RzPreferencesPath(), section, "Bottom", "").toInt() - top, 400);
    QCOMPARE(IniReadString(RzPreferencesPath(), section, "Saved", ""), QString("1"));

    // A second instance shares the section; a position off every screen opens at (0, 0).
    IniWriteString(RzPreferencesPath(), section, "Left", "-9000");
    IniWriteString(RzPreferencesPath(), section, "Right", "-8500");
    ExameRegister second;
    second.setObjectName("fCadastrarExame_1");
    QVERIFY(ShowActive(second));
    // The suffixed object name still yields the FormName "fCadastrarExame", so both instances read
    // the same section.
    QCOMPARE(second.FormName, QString("fCadastrarExame"));
    QCOMPARE(second.pos(), QPoint(0, 0));
    QCOMPARE(second.size(), QSize(500, 400));
    second.close();
}

void RegisterFormTest::searchColumnStaysUntilTheUserChangesIt()
{
    TempDatabase db;
    RecordingMessages messages;
    ExameRegister w;
    QVERIFY(ShowActive(w));
    QHeaderView* header = w.grid()->horizontalHeader();
    const QString descricao = w.grid()->model()->headerData(1, Qt::Horizontal).toString();

    // A click on the title makes the column the search column, and sorts by it.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(w.searchColumnLabel()->text(), descricao);
    QCOMPARE(w.OrderText, QString(" order by DESCRICAO"));
    QVERIFY(w.searchBox()->hasFocus());

    // A search that finds nothing, then another: both on "Descrição", and no message.
    QTest::keyClicks(w.searchBox(), "zzz");
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    QCOMPARE(w.grid()->model()->rowCount(), 0);
    QCOMPARE(w.searchColumnLabel()->text(), descricao);
    QCOMPARE(w.searchBox()->text(), QString("zzz"));
    // F7 clears the search but keeps the column the user chose.
    QTest::keyClick(&w, Qt::Key_F7);
    QCOMPARE(w.searchColumnLabel()->text(), descricao);
    QTest::keyClicks(w.searchBox(), "ina");
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(w.grid()->model()->rowCount(), Count(w.module, "DESCRICAO collate WIN_PTBR containing 'ina'"));
    QCOMPARE(w.searchColumnLabel()->text(), descricao);

    // A refused text is said once, however the box is left.
    w.ChooseSearchColumn(0);
    QTest::keyClicks(w.searchBox(), "abc");
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    w.grid()->setFocus();
    QCOMPARE(messages.texts, QStringList{"Argumento inválido!"});
    w.close();
}

void RegisterFormTest::maximizeAndRestoreKeepTheEdit()
{
    TempDatabase db;
    RecordingMessages messages;
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // The sub-window deletes itself on close. The wait lets activation fill the 23 rows before any
    // key is sent.
    auto* w = new ExameRegister;
    QMdiSubWindow* frame = area.addSubWindow(w);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTRY_COMPARE(w->grid()->model()->rowCount(), 23);

    QTest::keyClick(w, Qt::Key_F2);
    w->edDescricao->setText("Glicemia");
    frame->showMaximized();
    QVERIFY(frame->isMaximized());
    // Maximizing and restoring must keep the open insert and the typed text, so the save that
    // follows succeeds with no message.
    frame->showNormal();
    QVERIFY(!frame->isMaximized());
    QVERIFY(w->DataSet->state() == ::DataSet::State::Insert);
    QCOMPARE(w->edDescricao->text(), QString("Glicemia"));
    QTest::keyClick(w, Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(Count(w->module, "DESCRICAO = 'Glicemia'"), 1);

    // A window last left maximized opens maximized and can still be restored.
    frame->showMaximized();
    frame->close();
    QTRY_VERIFY(area.subWindowList().isEmpty());
    // The maximized state is stored in the FormPadraoState section, not the per-form one. The next
    // window reads it and opens maximized.
    QCOMPARE(IniReadString(RzPreferencesPath(), "FormPadraoState", "WindowState", ""), QString("wsMaximized"));
    auto* again = new ExameRegister;
    QMdiSubWindow* second = area.addSubWindow(again);
    second->show();
    QVERIFY(second->isMaximized());
    second->showNormal();
    QVERIFY(!second->isMaximized());
    second->close();
}

void RegisterFormTest::tiledSizeNeverRestoredBelowMinimum()
{
    TempDatabase db;
    RecordingMessages messages;
    // The saved placement is 190 pixels wide (Right 190 minus Left 0). The register must still
    // open at least as wide as its minimum size hint.
    IniWriteString(UxPreferencesPath(), "Interface", "Window Position", "NoPosition");
    const QString section = "fCadastrarExameFormState";
    IniWriteString(RzPreferencesPath(), section, "Left", "0");
    IniWriteString(RzPreferencesPath(), section, "Top", "0");
    IniWriteString(RzPreferencesPath(), section, "Right", "190");
    IniWriteString(RzPreferencesPath(), section, "Bottom", "700");
    ExameRegister w;
    QVERIFY(ShowActive(w));
    QVERIFY2(w.width() >= w.minimumSizeHint().width(),
             qPrintable(QString("%1 < %2").arg(w.width()).arg(w.minimumSizeHint().width())));
    // This confirms the saved 190 really is below the minimum, so the check above exercises the
    // widening.
    QVERIFY(w.minimumSizeHint().width() > 190);
    w.close();
}

QUELVO_TEST(RegisterFormTest)
#include "registerform_test.moc"
