/*
 * Checks the phone number helpers through data rows: one shape for a stored number, one for digits
 * while they are typed, the caret position after a count of digits in shaped text, and whether a
 * digit string is accepted. In the rows, the stored shape formats eight to eleven digits and
 * returns any other input as given, apart from outer blanks. The typing shape always groups from a
 * two-digit area code. Each typing shape must come back unchanged when shaped again.
 */
#include "core/phonenumber.h"

#include "testregistry.h"

#include <QTest>

class PhoneNumberTest : public QObject {
    Q_OBJECT
private slots:
    void shapes_data();
    void shapes();
    void caretWhileTyping_data();
    void caretWhileTyping();
    void acceptance_data();
    void acceptance();
};

void PhoneNumberTest::shapes_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("shown");    // a stored number
    QTest::addColumn<QString>("typing");   // the same digits while being typed

    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("first digit") << "4" << "4" << "(4";
    QTest::newRow("area code") << "41" << "41" << "(41";
    QTest::newRow("after the area code") << "419" << "419" << "(41) 9";
    QTest::newRow("four local digits") << "413333" << "413333" << "(41) 3333";
    // Eight digits are stored as a local number, but while typing the first two are taken as the
    // area code, giving (33) 3344-44.
    QTest::newRow("eight digits") << "33334444" << "3333-4444" << "(33) 3344-44";
    QTest::newRow("nine digits") << "999887766" << "99988-7766" << "(99) 9887-766";
    QTest::newRow("fixed line") << "4133334444" << "(41) 3333-4444" << "(41) 3333-4444";
    QTest::newRow("mobile") << "41999887766" << "(41) 99988-7766" << "(41) 99988-7766";
    QTest::newRow("kept with blanks around") << " 4133334444  " << "(41) 3333-4444" << "(41) 3333-4444";
    QTest::newRow("eight digits with blanks") << "33334444 " << "3333-4444" << "(33) 3344-44";
    // A blank between digits keeps the stored shape from applying, so the text comes back as it
    // was. The typing shape ignores the blank and shapes all ten digits.
    QTest::newRow("blanks inside stay as kept") << "4133 334444" << "4133 334444" << "(41) 3333-4444";
    // Twelve digits are not shaped when stored, while the typing shape stops at the eleven digits
    // of a mobile number and drops the rest.
    QTest::newRow("more than a mobile") << "419998877661" << "419998877661" << "(41) 99988-7766";
}

void PhoneNumberTest::shapes()
{
    QFETCH(QString, digits);
    QFETCH(QString, shown);
    QFETCH(QString, typing);
    QCOMPARE(PhoneText(digits), shown);
    QCOMPARE(PhoneTypingText(digits), typing);
    QCOMPARE(PhoneTypingText(typing), typing);   // shaping again changes nothing
}

void PhoneNumberTest::caretWhileTyping_data()
{
    QTest::addColumn<QString>("shaped");
    QTest::addColumn<int>("digitsBefore");
    QTest::addColumn<int>("caret");

    QTest::newRow("nothing typed") << "" << 0 << 0;
    QTest::newRow("before the first digit") << "(41) 3333-4444" << 0 << 1;
    QTest::newRow("inside the area code") << "(41) 3333-4444" << 1 << 2;
    // The caret skips the closing bracket and its blank, so after two digits it sits at index 5,
    // just before the first local digit.
    QTest::newRow("after the area code, past its bracket") << "(41) 3333-4444" << 2 << 5;
    // With nothing after the area code, the caret stops at the end of the text, 3, and does not
    // pass a bracket that is not there.
    QTest::newRow("area code alone") << "(41" << 2 << 3;
    QTest::newRow("first local digit") << "(41) 3333-4444" << 3 << 6;
    // Six digits put the caret at 9, before the hyphen. The seventh digit moves it past the hyphen
    // and that digit, to 11.
    QTest::newRow("before the hyphen") << "(41) 3333-4444" << 6 << 9;
    QTest::newRow("after the hyphen") << "(41) 3333-4444" << 7 << 11;
    QTest::newRow("last digit") << "(41) 99988-7766" << 11 << 15;
    // Asking for more digits than the text holds puts the caret at its end, 6 for "(41) 9".
    QTest::newRow("more than there are") << "(41) 9" << 5 << 6;
}

void PhoneNumberTest::caretWhileTyping()
{
    QFETCH(QString, shaped);
    QFETCH(int, digitsBefore);
    QFETCH(int, caret);
    QCOMPARE(PhoneCursorAfterDigits(shaped, digitsBefore), caret);
}

void PhoneNumberTest::acceptance_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("accepted");

    // An empty number is accepted.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("fixed line") << "4133334444" << true;
    QTest::newRow("mobile") << "41999887766" << true;
    QTest::newRow("eight digits typed") << "33334444" << false;
    QTest::newRow("nine digits") << "999887766" << false;
    // An eleven-digit number whose first digit after the area code is not 9 is refused.
    QTest::newRow("mobile without its 9") << "41899887766" << false;
    // An area code with a zero in either place is refused.
    QTest::newRow("area code with zero") << "0133334444" << false;
    QTest::newRow("area code ending in zero") << "4033334444" << false;
    QTest::newRow("twelve digits") << "419998877661" << false;
    QTest::newRow("punctuation is not digits") << "(41) 3333-4444" << false;
}

void PhoneNumberTest::acceptance()
{
    QFETCH(QString, digits);
    QFETCH(bool, accepted);
    QCOMPARE(IsAcceptablePhone(digits), accepted);
}

QUELVO_TEST(PhoneNumberTest)
#include "phonenumber_test.moc"
