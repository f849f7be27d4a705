/*
 * Five small list dialogs over the data model and the database engine, built from the shared
 * helpers list, button and lay. Two of them change the model as the user clicks, by showing or
 * hiding tables; the other three leave it alone and hold a choice that the caller reads after the
 * dialog closes. Entries for tables carry what identifies the table, as item data or within their
 * text, so a row number is not tied to a position in the model.
 */
#include "modeldialogs.h"

#include "base/dbinterface.h"
#include "dialogsupport.h"
#include "querymodel/model.h"
#include "shapeline.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Holds the local alias as a string in the add and visibility lists, but a TTableMem pointer as
// void* in TFJoinTo, so readers must match the dialog that wrote it.
constexpr int kTableRole = Qt::UserRole;
// Index into the table's Shape.lines, set by TFJoinTo.
constexpr int kLineRole = Qt::UserRole + 1;

QListWidget *list(QWidget *parent, const char *name, bool sorted)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setSortingEnabled(sorted);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default otherwise, and Enter could then press one not marked
    // with setDefault.
    b->setAutoDefault(false);
    return b;
}

// The list above, the buttons right-aligned below.
void lay(QDialog *dialog, QListWidget *list, std::initializer_list<QPushButton *> buttons)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(list, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    for (QPushButton *b : buttons)
        bar->addWidget(b);
    layout->addLayout(bar);
}

QString userEntry(const TTableMem &t)
{
    // localAliasOfEntry reads the alias back out of this text, so the space and both brackets must
    // stay in step with it.
    return t.LogicaltableName + QStringLiteral(" [") + t.LocalAlias + u']';
}

QListWidgetItem *itemAt(const QListWidget *list, int row)
{
    return row >= 0 && row < list->count() ? list->item(row) : nullptr;
}
} // namespace

QString localAliasOfEntry(const QString &entry)
{
    // The last " [" is taken, so a table name may contain brackets itself. For "Name [T1]", open
    // is 4 and the size 9, so mid(6, 2) gives "T1"; text not of this form gives an empty string.
    const qsizetype open = entry.lastIndexOf(QStringLiteral(" ["));
    if (open < 0 || !entry.endsWith(u']'))
        return {};
    return entry.mid(open + 2, entry.size() - open - 3);
}

// ---- User add table ---------------------------------------------------------------------

TF_UserAddTbl::TF_UserAddTbl(TDataModel &model, Callback callback, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("F_UserAddTbl"));
    setWindowTitle(QStringLiteral("Add a Table"));
    resize(300, 300);
    ListBox1 = list(this, "ListBox1", true);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("&Close"));
    lay(this, ListBox1, { BitBtn1 });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { chooseRow(ListBox1->row(item)); });
    rebuild();
    registerLanguage(this);
}

void TF_UserAddTbl::rebuild()
{
    ListBox1->clear();
    for (const auto &t : m_model.Tables) {
        if (t->Visible)
            continue;
        auto *item = new QListWidgetItem(userEntry(*t));
        // The list sorts itself, so rows do not follow the order of Tables; the alias stored on
        // the item finds the table again.
        item->setData(kTableRole, t->LocalAlias);
        ListBox1->addItem(item);
    }
}

void TF_UserAddTbl::chooseRow(int row)
{
    const QListWidgetItem *item = itemAt(ListBox1, row);
    if (!item)
        return;
    // Copied out of the item, which would be deleted if the callback rebuilt the list.
    const QString alias = item->data(kTableRole).toString();
    if (m_callback)
        m_callback(alias);
    // Looked up after the callback, by alias, so no table pointer is held across code that may
    // alter the model. An unknown alias changes nothing here.
    if (TTableMem *t = m_model.FindTableByLocalAlias(alias)) {
        t->Visible = true;
        m_model.RefreshNames();
    }
    rebuild();
}

// ---- Table visibility -------------------------------------------------------------------

TF_Tblvisibility::TF_Tblvisibility(
    TDataModel &model, std::function<void()> changed, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("F_Tblvisibility"));
    setWindowTitle(QStringLiteral("Table visibility"));
    resize(300, 300);
    CheckListBox1 = list(this, "CheckListBox1", false);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    lay(this, CheckListBox1, { BitBtn1 });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    for (const auto &t : m_model.Tables) {
        auto *item = new QListWidgetItem(u'[' + t->LocalAlias + QStringLiteral("] ")
            + t->LogicaltableName);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(t->Visible ? Qt::Checked : Qt::Unchecked);
        item->setData(kTableRole, t->LocalAlias);
        CheckListBox1->addItem(item);
    }
    // Connected after the list is filled, so setting the first check states does not reach
    // itemChanged.
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TF_Tblvisibility::itemChanged);
    registerLanguage(this);
}

