// vrzt-sql run, tables and copy on PostgreSQL and SQLite where they went wrong before: rows a
// changing statement returns, tables outside public, SQLite databases a copy makes, field names
// a dBase file cannot hold, and Ctrl-C during a statement the server would run on.

#include "commandrunner.h"
#include "pgfixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

using namespace CommandRunner;

namespace {
const QString kDatabase = QStringLiteral("vrzt_runandcopy");
}

// Setup makes one PostgreSQL database, one temporary folder and one catalogue, and the rows of
// commands work on them as a chain. The table filled by the first row feeds the later copies, so a
// row cannot be moved, dropped or run alone without looking at those after it.
// interruptCancelsTheStatement needs only the PG alias.
class TestRunAndCopy : public QObject
{
    Q_OBJECT

    PgFixture m_pg;
    QTemporaryDir m_dir;
    QString m_aliases;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        VRZT_REQUIRE_POSTGRES(m_pg);
        // The fixture's calls return an error text, and an empty one means success. QCOMPARE
        // therefore prints the reason when they fail.
        QCOMPARE(m_pg.createDatabase(kDatabase), QString());
        QCOMPARE(m_pg.psql({ "CREATE TABLE stock (item varchar(20), qty integer)",
                               "CREATE SCHEMA side", "CREATE TABLE side.extra (x integer)" },
                     kDatabase),
            QString());
        // SQLite takes a file of zero bytes as a valid empty database, so opening and closing it
        // is enough.
        QFile lite(path(QStringLiteral("lite.db")));
        QVERIFY(lite.open(QIODevice::WriteOnly)); // an empty SQLite database
        lite.close();
        // The aliases differ in what is on disk: lite.db exists, made/fresh.db has its folder but
        // no file, and missing/ is never created. FILES is the temporary folder itself, where the
        // dBase copy lands.
        m_aliases = m_pg.writeAliasCatalogue(m_dir.path(), QStringLiteral("PG"), false,
            { "[LITE]", "TYPE=SQLITE", "DATABASE=lite.db", "[FRESH]", "TYPE=SQLITE",
                "DATABASE=made/fresh.db", "[NOFOLDER]", "TYPE=SQLITE", "DATABASE=missing/fresh.db",
                "[FILES]", "TYPE=STANDARD", "PATH=." },
            kDatabase);
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("made")));
    }

    void cleanupTestCase()
    {
        // Qt Test calls this even when initTestCase skipped or failed, hence the question whether
        // there is a server. The command goes through the postgres database because PostgreSQL
        // does not drop the one a session is connected to; FORCE ends the sessions still open on
        // it.
        if (m_pg.available())
            m_pg.psql({ QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabase) },
                QStringLiteral("postgres"));
    }

    // The rows run in order: a later one reads what an earlier one wrote.
    void commands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // the whole of standard output, lines ended by "|"
        QTest::addColumn<QString>("err"); // a line standard error holds

        // These two records are what the later rows copy and add up.
        QTest::addRow("PostgreSQL INSERT ... RETURNING prints its rows")
            << QStringList { "run", "--alias", "PG", "--sql",
                   "INSERT INTO stock VALUES ('nails', 40), ('screws', 7) RETURNING item, qty" }
            << 0 << "item,qty|nails,40|screws,7|"
            << "";
        // The UNION gives t the values 1 and 2. A statement without a result prints nothing at
        // all, not even a header.
        QTest::addRow("a SQLite table") << QStringList { "run", "--alias", "LITE", "--sql",
            "CREATE TABLE t AS SELECT 1 AS a UNION SELECT 2" }
                                        << 0 << ""
                                        << "";
        QTest::addRow("SQLite DELETE ... RETURNING prints its rows") << QStringList { "run",
            "--alias", "LITE", "--sql", "DELETE FROM t WHERE a = 2 RETURNING a" }
                                                                     << 0 << "a|2|"
                                                                     << "";
        // stock lies in public and is listed bare, while side.extra keeps its schema.
        QTest::addRow("tables outside public carry their schema")
            << QStringList { "tables", "--alias", "PG" } << 0 << "side.extra|stock|"
            << "";
        // This has to come before the copy into FRESH, while the file is still absent. Reading
        // must report that and not create an empty database.
        QTest::addRow("reading a SQLite database not made yet names it")
            << QStringList { "run", "--alias", "FRESH", "--sql", "SELECT 1" } << 1 << ""
            << "SQLite database not found: " + path(QStringLiteral("made/fresh.db"));
        QTest::addRow("a copy makes the SQLite database")
            << QStringList { "copy", "--from", "PG", "--table", "stock", "--to", "FRESH:stock" }
            << 0 << "2 records copied into FRESH:stock|"
            << "";
        // 40 and 7 make 47, so both records arrived, with qty still usable as a number. The header
        // is the expression itself, as SQLite names such a column.
        QTest::addRow("the made database reads")
            << QStringList { "run", "--alias", "FRESH", "--sql", "SELECT sum(qty) FROM stock" } << 0
            << "sum(qty)|47|"
            << "";
        QTest::addRow("no SQLite database is made in a missing folder")
            << QStringList { "copy", "--from", "PG", "--table", "stock", "--to", "NOFOLDER:s" } << 1
            << ""
            << "Cannot create the SQLite database " + path(QStringLiteral("missing/fresh.db"))
                + ": the folder " + path(QStringLiteral("missing")) + " does not exist";
        // A dBase field name holds ten characters. Item Number has eleven: its space becomes an
        // underscore and the last letter is cut, which gives Item_Numbe. Qté becomes Qte, as the
        // next row's statement shows.
        QTest::addRow("dBase field names fitted, and said")
            << QStringList { "copy", "--from", "PG", "--sql",
                   "SELECT item AS \"Item Number\", qty AS \"Qté\" FROM stock", "--to-dbase",
                   path(QStringLiteral("fitted.dbf")) }
            << 0 << "2 records copied into " + path(QStringLiteral("fitted.dbf")) + "|"
            << "Field Item Number is named Item_Numbe in the dBase table";
        QTest::addRow("the fitted names are the file's") << QStringList { "run", "--alias", "FILES",
            "--sql", "SELECT Item_Numbe, Qte FROM fitted ORDER BY 1" }
                                                         << 0 << "Item_Numbe,Qte|nails,40|screws,7|"
                                                         << "";
    }

    void commands()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Result r = vrztSql(args << QStringLiteral("--aliases") << m_aliases);
        QVERIFY2(r.exitCode == exitCode, r.err.constData());
        // The pair \r\n is replaced first. If the lone \n went first, a \r would stay in front of
        // each bar and no row with output would match.
        QCOMPARE(QString::fromUtf8(r.out)
                     .replace(QLatin1String("\r\n"), QLatin1String("|"))
                     .replace(u'\n', u'|'),
            out);
        // The text has to be a whole line of standard error, not part of one. Rows with an empty
        // err leave standard error unchecked.
        if (!err.isEmpty())
            QVERIFY2(QString::fromUtf8(r.err).split(u'\n').contains(err), r.err.constData());
    }

    // Ctrl-C while the server runs a statement: the server is asked to stop it, and does.
    void interruptCancelsTheStatement()
    {
        // vrztSql returns a finished result, and this test has to act while the program still
        // runs, so it starts the process itself.
        QProcess p;
        // The column name vrzt_cancel_me marks the statement, so that it can be found among the
        // server's sessions. Its 60 seconds outlast the two waits of 20 below, so an early end
        // comes from the signal and not from the sleep running out.
        p.start(vrztSqlPath(),
            { QStringLiteral("run"), QStringLiteral("--alias"), QStringLiteral("PG"),
                QStringLiteral("--sql"), QStringLiteral("SELECT pg_sleep(60) AS vrzt_cancel_me"),
                QStringLiteral("--aliases"), m_aliases });
        QVERIFY(p.waitForStarted());
        // The probe's own text contains the marker too, inside its LIKE pattern. Leaving out its
        // own backend keeps it from counting itself.
        const QString running
            = QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE state = 'active'"
                             " AND query LIKE '%vrzt_cancel_me%' AND pid <> pg_backend_pid()");
        auto serverRuns = [&] {
            const Result r
                = vrztSql({ QStringLiteral("run"), QStringLiteral("--alias"), QStringLiteral("PG"),
                    QStringLiteral("--sql"), running, QStringLiteral("--aliases"), m_aliases });
            // The output is a header, a line end and the count, so a 1 between two line ends means
            // exactly one such session.
            return QString::fromUtf8(r.out).contains(QLatin1String("\r\n1\r\n"));
        };
        QElapsedTimer clock;
        clock.start();
        // Connecting takes time, and a signal sent too early would not meet a running statement.
        // The loop therefore waits until the server reports it, for at most about 20 seconds.
        while (!serverRuns() && clock.elapsed() < 20000)
            QThread::msleep(100);
        QVERIFY2(serverRuns(), "the statement never ran");
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(20000));
        // NormalExit means that the program handled the signal and ended by itself. Left to the
        // default action, SIGINT would show as a crash here.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // This is PostgreSQL's English text for a cancelled statement, so a server set to another
        // message language would not match it.
        QVERIFY2(p.readAllStandardError().contains("canceling statement due to user request"),
            "not the server's message");
        // The client's end alone proves little: without a cancel the server could go on sleeping,
        // and the probe would still find the session.
        QVERIFY(!serverRuns());
    }
};

QTEST_GUILESS_MAIN(TestRunAndCopy)
#include "tst_runandcopy.moc"
