/*
 * Loads the audit rows for a filter into an in-memory table and hands that table to the report
 * engine. Load must succeed before Export has rows to lay out.
 */
#include "app/auditreport.h"

#include "core/appglobals.h"
#include "data/tfxdac.h"
#include "reports/reportexpression.h"

bool AuditReport::Load(TfxDAC& module, const AuditFilter& filter, const QString& title)
{
    QStringList columns = AuditColumns();
    columns << QStringLiteral("USUARIO_NOME");
    m_rows.clear();
    m_rows.setColumns(columns);
    auto query = module.InstanciaQuery(QStringLiteral("Default"), true);
    // The query asks for one row more than the limit. Meeting a row after MaximumRows have already
    // been stored is how an oversized result is detected; the table is then cleared and false
    // returned.
    query->prepare(AuditSelect(filter, MaximumRows + 1));
    query->open();
    while (query->next()) {
        if (m_rows.rowCount() == MaximumRows) {
            m_rows.clear();
            return false;
        }
        QVariantList row;
        for (int i = 0; i < AuditColumns().size(); ++i)
            row << query->value(i);
        // Columns 1 and 2 are merged into the added USUARIO_NOME column as "id - name", or just
        // the id when the name is empty.
        const QString id = query->value(1).toString(), name = query->value(2).toString();
        row << (name.isEmpty() ? id : id + QStringLiteral(" - ") + name);
        m_rows.appendRow(row);
    }
    Report().LoadFromFile(ReportsFolder + QStringLiteral("Auditoria.fr3"));
    Report().SetVariable(QStringLiteral("Titulo"), QuotedReportLiteral(title));
    Report().SetDataSet(QStringLiteral("frxDBAuditoria"), &m_rows);
    return true;
}

QString AuditReport::Export(const QString& format, bool dialog, const QString& baseName)
{
    setAuditSubject({QStringLiteral("AUDITORIA"), QString(), QString()});
    return PrintPreview2(format, dialog, baseName, 0);
}
