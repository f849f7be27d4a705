/*
 * Replays a page's items with a QPainter, in the order the page holds them, so later items cover
 * earlier ones. paintPage works purely in points, while paintAll sets up the device, pulls pages
 * from the layout and scales points to device pixels before each call. The caller's painter state
 * is saved and restored around a page.
 */
#include "reportpainter.h"

#include "base/error.h"
#include "reportfonts.h"
#include "reportlayout.h"
#include "reportoutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace ReportPainter {

namespace {
// A colour without an RGB value becomes transparent, so filling with it leaves what is beneath.
QColor qcolor(TColor c)
{
    const std::optional<ReportColors::Rgb> rgb = ReportColors::rgb(c);
    return rgb ? QColor(rgb->r, rgb->g, rgb->b) : QColor(Qt::transparent);
}
} // namespace

void paintPage(QPainter &painter, const TReportPage &page, const TReportFonts &fonts)
{
    // The painter works in points; a point-sized font would be scaled twice.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 72.0;
    QList<QFont> qfonts;
    for (int i = 0; i < fonts.count(); ++i) {
        QFont f = fonts.qfont(i);
        // At 1200 dpi a 10 point font is set to 0.6 points, which the device resolves to 10 units.
        // The painter's scale of 1200 / 72 then brings it to its true size. The list keeps the
        // order of fonts, as items refer to it by index.
        f.setPointSizeF(f.pointSizeF() * 72.0 / dpi);
        qfonts << f;
    }
    painter.save();
    for (const TReportItem &item : page.items()) {
        switch (item.type) {
        case TReportItem::Text:
            if (item.clip >= 0) {
                painter.save();
                // Intersecting keeps any clip the caller has set; the restore after the text lifts
                // this one before the next item.
                painter.setClipRect(page.clipRect(item), Qt::IntersectClip);
            }
            painter.setFont(qfonts.at(item.font));
            painter.setPen(qcolor(fonts.desc(item.font).color));
            painter.drawText(QPointF(item.x, item.y), page.text(item));
            if (item.clip >= 0)
                painter.restore();
            break;
        case TReportItem::Fill:
            painter.fillRect(QRectF(item.x, item.y, item.w, item.h), qcolor(item.color));
            break;
        case TReportItem::Line: {
            QPen pen(qcolor(item.color));
            pen.setWidthF(item.lineWidth);
            // Flat ends stop the line exactly at its end points, whereas Qt's default square cap
            // would add half the width at each.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x + item.w, item.y + item.h));
            break;
        }
        case TReportItem::Picture:
            painter.drawImage(QRectF(item.x, item.y, item.w, item.h), page.picture(item));
            break;
        }
    }
    painter.restore();
}

int paintAll(TReportLayout &layout, QPagedPaintDevice &device,
    const std::function<bool(int page)> &progress)
{
    const QSizeF size = layout.pageSize();
    // A page size is upright; the orientation turns it.
    const QSizeF upright(std::min(size.width(), size.height()), std::max(size.width(), size.height()));
    // A page of 842 by 595 points becomes an upright 595 by 842 with Landscape. The layout is set
    // before the painter begins, so it already holds for the first page.
    const QPageLayout pageLayout(QPageSize(upright, QPageSize::Point, QString(), QPageSize::ExactMatch),
        size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0));
    device.setPageLayout(pageLayout);
    QPainter painter;
    TReportPage page;
    int pages = 0;
    while (layout.nextPage(page)) {
        if (pages == 0) {
            // Beginning the painter opens the device's first page, so newPage is called only from
            // the second on. A layout without pages never starts the device.
            if (!painter.begin(&device))
                throw VrError(QStringLiteral("Cannot start printing"));
        } else if (!device.newPage()) {
            throw VrError(QStringLiteral("Cannot start a new page"));
        }
        // Points to device pixels; the page's origin is the paper's corner.
        const double scale = device.logicalDpiX() / 72.0;
        // Without the reset the scale would multiply from page to page.
        painter.resetTransform();
        painter.scale(scale, device.logicalDpiY() / 72.0);
        paintPage(painter, page, layout.fonts());
        ++pages;
        if (progress && !progress(pages)) {
            painter.end();
            throw VrError(ReportOutput::abortedMessage());
        }
    }
    if (painter.isActive())
        painter.end();
    return pages;
}

} // namespace ReportPainter