void TF_Tblvisibility::setVisibleAt(int row, bool visible)
{
    // Takes the same route as a click: a changed check state emits itemChanged, which updates the
    // model.
    if (QListWidgetItem *item = itemAt(CheckListBox1, row))
        item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
}

void TF_Tblvisibility::itemChanged(QListWidgetItem *item)
{
    TTableMem *t = m_model.FindTableByLocalAlias(item->data(kTableRole).toString());
    if (!t)
        return;
    const bool visible = item->checkState() == Qt::Checked;
    // The signal also comes for changes to other item data, so a state that already matches the
    // model ends here without a callback.
    if (visible == t->Visible)
        return;
    if (visible) {
        t->Visible = true;
        m_model.RefreshNames();
    } else {
        m_model.HideTable(t);
    }
    if (m_changed)
        m_changed();
}

// ---- Table to focus ---------------------------------------------------------------------

TF_SelTbl::TF_SelTbl(const TDataModel &model, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SelTbl"));
    setWindowTitle(QStringLiteral("Choose a table to focus"));
    resize(300, 300);
    ListBox1 = list(this, "ListBox1", true);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Close"));
    lay(this, ListBox1, { BitBtn1 });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { chooseRow(ListBox1->row(item)); });
    for (const auto &t : model.Tables) {
        if (t->Visible)
            ListBox1->addItem(userEntry(*t));
    }
    registerLanguage(this);
}

void TF_SelTbl::chooseRow(int row)
{
    const QListWidgetItem *item = itemAt(ListBox1, row);
    if (!item)
        return;
    // The alias stays empty when the dialog is closed without a choice.
    m_alias = localAliasOfEntry(item->text());
    accept();
}

// ---- Database selection -----------------------------------------------------------------

TFChooseDB::TFChooseDB(TDatabaseEngine *engine, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FChooseDB"));
    setWindowTitle(QStringLiteral("Database Selection"));
    resize(260, 300);
    ListBox1 = list(this, "ListBox1", true);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Cancel"));
    lay(this, ListBox1, { BitBtn1, BitBtn2 });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Without an engine the dialog still opens, with an empty list.
    if (engine)
        ListBox1->addItems(engine->aliasNames(true));
    registerLanguage(this);
}

QString TFChooseDB::alias() const
{
    return selectedText(ListBox1);
}

// ---- Join to ----------------------------------------------------------------------------

TFJoinTo::TFJoinTo(const TDataModel &model, const TTableMem &from, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FJoinTo"));
    setWindowTitle(QStringLiteral("Join to..."));
    resize(320, 360);
    // Unsorted, so entries keep the order of the tables and of the lines in each shape.
    ListBox1 = list(this, "ListBox1", false);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Cancel"));
    lay(this, ListBox1, { BitBtn1, BitBtn2 });
    // OK does nothing while no entry is selected, so acceptance by OK or activation means that
    // table() is set.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (table())
            accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemActivated, this, [this] {
        if (table())
            accept();
    });
    for (const auto &t : model.Tables) {
        if (t.get() == &from || !t->Visible)
            continue;
        for (int i = 0; i < t->Shape.lines.size(); ++i) {
            const ShapeLineParts parts = ShapeLineParts::parse(t->Shape.lines.at(i).text);
            auto *item = new QListWidgetItem(t->Shape.caption + QStringLiteral(" . ")
                + parts.column1);
            // A bare pointer into the model's tables: it holds as long as the model keeps that
            // table, so read the choice before altering the model.
            item->setData(kTableRole, QVariant::fromValue(static_cast<void *>(t.get())));
            item->setData(kLineRole, i);
            ListBox1->addItem(item);
        }
    }
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    registerLanguage(this);
}

TTableMem *TFJoinTo::table() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    // The current item can be unselected in Qt, so both are checked; line() uses the same test and
    // gives -1 where this gives null.
    return item && item->isSelected() ? static_cast<TTableMem *>(item->data(kTableRole).value<void *>())
                                      : nullptr;
}

int TFJoinTo::line() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    return item && item->isSelected() ? item->data(kLineRole).toInt() : -1;
}
