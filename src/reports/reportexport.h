#pragma once
// Writers of a prepared report into files. Each writes the whole file or
// nothing: on failure the previous file (if any) is left as it was and the
// error text says why.
#include "reports/preparedreport.h"

#include <QString>

enum class ExportFormat { Pdf, Html, Xlsx, Rtf };

// The format's key and the extension its files get (".pdf", ".html", ".xls", ".rtf").
QString ExportKey(ExportFormat format);
QString ExportExtension(ExportFormat format);

bool ExportReport(ExportFormat format, const PreparedReport& report, const QString& fileName, QString* error);

bool ExportPdf(const PreparedReport& report, const QString& fileName, QString* error);
bool ExportHtml(const PreparedReport& report, const QString& fileName, QString* error);
bool ExportRtf(const PreparedReport& report, const QString& fileName, QString* error);
// An Office Open XML workbook with the items placed on a grid of rows and columns.
bool ExportXlsx(const PreparedReport& report, const QString& fileName, QString* error);
