#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

struct TQRPageSettings;
struct TQRFunctionEntry;

// The report wizard's rules as plain functions of plain values: band geometry, the stretch
// handle's hit test, snapping and sizing, and the expression builder's texts. The windows only
// wire them.
namespace WizardRules {

// ---- band geometry ----
// Pixels per millimetre at a screen resolution (pixels per inch).
double pixelsPerMm(double ppi);
// Millimetres to whole pixels, halves to even.
int mmToPixels(double mm, double ppi);
// What a list or group band is wide: the report page as it lies (its orientation counted)
// less its left and right margins, in millimetres.
double bandWidthMm(const TQRPageSettings &page);

// One line of the band editor's centimetre grid.
struct GridLine
{
    int index; // from 1
    int position; // pixels
    bool numbered; // every second line: whole centimetres
};
// The grid lines across a canvas extent (pixels) at a resolution: one every 5 mm.
QList<GridLine> gridLines(int extent, double ppi);

// ---- stretch handle ----
// Outer rectangle of a handle round a control, and the control inside a handle.
QRect handleRectFor(const QRect &control);
QRect controlRectFor(const QRect &handle);
// A coordinate snapped to a grid step (steps of 1 leave it as it is).
int snap(int coordinate, int grid);
// What a press at (x, y) inside a handle of that size does: 0 move, 1 top-left, 2 top-right,
// 3 bottom-left, 4 bottom-right, 5 top, 6 left, 7 bottom, 8 right.
int hitMode(int x, int y, int width, int height);
// The handle's new rectangle (parent coordinates) after the pointer travelled (dx, dy) in a
// mode; never smaller than 5 x 5.
QRect dragRect(int mode, const QRect &start, int dx, int dy);
constexpr int kMinHandle = 5;

// ---- expression builder ----
// The undo stack of the expression display: every append remembers the text before it.
class ExprHistory
{
public:
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; } // no undo entry
    void append(const QString &more);
    // Back to the newest remembered text; false when there is none.
    bool undo();
    bool canUndo() const { return !m_undo.isEmpty(); }
    void clear() { m_text.clear(); } // not undoable, the stack stays

private:
    QString m_text;
    QList<QString> m_undo; // newest last
};

// A constant as the builder inserts it: numbers as typed, strings in single quotes (a quote
// inside is kept as it is).
QString constantText(const QString &text, bool isString);
// " + ", " AND "... for an operator button's caption ("Not", "And", "Or" upper-cased).
QString operatorText(const QString &caption);
// Category 0 lists every entry, category k those whose category digit is k; sorted by name.
QList<TQRFunctionEntry> functionsOf(const QList<TQRFunctionEntry> &library, int category);
// The name part (before the first "|") and the description part (after it).
QString descriptionName(const TQRFunctionEntry &entry);
QString descriptionText(const TQRFunctionEntry &entry);
// The call to insert for an entry: the bare name without arguments; otherwise each argument
// asked for by ask(prompt), where nullopt (Cancel) abandons the whole call.
using AskArgument = std::function<std::optional<QString>(const QString &prompt)>;
std::optional<QString> functionCall(const TQRFunctionEntry &entry, const AskArgument &ask);

} // namespace WizardRules
