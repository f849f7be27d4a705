// The demonstration windows of the sub-modes, the context recall, data mining and the print
// wizard, each driven through its query builder on the sample data.
#include "base/textlist.h"
#include "dataview/datasetview.h"
#include "demofixture.h"
#include "exportui/f_vrxfer1.h"
#include "launcher/decisionwidgets.h"
#include "launcher/demochart.h"
#include "launcher/fwizprint.h"
#include "launcher/miningdemos.h"
#include "launcher/querybinding.h"
#include "launcher/submodedemos.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Titles come out in the order the user sees: the loop walks visual positions and maps each to its
// logical index, which the model and isColumnHidden expect. The header's count includes hidden
// sections, so these have to be skipped by hand.
QStringList shownTitles(const TDBQueryGrid &grid)
{
    QStringList titles;
    const QHeaderView *h = grid.horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!grid.isColumnHidden(logical))
            titles << grid.model()->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}

// Reads the rows through the engine directly, without a query builder or window, so the expected
// values don't depend on what is being tested. Values are returned as text and callers convert
// them where they need numbers. An empty result gives an empty list, so a caller that indexes row
// 0 needs a query that surely returns one, such as an aggregate without GROUP BY.
QList<QStringList> sqlRows(TDatabaseEngine &engine, const QString &alias, const QString &sql)
{
    QList<QStringList> rows;
    const std::unique_ptr<TDataset> d = engine.openQuery(alias, { sql });
    for (d->first(); !d->eof(); d->next()) {
        QStringList row;
        for (int f = 0; f < d->fieldCount(); ++f)
            row << d->asText(f);
        rows << row;
    }
    return rows;
}

} // namespace

// Every slot that opens a window builds its own DemoFixture first and passes its env to the
// window, so no state passes from one slot to the next and the fixture outlives the window.
// duringNextRun supplies what the user would do in the builder, and f.prompt collects the messages
// that would have been shown.
class TestDemoWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void returnSQL();
    void autoSQL();
    void contextRecall();
    void contextRecallWithoutItsModel();
    void preloadedQueryAndItsModel_data();
    void preloadedQueryAndItsModel();
    void dataMiningChart();
    void dataMiningCube();
    void printWindow();
    void printWindowWizards_data();
    void printWindowWizards();
    void printWindowWithoutItsAlias();
};

void TestDemoWindows::returnSQL()
{
    DemoFixture f;
    TFRetSQL w(f.env);
    QCOMPARE(w.windowTitle(), QStringLiteral("VRZT Demo"));
    // Has to be registered before the click, because the run takes place within the click and the
    // results are checked right after it.
    duringNextRun(*w.VRZT1, [](TFDataModeler &m) {
        // A failing QCOMPARE in here returns from the lambda only; the test is marked as failed,
        // but the lines after the click still run.
        QCOMPARE(m.model().Tables.size(), size_t(3));
        TDataModel &model = m.model();
        // Field 1 of the first table is the one the SELECT check below expects back as
        // T1."Company".
        model.Query.AddFieldColumn(model.Tables.front().get(), 1);
        runQueryWith(m, QStringLiteral("100"));
    });
    w.Button1->click();
    QCOMPARE(w.Memo1->toPlainText(), w.VRZT1->LastSQLQuery.join(u'\n'));
    QVERIFY(w.Memo1->toPlainText().startsWith(QLatin1String("SELECT T1.\"Company\"")));
    QCOMPARE(w.Edit1->text(), QStringLiteral("SQLDEMO"));

    // A run the user leaves without executing hands nothing back.
    w.Memo1->setPlainText(QStringLiteral("as it was"));
    // Both texts differ from what the first run returned and from empty, so an overwrite with the
    // old result shows up as well as a clearing.
    w.Edit1->setText(QStringLiteral("ALIAS"));
    duringNextRun(*w.VRZT1, [](TFDataModeler &) {});
    w.Button1->click();
    QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("as it was"));
    QCOMPARE(w.Edit1->text(), QStringLiteral("ALIAS"));
    QCOMPARE(f.prompt.texts(), QStringList());
}

// Here the builder's result is not handed back as text: it ends in an open query, whose rows the
// window's grid shows.
void TestDemoWindows::autoSQL()
{
    DemoFixture f;
    TFAutoSQL w(f.env);
    duringNextRun(*w.VRZT1, [](TFDataModeler &m) {
        TDataModel &model = m.model();
        model.Query.AddFieldColumn(model.Tables.front().get(), 1);
        runQueryWith(m, QStringLiteral("100"));
    });
    w.Button1->click();
    QVERIFY(w.Query1->Active());
    QVERIFY(w.DBGrid1->view());
    // One field was added to the query, hence one column.
    QCOMPARE(w.DBGrid1->view()->columnCount(), 1);
    // Qt models that load on demand add rows only when asked, so more are fetched before the count
    // is compared.
    w.DBGrid1->view()->fetchMore(QModelIndex());
    QVERIFY(w.DBGrid1->view()->rowCount() > 10);
}

