/*
 * Checks the text helpers used across the program: pieces of separated text, reversing, digit
 * filtering, path trimming, Portuguese day and month names, Brazilian dates, numbers and currency,
 * pick lists and CPF/CNPJ check digits. Most slots are data-driven, with a _data function
 * supplying rows that QFETCH reads back one at a time. The mask tests go through three steps:
 * MaskFor turns a kind name into a mask string, QtInputMaskFor converts that string for Qt, and a
 * real QLineEdit then types digits through the converted mask. MaskedText, CompleteTimeText and
 * ParseAmount cover the texts shown to and typed by the user.
 */
#include "core/formats.h"

#include "testregistry.h"

#include <QLineEdit>
#include <QTest>

class FormatsTest : public QObject {
    Q_OBJECT
private slots:
    void pieceOf_data();
    void pieceOf();
    void textHelpers();
    void names_data();
    void names();
    void longDate_data();
    void longDate();
    void numbers_data();
    void numbers();
    void pickLists();
    void maskFor_data();
    void maskFor();
    void qtInputMask_data();
    void qtInputMask();
    void documents_data();
    void documents();
    void timeCompletion_data();
    void timeCompletion();
    void amounts_data();
    void amounts();
    void maskedTexts_data();
    void maskedTexts();
};

void FormatsTest::pieceOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    // PieceOf counts pieces from 1. Zero, negative and too-large positions give an empty text, and
    // an empty piece between two separators still counts as a position, so "a;;c" has "c" at 3.
    QTest::newRow("first") << "Nome;Obrigatório" << 1 << ";" << "Nome";
    QTest::newRow("last") << "Nome;Obrigatório" << 2 << ";" << "Obrigatório";
    QTest::newRow("beyond the pieces") << "Nome;Obrigatório" << 3 << ";" << "";
    QTest::newRow("zero") << "Nome;Obrigatório" << 0 << ";" << "";
    QTest::newRow("negative") << "a;b" << -1 << ";" << "";
    QTest::newRow("empty piece stays empty") << "a;;c" << 2 << ";" << "";
    QTest::newRow("after empty piece") << "a;;c" << 3 << ";" << "c";
    QTest::newRow("trailing separator") << "08:00;12:00;" << 3 << ";" << "";
    QTest::newRow("no separator") << "abc" << 1 << ";" << "abc";
    QTest::newRow("empty text") << "" << 1 << ";" << "";
    QTest::newRow("other separator") << "3=1;2;3;" << 1 << "=" << "3";
}

void FormatsTest::pieceOf()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    // Only the first character of the separator column is passed, so each row holds a
    // single-character separator.
    QCOMPARE(PieceOf(text, n, separator.at(0)), expected);
}

void FormatsTest::textHelpers()
{
    QCOMPARE(ReverseText(QStringLiteral("Ação")), QStringLiteral("oãçA"));
    QCOMPARE(ReverseText(QString()), QString());
    // Only the ASCII digits 0 to 9 are kept: the dots, dash, 'x', blank and the non-ASCII digit at
    // the end are all dropped, leaving eleven digits.
    QCOMPARE(DigitsOnly(QStringLiteral("123.456.789-0x9 ١")), QStringLiteral("12345678909"));
    // WithoutBackslash trims blanks and removes a single trailing '/', so "/tmp//" keeps one of
    // its two.
    QCOMPARE(WithoutBackslash(QStringLiteral("  /home/quelvo/Work/ ")), QStringLiteral("/home/quelvo/Work"));
    QCOMPARE(WithoutBackslash(QStringLiteral("/tmp//")), QStringLiteral("/tmp/"));
    QCOMPARE(WithoutBackslash(QStringLiteral("/tmp")), QStringLiteral("/tmp"));
    QCOMPARE(TodayText(), DateText(QDate::currentDate()));
}

void FormatsTest::names_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("weekday");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("shortMonth");

    QTest::newRow("sunday, january") << QDate(2024, 1, 7) << "Domingo" << "Janeiro" << "JAN";
    QTest::newRow("tuesday, march") << QDate(2024, 3, 5) << "Terça" << "Março" << "MAR";
    QTest::newRow("saturday, december") << QDate(2023, 12, 30) << "Sábado" << "Dezembro" << "DEZ";
    QTest::newRow("monday, february") << QDate(2024, 2, 26) << "Segunda" << "Fevereiro" << "FEV";
}

