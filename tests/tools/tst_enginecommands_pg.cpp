// vrzt-sql's engine commands on the PostgreSQL test server, which holds the same sample data as
// the SQLite file: the same statements give the same rows, copies go both ways, and no
// password ends up in an output or a written file.

#include "commandrunner.h"
#include "pgfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace CommandRunner;

namespace {
// The macro must expand to a string literal, since the preprocessor joins it with the file name.
// The path is therefore fixed when the test is built.
const QString kSample = QStringLiteral(VRZT_DEMO_DIR "/sample.db");
// Used to create the database, in both alias catalogues, in the direct psql calls and in the final
// DROP, which must all mean the same database.
const QString kDatabase = QStringLiteral("vrzt_commands");

// Splits a command's output into its lines. "a\nb\n" splits into "a", "b" and an empty tail, which
// is dropped, leaving 2 lines. Empty output splits into one empty string and so ends as an empty
// list, not as one blank line.
QStringList lines(const QByteArray &out)
{
    QStringList l = QString::fromUtf8(out).split(u'\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}
} // namespace

// The slots run in the order of their declaration and share the server database, the temporary
// folder and the alias catalogue that initTestCase prepares. Commands go through vrzt(), which
// adds the catalogue. Four aliases appear in it: PGDEMO and PGPW for PostgreSQL, SQLDEMO for the
// SQLite sample and WORK for a scratch SQLite file. Tables that one slot leaves in WORK or on the
// server are still there for the next, so new slots need table names of their own.
class TestEngineCommandsPg : public QObject
{
    Q_OBJECT

private:
    PgFixture m_pg;
    // Holds the catalogue, work.db and the password file, and is removed with the test object. The
    // last slot searches this whole folder, so whatever a test writes here is covered by that
    // search.
    QTemporaryDir m_dir;
    // Empty until the end of initTestCase; vrzt() passes it on with each command.
    QString m_aliases;

    // Takes the arguments by value because the catalogue option is appended to them. The entries
    // of env have the form NAME=value and concern this one run.
    Result vrzt(QStringList args, const QStringList &env = {}) const
    {
        return vrztSql(args << QStringLiteral("--aliases") << m_aliases, env);
    }
    // The output is CSV whose first row holds the column names, so a result with one record parses
    // into two rows.
    Result run(const QString &alias, const QString &sql) const
    {
        return vrzt({ QStringLiteral("run"), QStringLiteral("--alias"), alias,
            QStringLiteral("--sql"), sql });
    }
    // The target is written ALIAS:TABLE, while the source alias and its table are separate
    // options. Further options, such as mappings or --yes, come after these.
    Result copy(const QString &from, const QString &table, const QString &to,
        const QStringList &more = {}) const
    {
        return vrzt(QStringList { QStringLiteral("copy"), QStringLiteral("--from"), from,
                        QStringLiteral("--table"), table, QStringLiteral("--to"), to }
            + more);
    }

private Q_SLOTS:
    void initTestCase()
    {
        VRZT_REQUIRE_POSTGRES(m_pg);
        QVERIFY(m_dir.isValid());
        // SQLite takes a file of zero bytes for a database without tables, so opening the file for
        // writing is enough to make one.
        QFile work(m_dir.filePath(QStringLiteral("work.db")));
        QVERIFY(work.open(QIODevice::WriteOnly)); // an empty SQLite database
        work.close();
        // A copy of the sample data of its own: other tests change tables of the shared one.
        QCOMPARE(m_pg.createDatabase(kDatabase, QStringLiteral(VRZT_DEMO_DIR "/sample-pg.sql")),
            QString());
        // This first call is made for its text: the PGPW section is read back below and handed to
        // the second call as extra lines, so that one catalogue ends up with both PostgreSQL
        // aliases. The reading has to come before the second call, which is given the same folder.
        m_pg.writeAliasCatalogue(m_dir.path(), QStringLiteral("PGPW"), true, {}, kDatabase);
        QFile pw(m_dir.filePath(QStringLiteral("aliases.ini")));
        QVERIFY(pw.open(QIODevice::ReadOnly));
        const QByteArray pwSection = pw.readAll();
        pw.close();
        // The extra text is passed as a list of lines, hence the split. WORK names just work.db,
        // the file made above in this folder, while SQLDEMO carries the path of the sample
        // database.
        m_aliases = m_pg.writeAliasCatalogue(m_dir.path(), QStringLiteral("PGDEMO"), false,
            QString::fromUtf8(pwSection + "\n[SQLDEMO]\nTYPE=SQLITE\nDATABASE=" + kSample.toUtf8()
                + "\n\n[WORK]\nTYPE=SQLITE\nDATABASE=work.db\n")
                .split(u'\n'),
            kDatabase);
    }

    void cleanupTestCase()
    {
        // QtTest calls this slot even when initTestCase failed or skipped, so the server may not
        // be there. The DROP runs from the database postgres because a session cannot drop the
        // database it is connected to, and FORCE ends connections that would otherwise block it.
        if (m_pg.available())
            m_pg.psql({ QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabase) },
                QStringLiteral("postgres"));
    }

    void tablesOfPostgres()
    {
        const Result r = vrzt(
            { QStringLiteral("tables"), QStringLiteral("--alias"), QStringLiteral("PGDEMO") });
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QStringList tables = lines(r.out);
        for (const char *t :
            { "customer", "orders", "items", "parts", "vendors", "employee", "plants" }) {
            // The name itself is the failure message, so the report tells which table is missing.
            QVERIFY2(tables.contains(QLatin1String(t), Qt::CaseInsensitive), t);
        }
        const Result system = vrzt({ QStringLiteral("tables"), QStringLiteral("--alias"),
            QStringLiteral("PGDEMO"), QStringLiteral("--system") });
        // The system tables must come in addition to the ordinary ones. A failed command would
        // give 0 lines and so fail here too.
        QVERIFY(lines(system.out).size() > tables.size());
    }

    // Each statement runs unchanged on both engines. Field names are quoted because PostgreSQL
    // folds unquoted names to lower case; the table names are left unquoted, so CUSTOMER finds
    // customer. Each statement also has an ORDER BY, since without one the two engines may return
    // the same rows in a different order.
    void sameRowsAsSqlite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addRow("two-table join with ORDER BY")
            << "SELECT T1.\"Company\", T1.\"City\", T2.\"OrderNo\", T2.\"SaleDate\", "
               "T2.\"ItemsTotal\" FROM CUSTOMER T1 INNER JOIN ORDERS T2 ON (T1.\"CustNo\" = "
               "T2.\"CustNo\") ORDER BY T1.\"Company\", T2.\"OrderNo\"";
        // The LEFT JOIN keeps a customer without orders with a null OrderNo, and the WHERE keeps
        // just those. The last column is thus null in all rows, which shows whether both engines'
        // nulls are written alike.
        QTest::addRow("outer join: customers without orders")
            << "SELECT T1.\"CustNo\", T1.\"Company\", T2.\"OrderNo\" FROM CUSTOMER T1 LEFT "
               "OUTER JOIN ORDERS T2 ON (T1.\"CustNo\" = T2.\"CustNo\") WHERE T2.\"OrderNo\" "
               "IS NULL ORDER BY 1";
        QTest::addRow("nulls, quotes and Windows-1252 letters")
            << "SELECT \"CustNo\", \"Company\", \"Addr2\", \"State\", \"Zip\", \"Contact\", "
               "\"TaxRate\", \"LastInvoiceDate\" FROM CUSTOMER ORDER BY \"CustNo\"";
        // Each joined row is one order item, so HAVING keeps countries with at least 6 items. A
        // country occurs once after the grouping, which makes the sort order unambiguous.
        QTest::addRow("three tables, grouped, literal in single quotes")
            << "SELECT T1.\"Country\", SUM(T3.\"Qty\") AS \"Qty\", COUNT(*) AS \"N\" "
               "FROM CUSTOMER T1 INNER "
               "JOIN ORDERS T2 ON (T1.\"CustNo\" = T2.\"CustNo\") INNER JOIN ITEMS T3 ON "
               "(T2.\"OrderNo\" = T3.\"OrderNo\") WHERE T1.\"Country\" <> 'US' GROUP BY "
               "T1.\"Country\" HAVING COUNT(*) > 5 ORDER BY T1.\"Country\"";
        QTest::addRow("every field of ORDERS") << "SELECT * FROM ORDERS ORDER BY \"OrderNo\"";
        QTest::addRow("memo and picture") << "SELECT * FROM PLANTS ORDER BY 1";
    }
    void sameRowsAsSqlite()
    {
        QFETCH(QString, sql);
        const Result pg = run(QStringLiteral("PGDEMO"), sql);
        QVERIFY2(pg.exitCode == 0, pg.err.constData());
        const Result lite = run(QStringLiteral("SQLDEMO"), sql);
        QVERIFY2(lite.exitCode == 0, lite.err.constData());
        const Rows rows = parseCsv(pg.out);
        // The first row is the header, so this asks for at least one record; two results without
        // records would otherwise agree and prove nothing.
        QVERIFY(rows.size() > 1);
        const QString diff = compareRows(rows, parseCsv(lite.out));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void failingSelectCarriesServerMessage()
    {
        const Result r
            = run(QStringLiteral("PGDEMO"), QStringLiteral("SELECT \"Nope\" FROM CUSTOMER"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("column \"Nope\" does not exist"), r.err.constData());
        // Not even a header line may reach standard output when the statement fails, so a caller
        // reading it as CSV gets nothing.
        QCOMPARE(r.out, QByteArray());
    }

    void copyThereAndBack_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("original"); // on SQLDEMO, what the copies must read back
        // A mapping reads target=source: "No=CustNo" fills the new field No from CustNo, and a
        // bare "State" keeps its name. The query in the last column repeats this with AS. Its
        // ORDER BY 1 LIMIT 25 picks the 25 lowest customer numbers, so the copy must take its 25
        // records from that end of the table as well.
        QTest::addRow("mapping and limit, with nulls and dates")
            << "CUSTOMER"
            << QStringList { "--map", "No=CustNo", "--map", "Name=Company", "--map", "State",
                   "--map", "Zip", "--map", "TaxRate", "--map", "Since=LastInvoiceDate", "--limit",
                   "25" }
            << "SELECT \"CustNo\" AS \"No\", \"Company\" AS \"Name\", \"State\", \"Zip\", "
               "\"TaxRate\", \"LastInvoiceDate\" AS \"Since\" FROM CUSTOMER ORDER BY 1 LIMIT 25";
        QTest::addRow("every field type of ORDERS")
            << "ORDERS" << QStringList {} << "SELECT * FROM ORDERS ORDER BY 1";
        QTest::addRow("memo and picture, booleans")
            << "PLANTS" << QStringList {} << "SELECT * FROM PLANTS ORDER BY 1";
        QTest::addRow("boolean") << "VENDORS" << QStringList {}
                                 << "SELECT * FROM VENDORS ORDER BY 1";
    }
    // Each table makes two trips: CUSTOMER goes from SQLDEMO to customer_copy on PostgreSQL, and
    // from there to CUSTOMER2 in WORK. Both results are compared with the original query on
    // SQLDEMO, so a value lost on the first trip is told apart from one lost on the way back.
    void copyThereAndBack()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, options);
        QFETCH(QString, original);
        // Lower case matters here: the SELECT below uses the name unquoted, and PostgreSQL would
        // look for it in lower case anyway.
        const QString there = table.toLower() + QStringLiteral("_copy");
        Result r
            = copy(QStringLiteral("SQLDEMO"), table, QStringLiteral("PGDEMO:") + there, options);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The options are left out on the way back, since the table on PostgreSQL already has the
        // mapped names and the limited number of records.
        r = copy(QStringLiteral("PGDEMO"), there, QStringLiteral("WORK:") + table + u'2');
        QVERIFY2(r.exitCode == 0, r.err.constData());

