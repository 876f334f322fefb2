/*
 * Sends every document output through one report engine. PrintPreview2 lowercases the format key,
 * then prints, previews on screen or exports to files. It prepares the report first and hands the
 * result to output hooks that can be replaced. The four export filters keep per-format settings
 * that each call rewrites before use. Each successful print, preview or export is queued in the
 * audit trail with the template's base name and the format.
 */
#include "documents/tfxreports.h"

#include "core/appglobals.h"
#include "core/messageservice.h"
#include "data/audittrail.h"
#include "reports/reporterror.h"

#include <QFileInfo>

namespace {

// Drops trailing slashes but keeps at least one character: "/work//" becomes "/work" and "/" stays
// "/".
QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

TfxReports::TfxReports(QObject* parent)
    : QObject(parent),
      m_filters{ExportFilter{ExportFormat::Pdf}, ExportFilter{ExportFormat::Html}, ExportFilter{ExportFormat::Xlsx},
                ExportFilter{ExportFormat::Rtf}},
      m_hooks(InteractiveReportOutput())
{
}

TfxReports::~TfxReports() = default;

// A format with no filter falls back to the first filter, PDF.
ExportFilter& TfxReports::Filter(ExportFormat format)
{
    for (ExportFilter& filter : m_filters) {
        if (filter.format == format)
            return filter;
    }
    return m_filters.front();
}

bool TfxReports::prepare()
{
    try {
        // On a ReportError the prepared result is cleared, the text is shown and false is
        // returned. Other exceptions propagate.
        m_prepared = m_report.Prepare();
        return true;
    } catch (const ReportError& error) {
        m_prepared = {};
        ShowError(error.text());
        return false;
    }
}

QString TfxReports::PrintPreview2(const QString& Formato, bool Dialogar, const QString& Arquivo, int Copias)
{
    QString result;
    // The button set is reset on each call; only the preview adds quick export.
    m_previewButtons = PreviewButton::Print | PreviewButton::Zoom | PreviewButton::PageSetup | PreviewButton::PageNavigator;
    const QString key = Formato.toLower();

    // Printing returns empty even when it succeeds, and the copies and dialog flag go to the print
    // hook.
    if (key == u"prn") {
        if (prepare()) {
            m_hooks.print(m_prepared, Copias, Dialogar);
            recordOutput(Audit::DocumentPrinted, key);
        }
        return result;
    }

    if (key == u"frx") {
        m_previewButtons |= PreviewButton::QuickExport;
        ExportFilter& pdf = Filter(ExportFormat::Pdf);
        pdf.showDialog = true;
        // The quick export proposes this document's own file, never the last one exported.
        pdf.fileName = Arquivo.trimmed().isEmpty() ? QString() : Arquivo + ExportExtension(ExportFormat::Pdf);
        pdf.defaultPath = withoutTrailingSeparator(WorkFolder);
        if (!prepare())
            return result;
        // Logged as previewed once preparation succeeds, before the preview is shown.
        recordOutput(Audit::DocumentPreviewed, key);
        // Quick export writes through the PDF filter and is logged as "pdf" only when a file was
        // written.
        m_hooks.preview(m_prepared, m_previewButtons, [this, &pdf] {
            if (!runExport(pdf).isEmpty())
                recordOutput(Audit::DocumentExported, QStringLiteral("pdf"));
        });
        // Clears open-after-export on every filter once the preview returns.
        previewClosed();
        return Formato;
    }

    // Every filter whose key matches is written, and the written names are joined with ";". An
    // unknown key matches none and returns empty.
    for (ExportFilter& filter : m_filters) {
        if (ExportKey(filter.format) != key)
            continue;
        if (!prepare())
            return result;
        // With the dialog the user chooses the file; without it, the written file is opened
        // afterwards.
        filter.showDialog = Dialogar;
        filter.openAfterExport = !Dialogar;
        filter.fileName = Arquivo + ExportExtension(filter.format);
        filter.defaultPath = withoutTrailingSeparator(WorkFolder);
        const QString written = runExport(filter);
        if (!written.isEmpty()) {
            recordOutput(Audit::DocumentExported, key);
            if (!result.isEmpty())
                result += u';';
            result += written;
        }
    }
    return result;
}

void TfxReports::recordOutput(const QString& action, const QString& format) const
{
    // Takes the template's base name, so "Recibo.fr3" gives an entry text of "Recibo (pdf)".
    const QString document = QFileInfo(m_report.FileName()).completeBaseName();
    Audit::WriteLater({action, m_subject.table, m_subject.key, m_subject.patientId,
                       QStringLiteral("%1 (%2)").arg(document, format)});
}

// Writes the prepared report through a filter; the written file's name, or empty.
QString TfxReports::runExport(ExportFilter& filter)
{
    QString fileName = filter.fileName;
    // An empty name starts the dialog at a folder ending in "/". Cancelling the dialog returns
    // empty, so nothing is logged.
    if (filter.showDialog) {
        if (fileName.isEmpty())
            fileName = (filter.defaultPath.isEmpty() ? withoutTrailingSeparator(WorkFolder) : filter.defaultPath) + u'/';
        fileName = m_hooks.askExportFile(filter.format, fileName);
        if (fileName.isEmpty())
            return {};
    }
    QString error;
    // A failed write shows the error and returns empty, so the caller logs nothing.
    if (!ExportReport(filter.format, m_prepared, fileName, &error)) {
        ShowError(error);
        return {};
    }
    if (filter.openAfterExport)
        m_hooks.openFile(fileName);
    return fileName;
}

void TfxReports::previewClosed()
{
    for (ExportFilter& filter : m_filters)
        filter.openAfterExport = false;
}