void FormatsTest::names()
{
    QFETCH(QDate, date);
    QFETCH(QString, weekday);
    QFETCH(QString, month);
    QFETCH(QString, shortMonth);
    // Qt numbers days from Monday = 1 to Sunday = 7, while WeekdayName counts from Sunday = 1.
    // Adding 1 to the value modulo 7 converts between them: 7 January 2024 has dayOfWeek 7, and 7
    // % 7 + 1 = 1 gives "Domingo".
    QCOMPARE(WeekdayName(date.dayOfWeek() % 7 + 1), weekday);
    QCOMPARE(WeekdayName(date), weekday);
    QCOMPARE(MonthName(date.month()), month);
    QCOMPARE(MonthName(date.month(), true), shortMonth);
    // Numbers outside 1..7 for days and 1..12 for months give an empty name rather than failing.
    QVERIFY(WeekdayName(0).isEmpty());
    QVERIFY(WeekdayName(8).isEmpty());
    QVERIFY(MonthName(13).isEmpty());
}

void FormatsTest::longDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("shortText");   // as grids and documents show it
    // LongDate drops the day's leading zero and writes the month in lower case. DateText always
    // uses dd/MM/yyyy, and an invalid date gives empty text from both.
    QTest::newRow("day without leading zero") << QDate(2024, 3, 5) << "5 de março de 2024" << "05/03/2024";
    QTest::newRow("two-digit day") << QDate(2018, 12, 25) << "25 de dezembro de 2018" << "25/12/2018";
    QTest::newRow("one-digit month, two-digit day") << QDate(2024, 1, 13) << "13 de janeiro de 2024" << "13/01/2024";
    QTest::newRow("two-digit month, one-digit day") << QDate(2023, 11, 9) << "9 de novembro de 2023" << "09/11/2023";
    QTest::newRow("invalid") << QDate() << "" << "";
}

void FormatsTest::longDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QFETCH(QString, shortText);
    QCOMPARE(LongDate(date), expected);
    QCOMPARE(DateText(date), shortText);
}

void FormatsTest::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("roundedUp");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("currencyText");

    // RoundUp rounds toward positive infinity, so 3.01 becomes 4 but -2.5 becomes -2 and -0.001
    // becomes 0. The texts use '.' for thousands and ',' for decimals, rounded to two places.
    QTest::newRow("whole") << 3.0 << qint64(3) << "3,00" << "R$ 3,00";
    QTest::newRow("fraction") << 3.01 << qint64(4) << "3,01" << "R$ 3,01";
    QTest::newRow("thousands") << 1500.0 << qint64(1500) << "1.500,00" << "R$ 1.500,00";
    QTest::newRow("millions") << 1234567.891 << qint64(1234568) << "1.234.567,89" << "R$ 1.234.567,89";
    QTest::newRow("negative fraction") << -2.5 << qint64(-2) << "-2,50" << "(R$ 2,50)";
    QTest::newRow("negative thousands") << -1234.56 << qint64(-1234) << "-1.234,56" << "(R$ 1.234,56)";
    // ValueText keeps the minus sign on "-0,00", while CurrencyText shows "R$ 0,00" without
    // parentheses, as if the value had rounded to zero first.
    QTest::newRow("negative below a cent") << -0.001 << qint64(0) << "-0,00" << "R$ 0,00";
    QTest::newRow("zero") << 0.0 << qint64(0) << "0,00" << "R$ 0,00";
}

void FormatsTest::numbers()
{
    QFETCH(double, value);
    QFETCH(qint64, roundedUp);
    QFETCH(QString, valueText);
    QFETCH(QString, currencyText);
    QCOMPARE(RoundUp(value), roundedUp);
    QCOMPARE(ValueText(value), valueText);
    QCOMPARE(CurrencyText(value), currencyText);

    // The first argument is the whole and the second the part: 50 of 200 is 25%, and 2 of 3 is
    // 66.7, shown as 67%. A whole of zero gives 0% instead of a division by zero.
    QCOMPARE(PercentText(200, 50), QStringLiteral("25%"));
    QCOMPARE(PercentText(3, 2), QStringLiteral("67%"));
    QCOMPARE(PercentText(8, 1), QStringLiteral("13%"));  // 12.5 rounds up
    QCOMPARE(PercentText(0, 5), QStringLiteral("0%"));   // nothing to divide by
}

