#pragma once

#include "pagemodel.h"

#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class TReportFonts;
class TReportLayout;

// Draws the page model with a QPainter: the preview, the printer and Qt's own PDF writer
// share it.
namespace ReportPainter {

// The painter's coordinates are points from the page's top-left corner, whatever its
// device's resolution.
void paintPage(QPainter &painter, const TReportPage &page, const TReportFonts &fonts);

// Every page of the layout on a paged device (a printer, a QPdfWriter), one after another;
// the device's page size and margins are set from the layout's page. Returns the page count.
// progress is told of each page painted; false stops there (VrError, the output's own
// "cancelled" message).
int paintAll(TReportLayout &layout, QPagedPaintDevice &device,
    const std::function<bool(int page)> &progress = {});

} // namespace ReportPainter
