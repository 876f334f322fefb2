#pragma once
// What report output does outside the program: preview window, printer,
// export options dialog and the viewer a written file is opened with.
// Tests replace these so that nothing modal or external ever starts.
#include "reports/preparedreport.h"
#include "reports/previewbuttons.h"
#include "reports/reportexport.h"

#include <QString>
#include <functional>

struct ReportOutputHooks {
    // Shows the prepared report modally. quickExport runs the quick export of
    // the preview (present only when the button set has it).
    std::function<void(const PreparedReport&, PreviewButtons, const std::function<void()>& quickExport)> preview;
    // Prints; copies of at least 1; with the printer dialog when asked.
    std::function<void(const PreparedReport&, int copies, bool dialog)> print;
    // The export options dialog: returns the file to write, or empty when cancelled.
    std::function<QString(ExportFormat, const QString& proposedFile)> askExportFile;
    // Opens a written file with its associated program.
    std::function<void(const QString& file)> openFile;
};

// The real windows, printer and desktop viewer.
ReportOutputHooks InteractiveReportOutput();