// Each call starts from the model and query the user left at the end of the one before, also
// after the window was closed and shown again; only the first reads the model file.
void TestDemoWindows::contextRecall()
{
    DemoFixture f;
    TFAutoRecall w(f.env);
    QVERIFY(w.firstCall());
    // The first run ends without executing the query. It leaves 6 - 1 = 5 tables and one column,
    // which is the state the second run has to find.
    duringNextRun(*w.VRZT1, [](TFDataModeler &m) {
        TDataModel &model = m.model();
        QCOMPARE(model.Tables.size(), size_t(6));
        // The last table goes and the column is taken from the first, so the removal can't take
        // the column's table with it.
        model.RemoveTable(model.Tables.back().get());
        model.Query.AddFieldColumn(model.Tables.front().get(), 1);
    });
    w.Button1->click();
    // Opening the builder is enough to end the first call; no query needs to have been executed.
    QVERIFY(!w.firstCall());
    QVERIFY(!w.VRZT1->LastModel.isEmpty());

    w.show();
    w.accept();
    // Filled inside the callback and compared after the click. If the callback never ran, 0 and
    // the empty string would fail the comparisons.
    size_t tables = 0;
    QString column;
    duringNextRun(*w.VRZT1, [&](TFDataModeler &m) {
        tables = m.model().Tables.size();
        // Columns are numbered from 1, so column(1) is the first one; the count is checked before
        // it is read.
        column = m.model().Query.columnCount() > 0 ? m.model().Query.column(1).Field : QString();
        runQueryWith(m, QString());
    });
    w.Button1->click();
    QCOMPARE(tables, size_t(5));
    QCOMPARE(column, QStringLiteral("Company"));
    QCOMPARE(f.prompt.texts(), QStringList());
    QVERIFY(w.Query1->Active());
    QCOMPARE(w.Query1->DatabaseName, QStringLiteral("DBDEMOS"));
}

void TestDemoWindows::contextRecallWithoutItsModel()
{
    // The fixture is pointed at an empty folder, so the model file the window asks for can't be
    // found there.
    QTemporaryDir empty;
    DemoFixture f(empty.path());
    int runs = 0;
    // Replaces the builder's run with a counter, which shows whether the window got as far as
    // starting it.
    f.env.execute = [&](TVRZT &) { ++runs; };
    TFAutoRecall w(f.env);
    w.Button1Click();
    QCOMPARE(runs, 0);
    // The failed attempt doesn't use up the first call, so a later click would still start from
    // the model file.
    QVERIFY(w.firstCall());
    QCOMPARE(f.prompt.messages().size(), 1);
    QVERIFY2(f.prompt.messages().first().contains(QLatin1String("BigOne1Tbl.DML")),
        qPrintable(f.prompt.messages().first()));
}

// A query preloaded alone brings the model it names; one preloaded beside a model is read on
// that model, whatever model the query names.
void TestDemoWindows::preloadedQueryAndItsModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("columns");
    // The table count tells which model was loaded: 6 for BigOne1Tbl.DML, 3 for simple1.DML. This
    // row gives no model, so its 6 tables can only come through the query file.
    QTest::addRow("query alone") << QString() << "simple2.qry" << 6 << 3;
    QTest::addRow("query beside its own model") << "BigOne1Tbl.DML"
                                                << "Mining1.QRY" << 6 << 8;
    QTest::addRow("query beside another model") << "simple1.DML"
                                                << "simple1.QRY" << 3 << 6;
}

void TestDemoWindows::preloadedQueryAndItsModel()
{
    QFETCH(QString, model);
    QFETCH(QString, query);
    QFETCH(int, tables);
    QFETCH(int, columns);
    DemoFixture f;
    TVRZT c(f.env.modeler);
    // Applied before the two names are set, so that the preset can't replace them.
    presetDemoComponent(c);
    c.PreloadedModel = model;
    c.PreloadedQuery = query;
    // No count can be -1, so a run that never reaches the callback fails both comparisons.
    int seenTables = -1;
    int seenColumns = -1;
    duringNextRun(c, [&](TFDataModeler &m) {
        // Cast because QCOMPARE wants the same type on both sides and the expected column is an
        // int.
        seenTables = int(m.model().Tables.size());
        seenColumns = m.model().Query.columnCount();
    });
    c.Execute();
    QCOMPARE(seenTables, tables);
    QCOMPARE(seenColumns, columns);
    QCOMPARE(f.prompt.texts(), QStringList());
}

