// The component's AutoSQL run on a real SQLite engine session: the window generates the SQL of
// the model and query it was given, and the application's query object opens it on the
// database.
#include "base/textlist.h"
#include "engine/session.h"
#include "modeler/finputvar.h"
#include "modeler/vrztcomp.h"
#include "modelerfixture.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {
const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);
// The test has no data folder of its own: the path is resolved as text.
const QString kSamples = QDir::cleanPath(QStringLiteral(VRZT_TEST_DATA "/../../../demo/models"));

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

// Runs the component modally: `during` acts on the open window, which is closed afterwards
// unless the hand-back closed it.
void runModal(TVRZT &c, const std::function<void(TFDataModeler &)> &during)
{
    QTimer::singleShot(0, [&] {
        TFDataModeler *w = c.window();
        QVERIFY(w);
        during(*w);
        if (!w->isClosed()) {
            w->setConfirmOnExit(false);
            w->close();
        }
    });
    c.Execute();
}

// The current folder for the life of a test: the sample query names its model without one.
class CurrentDir
{
public:
    explicit CurrentDir(const QString &path)
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentDir() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};
} // namespace

class TestAutoSQL : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sampleQueryOpensOnTheDatabase();
    void statementTheDatabaseRefusesLeavesTheQueryClosed();
};

void TestAutoSQL::sampleQueryOpensOnTheDatabase()
{
    if (!QFile::exists(kDemo + QStringLiteral("/sample.db")))
        QFAIL("the build writes the sample database");
    ModelerFixture f;
    TEngineSession engine(kDemo + QStringLiteral("/aliases.ini"), f.prompt);
    TModelerEnvironment env = f.environment();
    env.engine = &engine;
    TEngineQuery query(&engine);
    TVRZT c(env);
    c.SubMode = ztsm_AutoSQL;
    CurrentDir here(kSamples);
    c.PreloadedQuery = QDir(kSamples).filePath(QStringLiteral("simple1.QRY"));
    c.setQuery(&query);
    QStringList asked;
    runModal(c, [&](TFDataModeler &w) {
        QCOMPARE(w.model().Tables.size(), size_t(3));
        w.setDialogRunner([&](QDialog &d) {
            auto &input = dynamic_cast<TFinputVar &>(d);
            asked << input.windowTitle() + u'|' + input.prompt();
            input.setValue(QStringLiteral("1000"));
            return int(QDialog::Accepted);
        });
        w.runQuery();
    });

    // Full-mode reconciliation found the stored tables as they are; only the variable was asked.
    QCOMPARE(f.prompt.calls.size(), 0);
    QCOMPARE(asked, QStringList { "Variable value Input|Enter value for variable: MinPaid" });
    QCOMPARE(c.LastAlias, QStringLiteral("SQLDEMO"));
    QCOMPARE(query.SQL, c.LastSQLQuery);
    QCOMPARE(query.DatabaseName, QStringLiteral("SQLDEMO"));
    QVERIFY(query.Active());

    const std::unique_ptr<TDataset> expected = engine.openQuery(QStringLiteral("SQLDEMO"),
        { QStringLiteral("SELECT c.Company, c.City, o.OrderNo, o.AmountPaid, i.Qty,"),
            QStringLiteral("o.AmountPaid * o.TaxRate / 100"),
            QStringLiteral("FROM CUSTOMER c JOIN ORDERS o ON c.CustNo = o.CustNo"),
            QStringLiteral("LEFT JOIN ITEMS i ON o.OrderNo = i.OrderNo"),
            QStringLiteral("WHERE o.AmountPaid > 1000 ORDER BY c.Company, o.OrderNo") });
    const Rows want = readAll(*expected);
    const Rows got = readAll(*query.dataset());
    QVERIFY(want.size() > 10);
    QCOMPARE(query.dataset()->fieldCount(), 6);
    // Rows of one order come in any order; the orders themselves in the sort of the query.
    const auto sortKeys = [](const Rows &rows) {
        QStringList keys;
        for (const QStringList &r : rows)
            keys << r.at(0) + u'|' + r.at(2);
        return keys;
    };
    QCOMPARE(sortKeys(got), sortKeys(want));
    Rows sortedGot = got;
    Rows sortedWant = want;
    std::sort(sortedGot.begin(), sortedGot.end());
    std::sort(sortedWant.begin(), sortedWant.end());
    QCOMPARE(sortedGot, sortedWant);
}

void TestAutoSQL::statementTheDatabaseRefusesLeavesTheQueryClosed()
{
    ModelerFixture f;
    // The database of the alias has CUSTOMER but no longer ORDERS, which the model still holds.
    TextList({ QStringLiteral("[DEMO]"), QStringLiteral("TYPE=SQLITE"),
                 QStringLiteral("DATABASE=demo.db"), QStringLiteral("CREATE=TRUE") })
        .saveToFile(f.path(QStringLiteral("aliases.ini")));
    TEngineSession engine(f.path(QStringLiteral("aliases.ini")), f.prompt);
    engine.execSql(QStringLiteral("DEMO"),
        { QStringLiteral("CREATE TABLE CUSTOMER (ID INTEGER, NAME VARCHAR(30))") });
    TModelerEnvironment env = f.environment();
    env.engine = &engine;

    // An application query left open from before.
    TEngineQuery query(&engine);
    query.DatabaseName = QStringLiteral("DEMO");
    query.SQL = QStringList { QStringLiteral("SELECT ID FROM CUSTOMER") };
    query.Open();
    QVERIFY(query.Active());

    TVRZT c(env);
    c.SubMode = ztsm_AutoSQL;
    c.PreloadedTStringsModel = f.modelLines();
    c.setQuery(&query);
    int ready = 0;
    c.OnSQLReady = [&](TVRZT *) { ++ready; };
    runModal(c, [](TFDataModeler &w) {
        TDataModel &m = w.model();
        m.Query.AddFieldColumn(m.Tables.at(0).get(), 1);
        m.Query.AddFieldColumn(m.Tables.at(1).get(), 0);
        w.runQuery();
        QVERIFY(w.isClosed()); // handed back: the window closed
    });

    QVERIFY(f.prompt.texts().contains(
        QStringLiteral("Table can't be opened ! ") + u'\r' + QStringLiteral("DEMO, ORDERS")));
    QVERIFY(c.LastSQLQuery.join(u' ').contains(QLatin1String("ORDERS")));
    QCOMPARE(query.SQL, c.LastSQLQuery);
    QCOMPARE(query.DatabaseName, QStringLiteral("DEMO"));
    // The engine's refusal reaches the application as a closed query, not as an exception.
    QVERIFY(!query.Active());
    QVERIFY(!query.dataset());
    QCOMPARE(ready, 0);
}

QTEST_MAIN(TestAutoSQL)
#include "tst_autosql.moc"
