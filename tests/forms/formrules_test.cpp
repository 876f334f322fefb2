// The rules of the form framework that need no window: search grammar, query
// text, sort cycle, column widths, placement, field checks, error texts.
#include "forms/columnwidths.h"
#include "forms/databaseerror.h"
#include "forms/fieldrules.h"
#include "forms/formplacement.h"
#include "forms/searchtext.h"
#include "forms/sortcycle.h"
#include "forms/windowscolor.h"

#include "testregistry.h"

#include <QColor>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Registers FieldType with the meta-type system so it can serve as a QtTest data column.
Q_DECLARE_METATYPE(FieldType)

class FormRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Each slot with a _data twin runs once for each row that twin adds.
    void readableColours_data();
    void readableColours();
    void searchCondition_data();
    void searchCondition();
    void columnFilterAccumulates_data();
    void columnFilterAccumulates();
    void queryText();
    void sortCycle();
    void columnWidths_data();
    void columnWidths();
    void columnWidthsFile();
    void windowNames_data();
    void windowNames();
    void windowPosition_data();
    void windowPosition();
    void keepOnScreen();
    void fieldCheck_data();
    void fieldCheck();
    void frameStyle_data();
    void frameStyle();
    void databaseErrorText_data();
    void databaseErrorText();
};

void FormRulesTest::readableColours_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept");
    QTest::newRow("red on a light window") << QColor(Qt::red) << QColor(0xF0, 0xF0, 0xF0) << true;
    QTest::newRow("blue on a light window") << QColor(Qt::blue) << QColor(Qt::white) << true;
    QTest::newRow("blue on dark blue") << QColor(Qt::blue) << QColor(0x23, 0x4A, 0x73) << false;
    QTest::newRow("red on dark green") << QColor(Qt::red) << QColor(0x24, 0x5C, 0x3B) << false;
    QTest::newRow("yellow on white") << QColor(Qt::yellow) << QColor(Qt::white) << false;
}

void FormRulesTest::readableColours()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    auto brightness = [](const QColor& c) { return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF(); };
    const QColor shown = ReadableOn(colour, background);
    QCOMPARE(shown == colour, kept);
    QVERIFY(std::abs(brightness(shown) - brightness(background)) >= 0.4);
    // Plain text: black on light backgrounds, white on dark ones.
    QCOMPARE(ReadableTextOn(background), brightness(background) >= 0.5 ? QColor(Qt::black) : QColor(Qt::white));
    // Text on the colour itself must also contrast: blue (0.114) gets white (1.0), 0.886 apart.
    QVERIFY(std::abs(brightness(ReadableTextOn(colour)) - brightness(colour)) >= 0.5);
}

