#pragma once
// Report output for window tests: the preview runs its quick export at once,
// the proposed file is written and recorded, and nothing is printed or opened.
#include "reports/reportoutputhooks.h"

#include <QStringList>

inline ReportOutputHooks QuickExportingOutput(QStringList* exported)
{
    ReportOutputHooks hooks;
    hooks.preview = [](const PreparedReport&, PreviewButtons, const std::function<void()>& quickExport) {
        quickExport();
    };
    hooks.askExportFile = [exported](ExportFormat, const QString& proposed) {
        *exported << proposed;
        return proposed;
    };
    hooks.print = [](const PreparedReport&, int, bool) {};
    hooks.openFile = [](const QString&) {};
    return hooks;
}
