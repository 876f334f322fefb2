#pragma once
// The report object: one loaded template, its variables and the data sets
// bound to it under user names. Prepare lays it out into pages.
//
//   ReportEngine report;
//   report.LoadFromFile(ReportsFolder + "Recibo.fr3");
//   report.SetVariable("Valor", QuotedReportLiteral("R$ 150,00"));
//   report.SetDataSet("frxDBReceita", &itemsTable);
//   PreparedReport pages = report.Prepare();
#include "reports/preparedreport.h"
#include "reports/reportdataset.h"
#include "reports/reportlayouter.h"
#include "reports/reporttemplate.h"

#include <QByteArray>
#include <QString>
#include <optional>

class ReportEngine {
public:
    // Replaces the loaded template and resets the variables to the template's
    // own values. A missing or invalid file leaves no template loaded and
    // keeps the reason in LoadError(); it does not throw.
    bool LoadFromFile(const QString& path);
    bool LoadFromXml(const QByteArray& xml, const QString& sourceName);
    bool IsLoaded() const { return m_template.has_value(); }
    const QString& LoadError() const { return m_loadError; }
    const QString& FileName() const { return m_fileName; }

    // The value is an expression: 'text' (quotes doubled inside) is a text;
    // an unquoted text of several lines is shown as it is.
    void SetVariable(const QString& name, const QString& expression);
    // The text a variable shows; empty when unknown.
    QString VariableText(const QString& name) const;
    bool HasVariable(const QString& name) const;

    // Binds rows to a user name ("frxDBReceita"); nullptr unbinds. The data set
    // is not owned and must live while the report is prepared.
    void SetDataSet(const QString& userName, const ReportDataSet* dataSet);
    const ReportDataSet* DataSet(const QString& userName) const;

    // Throws ReportError: no template loaded (with the load error), or a value
    // that cannot be shown.
    PreparedReport Prepare() const;

private:
    bool adopt(std::optional<ReportTemplate> design, const QString& fileName, const QString& error);

    std::optional<ReportTemplate> m_template;
    QString m_fileName;
    QString m_loadError;
    ReportBindings m_bindings;
};