void TestDemoWindows::dataMiningChart()
{
    DemoFixture f;
    TFAutoSQL2 w(f.env);
    bool locked = false;
    duringNextRun(*w.VRZT1, [&](TFDataModeler &m) {
        // Read during the run, since the modeler is at hand only inside the callback.
        locked = m.lockQueryDesign();
        runQueryWith(m, QString());
    });
    w.Button1->click();
    QVERIFY(locked);
    QCOMPARE(f.prompt.texts(), QStringList());
    QVERIFY(w.Query1->Active());
    QCOMPARE(w.Query1->DatabaseName, QStringLiteral("DBDEMOS"));
    QCOMPARE(shownTitles(*w.DBGrid1), QStringList({ "Country", "Amout Paid", "Items Total" }));
    // columnWidth takes a logical index, so the column is looked up by its field name and not by
    // its place among the shown titles.
    QCOMPARE(w.DBGrid1->columnWidth(w.Query1->dataset()->fieldIndex("SUM OF ItemsTotal")), 84);

    // Each expected row is country, sum of ItemsTotal, sum of AmountPaid. The comparison below
    // goes by position, so ORDER BY 1 is needed to bring the countries into the order of the
    // chart's labels.
    const QList<QStringList> expected = sqlRows(*f.engine, QStringLiteral("SQLDEMO"),
        QStringLiteral("SELECT c.Country, SUM(o.ItemsTotal), SUM(o.AmountPaid) FROM CUSTOMER c "
                       "JOIN ORDERS o ON c.CustNo = o.CustNo GROUP BY c.Country ORDER BY 1"));
    const TChartData &chart = w.DBChart1->data();
    // One label list per series; both have to carry the same countries.
    QCOMPARE(chart.labels.size(), 2);
    QCOMPARE(chart.labels[0].size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(chart.labels[0][i], expected[i][0]);
        QCOMPARE(chart.labels[1][i], expected[i][0]);
        // Series 0 matches column 1 and series 1 matches column 2. The expected sums have passed
        // through text, so they are compared with a relative tolerance.
        QVERIFY(qFuzzyCompare(chart.values[0][i], expected[i][1].toDouble()));
        QVERIFY(qFuzzyCompare(chart.values[1][i], expected[i][2].toDouble()));
    }
    QCOMPARE(w.DBChart1->series()[0].title, QStringLiteral("Items Total"));
    QCOMPARE(w.DBChart1->series()[1].title, QStringLiteral("Amout Paid"));
}

void TestDemoWindows::dataMiningCube()
{
    DemoFixture f;
    TFmining w(f.env);
    QCOMPARE(w.windowTitle(), QStringLiteral("VRZT Demo - Data Mining sample #2 - Cube and Chart"));
    duringNextRun(*w.VRZT1, [](TFDataModeler &m) { runQueryWith(m, QString()); });
    w.Button1->click();
    QCOMPARE(f.prompt.texts(), QStringList());
    const TDecisionCube &cube = w.DecisionSource1->cube();
    QCOMPARE(cube.dimensionCount(), 3);
    QCOMPARE(cube.summaryCount(), 5);
    QCOMPARE(cube.dimension(0).name, QStringLiteral("Payment"));

    // Payment by terms: every order counted once, the grand total is the table's count.
    const QList<QStringList> orders = sqlRows(*f.engine, QStringLiteral("DBDEMOS"),
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT PaymentMethod) FROM ORDERS"));
    const TCrossTab &t = w.DecisionSource1->table();
    // The total is optional; a missing one becomes -1, which no order count can equal.
    QCOMPARE(t.total.value_or(-1), orders[0][0].toDouble());
    QCOMPARE(t.rowKeys.size(), orders[0][1].toInt());
    QAbstractItemModel *grid = w.DecisionGrid1->model();
    // One row per payment method plus the total row, which therefore sits at index rowCount() - 1.
    QCOMPARE(grid->rowCount(), int(t.rowKeys.size()) + 1);
    QCOMPARE(
        grid->headerData(grid->rowCount() - 1, Qt::Vertical).toString(), QStringLiteral("Total"));
    // The bottom right cell is the grand total, compared as text with the engine's own count.
    QCOMPARE(grid->data(grid->index(grid->rowCount() - 1, grid->columnCount() - 1)).toString(),
        orders[0][0]);

    // The average over everything, weighted by the counts, is the table's own average.
    w.DecisionSource1->setPivot(TCubePivot { {}, {}, 4 });
    const QList<QStringList> average = sqlRows(
        *f.engine, QStringLiteral("DBDEMOS"), QStringLiteral("SELECT AVG(ItemsTotal) FROM ORDERS"));
    // The pivot names no dimensions, so only the grand total is left, and table() is read again
    // after the change. Weighting matters: one order of 10 and three of 20 average 70 / 4 = 17.5,
    // while the plain mean of the two group averages would be 15.
    QVERIFY(qAbs(w.DecisionSource1->table().total.value_or(0) - average[0][0].toDouble()) < 1e-6);
    QCOMPARE(w.DecisionGraph1->title(), QStringLiteral("TDecisionGraph"));
}

