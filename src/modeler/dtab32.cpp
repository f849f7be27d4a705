/*
 * Lets the user pick one or more tables of a database alias, or a table file on disk. The
 * component's run() builds a fresh window each time, loads it with the names and options kept from
 * before, hands it to the runner and copies the results back only if it was accepted. Inside the
 * window, choosing an alias or clicking the system-tables box refills the table list from the
 * engine. An empty result alias means that the table name is the full path of a file.
 */
#include "dtab32.h"

#include "base/dbinterface.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
struct ChooserTexts
{
    QString caption;
    QString findOnDisk;
    QString findOnDiskHint;
    QString cancel;
    QString systemTables;
    QString incomplete;
    QString openTitle;
};

// Both sets are built on first use and live until the program ends, so the returned reference
// stays valid.
const ChooserTexts &textsFor(bool french)
{
    static const ChooserTexts english { QStringLiteral("Select a table"),
        QStringLiteral("Find on disk"), QStringLiteral("Find table on disk"),
        QStringLiteral("Cancel"), QStringLiteral("View Sys tables"),
        QStringLiteral("Complete the selection !"), QStringLiteral("Select a table from disk") };
    static const ChooserTexts frenchTexts { QStringLiteral("Sélectionnez une table"),
        QStringLiteral("Disques"), QStringLiteral("Chercher sur les disques"),
        QStringLiteral("Annuler"), QStringLiteral("Tables système"),
        QStringLiteral("Sélection incomplète !"), QStringLiteral("Choix d'une table sur disque") };
    return french ? frenchTexts : english;
}

// Sorting keeps rows in text order whatever order the engine returns, and selectedTables() relies
// on that for its result.
QListWidget *sortedList(QWidget *parent, const char *name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setSortingEnabled(true);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // A focused auto-default button would take over the Enter key; turning this off leaves Enter
    // to the button marked as default.
    b->setAutoDefault(false);
    return b;
}

void selectText(QListWidget *list, const QString &text)
{
    if (text.isEmpty())
        return;
    // Compares the whole text without regard to case, so "orders" finds "ORDERS". A text that is
    // not in the list leaves the current item as it was.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchFixedString);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}
} // namespace

TFDirTab::TFDirTab(TDatabaseEngine *engine, TPrompt &prompt, QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("FDirTab"));
    setWindowTitle(QStringLiteral("Open a Table"));
    resize(460, 320);
    auto *layout = new QVBoxLayout(this);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    ListBox1 = sortedList(Splitter1, "ListBox1");
    lb2 = sortedList(Splitter1, "lb2");
    Splitter1->addWidget(ListBox1);
    Splitter1->addWidget(lb2);
    Splitter1->setStretchFactor(1, 2);
    layout->addWidget(Splitter1, 1);

    auto *bar = new QHBoxLayout;
    BitBtn3 = button(this, "BitBtn3", QString());
    cbsys = new QCheckBox(this);
    cbsys->setObjectName(QStringLiteral("cbsys"));
    BitBtn1 = button(this, "BitBtn1", QString());
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("OK"));
    BitBtn2->setDefault(true);
    bar->addWidget(BitBtn3);
    bar->addWidget(cbsys);
    bar->addStretch(1);
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    layout->addLayout(bar);

    connect(ListBox1, &QListWidget::currentItemChanged, this, &TFDirTab::fillTables);
    connect(cbsys, &QCheckBox::clicked, this, &TFDirTab::fillTables);
    connect(lb2, &QListWidget::itemDoubleClicked, this, &TFDirTab::okClicked);
    connect(BitBtn2, &QPushButton::clicked, this, &TFDirTab::okClicked);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TFDirTab::findOnDisk);

    // Without an engine both lists stay empty, but a file can still be picked on disk.
    if (m_engine) {
        try {
            ListBox1->addItems(m_engine->aliasNames());
        } catch (const EngineError &e) {
            m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        }
    }
    // Needs the buttons and the check box to exist, so it comes last; it also replaces the window
    // title set above.
    SetLang(false);
}

void TFDirTab::SetLang(bool french)
{
    m_french = french;
    const ChooserTexts &t = textsFor(french);
    setWindowTitle(t.caption);
    BitBtn3->setText(t.findOnDisk);
    BitBtn3->setToolTip(t.findOnDiskHint);
    BitBtn1->setText(t.cancel);
    cbsys->setText(t.systemTables);
}

