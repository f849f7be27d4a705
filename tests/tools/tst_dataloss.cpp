// vrzt-sql where it used to lose data or fail in silence, on SQLite, PostgreSQL and table
// files: an existing destination is kept unless --yes says otherwise, a write that fails is an
// error naming what was written, $variable values cannot become SQL, keyword names run, and
// an input that cannot be a statement or a catalogue is refused before it is read.

#include "commandrunner.h"
#include "pgfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace CommandRunner;

namespace {
// The directories come from macros set by the build, so the test does not depend on its working
// directory.
const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);
const QString kDatabase = QStringLiteral("vrzt_dataloss");
const QString kModels = QStringLiteral(VRZT_MODELS_DIR);

// More than 1 MB of CSV, and of dBase or Paradox records (the Paradox table's texts are memos:
// its memo file may be the one that fills the disk).
const QString kManyRowsSqlite = QStringLiteral(
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 60000) "
    "SELECT x AS \"N\", 'a text to fill the disk with' AS \"T\" FROM c");
// The full message is expected, with the system's reason, not just a failing exit code.
const QString kNoSpace = QStringLiteral("Cannot write standard output: No space left on device");
// The 28 characters of T alone make 60000 * 28 = 1680000 bytes, more than the 1048576 of the
// tmpfs. The quoted names keep PostgreSQL from folding N and T to lower case.
const QString kManyRowsPg = QStringLiteral(
    "SELECT x AS \"N\", 'a text to fill the disk with' AS \"T\" FROM generate_series(1, 60000) x");

// An unreadable file gives an empty array, which initTestCase checks for when it loads the
// profile.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY2 marks the test as failed but leaves only this helper; the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

// A copy of a sample model or query file with whole lines replaced.
void writeVariant(const QString &from, const QString &to, const QHash<QByteArray, QByteArray> &lines)
{
    QList<QByteArray> text = readAll(from).split('\n');
    for (QByteArray &line : text) {
        // The carriage return is set aside for the comparison and put back afterwards, so the line
        // ends of the sample stay as they were.
        const bool cr = line.endsWith('\r');
        // Keys are compared with this copy of the original text, so a replacement just made is not
        // itself replaced by a later key.
        const QByteArray bare = cr ? line.chopped(1) : line;
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            // A key matches a whole line or the part before a bar: with Customer to Limit,
            // "Customer|x" becomes "Limit|x" while "Customers" stays.
            if (bare == it.key() || bare.startsWith(QByteArray(it.key() + '|')))
                line = it.value() + bare.mid(it.key().size()) + (cr ? "\r" : "");
        }
    }
    writeFile(to, text.join('\n'));
}

// One hash over the contents in the order given, so a change in a memo file shows as well as one
// in the table.
QString fingerprint(const QStringList &files)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &f : files)
        hash.addData(readAll(f));
    return QString::fromLatin1(hash.result().toHex());
}

int records(const Result &r)
{
    // Output with nothing in it gives -1, which differs from a header without records, 0.
    return int(parseCsv(r.out).size()) - 1; // without the header
}

// What a row of the destination table sets up and how it tells the destination's content.
struct Destination
{
    std::function<void()> prepare; // makes the existing destination
    QStringList to; // the destination options of the copy
    // Called before and after each copy and only compared for equality, so query output and a file
    // hash serve alike.
    std::function<QString()> content;
    QString named; // what the refusal names
    // False where even --yes must leave the destination as it was.
    bool replaceable; // with --yes
};

struct FailedWrite
{
    // Without the catalogue option, which failedWriteReported adds.
    QStringList args;
    QString expected; // in the message
    bool fullDisk = false; // else standard output goes to /dev/full
    QString stdoutName; // on the full disk
    QStringList left; // files left on the full disk
};

FailedWrite toDevFull(const QStringList &args, const QString &expected)
{
    return { args, expected, false, QString(), {} };
}

