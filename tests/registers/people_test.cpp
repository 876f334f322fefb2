// The patient, professional and specialization registers on a real database,
// driven through their keys, commands and ID edits.
#include "data/tfdac.h"
#include "forms/idlookup.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfcadastrarespecializacao.h"
#include "registers/tfcadastrarpaciente.h"
#include "registers/tfcadastrarprofissional.h"

#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Types into a masked edit from its first position.
void TypeMasked(QLineEdit* edit, const QString& digits)
{
    // home(false) puts the cursor at the first position without selecting, so the digits fill the
    // mask from its first slot wherever focus left the cursor. keyClicks sends real key events, so
    // the mask applies as it does for a user.
    edit->setFocus();
    edit->home(false);
    QTest::keyClicks(edit, digits);
}

// Looks up the child named "ed" plus the field, e.g. "CPF" gives "edCPF". The result is null when
// there is no such child or it is not a T, and recordOpenedFromTheList relies on that.
template <class T>
T* Field(QWidget& window, const QString& field)
{
    return window.findChild<T*>("ed" + field);
}

// Gives an empty name when nothing has focus, so a comparison fails on a readable value instead of
// dereferencing null.
QString FocusedName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

// Each slot opens its own TempDatabase, so inserted rows and key numbers start afresh; key 1 for
// the first saved row depends on this.
class PeopleTest : public QObject {
    Q_OBJECT
private slots:
    void patientIncludeSaveSearch();
    void patientSearchAsPeopleType_data();
    void patientSearchAsPeopleType();
    void patientRequiredFields_data();
    void patientRequiredFields();
    void patientOpenedIsTheOneStayedOn();
    void recordOpenedFromTheList_data();
    void recordOpenedFromTheList();
    void professionalRequiredFields_data();
    void professionalRequiredFields();
    void professionalWorkingHours();
    void specializationPairs_data();
    void specializationPairs();
};

