/*
 * Drives the modeler's dialogs without a user and checks what they list, return and change. The
 * table chooser runs modally, so its steps are queued in a script as lambdas that operate the
 * window and give back its result, while prompts are answered and recorded by a scripted prompt.
 * The other dialogs are built directly on a three-table model or on a fake engine and operated
 * through their methods and list boxes. The last tests check that the dialogs register their
 * texts, tab titles included, with their language server.
 */
#include "browse/fisql.h"
#include "dialogscript.h"
#include "modeler/dtab32.h"
#include "modeler/finputvar.h"
#include "modeler/fvalex.h"
#include "modeler/fwhere.h"
#include "modeler/modeldialogs.h"
#include "support/langserver.h"
#include "querymodel/model.h"
#include "scriptedprompt.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
// Aliases and table names, and what was asked of them.
class ListingEngine : public TDatabaseEngine
{
public:
    QStringList aliasNames(bool persistentOnly) const override
    {
        // The longer list is unsorted and holds _LOCAL and SESSION, so a test can tell from a
        // dialog's list which variant it asked for, whether it sorted the names and whether it
        // dropped _LOCAL.
        return persistentOnly ? QStringList { "DBDEMOS", "SQLDEMO" }
                              : QStringList { "SQLDEMO", "_LOCAL", "DBDEMOS", "SESSION" };
    }
    QStringList aliasParams(const QString &) const override { return {}; }
    QStringList tableNames(const QString &alias, bool systemTables) override
    {
        // Recorded before the failure below, so a refused request is logged as well. A request for
        // DBDEMOS with system tables is stored as "DBDEMOS+sys".
        asked << alias + (systemTables ? QStringLiteral("+sys") : QString());
        if (alias == QLatin1String("SESSION"))
            throw EngineError(QStringLiteral("could not connect to server"));
        // Deliberately not in alphabetical order: a sorted list in a dialog is then the dialog's
        // own work.
        QStringList names { "ORDERS.DB", "CUSTOMER.DB", "ITEMS.DB" };
        if (systemTables)
            names << QStringLiteral("SYS_TABLES");
        return names;
    }
    QList<TFieldDef> fieldDefs(const QString &, const QString &) override { return {}; }
    std::unique_ptr<TDataset> openTable(const QString &, const QString &) override
    {
        throw EngineError(QStringLiteral("not here"));
    }
    std::unique_ptr<TDataset> openQuery(const QString &, const QStringList &) override
    {
        throw EngineError(QStringLiteral("not here"));
    }
    void execSql(const QString &, const QStringList &) override { }
    qint64 copyTable(TDataset &, const TCopyRequest &, const TProgressCallback &) override
    {
        return 0;
    }
    mutable QStringList asked;
};

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Adds entries to the selection instead of replacing it, and leaves the last one named as the
// current item. A missing entry fails the test, but QVERIFY2 returns only from this helper, so the
// caller carries on.
void select(QListWidget *list, const QStringList &entries)
{
    for (const QString &e : entries) {
        QListWidgetItem *item = list->findItems(e, Qt::MatchExactly).value(0);
        QVERIFY2(item, qPrintable(e));
        list->setCurrentItem(item, QItemSelectionModel::Select);
    }
}

// Members are initialised in the order they are declared, so the chooser has to stay last: it is
// built from the engine, the prompt and the runner, and the runner comes from the script.
struct ChooserFixture
{
    ScriptedPrompt prompt;
    ListingEngine engine;
    DialogScript script;
    TDialogRunner runner = script.runner();
    TNXChooseTable chooser { &engine, prompt, runner };
};

// Three tables; ORDERS joins CUSTOMER, ITEMS joins ORDERS.
struct ModelFixture
{
    ScriptedPrompt prompt;
    TDataModel model { prompt };
    TTableMem *customer;
    TTableMem *orders;
    TTableMem *items;
    ModelFixture()
    {
        // The position in this list is the line number the tests use, counted from 0: ID is 0, REF
        // is 1 and MEMO is 2.
        const QList<TFieldDef> defs { { QStringLiteral("ID"), ftInteger },
            { QStringLiteral("REF"), ftInteger }, { QStringLiteral("MEMO"), ftMemo } };
        // The order of these three calls fixes the local aliases the tests expect: CUSTOMER is T1,
        // ORDERS is T2 and ITEMS is T3.
        customer = model.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("CUSTOMER"), defs);
        orders = model.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("ORDERS"), defs);
        items = model.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("ITEMS"), defs);
        model.AddJoin(customer, 0, orders, 1);
        model.AddJoin(orders, 0, items, 1);
        // The lists show this name in place of "DEMO:ITEMS", which also moves the table to the
        // front where entries are sorted by name.
        items->LogicaltableName = QStringLiteral("Articles");
        model.RefreshNames();
    }
};
} // namespace

class TestModelDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void incompleteSelection_data();
    void incompleteSelection();
    void chooserTakesTheFocusedTableAndRemembers();
    void severalTablesInListOrder();
    void findOnDisk();
    void aliasThatCannotBeListedIsReported();
    void userAddListShrinks();
    void visibilityRemovesColumnsForGood();
    void tableToFocus();
    void databaseSelection();
    void joinToListsOtherTablesLines();
    void dialogsHandTheirLanguageServerTheirTexts();
    void notebookTitlesFollowTheLanguage_data();
    void notebookTitlesFollowTheLanguage();
};

void TestModelDialogs::incompleteSelection_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("message");
    QTest::addRow("English") << false << "Complete the selection !";
    QTest::addRow("French") << true << QString::fromUtf8("Sélection incomplète !");
}

void TestModelDialogs::incompleteSelection()
{
    QFETCH(bool, french);
    ChooserFixture f;
    f.chooser.French = french;
    // Results are carried out of the lambda and verified after the run, because QVERIFY leaves
    // with a plain return and cannot be used in a lambda that returns an int.
    bool stayedOpen = false;
    f.script.then<TFDirTab>([&](TFDirTab &w) {
        w.okClicked(); // no alias, no table
        select(w.ListBox1, { "DBDEMOS" });
        w.okClicked(); // an alias, no table
        stayedOpen = w.result() != QDialog::Accepted;
        w.BitBtn1->click();
        return resultOf(w);
    });
    QVERIFY(!f.chooser.ChooseTable());
    QVERIFY(stayedOpen);
    QFETCH(QString, message);
    // One message for each of the two refused attempts; cancelling adds none.
    QCOMPARE(f.prompt.messages(), (QStringList { message, message }));
}

void TestModelDialogs::chooserTakesTheFocusedTableAndRemembers()
{
    ChooserFixture f;
    // Takes _LOCAL out of the list, leaving three of the engine's four aliases.
    f.chooser.DeleteLocalDB = true;
    f.chooser.DataBaseName = QStringLiteral("DBDEMOS");
    f.chooser.TableName = QStringLiteral("ITEMS.DB");
    QStringList aliases;
    bool findShown = true;
    f.script.then<TFDirTab>([&](TFDirTab &w) {
        aliases = texts(w.ListBox1);
        findShown = !w.BitBtn3->isHidden();
        // Preselected from the component, sorted, with the tables of the alias.
        [&] {
            // The checks sit in a nested lambda without a return value, since QCOMPARE's plain
            // return would not compile in the outer one. A failure leaves only the inner lambda,
            // and the steps after it still run.
            QCOMPARE(w.ListBox1->currentItem()->text(), QStringLiteral("DBDEMOS"));
            QCOMPARE(texts(w.lb2), (QStringList { "CUSTOMER.DB", "ITEMS.DB", "ORDERS.DB" }));
            QCOMPARE(w.lb2->currentItem()->text(), QStringLiteral("ITEMS.DB"));
        }();
        w.cbsys->click(); // lists the system tables too
        // This entry exists only if the click on the box has already listed the tables again,
        // because the engine adds SYS_TABLES only when system tables are asked for.
        select(w.lb2, { "SYS_TABLES" });
        // Emits the list's signal directly in place of a real double-click, which must accept the
        // window just as OK does.
        Q_EMIT w.lb2->itemDoubleClicked(w.lb2->currentItem());
        return resultOf(w);
    });
    QVERIFY(f.chooser.ChooseTable());
    QCOMPARE(aliases, (QStringList { "DBDEMOS", "SESSION", "SQLDEMO" }));
    // The disk button stays hidden because AllowFindOnDisk was not set, unlike in findOnDisk.
    QVERIFY(!findShown);
    QCOMPARE(f.chooser.DataBaseName, QStringLiteral("DBDEMOS"));
    QCOMPARE(f.chooser.TableName, QStringLiteral("SYS_TABLES"));
    QVERIFY(f.chooser.viewSysTables());

    // The next run starts with the box as it was left.
    bool sysChecked = false;
    f.script.then<TFDirTab>([&](TFDirTab &w) {
        sysChecked = w.cbsys->isChecked();
        return int(QDialog::Rejected);
    });
    QVERIFY(!f.chooser.ChooseTable());
    QVERIFY(sysChecked);
    // The suffix shows that the restored box already counted when the second window listed its
    // tables, not just in how the box is drawn.
    QCOMPARE(f.engine.asked.last(), QStringLiteral("DBDEMOS+sys"));
}

