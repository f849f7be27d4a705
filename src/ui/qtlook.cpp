#include "qtlook.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
// Windows system colours are 0x80000000 | index; map the common ones to palette roles.
QPalette::ColorRole systemRole(int index)
{
    switch (index) {
    case 5: // window background
        return QPalette::Base;
    case 8: // window text
        return QPalette::Text;
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 18: // button text
        return QPalette::ButtonText;
    case 15: // button face
        return QPalette::Button;
    default:
        return QPalette::Window;
    }
}
} // namespace

QColor QtLook::toQColor(TColor c)
{
    if (c < 0)
        return QGuiApplication::palette().color(systemRole(c & 0xFF));
    return QColor(Colors::red(c), Colors::green(c), Colors::blue(c));
}

TColor QtLook::fromQColor(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return Colors::rgb(rgb.red(), rgb.green(), rgb.blue());
}

QFont QtLook::toQFont(const FontDesc &desc)
{
    QFont font(desc.name);
    if (desc.size > 0)
        font.setPointSize(desc.size);
    font.setBold(desc.bold);
    font.setItalic(desc.italic);
    font.setUnderline(desc.underline);
    font.setStrikeOut(desc.strikeOut);
    return font;
}

FontDesc QtLook::fromQFont(const QFont &font, TColor color)
{
    FontDesc d;
    d.name = font.family();
    // A font set in pixels has no point size; keep the nearest point value.
    d.size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    d.color = color;
    d.bold = font.bold();
    d.italic = font.italic();
    d.underline = font.underline();
    d.strikeOut = font.strikeOut();
    return d;
}