// Goes through include (F2) and save (F5): first a refused save, then a confirmed one of a
// doubtful CPF, a second patient with another plan, and a search on the name column.
void PeopleTest::patientIncludeSaveSearch()
{
    TempDatabase db;
    RecordingMessages messages;
    TfCadastrarPaciente w;
    QVERIFY(ShowActive(w));
    QCOMPARE(w.windowTitle(), QString("Cadastrar Pacientes"));
    QCOMPARE(w.HelpContext, 180);
    QVERIFY(w.pages()->isTabVisible(1));
    // Logical column 3 is shown second; ChooseSearchColumn(3) further down relies on it being
    // "Nome".
    QCOMPARE(w.grid()->horizontalHeader()->visualIndex(3), 1);   // the name second
    QVERIFY(w.grid()->isColumnHidden(19));
    QVERIFY(!w.keyEdit()->isEnabled());

    // Plan 1 and its short name on include; the first patient gets number 1.
    w.recordTabs()->setCurrentWidget(w.complementPage());
    // F2 switches back to the registration page and focuses edNOME, even though the complement
    // page was selected just before.
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.recordTabs()->currentWidget(), w.registrationPage());
    QCOMPARE(FocusedName(), QString("edNOME"));
    QCOMPARE(w.planEdit()->text(), QString("1"));
    QCOMPARE(w.planNameEdit()->text(), Value("select NOME_CURTO from CONVENIO where ID_CONVENIO = 1"));
    const QString name = QString::fromUtf8("Joana D'Ávila Conceição");
    TypeKeys(w.nameEdit(), name);
    QCOMPARE(w.nameHeader()->text(), name);
    // The digits are day, month, year; the saved row shows them as 1980-03-02.
    TypeMasked(Field<QLineEdit>(w, "DT_NASCIMENTO"), "02031980");
    Field<QComboBox>(w, "SEXO")->setCurrentIndex(1);
    w.recordTabs()->setCurrentWidget(w.complementPage());
    // 12345678900 has check digits that do not match, which brings up the question below.
    TypeMasked(Field<QLineEdit>(w, "CPF"), "12345678900");
    w.notesEdit()->setPlainText(QString::fromUtf8("Alérgica a 'dipirona'"));
    // A CPF whose check digits do not match is saved only when the user says so (No by default).
    const QString doubtfulCpf = QString::fromUtf8("Os dígitos verificadores do CPF \"123.456.789-00\" não conferem: "
                                                  "o número parece ter sido digitado errado.\nSalvar assim mesmo?");
    w.recordTabs()->setCurrentWidget(w.registrationPage());
    // She wants no appointment notices by e-mail.
    QVERIFY(w.noNoticesBox()->isEnabled() && !w.noNoticesBox()->isChecked());
    // Clicked at x = 8, on the box's left end at mid-height, as a user would tick it.
    QTest::mouseClick(w.noNoticesBox(), Qt::LeftButton, {}, QPoint(8, w.noNoticesBox()->height() / 2));
    QVERIFY(w.noNoticesBox()->isChecked());
    // The only question is answered No, so the save must stop.
    messages.answers = {false};
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList{doubtfulCpf});
    QCOMPARE(messages.questionDefaults, QList<bool>{false});
    QCOMPARE(Value("select count(*) from PACIENTE"), QString("0"));
    // After a No, the window returns to the page holding the CPF; QTRY waits because focus on
    // edCPF may arrive after the event loop runs.
    QCOMPARE(w.recordTabs()->currentWidget(), w.complementPage());
    QTRY_COMPARE(FocusedName(), QString("edCPF"));
    messages.clear();
    // The same save with Yes stores the row despite the CPF.
    messages.answers = {true};
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList{doubtfulCpf});
    messages.clear();
    QCOMPARE(w.keyEdit()->text(), QString("1"));
    // The columns are joined with '|' so that one comparison checks name, CPF digits, plan, ISO
    // date, the notes with their apostrophes, and 'S' for the ticked box.
    QCOMPARE(Value("select NOME || '|' || CPF || '|' || ID_CONVENIO || '|' || DT_NASCIMENTO || '|' || COMPLEMENTO"
                   " || '|' || NAO_AVISAR from PACIENTE where ID_PACIENTE = 1"),
             name + QString::fromUtf8("|12345678900|1|1980-03-02|Alérgica a 'dipirona'|S"));
    // Once saved, the box is locked and keeps its tick.
    QVERIFY(!w.noNoticesBox()->isEnabled() && w.noNoticesBox()->isChecked());

    // A second patient, with a sound CPF and another plan, chosen by its number.
    Execute({"insert into CONVENIO (ID_CONVENIO, NOME_CURTO) values (2, 'Saúde Já')"});
    QTest::keyClick(&w, Qt::Key_F2);
    TypeKeys(w.nameEdit(), "Rui");
    w.recordTabs()->setCurrentWidget(w.complementPage());
    TypeMasked(Field<QLineEdit>(w, "CPF"), "12345678909");
    w.planEdit()->setFocus();
    w.planEdit()->selectAll();
    // Tab leaves the plan edit, which looks up plan 2 and fills its short name.
    QTest::keyClicks(w.planEdit(), "2");
    QTest::keyClick(w.planEdit(), Qt::Key_Tab);
    QCOMPARE(w.planNameEdit()->text(), QString::fromUtf8("Saúde Já"));
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList());
    // Both CPFs start with 123456789, so a count of 2 shows the second patient was saved.
    QCOMPARE(Value("select count(*) from PACIENTE where CPF starting with '123456789'"), QString("2"));
    // An untouched box stores 'N'.
    QCOMPARE(Value("select NAO_AVISAR from PACIENTE where NOME = 'Rui'"), QString("N"));   // notices by default
    QCOMPARE(w.planNameEdit()->text(), QString::fromUtf8("Saúde Já"));
    QCOMPARE(Field<QComboBox>(w, "SEXO")->currentText(), QString());   // the first row's item is not kept

    // The search on "Nome" filters on the patient's name.
    w.ChooseSearchColumn(3);
    w.searchBox()->setText("Joana");
    // RunSearch is called directly; the SQL check shows the filter lands on column NOME of the
    // query alias A.
    w.RunSearch();
    QVERIFY2(w.DataSet->sql().contains("A.NOME"), qPrintable(w.DataSet->sql()));
    // fetchAll makes rowCount count every matching row, not just those fetched so far.
    w.DataSet->fetchAll();
    QCOMPARE(w.DataSet->rowCount(), 1);
    QCOMPARE(w.nameEdit()->text(), name);
    QCOMPARE(messages.texts, QStringList());
    w.close();
}