void TestModelDialogs::severalTablesInListOrder()
{
    ChooserFixture f;
    f.script.then<TFDirTab>([&](TFDirTab &w) {
        select(w.ListBox1, { "SQLDEMO" });
        // Chosen in the opposite order to the list: ORDERS first, then CUSTOMER, which thereby
        // becomes the current item. The result must still come in list order.
        select(w.lb2, { "ORDERS.DB", "CUSTOMER.DB" });
        w.BitBtn2->click();
        return resultOf(w);
    });
    QStringList tables;
    QVERIFY(f.chooser.ChooseTables(tables));
    QCOMPARE(tables, (QStringList { "CUSTOMER.DB", "ORDERS.DB" }));
    QCOMPARE(f.chooser.DataBaseName, QStringLiteral("SQLDEMO"));
    QCOMPARE(f.chooser.TableName, QStringLiteral("CUSTOMER.DB")); // the focused one
}

void TestModelDialogs::findOnDisk()
{
    ChooserFixture f;
    f.chooser.AllowFindOnDisk = true;
    f.chooser.French = true;
    // The answer for the one file prompt of the first run. The queue is empty by the second run,
    // which is why that prompt counts as cancelled.
    f.prompt.files.enqueue({ QStringLiteral("/data/tables/PARTS.DB") });
    bool shown = false;
    f.script.then<TFDirTab>([&](TFDirTab &w) {
        shown = !w.BitBtn3->isHidden();
        w.BitBtn3->click();
        return resultOf(w);
    });
    QVERIFY(f.chooser.ChooseTable());
    QVERIFY(shown);
    // A file picked from disk belongs to no alias, so the database name is emptied and the table
    // name carries the full path.
    QCOMPARE(f.chooser.DataBaseName, QString());
    QCOMPARE(f.chooser.TableName, QStringLiteral("/data/tables/PARTS.DB"));
    QCOMPARE(f.prompt.calls.last().title, QStringLiteral("Choix d'une table sur disque"));

    // The open dialog starts where the last file was picked, with its name.
    f.script.then<TFDirTab>([&](TFDirTab &w) {
        w.findOnDisk(); // cancelled: the window stays
        return int(QDialog::Rejected);
    });
    QVERIFY(!f.chooser.ChooseTable());
    // Cancelling the second prompt must not wipe the remembered file.
    QCOMPARE(f.chooser.diskFile(), QStringLiteral("/data/tables/PARTS.DB"));
}

void TestModelDialogs::aliasThatCannotBeListedIsReported()
{
    ChooserFixture f;
    f.script.then<TFDirTab>([&](TFDirTab &w) {
        // Selecting the alias is enough to request its tables; the engine throws for SESSION, and
        // the chooser has to turn that into a message and an empty list while its window stays
        // usable.
        select(w.ListBox1, { "SESSION" });
        [&] { QCOMPARE(w.lb2->count(), 0); }();
        return int(QDialog::Rejected);
    });
    QVERIFY(!f.chooser.ChooseTable());
    QCOMPARE(f.prompt.messages(), QStringList { "could not connect to server" });
}

