// The demonstration's sample model and queries over the Paradox sample alias DBDEMOS, written
// by the file writers: this test rebuilds them, holds the committed files to what the writers
// give (VRZT_WRITE_SAMPLES=1 writes them instead), and runs their queries on the engine, whose
// result columns the data-mining windows are bound to by name.
#include "base/textlist.h"
#include "engine/local/opensession.h"
#include "modeler/diagramview.h"
#include "querymodel/modelfile.h"
#include "querymodel/queryfile.h"
#include "querymodel/sqlgenerator.h"
#include "samplefiles.h"
#include "scriptedprompt.h"

#include <QDir>
#include <QtTest>

namespace {
const QDateTime kWhen(QDate(2026, 12, 30), QTime(9, 0, 0));
const QString kModels = QDir::cleanPath(QStringLiteral(VRZT_TEST_DATA "/../../../demo/models"));
const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);
const QString kAlias = QStringLiteral("DBDEMOS");

QString sample(const QString &name)
{
    return kModels + u'/' + name;
}

TTableMem *table(TDataModel &m, const QString &name)
{
    for (const auto &t : m.Tables) {
        if (t->Table.compare(name, Qt::CaseInsensitive) == 0)
            return t.get();
    }
    return nullptr;
}

int field(TTableMem *t, const char *name)
{
    return t->fieldIndexOf(QLatin1String(name));
}

// The orders of the sample trade with their customers, items, parts, vendors and the employees
// who took them: every table of DBDEMOS but the plants, laid out as a person would.
void buildBigOne(TDataModel &m)
{
    const struct
    {
        const char *file;
        const char *logical;
        int left, top;
    } tables[] = { { "CUSTOMER.DB", "Customers", 20, 20 }, { "ORDERS.DB", "Orders", 240, 60 },
        { "ITEMS.DB", "Order_items", 460, 20 }, { "PARTS.DB", "Parts", 680, 60 },
        { "VENDORS.DB", "Vendors", 680, 300 }, { "EMPLOYEE.DB", "Employees", 240, 340 } };
    const TModelerSettings look;
    for (const auto &t : tables) {
        TTableMem *added = m.AddTable(kAlias, QLatin1String(t.file));
        QVERIFY2(added, t.file);
        m.SetLogicalTableName(added, QLatin1String(t.logical));
        styleNewShape(added->Shape, look);
        added->Shape.left = t.left;
        added->Shape.top = t.top;
    }
    TTableMem *c = table(m, "CUSTOMER.DB");
    TTableMem *o = table(m, "ORDERS.DB");
    TTableMem *i = table(m, "ITEMS.DB");
    TTableMem *p = table(m, "PARTS.DB");
    TTableMem *v = table(m, "VENDORS.DB");
    TTableMem *e = table(m, "EMPLOYEE.DB");
    QVERIFY(m.AddJoin(c, field(c, "CustNo"), o, field(o, "CustNo")));
    QVERIFY(m.AddJoin(o, field(o, "OrderNo"), i, field(i, "OrderNo")));
    QVERIFY(m.AddJoin(i, field(i, "PartNo"), p, field(p, "PartNo")));
    QVERIFY(m.AddJoin(p, field(p, "VendorNo"), v, field(v, "VendorNo")));
    TJoinObject *taken = m.AddJoin(o, field(o, "EmpNo"), e, field(e, "EmpNo"));
    QVERIFY(taken);
    taken->JoinKind = 1; // some orders name no employee
    m.SetLogicalFieldName(c, field(c, "Company"), QStringLiteral("Customer"));
    m.SetLogicalFieldName(v, field(v, "VendorName"), QStringLiteral("Vendor"));
    m.ShowJoinText = true;
    m.ModelComment = QStringList { QStringLiteral("The orders of the sample trade: customers,"),
        QStringLiteral("items, parts, vendors and employees, on the Paradox tables of DBDEMOS.") };
    m.ModelFileName = QStringLiteral("BigOne1Tbl.DML");
    m.RefreshNames();
}

// Only the tables a query reads take part in its FROM list: the others are hidden.
void showOnly(TDataModel &m, const QStringList &files)
{
    for (const auto &t : m.Tables)
        t->Visible = files.contains(t->Table, Qt::CaseInsensitive);
}

// Amounts by country: the columns the chart of data mining 1 is bound to.
void buildSimple2(TDataModel &m)
{
    showOnly(m, { QStringLiteral("CUSTOMER.DB"), QStringLiteral("ORDERS.DB") });
    TTableMem *c = table(m, "CUSTOMER.DB");
    TTableMem *o = table(m, "ORDERS.DB");
    TQueryDef &q = m.Query;
    const int country = q.AddFieldColumn(c, field(c, "Country"));
    q.SetGroup(country);
    q.SetSort(country, true);
    q.SetAgregate(q.AddFieldColumn(o, field(o, "AmountPaid")), 5);
    q.SetAgregate(q.AddFieldColumn(o, field(o, "ItemsTotal")), 5);
    q.QueryComment = QStringList { QStringLiteral("Amounts paid and ordered by country") };
    m.RefreshNames();
}

