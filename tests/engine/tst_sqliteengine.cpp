/*
 * Runs an engine session against SQLite databases in a temporary directory and checks field types,
 * values, error texts, bound values, table copies and queries across aliases. One session, made in
 * initTestCase, serves the test methods, so tables made by one remain for those that follow. LITE
 * holds the CUSTOMER table and its rows, which later tests read and which must stay at three
 * records; OTHER takes the tables that tests create, replace and drop. Qt Test runs the slots in
 * the order of their declaration, and queryOverTwoAliases relies on this because it reads the
 * CUST2 table left by copyWithMappingAndLimit.
 */
#include "engine/session.h"
#include "scriptedprompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A SQLite file made for these tests: every declared type the engine maps, nulls, an
// auto-increment key (which brings the system table sqlite_sequence) and a view.
class TestSqliteEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so the session goes first, then the prompt it was
    // given, and last the directory with the database files. Keep this order when adding members.
    ScriptedPrompt m_prompt;
    // Held by pointer because the session needs the path of a catalog that is written only in
    // initTestCase.
    std::unique_ptr<TEngineSession> m_session;

    // Valid only once initTestCase has made the session. Qt Test runs no test method if
    // initTestCase fails, so the tests use it without a null check.
    TEngineSession &session() { return *m_session; }

