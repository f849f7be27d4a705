#pragma once

#include "reportoutput.h"

class QPrinter;
class TQuickRep;

// Printing through Qt's printer: the printer takes the report's paper, orientation and whole
// page (the report draws its own margins), then every page is painted as it is laid out.
namespace ReportPrinter {

// Returns the number of pages printed. Raises VrError (a bad expression, a printer that
// cannot start).
int print(TQuickRep &report, QPrinter &printer, const ReportOutput::Progress &progress = {});

} // namespace ReportPrinter
