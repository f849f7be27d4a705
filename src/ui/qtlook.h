#pragma once

#include "base/look.h"

#include <QColor>
#include <QFont>

// Conversions between the stored look values and Qt's.
namespace QtLook {
// 0x00BBGGRR to a colour; a system colour (negative) takes the matching role of the
// application palette.
QColor toQColor(TColor c);
// The colour as 0x00BBGGRR; alpha is dropped.
TColor fromQColor(const QColor &c);

// The font without its colour (QFont has none).
QFont toQFont(const FontDesc &desc);
// The font's name, size and style with the given colour.
FontDesc fromQFont(const QFont &font, TColor color);
} // namespace QtLook

using QtLook::fromQColor;
using QtLook::fromQFont;
using QtLook::toQColor;
using QtLook::toQFont;