void PeopleTest::patientSearchAsPeopleType_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // The keys are the strings shown in the grid's ID_PACIENTE column.
    QTest::addColumn<QStringList>("found");   // ID_PACIENTE, in key order
    // "joao" must match 'João': case and accents are both ignored.
    QTest::newRow("no accent finds the accented") << "NOME" << "joao" << QStringList{"1"};
    QTest::newRow("lower case finds a capital with accent") << "NOME" << "ang" << QStringList{"2"};
    // "SOUZA" matches 'Ângela Souza' and 'Joana Souza Prado'.
    QTest::newRow("capitals find lower case") << "NOME" << "SOUZA" << QStringList{"2", "3"};
    // A trailing star means begins-with: 'João…' and 'Joana…' match, and the "silva*" row below
    // finds no one, because Silva appears only inside a name.
    QTest::newRow("begins with") << "NOME" << "jo*" << QStringList{"1", "3"};
    QTest::newRow("begins with, not inside") << "NOME" << "silva*" << QStringList{};
    // The "=" operator matches the whole name, still ignoring accents.
    QTest::newRow("operator without accents") << "NOME" << "=JOAO DA SILVA" << QStringList{"1"};
    // The stored mobile is 11987654321; the formatted text, the text with blanks and the text
    // without the area code all reach patient 1.
    QTest::newRow("mobile as shown") << "TELEFONE_CELULAR" << "(11) 98765-4321" << QStringList{"1"};
    QTest::newRow("mobile with blanks") << "TELEFONE_CELULAR" << "11 98765 4321" << QStringList{"1"};
    QTest::newRow("mobile without area code") << "TELEFONE_CELULAR" << "98765-4321" << QStringList{"1"};
    // Patients 1 and 3 share this landline.
    QTest::newRow("landline digits") << "TELEFONE_FIXO" << "1130456789" << QStringList{"1", "3"};
    // The typed day/month/year matches the stored 1980-03-02.
    QTest::newRow("birth date") << "DT_NASCIMENTO" << "02/03/1980" << QStringList{"3"};
    // 'São Paulo' and 'SÃO PAULO' both match.
    QTest::newRow("city without accent") << "CIDADE" << "sao paulo" << QStringList{"1", "2"};
}

// The search box finds people however their names, phones and dates are typed.
void PeopleTest::patientSearchAsPeopleType()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    TempDatabase db;
    RecordingMessages messages;
    Execute({"insert into PACIENTE (ID_PACIENTE, NOME, TELEFONE_CELULAR, TELEFONE_FIXO, CIDADE, ID_CONVENIO) values "
             "(1, 'João da Silva', '11987654321', '1130456789', 'São Paulo', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, CIDADE, ID_CONVENIO) values (2, 'Ângela Souza', 'SÃO PAULO', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, TELEFONE_FIXO, DT_NASCIMENTO, ID_CONVENIO) values "
             "(3, 'Joana Souza Prado', '1130456789', '1980-03-02', 1)"});
    TfCadastrarPaciente w;
    QVERIFY(ShowActive(w));
    w.ChooseSearchColumn(w.grid()->columnOfField(field));
    w.searchBox()->setText(text);
    w.RunSearch();
    QCOMPARE(messages.texts, QStringList());
    w.DataSet->fetchAll();
    QStringList keys;
    // The keys are read from the grid model, so the check covers what the grid shows, in its
    // order.
    for (int row = 0; row < w.grid()->model()->rowCount(); ++row)
        keys << w.grid()->model()->index(row, w.grid()->columnOfField("ID_PACIENTE")).data().toString();
    QCOMPARE(keys, found);
    w.close();
}

