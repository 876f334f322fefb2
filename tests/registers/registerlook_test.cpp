// What a user sees and types in the real register windows: the navigator's
// hints and moves, telephone fields, documents and phones shown in their
// shapes in the grid, and tool-bar pictures that look as enabled as they are.
#include "core/phonenumber.h"
#include "forms/fieldrules.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfcadastrarlocal.h"
#include "registers/tfcadastrarpaciente.h"
#include "registers/tfcadastrarprofissional.h"

#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

// Looks up the line edit named "ed" followed by the field, so "TELEFONE_CELULAR" finds
// "edTELEFONE_CELULAR"; Qt's findChild gives null when no child has that name.
QLineEdit* Edit(QWidget& window, const QString& field) { return window.findChild<QLineEdit*>("ed" + field); }

// The grid's text of a field in the current row.
QString GridText(TfzBrowseForm& window, const QString& field)
{
    TbzDBGrid* grid = window.grid();
    // With no current index the first row is read, so a grid that has not yet chosen a row still
    // gives the text of row 0.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    return grid->model()->index(row, grid->columnOfField(field)).data().toString();
}

// The share of a picture's visible pixels that carry colour (not grey).
double ColouredShare(const QImage& image)
{
    // Pixels with alpha under 128 are skipped, so a transparent background does not lower the
    // share. A pixel counts as coloured when its HSV saturation, on Qt's 0–255 scale, is above 80.
    // Example: 100 visible pixels, 60 of them saturated, gives 0.6.
    int visible = 0;
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 128)
                continue;
            ++visible;
            coloured += pixel.hsvSaturation() > 80 ? 1 : 0;
        }
    // An empty or fully transparent picture has no visible pixels and gives 0 rather than dividing
    // by zero.
    return visible ? double(coloured) / visible : 0;
}

std::unique_ptr<PersonRegister> OpenPerson(const QString& which)
{
    // Any value other than "paciente" opens the professional register.
    if (which == u"paciente")
        return std::make_unique<TfCadastrarPaciente>();
    return std::make_unique<TfCadastrarProfissional>();
}

} // namespace

// Each private slot is one test; a slot ending in _data gives the rows for the test of the same
// name.
class RegisterLookTest : public QObject {
    Q_OBJECT
private slots:
    void navigatorButtons();
    void phoneFields_data();
    void phoneFields();
    void storedEightDigitNumberStillShowsAndSaves();
    void gridShowsMaskShapes();
    void includeLooksEnabled();
};

void RegisterLookTest::navigatorButtons()
{
    TempDatabase db;
    RecordingMessages messages;
    // Three patients give the navigator a first, a middle and a last record.
    Execute({"insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'Ana', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (2, 'Bia', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (3, 'Caio', 1)"});
    TfCadastrarPaciente w;
    QVERIFY(ShowActive(w));
    // Only direct children of the navigation panel are taken, and the hint comparison depends on
    // the order that findChildren returns them in.
    const QList<QToolButton*> buttons =
        w.findChild<QWidget*>("pnlNavegacao")->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    QStringList hints;
    for (const QToolButton* button : buttons)
        hints << button->toolTip();
    QCOMPARE(hints, QStringList({"Primeiro registro", "Registro anterior", "Registro posterior", "Último registro"}));

    // Last, prior, first, next: each button moves the current record.
    const struct {
        int button;
        QString name;
    } moves[] = {{3, "Caio"}, {1, "Bia"}, {0, "Ana"}, {2, "Bia"}};
    for (const auto& move : moves) {
        QTest::mouseClick(buttons.at(move.button), Qt::LeftButton);
        QCOMPARE(w.nameEdit()->text(), move.name);
    }
    QCOMPARE(messages.texts, QStringList());
    w.close();
}

