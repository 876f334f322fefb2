/*
 * Shapes Brazilian phone digits for display and while typing, places the cursor in the typed
 * shape, and checks a number before it is kept. LocalPart builds the hyphenated local part that
 * both shaping functions use.
 */
#include "core/phonenumber.h"

#include "core/formats.h"

namespace {

// dddd-dddd or ddddd-ddddd: the last four digits after the hyphen.
QString LocalPart(const QString& digits)
{
    if (digits.size() <= 4)
        return digits;
    // Up to 8 digits the hyphen follows the fourth digit ("33334" gives "3333-4"); from 9 on it
    // precedes the last four ("999887766" gives "99988-7766").
    const qsizetype split = digits.size() <= 8 ? 4 : digits.size() - 4;
    return digits.left(split) + QLatin1Char('-') + digits.mid(split);
}

} // namespace

QString PhoneText(const QString& stored)
{
    const QString digits = DigitsOnly(stored);
    if (digits.size() != stored.trimmed().size())
        return stored;   // something else than digits: shown as it was kept
    switch (digits.size()) {
    case 8:
    case 9:
        return LocalPart(digits);
    case 10:
    case 11:
        return QStringLiteral("(%1) %2").arg(digits.left(2), LocalPart(digits.mid(2)));
    default:
        return stored;
    }
}

QString PhoneTypingText(const QString& typed)
{
    const QString digits = DigitsOnly(typed).left(PhoneMaxDigits);
    if (digits.isEmpty())
        return {};
    if (digits.size() <= 2)
        return QLatin1Char('(') + digits;
    // Example: typed "4133334" gives "(41) 3333-4"; digits past the eleventh were already dropped
    // above.
    return QStringLiteral("(%1) %2").arg(digits.left(2), LocalPart(digits.mid(2)));
}

int PhoneCursorAfterDigits(const QString& shaped, int digitsBefore)
{
    if (digitsBefore <= 0)
        return shaped.startsWith(QLatin1Char('(')) ? 1 : 0;
    int seen = 0;
    for (int i = 0; i < shaped.size(); ++i) {
        if (shaped.at(i).isDigit() && ++seen == digitsBefore) {
            // After the area code the cursor goes past ") ", where the next digit lands.
            int position = i + 1;
            // In "(41) 9998", two digits place the cursor at 3, then ")" and the blank are
            // skipped, giving 5.
            while (seen == 2 && position < shaped.size() && !shaped.at(position).isDigit())
                ++position;
            return position;
        }
    }
    // When the text holds fewer digits than digitsBefore, the cursor goes to the end.
    return int(shaped.size());
}

bool IsAcceptablePhone(const QString& digits)
{
    if (digits.isEmpty())
        return true;
    if (digits.size() != DigitsOnly(digits).size())
        return false;
    if (digits.size() != 10 && digits.size() != 11)
        return false;
    if (digits.at(0) == QLatin1Char('0') || digits.at(1) == QLatin1Char('0'))
        return false;
    // An 11-digit number needs 9 as its third character, the first one after the area code.
    return digits.size() == 10 || digits.at(2) == QLatin1Char('9');
}
