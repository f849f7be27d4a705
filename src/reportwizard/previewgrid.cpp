/*
 * Feeds a table view with sample records from the report's source, styled by the report
 * definition. The constructor copies up to kRows records into memory once; after that only the
 * list of columns changes, when refresh takes it from the definition again. Cells and titles are
 * answered by field name, so fonts, colours and alignment are looked up in the definition at each
 * request. The delegate asks the model which field a column shows and draws that field's frame
 * lines.
 */
#include "previewgrid.h"

#include "dataview/fieldformat.h"
#include "report/reportdataset.h"
#include "report/reportdefinition.h"
#include "ui/qtlook.h"

#include <QPainter>

TPreviewGridModel::TPreviewGridModel(TVRReportDefinition &def, QObject *parent)
    : QAbstractTableModel(parent)
    , m_def(def)
{
    readRows();
    refresh();
}

TPreviewGridModel::~TPreviewGridModel() = default;

// A stored row holds the fields in the dataset's own order, not in column order, so hiding or
// moving a column needs no new read. With fields ID, Name and City, m_slot maps "name" to 1.
void TPreviewGridModel::readRows()
{
    TDataset *source = m_def.dataset();
    if (!source)
        return;
    // Only a cursor of its own: the host's grid reads the source dataset forward, and moving
    // it would make that grid repeat records. Without one the grid shows the columns alone.
    std::unique_ptr<TDataset> own = ReportDataset::reopen(*source);
    if (!own)
        return;
    TDataset &ds = *own;
    try {
        for (int i = 0; i < ds.fieldCount(); ++i)
            m_slot.insert(ds.field(i).def.name.toLower(), i);
        while (!ds.eof() && m_rows.size() < kRows) {
            QVariantList row;
            row.reserve(ds.fieldCount());
            for (int i = 0; i < ds.fieldCount(); ++i)
                row << ds.value(i);
            m_rows << row;
            ds.next();
        }
    } catch (const EngineError &) {
        // The grid shows the records read; the report pass reports the fault itself.
    }
}

void TPreviewGridModel::refresh()
{
    // Views keep indexes into the columns, so m_fields may change only between the begin and end
    // calls.
    beginResetModel();
    m_fields.clear();
    for (const TVRColumnSettings *c : m_def.columns())
        m_fields << c->FieldName;
    endResetModel();
}

int TPreviewGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TPreviewGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QString TPreviewGridModel::fieldAt(int column) const
{
    return m_fields.value(column);
}

int TPreviewGridModel::columnOf(const QString &fieldName) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {
Qt::Alignment qtAlignment(int alignment)
{
    switch (alignment) {
    case vral_right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case vral_center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

QVariant TPreviewGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_fields.size())
        return {};
    const QString &name = m_fields.at(index.column());
    const TVRColumnSettings *c = m_def.column(name);
    if (!c)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const int field = m_def.datasetField(name);
        // The lookup is in lower case because m_slot's keys are. With no dataset at construction
        // m_slot is empty, so slot is -1 and the return comes before dataset() is dereferenced.
        const int slot = m_slot.value(name.toLower(), -1);
        if (field < 0 || slot < 0)
            return {};
        // The stored row gives only the value; the field comes from the source dataset, since the
        // cursor that read the rows is gone by now.
        return FieldFormat::displayText(
            m_def.dataset()->field(field), m_rows.at(index.row()).value(slot));
    }
    case Qt::FontRole:
        return toQFont(c->Font);
    case Qt::ForegroundRole:
        return toQColor(c->Font.color);
    case Qt::BackgroundRole:
        return toQColor(c->Color);
    case Qt::TextAlignmentRole:
        return int(qtAlignment(c->Alignment));
    default:
        return {};
    }
}

QVariant TPreviewGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Row headers go to the base class, which numbers them from 1.
    if (o != Qt::Horizontal || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, o, role);
    const QString &name = m_fields.at(section);
    const TVRColumnSettings *c = m_def.column(name);
    switch (role) {
    case Qt::DisplayRole:
        return m_def.displayName(name);
    case Qt::FontRole:
        return c ? QVariant(toQFont(c->TitleFont)) : QVariant();
    case Qt::ForegroundRole:
        return c ? QVariant(toQColor(c->TitleFont.color)) : QVariant();
    case Qt::BackgroundRole:
        return c ? QVariant(toQColor(c->TitleColor)) : QVariant();
    case Qt::TextAlignmentRole:
        return c ? QVariant(int(qtAlignment(c->TitleAlignment))) : QVariant();
    default:
        return {};
    }
}

TPreviewGridDelegate::TPreviewGridDelegate(
    TVRReportDefinition &def, TPreviewGridModel &model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_def(def)
    , m_model(model)
{ }

void TPreviewGridDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The ordinary cell must be painted first, or its background would cover the frame lines.
    QStyledItemDelegate::paint(painter, option, index);
    const TvrReportFieldInfo *info = m_def.fieldInfo(m_model.fieldAt(index.column()));
    if (!info)
        return;
    // QRect::right() is left + width - 1, so the lines fall inside the cell: left 10 and width 50
    // put the right side at x = 59.
    const QRect r = option.rect;
    // The view paints its cells with one painter, so the frame's pen must not stay set for the
    // next cell.
    painter->save();
    painter->setPen(QPen(toQColor(info->FrameColor), 1));
    if (info->FrameTop)
        painter->drawLine(r.left(), r.top(), r.right(), r.top());
    if (info->FrameBottom)
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    if (info->FrameLeft)
        painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
    if (info->FrameRight)
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter->restore();
}
