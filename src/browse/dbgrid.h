#pragma once

#include <QPointer>
#include <QTableView>

class TDatasetView;

// The data grid of every data window: a table view on a dataset view whose selected row is
// the view's current record, both ways. Columns take the fields' visibility and a width that
// fits their label, their display width and the texts of the first rows read; rows have one
// fixed height, so that a grid of a million rows lays out at once.
class TDBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);

    // None detaches the grid (before the view goes).
    void setView(TDatasetView *view);
    TDatasetView *view() const;

private:
    void followCurrentRow(int row);
    void fitColumns(int firstRow, int lastRow);

    QPointer<TDatasetView> m_view;
    bool m_fitted = false;
};