// The columns are the typed text, field type, origin column, tag, label, expected condition and
// expected message. Tag 'A' prefixes the origin with "A.", and a label "C;Nome" gives the alias C.
// Text without an operator is matched with collate WIN_PTBR and containing; a trailing " *" turns
// it into starting with, and apostrophes are doubled.
void FormRulesTest::searchCondition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("message");

    const FieldType text = FieldType::Text;
    QTest::newRow("text contains") << "maria" << text << "NOME" << int('A') << "Nome"
                                   << "A.NOME collate WIN_PTBR containing 'maria'" << "";
    QTest::newRow("text operator ignores case and accents") << ">m" << text << "NOME" << 0 << "Nome"
                                                            << "NOME collate WIN_PTBR > 'm'" << "";
    QTest::newRow("text begins with") << "joão *" << text << "NOME" << 0 << "Nome"
                                      << "NOME collate WIN_PTBR starting with 'joão'" << "";
    QTest::newRow("a star alone is searched for") << "*" << text << "NOME" << 0 << "Nome"
                                                  << "NOME collate WIN_PTBR containing '*'" << "";
    QTest::newRow("memo keeps its own comparison") << "dor" << FieldType::LongText << "COMPLEMENTO" << 0 << ""
                                                   << "COMPLEMENTO containing 'dor'" << "";
    QTest::newRow("apostrophe doubled, contains") << "d'avila" << text << "NOME" << 0 << ""
                                                  << "NOME collate WIN_PTBR containing 'd''avila'" << "";
    QTest::newRow("apostrophe doubled, operator") << "=d'a" << text << "NOME" << 0 << ""
                                                  << "NOME collate WIN_PTBR = 'd''a'" << "";
    QTest::newRow("origin after last point") << "x" << text << "B.NOME_CURTO" << int('B') << ""
                                             << "B.NOME_CURTO collate WIN_PTBR containing 'x'" << "";
    QTest::newRow("alias from label") << "x" << text << "NOME" << 0 << "C;Nome" << "C.NOME collate WIN_PTBR containing 'x'" << "";
    // Integers are trimmed and must parse whole, so "1 or 1=1" is refused and never passed on; a
    // missing operator means "=".
    QTest::newRow("integer with operator") << "<=100" << FieldType::Integer << "ID" << 0 << ""
                                           << "ID <= 100" << "";
    QTest::newRow("integer default equals") << " 7 " << FieldType::SmallInt << "ID" << 0 << "" << "ID = 7" << "";
    QTest::newRow("integer not a number") << "abc" << FieldType::Integer << "ID" << 0 << "" << ""
                                          << "Argumento inválido!";
    QTest::newRow("integer never carries SQL") << "1 or 1=1" << FieldType::Integer << "ID" << 0 << "" << ""
                                               << "Argumento inválido!";
    // A decimal comma becomes a point (12,5 gives 12.5); a thousands point or a second comma is
    // refused.
    QTest::newRow("number with decimal comma") << ">=12,5" << FieldType::Float << "VR" << 0 << ""
                                               << "VR >= 12.5" << "";
    QTest::newRow("number refused") << "1,2,3" << FieldType::Float << "VR" << 0 << "" << ""
                                    << "Argumento inválido!";
    QTest::newRow("money with thousands point refused") << "1.500,00" << FieldType::Float << "VR" << 0 << "" << ""
                                                        << "Argumento inválido!";
    // Dates are typed day first and written month first: 25/03/1980 becomes '03/25/1980' and
    // 1/2/2024 becomes '02/01/2024'. A timestamp loses its time, and 31/02 is refused.
    QTest::newRow("date as month first") << "25/03/1980" << FieldType::Date << "DT" << int('A') << ""
                                         << "A.DT = '03/25/1980'" << "";
    QTest::newRow("timestamp drops time") << "<>1/2/2024" << FieldType::DateTime << "HH" << 0 << ""
                                          << "HH <> '02/01/2024'" << "";
    QTest::newRow("impossible date") << "31/02/2024" << FieldType::Date << "DT" << 0 << "" << ""
                                     << "Argumento inválido!";
    // With tag 6503 the rows expect a three-character minimum plus the A. alias; with tag 2 they
    // expect a two-character minimum and no alias.
    QTest::newRow("minimum length with alias") << "ab" << text << "NOME" << 6503 << "" << ""
                                               << "Digite no mínimo 3 caracteres!";
    QTest::newRow("minimum length reached") << "abc" << text << "NOME" << 6503 << ""
                                            << "A.NOME collate WIN_PTBR containing 'abc'" << "";
    QTest::newRow("plain minimum length") << "a" << text << "NOME" << 2 << "" << ""
                                          << "Digite no mínimo 2 caracteres!";
    // Boolean and binary fields, and an operator with nothing after it, yield neither a condition
    // nor a message.
    QTest::newRow("boolean gives no condition") << "sim" << FieldType::Boolean << "ATIVO" << 0 << "" << "" << "";
    QTest::newRow("picture gives no condition") << "x' or 1=1" << FieldType::Binary << "FOTO" << 0 << "" << "" << "";
    QTest::newRow("operator alone gives no condition") << "<" << text << "NOME" << 0 << "" << "" << "";
    QTest::newRow("nonsense operator refused") << "==5" << FieldType::Integer << "ID" << 0 << "" << ""
                                               << "Argumento inválido!";
    // Beyond what the column holds (texts of 20 characters here): refused before any statement.
    const QString beyond = QStringLiteral("O campo \"Campo\" não contém valor válido!");
    // Twenty characters fit the size given to text fields in searchCondition, while 21 are
    // refused. A leading operator does not bypass the length check.
    QTest::newRow("text as long as its column") << QString(20, 'a') << text << "NOME" << 0 << ""
                                                << "NOME collate WIN_PTBR containing '" + QString(20, 'a') + "'" << "";
    QTest::newRow("text longer than its column") << QString(21, 'a') << text << "NOME" << 0 << "" << "" << beyond;
    QTest::newRow("operator and a text too long") << ">" + QString(100000, 'a') << text << "NOME" << 0 << "" << ""
                                                  << beyond;
    QTest::newRow("long text without a size of its own") << QString(40000, 'a') << FieldType::LongText << "OBS" << 0
                                                         << "" << "" << beyond;
    // Integer accepts -2147483648 and refuses 2147483648, and SmallInt refuses 32768. Float
    // accepts 999999999999,999 but refuses 9223372036854775808, one past the largest signed 64-bit
    // integer. Leading zeros are not counted towards these limits.
    QTest::newRow("lowest integer") << "-2147483648" << FieldType::Integer << "ID" << 0 << "" << "ID = -2147483648"
                                    << "";
    QTest::newRow("integer beyond its column") << ">2147483648" << FieldType::Integer << "ID" << 0 << "" << ""
                                               << beyond;
    QTest::newRow("integer beyond any") << "99999999999999999999" << FieldType::Integer << "ID" << 0 << "" << ""
                                        << beyond;
    QTest::newRow("small integer beyond its column") << "32768" << FieldType::SmallInt << "ID" << 0 << "" << ""
                                                     << beyond;
    QTest::newRow("money as large as it holds") << "999999999999,999" << FieldType::Float << "VR" << 0 << ""
                                                << "VR = 999999999999.999" << "";
    QTest::newRow("money beyond what it holds") << "9223372036854775808" << FieldType::Float << "VR" << 0 << "" << ""
                                                << beyond;
    QTest::newRow("leading zeros do not count") << "-0000000000000000012,5" << FieldType::Float << "VR" << 0 << ""
                                                << "VR = -12.5" << "";
}