void FormatsTest::pickLists()
{
    const QStringList marital = MaritalStatusItems();
    // The list holds 11 entries, and passing true gives the same entries in upper case.
    QCOMPARE(marital.size(), 11);
    QCOMPARE(marital.first(), QStringLiteral("Solteiro"));
    QCOMPARE(marital.at(8), QStringLiteral("Viúvo"));
    QCOMPARE(marital.last(), QStringLiteral("União Estável"));
    QCOMPARE(MaritalStatusItems(true).last(), QStringLiteral("UNIÃO ESTÁVEL"));
    QCOMPARE(SexItems(), QStringList({"Masculino", "Feminino"}));
    QCOMPARE(SexItems(true), QStringList({"MASCULINO", "FEMININO"}));

    const QStringList states = StateItems(true);
    // The 27 abbreviations are not sorted by their own letters, as AP before AM shows.
    QCOMPARE(states.size(), 27);
    QCOMPARE(states.mid(0, 4), QStringList({"AC", "AL", "AP", "AM"}));
    QCOMPARE(states.mid(24), QStringList({"SP", "SE", "TO"}));
}

void FormatsTest::maskFor_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("storesLiterals");

    // The kind is matched regardless of case, and CGC gets the same mask as CNPJ. A mask's second
    // ';' part tells whether literals are stored: only DATA's "1" does. VALOR is a number format
    // with no ';' part, and an unknown or blank kind gives an empty mask.
    QTest::newRow("DATA") << "DATA" << "!99/99/9999;1; " << true;
    QTest::newRow("cpf in lower case") << "cpf" << "999\\.999\\.999\\-99;0; " << false;
    QTest::newRow("CNPJ") << "CNPJ" << "99\\.999\\.999\\/9999\\-00;0; " << false;
    QTest::newRow("CGC") << "Cgc" << "99\\.999\\.999\\/9999\\-00;0; " << false;
    QTest::newRow("CEP") << "CEP" << "99999\\-999;0; " << false;
    QTest::newRow("FONE") << "FONE" << "9999\\-9999;0; " << false;
    QTest::newRow("FONE9") << "fone9" << "99999\\-9999;0; " << false;
    QTest::newRow("NIT") << "NIT" << "9\\.999\\.999\\.999\\-0;0; " << false;
    QTest::newRow("PIS") << "PIS" << "999\\.99999\\.99\\-0;0; " << false;
    QTest::newRow("VALOR") << "VALOR" << "#,##0.00" << false;
    QTest::newRow("unknown") << "RG" << "" << false;
    QTest::newRow("blank") << "" << "" << false;
}

void FormatsTest::maskFor()
{
    QFETCH(QString, kind);
    QFETCH(QString, mask);
    QFETCH(bool, storesLiterals);
    QCOMPARE(MaskFor(kind), mask);
    QCOMPARE(MaskStoresLiterals(mask), storesLiterals);
}

void FormatsTest::qtInputMask_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("inputMask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // In Qt's input masks '9' demands a digit and '0' only permits one, so the conversion swaps
    // the two. The CNPJ mask ends "-00" and becomes "-99", making the last two digits required.
    // The date's leading '!' and each mask's middle part are dropped, and the blank after ';'
    // stays as the fill character.
    QTest::newRow("DATA") << "DATA" << "00/00/0000; " << "25032024" << "25/03/2024";
    QTest::newRow("CPF") << "CPF" << "000\\.000\\.000\\-00; " << "12345678909" << "123.456.789-09";
    QTest::newRow("CNPJ: last two required") << "CNPJ" << "00\\.000\\.000\\/0000\\-99; "
                                             << "11222333000181" << "11.222.333/0001-81";
    QTest::newRow("CEP") << "CEP" << "00000\\-000; " << "11010100" << "11010-100";
    QTest::newRow("FONE9") << "FONE9" << "00000\\-0000; " << "987654321" << "98765-4321";
    QTest::newRow("NIT") << "NIT" << "0\\.000\\.000\\.000\\-9; " << "12345678901" << "1.234.567.890-1";
    // VALOR's "#,##0.00" is a display format, not an input mask, so it converts to an empty mask
    // and the edit shows exactly what was typed.
    QTest::newRow("display format is no input mask") << "VALOR" << "" << "12" << "12";
    QTest::newRow("unknown kind") << "RG" << "" << "12" << "12";
}

