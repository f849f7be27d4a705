#pragma once

#include "base/dbinterface.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class TDatasetView;

// The rules of the data windows as plain functions of plain values, without widgets.
namespace BrowseRules {

// The record count label: "1234 recs" once the count is known, until then the records read so
// far marked as more to come: "100+ recs".
QString recordCountText(qint64 count, int rowsRead);

// The field kinds that a double click in a grid opens a viewer on.
bool isMemoField(int type);
bool isGraphicField(int type);

// "Find next" on the view's current record and the rows after it (read on as needed):
// - NoField: no field chosen (field out of range): nothing happens;
// - Found: the first record after the current one, or the current one when it does not match
//   itself, whose display text of the field holds the text without regard to case; it is
//   made current;
// - NotFound: no such record before the end (an empty text finds nothing, nor does an empty
//   or closed result); the current record stays where it was;
// - Cancelled: progress answered false; the current record stays where it was.
// progress gets, every tenth of a second of a long walk, the percentage of the count when it is
// known (else -1) and the records searched.
struct FindResult
{
    enum Outcome { NoField, Found, NotFound, Cancelled };
    Outcome outcome = NoField;
    int row = -1; // the current record afterwards
};
FindResult findNext(
    TDatasetView &view, int field, const QString &text, const TProgressCallback &progress = {});

// The form view: for each field a label and, 1 pixel below it, an editor, both at left 5; the
// next label 4 pixels below the editor. A graphic is 270 x 170, a memo 320 x 85, any other
// field an edit box of its display width (at least 2) letters "W" wide.
struct FormField
{
    enum Kind { Edit, Memo, Graphic };
    Kind kind = Edit;
    QSize label; // the label's size for its text
    int displayWidth = 0; // characters
};
struct FormMetrics
{
    int letterWidth = 0; // of "W"
    int editHeight = 0;
    QRect screen; // available area
};
struct FormLayout
{
    QList<QRect> labels;
    QList<QRect> editors;
    QSize content; // what the scrolling panel holds
    QRect window; // widest + 24 by total + 48, at most the screen, centred on it
};
constexpr int kFormLeft = 5;
constexpr int kFormTop = 5;
constexpr QSize kFormGraphic { 270, 170 };
constexpr QSize kFormMemo { 320, 85 };
FormLayout layoutForm(const QList<FormField> &fields, const FormMetrics &metrics);

// The form view's caption: the display texts of the first field and, when there are two or
// more, " / " and the second.
QString formCaption(const QStringList &texts);

// The SQL window's time statistic: "Time statistic: 0.012345 s", seconds rounded to the
// microsecond in the general format.
QString timeStatistic(qint64 nanoseconds);

} // namespace BrowseRules