void FormRulesTest::searchCondition()
{
    QFETCH(QString, text);
    QFETCH(FieldType, type);
    QFETCH(QString, origin);
    QFETCH(int, tag);
    QFETCH(QString, label);
    QFETCH(QString, condition);
    QFETCH(QString, message);

    // The field is named "F" and labelled "Campo", the name that appears in the length message;
    // only text fields get a size (20), all others 0.
    SearchField field{QStringLiteral("F"), origin, type, tag, false};
    field.label = QStringLiteral("Campo");
    field.size = type == FieldType::Text ? 20 : 0;
    const SearchCondition result = BuildSearchCondition(text, field, label);
    QCOMPARE(result.condition, condition);
    QCOMPARE(result.message(), message);
    // A row yields the Condition outcome exactly when it expects a condition.
    QCOMPARE(result.outcome == SearchOutcome::Condition, !condition.isEmpty());

    // A calculated field gives the Calculated outcome for every input, even those refused above.
    field.calculated = true;
    QCOMPARE(BuildSearchCondition(text, field, label).outcome, SearchOutcome::Calculated);
}

void FormRulesTest::columnFilterAccumulates_data()
{
    QTest::addColumn<QStringList>("conditions");   // searched one after the other
    QTest::addColumn<QString>("filter");
    QTest::newRow("same condition once") << QStringList{"ID = 1", "ID = 1", ""} << " and ID = 1";
    QTest::newRow("1 then 10") << QStringList{"ID = 1", "ID = 10", "ID = 10", "ID = 1"} << " and ID = 1 and ID = 10";
    QTest::newRow("10 then 1") << QStringList{"ID = 10", "ID = 1", "ID = 10"} << " and ID = 10 and ID = 1";
    QTest::newRow("nothing searched") << QStringList{""} << "";
}