// The trail names the patient whose record the user stays on, once, not every
// row the cursor passes over; one left on screen when the window goes counts too.
void PeopleTest::patientOpenedIsTheOneStayedOn()
{
    TempDatabase db;
    Execute({"insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'Ana', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (2, 'Bia', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (3, 'Caio', 1)"});
    // Counts the trail rows with ACAO 'Paciente aberto' for one key; the key is pasted into the
    // SQL text.
    auto openedRows = [](const QString& key) {
        return Value("select count(*) from AUDITORIA where ACAO = 'Paciente aberto' and ID_REGISTRO = '" + key + "'");
    };
    QString passed, stayed, last;
    {
        TfCadastrarPaciente w;
        QVERIFY(ShowActive(w));
        QAbstractItemModel* rows = w.grid()->model();
        const int keyColumn = w.grid()->columnOfField("ID_PACIENTE");
        QVERIFY(rows->rowCount() >= 3);
        // Keys are read by grid row, because the row order is the grid's own.
        auto keyAt = [&](int row) { return rows->index(row, keyColumn).data().toString(); };
        passed = keyAt(1);
        stayed = keyAt(2);
        last = keyAt(0);
        w.grid()->setCurrentIndex(rows->index(1, keyColumn));
        // Row 1 is left at once for row 2, so only row 2 is stayed on.
        w.grid()->setCurrentIndex(rows->index(2, keyColumn));
        // Up to 5 s for the one trail row of the patient stayed on.
        QTRY_COMPARE_WITH_TIMEOUT(openedRows(stayed), QString("1"), 5000);
        // A further 1.5 s must add no second row: one row per stay.
        QTest::qWait(1500);
        QCOMPARE(openedRows(stayed), QString("1"));   // once per stay
        // The window is destroyed right after this move, which tests the case of the window going
        // before the record is logged.
        w.grid()->setCurrentIndex(rows->index(0, keyColumn));
    }   // gone before its moment, but it was on screen
    QTRY_VERIFY_WITH_TIMEOUT(openedRows(last) != "0", 5000);
    // The row only passed over is never logged.
    QCOMPARE(openedRows(passed), QString("0"));
}

// The list comes up without the record's own fields; the record opened from a row
// shows that row in every field, and Tab runs through the fields as they stand.
void PeopleTest::recordOpenedFromTheList_data()
{
    QTest::addColumn<bool>("patient");
    QTest::addColumn<QStringList>("tabOrder");   // from "Nome", page "Cadastro"
    QTest::addColumn<QString>("required");       // a required field of the record's own
    // The patient order has the mother's and father's names and NAO_AVISAR, which the professional
    // order lacks.
    QTest::newRow("patients") << true
                              << QStringList{"edNOME", "edNOME_MAE", "edNOME_PAI", "edDT_NASCIMENTO", "edSEXO",
                                             "edESTADO_CIVIL", "edLOGRADOURO", "edBAIRRO", "edCIDADE", "edUF", "edCEP",
                                             "edTELEFONE_FIXO", "edTELEFONE_CELULAR", "edEMAIL", "edNAO_AVISAR"}
                              << "ID_CONVENIO";
    QTest::newRow("professionals") << false
                                   << QStringList{"edNOME", "edDT_NASCIMENTO", "edSEXO", "edESTADO_CIVIL",
                                                  "edLOGRADOURO", "edBAIRRO", "edCIDADE", "edUF", "edCEP",
                                                  "edTELEFONE_FIXO", "edTELEFONE_CELULAR", "edEMAIL"}
                                   << "OCUPACAO";
}