void FormatsTest::qtInputMask()
{
    QFETCH(QString, kind);
    QFETCH(QString, inputMask);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(QtInputMaskFor(MaskFor(kind)), inputMask);

    // The shape the user sees once the digits are typed.
    QLineEdit edit;
    edit.setInputMask(inputMask);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), shown);
    // With an empty mask every text is acceptable, so the check only means something when a mask
    // is set.
    if (!inputMask.isEmpty())
        QVERIFY(edit.hasAcceptableInput());
}

void FormatsTest::documents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("validCpf");
    QTest::addColumn<bool>("validCnpj");

    // Text with no digits at all (empty, blanks, or the bare mask) passes both checks, so an
    // unfilled field is not rejected.
    QTest::newRow("empty") << "" << true << true;
    QTest::newRow("blanks") << "   " << true << true;
    QTest::newRow("mask without digits") << "   .   .   -  " << true << true;
    QTest::newRow("valid CPF") << "529.982.247-25" << true << false;
    QTest::newRow("valid CPF, digits only") << "52998224725" << true << false;
    QTest::newRow("CPF, first check digit wrong") << "529.982.247-35" << false << false;
    QTest::newRow("CPF, second check digit wrong") << "529.982.247-26" << false << false;
    // For 123456789 the digits weighted 10 down to 2 sum to 210, and 210 % 11 = 1 gives 11 - 1 =
    // 10, which becomes check digit 0. The second check weights 1234567890 from 11 down to 2 for
    // 255, and 255 % 11 = 2 gives 9.
    QTest::newRow("CPF with remainder 10") << "123.456.789-09" << true << false;
    QTest::newRow("repeated digits pass") << "111.111.111-11" << true << false;
    QTest::newRow("repeated digits, wrong check") << "111.111.111-12" << false << false;
    QTest::newRow("10 digits") << "5299822472" << false << false;
    // Digits past the eleventh are ignored, but fewer than eleven fail, and repeated digits are
    // not refused on their own.
    QTest::newRow("CPF digits beyond the 11th ignored") << "529982247259999" << true << false;
    QTest::newRow("valid CNPJ") << "11.222.333/0001-81" << false << true;
    QTest::newRow("CNPJ, first check digit wrong") << "11.222.333/0001-91" << false << false;
    QTest::newRow("CNPJ, second check digit wrong") << "11.222.333/0001-82" << false << false;
    // All zeros give weighted sums of zero, so every check digit works out to 0 and the text
    // passes both checks.
    QTest::newRow("zeros pass both") << "00.000.000/0000-00" << true << true;
    QTest::newRow("13 digits") << "1122233300018" << false << false;
}

void FormatsTest::documents()
{
    QFETCH(QString, text);
    QFETCH(bool, validCpf);
    QFETCH(bool, validCnpj);
    QCOMPARE(IsValidCPF(text), validCpf);
    QCOMPARE(IsValidCNPJ(text), validCnpj);
}

void FormatsTest::timeCompletion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty") << "" << "" << false;
    // One or two digits become the hour with ":00" added. With three digits the first two are the
    // hour and the third a single minute digit, so "125" becomes 12:05 and "830" becomes 83:00.
    QTest::newRow("one digit") << "8" << "08:00" << true;
    QTest::newRow("two digits") << "14" << "14:00" << true;
    QTest::newRow("three digits") << "830" << "83:00" << false;
    QTest::newRow("three digits, minute digit") << "125" << "12:05" << true;
    QTest::newRow("four digits") << "0830" << "08:30" << true;
    // Digits past the fourth are dropped. Completion never checks ranges: IsValidTimeOfDay alone
    // limits hours to 00 to 23 and minutes to 00 to 59, which rejects 24:00.
    QTest::newRow("five digits") << "08301" << "08:30" << true;
    QTest::newRow("already completed") << "08:30" << "08:30" << true;
    QTest::newRow("hour out of range") << "2575" << "25:75" << false;
    QTest::newRow("midnight") << "0000" << "00:00" << true;
    QTest::newRow("last minute") << "2359" << "23:59" << true;
    QTest::newRow("24 hours") << "2400" << "24:00" << false;
    QTest::newRow("minutes out of range") << "1060" << "10:60" << false;
}

