#include "dbgrid.h"

#include "dataview/datasetview.h"

#include <QHeaderView>

namespace {
// A column's width: the field's display width in average letters, within bounds that keep a
// memo or a long text from taking the whole window.
constexpr int kMinColumn = 40;
constexpr int kMaxColumn = 320;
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
    const int average = fontMetrics().averageCharWidth();
    TDataset &dataset = view->dataset();
    for (int i = 0; i < view->columnCount(); ++i) {
        const TDatasetField &f = dataset.field(i);
        const int letters = qMax(f.displayWidth,
            int((f.displayLabel.isEmpty() ? f.def.name : f.displayLabel).size()));
        setColumnWidth(i, qBound(kMinColumn, letters * average + 10, kMaxColumn));
        setColumnHidden(i, !f.visible);
    }
    followCurrentRow(view->currentRow());
}

void TDBGrid::followCurrentRow(int row)
{
    if (!m_view || row < 0 || currentIndex().row() == row)
        return;
    setCurrentIndex(m_view->index(row, qMax(currentIndex().column(), 0)));
    scrollTo(currentIndex());
}
