/*
 * Turns values into SQL literal text. Strings are quoted with apostrophes doubled, and dates and
 * timestamps become quoted text, or null outside years 1..9999. Integers and numbers are written
 * unquoted once checked. The text forms are parsed first and then handed to the typed helpers.
 */
#include "core/sqlliterals.h"

#include "core/formats.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

const QString sqlNull = QStringLiteral("null");

// Firebird dates run from year 1 to year 9999.
bool InDatabaseRange(const QDate& date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

// Only text that is already escaped or built from a fixed date format comes here; nothing in this
// function doubles apostrophes.
QString Quoted(const QString& safeText) { return QLatin1Char('\'') + safeText + QLatin1Char('\''); }

} // namespace

QString SqlString(const QString& text)
{
    QString escaped = text;
    // A NUL would cut the statement short inside the literal.
    escaped.remove(QChar(u'\0'));
    // Doubling is the only escape the literal needs: O'Neil gives 'O''Neil'.
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return Quoted(escaped);
}

QString SqlTimestamp(const QDateTime& value)
{
    if (!value.isValid() || !InDatabaseRange(value.date()))
        return sqlNull;
    return Quoted(value.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")));
}

QString SqlDate(const QDate& value)
{
    if (!InDatabaseRange(value))
        return sqlNull;
    return Quoted(value.toString(QStringLiteral("dd.MM.yyyy")));
}

QString SqlDateFromText(const QString& text)
{
    return SqlDate(QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy")));
}

QString SqlIntegerOrNull(const QString& text)
{
    // ASCII digits only: \d would also take other scripts' digits.
    static const QRegularExpression integerPattern(QStringLiteral("^[+-]?[0-9]+$"));
    const QString candidate = text.trimmed();
    if (!integerPattern.match(candidate).hasMatch())
        return sqlNull;
    bool ok = false;
    // The pattern accepts any length, so toInt decides whether the value fits 32 bits: 99999999999
    // gives null. On success the trimmed text is returned as typed, sign and leading zeros
    // included.
    candidate.toInt(&ok);
    return ok ? candidate : sqlNull;
}

QString SqlNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return sqlNull;
    return QString::number(value, 'f', qMax(0, decimals));
}

QString SqlNumberFromText(const QString& text, int decimals)
{
    const QChar decimalPoint = BrazilianLocale().decimalPoint().at(0);
    QString kept;
    // Characters other than digits, minus, E and the locale's decimal point are dropped, such as
    // currency signs and spaces.
    for (const QChar c : text) {
        if (c == QLatin1Char('-') || c == QLatin1Char('E') || c == decimalPoint
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept.append(c);
    }
    kept.replace(decimalPoint, QLatin1Char(','));

    const int places = qMax(0, decimals);
    // Text with no kept characters at all, such as "R$", also lands here: with decimals 2 it gives
    // 0.00.
    if (kept.isEmpty())
        return QStringLiteral("0.") + QString(places, QLatin1Char('0'));

    bool ok = false;
    const double value = BrazilianLocale().toDouble(kept, &ok);
    if (!ok || !std::isfinite(value)) {
        throw std::invalid_argument(
            QStringLiteral("\"%1\" não é um valor numérico válido").arg(text).toStdString());
    }
    return SqlNumber(value, places);
}
