#include "reportprinter.h"

#include "reportoutput.h"

#include <QPrinter>

namespace ReportPrinter {

int print(TQuickRep &report, QPrinter &printer)
{
    printer.setFullPage(true);
    return ReportOutput::paint(report, printer);
}

} // namespace ReportPrinter