// Every case runs once in the patient window and once in the professional window, so each window
// gets six cases.
void RegisterLookTest::phoneFields_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");     // key by key into "Telefone Celular"
    QTest::addColumn<QString>("shown");     // in the field while typed, and in the grid after saving
    QTest::addColumn<QString>("stored");    // empty: refused, nothing written

    for (const char* window : {"paciente", "profissional"}) {
        QTest::addRow("%s: mobile with area code", window) << window << "41999887766" << "(41) 99988-7766"
                                                           << "41999887766";
        QTest::addRow("%s: fixed line", window) << window << "4133334444" << "(41) 3333-4444" << "4133334444";
        QTest::addRow("%s: typed with its punctuation", window)
            << window << "(41) 3333-4444" << "(41) 3333-4444" << "4133334444";
        // The twelfth digit is dropped because eleven digits already fill the mobile shape.
        QTest::addRow("%s: a digit past a mobile", window) << window << "419998877661" << "(41) 99988-7766"
                                                           << "41999887766";
        // Without an area code the first two digits are taken as one, giving "(33) 3344-44". The
        // number is then incomplete, so the save is refused.
        QTest::addRow("%s: no area code", window) << window << "33334444" << "(33) 3344-44" << "";
        // The letters are skipped while typing, so only the ten digits reach the field.
        QTest::addRow("%s: letters are not taken", window) << window << "41a3333b4444" << "(41) 3333-4444"
                                                           << "4133334444";
    }
}

void RegisterLookTest::phoneFields()
{
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    TempDatabase db;
    RecordingMessages messages;
    const QString table = window == u"paciente" ? "PACIENTE" : "PROFISSIONAL";
    const QString key = window == u"paciente" ? "ID_PACIENTE" : "ID_PROFISSIONAL";
    // A professional row needs more columns than a patient row, so each window seeds its own
    // record with id 1.
    Execute({window == u"paciente"
                 ? "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'Ana', 1)"
                 : "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL, CPF, OCUPACAO, ORGAO_CLASSE, INSCRICAO)"
                   " values (1, 'Ana', 1, '52998224725', 'Dentista', 'CRO', '123')"});
    std::unique_ptr<PersonRegister> w = OpenPerson(window);
    QVERIFY(ShowActive(*w));
    // F3 starts altering the current record, which sets CurrentOperation to "A".
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(w->CurrentOperation, QString("A"));
    QLineEdit* phone = Edit(*w, "TELEFONE_CELULAR");
    phone->setFocus();
    // Selecting everything makes the typed keys replace any text already in the field.
    phone->selectAll();
    QTest::keyClicks(phone, typed);
    QCOMPARE(phone->text(), shown);
    QTest::keyClick(w.get(), Qt::Key_F5);
    // The seeded row has no mobile number, so coalesce turns that NULL into "-". A refused save
    // then reads "-".
    const QString column = Value(QString("select coalesce(TELEFONE_CELULAR, '-') from %1 where %2 = 1").arg(table, key));
    if (stored.isEmpty()) {
        // A refused save reports the field's label in the invalid-value message and puts focus
        // back on the phone field.
        QCOMPARE(messages.texts, QStringList{InvalidValueMessage(phone->property("fieldLabel").toString())});
        QCOMPARE(QApplication::focusWidget(), phone);
        QCOMPARE(column, QString("-"));
        // The refused alteration is still pending, so F6 is sent before the window closes.
        QTest::keyClick(w.get(), Qt::Key_F6);
    } else {
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(column, stored);
        QCOMPARE(phone->text(), shown);
        // The grid shows the saved number in the same shape as the field.
        QCOMPARE(GridText(*w, "TELEFONE_CELULAR"), shown);
    }
    w->close();
}

void RegisterLookTest::storedEightDigitNumberStillShowsAndSaves()
{
    TempDatabase db;
    RecordingMessages messages;
    // An eight-digit number with no area code is seeded directly, bypassing the field's rules.
    Execute({"insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO, TELEFONE_FIXO) values (1, 'Ana', 1, '33334444')"});
    TfCadastrarPaciente w;
    QVERIFY(ShowActive(w));
    w.pages()->setCurrentWidget(w.detailPage());
    // The old number is shown as "3333-4444", without an area code in brackets.
    QCOMPARE(Edit(w, "TELEFONE_FIXO")->text(), QString("3333-4444"));
    QCOMPARE(GridText(w, "TELEFONE_FIXO"), QString("3333-4444"));
    // Changing something else keeps the old number as it was.
    QTest::keyClick(&w, Qt::Key_F3);
    w.nameEdit()->setText("Ana Maria");
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList());
    // Saving after changing only the name writes the phone back unchanged.
    QCOMPARE(Value("select NOME || '|' || TELEFONE_FIXO from PACIENTE"), QString("Ana Maria|33334444"));
    // Once touched, the number needs its area code.
    QTest::keyClick(&w, Qt::Key_F3);
    QLineEdit* phone = Edit(w, "TELEFONE_FIXO");
    phone->setFocus();
    // The cursor goes to the end, Backspace removes the last digit and 5 replaces it. That counts
    // as a change, so the number must now meet the full rule.
    phone->end(false);
    QTest::keyClick(phone, Qt::Key_Backspace);
    QTest::keyClick(phone, Qt::Key_5);
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList{InvalidValueMessage("Telefone Fixo")});
    // The refused save leaves the stored number untouched.
    QCOMPARE(Value("select TELEFONE_FIXO from PACIENTE"), QString("33334444"));
    QTest::keyClick(&w, Qt::Key_F6);
    w.close();
}