// AddColumnFilter appends " and " plus the condition, and skips both an empty condition and one
// already present as a whole condition. "ID = 1" and "ID = 10" both stay, though one is a prefix
// of the other.
void FormRulesTest::columnFilterAccumulates()
{
    QFETCH(QStringList, conditions);
    QFETCH(QString, filter);
    QString accumulated;
    for (const QString& condition : conditions)
        accumulated = AddColumnFilter(accumulated, condition);
    QCOMPARE(accumulated, filter);
}

void FormRulesTest::queryText()
{
    const QString select = "SELECT A.ID_PACIENTE, A.NOME FROM PACIENTE A";
    const QString condition = BuildSearchCondition("maria", {"NOME", "NOME", FieldType::Text, 'A', false}).condition;
    // The pieces are joined as given, so the where clause's trailing space plus the filter's
    // leading " and " leave two spaces.
    QCOMPARE(ComposeQueryText(select + "\r\n" + " where ID_PACIENTE is not null ", QString(),
                              AddColumnFilter(QString(), condition), " order by ID_PACIENTE "),
             select + "\r\n where ID_PACIENTE is not null  and A.NOME collate WIN_PTBR containing 'maria' order by ID_PACIENTE ");
    // The field name is split off at the first colon only, so a caption keeps its own colons.
    QCOMPARE(ColumnTitleEntry("NOME", "Nome: completo"), QString("NOME:Nome: completo"));
    QCOMPARE(FieldNameOfTitle("NOME:Nome: completo"), QString("NOME"));
    QCOMPARE(CaptionOfTitle("NOME:Nome: completo"), QString("Nome: completo"));
}

// Three clicks on one column go ascending, descending, then ascending with the arrow hidden, and a
// fourth click shows the arrow again. Clicking another column restarts at ascending, and the
// earlier column then shows no arrow.
void FormRulesTest::sortCycle()
{
    SortCycle cycle;
    struct Step { int column; SortType state; bool arrow; };
    const QList<Step> steps{
        {2, SortType::stAsc, true},  {2, SortType::stDesc, true}, {2, SortType::stAsc, false},
        {2, SortType::stAsc, true},  {2, SortType::stDesc, true}, {4, SortType::stAsc, true},
        {2, SortType::stAsc, true},
    };
    for (const Step& step : steps) {
        cycle.click(step.column);
        QCOMPARE(cycle.lastSortType(), step.state);
        QCOMPARE(cycle.arrowColumn(), step.column);
        QCOMPARE(cycle.arrowVisible(step.column), step.arrow);
    }
    QVERIFY(!cycle.arrowVisible(4));
}

// Missing, empty or non-numeric pieces, and negatives other than -1, become 160; -1 is kept, and
// pieces beyond count are dropped. For example, ";abc;-7;55" with count 4 gives 160, 160, 160, 55.
void FormRulesTest::columnWidths_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("all present") << "40;-1;200" << 3 << QList<int>{40, -1, 200};
    QTest::newRow("fewer pieces") << "40" << 3 << QList<int>{40, 160, 160};
    QTest::newRow("empty and damaged pieces") << ";abc;-7;55" << 4 << QList<int>{160, 160, 160, 55};
    QTest::newRow("extra pieces ignored") << "1;2;3" << 2 << QList<int>{1, 2};
    QTest::newRow("empty line") << "" << 2 << QList<int>{160, 160};
}

void FormRulesTest::columnWidths()
{
    QFETCH(QString, line);
    QFETCH(int, count);
    QFETCH(QList<int>, widths);
    QCOMPARE(ParseColumnWidths(line, count), widths);
}

void FormRulesTest::columnWidthsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fCadastrarPacienteDBGrid.txt");
    // A file that doesn't exist reads as a null string; writing joins the widths with ';'.
    QVERIFY(ReadColumnWidthsLine(path).isNull());
    QVERIFY(WriteColumnWidthsLine(path, {64, -1, 120}));
    QCOMPARE(ReadColumnWidthsLine(path), QString("64;-1;120"));
}

