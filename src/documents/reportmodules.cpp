/*
 * Owns the output and binding modules and publishes the binding one through a file-wide pointer
 * that ProgramReports() reads.
 */
#include "documents/reportmodules.h"

#include "documents/tfreports.h"
#include "documents/tfxreports.h"

#include <stdexcept>

namespace {

TfReports* Current = nullptr;

} // namespace

ReportModules::ReportModules()
    : m_output(std::make_unique<TfxReports>()), m_binding(std::make_unique<TfReports>())
{
    Current = m_binding.get();
}

ReportModules::~ReportModules()
{
    // Clears the pointer only while it still points at this instance's binding, so a newer
    // ReportModules keeps its own.
    if (Current == m_binding.get())
        Current = nullptr;
}

TfReports& ProgramReports()
{
    if (!Current)
        throw std::runtime_error("O módulo de relatórios não está disponível!");
    return *Current;
}
