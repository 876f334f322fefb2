/*
 * Keeps one TfReports in a function-local static. ReportModule() or CreateReportModule() create it
 * on first need, and ReleaseReportModule() destroys it; a later call creates a new one.
 */
#include "documents/reportmodule.h"

#include "documents/tfreports.h"

#include <memory>

namespace {

std::unique_ptr<TfReports>& Instance()
{
    static std::unique_ptr<TfReports> instance;
    return instance;
}

} // namespace

TfReports& ReportModule()
{
    CreateReportModule();
    return *Instance();
}

void CreateReportModule()
{
    if (!Instance())
        Instance() = std::make_unique<TfReports>();
}

void ReleaseReportModule()
{
    Instance().reset();
}
