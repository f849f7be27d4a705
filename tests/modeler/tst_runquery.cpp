// "Run query" and the data commands of the modeler window on the demo's databases: a query with
// a variable run in the result window, a query over two aliases, "View a table" through the
// table chooser (a file found on disk too), "Show Data" on a shape, the interactive SQL window
// with its database selection, and the About box.
#include "browse/fabout.h"
#include "browse/fisql.h"
#include "browse/fviewtable.h"
#include "dataview/datasetview.h"
#include "dialogscript.h"
#include "engine/local/opensession.h"
#include "modeler/diagramview.h"
#include "modeler/dtab32.h"
#include "modeler/finputvar.h"
#include "modeler/modeldialogs.h"
#include "modeler/modelinfo.h"
#include "modeler/nxtblsh.h"
#include "modelerfixture.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// Built from a compile-time macro that must expand to a string literal. The alias list and the
// PLANTS.DB file picked from disk are both looked up below this folder.
const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);

// Makes the matching entry current. The match ignores case, and an entry that is not there gives a
// null item. The failed check then leaves this helper alone, so the calling step goes on with the
// old selection while the test is already marked as failed.
void selectEntry(QListWidget *list, const QString &text)
{
    QListWidgetItem *item = list->findItems(text, Qt::MatchFixedString).value(0);
    QVERIFY2(item, qPrintable(text));
    list->setCurrentItem(item);
}

// The values of one field in every row the window holds, read to the end.
QStringList columnOf(TFViewtable &w, const char *field)
{
    // The move to the end comes before rowCount() is asked, so the loop also covers rows that were
    // not fetched when the window opened.
    w.view()->last();
    QStringList values;
    // The column is found by name, so callers do not depend on the order of fields in the result.
    const int f = w.dataset()->fieldIndex(QLatin1String(field));
    for (int row = 0; row < w.view()->rowCount(); ++row)
        values << w.view()->displayText(row, f);
    return values;
}

// The session, recording the database name each statement is opened with.
class RecordingEngine : public TDatabaseEngine
{
public:
    // Not owned. It has to be set before the first call, because the overrides use it without a
    // check, and it must outlive this object.
    TDatabaseEngine *inner = nullptr;
    // One entry for each openQuery() call, in call order. Opening a table or running execSql()
    // adds nothing.
    QStringList openedAliases;

    QStringList aliasNames(bool persistentOnly) const override
    {
        return inner->aliasNames(persistentOnly);
    }
    QStringList aliasParams(const QString &alias) const override
    {
        return inner->aliasParams(alias);
    }
    QStringList tableNames(const QString &alias, bool systemTables) override
    {
        return inner->tableNames(alias, systemTables);
    }
    QList<TFieldDef> fieldDefs(const QString &alias, const QString &table) override
    {
        return inner->fieldDefs(alias, table);
    }
    std::unique_ptr<TDataset> openTable(const QString &alias, const QString &table) override
    {
        return inner->openTable(alias, table);
    }
    std::unique_ptr<TDataset> openQuery(const QString &alias, const QStringList &sql) override
    {
        // Noted before the call is passed on, so a statement that fails to open is in the list as
        // well.
        openedAliases << alias;
        return inner->openQuery(alias, sql);
    }
    void execSql(const QString &alias, const QStringList &sql) override
    {
        inner->execSql(alias, sql);
    }
    qint64 copyTable(TDataset &source, const TCopyRequest &request,
        const TProgressCallback &progress) override
    {
        return inner->copyTable(source, request, progress);
    }
};
} // namespace

// Each test builds its own window, queues one step per expected dialog in a DialogScript, installs
// the script's runner and then clicks a button or triggers a command. A step works on the dialog
// while it is alive and copies out what the test checks afterwards. The database session is shared
// by the tests, while the prompt is reset before each of them.
class TestRunQuery : public QObject
{
    Q_OBJECT

    ModelerFixture m_f;
    // Declared after m_f and therefore destroyed before it, while the prompt handed to
    // openEngineSession() still exists.
    std::unique_ptr<TEngineSession> m_engine;

    // The fixture's environment with the shared session put in. The pointer is borrowed from
    // m_engine, so this is of use only after initTestCase().
    TModelerEnvironment env()
    {
        TModelerEnvironment e = m_f.environment();
        e.engine = m_engine.get();
        return e;
    }