void PeopleTest::recordOpenedFromTheList()
{
    QFETCH(bool, patient);
    QFETCH(QStringList, tabOrder);
    QFETCH(QString, required);
    TempDatabase db;
    Execute({"insert into PACIENTE (ID_PACIENTE, NOME, CPF, UF, TELEFONE_CELULAR, ID_CONVENIO) values "
             "(1, 'Ana Lima', '52998224725', 'SP', '11987654321', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (2, 'Bia Souza', 1)",
             "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, CPF, UF, TELEFONE_CELULAR, SITUACAO, ID_LOCAL) values "
             "(1, 'Ana Lima', '52998224725', 'SP', '11987654321', 'A', 1)",
             "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, SITUACAO, ID_LOCAL) values (2, 'Bia Souza', 'A', 1)"});
    // Both windows go through the PersonRegister base, so the same steps drive either register.
    std::unique_ptr<PersonRegister> w;
    if (patient)
        w = std::make_unique<TfCadastrarPaciente>();
    else
        w = std::make_unique<TfCadastrarProfissional>();
    QVERIFY(ShowActive(*w));
    // No CPF edit exists before the record page is opened.
    QVERIFY(!Field<QLineEdit>(*w, "CPF"));   // a list opened to find someone builds no record
    QAbstractItemModel* rows = w->grid()->model();
    const int nameColumn = w->grid()->columnOfField("NOME");
    // QTRY polls until both inserted rows are listed.
    QTRY_VERIFY(rows->rowCount() == 2);
    w->grid()->setCurrentIndex(rows->index(0, nameColumn));
    QTabBar* pageTabs = w->pages()->tabBar();
    // A mouse click on tab 1's centre, so the switch goes through the tab bar's own handling.
    QTest::mouseClick(pageTabs, Qt::LeftButton, {}, pageTabs->tabRect(1).center());   // "Registro"
    QCOMPARE(w->pages()->currentWidget(), w->detailPage());
    QCOMPARE(w->nameEdit()->text(), QString("Ana Lima"));
    // The CPF is stored as digits and shown through its mask.
    QCOMPARE(Field<QLineEdit>(*w, "CPF")->text(), QString("529.982.247-25"));
    QCOMPARE(Field<QComboBox>(*w, "UF")->currentText(), QString("SP"));
    // SEXO was never set, so no item is chosen rather than the first.
    QCOMPARE(Field<QComboBox>(*w, "SEXO")->currentIndex(), -1);
    QCOMPARE(Field<QLineEdit>(*w, "TELEFONE_CELULAR")->text(), QString("(11) 98765-4321"));

    // The next row, and an empty field shows nothing of the row before.
    w->pages()->setCurrentIndex(0);
    w->grid()->setCurrentIndex(rows->index(1, nameColumn));
    // Row 2 has no CPF. Non-digits are stripped so the mask's punctuation does not count, and no
    // digits of row 1 may remain.
    QCOMPARE(Field<QLineEdit>(*w, "CPF")->text().remove(QRegularExpression("[^0-9]")), QString());
    QCOMPARE(Field<QComboBox>(*w, "UF")->currentIndex(), -1);

    // The fields look as the name does: read-only while browsing, a required one coloured as
    // the name while editing.
    auto base = [](QWidget* control) { return control->palette().color(QPalette::Base); };
    QLineEdit* requiredEdit = Field<QLineEdit>(*w, required);
    QCOMPARE(base(Field<QLineEdit>(*w, "CPF")), base(w->nameEdit()));
    QCOMPARE(base(requiredEdit), base(w->nameEdit()));

    // After F3, focus is on edNOME, the required field keeps the name's colour, and EMAIL, which
    // is not required, has a different one.
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(FocusedName(), QString("edNOME"));
    QCOMPARE(base(requiredEdit), base(w->nameEdit()));
    QVERIFY(base(requiredEdit) != base(Field<QLineEdit>(*w, "EMAIL")));
    QStringList visited;
    for (int i = 0; i < tabOrder.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        // An editable pick list gives its focus to the edit inside it.
        if (focused && focused->objectName().isEmpty() && focused->parentWidget())
            focused = focused->parentWidget();
        visited << (focused ? focused->objectName() : QString());
        // Tab goes to the widget that really has focus, not to its named parent, so the traversal
        // follows the window's own order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, tabOrder);
    // F6 ends the open operation before the window goes, as the other tests do.
    QTest::keyClick(w.get(), Qt::Key_F6);
}

void PeopleTest::patientRequiredFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // page is the record-tab index expected after the refused save: 0 holds the name, 1 holds the
    // plan.
    QTest::addColumn<int>("page");
    QTest::newRow("no name") << "" << "1" << "O campo \"Nome\" deve conter valor!" << "edNOME" << 0;
    QTest::newRow("no plan") << "Ana" << "" << "O campo \"ID Convênio\" deve conter valor!" << "edID_CONVENIO" << 1;
    QTest::newRow("unknown plan") << "Ana" << "77" << "Convênio \"77\" não registrado!" << "edID_CONVENIO" << 1;
}

