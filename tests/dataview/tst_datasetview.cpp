#include "dataview/datasetview.h"
#include "engine/local/localconnection.h"
#include "engine/session.h"
#include "pgfixture.h"
#include "scriptedprompt.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The dataset view over the sample's 200 orders, the same rows on SQLite, on PostgreSQL and
// in the Paradox folder DBDEMOS.
// Numbers 1..n and their doubles, with neither a second cursor nor movable fields.
class CountingDataset : public TDataset
{
public:
    explicit CountingDataset(int n)
        : m_n(n)
    {
        m_fields[0].def = { QStringLiteral("N"), ftInteger, 0 };
        m_fields[1].def = { QStringLiteral("Twice"), ftInteger, 0 };
    }
    bool isActive() const override { return true; }
    void close() override { }
    int fieldCount() const override { return 2; }
    TDatasetField &field(int i) override { return m_fields[i]; }
    const TDatasetField &field(int i) const override { return m_fields[i]; }
    qint64 recordCount() override { return m_n; }
    void first() override { m_at = 1; }
    void next() override { ++m_at; }
    bool eof() const override { return m_at > m_n; }
    QVariant value(int i) const override { return eof() ? QVariant() : QVariant(m_at * (i + 1)); }

private:
    TDatasetField m_fields[2];
    int m_n;
    int m_at = 1;
};

// The same numbers, with second cursors that count their steps apart from the first one's.
class ReopenableDataset : public CountingDataset
{
public:
    ReopenableDataset(int n, std::shared_ptr<int> reopenedSteps)
        : CountingDataset(n)
        , m_n(n)
        , m_reopenedSteps(std::move(reopenedSteps))
    { }
    std::unique_ptr<TDataset> reopen() const override
    {
        auto again = std::make_unique<ReopenableDataset>(m_n, m_reopenedSteps);
        again->m_steps = m_reopenedSteps;
        return again;
    }
    void next() override
    {
        if (m_steps)
            ++*m_steps;
        CountingDataset::next();
    }

private:
    int m_n;
    std::shared_ptr<int> m_reopenedSteps;
    std::shared_ptr<int> m_steps; // none for the first cursor
};

class TestDatasetView : public QObject
{
    Q_OBJECT

    enum Backend { Sqlite, Postgres, Paradox };

    PgFixture m_pg;
    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;
    const QString m_orders = QStringLiteral(
        "SELECT T1.\"OrderNo\", T1.\"CustNo\", T1.\"SaleDate\", T1.\"ItemsTotal\" FROM ORDERS T1 "
        "ORDER BY T1.\"OrderNo\"");
    static constexpr int kOrders = 200;
    static constexpr int kBlock = 20;

    static QString alias(Backend b)
    {
        return b == Sqlite  ? QStringLiteral("SQLDEMO")
            : b == Postgres ? QStringLiteral("PGDEMO")
                            : QStringLiteral("DBDEMOS");
    }

    void addBackends()
    {
        QTest::addColumn<int>("backend");
        QTest::addRow("SQLite") << int(Sqlite);
        QTest::addRow("PostgreSQL") << int(Postgres);
        QTest::addRow("DBDEMOS") << int(Paradox);
    }

    // The backend of the current row; false when it is the server and the server is missing.
    bool backend(Backend &b)
    {
        QFETCH(int, backend);
        b = Backend(backend);
        return b != Postgres || m_pg.available();
    }

    std::unique_ptr<TDataset> query(Backend b, const QString &sql)
    {
        return m_session->openQuery(alias(b), { sql });
    }

    // The first column of every record, read by a dataset of its own.
    QList<qint64> orderNumbers(Backend b, const QString &sql)
    {
        QList<qint64> numbers;
        for (auto ds = query(b, sql); !ds->eof(); ds->next())
            numbers << ds->asInteger(0);
        return numbers;
    }

    static QList<qint64> viewNumbers(const TDatasetView &view)
    {
        QList<qint64> numbers;
        for (int r = 0; r < view.rowCount(); ++r)
            numbers << view.value(r, 0).toLongLong();
        return numbers;
    }

#define BACKEND(b)                                                                                 \
    Backend b;                                                                                     \
    if (!this->backend(b)) {                                                                       \
        if (PgFixture::requiredByCi())                                                             \
            QFAIL(qPrintable(m_pg.error()));                                                       \
        QSKIP(qPrintable(m_pg.error()));                                                           \
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString demo = QStringLiteral(VRZT_DEMO_DIR);
        const QString catalog = m_pg.writeAliasCatalogue(m_dir.path(), "PGDEMO", false,
            { "[DBDEMOS]", "TYPE=STANDARD", "PATH=" + demo + "/DBDEMOS", "[SQLDEMO]", "TYPE=SQLITE",
                "DATABASE=" + demo + "/sample.db" });
        m_session = std::make_unique<TEngineSession>(catalog, m_prompt);
        installLocalTables(*m_session);
    }

