/*
 * Turns a report value into display text for a named format, reading strings as Brazilian-style
 * numbers or as dates in a few fixed patterns when the format needs one. Number and date formats
 * throw ReportError on values they cannot read, while null values and empty strings give empty
 * text.
 */
#include "reports/reportvalueformat.h"

#include "core/printedformats.h"
#include "reports/reporterror.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {

const QLocale& brazil()
{
    // One locale is built on first use and shared by every call, so date patterns get Portuguese
    // month and day names.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QString plainNumber(double value)
{
    // Ten fixed decimals, then trailing zeros and a bare point are cut, then the decimal becomes a
    // comma: 2.5 gives "2.5000000000", then "2.5", then "2,5", and 3.0 gives "3".
    QString text = QString::number(value, 'f', 10);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    text.replace(u'.', u',');
    return text;
}

bool isDatePattern(const QString& format)
{
    return format.contains(u'd') || format.contains(u'M') || format.contains(u'y') || format.contains(u'h')
           || format.contains(u'H') || format.contains(u'm');
}

double numberOf(const QVariant& value, bool* ok)
{
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        // A comma marks the Brazilian form, so dots are thousands separators: "1.234,50" becomes
        // "1234.50" and reads as 1234.5.
        if (text.contains(u','))
            text = text.remove(u'.').replace(u',', u'.');
        return text.toDouble(ok);
    }
    return value.toDouble(ok);
}

} // namespace

QDateTime ReportDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QDateTime:
        return value.toDateTime();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    // Patterns are tried in order and the first valid parse wins: "05/03/2024 14:30" fails the
    // first two and matches "dd/MM/yyyy hh:mm".
    for (const char* pattern : {"dd/MM/yyyy", "dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "yyyy-MM-dd",
                                "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss"}) {
        const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(pattern));
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

QString FormatReportValue(const QVariant& value, const QString& format)
{
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return {};
    if (format.isEmpty()) {
        switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        case QMetaType::Double:
        case QMetaType::Float:
            return plainNumber(value.toDouble());
        default:
            return value.toString();
        }
    }
    // These checks must come before isDatePattern, because "money" contains 'm' and 'y' and would
    // otherwise count as a date pattern.
    if (format == u"money" || format == u"0.00") {
        bool ok = false;
        const double number = numberOf(value, &ok);
        if (!ok)
            throw ReportError(QStringLiteral("'%1' não é um valor numérico válido").arg(value.toString()));
        return format == u"money" ? ReceiptValor(number) : FormatMoney(number);
    }
    if (format == u"cpf")
        return FormatCpf(value.toString());
    if (format == u"cnpj")
        return FormatCnpj(value.toString());
    if (isDatePattern(format)) {
        const QDateTime moment = ReportDateTime(value);
        if (!moment.isValid())
            throw ReportError(QStringLiteral("'%1' não é uma data válida").arg(value.toString()));
        return brazil().toString(moment, format);
    }
    // A format with none of the date letters and no known name shows the value as plain text.
    return value.toString();
}
