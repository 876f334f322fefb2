/*
 * Brazilian text formats and checks built on fixed tables. Names, pick lists and mask texts are
 * looked up by position or kind, and amounts go out through BrazilianLocale and come in through a
 * pattern. The mask texts from MaskFor feed QtInputMaskFor, MaskStoresLiterals and MaskedText,
 * which all read the same pattern;literals;blank notation. The CPF and CNPJ checks share
 * CheckDigit over the digits kept by DigitsOnly.
 */
#include "core/formats.h"

#include "core/phonenumber.h"

#include <QRegularExpression>
#include <QTime>
#include <array>
#include <cmath>

namespace {

const std::array<const char*, 12> monthNames = {
    "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
    "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};

const std::array<const char*, 7> weekdayNames = {
    "Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};

const char* const maritalStatusText =
    "Solteiro#Solteira#Casado#Casada#Separado#Separada#Divorciado#Divorciada#Viúvo#Viúva#União Estável";
const char* const sexText = "Masculino#Feminino";
const char* const statesText =
    "AC#AL#AP#AM#BA#CE#DF#ES#GO#MA#MT#MS#MG#PA#PB#PR#PE#PI#RR#RO#RJ#RN#RS#SC#SP#SE#TO";

struct MaskEntry {
    const char* kind;
    const char* mask;
};

const std::array<MaskEntry, 10> masks = {{
    {"DATA", "!99/99/9999;1; "},
    {"CPF", "999\\.999\\.999\\-99;0; "},
    {"CNPJ", "99\\.999\\.999\\/9999\\-00;0; "},
    {"CGC", "99\\.999\\.999\\/9999\\-00;0; "},
    {"CEP", "99999\\-999;0; "},
    {"FONE", "9999\\-9999;0; "},
    {"FONE9", "99999\\-9999;0; "},
    {"NIT", "9\\.999\\.999\\.999\\-0;0; "},
    {"PIS", "999\\.99999\\.99\\-0;0; "},
    {"VALOR", "#,##0.00"},
}};

// Items are separated by "#"; upper-casing also changes accented letters, so "Viúvo" gives
// "VIÚVO".
QStringList PickList(const char* text, bool upper)
{
    const QString items = QString::fromUtf8(text);
    return (upper ? items.toUpper() : items).split(QLatin1Char('#'));
}

// Check digit of the Brazilian documents: (sum × 10) mod 11, where 10 counts as 0.
int CheckDigit(int sum)
{
    const int r = (sum * 10) % 11;
    return r == 10 ? 0 : r;
}

// Only meant for DigitsOnly output, whose characters are all '0'..'9'.
int DigitAt(const QString& digits, int index) { return digits.at(index).unicode() - '0'; }

} // namespace

const QLocale& BrazilianLocale()
{
    // Built once on first use; C++ makes the start-up of this static thread-safe.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QString PieceOf(const QString& text, int n, QChar separator)
{
    if (n < 1)
        return {};
    const QStringList pieces = text.split(separator);
    // "a;;b" gives "" for n = 2, "b" for 3 and empty for 4.
    return n <= pieces.size() ? pieces.at(n - 1) : QString();
}

QString ReverseText(const QString& text)
{
    QString reversed;
    reversed.reserve(text.size());
    for (auto it = text.crbegin(); it != text.crend(); ++it)
        reversed.append(*it);
    return reversed;
}

QString DigitsOnly(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

QString WithoutBackslash(const QString& path)
{
    QString result = path.trimmed();
    if (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString MonthName(int month, bool shortName)
{
    if (month < 1 || month > 12)
        return {};
    const QString name = QString::fromUtf8(monthNames[month - 1]);
    // "Março" gives "MAR".
    return shortName ? name.left(3).toUpper() : name;
}

QString WeekdayName(int day)
{
    if (day < 1 || day > 7)
        return {};
    return QString::fromUtf8(weekdayNames[day - 1]);
}

QString WeekdayName(const QDate& date)
{
    // QDate counts Monday 1 to Sunday 7, so % 7 + 1 turns Sunday into 1 and Monday into 2.
    return date.isValid() ? WeekdayName(date.dayOfWeek() % 7 + 1) : QString();
}

QString LongDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1 de %2 de %3")
        .arg(date.day())
        .arg(MonthName(date.month()).toLower())   // Portuguese writes month names in lower case
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString DateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TodayText() { return DateText(QDate::currentDate()); }

qint64 RoundUp(double value)
{
    const double whole = std::trunc(value);
    // 2.1 gives 3 and 4.0 stays 4; -1.5 truncates to -1, and its negative fraction adds nothing.
    return static_cast<qint64>(whole) + (value - whole > 0 ? 1 : 0);
}

QString PercentText(double whole, double part)
{
    // A zero total has no share of anything; show 0% instead of dividing by zero.
    const double percent = whole == 0 ? 0 : part * 100 / whole;
    // NaN or infinite inputs give a non-finite share, which is also shown as 0%; 50 of 200 gives
    // 25%.
    if (!std::isfinite(percent))
        return QStringLiteral("0%");
    return QString::number(qRound64(percent)) + QLatin1Char('%');
}

// 1234.567 gives "1.234,57": two decimals with group separators.
QString ValueText(double value) { return BrazilianLocale().toString(value, 'f', 2); }

QString CurrencyText(double value)
{
    const QString digits = ValueText(std::fabs(value));
    const QString amount = QStringLiteral("R$ ") + digits;
    // The zero test keeps tiny negatives that round to "0,00" from showing as "(R$ 0,00)".
    return value < 0 && digits != ValueText(0) ? QLatin1Char('(') + amount + QLatin1Char(')') : amount;
}

bool ParseAmount(const QString& text, double* value)
{
    // Either up to twelve plain digits, or one to three digits followed by one to three groups of
    // ".ddd", then an optional ",d" or ",dd".
    static const QRegularExpression amount(QStringLiteral("^(\\d{1,12}|\\d{1,3}(\\.\\d{3}){1,3})(,\\d{1,2})?$"));
    QString plain = text.trimmed();
    if (plain.startsWith(QStringLiteral("R$")))
        plain = plain.mid(2).trimmed();
    if (plain.isEmpty()) {
        *value = 0;
        // A text that was only "R$" is refused, while a truly blank text is 0.
        return !text.trimmed().startsWith(QStringLiteral("R$"));
    }
    if (!amount.match(plain).hasMatch())
        return false;
    plain.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = plain.toDouble(&ok);
    if (!ok)
        return false;
    *value = number;
    return true;
}

QStringList MaritalStatusItems(bool upper) { return PickList(maritalStatusText, upper); }
QStringList SexItems(bool upper) { return PickList(sexText, upper); }
QStringList StateItems(bool upper) { return PickList(statesText, upper); }

QString MaskFor(const QString& kind)
{
    const QString wanted = kind.toUpper();
    for (const MaskEntry& entry : masks) {
        if (wanted == QLatin1String(entry.kind))
            return QString::fromLatin1(entry.mask);
    }
    return {};
}

QString QtInputMaskFor(const QString& maskText)
{
    const QStringList sections = maskText.split(QLatin1Char(';'));
    const QString pattern = sections.value(0);
    // Only edit masks have the pattern;literals;blank shape. A display format
    // such as "#,##0.00" is not something to type into.
    if (pattern.isEmpty() || sections.size() < 2)
        return {};

    // Characters that mean something in a Qt input mask must be escaped to stay literal.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    QString result;
    // The CPF mask gives 000\.000\.000\-00 with a space as blank. The leading "!" of DATA is
    // dropped, and "/" stays a plain literal.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            // An escaped character keeps its backslash, so Qt treats it as a literal too; a lone
            // trailing backslash is dropped.
            if (++i < pattern.size())
                result += QLatin1Char('\\') + QString(pattern.at(i));
        } else if (c == QLatin1Char('9')) {
            result += QLatin1Char('0');  // digit that may stay blank
        } else if (c == QLatin1Char('0')) {
            result += QLatin1Char('9');  // digit that must be filled
        } else if (c == QLatin1Char('!')) {
            // Leading-blank trimming has no Qt counterpart; the value is read trimmed.
        } else if (qtSpecial.contains(c)) {
            result += QLatin1Char('\\') + QString(c);
        } else {
            result += c;
        }
    }
    const QString blank = sections.value(2);
    // Qt's blank character follows the last ';'. Only one character is taken, and a space is used
    // when none is given.
    result += QLatin1Char(';') + (blank.isEmpty() ? QStringLiteral(" ") : blank.left(1));
    return result;
}

bool MaskStoresLiterals(const QString& maskText)
{
    // Among the masks of MaskFor only DATA has "1" there; a text without ';', such as VALOR's,
    // gives false.
    return maskText.split(QLatin1Char(';')).value(1).trimmed() == QLatin1String("1");
}

QString MaskedText(const QString& kind, const QString& stored)
{
    const QString wanted = kind.toUpper();
    if (wanted == u"FONE" || wanted == u"FONE9")
        return PhoneText(stored);
    const QString pattern = MaskFor(wanted).section(QLatin1Char(';'), 0, 0);
    if (pattern.isEmpty() || wanted == u"DATA" || wanted == u"VALOR")
        return stored;
    const QString digits = stored.trimmed();
    QString shaped;
    qsizetype next = 0;
    // Escaped characters are copied, each 9 or 0 takes the next stored digit, and any other
    // pattern character is skipped. For example, CEP "01310100" gives "01310-100".
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            if (++i < pattern.size())
                shaped += pattern.at(i);
        } else if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            if (next >= digits.size() || !digits.at(next).isDigit())
                return stored;
            shaped += digits.at(next++);
        }
    }
    // Leftover digits also refuse the shape: nine digits for a CEP come back as stored.
    return next == digits.size() ? shaped : stored;
}

bool IsValidCPF(const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    const QString digits = DigitsOnly(text);
    if (digits.isEmpty())
        return true;
    if (digits.size() < 11)
        return false;

    // Punctuation does not matter because only the kept digits are weighed. The first check digit
    // uses weights 10 down to 2, and the second uses 11 down to 3 plus twice the first.
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += DigitAt(digits, i) * (10 - i);
    const int first = CheckDigit(sum);
    if (first != DigitAt(digits, 9))
        return false;

    sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += DigitAt(digits, i) * (11 - i);
    sum += first * 2;
    return CheckDigit(sum) == DigitAt(digits, 10);
}

bool IsValidCNPJ(const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    const QString digits = DigitsOnly(text);
    if (digits.isEmpty())
        return true;
    if (digits.size() < 14)
        return false;

    // The weights run 5..2 then 9..2 for the first digit, and 6..2 then 9..3, plus twice the first
    // digit, for the second.
    static const std::array<int, 12> firstWeights = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const std::array<int, 12> secondWeights = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};

    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += DigitAt(digits, i) * firstWeights[i];
    const int first = CheckDigit(sum);
    if (first != DigitAt(digits, 12))
        return false;

    sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += DigitAt(digits, i) * secondWeights[i];
    sum += first * 2;
    return CheckDigit(sum) == DigitAt(digits, 13);
}

QString CompleteTimeText(const QString& typed)
{
    const QString digits = DigitsOnly(typed);
    // "7" gives "07:00" and "08301" gives "08:30". The result is not checked as a time;
    // IsValidTimeOfDay does that.
    switch (digits.size()) {
    case 0:
        return {};
    case 1:
        return QLatin1Char('0') + digits + QStringLiteral(":00");
    case 2:
        return digits + QStringLiteral(":00");
    case 3:
        return digits.left(2) + QStringLiteral(":0") + digits.at(2);
    default:
        return digits.left(2) + QLatin1Char(':') + digits.mid(2, 2);
    }
}

bool IsValidTimeOfDay(const QString& text)
{
    if (text.size() != 5 || text.at(2) != QLatin1Char(':'))
        return false;
    // With length 5 and ':' at index 2, four digits means every other character is a digit.
    if (DigitsOnly(text).size() != 4)
        return false;
    // QTime rejects hours over 23 and minutes over 59, so "24:00" fails.
    return QTime(text.left(2).toInt(), text.mid(3, 2).toInt()).isValid();
}
