// vrzt-sql on table files: the demo's Paradox folder, statements over several aliases and
// copies into dBase and Paradox tables, checked against the sqlite3 shell on the sample.

#include "commandrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace CommandRunner;

namespace {
// VRZT_DEMO_DIR is a string literal set by the build and joined at compile time. kSample is built
// from kDemo, so the two must stay in this order: statics of one source file are initialised from
// top to bottom.
const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);
const QString kSample = kDemo + QStringLiteral("/sample.db");

// Customers and their orders: whole numbers, texts with nulls, money and a rate.
const QString kJoin = QStringLiteral(
    "SELECT T1.\"CustNo\", T1.\"Company\", T1.\"Addr2\", T2.\"OrderNo\", T2.\"ItemsTotal\", "
    "T1.\"TaxRate\" FROM CUSTOMER T1 INNER JOIN ORDERS T2 ON (T1.\"CustNo\" = T2.\"CustNo\") "
    "ORDER BY T2.\"OrderNo\"");

// QVERIFY2 leaves only this helper when the open fails: the test is marked as failed, but its
// caller goes on. The bytes reach the disk when f is destroyed at the end, so the program started
// next reads the whole file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

// Output that ends in a newline splits into one empty entry too many, which is dropped: "a\nb\n"
// gives a and b, and empty output gives an empty list. Blank lines further up are kept.
QStringList lines(const QByteArray &out)
{
    QStringList l = QString::fromUtf8(out).split(u'\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// The rows come by value, so the caller's list keeps its header. Dropping it limits a comparison
// to the records, whatever each program calls the columns. An empty list stays empty.
Rows withoutHeader(Rows rows)
{
    if (!rows.isEmpty())
        rows.removeFirst();
    return rows;
}
} // namespace

// initTestCase writes one alias catalogue and an empty output folder, and the tests share both. A
// test runs vrzt-sql through run or vrztSql, then sets its output against what the sqlite3 shell
// reads from the sample, or against fixed text. The copies all write into the folder of OUT, so a
// new row needs a file name of its own, above all one that errors does not expect to be absent.
class TestLocalCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_aliases;
    QString m_out; // the folder of alias OUT

    // The catalogue goes last, so the subcommand stays the first argument. Tests that bring their
    // own catalogue, or none, call vrztSql directly.
    QStringList withAliases(QStringList args) const
    {
        return args << QStringLiteral("--aliases") << m_aliases;
    }
    // An empty alias is allowed: the statement then names an alias with each table, as in
    // ":DBDEMOS:CUSTOMER.DB".
    Result run(const QString &alias, const QString &sql) const
    {
        return vrztSql(withAliases({ QStringLiteral("run"), QStringLiteral("--alias"), alias,
            QStringLiteral("--sql"), sql }));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(kDemo + QStringLiteral("/DBDEMOS/CUSTOMER.DB")),
            "the build writes the Paradox demo tables");
        m_aliases = m_dir.filePath(QStringLiteral("aliases.ini"));
        m_out = m_dir.filePath(QStringLiteral("out"));
        // The copies need the folder to be there. The tests look for the files of OUT in m_out, so
        // the relative PATH=out below has to mean the folder next to aliases.ini.
        QVERIFY(QDir().mkpath(m_out));
        // defaultCatalogue expects the aliases in the order of these sections, so a section added
        // or moved here changes its list too.
        writeFile(m_aliases,
            QStringLiteral("[SQLDEMO]\nTYPE=SQLITE\nDATABASE=%1\n\n"
                           "[DBDEMOS]\nTYPE=STANDARD\nPATH=%2/DBDEMOS\n\n"
                           "[OUT]\nTYPE=STANDARD\nPATH=out\n")
                .arg(kSample, kDemo)
                .toUtf8());
    }

    // The whole listing is compared, order included, so a table added to the demo folder has to be
    // added here as well.
    void tablesOfFolderAlias()
    {
        const Result r = vrztSql(withAliases(
            { QStringLiteral("tables"), QStringLiteral("--alias"), QStringLiteral("DBDEMOS") }));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The blob file PLANTS.MB belongs to PLANTS.DB and is no table.
        QCOMPARE(lines(r.out),
            QStringList({ "CUSTOMER.DB", "EMPLOYEE.DB", "ITEMS.DB", "ORDERS.DB", "PARTS.DB",
                "PLANTS.DB", "VENDORS.DB" }));
    }

    // Each row pairs a statement for vrzt-sql with one for the shell. Both sort by the order
    // number, so the records arrive in the same sequence.
    void runMatchesSqliteShell_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("byHand"); // the same rows from the sample, in SQLite
        // One text serves both sides because the folder's tables and the sample's tables share
        // their names; CUSTOMER finds CUSTOMER.DB without the extension.
        QTest::addRow("join on the Paradox folder by bare names") << "DBDEMOS" << kJoin << kJoin;
        const QString dates = QStringLiteral(
            "SELECT T1.\"OrderNo\", T1.\"SaleDate\", T1.\"ShipDate\" FROM ORDERS T1 ORDER BY 1");
        QTest::addRow("timestamps of the Paradox folder") << "DBDEMOS" << dates << dates;
        // No alias is given, as the statement joins a Paradox file with a SQLite table. The shell
        // takes both tables from the sample, so the row also relies on CUSTOMER holding the same
        // records in both places.
        QTest::addRow("over two aliases")
            << ""
            << "SELECT T1.\"Company\", T2.\"OrderNo\", T2.\"ItemsTotal\" FROM "
               "\":DBDEMOS:CUSTOMER.DB\" T1 INNER JOIN \":SQLDEMO:ORDERS\" T2 ON (T1.\"CustNo\" = "
               "T2.\"CustNo\") WHERE T2.\"ItemsTotal\" > 1000 ORDER BY T2.\"OrderNo\""
            << "SELECT c.Company, o.OrderNo, o.ItemsTotal FROM CUSTOMER c JOIN ORDERS o ON "
               "o.CustNo = c.CustNo WHERE o.ItemsTotal > 1000 ORDER BY o.OrderNo";
    }
    void runMatchesSqliteShell()
    {
        QFETCH(QString, alias);
        QFETCH(QString, sql);
        QFETCH(QString, byHand);
        const Result ours = run(alias, sql);
        QVERIFY2(ours.exitCode == 0, ours.err.constData());
        const Result shell = sqliteShell(kSample, byHand);
        QVERIFY2(shell.exitCode == 0, shell.err.constData());
        const Rows rows = parseCsv(ours.out);
        // Two empty results would compare as equal. The header counts here, so at least ten
        // records are asked for.
        QVERIFY(rows.size() > 10);
        const QString diff = compareRows(withoutHeader(rows), withoutHeader(parseCsv(shell.out)));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Destinations that start with "out/" are files, and those that start with "OUT:" name a table
    // of the alias. An empty signature leaves the first byte unchecked, as in the Paradox rows.
    void copyIntoTableFiles_data()
    {
        QTest::addColumn<QStringList>("destination");
        QTest::addColumn<QString>("file"); // under the folder of OUT
        QTest::addColumn<QByteArray>("signature"); // the first byte: the format and level
        QTest::addRow("dBase, default level")
            << QStringList { "--to-dbase", "out/J5.DBF" } << "J5.DBF" << QByteArray("\x03");
        QTest::addRow("dBase level 4") << QStringList { "--to-dbase", "out/J4.DBF", "--level", "4" }
                                       << "J4.DBF" << QByteArray("\x03");
        QTest::addRow("Paradox level 5") << QStringList { "--to-paradox", "out/P5.DB", "--level",
            "5" } << "P5.DB" << QByteArray();
        // Without an extension the folder alias makes a Paradox table, so PJ becomes PJ.DB. The
        // next row shows that .DBF in the name selects dBase instead.
        QTest::addRow("folder alias: Paradox without an extension")
            << QStringList { "--to", "OUT:PJ" } << "PJ.DB" << QByteArray();
        QTest::addRow("folder alias: dBase by its extension")
            << QStringList { "--to", "OUT:DJ.DBF" } << "DJ.DBF" << QByteArray("\x03");
    }
    void copyIntoTableFiles()
    {
        QFETCH(QStringList, destination);
        QFETCH(QString, file);
        QFETCH(QByteArray, signature);
        // File names are relative to the working folder, as a shell user gives them.
        for (QString &a : destination)
            if (a.startsWith(QLatin1String("out/")))
                a = m_dir.filePath(a);
        // The join is copied rather than a plain table, so the new file gets fields from two
        // tables, with nulls, money and a rate among them.
        const Result copy = vrztSql(
            withAliases(QStringList { "copy", "--from", "SQLDEMO", "--sql", kJoin } + destination));
        QVERIFY2(copy.exitCode == 0, copy.err.constData());
        QVERIFY2(copy.out.contains(" records copied into "), copy.out.constData());

        const QString path = QDir(m_out).filePath(file);
        QFile f(path);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
        if (!signature.isEmpty())
            QCOMPARE(f.read(1), signature);

        // Column 4 is the order number, the one kJoin sorts by, so the file's records return in
        // the shell's order. A position is used rather than a name, which keeps the statement
        // independent of the field names in the file.
        const Result back = run(
            QStringLiteral("OUT"), QStringLiteral("SELECT * FROM \"%1\" ORDER BY 4").arg(file));
        QVERIFY2(back.exitCode == 0, back.err.constData());
        const Result shell = sqliteShell(kSample, kJoin);
        const QString diff
            = compareRows(withoutHeader(parseCsv(back.out)), withoutHeader(parseCsv(shell.out)));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // A statement over several aliases, copied into a folder alias.
    void copyOfStatementOverAliases()
    {
        // With --from empty, the statement itself says where its tables are. The destination has
        // no extension and is read back below by the bare name HJ.
        const Result copy = vrztSql(withAliases({ "copy", "--from", "", "--sql",
            "SELECT T1.\"Company\", T2.\"OrderNo\" FROM \":DBDEMOS:CUSTOMER.DB\" T1 INNER JOIN "
            "\":SQLDEMO:ORDERS\" T2 ON (T1.\"CustNo\" = T2.\"CustNo\") WHERE T2.\"OrderNo\" < 1010",
            "--to", "OUT:HJ" }));
        QVERIFY2(copy.exitCode == 0, copy.err.constData());
        const Result back = run(QStringLiteral("OUT"), QStringLiteral("SELECT COUNT(*) FROM HJ"));
        // The shell counts the orders alone, without the join. That equals the copied records as
        // long as each order below 1010 has exactly one customer in the Paradox table.
        const Result shell = sqliteShell(
            kSample, QStringLiteral("SELECT COUNT(*) FROM ORDERS WHERE OrderNo < 1010"));
        // Entry 0 is the header and entry 1 the count. value() gives an empty row where at() would
        // stop the program on a missing one.
        QCOMPARE(parseCsv(back.out).value(1), parseCsv(shell.out).value(1));
    }

    // The arguments are wrong in one way per row, and the message has to say which. Where a
    // destination is given, the third column makes sure that the refused copy left no file behind.
    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message"); // part of standard error
        QTest::addColumn<QString>("file"); // no such file under the folder of OUT afterwards
        const QStringList from { "copy", "--from", "SQLDEMO", "--table", "CUSTOMER" };
        QTest::addRow("Paradox without a level")
            << from + QStringList { "--to-paradox", "out/NL.DB" } << "--to-paradox needs --level"
            << "NL.DB";
        // Each destination would do alone; together they are refused before the dBase file is
        // made.
        QTest::addRow("two destinations")
            << from + QStringList { "--to-dbase", "out/TWO.DBF", "--to", "OUT:TWO" }
            << "give one of --to, --to-dbase and --to-paradox"
            << "TWO.DBF";
        QTest::addRow("level with an alias destination")
            << from + QStringList { "--to", "OUT:LV", "--level", "5" }
            << "--level goes with --to-dbase or --to-paradox"
            << "LV.DB";
        QTest::addRow("level not a number")
            << from + QStringList { "--to-dbase", "out/LN.DBF", "--level", "IV" }
            << "--level takes a table level, not IV"
            << "LN.DBF";
        // Level 6 is refused for both formats, each message naming its own. The two rows use
        // different extensions, so neither can find the other's file.
        QTest::addRow("dBase level that does not exist")
            << from + QStringList { "--to-dbase", "out/L6.DBF", "--level", "6" }
            << "6 is not a dBase table level"
            << "L6.DBF";
        QTest::addRow("Paradox level that does not exist")
            << from + QStringList { "--to-paradox", "out/L6.DB", "--level", "6" }
            << "6 is not a Paradox table level"
            << "L6.DB";
        QTest::addRow("table with no alias to take it from")
            << QStringList { "copy", "--from", "", "--table", "CUSTOMER", "--to", "OUT:NA" }
            << "--table needs an alias in --from"
            << "NA.DB";
        // The file column is empty here and in the rows that follow, since these commands have no
        // destination to look for.
        QTest::addRow("statement without records over several aliases")
            << QStringList { "run", "--alias", "", "--sql", "DELETE FROM \":OUT:X.DB\"" }
            << "a statement over several aliases must be a query"
            << "";
        const QStringList onFolder { "run", "--alias", "DBDEMOS", "--sql" };
        // This is SQLite's own wording for a syntax error, passed on to the user of a folder
        // alias.
        QTest::addRow("syntax error on a folder alias")
            << onFolder + QStringList { "selec 1" } << "near \"selec\": syntax error"
            << "";
        QTest::addRow("a table dropped on a folder alias")
            << onFolder + QStringList { "DROP TABLE CUSTOMER" }
            << "Only SELECT, INSERT, UPDATE and DELETE statements run on table files"
            << "";
        QTest::addRow("a second statement on a folder alias")
            << onFolder + QStringList { "SELECT 1 FROM CUSTOMER; DELETE FROM CUSTOMER" }
            << "A query holds one statement only"
            << "";
        // The message takes the table's short name C from the statement, so its advice can be
        // typed in as it stands.
        QTest::addRow("a column name in double quotes on a folder alias")
            << onFolder + QStringList { "SELECT * FROM CUSTOMER C WHERE \"Country\" = 'US'" }
            << "write C.\"Country\" for the column or 'Country' for the text"
            << "";
        QTest::addRow("a variable without its value")
            << onFolder + QStringList { "SELECT * FROM CUSTOMER C WHERE C.Country = $c" }
            << "No value for variable $c: give --var c=VALUE"
            << "";
    }

    // $NAME of a statement becomes the constant of --var NAME=VALUE on every kind of alias.
    void variablesOfAStatement_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addRow("SQLite") << "SQLDEMO";
        QTest::addRow("folder") << "DBDEMOS";
    }
    void variablesOfAStatement()
    {
        QFETCH(QString, alias);
        // The value it's holds a single quote, which would end an SQL text early if it were pasted
        // in as it is. The shell's statement below writes the same constant as 'it''s', and equal
        // rows show that the value arrived whole.
        const Result r = vrztSql(withAliases({ "run", "--alias", alias, "--sql",
            "SELECT C.Company FROM CUSTOMER C WHERE C.Country = $c AND C.City <> $x ORDER BY 1",
            "--var", "c=US", "--var", "x=it's" }));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const Result shell = sqliteShell(kSample,
            "SELECT Company FROM CUSTOMER WHERE Country = 'US' AND City <> 'it''s' ORDER BY 1");
        const Rows rows = withoutHeader(parseCsv(r.out));
        // The header is already gone here, so this asks for at least six records.
        QVERIFY(rows.size() > 5);
        const QString diff = compareRows(rows, withoutHeader(parseCsv(shell.out)));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
    // Qt Test pairs this with errors_data by name, so the functions in between do not matter.
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFETCH(QString, file);
        // QFETCH made a copy, so the change does not touch the data table. Arguments such as
        // OUT:TWO do not match and pass unchanged.
        for (QString &a : args)
            if (a.startsWith(QLatin1String("out/")))
                a = m_dir.filePath(a);
        const Result r = vrztSql(withAliases(args));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        // An empty name would lead to the folder itself, which does exist, so those rows skip the
        // check.
        if (!file.isEmpty())
            QVERIFY(!QFile::exists(QDir(m_out).filePath(file)));
    }

    // A dBase table that names no code page, as LibreOffice writes one: how it is read, and
    // tables --alias saying so after a tab.
    void codePageOfUnnamedDbase_data()
    {
        QTest::addColumn<QString>("codePage"); // the alias's CODEPAGE
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("row");
        QTest::addRow("UTF-8 text") << ""
                                    << "lo.dbf\tUTF-8, as its text is"
                                    << "Rechtschreibpr\u00fcfung";
        // The file is the same in both rows. In UTF-8 the ü is the two bytes C3 BC, and code page
        // 850 reads them as two box-drawing characters, U+251C and U+255D. The alias's code page
        // thus wins even over text that is valid UTF-8.
        QTest::addRow("the alias's code page") << "850"
                                               << "lo.dbf\tcode page 850, named by the alias"
                                               << "Rechtschreibpr\u251c\u255dfung";
    }
    void codePageOfUnnamedDbase()
    {
        QFETCH(QString, codePage);
        // Both rows use this folder. writeFile truncates, so the second row replaces the table and
        // the catalogue of the first.
        const QString folder = m_dir.filePath(QStringLiteral("unnamed"));
        QVERIFY(QDir().mkpath(folder));
        // The padding comes after the conversion because the field's width counts bytes: 19
        // letters make 20 bytes with the ü, and four spaces fill the 24.
        const QByteArray text
            = QStringLiteral("Rechtschreibpr\u00fcfung").toUtf8().leftJustified(24);
        QByteArray dbf(32, '\0'); // no language driver at byte 29
        dbf[0] = 0x03;
        // The record count takes bytes 4 to 7, low byte first, so 1 here means one record.
        dbf[4] = 1;
        dbf[8] = 65; // header: 32 + one field of 32 + terminator
        // The record size is one byte for the deletion mark and 24 for the field. It has to agree
        // with field[16] and the padded text below.
        dbf[10] = 25;
        QByteArray field(32, '\0');
        // Four bytes replace four, so the descriptor keeps its 32 bytes and the zeros after the
        // name end it.
        field.replace(0, 4, "NAME");
        field[11] = 'C';
        field[16] = 24;
        // After the 65 bytes of header, with '\r' as the terminator, come a space that marks the
        // record as not deleted, the 24 bytes of text and the end-of-file mark: 91 bytes in all.
        writeFile(folder + QStringLiteral("/lo.dbf"), dbf + field + '\r' + ' ' + text + '\x1a');
        const QString aliases = m_dir.filePath(QStringLiteral("unnamed.ini"));
        writeFile(aliases,
            QStringLiteral("[LO]\nTYPE=STANDARD\nPATH=unnamed\nCODEPAGE=%1\n")
                .arg(codePage)
                .toUtf8());
        const Result tables = vrztSql({ QStringLiteral("tables"), QStringLiteral("--alias"),
            QStringLiteral("LO"), QStringLiteral("--aliases"), aliases });
        QVERIFY2(tables.exitCode == 0, tables.err.constData());
        QTEST(lines(tables.out).value(0), "table");
        const Result r = vrztSql({ QStringLiteral("run"), QStringLiteral("--alias"),
            QStringLiteral("LO"), QStringLiteral("--sql"), QStringLiteral("SELECT NAME FROM lo"),
            QStringLiteral("--aliases"), aliases });
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QTEST(lines(r.out).value(1).trimmed(), "row");
    }

    // Without --aliases the user's own catalogue is read.
    void defaultCatalogue()
    {
        QTemporaryDir config;
        QVERIFY(QDir().mkpath(config.filePath(QStringLiteral("vrzt"))));
        // QFile::copy makes no folders, so vrzt has to exist first. The program looks for
        // vrzt/aliases.ini under XDG_CONFIG_HOME, which the call below points at this folder.
        QVERIFY(QFile::copy(m_aliases, config.filePath(QStringLiteral("vrzt/aliases.ini"))));
        const Result r = vrztSql(
            { QStringLiteral("aliases") }, { QStringLiteral("XDG_CONFIG_HOME=") + config.path() });
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(lines(r.out), QStringList({ "SQLDEMO", "DBDEMOS", "OUT" }));
    }
};

// This main makes a QCoreApplication, so the test needs no display. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLocalCommands)
#include "tst_localcommands.moc"