void FormatsTest::timeCompletion()
{
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    QFETCH(bool, valid);
    QCOMPARE(CompleteTimeText(typed), completed);
    QCOMPARE(IsValidTimeOfDay(completed), valid);
}

void FormatsTest::amounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    // Empty text counts as an amount of 0. The text may have an "R$" prefix and blanks around it,
    // must use '.' groups of exactly three digits, and may end in ',' followed by one or two
    // decimals.
    QTest::newRow("empty is nothing to pay") << "" << true << 0.0;
    QTest::newRow("whole") << "150" << true << 150.0;
    QTest::newRow("as the box shows it") << "1.500,00" << true << 1500.0;
    QTest::newRow("thousands without decimals") << "1.500" << true << 1500.0;
    QTest::newRow("one decimal") << "150,5" << true << 150.5;
    QTest::newRow("with the currency sign") << "R$ 1.234,56" << true << 1234.56;
    QTest::newRow("surrounding blanks") << "  80,00 " << true << 80.0;
    // Twelve whole digits is the most accepted, and the row below shows thirteen being refused.
    QTest::newRow("largest") << "999.999.999.999,99" << true << 999999999999.99;
    // Signs, parentheses, exponents, letters, a '.' used as the decimal mark and three decimals
    // are all refused outright, never read as a partial value.
    QTest::newRow("exponent") << "1e308" << false << 0.0;
    QTest::newRow("upper-case exponent") << "1E3" << false << 0.0;
    QTest::newRow("negative") << "-5" << false << 0.0;
    QTest::newRow("negative in parentheses") << "(5)" << false << 0.0;
    QTest::newRow("plus sign") << "+5" << false << 0.0;
    QTest::newRow("letters") << "cem" << false << 0.0;
    QTest::newRow("misplaced thousands") << "1.50" << false << 0.0;
    QTest::newRow("decimal point instead of comma") << "150.5" << false << 0.0;
    QTest::newRow("three decimals") << "1,234" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("thirteen whole digits") << "1000000000000" << false << 0.0;
    QTest::newRow("digits inside words") << "R$ 15 reais" << false << 0.0;
}

void FormatsTest::amounts()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    // Starting at -1, a value no row can produce, shows whether a refused text wrote to the
    // output.
    double read = -1;
    QCOMPARE(ParseAmount(typed, &read), accepted);
    QCOMPARE(read, accepted ? value : -1.0);   // a refused text leaves the value alone
}

void FormatsTest::maskedTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("cpf") << "CPF" << "12345678901" << "123.456.789-01";
    QTest::newRow("cnpj") << "cnpj" << "12345678000190" << "12.345.678/0001-90";
    QTest::newRow("cep") << "CEP" << "80010000" << "80010-000";
    // Phone punctuation follows the digit count: ten digits split 4-4 after the area code, eleven
    // split 5-4, and eight have no area code.
    QTest::newRow("fixed line") << "FONE" << "4133334444" << "(41) 3333-4444";
    QTest::newRow("mobile") << "FONE" << "41999887766" << "(41) 99988-7766";
    QTest::newRow("number kept without area code") << "FONE" << "33334444" << "3333-4444";
    // A stored text whose digits do not fit the mask, or one that is already punctuated, is shown
    // as it is. A kind without a mask leaves the text untouched.
    QTest::newRow("short cpf as kept") << "CPF" << "1234" << "1234";
    QTest::newRow("cpf already punctuated") << "CPF" << "123.456.789-01" << "123.456.789-01";
    QTest::newRow("empty") << "CEP" << "" << "";
    QTest::newRow("no mask") << "RG" << "11222333" << "11222333";
}

void FormatsTest::maskedTexts()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(MaskedText(kind, stored), shown);
}

QUELVO_TEST(FormatsTest)
#include "formats_test.moc"