void FormRulesTest::windowNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("section");
    // A trailing "_" plus a positive number is stripped from the form name (fCadastrarPaciente_1
    // gives fCadastrarPaciente). "_Receita" and "_0" stay in the name, yet the section is built
    // from the part before the underscore: fEmitir_Receita gives fEmitirFormState.
    QTest::newRow("plain") << "fCadastrarPaciente" << "fCadastrarPaciente" << "fCadastrarPacienteFormState";
    QTest::newRow("second instance") << "fCadastrarPaciente_1" << "fCadastrarPaciente"
                                     << "fCadastrarPacienteFormState";
    QTest::newRow("suffix not a number") << "fEmitir_Receita" << "fEmitir_Receita" << "fEmitirFormState";
    QTest::newRow("suffix zero") << "fX_0" << "fX_0" << "fXFormState";
}

void FormRulesTest::windowNames()
{
    QFETCH(QString, name);
    QFETCH(QString, formName);
    QFETCH(QString, section);
    QCOMPARE(FormNameOf(name), formName);
    QCOMPARE(FormStateSection(name), section);
}

void FormRulesTest::windowPosition_data()
{
    QTest::addColumn<QString>("preference");
    QTest::addColumn<bool>("child");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QPoint>("expected");
    // client 1001, side panel 250, top offset 94, window 400, current (30, 40)
    QTest::newRow("top, child") << "Top" << true << "ToolBar" << QPoint(175, 0);
    QTest::newRow("top, dialog") << "Top" << false << "ToolBar" << QPoint(425, 94);
    QTest::newRow("top, dialog, other layout") << "Top" << false << "Menu" << QPoint(425, 40);
    QTest::newRow("left top, child") << "LeftTop" << true << "Ribbon" << QPoint(0, 0);
    QTest::newRow("left top, dialog") << "LeftTop" << false << "ToolBar" << QPoint(250, 94);
    QTest::newRow("left top, dialog, ribbon") << "LeftTop" << false << "Ribbon" << QPoint(0, 94);
    QTest::newRow("no position") << "NoPosition" << true << "ToolBar" << QPoint(30, 40);
    QTest::newRow("unknown value") << "Anywhere" << false << "ToolBar" << QPoint(30, 40);
}

void FormRulesTest::windowPosition()
{
    QFETCH(QString, preference);
    QFETCH(bool, child);
    QFETCH(QString, layout);
    QFETCH(QPoint, expected);
    const MainWindowMetrics metrics{1001, 250, 94, layout};
    // The client width of 1001 less the side panel of 250 leaves 751, and centring a 400-wide
    // window gives (751 - 400) / 2 = 175, truncated. A child is placed in the client area at y 0.
    // A dialog adds the panel width, giving 425, and takes the top offset 94 under ToolBar, while
    // Menu keeps the current y of 40. LeftTop with Ribbon puts the dialog at x 0. NoPosition and
    // unknown values keep (30, 40).
    QCOMPARE(WindowPositionFor(preference, child, metrics, 400, QPoint(30, 40)), expected);
}

void FormRulesTest::keepOnScreen()
{
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // A rectangle inside the second screen is left alone; one that lies on no screen moves to (0,
    // 0) with its size kept.
    QCOMPARE(KeepOnScreen(QRect(2000, 100, 640, 480), screens), QRect(2000, 100, 640, 480));
    QCOMPARE(KeepOnScreen(QRect(5000, -300, 640, 480), screens), QRect(0, 0, 640, 480));
}

