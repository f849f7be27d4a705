#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A colour as the stored files hold it: 0x00BBGGRR, red in the low byte, written in signed
// decimal. System colours (negative values) are carried through unchanged.
using TColor = std::int32_t;

namespace Colors {
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr int red(TColor c) { return c & 0xFF; }
constexpr int green(TColor c) { return (c >> 8) & 0xFF; }
constexpr int blue(TColor c) { return (c >> 16) & 0xFF; }

// "clNavy" and the other names of the sixteen basic colours, or a decimal number.
QString toText(TColor c);
std::optional<TColor> fromText(const QString &text);
} // namespace Colors

// A font as a plain value, so code without widgets can carry it.
struct FontDesc
{
    QString name = QStringLiteral("Arial");
    int size = 8; // points
    TColor color = Colors::clBlack;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // The pitch the font asks for; only report definitions store it.
    enum class Pitch { Default, Variable, Fixed };
    Pitch pitch = Pitch::Default;

    // Four characters "B", "I", "U", "S" or "-" each, in that order ("B---").
    QString styleText() const;
    // A style is reset to plain, then each of the four places that holds its letter sets it.
    void setStyleText(const QString &style);

    bool operator==(const FontDesc &) const = default;
};
