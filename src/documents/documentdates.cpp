/*
 * Parses the dates that documents carry and turns a date text into the first or last second of
 * that day, for listing documents over a period. A bad non-empty text throws ReportError; an empty
 * one falls back to the stored epoch.
 */
#include "documents/documentdates.h"

#include "documents/documentrecord.h"
#include "reports/reporterror.h"

#include <QTime>

namespace {

// The date-time value 0 of the stored documents' epoch.
const QDate ZeroDate(1899, 12, 30);

QDateTime PeriodBound(const QString& dateText, const QTime& time)
{
    // Only an empty or blank text becomes the zero date; any other text goes through DocumentDate
    // and throws if it is not a date.
    const QDate date = dateText.trimmed().isEmpty() ? ZeroDate : DocumentDate(dateText);
    return QDateTime(date, time);
}

} // namespace

QDate DocumentDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        date = QDate::fromString(trimmed, QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        throw ReportError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return date;
}

QDate DocumentDate(const QVariant& value)
{
    // A date or date-time is used only when valid. Any other value, including an invalid date,
    // goes through its text form and throws if that text is not a date.
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime().date();
    return DocumentDate(DocumentValueText(value));
}

QDateTime PeriodStart(const QString& dateText)
{
    return PeriodBound(dateText, QTime(0, 0, 0));
}

QDateTime PeriodEnd(const QString& dateText)
{
    return PeriodBound(dateText, QTime(23, 59, 59));
}
