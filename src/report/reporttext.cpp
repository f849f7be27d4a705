/*
 * Converts report values to text and back. Colours go through the system names and clNone here and
 * leave the rest to Colors, and the font functions use the same colour forms for their second
 * part. Reading is lenient: a bad colour gives nullopt, a font keeps whatever it had from the
 * unreadable part on, and a Boolean falls back to false.
 */
#include "reporttext.h"

#include <QStringList>
#include <array>

namespace ReportText {

namespace {

    // The position in this table is the colour's offset from kSystemBase, so the order is part of
    // the format: clWindow at index 5 stands for $80000005. Inserting or sorting names would
    // change what they mean.
    constexpr std::array<const char *, 25> kSystemColors = { "clScrollBar", "clBackground",
        "clActiveCaption", "clInactiveCaption", "clMenu", "clWindow", "clWindowFrame",
        "clMenuText", "clWindowText", "clCaptionText", "clActiveBorder", "clInactiveBorder",
        "clAppWorkSpace", "clHighlight", "clHighlightText", "clBtnFace", "clBtnShadow",
        "clGrayText", "clBtnText", "clInactiveCaptionText", "clBtnHighlight", "cl3DDkShadow",
        "cl3DLight", "clInfoText", "clInfoBk" };
    constexpr TColor kSystemBase = TColor(0x80000000u);
    constexpr TColor kNone = 0x1FFFFFFF;

} // namespace

QString colorText(TColor c)
{
    const QString basic = Colors::toText(c);
    if (basic.startsWith(QLatin1String("cl")))
        return basic;
    // The range test is done unsigned, because system colours have the top bit set.
    const std::uint32_t u = std::uint32_t(c);
    if (u >= std::uint32_t(kSystemBase) && u < std::uint32_t(kSystemBase) + kSystemColors.size())
        return QLatin1String(kSystemColors[u - std::uint32_t(kSystemBase)]);
    if (c == kNone)
        return QStringLiteral("clNone");
    // Padding keeps the width at eight digits: 0x0A0B0C becomes "$000a0b0c" when no name fits.
    return u'$' + QString::number(u, 16).rightJustified(8, u'0');
}

std::optional<TColor> parseColor(const QString &text)
{
    const QString t = text.trimmed();
    for (std::size_t i = 0; i < kSystemColors.size(); ++i) {
        if (t.compare(QLatin1String(kSystemColors[i]), Qt::CaseInsensitive) == 0)
            return TColor(std::uint32_t(kSystemBase) + std::uint32_t(i));
    }
    if (t.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0)
        return kNone;
    return Colors::fromText(t);
}

QString fontText(const FontDesc &font)
{
    QString style;
    if (font.bold)
        style += u'b';
    if (font.italic)
        style += u'i';
    if (font.underline)
        style += u'u';
    if (font.strikeOut)
        style += u's';
    const QChar pitch = font.pitch == FontDesc::Pitch::Variable ? u'v'
        : font.pitch == FontDesc::Pitch::Fixed                  ? u'f'
                                                                : u'd';
    // The style comes last and may be empty, but the comma before it is always written, which
    // readFont needs to accept the pitch.
    return font.name + u',' + colorText(font.color) + u',' + QString::number(font.size) + u','
        + pitch + u',' + style;
}

void readFont(const QString &text, FontDesc &font)
{
    // "Arial,clBlack,8" splits into three parts, so name and colour are set while the size, having
    // no comma after it, is left alone. Each value is assigned as soon as it is read, so an
    // unreadable colour still leaves the new name in place.
    const QStringList parts = text.split(u',');
    // A part counts only when a comma follows it, so the last part is never one of the four.
    if (parts.size() < 2)
        return;
    font.name = parts.at(0);
    if (parts.size() < 3)
        return;
    const std::optional<TColor> color = parseColor(parts.at(1));
    if (!color)
        return;
    font.color = *color;
    if (parts.size() < 4)
        return;
    bool ok = false;
    const int size = parts.at(2).trimmed().toInt(&ok);
    if (!ok)
        return;
    font.size = size;
    if (parts.size() < 5)
        return;
    // Any pitch other than v or f, even an empty one, counts as the default and does not stop the
    // reading.
    const QString pitch = parts.at(3).trimmed().toLower();
    if (pitch == QLatin1String("v"))
        font.pitch = FontDesc::Pitch::Variable;
    else if (pitch == QLatin1String("f"))
        font.pitch = FontDesc::Pitch::Fixed;
    else
        font.pitch = FontDesc::Pitch::Default;
    font.bold = font.italic = font.underline = font.strikeOut = false;
    // Everything after the fourth comma is joined again, so styles split by further commas still
    // count. Unknown characters are skipped, and "B" works like "b".
    const QString rest = parts.mid(4).join(u',').toLower();
    for (const QChar c : rest) {
        if (c == u'b')
            font.bold = true;
        else if (c == u'i')
            font.italic = true;
        else if (c == u'u')
            font.underline = true;
        else if (c == u's')
            font.strikeOut = true;
    }
}

QString boolText(bool b)
{
    return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Any other text, including "1", "yes" or nothing, reads as false.
bool parseBool(const QString &text)
{
    return text.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

QString fieldAlias(const QString &fieldName)
{
    QString alias = fieldName.toUpper();
    for (QChar &c : alias) {
        // Plain ASCII ranges are tested, so accented letters are replaced too. "Order No" becomes
        // "ORDER_NO", and names that differ only in such characters share one alias.
        const bool digit = c >= u'0' && c <= u'9';
        const bool letter = c >= u'A' && c <= u'Z';
        if (!digit && !letter)
            c = u'_';
    }
    return alias;
}

} // namespace ReportText
