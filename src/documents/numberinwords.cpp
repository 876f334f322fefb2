/*
 * Spells out amounts in Portuguese by splitting the digits into five groups of three plus two
 * centavos digits, and writing each group through hundreds() and tens() with a scale word cut from
 * fixed-width tables. The joined text is then patched: a leading "um mil" becomes "mil", "mil e"
 * before a hundreds word loses its "e", and whole millions and above take "de reais". Both public
 * functions share groupLoop() and this clean-up; only the currency forms add "reais" and centavos.
 */
#include "documents/numberinwords.h"

#include <cmath>

namespace {

const char* const kUnits[] = {
    "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez",
    "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};

// Fixed-width word tables: one slot per digit, padded with blanks.
const QString kTens = QStringLiteral("vinte    trinta   quarenta cinquentasessenta setenta  oitenta  noventa  ");
const QString kHundreds = QStringLiteral(
    "cento       duzentos    trezentos   quatrocentosquinhentos  seiscentos  setecentos  oitocentos  novecentos  ");
// Singular and plural of trillions, billions, millions and thousands.
const QString kScales = QStringLiteral("trilhão  trilhões bilhão   bilhões  milhão   milhões  mil      mil      ");

const char* const kHundredWords[] = {"cento", "duzentos", "trezentos", "quatrocentos", "quinhentos",
                                     "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1-based start position in a fixed-width table, as the tables are laid out.
QString slot(const QString& table, int start, int width)
{
    return table.mid(start - 1, width).trimmed();
}

QString units(int n)
{
    return QString::fromUtf8(kUnits[n - 1]) + u' ';
}

QString tens(int n)
{
    if (n < 20)
        return units(n);
    const int t = n / 10;
    const int u = n % 10;
    // Each tens word fills 9 characters, starting with "vinte": for n = 47, t = 4 gives start 9 *
    // 4 - 17 = 19, the "quarenta" slot, and u = 7 adds "e sete ".
    QString text = slot(kTens, 9 * t - 17, 9) + u' ';
    if (u != 0)
        text += QStringLiteral("e ") + units(u);
    return text;
}

QString hundreds(int n)
{
    // Exactly 100 is "cem"; 101 to 199 use "cento", as in "cento e um".
    if (n == 100)
        return QStringLiteral("cem ");
    QString text;
    const int h = n / 100;
    const int rest = n % 100;
    if (h != 0)
        text += slot(kHundreds, 12 * h - 11, 12) + u' ';
    if (rest != 0) {
        if (!text.isEmpty())
            text += QStringLiteral("e ");
        text += tens(rest);
    }
    return text;
}

// Digits of the integer part followed by exactly two centavos digits.
QString groupLoop(QString digits)
{
    // Pads to 17 characters: 15 integer digits in five groups of three, then the two centavos
    // digits, which the loop never reads. For 1234.56, "123456" becomes "00000000000123456",
    // giving groups 000, 000, 000, 001 and 234.
    while (digits.size() <= 16)
        digits.prepend(u'0');
    QString result;
    for (int i = 1; i <= 5; ++i) {
        const int g = digits.mid(3 * i - 3, 3).toInt();
        if (g == 0)
            continue;
        if (!result.isEmpty())
            result += QStringLiteral(" e ");
        result += hundreds(g);
        // Groups 1 to 4 take a scale word, singular when the group is 1. Group 5 holds the units
        // and takes none. For 2000000, group 3 is 2 and reads slot 18 * 3 - 8 = 46, "milhões".
        if (i <= 4)
            result += slot(kScales, g == 1 ? 18 * i - 17 : 18 * i - 8, 9);
    }
    return result;
}

// "mil e duzentos" reads "mil duzentos" unless the text ends right there.
void dropAndAfterThousand(QString& text)
{
    for (const char* word : kHundredWords) {
        const QString w = QString::fromUtf8(word);
        text.replace(QStringLiteral("mil e ") + w, QStringLiteral("mil ") + w);
    }
}

QString collapseBlanks(QString text)
{
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text.trimmed();
}

} // namespace

QString CurrencyInWords(qint64 tenThousandths)
{
    if (tenThousandths <= 0)
        return QStringLiteral("***");
    const qint64 integerPart = tenThousandths / 10000;
    const int cents = int((tenThousandths % 10000) / 100);
    const QString digits = QString::number(integerPart) + QStringLiteral("%1").arg(cents, 2, 10, QChar(u'0'));

    QString result = groupLoop(digits);
    if (!result.isEmpty())
        result += integerPart == 1 ? QStringLiteral("real ") : QStringLiteral(" reais ");
    if (cents != 0) {
        if (!result.isEmpty())
            result += QStringLiteral(" e ");
        result += cents == 1 ? QStringLiteral("um centavo") : tens(cents) + QStringLiteral("centavos");
    }

    result = collapseBlanks(result);
    // For 1234.56 the text here is "um mil e duzentos e trinta e quatro reais e cinquenta e seis
    // centavos". This step and dropAndAfterThousand() turn it into "mil duzentos e trinta e quatro
    // reais e cinquenta e seis centavos".
    if (result.startsWith(QStringLiteral("um mil ")))
        result.replace(QStringLiteral("um mil"), QStringLiteral("mil"));
    // With no centavos, and a hundreds word or "mil" closing the amount, the text is final: 1200
    // stays "mil e duzentos reais".
    if (result.endsWith(QStringLiteral("tos reais")) || result.endsWith(QStringLiteral("mil reais")))
        return result;
    dropAndAfterThousand(result);
    // An integer part of whole millions or more takes "de": 2000000 reads "dois milhões de reais".
    result.replace(QStringLiteral("ão reais"), QStringLiteral("ão de reais"));
    result.replace(QStringLiteral("ões reais"), QStringLiteral("ões de reais"));
    return result;
}

QString CurrencyInWords(double reais)
{
    // Scaled to ten-thousandths and rounded to the nearest: 12.345 becomes 123450 and reads as 12
    // reais and 34 centavos.
    return CurrencyInWords(qint64(std::llround(reais * 10000.0)));
}

QString IntegerInWords(qint64 number)
{
    if (number <= 0)
        return QStringLiteral("***");
    // Two zero centavos digits give groupLoop() its usual layout; 365 reads "trezentos e sessenta
    // e cinco".
    QString result = collapseBlanks(groupLoop(QString::number(number) + QStringLiteral("00")));
    // Drops the "um " of one thousand, whether alone or followed by more words.
    if (result.startsWith(QStringLiteral("um mil ")) || result == QStringLiteral("um mil"))
        result.remove(0, 3);
    if (result.endsWith(QStringLiteral("tos")) || result.endsWith(QStringLiteral("mil")))
        return result;
    dropAndAfterThousand(result);
    return result;
}
