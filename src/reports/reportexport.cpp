/*
 * Maps each export format to its key, extension and writer. Xlsx files get the key "xls", so their
 * extension is ".xls". The returns after each switch are reached only for a value outside the
 * enumeration: an empty key, or false with the error text left unset.
 */
#include "reports/reportexport.h"

QString ExportKey(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Xlsx:
        return QStringLiteral("xls");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    }
    return {};
}

QString ExportExtension(ExportFormat format)
{
    return u'.' + ExportKey(format);
}

bool ExportReport(ExportFormat format, const PreparedReport& report, const QString& fileName, QString* error)
{
    switch (format) {
    case ExportFormat::Pdf:
        return ExportPdf(report, fileName, error);
    case ExportFormat::Html:
        return ExportHtml(report, fileName, error);
    case ExportFormat::Xlsx:
        return ExportXlsx(report, fileName, error);
    case ExportFormat::Rtf:
        return ExportRtf(report, fileName, error);
    }
    return false;
}
