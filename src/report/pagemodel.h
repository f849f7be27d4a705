#pragma once

#include "base/look.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <optional>

class TReportFonts;

// One laid-out page: positioned text, fills, lines and pictures in points (1/72 inch) from
// the top-left corner, in painting order. Text is placed by its baseline origin and carries
// its measured width, so every renderer draws it where the layout put it.
struct TReportItem
{
    enum Type : quint8 { Text, Fill, Line, Picture };
    Type type = Text;
    quint16 font = 0; // Text: index into the document's fonts
    TColor color = Colors::clBlack;
    // Text: baseline origin (x, y) and advance width w. Fill and Picture: the rectangle.
    // Line: from (x, y) to (x + w, y + h).
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    float lineWidth = 0; // Line
    qint32 ref = -1; // Text: the string; Picture: the image
    qint32 clip = -1; // Text: the clip rectangle, or -1 when the text fits its box
};

class TReportPage
{
public:
    QSizeF size; // points
    int number = 0; // 1-based

    const QList<TReportItem> &items() const { return m_items; }
    const QString &text(const TReportItem &item) const { return m_strings.at(item.ref); }
    const QRectF &clipRect(const TReportItem &item) const { return m_clips.at(item.clip); }
    const QImage &picture(const TReportItem &item) const { return m_pictures.at(item.ref); }

    void addText(int font, TColor color, double x, double baseline, double width,
        const QString &text, const QRectF *clip = nullptr);
    void addFill(const QRectF &rect, TColor color);
    void addLine(double x1, double y1, double x2, double y2, double width, TColor color);
    void addPicture(const QRectF &rect, const QImage &image);
    // Items of another page (a band laid out aside), moved by (dx, dy).
    void append(const TReportPage &other, double dx = 0, double dy = 0);
    void clear();
    bool isEmpty() const { return m_items.isEmpty(); }

private:
    QList<TReportItem> m_items;
    QStringList m_strings;
    QList<QRectF> m_clips;
    QList<QImage> m_pictures;
};

// The colour a renderer paints for a stored colour (system colours as a classic desktop
// shows them); nullopt for clNone.
namespace ReportColors {
struct Rgb
{
    int r, g, b;
};
std::optional<Rgb> rgb(TColor c);
} // namespace ReportColors
