#pragma once
// The report modules of a run: the output module, then the binding module
// that every document window reaches through ProgramReports(). Start-up
// creates them after the main window; tests create their own.
#include <memory>

class TfReports;
class TfxReports;

class ReportModules {
public:
    ReportModules();
    ~ReportModules();
    ReportModules(const ReportModules&) = delete;
    ReportModules& operator=(const ReportModules&) = delete;

    TfxReports& output() const { return *m_output; }
    TfReports& binding() const { return *m_binding; }

private:
    std::unique_ptr<TfxReports> m_output;
    std::unique_ptr<TfReports> m_binding;
};

// The binding module of the living ReportModules; a std::runtime_error when
// there is none (the caller's error display says so).
TfReports& ProgramReports();
