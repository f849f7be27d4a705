/*
 * Collects a page's drawing items in painting order and turns stored colours into RGB. Strings,
 * clip rectangles and images lie in side lists, and an item refers to them by index. The index is
 * therefore the list's size just before the new entry is appended, and merging another page has to
 * shift its indexes.
 */
#include "pagemodel.h"

#include <array>

void TReportPage::addText(int font, TColor color, double x, double baseline, double width,
    const QString &text, const QRectF *clip)
{
    TReportItem item;
    item.type = TReportItem::Text;
    item.font = quint16(font);
    item.color = color;
    item.x = float(x);
    item.y = float(baseline);
    item.w = float(width);
    item.ref = qint32(m_strings.size());
    m_strings.append(text);
    if (clip) {
        item.clip = qint32(m_clips.size());
        m_clips.append(*clip);
    }
    m_items.append(item);
}

void TReportPage::addFill(const QRectF &rect, TColor color)
{
    TReportItem item;
    item.type = TReportItem::Fill;
    item.color = color;
    item.x = float(rect.x());
    item.y = float(rect.y());
    item.w = float(rect.width());
    item.h = float(rect.height());
    m_items.append(item);
}

void TReportPage::addLine(double x1, double y1, double x2, double y2, double width, TColor color)
{
    TReportItem item;
    item.type = TReportItem::Line;
    item.color = color;
    item.x = float(x1);
    item.y = float(y1);
    // The extent keeps its sign: a line from (10, 50) to (30, 20) gets w 20 and h -30, so x + w
    // and y + h give the end point back.
    item.w = float(x2 - x1);
    item.h = float(y2 - y1);
    item.lineWidth = float(width);
    m_items.append(item);
}

void TReportPage::addPicture(const QRectF &rect, const QImage &image)
{
    TReportItem item;
    item.type = TReportItem::Picture;
    item.x = float(rect.x());
    item.y = float(rect.y());
    item.w = float(rect.width());
    item.h = float(rect.height());
    item.ref = qint32(m_pictures.size());
    m_pictures.append(image);
    m_items.append(item);
}

void TReportPage::append(const TReportPage &other, double dx, double dy)
{
    // Items are copied by value, so the other page is left as it was. The side lists must not grow
    // until this loop is done, because their present sizes are the shifts: with 3 strings here,
    // the other page's string 0 becomes 3.
    for (TReportItem item : other.m_items) {
        item.x += float(dx);
        item.y += float(dy);
        if (item.type == TReportItem::Text) {
            item.ref += qint32(m_strings.size());
            if (item.clip >= 0)
                item.clip += qint32(m_clips.size());
        } else if (item.type == TReportItem::Picture) {
            item.ref += qint32(m_pictures.size());
        }
        m_items.append(item);
    }
    m_strings += other.m_strings;
    for (QRectF r : other.m_clips)
        m_clips.append(r.translated(dx, dy));
    m_pictures += other.m_pictures;
}

void TReportPage::clear()
{
    // The items go together with the lists they index; the page's size and number stay.
    m_items.clear();
    m_strings.clear();
    m_clips.clear();
    m_pictures.clear();
}

namespace ReportColors {

std::optional<Rgb> rgb(TColor c)
{
    // The classic desktop's system colours: a printed page must not follow a screen theme.
    static constexpr std::array<std::uint32_t, 25> kSystem = { 0xC8C8C8, 0x000000, 0x99B4D1,
        0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
        0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000,
        0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1 };
    const std::uint32_t u = std::uint32_t(c);
    // Tested before the plain colours, since it lies below 0x80000000 and would otherwise come out
    // as a real colour.
    if (u == 0x1FFFFFFFu)
        return std::nullopt;
    if (u >= 0x80000000u) {
        // The low part is the table index: 0x8000000D gives entry 13, 0x0078D7, which is red 0,
        // green 120, blue 215. An index past the table gives black.
        const std::uint32_t i = u - 0x80000000u;
        const std::uint32_t v = i < kSystem.size() ? kSystem[i] : 0;
        return Rgb { int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF) };
    }
    return Rgb { Colors::red(c), Colors::green(c), Colors::blue(c) };
}

} // namespace ReportColors
