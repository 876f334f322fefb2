/*
 * Formats identity numbers through a digit pattern and money in Brazilian style; ReceiptValor
 * relies on FormatMoney's sign to choose the parentheses.
 */
#include "core/printedformats.h"

#include <cmath>

QString DigitPattern(const QString& digits, const QString& pattern)
{
    QString result;
    result.reserve(pattern.size() + digits.size());
    int next = 0;
    for (const QChar c : pattern) {
        if (c == u'N')
            result += next < digits.size() ? digits.at(next++) : QChar(u' ');
        else
            result += c;
    }
    result += digits.mid(next);
    return result;
}

QString FormatCpf(const QString& digits)
{
    return DigitPattern(digits, QStringLiteral("NNN.NNN.NNN-NN"));
}

QString FormatCnpj(const QString& digits)
{
    return DigitPattern(digits, QStringLiteral("NN.NNN.NNN/NNNN-NN"));
}

QString FormatMoney(double value)
{
    // The absolute value is rounded to whole cents first: 1234567.891 gives 123456789 cents, whole
    // part "1234567", dots inserted from the right as "1.234.567", then ",89".
    const qint64 cents = std::llround(std::fabs(value) * 100.0);
    QString whole = QString::number(cents / 100);
    for (int pos = whole.size() - 3; pos > 0; pos -= 3)
        whole.insert(pos, u'.');
    // No minus sign when the amount rounds to zero cents, so -0.004 gives "0,00".
    const QString sign = value < 0 && cents != 0 ? QStringLiteral("-") : QString();
    return sign + whole + u',' + QStringLiteral("%1").arg(cents % 100, 2, 10, QChar(u'0'));
}

QString ReceiptValor(double fee)
{
    // A negative amount is written in parentheses, as accounts show it.
    const QString amount = QStringLiteral("R$ ") + FormatMoney(std::fabs(fee));
    // The parentheses follow FormatMoney's sign, so a negative fee that rounds to zero is shown as
    // "R$ 0,00".
    return FormatMoney(fee).startsWith(u'-') ? u'(' + amount + u')' : amount;
}