    void blocksAreFetchedOnDemand_data()
    {
        addBackends();
    }
    void blocksAreFetchedOnDemand()
    {
        BACKEND(b);
        const QList<qint64> all = orderNumbers(b, m_orders);
        QCOMPARE(all.size(), kOrders);
        auto ds = query(b, m_orders);
        TDatasetView view(*ds);
        view.setBlockSize(kBlock);
        QCOMPARE(view.rowCount(), 0);
        QCOMPARE(view.currentRow(), -1);
        QVERIFY(view.canFetchMore());

        QSignalSpy inserted(&view, &QAbstractItemModel::rowsInserted);
        view.fetchMore();
        QCOMPARE(view.rowCount(), kBlock);
        QCOMPARE(view.currentRow(), 0);
        // The dataset stands on the first record not read yet.
        QCOMPARE(ds->asInteger(0), all.at(kBlock));
        view.fetchMore();
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted.at(1).at(1).toInt(), kBlock);
        QCOMPARE(inserted.at(1).at(2).toInt(), 2 * kBlock - 1);
        QCOMPARE(viewNumbers(view), all.mid(0, 2 * kBlock));

        // Moving past the rows read reads the next block.
        QVERIFY(view.setCurrentRow(2 * kBlock - 1));
        QVERIFY(view.next());
        QCOMPARE(view.rowCount(), 3 * kBlock);
        QCOMPARE(view.value(view.currentRow(), 0).toLongLong(), all.at(2 * kBlock));
        QVERIFY(view.prior());
        QVERIFY(view.first());
        QCOMPARE(view.currentRow(), 0);
        QVERIFY(!view.prior());
        QCOMPARE(view.headerData(0, Qt::Horizontal).toString(), QStringLiteral("OrderNo"));
    }

    void countComesAfterTheFirstRows_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<bool>("table");
        for (const auto &[name, b] : { std::pair("SQLite", Sqlite),
                 std::pair("PostgreSQL", Postgres), std::pair("DBDEMOS", Paradox) }) {
            QTest::addRow("%s query", name) << int(b) << false;
            QTest::addRow("%s table", name) << int(b) << true;
        }
    }
    void countComesAfterTheFirstRows()
    {
        BACKEND(b);
        QFETCH(bool, table);
        auto ds
            = table ? m_session->openTable(alias(b), QStringLiteral("ORDERS")) : query(b, m_orders);
        TDatasetView view(*ds);
        view.setBlockSize(kBlock);
        QSignalSpy counted(&view, &TDatasetView::recordCountChanged);
        QCoreApplication::processEvents();
        QCOMPARE(view.recordCount(), -1); // nothing shown, nothing counted

        view.fetchMore();
        QCoreApplication::processEvents();
        QCOMPARE(view.recordCount(), -1); // read, not shown yet
        // A grid paints its first rows; the count waits for the paint to end.
        QVERIFY(!view.data(view.index(0, 0)).toString().isEmpty());
        QCOMPARE(view.recordCount(), -1);
        QTRY_COMPARE(view.recordCount(), kOrders);
        QCOMPARE(counted.size(), 1);
        // Counting read no rows into the view, and left its cursor where it was.
        QCOMPARE(view.rowCount(), kBlock);
        view.fetchMore();
        const QList<qint64> numbers = viewNumbers(view);
        QCOMPARE(QSet<qint64>(numbers.cbegin(), numbers.cend()).size(), 2 * kBlock);
    }

    void lastCanBeCancelled_data()
    {
        addBackends();
    }
    void lastCanBeCancelled()
    {
        BACKEND(b);
        auto ds = query(b, m_orders);
        TDatasetView view(*ds);
        view.setBlockSize(kBlock);
        view.fetchMore();
        QVERIFY(view.setCurrentRow(5));

        QList<qint16> percents;
        QVERIFY(!view.last([&percents](qint16 percent, const QString &) {
            percents << percent;
            return false;
        }));
        QCOMPARE(percents, QList<qint16>({ -1 })); // no count yet: no percentage
        QCOMPARE(view.rowCount(), 2 * kBlock); // what was read stays
        QCOMPARE(view.currentRow(), 5);
        QVERIFY(view.canFetchMore());
        QVERIFY(!view.isLast());

        QSignalSpy moved(&view, &TDatasetView::currentRowChanged);
        QVERIFY(view.last([](qint16, const QString &) { return true; }));
        QCOMPARE(view.rowCount(), kOrders);
        QCOMPARE(view.currentRow(), kOrders - 1);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(view.recordCount(), kOrders);
        QVERIFY(view.isLast());
        QVERIFY(!view.canFetchMore());
        QVERIFY(!view.next());
    }

    // Reading to the end gives the count: no second cursor counts beside it, and a count that
    // was due goes on once a read to the end stops short.
    void lastReadsWithoutCountingBeside()
    {
        for (const bool cancel : { false, true }) {
            auto counted = std::make_shared<int>(0);
            ReopenableDataset ds(5000, counted);
            TDatasetView view(ds);
            view.setBlockSize(kBlock);
            view.fetchMore();
            view.displayText(0, 0); // shown: the count is due
            const bool done = view.last([&](qint16, const QString &) {
                QCoreApplication::processEvents(); // the window repaints, timers fire
                return !cancel;
            });
            QCOMPARE(done, !cancel);
            QCOMPARE(*counted, 0);
            if (!cancel) {
                QCOMPARE(view.recordCount(), 5000);
                continue;
            }
            QCOMPARE(view.recordCount(), -1);
            QTRY_COMPARE(view.recordCount(), 5000);
            QVERIFY(*counted > 0);
            QCOMPARE(view.rowCount(), 2 * kBlock);
        }
    }

    void reopenLeavesTheViewWhereItWas_data()
    {
        addBackends();
    }
    void reopenLeavesTheViewWhereItWas()
    {
        BACKEND(b);
        const QList<qint64> all = orderNumbers(b, m_orders);
        auto ds = query(b, m_orders);
        TDatasetView view(*ds);
        view.setBlockSize(kBlock);
        view.fetchMore();
        QVERIFY(view.setCurrentRow(kBlock - 1));

        // An export's pass over the same result, to its end.
        std::unique_ptr<TDataset> pass = ds->reopen();
        QList<qint64> passed;
        for (; !pass->eof(); pass->next())
            passed << pass->asInteger(0);
        QCOMPARE(passed, all);

        QVERIFY(view.next());
        QCOMPARE(view.currentRow(), kBlock);
        QVERIFY(view.last());
        QCOMPARE(viewNumbers(view), all);
    }

    void failingFetchKeepsTheRowsRead_data()
    {
        addBackends();
    }
    void failingFetchKeepsTheRowsRead()
    {
        BACKEND(b);
        // In the order the table is stored, so that no sort computes the failing row first.
        const QList<qint64> stored = orderNumbers(b, "SELECT T1.\"OrderNo\" FROM ORDERS T1");
        const qint64 failing = stored.at(50);
        const QString error = b == Postgres
            ? QStringLiteral("1 / (T1.\"OrderNo\" - %1)").arg(failing)
            : QStringLiteral("CASE WHEN T1.\"OrderNo\" = %1 THEN abs(-9223372036854775807 - 1) END")
                  .arg(failing);
        auto ds = query(b, "SELECT T1.\"OrderNo\", " + error + " AS x FROM ORDERS T1");
        TDatasetView view(*ds);
        view.setBlockSize(kBlock);
        QSignalSpy failed(&view, &TDatasetView::fetchFailed);
        view.fetchMore();
        view.fetchMore();
        QCOMPARE(failed.size(), 0);
        view.fetchMore();
        QCOMPARE(failed.size(), 1);
        const QString message = failed.at(0).at(0).toString();
        QVERIFY2(message.contains(b == Postgres ? "division by zero" : "integer overflow"),
            qPrintable(message));
        QCOMPARE(view.lastError(), message);
        QCOMPARE(viewNumbers(view), stored.mid(0, 50));
        QVERIFY(!view.canFetchMore());

        view.fetchMore(); // told once
        QVERIFY(view.last());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(view.currentRow(), 49);
        QCOMPARE(view.recordCount(), -1); // a failure tells nothing of the count
    }

    // A temporary table lives on the view's connection only: the count on a connection of its
    // own fails, and the view counts through its own.
    void countOfWhatOnlyTheViewsConnectionSees()
    {
        m_session->execSql(alias(Sqlite),
            { "CREATE TEMP TABLE FEW AS SELECT \"OrderNo\" FROM ORDERS WHERE \"OrderNo\" < 1050" });
        const qsizetype few = orderNumbers(Sqlite, "SELECT * FROM FEW").size();
        QVERIFY(few > 5);
        {
            auto ds = query(Sqlite, "SELECT * FROM FEW");
            TDatasetView view(*ds);
            view.setBlockSize(5);
            view.fetchMore();
            view.displayText(0, 0);
            QTRY_COMPARE(view.recordCount(), qint64(few));
            QCOMPARE(view.rowCount(), 5);
        }
        m_session->execSql(alias(Sqlite), { "DROP TABLE FEW" });
    }

    // Closing the window while a count of an endless statement runs elsewhere.
    void destroyedWhileCounting()
    {
        auto ds = query(Sqlite,
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s) SELECT i FROM s");
        {
            TDatasetView view(*ds);
            view.fetchMore();
            view.displayText(0, 0);
            QCoreApplication::processEvents(); // the count starts
            QCOMPARE(view.recordCount(), -1);
        }
        QCoreApplication::processEvents(); // nothing comes back to the view that went
        QCOMPARE(ds->asInteger(0), 101);
    }

    // Backends of this database waiting for the advisory lock that holds up the count below.
    int lockWaiters()
    {
        auto ds = query(Postgres,
            "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
            " AND wait_event_type = 'Lock' AND query LIKE '%pg_advisory_xact_lock_shared%'");
        return int(ds->asInteger(0));
    }

    // On PostgreSQL the server counts on a connection of its own while the window goes on:
    // rows past the 100th wait for a lock the test holds, so the count cannot end until the
    // test lets it, and meanwhile the view answers and reads from its own connection. The
    // rows are wide so that the server sends the first ones before it waits.
    void serverCountsElsewhere_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::addRow("count arrives") << false;
        QTest::addRow("view destroyed while counting") << true;
    }
    void serverCountsElsewhere()
    {
        if (!m_pg.available()) {
            if (PgFixture::requiredByCi())
                QFAIL(qPrintable(m_pg.error()));
            QSKIP(qPrintable(m_pg.error()));
        }
        QFETCH(bool, destroy);
        m_session->execSql(alias(Postgres), { "SELECT pg_advisory_lock(4711)" });
        auto unlock = qScopeGuard(
            [this] { m_session->execSql(alias(Postgres), { "SELECT pg_advisory_unlock(4711)" }); });
        auto ds = query(Postgres,
            "SELECT i, repeat('x', 2000) AS pad FROM generate_series(1, 200) AS s(i)"
            " WHERE CASE WHEN i <= 100 THEN true"
            // A count on the window's thread would wait for the lock with the test: the
            // lock timeout turns that hang into a failure.
            " ELSE set_config('lock_timeout', '20s', true) <> ''"
            " AND pg_advisory_xact_lock_shared(4711)::text = '' END");
        auto view = std::make_unique<TDatasetView>(*ds);
        view->setBlockSize(kBlock);
        QSignalSpy counted(view.get(), &TDatasetView::recordCountChanged);
        view->fetchMore();
        QCOMPARE(view->displayText(0, 0), QStringLiteral("1"));
        // The view's cursor and the count, each on its own connection.
        QTRY_COMPARE(lockWaiters(), 2);
        QCOMPARE(view->recordCount(), -1);
        view->fetchMore();
        QCOMPARE(view->displayText(2 * kBlock - 1, 0), QStringLiteral("40"));
        QCOMPARE(view->recordCount(), -1);
        if (destroy) {
            view.reset();
            ds.reset();
            // Both statements were cancelled: neither waits for the lock any longer.
            QTRY_COMPARE(lockWaiters(), 0);
            QCoreApplication::processEvents(); // nothing comes back to the view that went
            return;
        }
        unlock.dismiss();
        m_session->execSql(alias(Postgres), { "SELECT pg_advisory_unlock(4711)" });
        QTRY_COMPARE(view->recordCount(), 200);
        QCOMPARE(counted.size(), 1);
        QCOMPARE(view->rowCount(), 2 * kBlock);
    }

    void aDatasetWithoutASecondCursorCountsItself()
    {
        CountingDataset ds(250);
        TDatasetView view(ds);
        view.fetchMore();
        QCOMPARE(view.displayText(99, 0), QStringLiteral("100"));
        QTRY_COMPARE(view.recordCount(), 250);
        QVERIFY_THROWS_EXCEPTION(EngineError, view.setFieldIndex(0, 1));
        QCOMPARE(view.displayText(99, 1), QStringLiteral("200"));
    }

    void movedFieldsKeepTheirValues()
    {
        auto ds = query(Sqlite, m_orders);
        TDatasetView view(*ds);
        view.setBlockSize(kBlock);
        view.fetchMore();
        const QVariant order = view.value(3, 0), customer = view.value(3, 1);
        QSignalSpy moved(&view, &QAbstractItemModel::columnsMoved);
        view.setFieldIndex(0, 2);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(ds->field(2).def.name, QStringLiteral("OrderNo"));
        QCOMPARE(view.headerData(2, Qt::Horizontal).toString(), QStringLiteral("OrderNo"));
        QCOMPARE(view.value(3, 2), order);
        QCOMPARE(view.value(3, 0), customer);
        // Rows read after the move come in the new order too.
        view.fetchMore();
        const QList<qint64> customers
            = orderNumbers(Sqlite, "SELECT \"CustNo\" FROM ORDERS ORDER BY \"OrderNo\"");
        QCOMPARE(view.value(kBlock, 0).toLongLong(), customers.at(kBlock));
    }
};

QTEST_GUILESS_MAIN(TestDatasetView)
#include "tst_datasetview.moc"