void TestModelDialogs::userAddListShrinks()
{
    ModelFixture f;
    {
        TF_UserAddTbl all(f.model, {});
        QCOMPARE(all.ListBox1->count(), 0); // every table is visible
        all.chooseRow(0); // nothing to choose: nothing happens
    }
    f.orders->Visible = false;
    f.items->Visible = false;
    QStringList called;
    // The dialog only reports the chosen alias; making the table visible is left to this callback.
    // The dialog then has to read the model again, as more than the chosen table may have become
    // visible.
    TF_UserAddTbl dialog(f.model, [&](const QString &alias) {
        called << alias;
        f.model.ShowTableWithJoinPath(alias);
    });
    // Sorted by the displayed text, not by alias, so row 0 is T3.
    QCOMPARE(texts(dialog.ListBox1), (QStringList { "Articles [T3]", "DEMO:ORDERS [T2]" }));
    dialog.chooseRow(0);
    QCOMPARE(called, QStringList { "T3" });
    QVERIFY(f.items->Visible);
    QVERIFY(f.orders->Visible); // on the join path to the visible CUSTOMER
    // Choosing one row empties a list of two: ITEMS reaches CUSTOMER only through ORDERS, so both
    // were made visible.
    QCOMPARE(dialog.ListBox1->count(), 0);
}

void TestModelDialogs::visibilityRemovesColumnsForGood()
{
    ModelFixture f;
    f.model.Query.AddFieldColumn(f.orders, 0);
    f.model.Query.AddFieldColumn(f.customer, 0);
    int changes = 0;
    TF_Tblvisibility dialog(f.model, [&] { ++changes; });
    // Here the alias leads the entry, so the rows follow T1, T2, T3 and index 1 below is ORDERS.
    QCOMPARE(texts(dialog.CheckListBox1),
        (QStringList { "[T1] DEMO:CUSTOMER", "[T2] DEMO:ORDERS", "[T3] Articles" }));
    dialog.setVisibleAt(1, false);
    QVERIFY(!f.orders->Visible);
    QCOMPARE(f.model.Query.columnCount(), 1);
    // Columns are counted from 1. ORDERS held column 1 and CUSTOMER column 2; once ORDERS is
    // hidden, its column is gone and CUSTOMER's moves up to 1.
    QCOMPARE(f.model.Query.column(1).LocalAlias, QStringLiteral("T1"));
    dialog.setVisibleAt(1, true);
    QVERIFY(f.orders->Visible);
    QCOMPARE(f.model.Query.columnCount(), 1);
    // One call for hiding and one for showing, although only the first altered the columns.
    QCOMPARE(changes, 2);
    dialog.setVisibleAt(7, false); // no such entry
}