        const Rows expected = parseCsv(run(QStringLiteral("SQLDEMO"), original).out);
        QVERIFY(expected.size() > 1);
        const Result onPg = run(
            QStringLiteral("PGDEMO"), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(there));
        QString diff = compareRows(parseCsv(onPg.out), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(u"PostgreSQL copy: " + diff));
        const Result back = run(QStringLiteral("WORK"),
            QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table + u'2'));
        diff = compareRows(parseCsv(back.out), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(u"copy back into SQLite: " + diff));

        // Types: each copy reads exactly as the table of its own database that was loaded with
        // declared types (numbers, dates, Booleans and bytes written the same, nulls empty).
        QCOMPARE(onPg.out, run(QStringLiteral("PGDEMO"), original).out);
        // Both comparisons are of the raw output, header and line ends included, so a value that
        // is equal but written differently counts as a difference.
        QCOMPARE(back.out, run(QStringLiteral("SQLDEMO"), original).out);
    }

    void failedCopyLeavesNoTableBehind()
    {
        // SQLite keeps a text longer than its declared VARCHAR(5); PostgreSQL refuses it at the
        // third record, after two were inserted.
        QVERIFY(run(QStringLiteral("WORK"),
                    QStringLiteral("CREATE TABLE LONGTEXT (\"Code\" VARCHAR(5))"))
                    .exitCode
            == 0);
        // The declared length is 5: 'a' and 'b' fit, while 'far too long' has 12 characters.
        QVERIFY(run(QStringLiteral("WORK"),
                    QStringLiteral("INSERT INTO LONGTEXT VALUES ('a'), "
                                   "('b'), ('far too long')"))
                    .exitCode
            == 0);
        // The column Old and the value 42 have nothing in common with LONGTEXT, so what is read
        // back at the end can only be the table made here.
        QCOMPARE(m_pg.psql({ QStringLiteral("DROP TABLE IF EXISTS keepme"),
                               QStringLiteral("CREATE TABLE keepme (\"Old\" integer)"),
                               QStringLiteral("INSERT INTO keepme VALUES (42)") },
                     kDatabase),
            QString());

        // One target is new and the other exists, so the failure must undo a creation as well as a
        // replacement. With --yes the second copy gets as far as the records, which the "too long"
        // message confirms.
        for (const char *target : { "PGDEMO:newtable", "PGDEMO:keepme" }) {
            const Result r = copy(QStringLiteral("WORK"), QStringLiteral("LONGTEXT"),
                QLatin1String(target), { QStringLiteral("--yes") });
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains("too long"), r.err.constData());
        }
        const Result tables = vrzt(
            { QStringLiteral("tables"), QStringLiteral("--alias"), QStringLiteral("PGDEMO") });
        QVERIFY(!lines(tables.out).contains(QStringLiteral("newtable"), Qt::CaseInsensitive));
        // The table the copy would have replaced is still the old one.
        QCOMPARE(run(QStringLiteral("PGDEMO"), QStringLiteral("SELECT * FROM keepme")).out,
            QByteArray("Old\r\n42\r\n"));
    }

    // The password is given to libpq through a password file alone. The output of each command is
    // collected and searched for it at the end, together with the files in the temporary folder.
    void passwordFromLibpqSourcesOnly()
    {
        const QString pgpass = m_dir.filePath(QStringLiteral("pgpass"));
        QFile f(pgpass);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A line of the file reads host:port:database:user:password, and the * matches any
        // database. User and password go in with one arg() call, because chained calls would
        // search the text just inserted for place markers again.
        f.write(QStringLiteral("%1:%2:*:%3:%4\n")
                    .arg(m_pg.host())
                    .arg(m_pg.port())
                    .arg(m_pg.passwordUser(), m_pg.password())
                    .toUtf8());
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner)); // libpq insists
        const QByteArray secret = m_pg.password().toUtf8();
        // PGPASSFILE is the environment variable from which libpq takes the file's name. It is set
        // just for the runs that are given env.
        const QStringList env { QStringLiteral("PGPASSFILE=") + pgpass };

        QList<Result> results;
        results << vrzt(
            { QStringLiteral("run"), QStringLiteral("--alias"), QStringLiteral("PGPW"),
                QStringLiteral("--sql"), QStringLiteral("SELECT COUNT(*) AS n FROM orders") },
            env);
        QCOMPARE(results.last().out, QByteArray("n\r\n200\r\n"));
        // The new table lands in work.db, inside the folder searched below, so a database file
        // written over a password connection is among the files examined.
        results << vrzt({ QStringLiteral("copy"), QStringLiteral("--from"), QStringLiteral("PGPW"),
                            QStringLiteral("--table"), QStringLiteral("employee"),
                            QStringLiteral("--to"), QStringLiteral("WORK:STAFF") },
            env);
        QCOMPARE(results.last().exitCode, 0);
        results << vrzt(
            { QStringLiteral("aliases"), QStringLiteral("--alias"), QStringLiteral("PGPW") }, env);
        QCOMPARE(results.last().exitCode, 0);

        // Without a password source the command fails and says why; it does not hang on a prompt.
        results << vrzt(
            { QStringLiteral("tables"), QStringLiteral("--alias"), QStringLiteral("PGPW") });
        QCOMPARE(results.last().exitCode, 1);
        QVERIFY(!results.last().err.isEmpty());

        // as_const keeps the loop from detaching, and so copying, the list.
        for (const Result &r : std::as_const(results)) {
            QVERIFY(!r.out.contains(secret));
            QVERIFY(!r.err.contains(secret));
        }
        // The search takes in subfolders and also the catalogue and work.db. The password file is
        // left out, as it holds the password on purpose.
        QDirIterator files(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path == pgpass)
                continue;
            QFile written(path);
            QVERIFY(written.open(QIODevice::ReadOnly));
            // The bytes are searched as they are, so the password would also be found as UTF-8
            // text inside a binary file such as work.db.
            QVERIFY2(!written.readAll().contains(secret), qPrintable(path));
        }
    }
};

// Makes a main() with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEngineCommandsPg)
#include "tst_enginecommands_pg.moc"
