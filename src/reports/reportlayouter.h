#pragma once
// Lays a template's bands out into pages of positioned items.
#include "reports/preparedreport.h"
#include "reports/reportdataset.h"
#include "reports/reporttemplate.h"

#include <QHash>
#include <QString>

struct ReportBindings {
    QHash<QString, QString> variables;                // lower-case name -> text shown
    QHash<QString, const ReportDataSet*> dataSets;    // lower-case user name -> rows
};

// Throws ReportError when a value cannot be shown (a stored date that is not a
// date), or when the pages leave no room for the content (headers and footers
// that grew with their texts) or would exceed kMaximumReportPages; sourceName
// names the template in the message.
PreparedReport LayOutReport(const ReportTemplate& design, const ReportBindings& bindings,
                            const QString& sourceName);
