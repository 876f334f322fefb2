/*
 * Checks the helpers that turn program values and typed text into SQL literals for statements:
 * strings in apostrophes, timestamps and dates, integers, and numbers with a fixed count of
 * decimals. Each helper has a table of exact outputs. Input that can't become a valid value gives
 * the word null, except number text, which may throw std::invalid_argument. A last test passes a
 * list of hostile texts through every helper that takes text, and checks with a regular expression
 * that each result is a single literal.
 */
#include "core/sqlliterals.h"

#include "testregistry.h"

#include <QRegularExpression>
#include <QTest>
#include <limits>
#include <stdexcept>

namespace {

// One literal and nothing else: the word null, a number, or a string in
// apostrophes whose inner apostrophes all come in pairs.
bool IsOneLiteral(const QString& sql)
{
    // Anchored at both ends, so a literal followed by anything, such as ' or 1=1, fails to match.
    // The string branch admits an apostrophe only as a doubled pair, so a lone inner one is
    // rejected. Being static, the pattern is built once.
    static const QRegularExpression literal(
        QStringLiteral(R"(^(null|[+-]?[0-9]+(\.[0-9]*)?|'([^']|'')*')$)"));
    return literal.match(sql).hasMatch();
}

// Texts that try to close a string, add a condition, chain a statement or comment out the rest,
// and forms that look numeric without being plain decimal digits: an exponent, hexadecimal, and
// digits of another script. One entry hides a NUL before its tail, and one puts a backslash before
// an apostrophe.
const QStringList hostileTexts = {
    QStringLiteral("O'Brien"),
    QStringLiteral("1 or 1=1"),
    QStringLiteral("'; drop table PACIENTE; --"),
    QStringLiteral("1; delete from USUARIO"),
    QStringLiteral("''"),
    QStringLiteral("'"),
    QStringLiteral("25/03/2024' or '1'='1"),
    QStringLiteral("12' || '3"),
    QString(QStringLiteral("a")) + QChar(u'\0') + QStringLiteral("' or 1=1 --"),
    QStringLiteral("\\' or 1=1 --"),
    QStringLiteral("1e5"),
    QStringLiteral("0x1F"),
    QStringLiteral("١٢"),
};

} // namespace

class SqlLiteralsTest : public QObject {
    Q_OBJECT
private slots:
    void sqlString_data();
    void sqlString();
    void dates_data();
    void dates();
    void dateFromText_data();
    void dateFromText();
    void integerOrNull_data();
    void integerOrNull();
    void number_data();
    void number();
    void numberFromText_data();
    void numberFromText();
    void numberFromTextRejectsGarbage_data();
    void numberFromTextRejectsGarbage();
    void hostileTextStaysOneLiteral_data();
    void hostileTextStaysOneLiteral();
};

void SqlLiteralsTest::sqlString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "Maria" << "'Maria'";
    QTest::newRow("empty") << "" << "''";
    QTest::newRow("apostrophe doubled") << "O'Brien" << "'O''Brien'";
    QTest::newRow("only apostrophes") << "''" << "''''''";
    QTest::newRow("closing attempt") << "'; drop table PACIENTE; --" << "'''; drop table PACIENTE; --'";
    QTest::newRow("accents kept") << "João D'Ávila" << "'João D''Ávila'";
    // A backslash has no escaping role here, so the apostrophe after it is still doubled.
    QTest::newRow("backslash is ordinary") << "C:\\'x" << "'C:\\''x'";
    // A NUL character is removed, not written into the literal.
    QTest::newRow("NUL dropped") << QString(QStringLiteral("a")) + QChar(u'\0') + QStringLiteral("b") << "'ab'";
}

void SqlLiteralsTest::sqlString()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SqlString(text), expected);
}

void SqlLiteralsTest::dates_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("timestamp");
    QTest::addColumn<QString>("date");

    // A timestamp literal is written month first with seconds, while a date literal uses
    // day.month.year with dots. Both keep leading zeros.
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 25), QTime(14, 30)) << "'03/25/2024 14:30:00'"
                               << "'25.03.2024'";
    QTest::newRow("midnight, one-digit day") << QDateTime(QDate(2024, 1, 5), QTime(0, 0, 7))
                                             << "'01/05/2024 00:00:07'" << "'05.01.2024'";
    QTest::newRow("invalid") << QDateTime() << "null" << "null";
    // A year past 9999 gives null, the same as an invalid value.
    QTest::newRow("year beyond 9999") << QDateTime(QDate(10000, 1, 1), QTime(0, 0)) << "null" << "null";
}

void SqlLiteralsTest::dates()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, timestamp);
    QFETCH(QString, date);
    QCOMPARE(SqlTimestamp(value), timestamp);
    QCOMPARE(SqlDate(value.date()), date);
}

void SqlLiteralsTest::dateFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("date") << "25/03/2024" << "'25.03.2024'";
    QTest::newRow("leap day") << "29/02/2024" << "'29.02.2024'";
    QTest::newRow("no such day") << "31/02/2024" << "null";
    QTest::newRow("not a leap year") << "29/02/2023" << "null";
    // A day and month without leading zeros are accepted and padded in the output.
    QTest::newRow("without leading zeros") << "5/3/2024" << "'05.03.2024'";
    QTest::newRow("empty") << "" << "null";
    // An empty date mask, only separators and blanks, gives null like empty text.
    QTest::newRow("empty date mask") << "  /  /    " << "null";
    // Text is read only as day/month/year, so month 25 fails and gives null; the parts are not
    // swapped.
    QTest::newRow("month first") << "03/25/2024" << "null";
    QTest::newRow("ISO text") << "2024-03-25" << "null";
    // The whole text must be a date; a trailing tail gives null, not the date part.
    QTest::newRow("with a tail") << "25/03/2024' or '1'='1" << "null";
}

