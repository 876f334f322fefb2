#pragma once
// Sends a prepared report to a printer.
#include "reports/preparedreport.h"

class QPrinter;
class QWidget;

// Prints on the given printer (or the system's default one) with the number of
// copies (at least 1), after the printer dialog when asked. Returns false when
// nothing was printed; a printer that fails is reported to the user.
bool PrintPreparedReport(const PreparedReport& report, int copies, bool withDialog, QPrinter* printer = nullptr,
                         QWidget* parent = nullptr);