void TFDirTab::fillTables()
{
    const QListWidgetItem *alias = ListBox1->currentItem();
    if (!alias)
        return;
    // Clearing the list loses the current table, so its name is saved first and selected again
    // after the refill. Toggling system tables therefore keeps the choice if the new list still
    // has it.
    const QString keep = lb2->currentItem() ? lb2->currentItem()->text() : QString();
    lb2->clear();
    if (!m_engine)
        return;
    try {
        lb2->addItems(m_engine->tableNames(alias->text(), cbsys->isChecked()));
    } catch (const EngineError &e) {
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    }
    selectText(lb2, keep);
}

// Walks the rows from the top, so the names come in list order, not in the order they were
// clicked.
QStringList TFDirTab::selectedTables() const
{
    QStringList names;
    for (int i = 0; i < lb2->count(); ++i) {
        if (lb2->item(i)->isSelected())
            names << lb2->item(i)->text();
    }
    return names;
}

void TFDirTab::okClicked()
{
    const QListWidgetItem *alias = ListBox1->currentItem();
    const QListWidgetItem *table = lb2->currentItem();
    // The focused table must be one of the chosen: it is the result.
    if (!alias || !table || selectedTables().isEmpty() || !table->isSelected()) {
        m_prompt.message(textsFor(m_french).incomplete);
        return;
    }
    m_alias = alias->text();
    m_table = table->text();
    accept();
}

void TFDirTab::findOnDisk()
{
    TPrompt::FileRequest request;
    request.caption = textsFor(m_french).openTitle;
    // Reopens at the last file: "/data/CUST.DB" gives the folder "/data" and the name "CUST.DB".
    if (!m_diskFile.isEmpty()) {
        request.directory = QFileInfo(m_diskFile).absolutePath();
        request.fileName = QFileInfo(m_diskFile).fileName();
    }
    // Both cases: table files written elsewhere often carry lower-case extensions.
    request.filters = QStringList { QStringLiteral("Paradox (*.DB *.db)"),
        QStringLiteral("dBase (*.DBF *.dbf)"),
        QStringLiteral("ASCII (*.TXT *.ASC *.txt *.asc)"),
        QStringLiteral("BDE Tables (*.DB *.DBF *.db *.dbf)"), QStringLiteral("All (*)") };
    request.defaultSuffix = QStringLiteral("DB");
    const QString path = m_prompt.openFileName(request);
    if (path.isEmpty())
        return;
    m_diskFile = QFileInfo(path).absoluteFilePath();
    // The empty alias tells run() that the table is a file, even if an alias is still highlighted
    // in the list.
    m_alias.clear();
    m_table = m_diskFile;
    accept();
}

// The runner is kept by reference, so it must outlive this object.
TNXChooseTable::TNXChooseTable(
    TDatabaseEngine *engine, TPrompt &prompt, const TDialogRunner &runner, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_prompt(prompt)
    , m_run(runner)
{
    setObjectName(QStringLiteral("NXChooseTable1"));
}

bool TNXChooseTable::ChooseTable()
{
    return run(false, nullptr);
}

bool TNXChooseTable::ChooseTables(QStringList &result)
{
    return run(true, &result);
}

bool TNXChooseTable::run(bool multiple, QStringList *result)
{
    TFDirTab window(m_engine, m_prompt, m_widgetParent);
    window.SetLang(French);
    if (DeleteLocalDB) {
        // Goes backwards because removing a row shifts the later ones up: going forwards with "_a"
        // and "_b", removing row 0 would move "_b" there and skip it. takeItem() gives up
        // ownership, hence the delete.
        for (int i = window.ListBox1->count() - 1; i >= 0; --i) {
            if (window.ListBox1->item(i)->text().startsWith(u'_'))
                delete window.ListBox1->takeItem(i);
        }
    }
    window.BitBtn3->setVisible(AllowFindOnDisk);
    window.lb2->setSelectionMode(
        multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    window.setDiskFile(m_diskFile);
    window.cbsys->setChecked(m_viewSys);
    {
        // Selecting the alias would otherwise trigger fillTables() through the signal, and the
        // explicit call below would then query the engine a second time.
        const QSignalBlocker block(window.ListBox1);
        selectText(window.ListBox1, DataBaseName);
    }
    // Must follow the alias and the check box, which it reads, and precede the table selection,
    // which needs the filled list.
    window.fillTables();
    selectText(window.lb2, TableName);

    // On cancel nothing is copied back, so the names, the last file and the system-tables choice
    // stay as they were.
    if (m_run(window) != QDialog::Accepted)
        return false;
    DataBaseName = window.resultAlias();
    TableName = window.resultTable();
    m_diskFile = window.diskFile();
    m_viewSys = window.cbsys->isChecked();
    // For a file the list selection is unrelated, so the result is the path alone; otherwise it is
    // every selected table.
    if (result)
        *result = DataBaseName.isEmpty() ? QStringList { TableName } : window.selectedTables();
    return true;
}