// With left not given, the disk must be empty after the command.
FailedWrite onFullDisk(const QStringList &args, const QString &expected,
    const QString &stdoutName = QString(), const QStringList &left = {})
{
    return { args, expected, true, stdoutName, left };
}

} // namespace

// Lets the structs travel through QVariant, which QTest::addColumn and QFETCH need; the macro
// belongs outside any namespace.
Q_DECLARE_METATYPE(Destination)
Q_DECLARE_METATYPE(FailedWrite)

class TestDataLoss : public QObject
{
    Q_OBJECT

private:
    // Reads the connection data when the test object is built, before initTestCase asks whether a
    // server is there.
    PgFixture m_pg;
    // Removes the folder and all the test wrote there when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_aliases;
    QString m_full; // the mount point of the full disk

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QStringList withAliases(QStringList args) const
    {
        // The catalogue option goes last, behind the command and its own arguments.
        return args << QStringLiteral("--aliases") << m_aliases;
    }
    Result vrzt(const QStringList &args) const { return vrztSql(withAliases(args)); }
    Result run(const QString &alias, const QString &sql) const
    {
        return vrzt({ QStringLiteral("run"), QStringLiteral("--alias"), alias,
            QStringLiteral("--sql"), sql });
    }
    QString rowsOf(const QString &alias, const QString &table) const
    {
        // Ordering by the first column makes two readings of an unchanged table the same text. A
        // failed query returns its error text instead, so a vanished table also shows as a change.
        const Result r = run(alias, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        return r.exitCode == 0 ? QString::fromUtf8(r.out) : QString::fromUtf8(r.err);
    }
    // A copy of a sample table: the plants (with memos and pictures) make a destination, the
    // customers replace it.
    Result copyInto(const QStringList &to, bool yes,
        const QString &table = QStringLiteral("CUSTOMER")) const
    {
        // The source is always the SQLite sample; just the destination, the table and --yes vary.
        QStringList args { QStringLiteral("copy"), QStringLiteral("--from"),
            QStringLiteral("SQLDEMO"), QStringLiteral("--table"), table };
        args << to;
        if (yes)
            args << QStringLiteral("--yes");
        return vrzt(args);
    }
    void psql(const QStringList &statements) const
    {
        // The comparison prints psql's error text when a statement fails, but it returns from this
        // helper alone.
        QCOMPARE(m_pg.psql(statements, kDatabase), QString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without a server this skips or fails here, and the test functions are then not run.
        VRZT_REQUIRE_POSTGRES(m_pg);
        QVERIFY(m_dir.isValid());
        // The sample tables go into a database of this test's own, since the rows below create and
        // replace tables in it.
        QCOMPARE(m_pg.createDatabase(kDatabase, kDemo + QStringLiteral("/sample-pg.sql")),
            QString());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
        // Stays empty: it serves as the mount point, and what is written on the mount never lands
        // in the folder itself.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("full")));
        m_full = path(QStringLiteral("full"));
        // SQLite takes a file of zero length as an empty database, so WORK needs no CREATE entry
        // as NEWDB does.
        writeFile(path(QStringLiteral("work.db")), QByteArray());
        // work.db, folder and full/new.db are relative to the catalogue's folder; the expected
        // messages name the last two by their full path there.
        m_aliases = m_pg.writeAliasCatalogue(m_dir.path(), QStringLiteral("PGDEMO"), false,
            { "[SQLDEMO]", "TYPE=SQLITE", "DATABASE=" + kDemo + "/sample.db", "[WORK]",
                "TYPE=SQLITE", "DATABASE=work.db", "[FOLDER]", "TYPE=STANDARD", "PATH=folder",
                "[NEWDB]", "TYPE=SQLITE", "DATABASE=full/new.db", "CREATE=TRUE" },
            kDatabase);

        // The sample query on PostgreSQL, and with names that are SQL keywords.
        for (const QString &dir : { QStringLiteral("pg"), QStringLiteral("keywords"),
                 QStringLiteral("pgkeywords") })
            QVERIFY(QDir(m_dir.path()).mkpath(dir));
        // Swaps the alias, so that the same query runs against PostgreSQL.
        const QHash<QByteArray, QByteArray> pg { { "SQLDEMO", "PGDEMO" } };
        // Limit and Case are reserved in SQL and work as names only when quoted;
        // variablesAndKeywords looks for both in the header.
        const QHash<QByteArray, QByteArray> keywords { { "Customer", "Limit" },
            { "Tax_share", "Case" } };
        // Both sets of replacements at once, for the keyword names on PostgreSQL.
        QHash<QByteArray, QByteArray> both = keywords;
        both.insert(pg);
        // Model and query get the same replacements, so that names used in both still agree.
        for (const char *file : { "simple1.DML", "simple1.QRY" }) {
            const QString from = kModels + u'/' + QLatin1String(file);
            writeVariant(from, path(QStringLiteral("pg/")) + QLatin1String(file), pg);
            writeVariant(from, path(QStringLiteral("keywords/")) + QLatin1String(file), keywords);
            writeVariant(from, path(QStringLiteral("pgkeywords/")) + QLatin1String(file), both);
        }
        // A profile of the SQLite dialect without ALPHAQUOTE, as a user may write one.
        QByteArray profile = readAll(kDemo + QStringLiteral("/profiles/SQLITE.DBM"));
        QVERIFY(!profile.isEmpty());
        // Takes out the entry together with its CR LF, leaving no blank line behind.
        profile.replace("ALPHAQUOTE='\r\n", "");
        writeFile(path(QStringLiteral("noalpha.DBM")), profile);
    }

    void cleanupTestCase()
    {
        // There may be no server here, when initTestCase skipped. The drop connects to the
        // postgres database, since the one in use cannot be dropped.
        if (m_pg.available())
            m_pg.psql({ QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabase) },
                QStringLiteral("postgres"));
    }

    void existingDestinationKept_data()
    {
        QTest::addColumn<Destination>("destination");
        // Alias and table are captured by value, because the closure runs in the test function,
        // long after the arguments given here are gone.
        const auto sqlRows = [this](const QString &alias, const QString &table) {
            return [this, alias, table] { return rowsOf(alias, table); };
        };
        const auto files = [](const QStringList &names) {
            return [names] { return fingerprint(names); };
        };
        // A plain table, refused without --yes and replaced with it.
        QTest::addRow("SQLite table")
            << Destination { [this] {
                                QVERIFY(run(QStringLiteral("WORK"),
                                    QStringLiteral("CREATE TABLE KEEP (A INTEGER); INSERT INTO "
                                                   "KEEP VALUES (1), (2), (3)"))
                                            .exitCode
                                    == 0);
                            },
                   { "--to", "WORK:KEEP" }, sqlRows("WORK", "KEEP"), "WORK:KEEP", true };
        // SQLite ignores case in table names, so MIXED is the existing Mixed and must not pass for
        // a new table.
        QTest::addRow("SQLite table named in another case")
            << Destination { [this] {
                                QVERIFY(run(QStringLiteral("WORK"),
                                    QStringLiteral("CREATE TABLE Mixed (A INTEGER); INSERT INTO "
                                                   "Mixed VALUES (7)"))
                                            .exitCode
                                    == 0);
                            },
                   { "--to", "WORK:MIXED" }, sqlRows("WORK", "Mixed"), "WORK:MIXED", true };
        // The same case on a server, where the rows are made through psql rather than the command
        // under test.
        QTest::addRow("PostgreSQL table of three rows")
            << Destination { [this] {
                                psql({ "CREATE TABLE keep3 (a integer)",
                                    "INSERT INTO keep3 VALUES (1), (2), (3)" });
                            },
                   { "--to", "PGDEMO:keep3" }, sqlRows("PGDEMO", "keep3"), "PGDEMO:keep3", true };
        // The reference from child keeps PostgreSQL from dropping parent, so the copy must fail
        // even with --yes and the row of parent must survive.
        QTest::addRow("PostgreSQL table a foreign key refers to")
            << Destination { [this] {
                                psql({ "CREATE TABLE parent (id integer PRIMARY KEY)",
                                    "CREATE TABLE child (id integer REFERENCES parent)",
                                    "INSERT INTO parent VALUES (1)",
                                    "INSERT INTO child VALUES (1)" });
                            },
                   { "--to", "PGDEMO:parent" }, sqlRows("PGDEMO", "parent"), "PGDEMO:parent",
                   false };
        // The plants have memos, so the table comes as two files; both are hashed, as a refusal
        // that spared only the .dbf would still lose data.
        const QString dbf = path(QStringLiteral("plants.dbf"));
        const QString dbt = path(QStringLiteral("plants.dbt"));
        QTest::addRow("dBase table and its memo file")
            << Destination { [this, dbf] { QCOMPARE(copyInto({ "--to-dbase", dbf }, false, "PLANTS").exitCode, 0); },
                   { "--to-dbase", dbf }, files({ dbf, dbt }), dbf, true };
        // The .mb file holds the memos and is hashed along with the table.
        const QString db = path(QStringLiteral("plants.db"));
        QTest::addRow("Paradox table")
            << Destination { [this, db] {
                                QCOMPARE(copyInto({ "--to-paradox", db, "--level", "7" }, false, "PLANTS")
                                             .exitCode,
                                    0);
                            },
                   { "--to-paradox", db, "--level", "7" },
                   files({ db, path(QStringLiteral("plants.mb")) }), db, true };
        // Written as PLANTS.DB and then addressed as plants.db: the refusal has to name the file
        // as it stands in the folder, also where file names are case-sensitive.
        const QString upper = path(QStringLiteral("folder/PLANTS.DB"));
        QTest::addRow("folder alias table named in another case")
            << Destination { [this] {
                                QCOMPARE(copyInto({ "--to", "FOLDER:PLANTS.DB" }, false, "PLANTS").exitCode, 0);
                            },
                   { "--to", "FOLDER:plants.db" }, files({ upper }), upper, true };
    }

    void existingDestinationKept()
    {
        QFETCH(Destination, destination);
        // Checks inside prepare() return from the closure only, so the content is read and tested
        // even after one of them failed.
        destination.prepare();
        const QString before = destination.content();
        QVERIFY(!before.isEmpty());

        // First without --yes: exit code 1, a message that names the destination and the option,
        // and unchanged content.
        const Result refused = copyInto(destination.to, false);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(destination.named.toUtf8())
                && refused.err.contains("--yes"),
            refused.err.constData());
        QCOMPARE(destination.content(), before);

        // The same copy with --yes, run on the destination that the refusal has just left in
        // place.
        const Result replaced = copyInto(destination.to, true);
        if (destination.replaceable) {
            QVERIFY2(replaced.exitCode == 0, replaced.err.constData());
            // The plants or the few numbers have given way to the customers, so equal content
            // would mean that nothing was written.
            QVERIFY(destination.content() != before);
        } else {
            // The database refuses the drop; the copy rolls back.
            QCOMPARE(replaced.exitCode, 1);
            QCOMPARE(destination.content(), before);
        }
    }

