/*
 * Works out what the data windows show and where: count, caption and timing texts, the places of
 * labels and editors on a form, and the next record that matches a search. The functions keep no
 * state between calls. The search is the one that works on a dataset view: it may read more rows
 * and, on a match, moves the current record.
 */
#include "browserules.h"

#include "dataview/datasetview.h"

#include <QElapsedTimer>
#include <cmath>

namespace BrowseRules {

namespace {
// How often a long search reports, and the records between two looks at the clock.
constexpr qint64 kProgressMs = 100;
constexpr int kClockStride = 64;
} // namespace

QString recordCountText(qint64 count, int rowsRead)
{
    if (count >= 0)
        return QString::number(count) + QStringLiteral(" recs");
    return QString::number(rowsRead) + QStringLiteral("+ recs");
}

bool isMemoField(int type)
{
    return type == ftMemo || type == ftFmtMemo;
}

bool isGraphicField(int type)
{
    return type == ftGraphic;
}

FindResult findNext(
    TDatasetView &view, int field, const QString &text, const TProgressCallback &progress)
{
    const int start = view.currentRow();
    if (field < 0 || field >= view.columnCount())
        return { FindResult::NoField, start };
    if (start < 0 || text.isEmpty())
        return { FindResult::NotFound, start };

    const auto matches = [&](int row) {
        return view.displayText(row, field).contains(text, Qt::CaseInsensitive);
    };
    // The rows are read by position and only the record found is made current, so that
    // nothing bound to the current record follows every step.
    const auto advance = [&](int &row) {
        // More rows are fetched when the walk stands on the last one read; rowCount is asked again
        // afterwards, since a fetch can end the result without adding a row.
        if (row + 1 >= view.rowCount() && !view.allFetched())
            view.fetchMore();
        if (row + 1 >= view.rowCount())
            return false;
        ++row;
        return true;
    };
    QElapsedTimer sinceReport;
    sinceReport.start();
    int steps = 0;
    int row = start;
    // A match under the cursor is the one found last time: the search goes on after it.
    bool moveOn = matches(row);
    while (moveOn || !matches(row)) {
        moveOn = false;
        if (!advance(row))
            return { FindResult::NotFound, start };
        // The steps are tested before the clock, so the time is looked at once in 64 steps, and
        // not at all without a callback.
        if (progress && ++steps % kClockStride == 0 && sinceReport.elapsed() >= kProgressMs) {
            sinceReport.restart();
            const qint64 count = view.recordCount();
            // The percentage is of the row's place in the whole result, while the text counts from
            // the start: going from row 900 to 950 of 1000 gives 95 and "50 records searched". The
            // product is taken in 64 bits.
            const qint16 percent
                = count > 0 ? qint16(qMin(qint64(row) * 100 / count, qint64(100))) : qint16(-1);
            if (!progress(percent, QStringLiteral("%1 records searched").arg(row - start)))
                return { FindResult::Cancelled, start };
        }
    }
    view.setCurrentRow(row);
    return { FindResult::Found, row };
}

FormLayout layoutForm(const QList<FormField> &fields, const FormMetrics &metrics)
{
    FormLayout out;
    int y = kFormTop;
    int widest = 0;
    for (const FormField &f : fields) {
        const QRect label(QPoint(kFormLeft, y), f.label);
        QSize editor;
        switch (f.kind) {
        case FormField::Graphic:
            editor = kFormGraphic;
            break;
        case FormField::Memo:
            editor = kFormMemo;
            break;
        case FormField::Edit:
            editor = QSize(qMax(f.displayWidth, 2) * metrics.letterWidth, metrics.editHeight);
            break;
        }
        // QRect::bottom() is the last pixel row inside, so the first + 1 leaves the label and the
        // second is the gap: a label 13 high at y 5 ends at 17 and its editor starts at 19. An
        // editor 21 high then ends at 39, and the next label starts at 44.
        const QRect box(QPoint(kFormLeft, label.bottom() + 1 + 1), editor);
        out.labels.append(label);
        out.editors.append(box);
        widest = qMax(widest, qMax(label.width(), box.width()));
        y = box.bottom() + 1 + 4;
    }
    out.content = QSize(kFormLeft + widest, y);
    QSize size(widest + 24, y + 48);
    if (metrics.screen.isValid())
        size = size.boundedTo(metrics.screen.size());
    // Centred; an odd pixel left over goes to the right and the bottom.
    out.window = QRect(QPoint(metrics.screen.left() + (metrics.screen.width() - size.width()) / 2,
                           metrics.screen.top() + (metrics.screen.height() - size.height()) / 2),
        size);
    return out;
}

QString formCaption(const QStringList &texts)
{
    if (texts.isEmpty())
        return QString();
    if (texts.size() == 1)
        return texts.first();
    return texts.at(0) + QStringLiteral(" / ") + texts.at(1);
}

QString timeStatistic(qint64 nanoseconds)
{
    // Rounds to whole microseconds before scaling: 12345678 ns gives 12346 and then 0.012346. The
    // 'g' format turns to an exponent below 0.0001, so 50000 ns reads 5e-05.
    const double seconds = std::round(double(nanoseconds) / 1000.0) / 1e6;
    return QStringLiteral("Time statistic: ") + QString::number(seconds, 'g', 15)
        + QStringLiteral(" s");
}

} // namespace BrowseRules