void FormRulesTest::fieldCheck_data()
{
    // Hints read "label;requirement;kind", with the requirement in any case. Tags -1 and -91 make
    // the field required, and the message then names the control. Tag -2 makes it optional even
    // against the hint, but a "CPF" in the hint still gets the value checked.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const int edit = int(ControlKind::LineEdit);
    const int block = int(ControlKind::TextBlock);
    const int combo = int(ControlKind::ComboBox);
    QTest::newRow("required empty") << edit << "Nome;Obrigatório" << 0 << "" << "O campo \"Nome\" deve conter valor!";
    QTest::newRow("required filled") << edit << "Nome;obrigatório" << 0 << "Ana" << "";
    QTest::newRow("optional CPF empty") << edit << "CPF;Opcional;CPF" << 0 << "" << "";
    QTest::newRow("optional CPF wrong") << edit << "CPF;Opcional;CPF" << 0 << "12345678900"
                                        << "O campo \"CPF\" não contém valor válido!";
    QTest::newRow("required CNPJ empty") << edit << "CNPJ;Obrigatório;CNPJ" << 0 << ""
                                         << "O campo \"CNPJ\" deve conter valor!";
    QTest::newRow("tag -1 names the control") << edit << "" << -1 << "" << "O campo \"edNome\" deve conter valor!";
    QTest::newRow("tag -91 required") << edit << "x" << -91 << "" << "O campo \"edNome\" deve conter valor!";
    QTest::newRow("tag -2 optional wins") << edit << "Nome;Obrigatório" << -2 << "" << "";
    QTest::newRow("tag -2 CPF from hint") << edit << "Doc CPF" << -2 << "111"
                                          << "O campo \"edNome\" não contém valor válido!";
    QTest::newRow("memo required") << block << "Texto;Obrigatório" << 0 << "" << "O campo \"Texto\" deve conter valor!";
    // A combo value must be one of the list given to CheckFieldContent ({"RJ", "SP"}), unless it
    // is empty and optional. ControlKind::Other is never checked.
    QTest::newRow("combo not in list") << combo << "UF;Opcional" << 0 << "XX"
                                       << "O campo \"UF\" não contém valor válido!";
    QTest::newRow("combo empty optional") << combo << "UF;Opcional" << 0 << "" << "";
    QTest::newRow("combo in list") << combo << "UF;Obrigatório" << 0 << "SP" << "";
    QTest::newRow("other control") << int(ControlKind::Other) << "X;Obrigatório" << 0 << "" << "";
}

void FormRulesTest::fieldCheck()
{
    QFETCH(int, kind);
    QFETCH(QString, hint);
    QFETCH(int, tag);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const FieldRule rule = ResolveFieldRule(hint, tag, "edNome");
    QCOMPARE(CheckFieldContent(ControlKind(kind), rule, text, {"RJ", "SP"}), message);
}

void FormRulesTest::frameStyle_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("style");
    // Tag -1, or a required hint in any case even with tag -92, gives Required. Tag 0 with an
    // optional hint gives Normal, while tags -2 and 5 keep the frame as designed.
    QTest::newRow("tag -1") << "" << -1 << int(FrameStyle::Required);
    QTest::newRow("hint required, odd tag") << "Nome;OBRIGATÓRIO" << -92 << int(FrameStyle::Required);
    QTest::newRow("tag 0 optional") << "Nome;Opcional" << 0 << int(FrameStyle::Normal);
    QTest::newRow("tag -2 as designed") << "Nome;Opcional" << -2 << int(FrameStyle::AsDesigned);
    QTest::newRow("tag 5 as designed") << "" << 5 << int(FrameStyle::AsDesigned);
}

void FormRulesTest::frameStyle()
{
    QFETCH(QString, hint);
    QFETCH(int, tag);
    QFETCH(int, style);
    QCOMPARE(int(FrameStyleFor(hint, tag)), style);
}

void FormRulesTest::databaseErrorText_data()
{
    // Known codes map to fixed texts. Any other code yields "Ocorreu o erro" with the code and the
    // message passed in, here "lock conflict".
    QTest::addColumn<long>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("unique") << 335544665L << "Registro duplicado!";
    QTest::newRow("foreign") << 335544466L << "Violação de integridade!";
    QTest::newRow("truncation") << 335544321L << "Truncamento de texto!";
    QTest::newRow("client truncation") << 336330798L << "Texto truncado!";
    QTest::newRow("decimal by zero") << 335544772L << "Erro de divisão de decimal por zero!";
    QTest::newRow("integer by zero") << 335544778L << "Erro de divisão de inteiro por zero!";
    QTest::newRow("other") << 335544345L << "Ocorreu o erro 335544345: lock conflict";
}

void FormRulesTest::databaseErrorText()
{
    QFETCH(long, code);
    QFETCH(QString, text);
    QCOMPARE(DatabaseErrorText(code, "lock conflict"), text);
}

#include "testregistry.h"
QUELVO_TEST(FormRulesTest)
#include "formrules_test.moc"
