/*
 * Builds the output hooks that reach the real desktop. Each lambda captures nothing and looks up
 * the active window when it runs, so its dialogs belong to whichever window is in front at that
 * moment. Preview opens a ReportPreviewDialog and wires its quick-export signal to the callback.
 * Printing goes through PrintPreparedReport, and the export prompt is a save-file dialog filtered
 * by format.
 */
#include "reports/reportoutputhooks.h"

#include "core/messageservice.h"
#include "reports/reportpreviewdialog.h"
#include "reports/reportprinting.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

namespace {

// Gives the save dialog's filter text for each export format. The empty result is reached only for
// a value outside the enum.
QString fileFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("Arquivo PDF (*.pdf)");
    case ExportFormat::Html:
        return QStringLiteral("Página HTML (*.html)");
    case ExportFormat::Xlsx:
        return QStringLiteral("Planilha (*.xls)");
    case ExportFormat::Rtf:
        return QStringLiteral("Documento RTF (*.rtf)");
    }
    return {};
}

} // namespace

ReportOutputHooks InteractiveReportOutput()
{
    ReportOutputHooks hooks;
    hooks.preview = [](const PreparedReport& report, PreviewButtons buttons, const std::function<void()>& quickExport) {
        ReportPreviewDialog dialog(report, buttons, QApplication::activeWindow());
        // The connection exists only when a callback was given. The dialog is its context object,
        // so the connection ends with the dialog.
        if (quickExport)
            QObject::connect(&dialog, &ReportPreviewDialog::quickExportRequested, &dialog, quickExport);
        dialog.exec();
    };
    hooks.print = [](const PreparedReport& report, int copies, bool dialog) {
        // Passing nullptr makes PrintPreparedReport create a fresh high-resolution printer for
        // this call, so no settings carry over between calls.
        PrintPreparedReport(report, copies, dialog, nullptr, QApplication::activeWindow());
    };
    hooks.askExportFile = [](ExportFormat format, const QString& proposedFile) {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Exportar"), proposedFile,
                                            fileFilter(format));
    };
    hooks.openFile = [](const QString& file) {
        // Without a program for the file, the user still learns where it is.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            ShowInformation(QStringLiteral("O arquivo foi salvo em:\n%1\n\nNão há programa para abri-lo neste computador.")
                                .arg(QDir::toNativeSeparators(file)));
    };
    return hooks;
}
