/*
 * Answers a table view straight from the query and keeps no copy of any cell. Model rows are
 * shifted by attributeRow before a lookup, because attribute row 0 has no model row. The model is
 * not told when the query is edited, so the editing code must call refresh() afterwards, or views
 * go on with old counts and indexes.
 */
#include "querygridmodel.h"

#include "gridrules.h"
#include "querymodel/query.h"

#include <QColor>
#include <QFont>

TQueryGridModel::TQueryGridModel(TQueryDef &query, QObject *parent)
    : QAbstractTableModel(parent)
    , m_query(query)
{ }

int TQueryGridModel::rowCount(const QModelIndex &parent) const
{
    // One less than the number of attributes, for the one left out; a valid parent gives 0 because
    // table cells have no children.
    return parent.isValid() ? 0 : TQueryColumn::kRowCount - 1;
}

int TQueryGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_query.columnCount();
}

QVariant TQueryGridModel::data(const QModelIndex &index, int role) const
{
    // An index made before the query lost a column may still arrive, so the column is checked
    // before Columns.at() is reached.
    if (!index.isValid() || index.column() >= m_query.columnCount())
        return {};
    const int row = attributeRow(index.row());
    // The logical name and the table stand out, as the user reads a column by them.
    const bool marked = row == TQueryColumn::rowFieldName || row == TQueryColumn::rowTable;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_query.Columns.at(index.column()).text(row);
    case Qt::FontRole:
        if (marked) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        if (row == TQueryColumn::rowFieldName)
            return QColor(0x00, 0x00, 0x80); // navy
        if (row == TQueryColumn::rowTable)
            return QColor(0x00, 0x00, 0xFF); // blue
        return {};
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignTop);
    default:
        return {};
    }
}

QVariant TQueryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return TQueryColumn::rowCaption(attributeRow(section));
    return section >= 0 && section < m_query.columnCount() ? m_query.Columns.at(section).Field
                                                            : QVariant();
}

Qt::ItemFlags TQueryGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= m_query.columnCount())
        return Qt::NoItemFlags;
    // A refused cell gets no flags at all, so it is disabled as well as unselectable.
    if (!GridRules::isSelectable(m_query.Columns.at(index.column()), attributeRow(index.row())))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TQueryGridModel::refresh()
{
    // Nothing happens between the two calls because the query has already changed. A reset makes
    // views drop their current index and selection, so a caller that wants to keep the current
    // cell must note it first.
    beginResetModel();
    endResetModel();
}