void PeopleTest::patientRequiredFields()
{
    QFETCH(QString, name);
    QFETCH(QString, plan);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QFETCH(int, page);
    TempDatabase db;
    RecordingMessages messages;
    TfCadastrarPaciente w;
    QVERIFY(ShowActive(w));
    QTest::keyClick(&w, Qt::Key_F2);
    TypeKeys(w.nameEdit(), name);
    w.recordTabs()->setCurrentWidget(w.complementPage());
    w.planEdit()->setFocus();
    // The include fills in plan 1, so the edit is cleared first; otherwise the "no plan" row would
    // still have one.
    w.planEdit()->clear();
    QTest::keyClicks(w.planEdit(), plan);
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList{message});
    QCOMPARE(w.recordTabs()->currentIndex(), page);
    QTRY_COMPARE(FocusedName(), focused);
    // A refused save leaves the window in include ("I"), ready for a correction.
    QCOMPARE(w.CurrentOperation, QString("I"));
    QCOMPARE(Value("select count(*) from PACIENTE"), QString("0"));
    QTest::keyClick(&w, Qt::Key_F6);
    w.close();
}

void PeopleTest::professionalRequiredFields_data()
{
    // The values go to NOME, CPF, OCUPACAO, ORGAO_CLASSE and INSCRICAO, in that order.
    QTest::addColumn<QStringList>("filled");   // NOME, CPF, OCUPACAO, ORGAO_CLASSE, INSCRICAO
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("page");
    QTest::newRow("no name") << QStringList{"", "52998224725", "Dentista", "CRO", "123"}
                             << "O campo \"Nome\" deve conter valor!" << "edNOME" << 0;
    // With everything after the name empty, CPF is the field reported, so it is checked before
    // OCUPACAO.
    QTest::newRow("documents before profession") << QStringList{"Rui", "", "", "", ""}
                                                 << "O campo \"CPF\" deve conter valor!" << "edCPF" << 1;
    QTest::newRow("no occupation") << QStringList{"Rui", "52998224725", "", "CRO", "123"}
                                   << "O campo \"Ocupação\" deve conter valor!" << "edOCUPACAO" << 1;
    QTest::newRow("no enrolment") << QStringList{"Rui", "52998224725", "Dentista", "CRO", ""}
                                  << "O campo \"Inscrição\" deve conter valor!" << "edINSCRICAO" << 1;
    QTest::newRow("complete") << QStringList{QString::fromUtf8("Rui D'Ávila"), "52998224725", "Dentista", "CRO", "123"}
                              << "" << "" << 1;
}

