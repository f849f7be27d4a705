// vrzt-sql export on the SQLite sample database, its files read by other programs: a WK1
// sheet by headless LibreOffice, a dBase table by dbfread, an SQL script by the sqlite3 shell.

#include "commandrunner.h"
#include "thirdparty.h"

#include "export/bytecodec.h"
#include "tablefiles/codepage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace CommandRunner;

namespace {
const QString kSample = QStringLiteral(VRZT_DEMO_DIR "/sample.db");

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the callers.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a program to its end; its standard output, or nothing when it failed.
QByteArray output(const QString &program, const QStringList &args, QString *error = nullptr,
    const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(program, args);
    // The data is buffered and sent while waitForFinished runs, so it need not fit into the pipe
    // at once.
    if (!input.isEmpty())
        p.write(input);
    // Marks the end of the input once the buffered data is written. A program that reads standard
    // input, as sqlite3 does below, would otherwise wait for more until the timeout.
    p.closeWriteChannel();
    // Covers a program that did not start, one still running after 4 minutes, a crash and a
    // non-zero exit code.
    if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // errorString() gives a text even when QProcess itself met no error, so *error is never
        // left empty after a failure. scriptRunsInSqlite relies on that, as success and failure
        // both give it empty output.
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        // Needed for the timeout; a program that has already ended is not affected. The second
        // wait lets the process be gone before QProcess is destroyed.
        p.kill();
        p.waitForFinished();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

// The text as a WK1 label holds it: code page 437, "?" for what it lacks.
QString throughCp437(const QString &text)
{
    return CodePage(437).decode(ByteCodec::cp437().encode(text));
}

} // namespace

// Each export starts from the table CUSTOMER, apart from the queries given with --sql, and writes
// into the shared temporary folder under a file name that no other slot uses. The file is then
// read by another program or compared byte for byte. Where all records are compared, the reference
// is customerRows(), which does not pass through vrzt-sql, so an error in its reading cannot hide
// one in its writing.
class TestExportCommand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_aliases;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The format, the destination and the format's own options come from the caller; source and
    // catalogue are fixed here.
    Result exportCustomer(const QStringList &more) const
    {
        return vrztSql(QStringList { QStringLiteral("export"), QStringLiteral("--aliases"),
                           m_aliases, QStringLiteral("--alias"), QStringLiteral("SQLDEMO"),
                           QStringLiteral("--table"), QStringLiteral("CUSTOMER") }
            + more);
    }
    // The first row holds the field names, which dbaseReadByDbfread replaces with those dBase can
    // store.
    Rows customerRows() const
    {
        const Result r = sqliteShell(kSample, QStringLiteral("SELECT * FROM CUSTOMER"));
        return parseCsv(r.out);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(kSample), "the build writes the sample database");
        m_aliases = path(QStringLiteral("aliases.ini"));
        QFile f(m_aliases);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Both aliases serve the slots below: SQLDEMO is the source, and FOLDER makes the
        // temporary folder a place for tables, which questionsNeedYes exports into.
        f.write(QStringLiteral("[SQLDEMO]\nTYPE=SQLITE\nDATABASE=%1\n\n[FOLDER]\nTYPE=STANDARD\n"
                               "PATH=%2\n")
                    .arg(kSample, m_dir.path())
                    .toUtf8());
    }

    // Exports the sheet, has LibreOffice convert it to CSV and compares that with the records. The
    // --out name has no extension, and the file must appear as customer.WK1.
    void wk1ReadByLibreOffice()
    {
        const QString soffice = ThirdParty::program(QStringLiteral("soffice"));
        VRZT_REQUIRE_READER(!soffice.isEmpty(), "LibreOffice (soffice)");
        const Result r = exportCustomer(
            { QStringLiteral("--format"), QStringLiteral("wk1"), QStringLiteral("--out"), path("customer") });
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(QFile::exists(path(QStringLiteral("customer.WK1"))));
        QVERIFY2(r.err.contains("lacks"), "the characters outside code page 437 are reported");

        // Its own profile folder: a user's LibreOffice is neither used nor changed.
        QString error;
        // The returned text is not used: whether the conversion worked is judged by the CSV file,
        // and the error text only explains why that file is empty or missing.
        output(soffice,
            { QStringLiteral("-env:UserInstallation=file://") + path(QStringLiteral("lo-profile")),
                QStringLiteral("--headless"), QStringLiteral("--norestore"),
                QStringLiteral("--convert-to"),
                QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"),
                QStringLiteral("--outdir"), path(QStringLiteral("lo")),
                path(QStringLiteral("customer.WK1")) },
            &error);
        const QByteArray csv = readAll(path(QStringLiteral("lo/customer.csv")));
        QVERIFY2(!csv.isEmpty(), qPrintable(error));

        // The sheet cannot hold characters outside its code page, so the expected fields, header
        // included, go through the same loss before the comparison.
        Rows expected = customerRows();
        for (QStringList &row : expected) {
            for (QString &field : row)
                field = throughCp437(field);
        }
        const QString diff = compareRows(parseCsv(csv), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // dbfread prints the table as CSV through a short Python script. A null is written as an empty
    // field, and a text such as 2021-07-20 16:39:00.000 loses its .000 to match the source. Only
    // zero milliseconds are cut, so other digits there would show up as a difference.
    void dbaseReadByDbfread()
    {
        const QString python = ThirdParty::python({ QStringLiteral("dbfread") });
        VRZT_REQUIRE_READER(!python.isEmpty(), "python3-dbfread");
        const QString file = path(QStringLiteral("customer.dbf"));
        const Result r = exportCustomer(
            { QStringLiteral("--format"), QStringLiteral("dbase"), QStringLiteral("--out"), file });
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // dBase has no date-time type: such a field is text with milliseconds.
        const QString script = QStringLiteral(
            "import csv, re, sys, dbfread\n"
            "t = dbfread.DBF(sys.argv[1], encoding='cp1252')\n"
            "w = csv.writer(sys.stdout, lineterminator='\\n')\n"
            "w.writerow([f.name for f in t.fields])\n"
            "for r in t:\n"
            "    w.writerow(['' if v is None else re.sub(r'^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\.000$', r'\\1', str(v)) for v in r.values()])\n");
        QString error;
        const QByteArray csv = output(python, { QStringLiteral("-c"), script, file }, &error);
        QVERIFY2(!csv.isEmpty(), qPrintable(error));
        Rows expected = customerRows();
        // dBase field names are at most 10 characters long and are written here in upper case, so
        // LastInvoiceDate becomes LASTINVOIC. The records below the header stay as they are.
        expected[0] = QStringList({ "CUSTNO", "COMPANY", "ADDR1", "ADDR2", "CITY", "STATE", "ZIP",
            "COUNTRY", "PHONE", "FAX", "TAXRATE", "CONTACT", "LASTINVOIC" });
        const QString diff = compareRows(parseCsv(csv), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void scriptRunsInSqlite()
    {
        const QString script = path(QStringLiteral("customer.sql"));
        const Result r = exportCustomer({ QStringLiteral("--format"), QStringLiteral("sqlscript"),
            QStringLiteral("--out"), script });
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(readAll(script).startsWith("INSERT INTO CUSTOMER(CUSTNO,COMPANY,"));
        // A new database with the same table, filled by the script alone.
        const QString copy = path(QStringLiteral("copy.db"));
        // .schema prints the CREATE TABLE statement of the sample, so the copy has the same
        // columns and types, and the script only has to insert.
        const QByteArray schema
            = output(QStringLiteral("sqlite3"), { kSample, QStringLiteral(".schema CUSTOMER") });
        QVERIFY(!schema.isEmpty());
        QString error;
        // The script is Windows-1252, as the system's text files are.
        const QByteArray utf8 = CodePage(1252).decode(readAll(script)).toUtf8();
        // The table definition has to precede the INSERT statements in the input. With -bail the
        // shell stops at the first failing statement with a non-zero exit code, which output()
        // turns into an error text. Success prints nothing, so the check below looks at the error
        // and not at the result.
        output(QStringLiteral("sqlite3"), { QStringLiteral("-bail"), copy }, &error, schema + utf8);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString diff = compareRows(
            parseCsv(sqliteShell(copy, QStringLiteral("SELECT * FROM CUSTOMER")).out),
            customerRows());
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Sets nearly all ASCII options to unusual values, so that one ignored on the way would change
    // the bytes. In the first record 6.3 becomes '6,3' through --decimal and --delimit-numbers,
    // and the date becomes 2021.07.20 16h39 through the date format and the two separators.
    void asciiOptionsReachTheFile()
    {
        const QString file = path(QStringLiteral("customer.txt"));
        const Result r = exportCustomer({ QStringLiteral("--format"), QStringLiteral("ascii"),
            QStringLiteral("--out"), file, QStringLiteral("--fields"),
            QStringLiteral("Company,TaxRate,LastInvoiceDate"), QStringLiteral("--count"),
            QStringLiteral("2"), QStringLiteral("--header"), QStringLiteral("--oem"),
            QStringLiteral("--delimiter"), QStringLiteral("'"), QStringLiteral("--delimit-numbers"),
            QStringLiteral("--separator"), QStringLiteral(";"), QStringLiteral("--date-format"),
            QStringLiteral("2"), QStringLiteral("--date-sep"), QStringLiteral("."),
            QStringLiteral("--date-zero"), QStringLiteral("--time-format"), QStringLiteral("HH:MM"),
            QStringLiteral("--time-sep"), QStringLiteral("h"), QStringLiteral("--time-zero"),
            QStringLiteral("--decimal"), QStringLiteral(",") });
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // é is 82 in code page 850.
        QCOMPARE(readAll(file),
            QByteArray("'Company';'TaxRate';'LastInvoiceDate'\r\n"
                       "'Yarrow Landscaping';'6,3';'2021.07.20 16h39'\r\n"
                       "'Caf\x82 M\x81ller';'1,8';'2024.08.27 13h00'\r\n"));
        QCOMPARE(r.out, QByteArray("2 records exported into ") + file.toUtf8() + '\n');

        // Fixed columns without delimiters and separators: BC and 1000 are each followed by blanks
        // up to the width of their column, the number too. There is one line because --header is
        // not given. The --missing values, one each in a list split by semicolons, do not show,
        // since neither field is null in this record.
        const Result fixed = exportCustomer({ QStringLiteral("--format"), QStringLiteral("ascii"),
            QStringLiteral("--out"), path(QStringLiteral("fixed.txt")), QStringLiteral("--fields"),
            QStringLiteral("State,CustNo"), QStringLiteral("--count"), QStringLiteral("1"),
            QStringLiteral("--fixed"), QStringLiteral("--no-delimit-dates"),
            QStringLiteral("--strip-delimiter"), QStringLiteral("--strip-separator"),
            QStringLiteral("--missing"), QStringLiteral("none;-1;MIN") });
        QVERIFY2(fixed.exitCode == 0, fixed.err.constData());
        QCOMPARE(readAll(path(QStringLiteral("fixed.txt"))),
            QByteArray("BC                   1000       \r\n"));
    }

    void questionsNeedYes()
    {
        const QString file = path(QStringLiteral("asked.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Known content, by which the test can tell afterwards whether the refused export touched
        // the file.
        f.write("mine");
        f.close();
        const QStringList args { QStringLiteral("--format"), QStringLiteral("ascii"),
            QStringLiteral("--out"), file };
        Result r = exportCustomer(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Destination file exists, it will be REPLACED !"), r.err.constData());
        QCOMPARE(readAll(file), QByteArray("mine"));
        r = exportCustomer(args + QStringList { QStringLiteral("--yes") });
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // One line end for each of the 55 records and none for a header, so the old content was
        // replaced and not added to.
        QCOMPARE(readAll(file).count("\r\n"), 55);

        // The same for a table of a folder alias.
        const QStringList table { QStringLiteral("--format"), QStringLiteral("paradox"),
            QStringLiteral("--to"), QStringLiteral("FOLDER:CUST"), QStringLiteral("--level"),
            QStringLiteral("4") };
        // The first export finds no table and needs no answer. The same command again finds the
        // one just made and must be refused without --yes.
        QVERIFY(exportCustomer(table).exitCode == 0);
        r = exportCustomer(table);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Destination table exists, REPLACE IT ?"), r.err.constData());
        QVERIFY(exportCustomer(table + QStringList { QStringLiteral("--yes") }).exitCode == 0);
    }

    // Each row holds the arguments that follow the alias, and a part of the message expected on
    // standard error. An argument "x" stands for an output file and is replaced by a real path in
    // usageErrors.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::addRow("no format") << QStringList { "--out", "x" } << "--format is required";
        QTest::addRow("unknown format")
            << QStringList { "--format", "xls", "--out", "x" } << "unknown format xls";
        QTest::addRow("script to a table")
            << QStringList { "--format", "sqlscript", "--to", "A:T" }
            << "--format sqlscript takes --out FILE";
        QTest::addRow("SQL table to a file")
            << QStringList { "--format", "sqltable", "--out", "x" }
            << "--format sqltable takes --to ALIAS:TABLE";
        QTest::addRow("both destinations")
            << QStringList { "--format", "dbase", "--out", "x", "--to", "A:T" }
            << "--format dbase takes --out FILE or --to ALIAS:TABLE";
        QTest::addRow("level of dBase")
            << QStringList { "--format", "dbase", "--out", "x", "--level", "4" }
            << "--level goes with --format paradox";
        QTest::addRow("level 6")
            << QStringList { "--format", "paradox", "--out", "x", "--level", "6" }
            << "--level takes a Paradox table level (3, 4, 5 or 7), not 6";
        QTest::addRow("ASCII option on WK1")
            << QStringList { "--format", "wk1", "--out", "x", "--header" }
            << "--header goes with --format ascii";
        QTest::addRow("negative count")
            << QStringList { "--format", "wk1", "--out", "x", "--count", "-1" }
            << "--count takes a number of records, not -1";
        // The value is case-sensitive: HH:MM is accepted in asciiOptionsReachTheFile, hh:mm is
        // not.
        QTest::addRow("time format")
            << QStringList { "--format", "ascii", "--out", "x", "--time-format", "hh:mm" }
            << "--time-format takes HH:MM:SS or HH:MM, not hh:mm";
        QTest::addRow("unknown field")
            << QStringList { "--format", "wk1", "--out", "x", "--fields", "Company,Nope" }
            << "Field Nope is not in the source dataset !";
        // The one row that brings its own source: with --sql there is no table name from which the
        // script could take its own.
        QTest::addRow("a query proposes no script table")
            << QStringList { "--format", "sqlscript", "--out", "x", "--sql", "SELECT 1" }
            << "give --script-table NAME";
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QStringList all { QStringLiteral("export"), QStringLiteral("--aliases"), m_aliases,
            QStringLiteral("--alias"), QStringLiteral("SQLDEMO") };
        // A query takes the place of the table as the source, so --table is added only to rows
        // without --sql.
        if (!args.contains(QStringLiteral("--sql")))
            all << QStringLiteral("--table") << QStringLiteral("CUSTOMER");
        // QFETCH made a local copy, so the data row itself stays unchanged. Whole arguments are
        // compared, which leaves "xls" alone.
        for (QString &a : args) {
            if (a == u"x")
                a = path(QStringLiteral("never"));
        }
        const Result r = vrztSql(all + args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        // All rows share this output name, so a file left by one refused export would also fail
        // the rows after it.
        QVERIFY(!QFile::exists(path(QStringLiteral("never"))));
    }

    void interruptKeepsAPartialFile()
    {
        // A long export stopped by Ctrl-C once its statistics have started.
        const QString file = path(QStringLiteral("long.txt"));
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        // Started through QProcess directly because the signal needs the process id while the
        // export is still running. The recursive query counts up to 20 million, which keeps the
        // export busy without a large table.
        p.start(vrztSqlPath(),
            { QStringLiteral("export"), QStringLiteral("--aliases"), m_aliases,
                QStringLiteral("--alias"), QStringLiteral("SQLDEMO"), QStringLiteral("--sql"),
                QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                               "LIMIT 20000000) SELECT x FROM c"),
                QStringLiteral("--format"), QStringLiteral("ascii"), QStringLiteral("--out"),
                file });
        QVERIFY(p.waitForStarted());
        QByteArray err;
        // The output may arrive in pieces that cut the text in two, so it is gathered and searched
        // as a whole. Each wait lasts at most a second, and the loop also ends when the process
        // does, so an export that fails early cannot hang the test.
        while (!err.contains("Processing record #") && p.state() == QProcess::Running) {
            p.waitForReadyRead(1000);
            err += p.readAllStandardError();
        }
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(60000));
        // Collects what was written between the last read and the end, where the message about the
        // abort comes.
        err += p.readAllStandardError();
        // An exit code of 1 shows that the program handled the signal and ended by itself with its
        // usual failure code.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains("Transfer aborted after "), err.constData());
        // The records written so far are kept under another name, long.partial.txt, so that
        // long.txt never stands for a complete export it is not.
        QVERIFY(!QFile::exists(file));
        QVERIFY(readAll(path(QStringLiteral("long.partial.txt"))).startsWith("1\r\n2\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
