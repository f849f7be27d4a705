/*
 * Keeps the page's numbers and the texts of its edits in step. The paper's width and length are
 * stored for the upright sheet, and the orientation decides which of them a typed dimension
 * reaches. Typed text is stored as it is, while the number behind it changes only when the text
 * gives a usable value.
 */
#include "pagesettings.h"

#include <algorithm>

double TQRPageSettings::width() const
{
    return Orientation == TQROrientation::Portrait ? PaperWidth : PaperLength;
}

double TQRPageSettings::length() const
{
    return Orientation == TQROrientation::Portrait ? PaperLength : PaperWidth;
}

namespace PageText {

QString mm(double value)
{
    // QString::number writes a decimal point whatever the locale, so the replacement is enough:
    // 210 gives "210,00".
    return QString::number(value, 'f', 2).replace(u'.', u',');
}

std::optional<double> parseMm(const QString &text)
{
    QString t = text.trimmed();
    // Thousands separators are not understood: "1.234,5" becomes "1.234.5" and cannot be read.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace PageText

namespace PageOptions {

bool isCustom(const TVRPrinterOptions &o)
{
    return o.PaperSizeName.compare(PaperSizes::customName(), Qt::CaseInsensitive) == 0;
}

void selectPaperSize(TVRPrinterOptions &o, TQRPageSettings &page, const QString &name)
{
    // Handled first, because numberOf answers A4 for an unknown name too and could not tell it
    // from a real choice of A4.
    if (!PaperSizes::isListed(name)) {
        o.PaperSizeName.clear();
        const PaperSizes::Paper &a4 = PaperSizes::paper(PaperSizes::kA4);
        page.PaperSize = a4.number;
        page.PaperWidth = a4.width;
        page.PaperLength = a4.length;
        return;
    }
    const int number = PaperSizes::numberOf(name);
    o.PaperSizeName = PaperSizes::nameOf(number);
    page.PaperSize = number;
    // Returns before the table lookup, which would give A4's dimensions for this number. The page
    // keeps its present width and length until new ones are typed.
    if (number == PaperSizes::kCustom) {
        o.PageWidth = o.PageLength = QStringLiteral("?");
        return;
    }
    const PaperSizes::Paper &p = PaperSizes::paper(number);
    page.PaperWidth = p.width;
    page.PaperLength = p.length;
    o.PageWidth = PageText::mm(p.width);
    o.PageLength = PageText::mm(p.length);
}

namespace {
    // Typed dimensions are the page as it lies; the page keeps them upright.
    void setDimension(TVRPrinterOptions &o, TQRPageSettings &page, const QString &text, bool width)
    {
        (width ? o.PageWidth : o.PageLength) = text;
        if (!isCustom(o))
            return;
        const std::optional<double> v = PageText::parseMm(text);
        if (!v || *v <= 0)
            return;
        // In landscape a typed width of "300" goes to PaperLength, which is what width() returns
        // for a page lying that way.
        const bool upright = page.Orientation == TQROrientation::Portrait;
        (width == upright ? page.PaperWidth : page.PaperLength) = *v;
    }
} // namespace

void setPageWidthText(TVRPrinterOptions &o, TQRPageSettings &page, const QString &text)
{
    setDimension(o, page, text, true);
}

void setPageLengthText(TVRPrinterOptions &o, TQRPageSettings &page, const QString &text)
{
    setDimension(o, page, text, false);
}

void setOrientation(TVRPrinterOptions &o, TQRPageSettings &page, TQROrientation orientation)
{
    o.Orientation = orientation;
    page.Orientation = orientation;
    // The page's orientation must be set by now, since width() and length() read it: A4 turned to
    // landscape shows "297,00" and "210,00".
    o.PageWidth = PageText::mm(page.width());
    o.PageLength = PageText::mm(page.length());
}

void setMarginText(TVRPrinterOptions &o, TQRPageSettings &page, Margin which, const QString &text)
{
    QString *edit = nullptr;
    double *value = nullptr;
    // Each enumerator sets both pointers. A new one needs its own case, or the assignment after
    // the switch writes through a null pointer.
    switch (which) {
    case Margin::Top:
        edit = &o.TopMargin;
        value = &page.TopMargin;
        break;
    case Margin::Bottom:
        edit = &o.BottomMargin;
        value = &page.BottomMargin;
        break;
    case Margin::Left:
        edit = &o.LeftMargin;
        value = &page.LeftMargin;
        break;
    case Margin::Right:
        edit = &o.RightMargin;
        value = &page.RightMargin;
        break;
    case Margin::ColumnSpace:
        edit = &o.ColumnSpace;
        value = &page.ColumnSpace;
        break;
    }
    *edit = text;
    const std::optional<double> v = PageText::parseMm(text);
    // Zero is accepted here, unlike for the page's dimensions.
    if (v && *v >= 0)
        *value = *v;
}

void setColumns(TQRPageSettings &page, int columns)
{
    page.Columns = std::clamp(columns, 1, 6);
}

void setFrameWidth(TQRPageSettings &page, int width)
{
    page.FrameWidth = std::clamp(width, 1, 20);
}

} // namespace PageOptions