void SqlLiteralsTest::dateFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SqlDateFromText(text), expected);
}

void SqlLiteralsTest::integerOrNull_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("number") << "42" << "42";
    QTest::newRow("negative") << "-7" << "-7";
    // An accepted integer comes back in its own spelling after trimming, keeping a plus sign and
    // leading zeros.
    QTest::newRow("plus sign") << "+7" << "+7";
    QTest::newRow("leading zeros") << "007" << "007";
    QTest::newRow("surrounding blanks") << " 12 " << "12";
    // The range is that of a 32-bit signed integer: its smallest value passes, and one past its
    // largest gives null.
    QTest::newRow("smallest integer") << "-2147483648" << "-2147483648";
    QTest::newRow("beyond integer") << "2147483648" << "null";
    QTest::newRow("empty") << "" << "null";
    QTest::newRow("blank") << "   " << "null";
    QTest::newRow("condition") << "1 or 1=1" << "null";
    QTest::newRow("second statement") << "1; delete from USUARIO" << "null";
    QTest::newRow("decimal") << "12.5" << "null";
    QTest::newRow("exponent") << "1e3" << "null";
    QTest::newRow("hexadecimal") << "0x1F" << "null";
    QTest::newRow("sign only") << "-" << "null";
    QTest::newRow("double sign") << "--1" << "null";
    QTest::newRow("comment tail") << "1--" << "null";
    // Only ASCII digits count as digits.
    QTest::newRow("other script digits") << "١٢" << "null";
}

void SqlLiteralsTest::integerOrNull()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SqlIntegerOrNull(text), expected);
}

void SqlLiteralsTest::number_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fee") << 150.0 << 2 << "150.00";
    // The output has no thousands grouping and a point before the decimals.
    QTest::newRow("no grouping") << 1234567.5 << 2 << "1234567.50";
    QTest::newRow("negative") << -0.5 << 1 << "-0.5";
    QTest::newRow("no decimals") << 1500.0 << 0 << "1500";
    QTest::newRow("rounded") << 2.26 << 1 << "2.3";
    // A negative count of decimals is taken as zero.
    QTest::newRow("negative decimals count as none") << 7.0 << -1 << "7";
    // Non-finite values give null, since no number literal can hold them.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2 << "null";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << "null";
}

void SqlLiteralsTest::number()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(SqlNumber(value, decimals), expected);
}

void SqlLiteralsTest::numberFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // Typed text uses points for grouping and a comma for decimals, and letters and symbols such
    // as R$ are dropped, so R$ 1.500,00 gives 1500.00.
    QTest::newRow("currency") << "R$ 1.500,00" << 2 << "1500.00";
    QTest::newRow("one decimal") << "1.234,5" << 2 << "1234.50";
    // Text with no digits gives zero with the requested decimals, not null.
    QTest::newRow("empty") << "" << 2 << "0.00";
    QTest::newRow("empty, three decimals") << "" << 3 << "0.000";
    QTest::newRow("only letters") << "abc" << 2 << "0.00";
    QTest::newRow("negative") << "-12,5" << 2 << "-12.50";
    // An exponent letter is kept, so 1E3 reads as 1000.
    QTest::newRow("exponent") << "1E3" << 2 << "1000.00";
    QTest::newRow("rounded to the decimals") << "2,6" << 0 << "3";
    // Dropping non-numeric characters joins the digits of 1 or 1=1 into 111, a single number.
    QTest::newRow("digits of a condition") << "1 or 1=1" << 0 << "111";
}

void SqlLiteralsTest::numberFromText()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(SqlNumberFromText(text, decimals), expected);
}

void SqlLiteralsTest::numberFromTextRejectsGarbage_data()
{
    QTest::addColumn<QString>("text");
    // Text that still can't be read once stripped throws instead of giving a value: several
    // commas, a sign with no digits, comment dashes, or an exponent alone.
    QTest::newRow("several commas") << "1,2,3";
    QTest::newRow("sign only") << "R$ -";
    QTest::newRow("comment dashes") << "'; drop table PACIENTE; --";
    QTest::newRow("exponent only") << "E";
}

void SqlLiteralsTest::numberFromTextRejectsGarbage()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SqlNumberFromText(text, 2));
}

void SqlLiteralsTest::hostileTextStaysOneLiteral_data()
{
    QTest::addColumn<QString>("text");
    // The text itself names the row, so a failing row shows the input that broke out.
    for (const QString& text : hostileTexts)
        QTest::newRow(qPrintable(text)) << text;
}

void SqlLiteralsTest::hostileTextStaysOneLiteral()
{
    QFETCH(QString, text);
    // The message shows the literal produced, so a failure shows what would have gone into a
    // statement.
    QVERIFY2(IsOneLiteral(SqlString(text)), qPrintable(SqlString(text)));
    QVERIFY2(IsOneLiteral(SqlDateFromText(text)), qPrintable(SqlDateFromText(text)));
    QVERIFY2(IsOneLiteral(SqlIntegerOrNull(text)), qPrintable(SqlIntegerOrNull(text)));
    // Throwing is an accepted outcome for number text, so only a returned value is checked.
    try {
        const QString number = SqlNumberFromText(text, 2);
        QVERIFY2(IsOneLiteral(number), qPrintable(number));
    } catch (const std::invalid_argument&) {
        // refused outright: nothing reaches the statement
    }
}

QUELVO_TEST(SqlLiteralsTest)
#include "sqlliterals_test.moc"
