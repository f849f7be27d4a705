// vrzt-sql's engine commands on the SQLite sample database, checked against the sqlite3 shell.

#include "commandrunner.h"

#include "base/ansicodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace CommandRunner;

namespace {
// Alias SQLDEMO points here. The tests only read it; whatever they create goes into WORK, so the
// build's database stays as other tests expect it.
const QString kSample = QStringLiteral(VRZT_DEMO_DIR "/sample.db");

// Must return void, as QVERIFY2 leaves the function with a plain return. A failure here marks the
// test as failed but ends only this helper, and the caller goes on. An existing file is replaced,
// which runFromFile needs when it writes query.sql once for each data row.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QStringList lines(const QByteArray &out)
{
    // The final line end leaves an empty last part: "A\nB\n" splits into "A", "B" and "", and the
    // last is dropped. No output at all splits into one empty part and so gives an empty list. A
    // CR would stay on its line, so output with CR LF ends, such as that of run, is compared as
    // bytes or goes through parseCsv.
    QStringList l = QString::fromUtf8(out).split(u'\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}
} // namespace

// Qt Test calls initTestCase first and then the tests in the order they are declared. They share
// one WORK database that is not reset in between: NOTES, CUSTCOPY and PAID stay in it once made. A
// new test should pick a table name of its own and not expect WORK to be empty.
class TestEngineCommands : public QObject
{
    Q_OBJECT

private:
    // Holds the alias file, the WORK database and the query file, and deletes them all when the
    // test object goes.
    QTemporaryDir m_dir;
    QString m_aliases;
    QString m_work; // an empty SQLite database of alias WORK

    // Takes the list by value, so the caller's arguments stay as they are. Every vrzt-sql call
    // goes through here; without the option the program would not be pointed at the aliases of
    // this test.
    QStringList withAliases(QStringList args) const
    {
        return args << QStringLiteral("--aliases") << m_aliases;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(kSample), "the build writes the sample database");
        m_aliases = m_dir.filePath(QStringLiteral("aliases.ini"));
        m_work = m_dir.filePath(QStringLiteral("work.db"));
        // SQLDEMO gets the path of the build's database, WORK just a file name. That name leads to
        // m_work because the alias file lies in the same folder, and aliasesAndParameters checks
        // that it is resolved so.
        writeFile(m_aliases,
            QStringLiteral("[SQLDEMO]\nTYPE=SQLITE\nDATABASE=%1\n\n"
                           "[WORK]\nTYPE=SQLITE\nDATABASE=work.db\n")
                .arg(kSample)
                .toUtf8());
        writeFile(m_work, QByteArray()); // SQLite takes an empty file as an empty database
    }

    void aliasesAndParameters()
    {
        Result r = vrztSql(withAliases({ QStringLiteral("aliases") }));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(lines(r.out), QStringList({ QStringLiteral("SQLDEMO"), QStringLiteral("WORK") }));

        // A relative DATABASE is relative to the catalogue's folder; no PATH for an SQL alias.
        r = vrztSql(withAliases(
            { QStringLiteral("aliases"), QStringLiteral("--alias"), QStringLiteral("WORK") }));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(lines(r.out),
            QStringList({ QStringLiteral("TYPE=SQLITE"), QStringLiteral("DATABASE=") + m_work }));
    }

    void tables_data()
    {
        QTest::addColumn<bool>("system");
        QTest::addColumn<QStringList>("expected");
        const QStringList user { "CUSTOMER", "EMPLOYEE", "ITEMS", "ORDERS", "PARTS", "PLANTS",
            "VENDORS" };
        QTest::addRow("user tables") << false << user;
        // The system tables follow the user tables instead of being sorted among them. SQLite
        // creates sqlite_stat1 when ANALYZE runs, so the sample database has to be analysed for
        // this row to pass.
        QTest::addRow("with system tables")
            << true << user + QStringList { "sqlite_stat1", "sqlite_schema" };
    }
    void tables()
    {
        QFETCH(bool, system);
        QFETCH(QStringList, expected);
        QStringList args { QStringLiteral("tables"), QStringLiteral("--alias"),
            QStringLiteral("SQLDEMO") };
        if (system)
            args << QStringLiteral("--system");
        const Result r = vrztSql(withAliases(args));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(lines(r.out), expected);
    }

    void runMatchesSqliteShell_data()
    {
        // Each statement has an ORDER BY, since SQL otherwise leaves the order of the records open
        // and two programs could rightly give different ones.
        QTest::addColumn<QString>("sql");
        QTest::addRow("two-table join with ORDER BY")
            << "SELECT T1.\"Company\", T1.\"City\", T2.\"OrderNo\", T2.\"SaleDate\", "
               "T2.\"ItemsTotal\" FROM CUSTOMER T1 INNER JOIN ORDERS T2 ON (T1.\"CustNo\" = "
               "T2.\"CustNo\") ORDER BY T1.\"Company\", T2.\"OrderNo\"";
        QTest::addRow("outer join: customers without orders")
            << "SELECT T1.\"CustNo\", T1.\"Company\", T2.\"OrderNo\" FROM CUSTOMER T1 LEFT "
               "OUTER JOIN ORDERS T2 ON (T1.\"CustNo\" = T2.\"CustNo\") WHERE T2.\"OrderNo\" "
               "IS NULL ORDER BY 1";
        QTest::addRow("nulls, quotes and Windows-1252 letters")
            << "SELECT \"CustNo\", \"Company\", \"Addr2\", \"State\", \"Zip\", \"Contact\", "
               "\"TaxRate\", \"LastInvoiceDate\" FROM CUSTOMER ORDER BY \"CustNo\"";
        // A line break inside a quoted field does not end the record, so this output can be read
        // only by a CSV parser and not by splitting it into lines.
        QTest::addRow("memo with line breaks") << "SELECT \"PlantNo\", \"CommonName\", \"Notes\" "
                                                  "FROM PLANTS ORDER BY 1";
        QTest::addRow("three tables, grouped")
            << "SELECT T1.\"Country\", SUM(T3.\"Qty\"), COUNT(*), AVG(T3.\"Discount\") FROM "
               "CUSTOMER T1 INNER JOIN ORDERS T2 ON (T1.\"CustNo\" = T2.\"CustNo\") INNER "
               "JOIN ITEMS T3 ON (T2.\"OrderNo\" = T3.\"OrderNo\") GROUP BY T1.\"Country\" "
               "HAVING COUNT(*) > 5 ORDER BY T1.\"Country\"";
        QTest::addRow("every table of ORDERS and dates")
            << "SELECT * FROM ORDERS ORDER BY \"OrderNo\"";
    }
    void runMatchesSqliteShell()
    {
        QFETCH(QString, sql);
        const Result ours = vrztSql(withAliases({ QStringLiteral("run"), QStringLiteral("--alias"),
            QStringLiteral("SQLDEMO"), QStringLiteral("--sql"), sql }));
        // The exit code is checked before the records, so a failing statement shows the program's
        // own message and not a difference in rows.
        QVERIFY2(ours.exitCode == 0, ours.err.constData());
        const Result shell = sqliteShell(kSample, sql);
        QVERIFY2(shell.exitCode == 0, shell.err.constData());
        const Rows rows = parseCsv(ours.out);
        // The header is one row, so this asks for at least one record. Without it two empty
        // results would agree and the comparison would prove nothing.
        QVERIFY(rows.size() > 1);
        const QString diff = compareRows(rows, parseCsv(shell.out));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void csvFormatting()
    {
        // Header only for no records; CR LF line ends; quotes doubled; bytes as hex.
        Result r = vrztSql(withAliases({ QStringLiteral("run"), QStringLiteral("--alias"),
            QStringLiteral("SQLDEMO"), QStringLiteral("--sql"),
            QStringLiteral("SELECT \"CustNo\", \"Company\" FROM "
                           "CUSTOMER WHERE 1 = 0") }));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("CustNo,Company\r\n"));

        r = vrztSql(withAliases({ QStringLiteral("run"), QStringLiteral("--alias"),
            QStringLiteral("SQLDEMO"), QStringLiteral("--sql"),
            QStringLiteral("SELECT 'say \"hi\", twice' AS \"a,b\", NULL AS n, X'00FF10' AS b, "
                           "substr(\"Picture\", 1, 2) AS p FROM PLANTS WHERE \"PlantNo\" = 1") }));
        QCOMPARE(r.exitCode, 0);
        // A field is quoted when it holds a comma or a quote, in the header too: a,b becomes
        // "a,b". NULL leaves nothing between its commas. Bytes start with \x and use lower-case
        // digits, so X'00FF10' becomes \x00ff10, and the zero byte does not cut the value short.
        QCOMPARE(
            r.out, QByteArray("\"a,b\",n,b,p\r\n\"say \"\"hi\"\", twice\",,\\x00ff10,\\x424d\r\n"));

        // Doubles as sqlite3 and spreadsheets show them: 15 significant digits.
        r = vrztSql(withAliases({ QStringLiteral("run"), QStringLiteral("--alias"),
            QStringLiteral("SQLDEMO"), QStringLiteral("--sql"),
            QStringLiteral("SELECT 0.1 + 0.2 AS a, 1759.38 + 0 AS b, 1e20 AS c") }));
        QCOMPARE(r.exitCode, 0);
        // The sum 0.1 + 0.2 is stored as about 0.30000000000000004. Rounded to 15 digits it is
        // 0.3, while 17 digits would show the error. 1e20 has more digits than that and keeps its
        // exponent.
        QCOMPARE(r.out, QByteArray("a,b,c\r\n0.3,1759.38,1e+20\r\n"));
    }

    void runFromFile_data()
    {
        // The column holds bytes and not a QString because the encoding is what differs: é is C3
        // A9 in UTF-8 and E9 in Windows-1252. No option names the encoding, so the program has to
        // tell them apart from the content. E9 followed by a space is not valid UTF-8.
        QTest::addColumn<QByteArray>("bytes");
        const QString sql = QStringLiteral(
            "SELECT \"CustNo\", \"Company\"\nFROM CUSTOMER\nWHERE \"Company\" = 'Café Müller';\n");
        QTest::addRow("UTF-8") << sql.toUtf8();
        QTest::addRow("Windows-1252, as the SQL window saves") << AnsiCodec::encode(sql);
    }
    void runFromFile()
    {
        QFETCH(QByteArray, bytes);
        const QString file = m_dir.filePath(QStringLiteral("query.sql"));
        writeFile(file, bytes);
        const Result r = vrztSql(withAliases(
            { QStringLiteral("run"), QStringLiteral("--alias"), QStringLiteral("SQLDEMO"), file }));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The output is UTF-8 whichever encoding the file had, so both rows expect the same text.
        QCOMPARE(
            QString::fromUtf8(r.out), QStringLiteral("CustNo,Company\r\n1007,Café Müller\r\n"));
    }

    void statementsWithAndWithoutRecords()
    {
        // In order, each with what run writes: nothing for a statement without records.
        const QList<std::pair<QString, QByteArray>> steps {
            { "CREATE TABLE NOTES (\"Id\" INTEGER, \"Text\" VARCHAR(20))", "" },
            // Comments before the first word do not make it a query.
            { "-- two notes\n/* the second\n without text */ INSERT INTO NOTES VALUES (1, "
              "'first'), (2, NULL)",
                "" },
            // A WITH statement is what its main verb is, whatever its parts select.
            { "WITH n(i, t) AS (SELECT 3, 'a (select) in text') INSERT INTO NOTES SELECT i, t "
              "FROM n",
                "" },
            { "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 2) "
              "SELECT \"Text\" FROM NOTES, n WHERE \"Id\" = i ORDER BY i",
                "Text\r\nfirst\r\n\r\n" },
            { "PRAGMA user_version = 7", "" },
            { "PRAGMA user_version", "user_version\r\n7\r\n" },
            { "SELECT * FROM NOTES", "Id,Text\r\n1,first\r\n2,\r\n3,a (select) in text\r\n" },
        };
        // Each step is a process of its own, so only the database file carries anything to the
        // next. Reading user_version back as 7 shows that the step before it was really written.
        // The steps cannot be reordered: the later ones read the records that the earlier ones
        // insert.
        for (const auto &[sql, output] : steps) {
            const Result r = vrztSql(withAliases({ QStringLiteral("run"), QStringLiteral("--alias"),
                QStringLiteral("WORK"), QStringLiteral("--sql"), sql }));
            QVERIFY2(r.exitCode == 0, qPrintable(sql + u": " + QString::fromUtf8(r.err)));
            // In the recursive query n gives 1 and 2, which pick the texts 'first' and NULL. The
            // NULL record is an empty line, hence the two line ends in a row.
            QCOMPARE(r.out, output);
        }
    }

    void errors_data()
    {
        // The arguments stand without --aliases, which errors() adds.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message"); // part of standard error
        QTest::addRow("failing SELECT carries the database's message") << QStringList { "run",
            "--alias", "SQLDEMO", "--sql", "SELECT * FROM NOPE" } << "no such table: NOPE";
        QTest::addRow("no statement")
            << QStringList { "run", "--alias", "SQLDEMO" } << "no SQL statement given";
        QTest::addRow("statement twice") << QStringList { "run", "--alias", "SQLDEMO", "--sql",
            "SELECT 1", "x.sql" } << "give --sql or a file, not both";
        // Only the path is expected, as the reason given after it may depend on the system.
        QTest::addRow("missing file") << QStringList { "run", "--alias", "SQLDEMO",
            "/nonexistent/q.sql" } << "/nonexistent/q.sql";
        QTest::addRow("unknown alias") << QStringList { "tables", "--alias", "NOSUCH" } << "NOSUCH";
        QTest::addRow("unknown option")
            << QStringList { "tables", "--alias", "SQLDEMO", "--sys" } << "unknown option --sys";
        QTest::addRow("copy without ALIAS:TABLE")
            << QStringList { "copy", "--from", "SQLDEMO", "--table", "CUSTOMER", "--to", "WORK" }
            << "--to takes ALIAS:TABLE";
        QTest::addRow("copy with a negative limit") << QStringList { "copy", "--from", "SQLDEMO",
            "--table", "CUSTOMER", "--to", "WORK:C", "--limit", "-1" }
                                                    << "--limit takes a count";
        QTest::addRow("copy with table and statement") << QStringList { "copy", "--from", "SQLDEMO",
            "--table", "CUSTOMER", "--sql", "SELECT 1", "--to", "WORK:C" }
                                                       << "give either --table or --sql";
        QTest::addRow("copy of a table that cannot be opened") << QStringList { "copy", "--from",
            "SQLDEMO", "--table", "NOPE", "--to", "WORK:C" } << "NOPE";
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Result r = vrztSql(withAliases(args));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        // Errors go to standard error alone, so a script that reads the output never takes a
        // message for data.
        QCOMPARE(r.out, QByteArray());
    }

    // A mapping reads new field=source field: No=CustNo fills the field No from CustNo. CUSTCOPY
    // gets just the three mapped fields, so SELECT * on it is compared with three renamed columns
    // of the source.
    void copyWithMappingAndLimit()
    {
        const Result r = vrztSql(withAliases({ QStringLiteral("copy"), QStringLiteral("--from"),
            QStringLiteral("SQLDEMO"), QStringLiteral("--table"), QStringLiteral("CUSTOMER"),
            QStringLiteral("--to"), QStringLiteral("WORK:CUSTCOPY"), QStringLiteral("--map"),
            QStringLiteral("No=CustNo"), QStringLiteral("--map"), QStringLiteral("Name=Company"),
            QStringLiteral("--map"), QStringLiteral("Since=LastInvoiceDate"),
            QStringLiteral("--limit"), QStringLiteral("12") }));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(
            lines(r.out), QStringList { QStringLiteral("12 records copied into WORK:CUSTCOPY") });
        // Progress goes to standard error and the closing message to standard output. The last
        // progress line must have reached the full count.
        const QStringList progress = lines(r.err);
        QVERIFY(!progress.isEmpty());
        QVERIFY2(progress.last().contains(QLatin1String("12")), r.err.constData());

        const Result copied = vrztSql(
            withAliases({ QStringLiteral("run"), QStringLiteral("--alias"), QStringLiteral("WORK"),
                QStringLiteral("--sql"), QStringLiteral("SELECT * FROM CUSTCOPY") }));
        const Result shell = sqliteShell(kSample,
            QStringLiteral("SELECT \"CustNo\" AS \"No\", \"Company\" AS \"Name\", "
                           "\"LastInvoiceDate\" AS \"Since\" FROM CUSTOMER LIMIT 12"));
        const QString diff = compareRows(parseCsv(copied.out), parseCsv(shell.out));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void copyReplacesTable()
    {
        // The second copy replaces the first table (asked with --yes); a statement as the source.
        for (const char *limit : { "20", "3" }) {
            QStringList args { QStringLiteral("copy"), QStringLiteral("--from"),
                QStringLiteral("SQLDEMO"), QStringLiteral("--sql"),
                QStringLiteral("SELECT \"OrderNo\", \"AmountPaid\" FROM ORDERS ORDER BY 1"),
                QStringLiteral("--to"), QStringLiteral("WORK:PAID"), QStringLiteral("--limit"),
                QLatin1String(limit) };
            // PAID does not exist in the first round, so nothing has to be confirmed. The second
            // round finds it and needs the consent.
            if (limit[0] == '3')
                args << QStringLiteral("--yes");
            const Result r = vrztSql(withAliases(args));
            QVERIFY2(r.exitCode == 0, r.err.constData());
        }
        const Result shell = sqliteShell(m_work, QStringLiteral("SELECT COUNT(*) FROM PAID"));
        // 3 shows that the table was replaced: appending would give 23, and keeping the old table
        // 20. The shell reads the file directly, so the result does not rest on vrzt-sql. value(1)
        // gives an empty list if there is no record, and the comparison fails without an index
        // error.
        QCOMPARE(parseCsv(shell.out).value(1), QStringList { QStringLiteral("3") });
    }

    void interruptedCopyLeavesNoTable() // Ctrl-C
    {
        QProcess p;
        // waitForReadyRead watches the current read channel, which is standard output by default.
        // Progress comes on standard error, so without this the wait below would miss it.
        p.setReadChannel(QProcess::StandardError);
        // The source makes up 20 million records, so that the copy is still running when the
        // signal arrives. A small table could be finished before that.
        p.start(vrztSqlPath(),
            withAliases({ QStringLiteral("copy"), QStringLiteral("--from"), QStringLiteral("WORK"),
                QStringLiteral("--sql"),
                QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                               "LIMIT 20000000) SELECT x AS \"N\", printf('row %d', x) AS \"T\" "
                               "FROM c"),
                QStringLiteral("--to"), QStringLiteral("WORK:HUGE") }));
        // Stopped once the copy is under way: its first progress line is out.
        QVERIFY(p.waitForReadyRead(60000));
        QCOMPARE(::kill(pid_t(p.processId()), SIGINT), 0);
        QVERIFY(p.waitForFinished(60000));
        // A process that SIGINT ends by default counts as CrashExit. NormalExit with code 1 means
        // that the program caught the signal, stopped the copy and left by itself.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // Waiting does not consume what has arrived, so this text still begins with the progress
        // lines; the message is searched for, not compared.
        QVERIFY(p.readAllStandardError().contains("aborted"));
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        const Result tables = vrztSql(withAliases(
            { QStringLiteral("tables"), QStringLiteral("--alias"), QStringLiteral("WORK") }));
        // Asked through a new process, which sees what is left in the database file and not the
        // state of the stopped one.
        QVERIFY(!lines(tables.out).contains(QStringLiteral("HUGE")));
    }

    void copyWithUnknownSourceFieldCreatesNothing()
    {
        const Result r = vrztSql(withAliases({ QStringLiteral("copy"), QStringLiteral("--from"),
            QStringLiteral("SQLDEMO"), QStringLiteral("--table"), QStringLiteral("CUSTOMER"),
            QStringLiteral("--to"), QStringLiteral("WORK:NOCOPY"), QStringLiteral("--map"),
            QStringLiteral("A=NoSuchField") }));
        // The source table itself is valid and only the mapping is wrong, so the error has to name
        // the field. The check below makes sure that the failed copy leaves no empty NOCOPY
        // behind.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(
            QString::fromUtf8(r.err).contains(QLatin1String("NoSuchField")), r.err.constData());
        const Result tables = vrztSql(withAliases(
            { QStringLiteral("tables"), QStringLiteral("--alias"), QStringLiteral("WORK") }));
        QVERIFY(!lines(tables.out).contains(QStringLiteral("NOCOPY")));
    }
};

QTEST_GUILESS_MAIN(TestEngineCommands)
#include "tst_enginecommands.moc"
