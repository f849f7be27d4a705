#include "fvalex.h"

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
#include <algorithm>

namespace {
QComboBox *sortedList(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    c->setMinimumContentsLength(18);
    return c;
}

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
    for (int k = 0; k < 4; ++k) {
        auto *b = new QPushButton(DBNavigator1);
        b->setObjectName(QLatin1String(moves[k].name));
        b->setIcon(style()->standardIcon(moves[k].icon));
        b->setToolTip(QString::fromLatin1(moves[k].hint));
        b->setAutoDefault(false);
        nav->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, k] {
            const int count = valueCount();
            if (count == 0)
                return;
            const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
            const int to = k == 0 ? 0 : k == 1 ? row - 1 : k == 2 ? row + 1 : count - 1;
            setCurrentRow(std::clamp(to, 0, count - 1));
        });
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
    connect(cbTables, &QComboBox::currentIndexChanged, this, [this] {
        fillFields();
        openValues();
    });
    connect(cbFields, &QComboBox::currentIndexChanged, this, &TFValEx::openValues);
    fillTables();
    registerLanguage(this);
}

TFValEx::~TFValEx() = default;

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
    const ConditionRules::FieldRef table
        = ConditionRules::fieldByLogicalNames(m_model, cbTables->currentText(), QString());
    QStringList names;
    if (table.table) {
        for (int i = 0; i < table.table->fieldCount(); ++i) {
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

void TFValEx::openValues()
{
    Query1->Close();
    DBGrid1->setModel(nullptr);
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
    }
}

bool TFValEx::isOpen() const
{
    return Query1->Active();
}

int TFValEx::valueCount() const
{
    return isOpen() ? int(Query1->dataset()->recordCount()) : 0;
}

void TFValEx::setCurrentRow(int row)
{
    if (QAbstractItemModel *m = DBGrid1->model(); m && row >= 0 && row < m->rowCount())
        DBGrid1->setCurrentIndex(m->index(row, 0));
}

bool TFValEx::hasValue() const
{
    return isOpen() && valueCount() > 0;
}

QString TFValEx::value() const
{
    if (!hasValue())
        return {};
    const QModelIndex current = DBGrid1->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    TDataset &d = *Query1->dataset();
    d.first();
    for (int i = 0; i < row && !d.eof(); ++i)
        d.next();
    return d.eof() ? QString() : d.asText(0);
}
