/*
 * Holds one loaded template and the bindings that Prepare hands to the layouter: variables and
 * data sets keyed by lower-cased name, so every lookup ignores case. Both load paths go through
 * adopt, which replaces the template, file name and load error together and refills the variables
 * from the template's own expressions. Variables set before a reload are dropped, while data set
 * bindings are kept.
 */
#include "reports/reportengine.h"

#include "reports/reporterror.h"
#include "reports/reportexpression.h"
#include "reports/reporttemplatereader.h"

namespace {

QString noTemplateText()
{
    return QStringLiteral("Nenhum modelo de relatório foi carregado.");
}

} // namespace

bool ReportEngine::LoadFromFile(const QString& path)
{
    ReportTemplateReader reader;
    std::optional<ReportTemplate> design = reader.readFile(path);
    return adopt(std::move(design), path, reader.errorText());
}

bool ReportEngine::LoadFromXml(const QByteArray& xml, const QString& sourceName)
{
    ReportTemplateReader reader;
    std::optional<ReportTemplate> design = reader.read(xml, sourceName);
    return adopt(std::move(design), sourceName, reader.errorText());
}

bool ReportEngine::adopt(std::optional<ReportTemplate> design, const QString& fileName, const QString& error)
{
    m_template = std::move(design);
    m_fileName = fileName;
    m_loadError = error;
    m_bindings.variables.clear();
    if (m_template) {
        for (const auto& [name, expression] : m_template->variables)
            SetVariable(name, expression);
    }
    return IsLoaded();
}

void ReportEngine::SetVariable(const QString& name, const QString& expression)
{
    // The value is stored already evaluated, so 'a''b' is kept as a'b, and the layouter shows the
    // stored text.
    m_bindings.variables.insert(name.toLower(), EvaluateReportExpression(expression));
}

QString ReportEngine::VariableText(const QString& name) const
{
    return m_bindings.variables.value(name.toLower());
}

bool ReportEngine::HasVariable(const QString& name) const
{
    return m_bindings.variables.contains(name.toLower());
}

void ReportEngine::SetDataSet(const QString& userName, const ReportDataSet* dataSet)
{
    if (dataSet)
        m_bindings.dataSets.insert(userName.toLower(), dataSet);
    else
        m_bindings.dataSets.remove(userName.toLower());
}

const ReportDataSet* ReportEngine::DataSet(const QString& userName) const
{
    return m_bindings.dataSets.value(userName.toLower());
}

PreparedReport ReportEngine::Prepare() const
{
    // A failed load keeps its reason, which is thrown as it is; when there is no reason, a generic
    // text is used.
    if (!m_template)
        throw ReportError(m_loadError.isEmpty() ? noTemplateText() : m_loadError);
    return LayOutReport(*m_template, m_bindings, m_fileName);
}