void RegisterLookTest::gridShowsMaskShapes()
{
    TempDatabase db;
    RecordingMessages messages;
    Execute({"insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO, CPF, CEP, TELEFONE_FIXO, TELEFONE_CELULAR)"
             " values (1, 'Ana', 1, '52998224725', '80010000', '4133334444', '41999887766')",
             "update LOCAL set CNPJ = '12345678000190' where ID_LOCAL = 1"});
    TfCadastrarPaciente patients;
    QVERIFY(ShowActive(patients));
    patients.pages()->setCurrentWidget(patients.detailPage());
    const struct {
        const char* field;
        const char* shown;
    } cells[] = {{"CPF", "529.982.247-25"},
                 {"CEP", "80010-000"},
                 {"TELEFONE_FIXO", "(41) 3333-4444"},
                 {"TELEFONE_CELULAR", "(41) 99988-7766"}};
    TbzDBGrid* grid = patients.grid();
    for (const auto& cell : cells) {
        QCOMPARE(GridText(patients, cell.field), QString(cell.shown));
        // The edit's display text is trimmed, so surrounding blanks in the masked field do not
        // count against the shape.
        QCOMPARE(Edit(patients, cell.field)->displayText().trimmed(), QString(cell.shown));
        // Shown whole (the list hides the postal code): the column is wider than the text with
        // the cell's margins, and than its title.
        const int column = grid->columnOfField(cell.field);
        const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
        // CEP is the only field in this list whose grid column is hidden.
        QCOMPARE(grid->isColumnHidden(column), QByteArray(cell.field) == "CEP");
        if (grid->isColumnHidden(column))
            continue;
        // The extra 8 pixels allow for the cell margins. Text 100 px wide needs a column of at
        // least 108 px.
        QVERIFY2(grid->columnWidth(column) >= grid->fontMetrics().horizontalAdvance(cell.shown) + 8, cell.field);
        QVERIFY2(grid->columnWidth(column) >= grid->fontMetrics().horizontalAdvance(title) + 8, cell.field);
    }
    patients.close();

    TfCadastrarLocal places;
    QVERIFY(ShowActive(places));
    QCOMPARE(GridText(places, "CNPJ"), QString("12.345.678/0001-90"));
    QCOMPARE(messages.texts, QStringList());
    places.close();
}

void RegisterLookTest::includeLooksEnabled()
{
    TempDatabase db;
    TfCadastrarPaciente w;
    QVERIFY(ShowActive(w));
    // Qt's qobject_cast gives null if the include command's widget is not a tool button, and the
    // next check catches that.
    auto* include = qobject_cast<QToolButton*>(w.toolBar()->widgetForAction(w.command(TfzRegistro::Incluir)));
    QVERIFY(include);
    QVERIFY(include->isEnabled());
    const QSize size = w.toolBar()->iconSize();
    // Both pictures are drawn at the tool bar's icon size, in the Normal and Disabled modes.
    const QImage shown = include->icon().pixmap(size, QIcon::Normal).toImage();
    const QImage greyed = include->icon().pixmap(size, QIcon::Disabled).toImage();
    QVERIFY2(ColouredShare(shown) > 0.5, "the enabled include command is drawn in colour");
    // The disabled picture must be almost all grey, so the two modes are clearly different.
    QVERIFY(ColouredShare(greyed) < 0.1);
    // Every command of the tool bar has a picture.
    for (QAction* action : w.toolBar()->actions())
        if (!action->isSeparator())
            QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
    w.close();
}

QUELVO_TEST(RegisterLookTest)
#include "registerlook_test.moc"