void TestModelDialogs::tableToFocus()
{
    ModelFixture f;
    f.orders->Visible = false;
    TF_SelTbl dialog(f.model);
    QCOMPARE(texts(dialog.ListBox1), (QStringList { "Articles [T3]", "DEMO:CUSTOMER [T1]" }));
    // Only two rows exist, so this must neither accept the dialog nor set an alias.
    dialog.chooseRow(5);
    QCOMPARE(dialog.localAlias(), QString());
    dialog.chooseRow(0);
    QCOMPARE(dialog.localAlias(), QStringLiteral("T3"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The last bracketed part counts: a table name may contain brackets itself, and "B" must not
    // be taken for the alias.
    QCOMPARE(localAliasOfEntry(QStringLiteral("A [B] [T12]")), QStringLiteral("T12"));
}

void TestModelDialogs::databaseSelection()
{
    ListingEngine engine;
    TFChooseDB dialog(&engine);
    // Matches the engine's persistent list, so SESSION and _LOCAL are not offered here.
    QCOMPARE(texts(dialog.ListBox1), (QStringList { "DBDEMOS", "SQLDEMO" }));
    QCOMPARE(dialog.alias(), QString()); // OK without a selection returns nothing
    select(dialog.ListBox1, { "SQLDEMO" });
    QCOMPARE(dialog.alias(), QStringLiteral("SQLDEMO"));
}

void TestModelDialogs::joinToListsOtherTablesLines()
{
    ModelFixture f;
    f.items->Visible = false;
    TFJoinTo dialog(f.model, *f.customer);
    // CUSTOMER is left out as the table being joined and ITEMS because it is hidden, which leaves
    // the three lines of ORDERS.
    QCOMPARE(texts(dialog.ListBox1),
        (QStringList { "[T2] ORDERS . ID", "[T2] ORDERS . REF", "[T2] ORDERS . MEMO" }));
    dialog.ListBox1->setCurrentRow(1);
    QCOMPARE(dialog.table(), f.orders);
    // Row and line agree here only because ORDERS is the sole table listed; with a second table,
    // the row would run on past the first one's lines.
    QCOMPARE(dialog.line(), 1);
}

void TestModelDialogs::dialogsHandTheirLanguageServerTheirTexts()
{
    ModelFixture f;
    ListingEngine engine;
    // Declared after the model and the engine, so the dialogs are destroyed before the objects
    // they were given.
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<TF_UserAddTbl>(f.model, TF_UserAddTbl::Callback()));
    dialogs.push_back(std::make_unique<TF_Tblvisibility>(f.model, std::function<void()>()));
    dialogs.push_back(std::make_unique<TF_SelTbl>(f.model));
    dialogs.push_back(std::make_unique<TFChooseDB>(&engine));
    dialogs.push_back(std::make_unique<TF_Where>(f.model));
    dialogs.push_back(std::make_unique<TFValEx>(f.model));
    dialogs.push_back(std::make_unique<TFinputVar>());
    for (const auto &d : dialogs) {
        // The run-time class name is the key of the window title in the captions, for instance
        // "TF_Where=" followed by the title. A dialog class without Q_OBJECT would report its base
        // class here and fail.
        const QString name = QString::fromLatin1(d->metaObject()->className());
        auto *server = d->findChild<TVRLangServer *>();
        QVERIFY2(server, qPrintable(name));
        QVERIFY2(server->Captions().contains(name + u'=' + d->windowTitle()), qPrintable(name));
        QVERIFY2(server->CanBeActivated(), qPrintable(name));
    }
    // The chooser window switches its own texts between English and French.
    ScriptedPrompt prompt;
    TFDirTab chooser(&engine, prompt);
    // With no server of its own, the chooser depends on SetLang alone, where true means French.
    QVERIFY(!chooser.findChild<TVRLangServer *>());
    chooser.SetLang(true);
    QCOMPARE(chooser.windowTitle(), QString::fromUtf8("Sélectionnez une table"));
    QCOMPARE(chooser.BitBtn3->text(), QStringLiteral("Disques"));
    QCOMPARE(chooser.BitBtn3->toolTip(), QStringLiteral("Chercher sur les disques"));
    QCOMPARE(chooser.BitBtn1->text(), QStringLiteral("Annuler"));
    QCOMPARE(chooser.cbsys->text(), QString::fromUtf8("Tables système"));
}

void TestModelDialogs::notebookTitlesFollowTheLanguage_data()
{
    // The window column holds a class name: it selects the dialog to build and is then compared
    // with the class of the object.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("titles");
    QTest::addRow("condition editor") << "TF_Where" << QStringList { "User", "Expert" };
    QTest::addRow("interactive SQL") << "TFISQL" << QStringList { "Data Browser", "SQL Output" };
}

void TestModelDialogs::notebookTitlesFollowTheLanguage()
{
    QFETCH(QString, window);
    QFETCH(QStringList, titles);
    ModelFixture f;
    ListingEngine engine;
    std::unique_ptr<QDialog> d;
    if (window == QLatin1String("TF_Where"))
        d = std::make_unique<TF_Where>(f.model);
    else
        d = std::make_unique<TFISQL>(&engine, f.prompt, TFISQL::DatabaseChooser());
    // Any name other than TF_Where builds the SQL window, so this catches a new data row that has
    // no branch of its own.
    QCOMPARE(QString::fromLatin1(d->metaObject()->className()), window);
    auto *tabs = d->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    auto *server = d->findChild<TVRLangServer *>();
    QVERIFY(tabs && server);
    // Has to hold before the loop, which uses the title index to fetch the page.
    QCOMPARE(tabs->count(), int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        // The page's object name is the key for its tab title, though the text itself belongs to
        // the tab widget. Pages are numbered from 1, so index 0 is TabSheet1.
        const QString key = tabs->widget(i)->objectName();
        QCOMPARE(key, QStringLiteral("TabSheet%1").arg(i + 1));
        QVERIFY2(server->Captions().contains(key + u'=' + titles.at(i)), qPrintable(key));
    }
    // A translated title reaches its own tab only, and the English one comes back.
    server->setCurrentID(QStringLiteral("TabSheet2"));
    // Applies to the ID set just before, so the two calls must stay in this order. The server is
    // switched on only after the caption is in place.
    server->setCurrentCaption(QStringLiteral("Traduit"));
    server->setActive(true);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Traduit"));
    QCOMPARE(tabs->tabText(0), titles.at(0));
    server->setActive(false);
    QCOMPARE(tabs->tabText(1), titles.at(1));
}

QTEST_MAIN(TestModelDialogs)
#include "tst_modeldialogs.moc"
