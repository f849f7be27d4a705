#include "dbgrid.h"

#include "dataview/datasetview.h"
#include "dataview/fieldformat.h"

#include <QHeaderView>

namespace {
// Column widths stay within bounds that keep a memo or a long text from taking the whole window.
constexpr int kMinColumn = 40;
constexpr int kMaxColumn = 320;
constexpr int kPadding = 12;
} // namespace

TDBGrid::TDBGrid(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setVisible(false);
}

TDatasetView *TDBGrid::view() const
{
    return m_view;
}

void TDBGrid::setView(TDatasetView *view)
{
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    QItemSelectionModel *old = selectionModel();
    setModel(view);
    delete old;
    m_view = view;
    if (!view)
        return;
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (m_view && current.isValid())
                m_view->setCurrentRow(current.row());
        });
    connect(view, &TDatasetView::currentRowChanged, this, &TDBGrid::followCurrentRow);
    connect(view, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) { fitColumns(first, last); });
    for (int i = 0; i < view->columnCount(); ++i)
        setColumnHidden(i, !view->dataset().field(i).visible);
    m_fitted = false;
    fitColumns(0, view->rowCount() - 1);
    followCurrentRow(view->currentRow());
}

// Once, on the first rows read: later rows would make the columns jump while the user reads.
// The texts come from the formatter directly, not through the view, whose first text asked
// for starts the count, which belongs after the first paint.
void TDBGrid::fitColumns(int firstRow, int lastRow)
{
    // No rows yet: wait for them, unless there are none to come.
    if (!m_view || m_fitted || (lastRow < firstRow && !m_view->allFetched()))
        return;
    m_fitted = true;
    const QFontMetrics header(horizontalHeader()->font());
    const QFontMetrics cells = fontMetrics();
    TDataset &dataset = m_view->dataset();
    for (int i = 0; i < m_view->columnCount(); ++i) {
        const TDatasetField &f = dataset.field(i);
        int width = qMax(header.horizontalAdvance(m_view->headerData(i, Qt::Horizontal).toString()),
            f.displayWidth * cells.averageCharWidth());
        for (int row = firstRow; row <= lastRow; ++row) {
            const QString text = FieldFormat::displayText(f, m_view->value(row, i));
            width = qMax(width, cells.horizontalAdvance(text.left(kMaxColumn)));
            if (width >= kMaxColumn)
                break;
        }
        setColumnWidth(i, qBound(kMinColumn, width + kPadding, kMaxColumn));
    }
}

void TDBGrid::followCurrentRow(int row)
{
    if (!m_view || row < 0 || currentIndex().row() == row)
        return;
    setCurrentIndex(m_view->index(row, qMax(currentIndex().column(), 0)));
    scrollTo(currentIndex());
}
