// A query built by hand on DBDEMOS in full mode, from an empty model, through the window's own
// operations only: tables from the chooser, a join by a drop, fields dropped into the grid, a
// sort, aggregates, groups and a condition written in the editor with a value picked in the
// value explorer; saved, reloaded and run against a statement written by hand.
#include "dialogscript.h"
#include "engine/local/opensession.h"
#include "modeler/diagramview.h"
#include "modeler/dtab32.h"
#include "modeler/fvalex.h"
#include "modeler/fwhere.h"
#include "modeler/nxtblsh.h"
#include "modeler/querygrid.h"
#include "modelerfixture.h"
#include "querymodel/sqlgenerator.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);

using Rows = QList<QStringList>;

Rows readAll(TDataset &d)
{
    Rows rows;
    for (d.first(); !d.eof(); d.next()) {
        QStringList row;
        for (int f = 0; f < d.fieldCount(); ++f)
            row << d.asText(f);
        rows << row;
    }
    return rows;
}

void selectEntries(QListWidget *list, const QStringList &entries)
{
    for (const QString &e : entries) {
        QListWidgetItem *item = list->findItems(e, Qt::MatchFixedString).value(0);
        QVERIFY2(item, qPrintable(e));
        list->setCurrentItem(item, QItemSelectionModel::Select);
    }
}
} // namespace

class TestQueryByHand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildSaveReloadAndRun();
    void valueExplorerListsDistinctValues();
    void tableFoundOnDiskOpens();
};

void TestQueryByHand::buildSaveReloadAndRun()
{
    QVERIFY2(QFile::exists(kDemo + QStringLiteral("/DBDEMOS/CUSTOMER.DB")),
        "the sample tables are built with the project");
    ModelerFixture f;
    const std::unique_ptr<TEngineSession> engine
        = openEngineSession(kDemo + QStringLiteral("/aliases.ini"), f.prompt);
    TModelerEnvironment env = f.environment();
    env.engine = engine.get();
    TFDataModeler w(env);
    w.resize(900, 700);
    w.show();
    DialogScript script;
    w.setDialogRunner(script.runner());
    QString pick;
    w.grid().setMenuRunner([&](QMenu &menu, QPoint) {
        if (QAction *a = menu.findChild<QAction *>(pick))
            a->trigger();
    });
    const auto activate = [&](int position, int row, const QString &item = QString()) {
        pick = item;
        w.grid().setCurrentCell(position, row);
        QTest::keyClick(&w.grid(), Qt::Key_Return);
    };

    // Two tables of DBDEMOS through the table chooser.
    script.then<TFDirTab>([](TFDirTab &d) {
        selectEntries(d.ListBox1, { "DBDEMOS" });
        selectEntries(d.lb2, { "CUSTOMER.DB", "ORDERS.DB" });
        d.BitBtn2->click();
        return resultOf(d);
    });
    w.ui().sbAddTable->click();
    QCOMPARE(int(w.model().Tables.size()), 2);
    TTableMem *customer = w.model().Tables.at(0).get();
    TTableMem *orders = w.model().Tables.at(1).get();
    TNXTblSh *cs = w.diagram().shapeOf(customer);
    TNXTblSh *os = w.diagram().shapeOf(orders);
    const auto lineOf = [](TTableMem *t, TNXTblSh *s, const char *field) {
        return s->lineOfField(t->fieldIndexOf(QLatin1String(field)));
    };

    // The join: CUSTOMER's CustNo dropped on ORDERS' CustNo.
    cs->selectLine(lineOf(customer, cs, "CustNo"));
    QVERIFY(w.diagram().dropLine(os, cs, os->lineY(lineOf(orders, os, "CustNo"), 1)));

    // Fields dropped into the grid.
    const auto drop = [&](TTableMem *t, TNXTblSh *s, const char *field) {
        s->selectLine(lineOf(t, s, field));
        Q_EMIT w.grid().shapeLineDropped(s);
    };
    drop(customer, cs, "Country");
    drop(customer, cs, "City");
    drop(orders, os, "AmountPaid");
    drop(orders, os, "OrderNo");
    QCOMPARE(w.model().Query.columnCount(), 4);

    activate(1, TQueryColumn::rowGroup);
    activate(2, TQueryColumn::rowGroup);
    activate(3, TQueryColumn::rowAgregate, QStringLiteral("Sum1"));
    activate(4, TQueryColumn::rowAgregate, QStringLiteral("Count1"));
    activate(1, TQueryColumn::rowSort, QStringLiteral("Ascending1"));
    activate(2, TQueryColumn::rowSort, QStringLiteral("Ascending1"));

    // The condition: "=" and a constant picked among the countries of the database.
    QStringList countries;
    script.then<TF_Where>([](TF_Where &e) {
        e.findChild<QPushButton *>(QStringLiteral("sbEqual"))->click();
        e.lookUpConstant();
        e.insertConstant();
        e.BitBtn2->click();
        return resultOf(e);
    });
    script.then<TFValEx>([&](TFValEx &v) {
        for (int row = 0; row < v.valueCount(); ++row) {
            v.setCurrentRow(row);
            countries << v.value();
        }
        v.setCurrentRow(int(countries.indexOf(QStringLiteral("US"))));
        v.BitBtn2->click();
        return resultOf(v);
    });
    activate(1, TQueryColumn::rowCondition);
    QVERIFY(script.done());
    QCOMPARE(w.model().Query.column(1).Condition, QStringLiteral(" = \"US\"  "));
    QVERIFY(countries.size() > 2);
    QVERIFY(std::is_sorted(countries.begin(), countries.end()));

    // Saved: the model first in full mode, then the query.
    const QString modelFile = f.path(QStringLiteral("sales.DML"));
    const QString queryFile = f.path(QStringLiteral("sales.QRY"));
    f.prompt.files.enqueue({ modelFile });
    f.prompt.files.enqueue({ queryFile });
    w.ui().sbsaveq->click();
    QVERIFY(QFile::exists(modelFile));
    QVERIFY(QFile::exists(queryFile));

    // Reloaded in another window, through its query's model check.
    TFDataModeler again(env);
    again.loadQueryFile(queryFile);
    QCOMPARE(f.prompt.messages(), QStringList());
    const TGeneratedSQL sql
        = GenerateSQL(again.model(), again.model().Query, again.model().Options, f.prompt);
    QCOMPARE(sql.alias, QStringLiteral("DBDEMOS"));
    // Inner joins go to WHERE under the default options.
    QCOMPARE(sql.lines,
        (QStringList { "SELECT T1.\"Country\", T1.\"City\", SUM(T2.\"AmountPaid\"), "
                       "COUNT(T2.\"OrderNo\") ",
            "FROM CUSTOMER T1 , ORDERS T2 ", "WHERE ( (T1.\"CustNo\" = T2.\"CustNo\") AND",
            "(T1.\"Country\"  = \"US\"  ) ) ", "GROUP BY T1.\"Country\" , T1.\"City\" ",
            "ORDER BY T1.\"Country\"  ASC, T1.\"City\"  ASC" }));

    const std::unique_ptr<TDataset> got = engine->openQuery(sql.alias, sql.lines);
    const std::unique_ptr<TDataset> want = engine->openQuery(QStringLiteral("DBDEMOS"),
        { QStringLiteral("SELECT c.Country, c.City, SUM(o.AmountPaid), COUNT(o.OrderNo)"),
            QStringLiteral("FROM CUSTOMER c JOIN ORDERS o ON c.CustNo = o.CustNo"),
            QStringLiteral("WHERE c.Country = 'US' GROUP BY c.Country, c.City"),
            QStringLiteral("ORDER BY c.Country, c.City") });
    const Rows rows = readAll(*got);
    QVERIFY(rows.size() > 2);
    QCOMPARE(rows, readAll(*want));
}