private Q_SLOTS:
    void initTestCase()
    {
        // Both aliases set CREATE=TRUE because their database files do not exist yet. The GONE
        // alias in queryOverTwoAliases lacks that setting, and there a missing file is an error.
        const QString catalog = m_dir.filePath(QStringLiteral("aliases.ini"));
        QFile f(catalog);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[LITE]\nTYPE=SQLITE\nDATABASE=test.db\nCREATE=TRUE\n"
                "[OTHER]\nTYPE=SQLITE\nDATABASE=other.db\nCREATE=TRUE\n");
        // Closing flushes the buffered text to disk; without it the session could read an empty or
        // partial catalog.
        f.close();
        m_session = std::make_unique<TEngineSession>(catalog, m_prompt);
        // The list is the lines of one script, not one statement per string: CREATE TABLE CUSTOMER
        // spans the first six strings and ends at its semicolon. CustNo is left out of the
        // inserts, so the key numbers the rows 1, 2 and 3. The second and third rows set only
        // Company, which gives the null checks their data.
        session().execSql(QStringLiteral("LITE"),
            { "CREATE TABLE CUSTOMER (CustNo INTEGER PRIMARY KEY AUTOINCREMENT,",
                " Company VARCHAR(30), Country CHAR(20), Notes TEXT, Remarks MEMO,",
                " Discount REAL, Balance MONEY, Rate NUMERIC(10,2), Active BOOLEAN,",
                " Since DATE, Opens TIME, LastInvoiceDate DATETIME, Visits SMALLINT,",
                " Logo GRAPHIC, Raw BLOB, Code BINARY(4), Tag VARBINARY(8), Flags WORD,",
                " Amount DECIMAL, Misc STRANGE);",
                "INSERT INTO CUSTOMER (Company, Country, Notes, Discount, Balance, Rate, Active,"
                " Since, Opens, LastInvoiceDate, Visits, Raw)"
                " VALUES ('Kauri Divers', 'New Zealand', 'first', 2.5, 100.25, 12.5, 1,"
                " '1994-03-07', '08:30:00', '1995-01-02 13:45:10', 3, x'00FF');",
                "INSERT INTO CUSTOMER (Company) VALUES ('Blue Lagoon');",
                "INSERT INTO CUSTOMER (Company) VALUES ('Reef Shop');",
                "CREATE VIEW BIGCUST AS SELECT CustNo, Company FROM CUSTOMER WHERE CustNo > 1;" });
    }

    void tablesWithAndWithoutSystemTables()
    {
        QCOMPARE(
            session().tableNames(QStringLiteral("LITE")), QStringList({ "BIGCUST", "CUSTOMER" }));
        // The alias is given in lower case here and must still find LITE. SQLite's own catalog has
        // no row for sqlite_schema itself, so a list drawn from that catalog alone would lack the
        // last name.
        QCOMPARE(session().tableNames(QStringLiteral("lite"), true),
            QStringList({ "BIGCUST", "CUSTOMER", "sqlite_sequence", "sqlite_schema" }));
    }

    void fieldTypes()
    {
        // The third value depends on the type: the length for strings and bytes, but the digits
        // after the point for NUMERIC, so NUMERIC(10,2) gives 2 and not 10. TEXT becomes a string
        // without a length, while MEMO becomes a memo. STRANGE is no known type name and falls to
        // ftBCD, in line with SQLite giving such columns numeric affinity. A new column in
        // CUSTOMER must be added here in the same position.
        const QList<TFieldDef> expected = {
            { "CustNo", ftAutoInc, 0 },
            { "Company", ftString, 30 },
            { "Country", ftString, 20 },
            { "Notes", ftString, 0 },
            { "Remarks", ftMemo, 0 },
            { "Discount", ftFloat, 0 },
            { "Balance", ftCurrency, 0 },
            { "Rate", ftBCD, 2 },
            { "Active", ftBoolean, 0 },
            { "Since", ftDate, 0 },
            { "Opens", ftTime, 0 },
            { "LastInvoiceDate", ftDateTime, 0 },
            { "Visits", ftSmallint, 0 },
            { "Logo", ftGraphic, 0 },
            { "Raw", ftBlob, 0 },
            { "Code", ftBytes, 4 },
            { "Tag", ftVarBytes, 8 },
            { "Flags", ftWord, 0 },
            { "Amount", ftBCD, 0 },
            { "Misc", ftBCD, 0 },
        };
        QCOMPARE(session().fieldDefs(QStringLiteral("LITE"), QStringLiteral("CUSTOMER")), expected);
    }

    void expressionColumnsTakeTheirValuesType()
    {
        // SQLite has no declared type for an expression, so the type has to come from the value:
        // the count 3 is an integer, the average 2.5 a float, x'01' a blob. NULL says nothing
        // about its type and is taken as a string. MAX(Company) loses the 30 of its column and
        // gets size 0.
        auto ds = session().openQuery(QStringLiteral("LITE"),
            { "SELECT COUNT(*) AS N, AVG(Discount) AS A, MAX(Company) AS M, NULL AS Z,",
                " x'01' AS B FROM CUSTOMER" });
        QCOMPARE(ds->field(0).def, (TFieldDef { "N", ftInteger, 0 }));
        QCOMPARE(ds->field(1).def, (TFieldDef { "A", ftFloat, 0 }));
        QCOMPARE(ds->field(2).def, (TFieldDef { "M", ftString, 0 }));
        QCOMPARE(ds->field(3).def, (TFieldDef { "Z", ftString, 0 }));
        QCOMPARE(ds->field(4).def, (TFieldDef { "B", ftBlob, 0 }));
        QCOMPARE(ds->asInteger(0), 3);
    }

    void datasetValuesAndNulls()
    {
        auto ds = session().openTable(QStringLiteral("LITE"), QStringLiteral("CUSTOMER"));
        QVERIFY(ds->isActive());
        QCOMPARE(ds->recordCount(), 3); // before the first record is read
        QVERIFY(!ds->eof());
        QCOMPARE(ds->tableName(), QStringLiteral("CUSTOMER"));
        // Fields are found by name, so the checks below don't depend on the column order.
        auto at = [&ds](const char *name) { return ds->fieldIndex(QLatin1String(name)); };
        QCOMPARE(ds->value(at("Company")), QVariant(QStringLiteral("Kauri Divers")));
        QCOMPARE(ds->value(at("Active")), QVariant(true));
        QCOMPARE(ds->value(at("Since")), QVariant(QDate(1994, 3, 7)));
        QCOMPARE(ds->value(at("Opens")), QVariant(QTime(8, 30)));
        QCOMPARE(
            ds->asDateTime(at("LastInvoiceDate")), QDateTime(QDate(1995, 1, 2), QTime(13, 45, 10)));
        QCOMPARE(ds->asFloat(at("Rate")), 12.5);
        // The field is ftBCD, yet its value is delivered as a double.
        QCOMPARE(ds->value(at("Rate")).typeId(), int(QMetaType::Double));
        // The length 2 is needed because the first byte is zero; without it QByteArray would stop
        // there and be empty.
        QCOMPARE(ds->value(at("Raw")), QVariant(QByteArray("\x00\xff", 2)));
        QCOMPARE(ds->asText(at("Discount")), QStringLiteral("2.5"));
        QCOMPARE(ds->asText(at("Since")), QStringLiteral("1994-03-07"));
        QCOMPARE(ds->asText(at("Opens")), QStringLiteral("08:30:00"));
        QCOMPARE(ds->asText(at("LastInvoiceDate")), QStringLiteral("1995-01-02T13:45:10"));
        QCOMPARE(ds->asText(at("Active")), QStringLiteral("True"));
        // The part before the semicolon stands for true. The text changes at once, without reading
        // the record again: the stored 1 gave True above and gives Yes now.
        ds->field(at("Active")).displayValues = QStringLiteral("Yes;No");
        QCOMPARE(ds->asText(at("Active")), QStringLiteral("Yes"));
        QVERIFY(ds->isNull(at("Remarks")));
        QCOMPARE(ds->field(at("Balance")).alignment, Qt::AlignRight);
        QCOMPARE(ds->field(at("Company")).displayWidth, 30);
        QCOMPARE(ds->field(at("Company")).displayLabel, QStringLiteral("Company"));

        ds->next();
        QCOMPARE(ds->asText(at("Company")), QStringLiteral("Blue Lagoon"));
        // A null has an empty text whatever the field's type. QCOMPARE takes a null QString and an
        // empty one as equal, so this asks only that there is no text.
        for (const char *name : { "Country", "Discount", "Active", "Since", "Raw" }) {
            QVERIFY2(ds->isNull(at(name)), name);
            QCOMPARE(ds->asText(at(name)), QString());
        }
        // The first step reaches Reef Shop, the third and last record; only the second step goes
        // past it. There eof turns true and values read as null instead of repeating the last
        // record, until first() goes back to CustNo 1.
        ds->next();
        ds->next();
        QVERIFY(ds->eof());
        QVERIFY(ds->value(0).isNull());
        ds->first();
        QVERIFY(!ds->eof());
        QCOMPARE(ds->asInteger(at("CustNo")), 1);
        ds->close();
        QVERIFY(!ds->isActive());
    }

    void datesTheEngineCannotRead_data()
    {
        // Each row gives the text stored in a DATETIME column, the value expected back and its
        // display text. The first three rows can be read as a date and time; the last two cannot,
        // and must come back as the stored string.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // Milliseconds are kept, and they show in the text only when there are some: compare the
        // next row, which ends at the seconds.
        QTest::addRow("fraction") << "1995-01-02 13:45:10.250"
                                  << QVariant(QDateTime(QDate(1995, 1, 2), QTime(13, 45, 10, 250)))
                                  << "1995-01-02T13:45:10.250";
        QTest::addRow("ISO T") << "1995-01-02T13:45:10"
                               << QVariant(QDateTime(QDate(1995, 1, 2), QTime(13, 45, 10)))
                               << "1995-01-02T13:45:10";
        // A date alone counts as the start of that day, so the text gains a time that was not
        // stored.
        QTest::addRow("date only")
            << "1995-01-02" << QVariant(QDate(1995, 1, 2).startOfDay()) << "1995-01-02T00:00:00";
        // The form is right but February has no 30th day. The value must not become null or roll
        // over to March.
        QTest::addRow("no such day")
            << "1995-02-30 10:00:00" << QVariant(QStringLiteral("1995-02-30 10:00:00"))
            << "1995-02-30 10:00:00";
        QTest::addRow("free text") << "soon" << QVariant(QStringLiteral("soon")) << "soon";
    }

    void datesTheEngineCannotRead()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        // The table is made anew for each data row, so record one is always the row's own value.
        // That value is placed between single quotes as it is, so a data row must not contain a
        // single quote.
        session().execSql(QStringLiteral("OTHER"),
            { "DROP TABLE IF EXISTS STAMPS;", "CREATE TABLE STAMPS (S DATETIME);",
                "INSERT INTO STAMPS VALUES ('" + stored + "');" });
        auto ds = session().openTable(QStringLiteral("OTHER"), QStringLiteral("STAMPS"));
        QCOMPARE(ds->value(0), value);
        QCOMPARE(ds->asText(0), text);
    }

    void wallTimeInDaylightSavingGap()
    {
        // A null array means that TZ was not set, which differs from set but empty. The restoring
        // code below needs that difference to choose between unsetting and writing back.
        const QByteArray zone = qgetenv("TZ");
        // In Berlin the clocks went from 02:00 straight to 03:00 on 2021-03-28, so 02:30 never
        // occurred there. A conversion through local time would shift it or make it invalid; the
        // stored wall time must come back unchanged.
        qputenv("TZ", "Europe/Berlin");
        session().execSql(QStringLiteral("OTHER"),
            { "DROP TABLE IF EXISTS STAMPS;", "CREATE TABLE STAMPS (S DATETIME);",
                "INSERT INTO STAMPS VALUES ('2021-03-28 02:30:00');" });
        auto ds = session().openTable(QStringLiteral("OTHER"), QStringLiteral("STAMPS"));
        // The value is read while the zone is still in force, but checked only after TZ is
        // restored. A failing QVERIFY or QCOMPARE returns from the method, and would otherwise
        // leave Berlin set for the tests that follow.
        const QDateTime dt = ds->asDateTime(0);
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        QVERIFY(dt.isValid());
        QCOMPARE(dt.date(), QDate(2021, 3, 28));
        QCOMPARE(dt.time(), QTime(2, 30));
        QCOMPARE(ds->asText(0), QStringLiteral("2021-03-28T02:30:00"));
    }

    void countOfQueriesThatDoNotNest()
    {
        auto ds = session().openQuery(QStringLiteral("LITE"), { "PRAGMA table_info(CUSTOMER);" });
        QCOMPARE(ds->recordCount(), 20);
        // With no row to look at, the dataset is at its end from the start but still knows all 20
        // fields.
        auto empty = session().openQuery(
            QStringLiteral("LITE"), { "SELECT * FROM CUSTOMER WHERE CustNo < 0" });
        QVERIFY(empty->eof());
        QCOMPARE(empty->recordCount(), 0);
        QCOMPARE(empty->fieldCount(), 20);
    }

    // The message the user sees; what SQLite said, when it was SQLite; and the statement.
    void errorsCarryTheEngineText_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fromServer");
        QTest::addRow("unknown table")
            << QStringList { "SELECT * FROM NOWHERE" } << "no such table: NOWHERE" << true;
        QTest::addRow("unknown column")
            << QStringList { "SELECT Bogus FROM CUSTOMER" } << "no such column: Bogus" << true;
        QTest::addRow("syntax") << QStringList { "SELEC 1" } << "near \"SELEC\": syntax error"
                                << true;
        // From here on the engine itself raises the error, so fromServer is false and the server
        // message is expected to be empty.
        QTest::addRow("two statements") << QStringList { "SELECT 1;", "SELECT 2" }
                                        << "A query holds one statement only" << false;
        // The DELETE must be refused without taking effect: later tests still read the records of
        // CUSTOMER, and the last one counts three.
        QTest::addRow("no records") << QStringList { "DELETE FROM CUSTOMER" }
                                    << "The statement returns no records" << false;
        // A lone semicolon with blanks holds no statement and counts as empty.
        QTest::addRow("empty") << QStringList { " ;" } << "The query is empty" << false;
    }

    void errorsCarryTheEngineText()
    {
        QFETCH(QStringList, sql);
        QFETCH(QString, message);
        QFETCH(bool, fromServer);
        try {
            session().openQuery(QStringLiteral("LITE"), sql);
            QFAIL("no error");
        } catch (const EngineError &e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.serverMessage(), fromServer ? message : QString());
            // The statement is reported as the caller's lines joined by line breaks, so SELECT 1;
            // and SELECT 2 come back as two lines.
            QCOMPARE(e.statement(), sql.join(u'\n'));
        }
        // This part doesn't use the data row. It checks that execSql fills in the same error
        // details as openQuery.
        try {
            session().execSql(QStringLiteral("LITE"), { "UPDATE NOWHERE SET X = 1" });
            QFAIL("no error");
        } catch (const EngineError &e) {
            QCOMPARE(e.serverMessage(), QStringLiteral("no such table: NOWHERE"));
            QCOMPARE(e.statement(), QStringLiteral("UPDATE NOWHERE SET X = 1"));
        }
    }

    void tableThatCannotBeOpened()
    {
        try {
            session().fieldDefs(QStringLiteral("LITE"), QStringLiteral("MISSING"));
            QFAIL("an empty field list instead of an error");
        } catch (const EngineError &e) {
            QCOMPARE(e.message(), QStringLiteral("no such table: MISSING"));
        }
        QVERIFY_THROWS_EXCEPTION(
            EngineError, session().execSql(QStringLiteral("LITE"), { "UPDATE MISSING SET X = 1" }));
    }

    void statementValuesAreBoundNotSpliced()
    {
        // Pasted into a statement, this text would close its literal at the first quote, and the
        // rest would be read as SQL. As a bound value it must survive whole, with its line break,
        // double quotes and question mark.
        const QString hostile = QStringLiteral("x'); DROP TABLE CUSTOMER; --\nline \"2\" ?");
        session().execSql(QStringLiteral("OTHER"),
            { "CREATE TABLE STORE (Name VARCHAR(40), Body MEMO, Stamp DATETIME, Raw BLOB);" });
        // Four marks take the four values; the fifth stands in a comment and must not be counted.
        // The empty QVariant is stored as null, which isNull(2) confirms below.
        session().execSqlParams(QStringLiteral("OTHER"),
            { "INSERT INTO STORE VALUES (?, ?, ?, ?) -- a mark in a comment: ?" },
            { hostile, QStringLiteral("'?'"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)),
                QVariant() });
        // Only the mark after Name takes a value, since those in quotes are plain text. '?' = '?'
        // is true for every row, so the single record found depends on the whole text matching.
        auto ds = session().openQueryParams(QStringLiteral("OTHER"),
            { "SELECT Body, Stamp, Raw FROM STORE WHERE Name = ? AND '?' = '?'" }, { hostile });
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->asText(0), QStringLiteral("'?'"));
        QCOMPARE(ds->asText(1), QStringLiteral("2024-05-06T07:08:09"));
        QVERIFY(ds->isNull(2));
        QVERIFY(session().tableNames(QStringLiteral("LITE")).contains(QStringLiteral("CUSTOMER")));
        try {
            // The count of values must match the count of marks, and the message names both: one
            // mark against two values.
            session().execSqlParams(
                QStringLiteral("OTHER"), { "DELETE FROM STORE WHERE Name = ?" }, { hostile, 1 });
            QFAIL("two values for one mark");
        } catch (const EngineError &e) {
            QCOMPARE(e.message(), QStringLiteral("The statement takes 1 values, not 2"));
        }
    }

    void copyWithMappingAndLimit()
    {
        auto src = session().openTable(QStringLiteral("LITE"), QStringLiteral("CUSTOMER"));
        TCopyRequest req;
        req.database = QStringLiteral("OTHER");
        req.tableName = QStringLiteral("CUST2");
        // The new name stands left of the equals sign and the source field right of it; a name
        // alone keeps its own. Fields that are not listed are not copied.
        req.mapping = { "Name=Company", "Since", "Paid=Balance", "Picture=Raw" };
        req.recordLimit = 2;
        QStringList reports;
        // Returning true lets the copy go on; returning false ends it with EngineAborted, as later
        // tests do. The percentage is measured against the limit of 2 and not the 3 records in the
        // table, so two records make 100.
        const qint64 n = session().copyTable(*src, req, [&reports](qint16 pct, const QString &m) {
            reports.append(QString::number(pct) + u' ' + m);
            return true;
        });
        QCOMPARE(n, 2);
        // A table's count is known: the limit is the whole.
        QCOMPARE(reports, QStringList({ "0 Records copied: 0", "100 Records copied: 2" }));
        // The new columns keep the type and size of their source fields under the new names: Name
        // is still a string of 30.
        QCOMPARE(session().fieldDefs(QStringLiteral("OTHER"), QStringLiteral("CUST2")),
            QList<TFieldDef>({ { "Name", ftString, 30 }, { "Since", ftDate, 0 },
                { "Paid", ftCurrency, 0 }, { "Picture", ftBlob, 0 } }));
        auto back = session().openTable(QStringLiteral("OTHER"), QStringLiteral("CUST2"));
        QCOMPARE(back->recordCount(), 2);
        QCOMPARE(back->value(0), QVariant(QStringLiteral("Kauri Divers")));
        QCOMPARE(back->value(1), QVariant(QDate(1994, 3, 7)));
        QCOMPARE(back->value(2), QVariant(100.25));
        QCOMPARE(back->value(3), QVariant(QByteArray("\x00\xff", 2)));
        back->next();
        QCOMPARE(back->value(0), QVariant(QStringLiteral("Blue Lagoon")));
        // The second record had only Company set, and its nulls must arrive as nulls, not as zeros
        // or empty values.
        for (int i = 1; i < 4; ++i)
            QVERIFY(back->isNull(i));
    }

    void copyReplacesTheTableItsQueryReads_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("abort");
        QTest::addColumn<QStringList>("expected"); // the table's rows afterwards
        const QStringList all { "1 one", "2 two", "3 three" };
        // A limit of 0 means no limit, so all three rows are copied. The query adds 1 to N, which
        // tells the new rows from the old: 1 one becomes 2 one.
        QTest::addRow("to the end")
            << qint64(0) << false << QStringList { "2 one", "3 two", "4 three" };
        // The source's statement is still reading when the limit is reached.
        QTest::addRow("to the limit") << qint64(2) << false << QStringList { "2 one", "3 two" };
        QTest::addRow("aborted") << qint64(0) << true << all;
    }

    void copyReplacesTheTableItsQueryReads()
    {
        QFETCH(qint64, limit);
        QFETCH(bool, abort);
        QFETCH(QStringList, expected);
        // The view and the table are built again for each data row, because the run before has
        // replaced the table's contents. The expected lists rely on these three starting rows.
        session().execSql(QStringLiteral("OTHER"),
            { "DROP VIEW IF EXISTS REPLVIEW; DROP TABLE IF EXISTS REPL;",
                "CREATE TABLE REPL (N INTEGER, Name VARCHAR(10));",
                "INSERT INTO REPL VALUES (1, 'one'), (2, 'two'), (3, 'three');",
                "CREATE VIEW REPLVIEW AS SELECT N || ' ' || Name AS Line FROM REPL ORDER BY N;" });
        // The copy goes into the very table this query reads, so the old rows must stay readable
        // until the source has been read.
        auto src = session().openQuery(
            QStringLiteral("OTHER"), { "SELECT N + 1 AS N, Name FROM REPL ORDER BY N" });
        TCopyRequest req;
        req.database = QStringLiteral("OTHER");
        req.tableName = QStringLiteral("REPL");
        req.recordLimit = limit;
        // For the abort case only a message ending in 0 is let through. The opening report,
        // Records copied: 0, passes and the next one stops the copy, when records have already
        // been written.
        const TProgressCallback progress
            = [abort](qint16, const QString &m) { return !abort || m.endsWith(u'0'); };
        if (abort) {
            QVERIFY_THROWS_EXCEPTION(EngineAborted, session().copyTable(*src, req, progress));
        } else {
            // The expected list has one line per copied row, so its size is also the expected
            // count: 3 without a limit, 2 with it.
            QCOMPARE(session().copyTable(*src, req, progress), expected.size());
            QVERIFY(src->isActive());
            // The source stands at its end even when the limit stopped the copy at two of its
            // three rows.
            QVERIFY(src->eof());
        }
        // A view over the table reads the new one.
        auto view = session().openTable(QStringLiteral("OTHER"), QStringLiteral("REPLVIEW"));
        QStringList lines;
        for (; !view->eof(); view->next())
            lines.append(view->asText(0));
        QCOMPARE(lines, expected);
        const QStringList tables = session().tableNames(QStringLiteral("OTHER"));
        // No table with this text in its name may be left behind, whether the copy finished or was
        // aborted.
        QVERIFY2(tables.filter(QStringLiteral("vrzt")).isEmpty(), qPrintable(tables.join(u' ')));
        // The finished source runs again, on whichever table is there now.
        src->first();
        // The query adds 1 to what the table holds now. After an abort the first N is still 1 and
        // gives 2; after a copy it is 2 and gives 3.
        QCOMPARE(src->asInteger(0), abort ? 2 : 3);
    }

    void queryOverTwoAliases()
    {
        // With no alias passed, the databases come from the references inside the statement, each
        // written as alias and table between colons; the alias may be in lower case. CUST2 has
        // only the first two customers, so the join gives two records and Reef Shop drops out.
        auto ds = session().openQuery(QString(),
            { "SELECT T1.\"Company\", T2.\"Since\"",
                "FROM \":LITE:CUSTOMER\" T1, \":other:CUST2\" T2",
                "WHERE T1.\"Company\" = T2.\"Name\" ORDER BY T1.\"CustNo\"" });
        QCOMPARE(ds->recordCount(), 2);
        QCOMPARE(ds->field(1).def, (TFieldDef { "Since", ftDate, 0 }));
        QCOMPARE(ds->asText(0), QStringLiteral("Kauri Divers"));
        QCOMPARE(ds->value(1), QVariant(QDate(1994, 3, 7)));
        ds->next();
        QCOMPARE(ds->asText(0), QStringLiteral("Blue Lagoon"));
        QVERIFY(ds->isNull(1));

        // A reference written inside a constant is text, and names no alias.
        auto text = session().openQuery(QString(),
            { "SELECT ':NOPE:T', '\":NOPE:T\"' FROM \":LITE:CUSTOMER\" WHERE \"CustNo\" = 1" });
        QCOMPARE(text->asText(0), QStringLiteral(":NOPE:T"));
        QCOMPARE(text->asText(1), QStringLiteral("\":NOPE:T\""));

        QVERIFY_THROWS_EXCEPTION(
            EngineError, session().openQuery(QString(), { "SELECT * FROM \":NOPE:CUSTOMER\"" }));
        // An alias whose file is missing is an error, and no empty file is made for it.
        session().addSessionAlias(
            { QStringLiteral("GONE"), AliasType::Sqlite, QStringLiteral("SQLITE"),
                { { QStringLiteral("DATABASE"), m_dir.filePath("gone.db") } }, false });
        QVERIFY_THROWS_EXCEPTION(EngineError,
            session().openQuery(
                QString(), { "SELECT * FROM \":GONE:T\" a, \":LITE:CUSTOMER\" b" }));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("gone.db"))));
        // Neither an alias nor a reference names a database here, so there is nothing to run even
        // this plain statement on.
        QVERIFY_THROWS_EXCEPTION(EngineError, session().openQuery(QString(), { "SELECT 1" }));
    }

    void copyErrorsAndAbortsKeepNothing()
    {
        session().execSql(QStringLiteral("OTHER"),
            { "CREATE TABLE KEEP (A INTEGER);", "INSERT INTO KEEP VALUES (7);" });
        auto src = session().openTable(QStringLiteral("LITE"), QStringLiteral("CUSTOMER"));
        TCopyRequest req;
        req.database = QStringLiteral("OTHER");
        req.tableName = QStringLiteral("KEEP");
        // The callback refuses the very first report, so the copy ends before it gets under way.
        QVERIFY_THROWS_EXCEPTION(EngineAborted,
            session().copyTable(*src, req, [](qint16, const QString &) { return false; }));
        // The replaced table is back as it was, and an aborted new table does not exist.
        auto keep = session().openTable(QStringLiteral("OTHER"), QStringLiteral("KEEP"));
        // A copy of CUSTOMER would have 20 fields, so a single field shows that this is the old
        // table.
        QCOMPARE(keep->fieldCount(), 1);
        QCOMPARE(keep->asInteger(0), 7);

        req.tableName = QStringLiteral("NEWONE");
        src->first();
        // The abort comes only at the report for the third record, when all of CUSTOMER has been
        // copied. Even a table with all its rows must vanish if the copy isn't allowed to finish.
        QVERIFY_THROWS_EXCEPTION(EngineAborted,
            session().copyTable(*src, req,
                [](qint16, const QString &m) { return !m.endsWith(QLatin1String(": 3")); }));
        QVERIFY(!session().tableNames(QStringLiteral("OTHER")).contains(QStringLiteral("NEWONE")));

        // A table that cannot be made (two columns of one name) leaves no transaction open:
        // what runs next is committed, as another connection sees.
        req.tableName = QStringLiteral("TWICE");
        req.mapping = { "A=Company", "A=Country" };
        QVERIFY_THROWS_EXCEPTION(EngineError, session().copyTable(*src, req));
        session().execSql(QStringLiteral("OTHER"), { "CREATE TABLE AFTERFAIL (X INTEGER);" });
        {
            // The inner block ends this second session before the remaining copies run.
            TEngineSession other(m_dir.filePath(QStringLiteral("aliases.ini")), m_prompt);
            QVERIFY(
                other.tableNames(QStringLiteral("OTHER")).contains(QStringLiteral("AFTERFAIL")));
        }

        req.mapping = { "X=NoSuchField" };
        QVERIFY_THROWS_EXCEPTION(EngineError, session().copyTable(*src, req));
        // The bad mapping has to go, or the next error could come from it and not from the table
        // name.
        req.mapping.clear();
        req.database = QStringLiteral("LITE");
        // This names the source table itself, in other letter case, which is the same table to
        // SQLite. Copying a table onto itself is refused, unlike replacing a table that a query
        // reads, and the final count shows that its three records are still there.
        req.tableName = QStringLiteral("customer");
        QVERIFY_THROWS_EXCEPTION(EngineError, session().copyTable(*src, req));
        QCOMPARE(
            session().openTable(QStringLiteral("LITE"), QStringLiteral("CUSTOMER"))->recordCount(),
            3);
    }
};

// The guiless form creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSqliteEngine)
#include "tst_sqliteengine.moc"
