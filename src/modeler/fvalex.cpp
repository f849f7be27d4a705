/*
 * Lets the user choose a table and a field of the data model and runs a query that fills a grid
 * with that field's values. A new table refills the field list, and a new field starts the query;
 * these paths and select() all end in openValues(), which drops the old view, result and statement
 * before it builds new ones. The view reads the query's dataset, so it must be deleted before the
 * query is closed. The current row is held by the view and mirrored in the grid, and value() reads
 * it from the view.
 */
#include "fvalex.h"

#include "dataview/datasetview.h"
#include "dialogsupport.h"
#include "enginequery.h"
#include "querymodel/model.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace {
QComboBox *sortedList(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    c->setMinimumContentsLength(18);
    return c;
}

// Sorts its own copy of the names, ignoring case; names that differ only in case keep their given
// order, so b, A, a becomes A, a, b. Signals are blocked because adding items to an empty combo
// box selects the first one, which would start a query nobody asked for. The list ends with
// nothing selected.
void fillSorted(QComboBox *combo, QStringList items)
{
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
}

// Takes the first match. Without a match the current selection stays as it was.
void selectText(QComboBox *combo, const QString &text, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(text, cs) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}
} // namespace

// The model is kept by reference, so it must outlive the dialog. The lists start with no
// selection, and no query runs until a table and field are chosen or select() is called.
TFValEx::TFValEx(const TDataModel &model, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , Query1(new TEngineQuery(model.engine(), this))
{
    setObjectName(QStringLiteral("FValEx"));
    setWindowTitle(QStringLiteral("Value explorer"));
    resize(420, 360);
    auto *layout = new QGridLayout(this);
    cbTables = sortedList(this, "cbTables");
    cbFields = sortedList(this, "cbFields");
    layout->addWidget(cbTables, 0, 0);
    layout->addWidget(cbFields, 0, 1);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid1, 1, 0, 1, 2);

    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    const struct
    {
        const char *name;
        QStyle::StandardPixmap icon;
        const char *hint;
    } moves[] = {
        { "nbFirst", QStyle::SP_MediaSkipBackward, "First record" },
        { "nbPrior", QStyle::SP_MediaSeekBackward, "Prior record" },
        { "nbNext", QStyle::SP_MediaSeekForward, "Next record" },
        { "nbLast", QStyle::SP_MediaSkipForward, "Last record" },
    };
    // The loop index is the move number that navigate() expects, so the order of the table above
    // matters: nbNext is entry 2 and calls navigate(2).
    for (int k = 0; k < 4; ++k) {
        auto *b = new QPushButton(DBNavigator1);
        b->setObjectName(QLatin1String(moves[k].name));
        b->setIcon(style()->standardIcon(moves[k].icon));
        b->setToolTip(QString::fromLatin1(moves[k].hint));
        b->setAutoDefault(false);
        nav->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, k] { navigate(k); });
    }
    layout->addWidget(DBNavigator1, 2, 0);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons, 2, 1);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    // fillFields() changes the field list with its signals blocked, so openValues() has to be
    // called here; otherwise the grid would keep the previous table's values.
    connect(cbTables, &QComboBox::currentIndexChanged, this, [this] {
        fillFields();
        openValues();
    });
    connect(cbFields, &QComboBox::currentIndexChanged, this, &TFValEx::openValues);
    fillTables();
    registerLanguage(this);
}

TFValEx::~TFValEx()
{
    // The view reads the query's dataset: it goes first, before the children go in their order.
    DBGrid1->setModel(nullptr);
    // The view is also a child of the dialog; deleting it here takes it off the child list, so it
    // is not deleted twice.
    delete m_view;
    Query1->Close();
}

void TFValEx::fillTables()
{
    QStringList names;
    for (const auto &t : m_model.Tables) {
        if (t->Visible)
            names << t->LogicaltableName;
    }
    fillSorted(cbTables, names);
}

