#pragma once
// Display of a data-set value or variable inside a report text. Formats:
// empty (dates dd/MM/yyyy, date-times dd/MM/yyyy hh:mm:ss, numbers with ","),
// "money" (R$ 1.234,50), "0.00" (1.234,50), "cpf", "cnpj", or a date pattern
// such as "dd/MM/yyyy hh:mm".
#include <QString>
#include <QVariant>

// Throws ReportError when a date pattern meets a value that is not a date.
QString FormatReportValue(const QVariant& value, const QString& format);

// Reads a stored date or date-time: QDate/QDateTime values, or texts
// "dd/MM/yyyy", "dd/MM/yyyy hh:mm[:ss]" and ISO dates. Invalid when it is none.
QDateTime ReportDateTime(const QVariant& value);
