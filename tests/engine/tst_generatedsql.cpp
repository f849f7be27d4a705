// The generator's statements for the three example models, run through the engine on the
// sample database in SQLite and in PostgreSQL, return the rows of statements written by hand.

#include "engine/session.h"
#include "pgfixture.h"
#include "sqlsample.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// One model with its counterpart: build fills a fresh SqlSample for the given alias, and handSql
// has to return the same rows on that alias.
struct Example
{
    std::function<void(SqlSample &, const QString &alias)> build;
    QString handSql;
    bool ordered = false; // the first column's order is checked too
};

// T1, T2 and T3 are the names the models use for their columns and joins. T3 exists only with a
// count above 2, so a model that joins ITEMS has to pass 3.
void addTables(SqlSample &s, const QString &alias, int count)
{
    s.addTable(QStringLiteral("CUSTOMER"), QStringLiteral("T1"),
        { "CustNo", "Company", "City", "Country" }, alias);
    s.addTable(QStringLiteral("ORDERS"), QStringLiteral("T2"),
        { "OrderNo", "CustNo", "SaleDate", "AmountPaid" }, alias);
    if (count > 2)
        s.addTable(QStringLiteral("ITEMS"), QStringLiteral("T3"),
            { "OrderNo", "ItemNo", "PartNo", "Qty" }, alias);
}

} // namespace

// QTest::addColumn and QFETCH carry an Example through the meta-type system, which needs this
// declaration at global scope, ahead of their use.
Q_DECLARE_METATYPE(Example)

class TestGeneratedSql : public QObject
{
    Q_OBJECT

    PgFixture m_pg;
    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    // Declared after the prompt and the directory it is built from, so it is destroyed before
    // them.
    std::unique_ptr<TEngineSession> m_session;

    // The rows as "value|value" texts; numbers to two decimals, as both engines sum them.
    QStringList rowsOf(const QString &alias, const QStringList &sql)
    {
        QStringList rows;
        auto ds = m_session->openQuery(alias, sql);
        for (; !ds->eof(); ds->next()) {
            QStringList values;
            for (int i = 0; i < ds->fieldCount(); ++i) {
                const int type = ds->field(i).def.type;
                // The NULL test comes first, so the sum of a customer without orders is not
                // formatted as a number. The mark keeps NULL apart from an empty text; a float or
                // BCD 12.5 becomes 12.50.
                values << (ds->isNull(i)                   ? QStringLiteral("<null>")
                        : type == ftFloat || type == ftBCD ? QString::number(ds->asFloat(i), 'f', 2)
                                                           : ds->asText(i));
            }
            rows << values.join(u'|');
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase()
    {
        VRZT_REQUIRE_POSTGRES(m_pg);
        // The extra lines add the SQLite sample file as SQLDEMO beside PGDEMO, so one session
        // reaches both databases.
        const QString catalog
            = m_pg.writeAliasCatalogue(m_dir.path(), QStringLiteral("PGDEMO"), false,
                { "[SQLDEMO]", "TYPE=SQLITE",
                    "DATABASE=" + QStringLiteral(VRZT_DEMO_DIR) + "/sample.db" });
        m_session = std::make_unique<TEngineSession>(catalog, m_prompt);
    }

    void sameRowsAsByHand_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<Example>("example");
        const QList<QPair<const char *, Example>> examples {
            { "inner join in WHERE",
                { [](SqlSample &s, const QString &alias) {
                     addTables(s, alias, 2);
                     // The hand-written statement puts this condition in ON. For an inner join
                     // that gives the same rows as WHERE.
                     s.join("T1.CustNo", "T2.CustNo");
                     s.column("T1.Company").Sort = "ASC(1)";
                     s.column("T2.OrderNo").Condition = "> 1000";
                 },
                    "SELECT c.\"Company\", o.\"OrderNo\" FROM CUSTOMER c JOIN ORDERS o"
                    " ON c.\"CustNo\" = o.\"CustNo\" WHERE o.\"OrderNo\" > 1000"
                    " ORDER BY c.\"Company\"",
                    true } },
            { "left outer join grouped with a sum",
                { [](SqlSample &s, const QString &alias) {
                     addTables(s, alias, 2);
                     // The 1 selects the left outer join, so customers without orders stay in the
                     // result, as with LEFT JOIN in handSql.
                     s.join("T1.CustNo", "T2.CustNo", 1);
                     s.column("T1.Company").Group = "GROUP(1)";
                     TQueryColumn &paid = s.column("T2.AmountPaid");
                     paid.Agregate = "SUM";
                     // The hand-written sum has no such name. That does not matter, since rowsOf
                     // reads fields by position and leaves their names out.
                     paid.FieldName = "Paid";
                     s.options.AsOperator = "AS";
                 },
                    "SELECT c.\"Company\", SUM(o.\"AmountPaid\") FROM CUSTOMER c LEFT JOIN ORDERS o"
                    " ON c.\"CustNo\" = o.\"CustNo\" GROUP BY c.\"Company\"" } },
            { "inner joins chained in FROM",
                { [](SqlSample &s, const QString &alias) {
                     addTables(s, alias, 3);
                     s.join("T1.CustNo", "T2.CustNo");
                     s.join("T2.OrderNo", "T3.OrderNo");
                     s.options.INNERinWhere = false;
                     // Only the company is selected, so it comes back once for each joined item.
                     // The comparison keeps such duplicates, and a lost join would show in the
                     // number of rows.
                     s.column("T1.Company");
                 },
                    "SELECT c.\"Company\" FROM CUSTOMER c JOIN ORDERS o ON c.\"CustNo\" = "
                    "o.\"CustNo\""
                    " JOIN ITEMS i ON o.\"OrderNo\" = i.\"OrderNo\"" } },
        };
        // Two aliases times three models make six test rows, each named after both.
        for (const char *alias : { "SQLDEMO", "PGDEMO" }) {
            for (const auto &e : examples)
                QTest::addRow("%s, %s", alias, e.first) << QString::fromLatin1(alias) << e.second;
        }
    }

    void sameRowsAsByHand()
    {
        QFETCH(QString, alias);
        QFETCH(Example, example);
        SqlSample s;
        example.build(s, alias);
        const TGeneratedSQL sql = s.generate();
        QVERIFY(!sql.lines.isEmpty());
        QCOMPARE(sql.alias, alias);
        const QStringList generated = rowsOf(sql.alias, sql.lines);
        const QStringList byHand = rowsOf(alias, { example.handSql });
        // Without this, two empty results would count as equal.
        QVERIFY(!byHand.isEmpty());
        if (example.ordered) {
            // Only the sort key is compared in order, since rows with the same company may come in
            // a different order from each statement. "Kauri Divers|1001" is cut to "Kauri Divers".
            auto firstColumn = [](const QStringList &rows) {
                QStringList c;
                for (const QString &r : rows)
                    c << r.section(u'|', 0, 0);
                return c;
            };
            QCOMPARE(firstColumn(generated), firstColumn(byHand));
        }
        QStringList a = generated, b = byHand;
        // Sorting both lists compares the whole rows with their duplicates, whatever order the
        // server chose.
        a.sort();
        b.sort();
        QCOMPARE(a, b);
    }
};

QTEST_GUILESS_MAIN(TestGeneratedSql)
#include "tst_generatedsql.moc"