void TFValEx::fillFields()
{
    // Only the table half of the result is used, hence the test of the pointer instead of
    // isValid(), which openValues() uses for a full selection.
    const ConditionRules::FieldRef table
        = ConditionRules::fieldByLogicalNames(m_model, cbTables->currentText(), QString());
    QStringList names;
    if (table.table) {
        for (int i = 0; i < table.table->fieldCount(); ++i) {
            // A field without an entry in FieldHidden counts as shown, because value() then
            // returns false.
            if (!table.table->FieldHidden.value(i))
                names << table.table->LogicalFieldNames.value(i);
        }
    }
    fillSorted(cbFields, names);
}

ConditionRules::FieldRef TFValEx::selectedField() const
{
    return ConditionRules::fieldByLogicalNames(
        m_model, cbTables->currentText(), cbFields->currentText());
}

// Both combo boxes are set with signals blocked, so the query runs once, at the end. The table
// name matches in any case, the field name only exactly: Amount does not select AMOUNT. An unknown
// table leaves the previous one selected, while an unknown field leaves none.
void TFValEx::select(const QString &logicalTable, const QString &logicalField)
{
    {
        const QSignalBlocker block(cbTables);
        selectText(cbTables, logicalTable, Qt::CaseInsensitive);
    }
    fillFields();
    {
        const QSignalBlocker block(cbFields);
        selectText(cbFields, logicalField, Qt::CaseSensitive);
    }
    openValues();
}

// Detaches the grid, deletes the view and closes the query, in that order, before looking at the
// new selection. With no valid field it stops there, with an empty statement. When opening fails,
// the statement is kept but there is no view, so isOpen() is false.
void TFValEx::openValues()
{
    DBGrid1->setModel(nullptr);
    delete m_view;
    m_view = nullptr;
    Query1->Close();
    m_statement.clear();
    const ConditionRules::FieldRef f = selectedField();
    if (!f.isValid())
        return;
    m_statement = ConditionRules::valueQuery(*f.table, f.field, m_model.Options);
    Query1->DatabaseName = f.table->Alias;
    Query1->SQL = m_statement;
    setWindowTitle(f.table->LogicaltableName + QStringLiteral(" // ")
        + f.table->LogicalFieldNames.value(f.field));
    try {
        Query1->Open();
    } catch (const EngineError &) {
        // A field the database cannot list leaves the grid empty; the user picks another.
        Query1->Close();
        return;
    }
    m_view = new TDatasetView(*Query1->dataset(), this);
    DBGrid1->setModel(m_view);
    // Moves the grid along with the view. When the view goes to row 3, the grid is set to 3 and
    // reports 3 back; the comparison ends that loop.
    connect(m_view, &TDatasetView::currentRowChanged, this, [this](int row) {
        if (row >= 0 && DBGrid1->currentIndex().row() != row)
            DBGrid1->setCurrentIndex(m_view->index(row, 0));
    });
    // setModel() gives the grid a new selection model, so this connection must be made after it
    // and again for each opened query.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid())
                m_view->setCurrentRow(current.row());
        });
    // Comes after both connections, so that the grid can follow the move to the first row.
    m_view->first();
}

bool TFValEx::isOpen() const
{
    return m_view && Query1->Active();
}

int TFValEx::valueCount() const
{
    return m_view ? m_view->rowCount() : 0;
}

void TFValEx::setCurrentRow(int row)
{
    if (m_view)
        m_view->setCurrentRow(row);
}

int TFValEx::currentRow() const
{
    return m_view ? m_view->currentRow() : -1;
}

// Does nothing without a view. Every number other than 0, 1 and 2 moves to the last row.
void TFValEx::navigate(int move)
{
    if (!m_view)
        return;
    switch (move) {
    case 0:
        m_view->first();
        break;
    case 1:
        m_view->prior();
        break;
    case 2:
        m_view->next();
        break;
    default:
        m_view->last();
        break;
    }
}

// An open query can still have no current row, so both conditions are needed before value() may
// read a cell.
bool TFValEx::hasValue() const
{
    return isOpen() && m_view->currentRow() >= 0;
}

// Reads column 0 of the current row. An empty string can also mean that there is no row, which
// hasValue() tells apart.
QString TFValEx::value() const
{
    return hasValue() ? TDataset::valueText(m_view->value(m_view->currentRow(), 0)) : QString();
}