    static TTableMem *addTable(TFDataModeler &w, const char *alias, const char *table)
    {
        return w.model().AddTable(QLatin1String(alias), QLatin1String(table));
    }
    // Turns a field name into the index that AddFieldColumn() and AddJoin() take, so the tests
    // hold no field positions.
    static int fieldOf(const TTableMem *t, const char *name)
    {
        return t->fieldIndexOf(QLatin1String(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test calls this once before the first test, so the demo's aliases are opened a single
        // time for the whole run.
        m_engine = openEngineSession(kDemo + QStringLiteral("/aliases.ini"), m_f.prompt);
    }
    // Qt Test calls this before every test function and every data row. The checks for an empty
    // message list rely on it, since the prompt is a member that outlives a single test.
    void init() { m_f.prompt.reset(); }
    void variableAskedOnceAndRunQuoted();
    void queryOverTwoAliases();
    void failingStatementShowsTheEngineMessage();
    void viewATable_data();
    void viewATable();
    void showDataOnAShape();
    void interactiveSql();
    void aboutBox();
};

void TestRunQuery::variableAskedOnceAndRunQuoted()
{
    TFDataModeler w(env());
    TTableMem *customer = addTable(w, "DBDEMOS", "CUSTOMER.DB");
    QVERIFY(customer);
    TQueryDef &q = w.model().Query;
    q.AddFieldColumn(customer, fieldOf(customer, "Company"));
    q.AddFieldColumn(customer, fieldOf(customer, "City"));
    // Query columns count from 1: Company is column 1 and City column 2, so the condition falls on
    // City.
    q.SetCondition(2, QStringLiteral("= $Town"));

    DialogScript script;
    QStringList viewed;
    script.then<TFModelInfo>([&](TFModelInfo &text) {
        viewed = text.lines();
        return int(QDialog::Accepted);
    });
    // Installed once. The steps added to the script further down are served by the same runner.
    w.setDialogRunner(script.runner());
    w.ui().sbviewq->click();
    QVERIFY(viewed.join(u' ').contains(QLatin1String("= $Town")));

    QString sql;
    QStringList towns;
    QString asked;
    script.then<TFinputVar>([&](TFinputVar &input) {
        asked = input.prompt();
        input.setValue(QStringLiteral("Nassau"));
        // The real button is clicked and the dialog's own result handed back, so a button that did
        // not confirm the value would stop the query from running.
        input.BitBtn1->click();
        return resultOf(input);
    });
    QString caption;
    script.then<TFViewtable>([&](TFViewtable &result) {
        caption = result.windowTitle();
        sql = result.dataset()->sqlText();
        towns = columnOf(result, "City");
        return int(QDialog::Accepted);
    });
    w.ui().sbExecQ->click();
    QVERIFY(script.done());
    // The exact list shows that the variable is asked for once, after the SQL view and before the
    // result window.
    QCOMPARE(script.shown, QStringList({ "TFModelInfo", "TFinputVar", "TFViewtable" }));
    QVERIFY2(asked.contains(QLatin1String("Town")), qPrintable(asked));
    QCOMPARE(caption, QStringLiteral("Run generated SQL"));
    // The typed value has no quotes: Nassau goes in for $Town, and the statement that runs holds =
    // "Nassau".
    QVERIFY2(sql.contains(QLatin1String("= \"Nassau\"")), qPrintable(sql));
    // A list of eight equal strings, so this checks the number of rows and the town in each row at
    // once.
    QCOMPARE(towns, QStringList(8, QStringLiteral("Nassau")));

    // View SQL still shows the variable: it is substituted only when the query runs.
    script.then<TFModelInfo>([&](TFModelInfo &text) {
        viewed = text.lines();
        return int(QDialog::Accepted);
    });
    w.ui().ViewSQL1->trigger();
    QVERIFY(viewed.join(u' ').contains(QLatin1String("= $Town")));
    QCOMPARE(m_f.prompt.messages(), QStringList());
}

void TestRunQuery::queryOverTwoAliases()
{
    RecordingEngine engine;
    engine.inner = m_engine.get();
    TModelerEnvironment e = env();
    // The recording engine is declared before the window, so the window is destroyed first and
    // never holds a pointer to an engine that is gone.
    e.engine = &engine;
    TFDataModeler w(e);
    TTableMem *customer = addTable(w, "SQLDEMO", "CUSTOMER");
    TTableMem *orders = addTable(w, "DBDEMOS", "ORDERS.DB");
    QVERIFY(customer && orders);
    // The join crosses the two databases, so neither alias alone could run the statement.
    w.model().AddJoin(customer, fieldOf(customer, "CustNo"), orders, fieldOf(orders, "CustNo"));
    w.model().Query.AddFieldColumn(customer, fieldOf(customer, "Company"));
    w.model().Query.AddFieldColumn(orders, fieldOf(orders, "OrderNo"));

    DialogScript script;
    QString sql;
    int orderCount = 0;
    script.then<TFViewtable>([&](TFViewtable &result) {
        sql = result.dataset()->sqlText();
        orderCount = int(columnOf(result, "OrderNo").size());
        return int(QDialog::Accepted);
    });
    w.setDialogRunner(script.runner());
    w.ui().Runquery1->trigger();
    QVERIFY(script.done());
    // Only the engine's path over several aliases knows both tables.
    QVERIFY2(sql.contains(QLatin1String("\":SQLDEMO:CUSTOMER\"")), qPrintable(sql));
    QVERIFY2(sql.contains(QLatin1String("\":DBDEMOS:ORDERS.DB\"")), qPrintable(sql));
    QCOMPARE(orderCount, 200);
    // The expected list holds one empty string and is not an empty list: exactly one statement
    // must be opened, and without an alias.
    QCOMPARE(engine.openedAliases, QStringList { QString() }); // no database name
    QCOMPARE(m_f.prompt.messages(), QStringList());
}

void TestRunQuery::failingStatementShowsTheEngineMessage()
{
    TFDataModeler w(env());
    // A table the model keeps but the database no longer has.
    TTableMem *gone = w.model().AddTableFromDefs(QStringLiteral("SQLDEMO"), QStringLiteral("GONE"),
        { { QStringLiteral("ID"), ftInteger, 0 } });
    // Field 0 is ID, the one field in the definitions above. The query is complete as far as the
    // model knows, so the failure comes when it is run.
    w.model().Query.AddFieldColumn(gone, 0);
    DialogScript script;
    w.setDialogRunner(script.runner());
    w.runQuery();
    QVERIFY(script.shown.isEmpty()); // no result window
    QCOMPARE(m_f.prompt.messages().size(), 1);
    QVERIFY2(m_f.prompt.messages().first().contains(QLatin1String("GONE")),
        qPrintable(m_f.prompt.messages().first()));
    // The error ends the run but not the window, which has to stay usable after the message.
    QVERIFY(!w.isClosed());
}

void TestRunQuery::viewATable_data()
{
    QTest::addColumn<bool>("onDisk");
    QTest::addColumn<QString>("caption");
    QTest::addRow("alias and table") << false << ":DBDEMOS:PLANTS.DB";
    // A file from disk has no alias, so nothing stands between the two colons and the full path
    // follows them.
    QTest::addRow("file found on disk") << true << "::" + kDemo + "/DBDEMOS/PLANTS.DB";
}

void TestRunQuery::viewATable()
{
    QFETCH(bool, onDisk);
    TFDataModeler w(env());
    QVERIFY(w.ui().SpeedButton6->isEnabled());
    DialogScript script;
    // The answer to the file prompt is queued only for the row that clicks the disk button. It
    // must be there before the click.
    if (onDisk)
        m_f.prompt.files.enqueue({ kDemo + QStringLiteral("/DBDEMOS/PLANTS.DB") });
    bool findOnDisk = false;
    script.then<TFDirTab>([&](TFDirTab &d) {
        // The script may handle the dialog without showing it, and isVisible() would then be
        // false. isVisibleTo() tells whether the button would appear along with its dialog.
        findOnDisk = d.BitBtn3->isVisibleTo(&d);
        if (onDisk) {
            d.BitBtn3->click();
        } else {
            selectEntry(d.ListBox1, QStringLiteral("DBDEMOS"));
            // The table list belongs to the selected alias, so it is filled after DBDEMOS is
            // chosen and before PLANTS.DB is searched for.
            d.fillTables();
            selectEntry(d.lb2, QStringLiteral("PLANTS.DB"));
            d.BitBtn2->click();
        }
        return resultOf(d);
    });
    QString caption;
    int records = 0;
    script.then<TFViewtable>([&](TFViewtable &result) {
        caption = result.windowTitle();
        records = int(columnOf(result, "PlantNo").size());
        return int(QDialog::Accepted);
    });
    w.setDialogRunner(script.runner());
    w.ui().SpeedButton6->click();
    QVERIFY(script.done());
    QVERIFY(findOnDisk); // offered here
    QTEST(caption, "caption");
    // Both rows reach the same table by different ways, so they share one record count.
    QCOMPARE(records, 12);
    QCOMPARE(m_f.prompt.messages(), QStringList());
}

void TestRunQuery::showDataOnAShape()
{
    TFDataModeler w(env());
    TTableMem *vendors = addTable(w, "SQLDEMO", "VENDORS");
    QVERIFY(vendors);
    // The popup is prepared for this shape before its action is fetched and triggered, which ties
    // Show Data to VENDORS.
    w.diagram().preparePopup(w.diagram().shapeOf(vendors));
    DialogScript script;
    QString caption;
    script.then<TFViewtable>([&](TFViewtable &result) {
        caption = result.windowTitle();
        return int(QDialog::Accepted);
    });
    w.setDialogRunner(script.runner());
    w.diagram().shapeAction(QStringLiteral("ShowData1"))->trigger();
    QVERIFY(script.done());
    QCOMPARE(caption, QStringLiteral(":SQLDEMO:VENDORS"));
}

void TestRunQuery::interactiveSql()
{
    TFDataModeler w(env());
    DialogScript script;
    QStringList log;
    // Starts with text so that the later check for an empty statement can pass only if the step
    // has really read the memo.
    QString statement = QStringLiteral("not empty");
    script.then<TFISQL>([&](TFISQL &isql) {
        statement = isql.Memo1->toPlainText();
        // This click opens the database chooser while the SQL window's step is still running. The
        // next queued step handles it and returns before the statement is typed.
        isql.SpeedButton1->click(); // the database selection below
        isql.Memo1->setPlainText(QStringLiteral("SELECT * FROM VENDORS"));
        isql.SpeedButton3->click();
        log = isql.log();
        return int(QDialog::Accepted);
    });
    script.then<TFChooseDB>([](TFChooseDB &choose) {
        selectEntry(choose.ListBox1, QStringLiteral("SQLDEMO"));
        choose.BitBtn1->click();
        return resultOf(choose);
    });
    w.setDialogRunner(script.runner());
    w.ui().SpeedButton7->click();
    QVERIFY(script.done());
    QVERIFY(statement.isEmpty()); // opened with an empty statement
    QCOMPARE(log.mid(0, 2), QStringList({ "", "CONNECT TO DATABASE: SQLDEMO" }));
    // The comparison above has already made sure of two log entries, so last() has something to
    // return. Only the start of the line is checked, not the count.
    QVERIFY2(log.last().startsWith(QLatin1String("Records: ")), qPrintable(log.join(u'\n')));
}

void TestRunQuery::aboutBox()
{
    TFDataModeler w(m_f.environment()); // needs no database
    DialogScript script;
    QStringList texts;
    // Neither Accepted (1) nor Rejected (0), so a step that never ran cannot look like a closed
    // dialog.
    int result = -1;
    script.then<TFAbout>([&](TFAbout &about) {
        texts << about.windowTitle() << about.ProductName->text() << about.Comments->text()
              << about.Label1->text() << about.Version->text();
        about.OKButton->click();
        result = resultOf(about);
        return result;
    });
    w.setDialogRunner(script.runner());
    w.ui().About1->trigger();
    QVERIFY(script.done());
    QCOMPARE(texts,
        QStringList({ "About VRZT ...", "VRZT", "Visual Query Builder and add'ons", "Version:",
            "V 2.02a" }));
    QCOMPARE(result, int(QDialog::Accepted));
}

// The class with Q_OBJECT is defined in this source file and not in a header, which is why the moc
// output is included below.
QTEST_MAIN(TestRunQuery)
#include "tst_runquery.moc"
