#pragma once

#include <QAbstractTableModel>

class TQueryDef;

// The query as a table: one column per query column, one row per attribute from "Table" to
// "Local Alias". The "Field" attribute is the column header, as the grid's fixed row shows it.
// It only reads the query; edits go through the query's operations, then refresh().
class TQueryGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TQueryGridModel(TQueryDef &query, QObject *parent = nullptr);

    TQueryDef &query() const { return m_query; }

    // The query attribute (TQueryColumn::Row) a model row shows, and back.
    static int attributeRow(int modelRow) { return modelRow + 1; }
    static int modelRow(int attributeRow) { return attributeRow - 1; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // After the query changed.
    void refresh();

private:
    TQueryDef &m_query;
};
