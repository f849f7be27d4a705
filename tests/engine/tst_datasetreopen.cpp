/*
 * Runs datasets of an engine session against a small SQLite file and checks what stays the same
 * when they are reopened, rearranged or counted. The first slot creates the database and its
 * tables once, and the tests after it share that session. Most of them open a dataset, disturb it
 * or take a second cursor from it with reopen(), and then compare rows of both. Table T keeps its
 * ten rows throughout, while GONE is dropped by the last test, so a test that needs GONE has to
 * come before that one.
 */
#include "engine/session.h"
#include "scriptedprompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A dataset's second cursor, its statement's text and its field positions, on SQLite.
class TestDatasetReopen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    // Being declared last, the session is destroyed first, before the prompt it was given and
    // before the directory that holds its database.
    std::unique_ptr<TEngineSession> m_session;

    static QStringList names(const TDataset &ds)
    {
        QStringList n;
        for (int i = 0; i < ds.fieldCount(); ++i)
            n << ds.field(i).def.name;
        return n;
    }
    // Takes the texts of the current row in the fields' present order, without moving the cursor.
    static QStringList row(const TDataset &ds)
    {
        QStringList values;
        for (int i = 0; i < ds.fieldCount(); ++i)
            values << ds.asText(i);
        return values;
    }
    // Reads from the current row, not from the first, and leaves the dataset at its end. What it
    // returns thus shows where the cursor stood.
    static QList<qint64> firstColumn(TDataset &ds)
    {
        QList<qint64> v;
        for (; !ds.eof(); ds.next())
            v << ds.asInteger(0);
        return v;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString catalog = m_dir.filePath(QStringLiteral("aliases.ini"));
        QFile f(catalog);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[LITE]\nTYPE=SQLITE\nDATABASE=test.db\nCREATE=TRUE\n");
        f.close();
        m_session = std::make_unique<TEngineSession>(catalog, m_prompt);
        // Row i holds i, 'n' || i, i * 1.5 and a day. The day is i % 9 + 1, which stays a single
        // digit after the literal 0: row 8 gets 2024-01-09, row 9 starts again at 2024-01-01.
        m_session->execSql(QStringLiteral("LITE"),
            { "CREATE TABLE T (N INTEGER, Name VARCHAR(10), Price REAL, Day DATE);",
                "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 10)"
                " INSERT INTO T SELECT i, 'n' || i, i * 1.5, '2024-01-0' || (i % 9 + 1) FROM s;",
                "CREATE TABLE GONE (N INTEGER);" });
    }

    void reopenLeavesTheCursorWhereItWas_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addRow("query") << false;
        QTest::addRow("table") << true;
    }
    void reopenLeavesTheCursorWhereItWas()
    {
        QFETCH(bool, table);
        const QStringList sql { "SELECT N, Name FROM T", "ORDER BY N" };
        std::unique_ptr<TDataset> ds = table
            ? m_session->openTable(QStringLiteral("LITE"), QStringLiteral("T"))
            : m_session->openQuery(QStringLiteral("LITE"), sql);
        // A dataset opened as a table has no statement text to show; a query gives back its lines
        // joined by line feeds.
        QCOMPARE(ds->sqlText(), table ? QString() : sql.join(u'\n'));
        // Three steps from row 1 lead to N = 4, a place that differs from the start of a fresh
        // cursor.
        for (int i = 0; i < 3; ++i)
            ds->next();
        QCOMPARE(ds->asInteger(0), 4);

        std::unique_ptr<TDataset> second = ds->reopen();
        QCOMPARE(second->sqlText(), ds->sqlText());
        QCOMPARE(second->tableName(), ds->tableName());
        // The second cursor starts at row 1 and is read to its end before the first one moves
        // again.
        QCOMPARE(firstColumn(*second), QList<qint64>({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
        // The first cursor went on where it was, also after the second one ended.
        QCOMPARE(firstColumn(*ds), QList<qint64>({ 4, 5, 6, 7, 8, 9, 10 }));
        // The count is still to be had after the cursor has passed the last row.
        QCOMPARE(second->recordCount(), 10);
    }

    void reopenKeepsBoundValues()
    {
        std::unique_ptr<TDataset> ds = m_session->openQueryParams(
            QStringLiteral("LITE"), { "SELECT N FROM T WHERE N > ? ORDER BY N" }, { 7 });
        // The 7 has to go along with the statement: in SQLite a parameter without a value is NULL,
        // and N > NULL would give no rows.
        std::unique_ptr<TDataset> second = ds->reopen();
        QCOMPARE(firstColumn(*second), QList<qint64>({ 8, 9, 10 }));
    }

    // The index is the place the field has after the move, and the others close up around it. With
    // four fields the places are 0 to 3, so 4 is taken as 3 and -1 as 0.
    void movedFieldsRenumberAndCarryTheirValues_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("order");
        QTest::addRow("first to third") << 0 << 2 << QStringList { "Name", "Price", "N", "Day" };
        QTest::addRow("last to first") << 3 << 0 << QStringList { "Day", "N", "Name", "Price" };
        QTest::addRow("to its own place") << 1 << 1 << QStringList { "N", "Name", "Price", "Day" };
        QTest::addRow("one past the end: the last place")
            << 0 << 4 << QStringList { "Name", "Price", "Day", "N" };
        QTest::addRow("below zero: the first place")
            << 2 << -1 << QStringList { "Price", "N", "Name", "Day" };
    }
    void movedFieldsRenumberAndCarryTheirValues()
    {
        QFETCH(int, field);
        QFETCH(int, index);
        QFETCH(QStringList, order);
        std::unique_ptr<TDataset> ds
            = m_session->openQuery(QStringLiteral("LITE"), { "SELECT * FROM T ORDER BY N" });
        const QStringList before = row(*ds);
        const QStringList fields = names(*ds);
        // The label marks the field itself, which shows that its properties travel with it and not
        // just its name.
        ds->field(field).displayLabel = QStringLiteral("Moved");
        ds->setFieldIndex(field, index);
        QCOMPARE(names(*ds), order);
        QStringList expected;
        // Builds the expected row by name from the one read before the move: for the order Name,
        // Price, N, Day it takes the old values 1, 2, 0 and 3.
        for (const QString &name : order)
            expected << before.at(fields.indexOf(name));
        QCOMPARE(row(*ds), expected);
        QCOMPARE(ds->field(ds->fieldIndex(fields.at(field))).displayLabel, QStringLiteral("Moved"));

        // A second cursor has the fields as they stand, and the values follow them there too.
        std::unique_ptr<TDataset> second = ds->reopen();
        QCOMPARE(names(*second), order);
        QCOMPARE(row(*second), expected);
        QCOMPARE(second->field(second->fieldIndex(fields.at(field))).displayLabel,
            QStringLiteral("Moved"));
        // first() runs the statement again with the fields where they are.
        ds->next();
        ds->first();
        QCOMPARE(row(*ds), expected);
    }

    // SQLite counts a query on a connection of its own, which a stop interrupts even in a
    // long statement; what runs on the dataset's connection alone cannot be counted there.
    void backgroundCountOnAConnectionOfItsOwn()
    {
        // The counting function polls the flag it is given: go lets it finish, stop is set from
        // the start.
        const std::atomic_bool go { false }, stop { true };
        auto query
            = m_session->openQuery(QStringLiteral("LITE"), { "SELECT N FROM T WHERE N > 3" });
        TDataset::BackgroundCount count = query->backgroundCount();
        QVERIFY(count);
        // N > 3 leaves the rows 4 to 10, which are seven.
        QCOMPARE(count(go), 7);
        QCOMPARE(query->reopen()->backgroundCount()(go), 7);

        // The recursion has no limit, so a count that missed the flag would never return. An
        // interrupted count is told by -1, which no real count can be.
        auto endless = m_session->openQuery(QStringLiteral("LITE"),
            { "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s) SELECT i FROM s" });
        QCOMPARE(endless->backgroundCount()(stop), -1);

        // Bound values are not in the statement's text: no count without them.
        QVERIFY(
            !m_session
                 ->openQueryParams(QStringLiteral("LITE"), { "SELECT N FROM T WHERE N > ?" }, { 3 })
                 ->backgroundCount());
        // A temporary table is visible only to the connection that made it. The dataset does offer
        // a count here, but running that on another connection fails.
        m_session->execSql(QStringLiteral("LITE"), { "CREATE TEMP TABLE MINE (N INTEGER)" });
        auto temp = m_session->openQuery(QStringLiteral("LITE"), { "SELECT N FROM MINE" });
        QVERIFY_THROWS_EXCEPTION(EngineError, temp->backgroundCount()(go));
    }

    void reopenOfAStatementThatNoLongerRuns()
    {
        std::unique_ptr<TDataset> ds
            = m_session->openQuery(QStringLiteral("LITE"), { "SELECT N FROM GONE" });
        // With the table gone the statement cannot be prepared again, so reopen() throws; the
        // dataset it was called on must stay open all the same.
        m_session->execSql(QStringLiteral("LITE"), { "DROP TABLE GONE" });
        QVERIFY_THROWS_EXCEPTION(EngineError, ds->reopen());
        QVERIFY(ds->isActive());
    }
};

QTEST_GUILESS_MAIN(TestDatasetReopen)
#include "tst_datasetreopen.moc"
