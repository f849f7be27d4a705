/*
 * Turns colours and font styles into short texts and back. Colours use one table of names in both
 * directions, with a number for values the table lacks; a style is four letters told apart by
 * their place.
 */
#include "look.h"

#include <array>

namespace {
struct NamedColor
{
    const char *name;
    TColor value;
};
constexpr std::array<NamedColor, 16> kNames = {{
    {"clBlack", Colors::clBlack},   {"clMaroon", Colors::clMaroon}, {"clGreen", Colors::clGreen},
    {"clOlive", Colors::clOlive},   {"clNavy", Colors::clNavy},     {"clPurple", Colors::clPurple},
    {"clTeal", Colors::clTeal},     {"clGray", Colors::clGray},     {"clSilver", Colors::clSilver},
    {"clRed", Colors::clRed},       {"clLime", Colors::clLime},     {"clYellow", Colors::clYellow},
    {"clBlue", Colors::clBlue},     {"clFuchsia", Colors::clFuchsia}, {"clAqua", Colors::clAqua},
    {"clWhite", Colors::clWhite},
}};
} // namespace

QString Colors::toText(TColor c)
{
    for (const NamedColor &n : kNames) {
        if (n.value == c)
            return QString::fromLatin1(n.name);
    }
    return QString::number(c);
}

std::optional<TColor> Colors::fromText(const QString &text)
{
    const QString t = text.trimmed();
    for (const NamedColor &n : kNames) {
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.value;
    }
    bool ok = false;
    // A leading $ marks hexadecimal: "$FF" gives 255, the same value as clRed.
    const qlonglong v = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
    // The range admits both the signed and the unsigned writing of 32 bits, so -1 and 4294967295
    // give the same colour.
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        return std::nullopt;
    return TColor(std::uint32_t(v));
}

QString FontDesc::styleText() const
{
    QString s;
    s += bold ? u'B' : u'-';
    s += italic ? u'I' : u'-';
    s += underline ? u'U' : u'-';
    s += strikeOut ? u'S' : u'-';
    return s;
}

void FontDesc::setStyleText(const QString &style)
{
    // Places beyond the end read as "-", so "B" sets bold and clears the other three.
    auto at = [&](int i) { return i < style.size() ? style.at(i) : QChar(u'-'); };
    bold = at(0) == u'B';
    italic = at(1) == u'I';
    underline = at(2) == u'U';
    strikeOut = at(3) == u'S';
}
