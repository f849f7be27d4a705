#pragma once

#include "base/look.h"
#include "papersizes.h"

#include <QString>
#include <optional>

// The report page (paper, orientation, margins, columns, page frame) in millimetres, and the
// printer options as their edits hold them, with the operations of the printer options page:
// each edit applies its value to the page, as the report engine takes it.

enum class TQROrientation { Portrait, Landscape };

struct TQRPageSettings
{
    int PaperSize = PaperSizes::kA4;
    double PaperWidth = 210.0; // the sheet upright
    double PaperLength = 297.0;
    TQROrientation Orientation = TQROrientation::Portrait;
    double TopMargin = 10.0;
    double BottomMargin = 10.0;
    double LeftMargin = 10.0;
    double RightMargin = 10.0;
    double ColumnSpace = 0.0;
    int Columns = 1;
    bool FrameTop = false;
    bool FrameBottom = false;
    bool FrameLeft = false;
    bool FrameRight = false;
    TColor FrameColor = Colors::clBlack;
    int FrameWidth = 1; // pixels
    bool Compression = false;

    // As the page lies: width and length swap in landscape.
    double width() const;
    double length() const;
};

struct TVRPrinterOptions
{
    QString PaperSizeName = QStringLiteral("A4 210 x 297 mm"); // empty: none selected
    QString PageWidth = QStringLiteral("210,0");
    QString PageLength = QStringLiteral("297,0");
    TQROrientation Orientation = TQROrientation::Portrait;
    QString TopMargin = QStringLiteral("10,00");
    QString BottomMargin = QStringLiteral("10,00");
    QString LeftMargin = QStringLiteral("10,00");
    QString RightMargin = QStringLiteral("10,00");
    QString ColumnSpace = QStringLiteral("0,00");
};

namespace PageText {
// A millimetre text as the edits show it ("##0.00"): a decimal comma, two decimals.
QString mm(double value);
// A number with a decimal comma or point; nullopt when it cannot be read.
std::optional<double> parseMm(const QString &text);
} // namespace PageText

// The printer options page's operations on the options and the page.
namespace PageOptions {
enum class Margin { Top, Bottom, Left, Right, ColumnSpace };

// "Custom" shows "?" and takes number 27; a listed name shows its dimensions and takes its
// number; a name not listed leaves no size selected and gives the page A4.
void selectPaperSize(TVRPrinterOptions &o, TQRPageSettings &page, const QString &name);
// Only a custom page takes typed dimensions; unreadable text is ignored.
void setPageWidthText(TVRPrinterOptions &o, TQRPageSettings &page, const QString &text);
void setPageLengthText(TVRPrinterOptions &o, TQRPageSettings &page, const QString &text);
// The page turns; the dimension edits show it again.
void setOrientation(TVRPrinterOptions &o, TQRPageSettings &page, TQROrientation orientation);
void setMarginText(TVRPrinterOptions &o, TQRPageSettings &page, Margin which, const QString &text);
void setColumns(TQRPageSettings &page, int columns); // kept within 1..6
void setFrameWidth(TQRPageSettings &page, int width); // kept within 1..20
bool isCustom(const TVRPrinterOptions &o);
} // namespace PageOptions