void TestDemoWindows::printWindow()
{
    DemoFixture f;
    TFWizPrint w(f.env);
    // The constructor already opens the query, so a failure would have left a message by now.
    QCOMPARE(f.prompt.texts(), QStringList());
    QCOMPARE(w.windowTitle(), QStringLiteral("Printer Wizard"));
    QCOMPARE(w.Query1->SQL.size(), 4);
    // The trailing space keeps words apart when lines are joined without a separator; the fourth
    // and last line needs none.
    for (int i = 0; i < 3; ++i)
        QVERIFY(w.Query1->SQL[i].endsWith(u' '));
    QVERIFY(w.Query1->Active());
    QVERIFY(w.DBGrid1->view());
    QCOMPARE(w.DBGrid1->view()->columnCount(), 6);
    w.DBGrid1->view()->fetchMore(QModelIndex());
    QVERIFY(w.DBGrid1->view()->rowCount() > 10);
}

// Each button opens its wizard on the query's records; on an empty result the export wizard
// opens with "Export !" disabled, and the report component refuses with its message.
void TestDemoWindows::printWindowWizards_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("messages");
    // The names are in the order of the clicks, report first and export second.
    QTest::addRow("the query's rows")
        << false << QStringList { "F_VRReport", "TF_VRXFER1" } << QStringList();
    QTest::addRow("an empty result")
        << true << QStringList { "TF_VRXFER1" } << QStringList { "There is no record to print !" };
}

void TestDemoWindows::printWindowWizards()
{
    QFETCH(bool, empty);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, messages);
    DemoFixture f;
    QStringList seen;
    // Three states: -1 if the export wizard was never shown, 0 if its button was disabled, 1 if
    // enabled.
    int exportEnabled = -1;
    // Stands in for the modal loop: it notes the dialog and returns as if the user had cancelled,
    // so nothing waits for input.
    f.env.showModal = [&](QDialog &d) {
        seen << d.objectName();
        if (auto *x = dynamic_cast<TF_VRXFER1 *>(&d))
            exportEnabled = x->BitBtn4->isEnabled();
        return int(QDialog::Rejected);
    };
    TFWizPrint w(f.env);
    if (empty) {
        // The constructor left the query open on the full result. It is closed, given a condition
        // that no record meets and opened again, so it is active with zero rows.
        w.Query1->Close();
        w.Query1->SQL
            = QStringList { QStringLiteral("SELECT Company FROM 'CUSTOMER.DB' WHERE 1 = 0") };
        w.Query1->Open();
    }
    w.Button1->click();
    w.Button2->click();
    QCOMPARE(seen, opened);
    QCOMPARE(f.prompt.messages(), messages);
    if (empty)
        QCOMPARE(exportEnabled, 0);
}

void TestDemoWindows::printWindowWithoutItsAlias()
{
    DemoFixture f;
    // The alias file defines SQLDEMO only and must be written before the session below reads it.
    TextList({ QStringLiteral("[SQLDEMO]"), QStringLiteral("TYPE=SQLITE"),
                 QStringLiteral("DATABASE=") + DemoFixture::kDemo + QStringLiteral("/sample.db") })
        .saveToFile(f.path(QStringLiteral("aliases.ini")));
    auto engine = openEngineSession(f.path(QStringLiteral("aliases.ini")), f.prompt);
    // Set before the window is built, because its constructor opens the query. The env gets a
    // plain pointer, so the local engine has to outlive the window; being declared earlier, it is
    // destroyed later.
    f.env.modeler.engine = engine.get();
    TFWizPrint w(f.env);
    // The window is still created; its query stays closed and a single message names the alias.
    QVERIFY(!w.Query1->Active());
    QCOMPARE(f.prompt.messages().size(), 1);
    QVERIFY2(f.prompt.messages().first().contains(QLatin1String("DBDEMOS")),
        qPrintable(f.prompt.messages().first()));
}

QTEST_MAIN(TestDemoWindows)
#include "tst_demowindows.moc"