    void failedWriteReported_data()
    {
        QTest::addColumn<FailedWrite>("write");
        const QString full = path(QStringLiteral("full"));
        // /dev/full accepts being opened but answers each write with "No space left on device".
        QTest::addRow("run on SQLite to /dev/full")
            << toDevFull({ "run", "--alias", "SQLDEMO", "--sql", "SELECT * FROM ITEMS" }, kNoSpace);
        QTest::addRow("run on PostgreSQL to /dev/full")
            << toDevFull({ "run", "--alias", "PGDEMO", "--sql", "SELECT * FROM items" }, kNoSpace);
        // Listings are short, so the write error may come up only when buffered output is flushed
        // at the end.
        QTest::addRow("tables to /dev/full")
            << toDevFull({ "tables", "--alias", "SQLDEMO" }, kNoSpace);
        QTest::addRow("aliases to /dev/full")
            << toDevFull({ "aliases" }, kNoSpace);
        // The shell creates out.csv by redirection before the command starts, so this file is
        // expected to remain, cut short.
        QTest::addRow("CSV of SQLite on a full disk")
            << onFullDisk({ "run", "--alias", "SQLDEMO", "--sql", kManyRowsSqlite }, kNoSpace,
                   "out.csv", { "out.csv" });
        QTest::addRow("CSV of PostgreSQL on a full disk")
            << onFullDisk({ "run", "--alias", "PGDEMO", "--sql", kManyRowsPg }, kNoSpace, "out.csv",
                   { "out.csv" });
        // No files may be left here: the command opened big.dbf itself and has to remove what it
        // could not finish.
        QTest::addRow("dBase table on a full disk")
            << onFullDisk({ "copy", "--from", "SQLDEMO", "--sql", kManyRowsSqlite, "--to-dbase",
                                full + "/big.dbf" },
                   "Cannot write file " + full + "/big.dbf: No space left on device");
        // The expected text stops after "big." because either the table or its memo file may be
        // the one that fails.
        QTest::addRow("Paradox table on a full disk")
            << onFullDisk({ "copy", "--from", "PGDEMO", "--sql", kManyRowsPg, "--to-paradox",
                                full + "/big.db", "--level", "7" },
                   "Cannot write file " + full + "/big.");
        // NEWDB has CREATE=TRUE and its file lies on the small disk, so the failed copy has to
        // take the new database away again.
        QTest::addRow("new SQLite database on a full disk")
            << onFullDisk({ "copy", "--from", "PGDEMO", "--sql", kManyRowsPg, "--to", "NEWDB:big" },
                   "Cannot write file " + full + "/new.db: No space left on device");
    }

