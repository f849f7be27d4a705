/*
 * Full-page mode is set before painting, so coordinates start at the paper's corner, not the
 * printable area's.
 */
#include "reportprinter.h"

#include "reportoutput.h"

#include <QPrinter>

namespace ReportPrinter {

int print(TQuickRep &report, QPrinter &printer, const ReportOutput::Progress &progress)
{
    printer.setFullPage(true);
    return ReportOutput::paint(report, printer, progress);
}

} // namespace ReportPrinter