void PeopleTest::professionalRequiredFields()
{
    QFETCH(QStringList, filled);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QFETCH(int, page);
    TempDatabase db;
    RecordingMessages messages;
    TfCadastrarProfissional w;
    QVERIFY(ShowActive(w));
    QCOMPARE(w.windowTitle(), QString("Cadastrar Profissionais"));
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(FocusedName(), QString("edNOME"));
    // The location is filled with 1 and locked, both on include and after the save.
    QVERIFY(!w.locationEdit()->isEnabled());
    QCOMPARE(w.locationEdit()->text(), QString("1"));
    TypeKeys(w.nameEdit(), filled.at(0));
    w.recordTabs()->setCurrentWidget(w.complementPage());
    TypeMasked(Field<QLineEdit>(w, "CPF"), filled.at(1));
    const QStringList fields{"OCUPACAO", "ORGAO_CLASSE", "INSCRICAO"};
    // Each field is focused before typing, because TypeKeys is only handed the edit.
    for (int i = 0; i < fields.size(); ++i) {
        Field<QLineEdit>(w, fields.at(i))->setFocus();
        TypeKeys(Field<QLineEdit>(w, fields.at(i)), filled.at(i + 2));
    }
    w.recordTabs()->setCurrentWidget(w.registrationPage());
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(w.recordTabs()->currentIndex(), page);
    if (message.isEmpty()) {
        QCOMPARE(messages.texts, QStringList());
        // The first professional gets key 1, and the CPF is stored as digits even though it was
        // typed into a mask.
        QCOMPARE(Value("select ID_PROFISSIONAL || '|' || NOME || '|' || ID_LOCAL || '|' || CPF || '|' || OCUPACAO"
                       " from PROFISSIONAL"),
                 "1|" + filled.at(0) + "|1|52998224725|Dentista");
        QVERIFY(!w.locationEdit()->isEnabled());
    } else {
        QCOMPARE(messages.texts, QStringList{message});
        QCOMPARE(FocusedName(), focused);
        QCOMPARE(Value("select count(*) from PROFISSIONAL"), QString("0"));
        // What the user types next lands in that field, a masked one included.
        QTest::keyClicks(QApplication::focusWidget(), "5");
        QVERIFY2(Field<QLineEdit>(w, focused.mid(2))->text().contains('5'),
                 qPrintable(Field<QLineEdit>(w, focused.mid(2))->text()));
        QTest::keyClick(&w, Qt::Key_F6);
    }
    w.close();
}

void PeopleTest::professionalWorkingHours()
{
    TempDatabase db;
    RecordingMessages messages;
    QList<QWidget*> owners;
    QStringList shown;
    // The static hook is replaced by one that records its owner and "id|nome" and returns nullptr,
    // so no dialog is shown.
    TfCadastrarProfissional::WorkingHoursWindow = [&](QWidget* owner, const QString& id, const QString& nome) -> QDialog* {
        owners << owner;
        shown << id + "|" + nome;
        return nullptr;
    };
    // The guard restores the hook to nullptr when the function returns, including the early return
    // of a failed QCOMPARE, so later tests see no recorder.
    auto reset = qScopeGuard([] { TfCadastrarProfissional::WorkingHoursWindow = nullptr; });
    {
        TfCadastrarProfissional w;
        QVERIFY(ShowActive(w));
        QCOMPARE(w.workingHoursButton()->text(), QString("Parametrizar Profissional"));
        QVERIFY(w.workingHoursButton()->isVisible());
        QTest::mouseClick(w.workingHoursButton(), Qt::LeftButton);
        // With no professional listed, the hook is never called.
        QCOMPARE(owners, QList<QWidget*>());   // an empty list: nothing happens
        w.close();
    }
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (7, 'Rui', 1)"});
    TfCadastrarProfissional w;
    QVERIFY(ShowActive(w));
    QTest::mouseClick(w.workingHoursButton(), Qt::LeftButton);
    // The window passes itself as the owner, together with the current row's key and name.
    QCOMPARE(owners, QList<QWidget*>{&w});
    QCOMPARE(shown, QStringList{"7|Rui"});
    QCOMPARE(messages.texts, QStringList());
    w.close();
}

