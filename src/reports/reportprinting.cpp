/*
 * Decides which printer, how many copies and which pages to print. It either asks the user through
 * the print dialog or first checks that a printer is installed. It then hands the page range to
 * RenderPreparedReport and shows a message when printing fails.
 */
#include "reports/reportprinting.h"

#include "core/messageservice.h"
#include "reports/reportrenderer.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>

bool PrintPreparedReport(const PreparedReport& report, int copies, bool withDialog, QPrinter* printer, QWidget* parent)
{
    std::unique_ptr<QPrinter> own;
    // A printer created here lives only until the function returns.
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    printer->setCopyCount(std::max(1, copies));
    int first = 0;
    int last = int(report.pages.size()) - 1;
    if (withDialog) {
        QPrintDialog dialog(printer, parent);
        // The dialog counts pages from 1. For a report without pages its maximum is 0.
        dialog.setMinMax(1, last + 1);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (printer->printRange() == QPrinter::PageRange) {
            // Converts the dialog's 1-based range to 0-based and bounds it. Example: pages 2 to 9
            // of 5 give first 1, last 4. A negative last is taken by RenderPreparedReport as the
            // final page.
            first = std::max(0, printer->fromPage() - 1);
            last = std::min(last, printer->toPage() - 1);
        }
    } else if (printer->outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinters().isEmpty()) {
        ShowError(QStringLiteral("Não foi possível imprimir: nenhuma impressora está instalada."));
        return false;
    }
    if (!RenderPreparedReport(*printer, report, first, last)) {
        ShowError(QStringLiteral("Não foi possível imprimir na impressora \"%1\".").arg(printer->printerName()));
        return false;
    }
    return true;
}
