// vrzt-sql export of PostgreSQL tables as SQL scripts, run by psql into empty copies of the
// tables: the copies hold the same rows.

#include "commandrunner.h"
#include "pgfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace CommandRunner;

namespace {
const QString kDatabase = QStringLiteral("vrzt_export");
} // namespace

// Each table goes through a script file: vrzt-sql exports it, psql runs the script into an empty
// table in the same database, and vrzt-sql reads both tables for the comparison. The tables made
// for this stay until cleanupTestCase drops the database.
class TestExportCommandPg : public QObject
{
    Q_OBJECT

private:
    PgFixture m_pg;
    QTemporaryDir m_dir;
    QString m_aliases;

    Result vrzt(const QStringList &args) const
    {
        return vrztSql(args + QStringList { QStringLiteral("--aliases"), m_aliases });
    }
    // Sorted by the first column, because PostgreSQL promises no order without ORDER BY and the
    // copy was filled separately.
    Rows rowsOf(const QString &table) const
    {
        const Result r = vrzt({ QStringLiteral("run"), QStringLiteral("--alias"),
            QStringLiteral("PGDEMO"), QStringLiteral("--sql"),
            QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table) });
        Rows rows = parseCsv(r.out);
        // A failed run may leave no rows, and removeFirst() must not be called on an empty list.
        // The failure then shows in the caller, which asks for more than 10 rows.
        if (!rows.isEmpty())
            rows.removeFirst(); // the copy's names are the script's, in lower case
        return rows;
    }

private Q_SLOTS:
    void initTestCase()
    {
        VRZT_REQUIRE_POSTGRES(m_pg);
        QVERIFY(m_dir.isValid());
        QCOMPARE(m_pg.createDatabase(kDatabase, QStringLiteral(VRZT_DEMO_DIR "/sample-pg.sql")),
            QString());
        m_aliases = m_pg.writeAliasCatalogue(m_dir.path(), QStringLiteral("PGDEMO"), false, {},
            kDatabase);
    }

    void cleanupTestCase()
    {
        // This slot runs even if initTestCase was skipped for lack of a server. The DROP is sent
        // from the database postgres, as a database cannot be dropped from within itself.
        if (m_pg.available())
            m_pg.psql({ QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabase) },
                QStringLiteral("postgres"));
    }

    void scriptRunsInPsql_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addRow("customer: nulls, quotes, Windows-1252 letters") << "customer";
        QTest::addRow("orders: dates, timestamps, decimals") << "orders";
        QTest::addRow("vendors: Booleans") << "vendors";
    }
    void scriptRunsInPsql()
    {
        QFETCH(QString, table);
        const QString copy = table + QStringLiteral("_copy");
        const QString script = m_dir.filePath(table + QStringLiteral(".sql"));
        const Result r = vrzt({ QStringLiteral("export"), QStringLiteral("--alias"),
            QStringLiteral("PGDEMO"), QStringLiteral("--table"), table, QStringLiteral("--format"),
            QStringLiteral("sqlscript"), QStringLiteral("--out"), script,
            QStringLiteral("--script-table"), copy });
        QVERIFY2(r.exitCode == 0, r.err.constData());

        // An empty table of the same columns under the script's names (unquoted, so folded).
        const QString rename = QStringLiteral(
            "DO $$ DECLARE c record; BEGIN FOR c IN SELECT column_name FROM "
            "information_schema.columns WHERE table_name = '%1' AND column_name <> "
            "lower(column_name) LOOP EXECUTE format('ALTER TABLE %1 RENAME COLUMN %I TO %I', "
            "c.column_name, lower(c.column_name)); END LOOP; END $$")
                                   .arg(copy);
        QCOMPARE(m_pg.psql({ QStringLiteral("DROP TABLE IF EXISTS %1").arg(copy),
                             QStringLiteral("CREATE TABLE %1 (LIKE %2)").arg(copy, table), rename },
                     kDatabase),
            QString());
        // The script is in Windows-1252, as the system's text files are.
        QCOMPARE(m_pg.psql({ QStringLiteral("SET client_encoding = 'WIN1252'"),
                             QStringLiteral("\\i ") + script },
                     kDatabase),
            QString());

        const Rows source = rowsOf(table);
        // Two empty results would compare as equal, so the source must have delivered a fair
        // number of records first.
        QVERIFY(source.size() > 10);
        const QString diff = compareRows(rowsOf(copy), source);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
};

QTEST_GUILESS_MAIN(TestExportCommandPg)
#include "tst_exportcommand_pg.moc"