void TestQueryByHand::valueExplorerListsDistinctValues()
{
    ModelerFixture f;
    const std::unique_ptr<TEngineSession> engine
        = openEngineSession(kDemo + QStringLiteral("/aliases.ini"), f.prompt);
    TDataModel model(f.prompt, engine.get());
    TTableMem *customer = model.AddTable(QStringLiteral("DBDEMOS"), QStringLiteral("CUSTOMER.DB"));
    QVERIFY(customer);
    // A logical name with a blank (a model written elsewhere may hold one) would break the
    // statement as a bare alias.
    customer->LogicalFieldNames[customer->fieldIndexOf(QStringLiteral("City"))]
        = QStringLiteral("Home town");
    TFValEx explorer(model);
    explorer.select(QStringLiteral("dbdemos:customer.db"), QStringLiteral("Home town"));
    QCOMPARE(explorer.windowTitle(), QStringLiteral("DBDEMOS:CUSTOMER.DB // Home town"));
    QCOMPARE(explorer.statement().first(),
        QStringLiteral("SELECT DISTINCT T1.\"City\"   \"Home town\""));
    QVERIFY(explorer.isOpen());
    QVERIFY(explorer.valueCount() > 5);
    explorer.navigate(3); // last
    const QString last = explorer.value();
    explorer.navigate(0);
    QVERIFY(explorer.value() < last);
    QCOMPARE(explorer.currentRow(), 0);

    // Another field: the list follows; a field the database cannot list leaves it empty.
    explorer.cbFields->setCurrentText(QStringLiteral("Country"));
    QVERIFY(explorer.isOpen());
    customer->Fields[customer->fieldIndexOf(QStringLiteral("Country"))] = QStringLiteral("Nowhere");
    explorer.select(QStringLiteral("DBDEMOS:CUSTOMER.DB"), QStringLiteral("Country"));
    QVERIFY(!explorer.isOpen());
    QVERIFY(!explorer.hasValue());
    QCOMPARE(f.prompt.messages(), QStringList());
}

void TestQueryByHand::tableFoundOnDiskOpens()
{
    ModelerFixture f;
    const std::unique_ptr<TEngineSession> engine
        = openEngineSession(kDemo + QStringLiteral("/aliases.ini"), f.prompt);
    DialogScript script;
    const TDialogRunner runner = script.runner();
    TNXChooseTable chooser(engine.get(), f.prompt, runner);
    chooser.AllowFindOnDisk = true;
    const QString file = kDemo + QStringLiteral("/DBDEMOS/PARTS.DB");
    f.prompt.files.enqueue({ file });
    script.then<TFDirTab>([](TFDirTab &d) {
        d.BitBtn3->click();
        return resultOf(d);
    });
    QVERIFY(chooser.ChooseTable());
    QCOMPARE(chooser.DataBaseName, QString());
    QCOMPARE(chooser.TableName, file);
    // The engine opens what the chooser returns: a table file by its full path.
    const std::unique_ptr<TDataset> parts = engine->openTable(chooser.DataBaseName, chooser.TableName);
    QVERIFY(parts->fieldCount() > 2);
    QVERIFY(!readAll(*parts).isEmpty());
}

QTEST_MAIN(TestQueryByHand)
#include "tst_querybyhand.moc"