void PeopleTest::specializationPairs_data()
{
    QTest::addColumn<QString>("professional");
    QTest::addColumn<QString>("specialty");
    QTest::addColumn<QStringList>("expected");
    // pairs is the expected ESPECIALIZACAO count afterwards; the seeded pair (1, 1) makes 1 the
    // count when nothing is saved.
    QTest::addColumn<int>("pairs");
    QTest::newRow("new pair") << "1" << "2" << QStringList() << 2;
    QTest::newRow("duplicate") << "1" << "1" << QStringList{"Registro duplicado!"} << 1;
    QTest::newRow("no specialty") << "1" << "" << QStringList{"O campo \"ID Especialidade\" deve conter valor!"} << 1;
    QTest::newRow("unknown professional") << "9" << "2" << QStringList{"Profissional \"9\" não registrado!"} << 1;
    QTest::newRow("unknown specialty") << "1" << "99" << QStringList{"Especialidade \"99\" não registrada!"} << 1;
}

void PeopleTest::specializationPairs()
{
    QFETCH(QString, professional);
    QFETCH(QString, specialty);
    QFETCH(QStringList, expected);
    QFETCH(int, pairs);
    TempDatabase db;
    RecordingMessages messages;
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Rui', 1)",
             "insert into ESPECIALIZACAO (ID_PROFISSIONAL, ID_ESPECIALIDADE) values (1, 1)"});
    TfCadastrarEspecializacao w;
    QVERIFY(ShowActive(w));
    QCOMPARE(w.windowTitle(), QString::fromUtf8("Cadastrar Especializações"));
    // This register has no Alterar command, and F3 starts no operation.
    QVERIFY(!w.command(TfzRegistro::Alterar)->isVisible());
    QVERIFY(w.grid()->isColumnHidden(2));
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.CurrentOperation, QString());

    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(w.professionalEdit()->hasFocus());
    QTest::keyClicks(w.professionalEdit(), professional);
    QTest::keyClick(w.professionalEdit(), Qt::Key_Tab);
    // Pending events run so the professional lookup can finish and focus can move on.
    QCoreApplication::processEvents();
    // The specialty is typed and saved only if focus reached its edit. Otherwise the expected
    // messages must come from leaving the professional edit, as with the unknown professional.
    if (w.specialtyEdit()->hasFocus()) {
        QCOMPARE(w.professionalNameEdit()->text(), QString("Rui"));
        QTest::keyClicks(w.specialtyEdit(), specialty);
        QTest::keyClick(&w, Qt::Key_F5);
    }
    QCOMPARE(messages.texts, expected);
    QCOMPARE(Value("select count(*) from ESPECIALIZACAO"), QString::number(pairs));
    if (pairs == 2) {
        QCOMPARE(w.specialtyNameEdit()->text(), Value("select NOME from ESPECIALIDADE where ID_ESPECIALIDADE = 2"));
        // After a save, both keys of the pair are read-only.
        QVERIFY(w.professionalEdit()->isReadOnly() && w.specialtyEdit()->isReadOnly());
        // Deleting asks first; the pair shown goes.
        messages.answers = {true};
        QTest::keyClick(&w, Qt::Key_F4);
        QCOMPARE(messages.last(), QString("Eliminar o registro?"));
        QCOMPARE(Value("select count(*) from ESPECIALIZACAO"), QString("1"));
    } else if (!w.CurrentOperation.isEmpty()) {
        // A refused save leaves an operation open, and F6 ends it before closing.
        QTest::keyClick(&w, Qt::Key_F6);
    }
    w.close();
}

QUELVO_TEST(PeopleTest)
#include "people_test.moc"