    void failedWriteReported()
    {
        QFETCH(FailedWrite, write);
        // Output to /dev/full needs no mount, so these rows run on machines that allow no
        // namespaces.
        if (!write.fullDisk) {
            const Result r = vrztSqlTo(QStringLiteral("/dev/full"), withAliases(write.args));
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(write.expected.toUtf8()), r.err.constData());
            return;
        }
        const DiskResult r = vrztSqlOnFullDisk(m_full, withAliases(write.args), write.stdoutName);
        // Tells a machine that cannot mount from a failure of the command; under CI the missing
        // mount counts as a failure, like a missing server.
        if (r.exitCode == kNoFullDisk) {
            const char *why = "no tmpfs can be mounted in a namespace of our own here";
            if (PgFixture::requiredByCi())
                QFAIL(why);
            QSKIP(why);
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(write.expected.toUtf8()), r.err.constData());
        // The reason is checked apart from the expected text, which may hold only the start of the
        // message; the second wording is SQLite's.
        QVERIFY2(r.err.contains("No space left on device") || r.err.contains("disk is full"),
            r.err.constData());
        // Nothing half-written stays: no table file, no temporary, no new database.
        QCOMPARE(r.left, write.left);
    }

    void variablesAndKeywords_data()
    {
        QTest::addColumn<QString>("folder"); // of the model and query; empty: the demo's
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("expected"); // records; -1: refused naming the variable

        // Qty is also the name of a column. Taken as text it matches no record, so 0 shows that
        // the value did not enter the SQL as a name.
        QTest::addRow("SQLite: a column name as value is text")
            << QString() << QStringList { "--var", "MinPaid=Qty" } << 0;
        // 121 records are also expected from PostgreSQL and from the keyword variants, as the data
        // and the condition are the same.
        QTest::addRow("SQLite: a number")
            << QString() << QStringList { "--var", "MinPaid=1000" } << 121;
        QTest::addRow("PostgreSQL: a number")
            << "pg" << QStringList { "--var", "MinPaid=1000" } << 121;
        // The value would close a parenthesis and add a condition that holds for each row. With no
        // quote character in the profile it cannot be passed as text, so it has to be refused.
        QTest::addRow("no AlphaQuote: SQL as a value refused")
            << QString()
            << QStringList { "--var", "MinPaid=0) OR (1=1", "--profile", path("noalpha.DBM") }
            << -1;
        // A number needs no quotes, so the same profile still runs the query.
        QTest::addRow("no AlphaQuote: a number")
            << QString() << QStringList { "--var", "MinPaid=1000", "--profile", path("noalpha.DBM") }
            << 121;
        // The records must not change when the names do; the header is checked as well.
        QTest::addRow("SQLite: keyword names")
            << "keywords" << QStringList { "--var", "MinPaid=1000" } << 121;
        QTest::addRow("PostgreSQL: keyword names")
            << "pgkeywords" << QStringList { "--var", "MinPaid=1000" } << 121;
    }

    void variablesAndKeywords()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, options);
        QFETCH(int, expected);
        // The folders other than the demo's are the variants that initTestCase wrote.
        const QString dir = folder.isEmpty() ? kModels : path(folder);
        const Result r = vrzt(QStringList { QStringLiteral("run"), dir + "/simple1.DML",
                                  dir + "/simple1.QRY" }
            + options);
        // The message must name the variable, so that the user knows which value was refused.
        if (expected < 0) {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains("$MinPaid"), r.err.constData());
            return;
        }
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(records(r), expected);
        // Matches both keywords and pgkeywords. The names must come out in the header as written,
        // without quotes or a change of case.
        if (folder.contains(QLatin1String("keywords"))) {
            const QStringList header = parseCsv(r.out).value(0);
            QVERIFY2(header.contains(QStringLiteral("Limit")) && header.contains("Case"),
                qPrintable(header.join(u',')));
        }
    }

    void oversizedInputRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        // /dev/zero reports a size of 0 yet never ends, so a look at the file size alone would not
        // stop it; the reading itself has to have a limit.
        QTest::addRow("/dev/zero as the catalogue")
            << QStringList { "aliases", "--aliases", "/dev/zero" } << "/dev/zero is too large";
        QTest::addRow("/dev/zero as the statement")
            << QStringList { "run", "--alias", "SQLDEMO", "/dev/zero" } << "/dev/zero is too large";
        // Here the size is known beforehand, and it lies beyond what a signed 32-bit number holds.
        QTest::addRow("a 3 GB statement file")
            << QStringList { "run", "--alias", "SQLDEMO", path("huge.sql") }
            << "huge.sql is too large";
        QTest::addRow("a 3 GB model file")
            << QStringList { "tables", path("huge.DML") } << "huge.DML is too large";
    }

    void oversizedInputRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        // Made anew for each row, and with 3 * 2^30 = 3221225472 bytes; the LL suffix keeps the
        // shift from overflowing int. Only the length is set, so a file system with sparse files
        // stores next to nothing.
        for (const char *name : { "huge.sql", "huge.DML" }) {
            QFile huge(path(QLatin1String(name)));
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(3LL << 30)); // sparse
        }
        // The catalogue given last wins.
        const Result r = vrztSql(withAliases({}) + args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(expected.toUtf8()), r.err.constData());
        // These are the words the C++ runtime prints when an allocation fails unhandled; the
        // refusal must come before that.
        QVERIFY2(!r.err.contains("bad_alloc") && !r.err.contains("terminate"), r.err.constData());
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc file is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDataLoss)
#include "tst_dataloss.moc"
