/*
 * Edits the logical names and the visibility of a table's fields in a grid. The constructor copies
 * the fields into rows of a table model, and all editing works on those rows. OK checks the
 * changed names and closes the dialog only if none is bad. The table itself changes only in
 * store(), a separate step after the dialog is accepted, which hands the rows back as two lists in
 * field order.
 */
#include "fviewfldnames.h"

#include "base/prompt.h"
#include "dialogsupport.h"
#include "querymodel/model.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The values are the grid's column numbers and also index the captions in headerData(), so both
// must keep the same order. kColumns is the column count, 3.
enum Column { colPhysical = 0, colLogical, colVisible, kColumns };
}

TFieldNamesModel::TFieldNamesModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

// The reset makes an attached grid drop its current cell and open editor, so okClicked() commits
// the editor before calling this and restores the cell afterwards.
void TFieldNamesModel::setRows(const QList<TFieldNameRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// Goes through setData() so that the row is marked as edited. A row out of range gives an invalid
// index, which setData() refuses.
void TFieldNamesModel::setLogicalName(int row, const QString &name)
{
    setData(index(row, colLogical), name, Qt::EditRole);
}

// Leaves the edited mark alone, since that mark only decides whether the name is checked on OK.
void TFieldNamesModel::toggleVisible(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].visible = !m_rows[row].visible;
    Q_EMIT dataChanged(index(row, colVisible), index(row, colVisible));
}

int TFieldNamesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TFieldNamesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant TFieldNamesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TFieldNameRow &r = m_rows.at(index.row());
    switch (index.column()) {
    case colPhysical:
        return r.physical;
    case colLogical:
        return r.logical;
    default:
        return r.visible ? QStringLiteral("yes") : QStringLiteral("no");
    }
}

// Accepts only the logical name column. Entering the same name again succeeds without marking the
// row, so an untouched name is not checked on OK. Changing Qty to Quantity and back to Qty leaves
// the mark set.
bool TFieldNamesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != colLogical || role != Qt::EditRole)
        return false;
    TFieldNameRow &r = m_rows[index.row()];
    const QString name = value.toString();
    if (name == r.logical)
        return true;
    r.logical = name;
    r.edited = true;
    Q_EMIT dataChanged(index, index);
    return true;
}

// Physical names can be neither selected nor edited. The visibility cell can be selected but opens
// no editor; it changes by double click.
Qt::ItemFlags TFieldNamesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() == colPhysical)
        return Qt::NoItemFlags;
    const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == colLogical ? f | Qt::ItemIsEditable : f;
}

QVariant TFieldNamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList captions { QStringLiteral("Physical name"),
        QStringLiteral("Logicial name"), QStringLiteral("Vbl") };
    return captions.value(section);
}

// Expects a table with at least one field, which mayOpen() tests beforehand.
TFViewFldNames::TFViewFldNames(TDataModel &model, TTableMem &table, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_table(table)
{
    setObjectName(QStringLiteral("FViewFldNames"));
    setWindowTitle(QStringLiteral("Edit logical field names"));
    lbLocalAlias = new QLabel(table.LocalAlias, this);
    lbLocalAlias->setObjectName(QStringLiteral("lbLocalAlias"));
    lbAlias = new QLabel(table.Alias, this);
    lbAlias->setObjectName(QStringLiteral("lbAlias"));
    lbLogicalName = new QLabel(table.LogicaltableName, this);
    lbLogicalName->setObjectName(QStringLiteral("lbLogicalName"));
    lbTable = new QLabel(table.Table, this);
    lbTable->setObjectName(QStringLiteral("lbTable"));
    auto *header = new QFormLayout;
    header->addRow(QStringLiteral("Table:"), lbLocalAlias);
    header->addRow(QStringLiteral("Alias:"), lbAlias);
    header->addRow(QStringLiteral("Log.Name:"), lbLogicalName);
    header->addRow(QStringLiteral("Name:"), lbTable);

    QList<TFieldNameRow> rows;
    // Row i stands for field i, and store() relies on that order. A missing logical name shows as
    // empty, and a missing hidden flag as visible.
    for (int i = 0; i < table.fieldCount(); ++i)
        rows.append({ table.Fields[i], table.LogicalFieldNames.value(i), !table.FieldHidden.value(i) });
    m_names.setRows(rows);
    sgFields = new QTableView(this);
    sgFields->setObjectName(QStringLiteral("sgFields"));
    sgFields->setModel(&m_names);
    sgFields->verticalHeader()->hide();
    sgFields->horizontalHeader()->setStretchLastSection(true);
    sgFields->setColumnWidth(colPhysical, 130);
    sgFields->setColumnWidth(colLogical, 150);
    sgFields->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double click is left out of the edit triggers because cellDoubleClicked() handles it and
    // acts differently for each column.
    sgFields->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
        | QAbstractItemView::SelectedClicked);
    sgFields->setCurrentIndex(m_names.index(0, colLogical));
    connect(sgFields, &QTableView::doubleClicked, this,
        [this](const QModelIndex &index) { cellDoubleClicked(index.row(), index.column()); });

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFViewFldNames::okClicked);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(sgFields, 1);
    layout->addLayout(buttons);
    resize(400, 380);
    registerLanguage(this);
}

bool TFViewFldNames::mayOpen(const TTableMem &table, TDataModel &model)
{
    if (table.fieldCount() > 0)
        return true;
    model.prompt().message(QStringLiteral("No field to edit !"));
    return false;
}

void TFViewFldNames::cellDoubleClicked(int row, int column)
{
    if (column == colVisible)
        m_names.toggleVisible(row);
    else if (column == colLogical)
        sgFields->edit(m_names.index(row, column));
}

// Checks the edited names and accepts the dialog only if all of them pass. The loop does not stop
// at the first bad name, so one click checks them all.
void TFViewFldNames::okClicked()
{
    // An editor still open holds the last name typed: leaving its cell commits it.
    const QModelIndex current = sgFields->currentIndex();
    // Row and column are saved as plain numbers, because the model reset in setRows() makes
    // existing indexes invalid.
    const int row = current.row();
    const int column = current.column();
    sgFields->setCurrentIndex(QModelIndex());
    bool bad = false;
    // Copied only after the open editor has been committed; an earlier copy would miss the last
    // name typed.
    QList<TFieldNameRow> rows = m_names.rows();
    for (TFieldNameRow &r : rows) {
        if (!r.edited)
            continue;
        // The result replaces the typed name, even when it is kBadName. The edited mark stays set,
        // so the row is checked again on the next OK.
        r.logical = ModelRules::checkName(r.logical, m_model.Options.FullANSIAlias,
            m_model.Options.replacementChar(), &m_model.prompt());
        bad = bad || r.logical == ModelRules::kBadName;
    }
    // Written back before the decision to close, so the grid shows the checked names if the dialog
    // stays open, and store() reads them if it closes.
    m_names.setRows(rows);
    sgFields->setCurrentIndex(m_names.index(row, column));
    if (!bad)
        accept();
}

// Builds two parallel lists, one entry per field in the table's order. The flag is inverted on the
// way: a row shown as yes is stored as hidden = false.
void TFViewFldNames::store()
{
    QStringList names;
    QList<bool> hidden;
    for (const TFieldNameRow &r : m_names.rows()) {
        names << r.logical;
        hidden << !r.visible;
    }
    m_model.SetLogicalFieldNames(&m_table, names, hidden);
}