// Order totals by payment method, terms and carrier: the dimensions and summaries of the
// decision cube of data mining 2.
void buildMining1(TDataModel &m)
{
    showOnly(m, { QStringLiteral("ORDERS.DB") });
    TTableMem *o = table(m, "ORDERS.DB");
    TQueryDef &q = m.Query;
    for (const char *dimension : { "PaymentMethod", "Terms", "ShipVIA" })
        q.SetGroup(q.AddFieldColumn(o, field(o, dimension)));
    for (int code : { 2, 5, 3, 4, 1 }) // COUNT, SUM, MAX, MIN, AVG
        q.SetAgregate(q.AddFieldColumn(o, field(o, "ItemsTotal")), code);
    q.QueryComment = QStringList { QStringLiteral("Order totals by payment, terms and carrier") };
    m.RefreshNames();
}

QStringList fieldNames(TDataset &d)
{
    QStringList names;
    for (int f = 0; f < d.fieldCount(); ++f)
        names << d.field(f).def.name;
    return names;
}

QList<QStringList> rows(TDataset &d)
{
    QList<QStringList> out;
    for (d.first(); !d.eof(); d.next()) {
        QStringList row;
        for (int f = 0; f < d.fieldCount(); ++f)
            row << QString::number(d.asFloat(f), 'f', 2).prepend(d.asText(f) + u'|');
        out << row;
    }
    return out;
}
} // namespace

class TestDemoSamples : public QObject
{
    Q_OBJECT
    std::unique_ptr<TEngineSession> m_engine;
    ScriptedPrompt m_prompt;

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(kDemo + QStringLiteral("/DBDEMOS/ORDERS.DB")))
            QFAIL("the build writes the Paradox sample tables");
        m_engine = openEngineSession(kDemo + QStringLiteral("/aliases.ini"), m_prompt);
    }

    void samplesAreWhatTheWritersGive_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addRow("chart query") << QStringLiteral("simple2.qry");
        QTest::addRow("cube query") << QStringLiteral("Mining1.QRY");
    }

    void samplesAreWhatTheWritersGive()
    {
        QFETCH(QString, query);
        TDataModel model(m_prompt, m_engine.get());
        buildBigOne(model);
        const QStringList modelLines = WriteModel(model, kWhen);
        SampleFiles::compareOrWrite(sample(QStringLiteral("BigOne1Tbl.DML")), modelLines,
            modelLines.indexOf(ModelFile::kCommentMarker) + 1);
        if (query == u"simple2.qry")
            buildSimple2(model);
        else
            buildMining1(model);
        SampleFiles::compareOrWrite(sample(query), WriteQuery(model, kWhen), 3);
        QCOMPARE(m_prompt.texts(), QStringList());
    }

    // Read as the component preloads them (the query's model found in the current folder), the
    // queries yield exactly the columns the windows bind, with the sums sqlite3 gives on the
    // same data.
    void queriesYieldTheBoundColumns_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("check");
        QTest::addRow("chart query")
            << QStringLiteral("simple2.qry")
            << QStringList { "Country", "SUM OF AmountPaid", "SUM OF ItemsTotal" }
            << QStringLiteral("SELECT c.Country, SUM(o.AmountPaid), SUM(o.ItemsTotal) FROM "
                              "CUSTOMER c JOIN ORDERS o ON c.CustNo = o.CustNo GROUP BY c.Country "
                              "ORDER BY c.Country");
        QTest::addRow("cube query")
            << QStringLiteral("Mining1.QRY")
            << QStringList { "PaymentMethod", "Terms", "ShipVIA", "COUNT OF ItemsTotal",
                   "SUM OF ItemsTotal", "MAX OF ItemsTotal", "MIN OF ItemsTotal",
                   "AVERAGE OF ItemsTotal" }
            << QStringLiteral("SELECT PaymentMethod, Terms, ShipVIA, COUNT(ItemsTotal), "
                              "SUM(ItemsTotal), MAX(ItemsTotal), MIN(ItemsTotal), AVG(ItemsTotal) "
                              "FROM ORDERS GROUP BY PaymentMethod, Terms, ShipVIA "
                              "ORDER BY PaymentMethod, Terms, ShipVIA");
    }

    void queriesYieldTheBoundColumns()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, columns);
        QFETCH(QString, check);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(kModels);
        TDataModel model(m_prompt, m_engine.get());
        model.Mode = ztmm_user;
        const bool loaded = LoadQueryFile(model, sample(query));
        QDir::setCurrent(previous);
        QVERIFY(loaded);
        QCOMPARE(model.ModelFileName, QStringLiteral("BigOne1Tbl.DML"));
        const TGeneratedSQL sql = GenerateSQL(model, model.Query, model.Options, m_prompt);
        QCOMPARE(sql.alias, kAlias);
        const std::unique_ptr<TDataset> result = m_engine->openQuery(sql.alias, sql.lines);
        QCOMPARE(fieldNames(*result), columns);
        const std::unique_ptr<TDataset> expected
            = m_engine->openQuery(QStringLiteral("SQLDEMO"), { check });
        const QList<QStringList> got = rows(*result);
        QVERIFY(got.size() > 3);
        QCOMPARE(got, rows(*expected));
        QCOMPARE(m_prompt.texts(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDemoSamples)
#include "tst_demosamples.moc"
