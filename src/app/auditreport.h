#pragma once
// The trail as a document: the rows of a filter laid out by the report engine
// from "Auditoria.fr3" and written as PDF or XLSX.
#include "data/auditquery.h"
#include "reports/memorytable.h"
#include "documents/tfxreports.h"

class TfxDAC;

class AuditReport : public TfxReports {
public:
    // Most rows one export takes; a wider filter is asked to be narrowed.
    static constexpr int MaximumRows = 50000;

    // Reads the rows; false (and nothing read) when there are more than MaximumRows.
    bool Load(TfxDAC& module, const AuditFilter& filter, const QString& title);
    int rowCount() const { return m_rows.rowCount(); }
    // "pdf" or "xls", with the export dialog when asked; the written file or empty.
    QString Export(const QString& format, bool dialog, const QString& baseName);

private:
    MemoryTable m_rows;
};
