/*
 * Computes band geometry, handle hits and drags, and expression texts from plain arguments,
 * without touching a window. hitMode yields the mode number that dragRect takes, and snap works on
 * handle coordinates, which handleRectFor and controlRectFor convert from and to those of the
 * control. ExprHistory alone keeps state between calls.
 */
#include "wizardrules.h"

#include "report/exprfunctions.h"
#include "report/pagesettings.h"

#include <algorithm>
#include <cmath>

namespace WizardRules {

double pixelsPerMm(double ppi)
{
    return ppi * 0.039370078740157480314;
}

int mmToPixels(double mm, double ppi)
{
    // Banker's rounding, as the band editor has always placed its bands.
    const double v = mm * pixelsPerMm(ppi);
    const double f = std::floor(v);
    // Halves are recognised within 1e-9, since the product may miss .5 slightly. At 25.4 ppi, 2.5
    // mm gives 2, where lround would give 3.
    const double diff = v - f;
    if (std::abs(diff - 0.5) < 1e-9)
        return int(std::fmod(f, 2.0) == 0 ? f : f + 1);
    return int(std::lround(v));
}

double bandWidthMm(const TQRPageSettings &page)
{
    return page.width() - page.RightMargin - page.LeftMargin;
}

QList<GridLine> gridLines(int extent, double ppi)
{
    QList<GridLine> lines;
    if (ppi <= 0)
        return lines;
    // The step is 5 mm, about 18.9 pixels at 96 ppi. The count is rounded, so the last line may
    // pass the extent: 105 pixels give 6 lines, the sixth at 113.
    const double step = ppi / 5.08;
    const int count = int(std::lround(extent * 5.08 / ppi));
    for (int i = 1; i <= count; ++i)
        lines.append({ i, int(std::lround(i * step)), i % 2 == 0 });
    return lines;
}

// A control at (10, 10) of 50 x 20 gets a handle at (8, 8) of 55 x 25; controlRectFor must stay
// the exact inverse.
QRect handleRectFor(const QRect &control)
{
    return QRect(control.left() - 2, control.top() - 2, control.width() + 5, control.height() + 5);
}

QRect controlRectFor(const QRect &handle)
{
    return QRect(handle.left() + 2, handle.top() + 2, handle.width() - 5, handle.height() - 5);
}

int snap(int coordinate, int grid)
{
    // The 2 is the handle's margin, so the control inside lands on the grid: 37 with grid 10 gives
    // 28, the control at 30.
    return grid > 1 ? (coordinate / grid) * grid - 2 : coordinate;
}

int hitMode(int x, int y, int width, int height)
{
    // In a 100 x 40 handle (98, 38) gives 4, but (25, 0) gives 0, as an edge reacts near its
    // corners and middle. In a 5 x 5 handle (2, 2) passes all eight tests and ends as 8.
    auto near = [](int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; };
    const int right = width - 1;
    const int bottom = height - 1;
    const int midX = width / 2;
    const int midY = height / 2;
    int mode = 0;
    // Later matches win, so a tiny handle resolves to its sides.
    if (near(x, 0, 5) && near(y, 0, 5))
        mode = 1;
    if (near(x, right, 5) && near(y, bottom, 5))
        mode = 4;
    if (near(x, right, 5) && near(y, 0, 5))
        mode = 2;
    if (near(x, 0, 5) && near(y, bottom, 5))
        mode = 3;
    if (near(x, midX, 3) && near(y, 0, 5))
        mode = 5;
    if (near(x, midX, 3) && near(y, bottom, 5))
        mode = 7;
    if (near(y, midY, 3) && near(x, 0, 5))
        mode = 6;
    if (near(y, midY, 3) && near(x, right, 5))
        mode = 8;
    return mode;
}

QRect dragRect(int mode, const QRect &start, int dx, int dy)
{
    int left = start.left();
    int top = start.top();
    // These edges lie one past the last pixel, unlike QRect::right() and bottom(), so the
    // subtraction at the end yields the true size.
    int right = start.left() + start.width();
    int bottom = start.top() + start.height();
    switch (mode) {
    case 0:
        return start.translated(dx, dy);
    case 1:
        left += dx;
        top += dy;
        break;
    case 2:
        right += dx;
        top += dy;
        break;
    case 3:
        left += dx;
        bottom += dy;
        break;
    case 4:
        right += dx;
        bottom += dy;
        break;
    case 5:
        top += dy;
        break;
    case 6:
        left += dx;
        break;
    case 7:
        bottom += dy;
        break;
    case 8:
        right += dx;
        break;
    default:
        break;
    }
    // The side that moved gives way, so the opposite one stays where it was.
    const bool movesLeft = mode == 1 || mode == 3 || mode == 6;
    const bool movesTop = mode == 1 || mode == 2 || mode == 5;
    // Mode 6 on a handle at x 10, 50 wide, with dx 60 puts left at 70 and right at 60; left falls
    // back to 55.
    if (right - left < kMinHandle) {
        if (movesLeft)
            left = right - kMinHandle;
        else
            right = left + kMinHandle;
    }
    if (bottom - top < kMinHandle) {
        if (movesTop)
            top = bottom - kMinHandle;
        else
            bottom = top + kMinHandle;
    }
    return QRect(left, top, right - left, bottom - top);
}

void ExprHistory::append(const QString &more)
{
    m_undo.append(m_text);
    m_text += more;
}

// Returns to the text before the newest append, which also drops a setText or clear made since
// then.
bool ExprHistory::undo()
{
    if (m_undo.isEmpty())
        return false;
    m_text = m_undo.takeLast();
    return true;
}

QString constantText(const QString &text, bool isString)
{
    return isString ? u'\'' + text + u'\'' : text;
}

QString operatorText(const QString &caption)
{
    return u' ' + caption.toUpper() + u' ';
}

QList<TQRFunctionEntry> functionsOf(const QList<TQRFunctionEntry> &library, int category)
{
    QList<TQRFunctionEntry> out;
    for (const TQRFunctionEntry &e : library) {
        if (category == 0 || e.category() == category)
            out.append(e);
    }
    // The stable sort leaves entries of equal name in library order.
    std::stable_sort(out.begin(), out.end(),
        [](const TQRFunctionEntry &a, const TQRFunctionEntry &b) { return a.name < b.name; });
    return out;
}

QString descriptionName(const TQRFunctionEntry &entry)
{
    const qsizetype bar = entry.description.indexOf(u'|');
    return bar < 0 ? entry.description : entry.description.left(bar);
}

QString descriptionText(const TQRFunctionEntry &entry)
{
    const qsizetype bar = entry.description.indexOf(u'|');
    return bar < 0 ? QString() : entry.description.mid(bar + 1);
}

std::optional<QString> functionCall(const TQRFunctionEntry &entry, const AskArgument &ask)
{
    if (entry.data.size() < 2)
        return entry.name;
    // Element 0 of data is no argument, so a size of 3 asks twice: answers a and b for F give F(a,
    // b).
    QString args;
    const qsizetype last = entry.data.size() - 1;
    for (qsizetype i = 1; i <= last; ++i) {
        const std::optional<QString> arg = ask(entry.name + u'(' + args + QStringLiteral("<Expr>"));
        if (!arg)
            return std::nullopt;
        args += *arg;
        if (i < last)
            args += QStringLiteral(", ");
    }
    return entry.name + u'(' + args + u')';
}

} // namespace WizardRules
