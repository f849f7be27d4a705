/*
 * Runs the engine against a PostgreSQL server: table lists, field types, values, streamed results,
 * server errors, copies, bound values, lost connections and passwords. initTestCase makes the
 * h3_engine database afresh, with settings that differ from the server's defaults, and writes a
 * catalogue with the aliases PG and LITE. Most slots share m_session and the tables made so far,
 * so their order counts: queryOverSqliteAndPostgres reads what the copy slot before it left, and
 * the password slots still expect alltypes with its two records. Tests of passwords build
 * sessions, catalogues and prompts of their own.
 */
#include "engine/session.h"
#include "pgfixture.h"
#include "scriptedprompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Against the PostgreSQL test server, in a database of these tests' own, with a SQLite file
// beside it for copies in both directions.
class TestPgEngine : public QObject
{
    Q_OBJECT

    PgFixture m_pg;
    QTemporaryDir m_dir;
    QString m_catalog;
    ScriptedPrompt m_prompt;
    // Declared after the prompt it is given and the directory with its files, so it is destroyed
    // ahead of them.
    std::unique_ptr<TEngineSession> m_session;

    TEngineSession &session() { return *m_session; }

    // Gives the lines of one catalogue section. extra follows USER and so belongs to the same
    // section, as PASSFILE does below. No password is put in, so a user who needs one depends on
    // the prompt or on a password file.
    QStringList pgAlias(
        const QString &name, const QString &user, const QStringList &extra = {}) const
    {
        return QStringList { "[" + name + "]", "TYPE=POSTGRESQL", "HOST=" + m_pg.host(),
            "PORT=" + QString::number(m_pg.port()), "DATABASE=h3_engine", "USER=" + user }
        + extra;
    }

    // An alias as passwordUser whose password libpq reads from DIR/pgpass; returns the path
    // of the alias catalogue.
    QString writePassfileCatalog(const QTemporaryDir &dir) const
    {
        const QString passfile = dir.filePath(QStringLiteral("pgpass"));
        QFile pass(passfile);
        // QVERIFY returns without a value and cannot be used in a function that returns a QString,
        // so a failure here ends the program.
        if (!pass.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(passfile));
        // The libpq format is host:port:database:user:password, and the * stands for any database.
        pass.write(QStringLiteral("%1:%2:*:%3:%4\n")
                       .arg(m_pg.host())
                       .arg(m_pg.port())
                       .arg(m_pg.passwordUser(), m_pg.password())
                       .toUtf8());
        // On Unix, libpq ignores a password file that its group or others may read.
        pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QString catalog = dir.filePath(QStringLiteral("aliases.ini"));
        QFile f(catalog);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(catalog));
        f.write(pgAlias(QStringLiteral("PW"), m_pg.passwordUser(), { "PASSFILE=" + passfile })
                    .join(u'\n')
                    .toUtf8());
        // Both files are closed, and so written out, when their QFile objects go out of scope
        // here. A session may be built on the path only after the return.
        return catalog;
    }

    // Takes the current record as typed values, not as texts, and leaves the dataset where it
    // stands.
    static QVariantList row(TDataset &ds)
    {
        QVariantList values;
        for (int i = 0; i < ds.fieldCount(); ++i)
            values.append(ds.value(i));
        return values;
    }

private Q_SLOTS:
    void initTestCase()
    {
        VRZT_REQUIRE_POSTGRES(m_pg);
        // psql gives back the error text, so an empty result means success. The statements run
        // from the postgres database, because a server does not drop the database one is connected
        // to. Dropping first lets the tests run again after an earlier run left its database
        // behind.
        QCOMPARE(m_pg.psql({ "DROP DATABASE IF EXISTS h3_engine", "CREATE DATABASE h3_engine",
                               // Server settings that would change how values are written.
                               "ALTER DATABASE h3_engine SET bytea_output = 'escape'",
                               "ALTER DATABASE h3_engine SET extra_float_digits = 0",
                               "ALTER DATABASE h3_engine SET DateStyle = 'SQL, DMY'",
                               "ALTER DATABASE h3_engine SET IntervalStyle = 'postgres_verbose'",
                               "ALTER DATABASE h3_engine SET search_path = public, onpath" },
                     QStringLiteral("postgres")),
            QString());
        // Settings made with ALTER DATABASE hold for connections opened afterwards, as this second
        // call does. The first INSERT gives 23 values for 24 columns, so sr takes 1 from its
        // sequence; the second leaves everything but sr NULL.
        QCOMPARE(
            m_pg.psql(
                { "CREATE TABLE alltypes (i2 smallint, i4 integer, i8 bigint,"
                  " num numeric(10,2), numplain numeric, f4 real, f8 double precision,"
                  " m money, t text, vc varchar(25), vcu varchar, c char(3), b bytea,"
                  " bo boolean, d date, tm time, tmtz timetz, ts timestamp,"
                  " tstz timestamptz, iv interval, u uuid, j json, jb jsonb,"
                  " sr serial)",
                    "INSERT INTO alltypes VALUES (-2, 40000, 9007199254740993, 1234.56,"
                    " 0.125, 1.5, 0.30000000000000004, 12.34, E'tab\\there\\nnext', 'Kauri Divers',"
                    " 'plain', 'ab', '\\x00ff', true, '1994-03-07', '08:30:15.25',"
                    " '08:30:00+02', '1995-01-02 13:45:10', '2020-05-01 10:00:00+02',"
                    " '1 day 02:00', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '{\"a\":1}',"
                    " '[1]')",
                    "INSERT INTO alltypes (sr) VALUES (DEFAULT)",
                    "CREATE VIEW bigones AS SELECT i4 FROM alltypes", "CREATE SCHEMA side",
                    "CREATE TABLE side.extra (x integer)",
                    // on the search path, but not public
                    "CREATE SCHEMA onpath", "CREATE TABLE onpath.mine (x integer)",
                    "GRANT SELECT ON alltypes TO " + m_pg.passwordUser() },
                QStringLiteral("h3_engine")),
            QString());

        m_catalog = m_dir.filePath(QStringLiteral("aliases.ini"));
        QFile f(m_catalog);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QStringList lines = pgAlias(QStringLiteral("PG"), m_pg.user())
            + QStringList { "[LITE]", "TYPE=SQLITE", "DATABASE=lite.db", "CREATE=TRUE" };
        f.write(lines.join(u'\n').toUtf8());
        // The session reads this file when it is built, so the text has to be written out first.
        f.close();
        m_session = std::make_unique<TEngineSession>(m_catalog, m_prompt);
    }

    void tablesWithAndWithoutSystemTables()
    {
        const QStringList user = session().tableNames(QStringLiteral("PG"));
        // Tables in public appear by their bare names and the others with their schema, even
        // onpath.mine, which the search path would find without it. The view is listed too.
        QCOMPARE(user, QStringList({ "alltypes", "bigones", "onpath.mine", "side.extra" }));
        // With true the system tables come as well, those of pg_catalog by bare name and those of
        // information_schema with the schema.
        const QStringList all = session().tableNames(QStringLiteral("PG"), true);
        QVERIFY(all.contains(QStringLiteral("pg_class")));
        QVERIFY(all.contains(QStringLiteral("information_schema.tables")));
        QVERIFY(all.contains(QStringLiteral("alltypes")));
        QCOMPARE(session().fieldDefs(QStringLiteral("PG"), QStringLiteral("side.extra")),
            QList<TFieldDef>({ { "x", ftInteger, 0 } }));
    }

    void fieldTypesOfEveryMappedType()
    {
        // The third value depends on the type: the scale for ftBCD, so numeric(10,2) gives 2, and
        // the length for ftString, so varchar(25) gives 25. It is 0 where the column declares
        // none. A uuid has 36 because that is the length of its text form.
        const QList<TFieldDef> expected = {
            { "i2", ftSmallint, 0 },
            { "i4", ftInteger, 0 },
            { "i8", ftInteger, 0 },
            { "num", ftBCD, 2 },
            { "numplain", ftBCD, 0 },
            { "f4", ftFloat, 0 },
            { "f8", ftFloat, 0 },
            { "m", ftCurrency, 0 },
            { "t", ftMemo, 0 },
            { "vc", ftString, 25 },
            { "vcu", ftString, 0 },
            { "c", ftString, 3 },
            { "b", ftBlob, 0 },
            { "bo", ftBoolean, 0 },
            { "d", ftDate, 0 },
            { "tm", ftTime, 0 },
            { "tmtz", ftTime, 0 },
            { "ts", ftDateTime, 0 },
            { "tstz", ftDateTime, 0 },
            { "iv", ftString, 0 },
            { "u", ftString, 36 },
            { "j", ftMemo, 0 },
            { "jb", ftMemo, 0 },
            { "sr", ftInteger, 0 },
        };
        QCOMPARE(session().fieldDefs(QStringLiteral("PG"), QStringLiteral("alltypes")), expected);
        // An unquoted name resolves as the server resolves it.
        QCOMPARE(session().fieldDefs(QStringLiteral("PG"), QStringLiteral("ALLTYPES")), expected);
        // An open dataset has to describe its fields exactly as fieldDefs does, in the same order.
        auto ds = session().openTable(QStringLiteral("PG"), QStringLiteral("alltypes"));
        QCOMPARE(ds->fieldCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(ds->field(i).def, expected.at(i));
    }

    void valuesAndNulls()
    {
        auto ds = session().openTable(QStringLiteral("PG"), QStringLiteral("alltypes"));
        QCOMPARE(ds->recordCount(), 2); // before the first record is read
        // Looking fields up by name keeps the checks apart from the order of the columns.
        auto at = [&ds](const char *name) { return ds->fieldIndex(QLatin1String(name)); };
        QCOMPARE(ds->value(at("i2")), QVariant(qlonglong(-2)));
        // This is 2^53 + 1, which a double cannot hold; on the way through one it would come out
        // as 9007199254740992.
        QCOMPARE(ds->value(at("i8")), QVariant(qlonglong(9007199254740993)));
        QCOMPARE(ds->value(at("num")), QVariant(QStringLiteral("1234.56")));
        // The sum is 0.30000000000000004, which takes 17 digits. The database is set to
        // extra_float_digits = 0, under which the server would write 0.3, so the engine's
        // connection has to ask for more.
        QCOMPARE(ds->value(at("f8")), QVariant(0.1 + 0.2));
        QCOMPARE(ds->value(at("m")), QVariant(QStringLiteral("12.34")));
        QCOMPARE(ds->asText(at("t")), QStringLiteral("tab\there\nnext"));
        // char(3) pads the two letters with a blank, which is kept.
        QCOMPARE(ds->asText(at("c")), QStringLiteral("ab "));
        // The length is given because the first byte is zero, where a plain C string would end.
        // The bytes must also arrive intact although the database is set to the escape format.
        QCOMPARE(ds->value(at("b")), QVariant(QByteArray("\x00\xff", 2)));
        QCOMPARE(ds->value(at("bo")), QVariant(true));
        QCOMPARE(ds->value(at("d")), QVariant(QDate(1994, 3, 7)));
        // The fraction .25 is 250 milliseconds.
        QCOMPARE(ds->value(at("tm")), QVariant(QTime(8, 30, 15, 250)));
        // The offset +02 is dropped and the time is kept as written, not converted.
        QCOMPARE(ds->value(at("tmtz")), QVariant(QTime(8, 30)));
        QCOMPARE(ds->asDateTime(at("ts")), QDateTime(QDate(1995, 1, 2), QTime(13, 45, 10)));
        QCOMPARE(ds->asText(at("ts")), QStringLiteral("1995-01-02T13:45:10"));
        QCOMPARE(ds->asText(at("tm")), QStringLiteral("08:30:15.25"));
        QCOMPARE(ds->asText(at("d")), QStringLiteral("1994-03-07"));
        // Compared in UTC, so the time zone of the machine does not matter: 10:00 at +02 is 08:00.
        QCOMPARE(
            ds->asDateTime(at("tstz")).toUTC(), QDateTime(QDate(2020, 5, 1), QTime(8, 0), Qt::UTC));
        // The ISO 8601 form of one day and two hours, although the database is set to
        // postgres_verbose.
        QCOMPARE(ds->asText(at("iv")), QStringLiteral("P1DT2H"));
        QCOMPARE(ds->asText(at("u")), QStringLiteral("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"));
        QCOMPARE(ds->asText(at("j")), QStringLiteral("{\"a\":1}"));
        ds->next();
        QVERIFY(!ds->eof());
        // Every field but the last, sr, is NULL in the second record.
        for (int i = 0; i < ds->fieldCount() - 1; ++i)
            QVERIFY2(ds->isNull(i), qPrintable(ds->field(i).def.name));
        QCOMPARE(ds->asInteger(at("sr")), 2);
        ds->next();
        QVERIFY(ds->eof());
    }

    // Rows stream as COPY text, whose escapes and NULL marks are read back as the values.
    void copyTextEscapes()
    {
        // The text passes two levels of escapes: C++ turns four backslashes into two, and the E
        // string turns those into one. \013 is octal for the vertical tab, which C++ writes as \v.
        auto ds = session().openQuery(QStringLiteral("PG"),
            { "SELECT E'back\\\\slash\\r\\b\\f\\013\\t\\n' AS t, NULL::text AS n, '' AS e,"
              " '\\N' AS mark" });
        QCOMPARE(ds->asText(0), QStringLiteral("back\\slash\r\b\f\v\t\n"));
        // In COPY text a NULL is a bare \N, an empty text is nothing at all, and a text that reads
        // \N has its backslash doubled. The three must stay apart.
        QVERIFY(ds->isNull(1));
        QVERIFY(!ds->isNull(2));
        QCOMPARE(ds->asText(2), QString());
        QCOMPARE(ds->asText(3), QStringLiteral("\\N"));
    }

    // Fields of every length up to past two words: the tab search reads a line in words, the
    // last one ending with the line.
    void copyFieldsOfEveryLength()
    {
        QStringList columns;
        // Field n is n letters and one digit, so the lengths run from 1 to 18. The digit tells
        // neighbours apart: field 12 ends in 2, field 13 in 3.
        for (int n = 0; n <= 17; ++n)
            columns << QStringLiteral("repeat('x', %1) || '%2'").arg(n).arg(n % 10);
        // The first 18 fields take 171 characters and their tabs 18 more, so the line is 189 to
        // 198 long. Ten lengths in a row cover every remainder of a division by eight. With 0 the
        // last field is empty and the line ends with a tab.
        for (int last = 0; last <= 9; ++last) {
            auto ds = session().openQuery(QStringLiteral("PG"),
                { "SELECT " + columns.join(u',') + ", repeat('y', " + QString::number(last)
                    + ")" });
            for (int n = 0; n <= 17; ++n)
                QCOMPARE(ds->asText(n), QString(n, u'x') + QString::number(n % 10));
            QCOMPARE(ds->asText(18), QString(last, u'y'));
        }
    }

    void largeResultsStream()
    {
        auto ds = session().openQuery(QStringLiteral("PG"),
            { "SELECT g, 'row ' || g AS label", "FROM generate_series(1, 10000) g",
                "ORDER BY g;" });
        // The count has to be right before the records have been read.
        QCOMPARE(ds->recordCount(), 10000);
        qint64 n = 0, sum = 0;
        for (; !ds->eof(); ds->next()) {
            ++n;
            sum += ds->asInteger(0);
            if (n == 4321)
                QCOMPARE(ds->asText(1), QStringLiteral("row 4321"));
        }
        QCOMPARE(n, 10000);
        // 10000 * 10001 / 2. Together with the count it shows a record that is lost, doubled or
        // misread at the seam between two batches.
        QCOMPARE(sum, 50005000);
        // After the end has been reached, first() has to bring the records back from the start.
        ds->first();
        QCOMPARE(ds->asInteger(0), 1);
        // An error in a later batch reaches the reader when it gets there.
        auto failing = session().openQuery(
            QStringLiteral("PG"), { "SELECT 1 / (g - 9000) FROM generate_series(1, 10000) g" });
        try {
            while (!failing->eof())
                failing->next();
            QFAIL("the division by zero went unnoticed");
        } catch (const EngineError &e) {
            QCOMPARE(e.message().section(u'\n', 0, 0), QStringLiteral("ERROR:  division by zero"));
        }
        failing.reset();
        // A dataset closed early stops the server instead of reading the rest (a hundred
        // million rows here), and its connection serves the next query.
        auto huge = session().openQuery(QStringLiteral("PG"),
            { "SELECT a.g FROM generate_series(1, 10000) a(g), generate_series(1, 10000) b(g)" });
        QCOMPARE(huge->asInteger(0), 1);
        huge.reset();
        QCOMPARE(session().openQuery(QStringLiteral("PG"), { "SELECT 3" })->asInteger(0), 3);
        // Statements other than SELECT that return records.
        auto show = session().openQuery(QStringLiteral("PG"), { "SHOW DateStyle" });
        // The database is set to 'SQL, DMY', so this value shows that the engine's connection sets
        // its own date style.
        QCOMPARE(show->asText(0), QStringLiteral("ISO, YMD"));
        QCOMPARE(show->recordCount(), 1);
    }

    void errorsCarryTheServerText_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("message");
        QTest::addRow("unknown table") << QStringList { "SELECT * FROM nowhere" }
                                       << "ERROR:  relation \"nowhere\" does not exist";
        QTest::addRow("unknown column") << QStringList { "SELECT bogus FROM alltypes" }
                                        << "ERROR:  column \"bogus\" does not exist";
        // SQLite would take an unknown name in double quotes for a text, so a condition that works
        // there is an error here.
        QTest::addRow("double-quoted text is an identifier")
            << QStringList { "SELECT * FROM alltypes WHERE vc = \"Paris\"" }
            << "ERROR:  column \"Paris\" does not exist";
        QTest::addRow("syntax") << QStringList { "SELEC 1" }
                                << "ERROR:  syntax error at or near \"SELEC\"";
        // The statement has to be refused without taking effect: later tests still count two
        // records in alltypes.
        QTest::addRow("no records")
            << QStringList { "DELETE FROM alltypes" } << "The statement returns no records";
    }

    void errorsCarryTheServerText()
    {
        QFETCH(QStringList, sql);
        QFETCH(QString, message);
        try {
            session().openQuery(QStringLiteral("PG"), sql);
            QFAIL("no error");
        } catch (const EngineError &e) {
            // Only the first line is compared, as the server may add others, such as the place of
            // a syntax error.
            QCOMPARE(e.message().section(u'\n', 0, 0), message);
            // The server's own text, where the server refused it.
            const bool fromServer = message.startsWith(QLatin1String("ERROR:"));
            // serverMessage stays empty for an error of the engine's own, which tells the two
            // kinds apart.
            QCOMPARE(e.serverMessage(), fromServer ? e.message() : QString());
            QCOMPARE(e.statement(), sql.join(u'\n'));
        }
        // The connection is still good afterwards.
        QCOMPARE(session().openQuery(QStringLiteral("PG"), { "SELECT 1" })->asInteger(0), 1);
    }

    // fieldDefs, openTable and execSql each have to report a missing table. For fieldDefs the text
    // is checked too, as an empty list would look like a table without fields.
    void tableThatCannotBeOpened()
    {
        try {
            session().fieldDefs(QStringLiteral("PG"), QStringLiteral("missing"));
            QFAIL("an empty field list instead of an error");
        } catch (const EngineError &e) {
            QCOMPARE(e.message().section(u'\n', 0, 0),
                QStringLiteral("ERROR:  relation \"missing\" does not exist"));
        }
        QVERIFY_THROWS_EXCEPTION(
            EngineError, session().openTable(QStringLiteral("PG"), QStringLiteral("missing")));
        QVERIFY_THROWS_EXCEPTION(
            EngineError, session().execSql(QStringLiteral("PG"), { "UPDATE missing SET x = 1" }));
    }

    void copyFromSqliteToPostgresAndBack()
    {
        // One record has a value in every field, with a Qty beyond 32 bits and a tab, a line break
        // and a backslash in Notes. The next is all NULL, and the third is there for the limit of
        // 2 to leave out.
        session().execSql(QStringLiteral("LITE"),
            { "CREATE TABLE SRC (Name VARCHAR(20), Qty INTEGER, Small SMALLINT,",
                " Ok BOOLEAN, Ratio DOUBLE, Paid MONEY, Price NUMERIC(10,2),",
                " Sold DATE, Opens TIME, Stamp DATETIME, Pic BLOB, Notes CLOB);",
                "INSERT INTO SRC VALUES ('Kauri', 5000000000, 7, 1, 0.5, 12.5, 19.99,",
                " '1994-03-07', '08:30:00', '1995-01-02 13:45:10', x'0102',",
                " 'line 1\nline\\2\t');", "INSERT INTO SRC (Name) VALUES (NULL);",
                "INSERT INTO SRC (Name) VALUES ('third');" });
        auto src = session().openTable(QStringLiteral("LITE"), QStringLiteral("SRC"));
        TCopyRequest req;
        req.database = QStringLiteral("PG");
        req.tableName = QStringLiteral("Copied");
        // The mapping names all twelve fields in their own order and renames only Pic.
        req.mapping = { "Name", "Qty", "Small", "Ok", "Ratio", "Paid", "Price", "Sold", "Opens",
            "Stamp", "Picture=Pic", "Notes" };
        req.recordLimit = 2;
        QCOMPARE(session().copyTable(*src, req), 2);

        // An unquoted name is folded as SQL folds it.
        QVERIFY(session().tableNames(QStringLiteral("PG")).contains(QStringLiteral("copied")));
        QList<TFieldDef> expected = src->fieldCount() ? QList<TFieldDef>() : QList<TFieldDef>();
        for (int i = 0; i < src->fieldCount(); ++i)
            expected.append(src->field(i).def);
        // Entry 10 is Pic under its new name. Entry 11 is Notes, whose CLOB becomes a text column
        // and is therefore expected as a memo.
        expected[10].name = QStringLiteral("Picture");
        expected[11].type = ftMemo;
        QCOMPARE(session().fieldDefs(QStringLiteral("PG"), QStringLiteral("Copied")), expected);

        auto pg = session().openTable(QStringLiteral("PG"), QStringLiteral("copied"));
        QCOMPARE(pg->recordCount(), 2);
        TCopyRequest back;
        back.database = QStringLiteral("LITE");
        back.tableName = QStringLiteral("BACK");
        QCOMPARE(session().copyTable(*pg, back), 2);
        // The copy back into SQLite has to keep every type, length and scale that the PostgreSQL
        // table reported.
        QCOMPARE(session().fieldDefs(QStringLiteral("LITE"), QStringLiteral("BACK")), expected);

        // The copy has moved src on, so it goes back to the start to be compared record by record
        // with the table that made the round trip.
        src->first();
        auto again = session().openTable(QStringLiteral("LITE"), QStringLiteral("BACK"));
        for (int r = 0; r < 2; ++r) {
            const QVariantList a = row(*src), b = row(*again);
            for (int i = 0; i < a.size(); ++i)
                QCOMPARE(b.at(i), a.at(i));
            src->next();
            again->next();
        }
        // Only two records may have come back; the third was cut off by the limit of the first
        // copy.
        QVERIFY(again->eof());
    }

    void queryOverSqliteAndPostgres()
    {
        // The call names no alias; each table carries its own, in the form ":ALIAS:table", so a
        // single statement joins two databases.
        auto ds = session().openQuery(QString(),
            { "SELECT L.\"Name\", P.\"Qty\", P.\"Stamp\" FROM \":LITE:SRC\" L",
                "JOIN \":PG:copied\" P ON L.\"Name\" = P.\"Name\"" });
        // Only Kauri is in both tables. Both also hold a record with a NULL name, but NULL = NULL
        // is not true and joins nothing, and "third" was not copied.
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->asText(0), QStringLiteral("Kauri"));
        // The value exceeds 32 bits and has to pass through the join whole.
        QCOMPARE(ds->asInteger(1), 5000000000);
        QCOMPARE(ds->field(2).def.type, int(ftDateTime));
        QCOMPARE(ds->asText(2), QStringLiteral("1995-01-02T13:45:10"));
    }

    void copiesKeepEveryDigit()
    {
        // The number has 19 digits, more than a double keeps, and the time has microseconds, where
        // a QDateTime stops at milliseconds. A copy that went through either type would lose the
        // end of the value.
        session().execSql(QStringLiteral("PG"),
            { "CREATE TABLE wide (n numeric(38,2), t timestamp);",
                "INSERT INTO wide VALUES (12345678901234567.89, '2020-01-02 03:04:05.123456'),"
                " (NULL, NULL);" });
        auto src = session().openTable(QStringLiteral("PG"), QStringLiteral("wide"));
        TCopyRequest req;
        req.database = QStringLiteral("PG");
        req.tableName = QStringLiteral("wide_copy");
        QCOMPARE(session().copyTable(*src, req), 2);
        // The casts let the server write out what it has stored, so the engine's own reading of
        // numbers and times cannot hide a loss. NULL sorts last in ascending order, which makes
        // the empty record the second one.
        auto back = session().openQuery(QStringLiteral("PG"),
            { "SELECT n::text, n IS NULL, t::text FROM wide_copy ORDER BY n" });
        QCOMPARE(back->asText(0), QStringLiteral("12345678901234567.89"));
        QCOMPARE(back->asText(2), QStringLiteral("2020-01-02 03:04:05.123456"));
        back->next();
        QCOMPARE(back->asText(1), QStringLiteral("True"));

        // The same microseconds, this time coming from SQLite.
        session().execSql(QStringLiteral("LITE"),
            { "CREATE TABLE FINE (T DATETIME);",
                "INSERT INTO FINE VALUES ('2020-01-02 03:04:05.123456');" });
        auto fine = session().openTable(QStringLiteral("LITE"), QStringLiteral("FINE"));
        req.tableName = QStringLiteral("fine");
        QCOMPARE(session().copyTable(*fine, req), 1);
        // The column is quoted because the copy keeps the case of field names, while the table
        // name is folded.
        QCOMPARE(session()
                     .openQuery(QStringLiteral("PG"), { "SELECT \"T\"::text FROM fine" })
                     ->asText(0),
            QStringLiteral("2020-01-02 03:04:05.123456"));
    }

    void abortedOrFailedCopyLeavesNoTable()
    {
        auto src = session().openTable(QStringLiteral("PG"), QStringLiteral("alltypes"));
        TCopyRequest req;
        req.database = QStringLiteral("PG");
        req.tableName = QStringLiteral("half");
        // alltypes holds two records, so the copy is stopped at its last one, when the new table
        // has been started.
        QVERIFY_THROWS_EXCEPTION(EngineAborted,
            session().copyTable(*src, req,
                [](qint16, const QString &m) { return !m.endsWith(QLatin1String(": 2")); }));
        QVERIFY(!session().tableNames(QStringLiteral("PG")).contains(QStringLiteral("half")));

        // A value the column refuses fails the COPY; the table it created goes with it.
        session().execSql(QStringLiteral("LITE"),
            { "CREATE TABLE BADDATE (D DATE);",
                "INSERT INTO BADDATE VALUES ('1994-03-07'), ('not a date');" });
        auto bad = session().openTable(QStringLiteral("LITE"), QStringLiteral("BADDATE"));
        req.tableName = QStringLiteral("baddate");
        try {
            session().copyTable(*bad, req);
            QFAIL("the bad date was accepted");
        } catch (const EngineError &e) {
            QVERIFY2(e.message().contains(QLatin1String("not a date")), qPrintable(e.message()));
        }
        QVERIFY(!session().tableNames(QStringLiteral("PG")).contains(QStringLiteral("baddate")));

        // A table that cannot be made leaves the connection out of any transaction.
        req.tableName = QStringLiteral("twice");
        // Two fields of the same name make CREATE TABLE itself fail, before any record is sent.
        req.mapping = { "a=i2", "a=i4" };
        src->first();
        QVERIFY_THROWS_EXCEPTION(EngineError, session().copyTable(*src, req));
        // Inside a failed transaction the server would refuse this statement and the query after
        // it.
        session().execSql(QStringLiteral("PG"), { "CREATE TABLE afterfail (x integer)" });
        QVERIFY(session().tableNames(QStringLiteral("PG")).contains(QStringLiteral("afterfail")));
        QCOMPARE(session().openQuery(QStringLiteral("PG"), { "SELECT 2" })->asInteger(0), 2);
    }

    // Copies onto a table their own source reads, with a result far larger than the socket
    // buffers: the source's connection holds its lock on the table while it streams.
    void copyReplacesTheTableItsQueryReads()
    {
        // About 30 MB of text, so the server is still sending when the copy wants to replace the
        // table.
        session().execSql(QStringLiteral("PG"),
            { "CREATE TABLE big AS SELECT g AS \"N\", repeat('x', 100) AS \"T\"",
                "FROM generate_series(1, 300000) g" });
        auto count = [this] {
            return session()
                .openQuery(QStringLiteral("PG"), { "SELECT count(*), max(\"N\") FROM big" })
                ->asText(0);
        };
        // Counts new tables left over under their working names. In LIKE an underscore matches any
        // character, so the backslashes make it stand for itself.
        auto strays = [this] {
            return session()
                .openQuery(QStringLiteral("PG"),
                    { "SELECT count(*) FROM pg_class WHERE relname LIKE 'vrzt\\_new\\_%'" })
                ->asInteger(0);
        };
        TCopyRequest req;
        req.database = QStringLiteral("PG");
        req.tableName = QStringLiteral("big");

        // Aborted half-way: the old table stays as it was, and the new one goes.
        auto src = session().openQuery(QStringLiteral("PG"), { "SELECT * FROM big" });
        QVERIFY_THROWS_EXCEPTION(EngineAborted,
            session().copyTable(*src, req,
                [](qint16, const QString &m) { return !m.endsWith(QLatin1String(": 150000")); }));
        QCOMPARE(count(), QStringLiteral("300000"));
        QCOMPARE(strays(), 0);

        // The same source runs again, now to the end, and the table it reads is replaced under it.
        src->first();
        QCOMPARE(session().copyTable(*src, req), 300000);
        // The source stays usable after its table has been replaced, and stands at its end.
        QVERIFY(src->isActive());
        QVERIFY(src->eof());
        QCOMPARE(count(), QStringLiteral("300000"));

        // A reader elsewhere holds on to the table: the server's message after a short wait.
        {
            auto reader = session().openTable(QStringLiteral("PG"), QStringLiteral("big"));
            // The source of this copy has nothing to do with big. The lock belongs to reader,
            // another dataset that the copy may not close, so the wait has to end in an error.
            auto other = session().openQuery(QStringLiteral("PG"), { "SELECT 1 AS x" });
            try {
                session().copyTable(*other, req);
                QFAIL("the copy replaced a table being read");
            } catch (const EngineError &e) {
                QVERIFY2(
                    e.message().contains(QLatin1String("lock timeout")), qPrintable(e.message()));
            }
        }
        // The block above has ended and reader is closed, so its lock is gone. The old table must
        // be whole.
        QCOMPARE(count(), QStringLiteral("300000"));
        QCOMPARE(strays(), 0);

        // Stopped by the limit while the server still streams the rest.
        src = session().openQuery(
            QStringLiteral("PG"), { "SELECT \"N\" * 2 AS \"N\", \"T\" FROM big ORDER BY 1" });
        // The copy takes 1000 of 300000 records, so the source has to let go of the table with
        // most of its result unread.
        req.recordLimit = 1000;
        QCOMPARE(session().copyTable(*src, req), 1000);
        QCOMPARE(count(), QStringLiteral("1000"));
        QCOMPARE(session().fieldDefs(QStringLiteral("PG"), QStringLiteral("big")).size(), 2);

        // A schema-qualified destination is built and renamed inside its schema.
        auto small = session().openQuery(QStringLiteral("PG"), { "SELECT 5 AS x" });
        req.tableName = QStringLiteral("side.made");
        // The request is used again, so the limit of 1000 has to be cleared; 0 means no limit, not
        // no records.
        req.recordLimit = 0;
        QCOMPARE(session().copyTable(*small, req), 1);
        QCOMPARE(
            session().openQuery(QStringLiteral("PG"), { "SELECT x FROM side.made" })->asInteger(0),
            5);
        QCOMPARE(strays(), 0);
    }

    void statementValuesAreBoundNotSpliced()
    {
        // Holds what would end or alter a statement if it were pasted into one: a quote, a
        // semicolon, a comment, a line break and both styles of placeholder.
        const QString hostile = QStringLiteral("x'); DROP TABLE alltypes; --\nline \"2\" ? $1");
        session().execSql(QStringLiteral("PG"),
            { "CREATE TABLE store (name varchar(60), body text, stamp timestamp, raw bytea,"
              " n numeric(10,2))" });
        // Five marks take the five values. The sixth stands in a comment and must not be counted
        // as a placeholder.
        session().execSqlParams(QStringLiteral("PG"),
            { "INSERT INTO store VALUES (?, ?, ?, ?, ?) -- a mark in a comment: ?" },
            { hostile, QStringLiteral("'?'"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)),
                QByteArray("\x00\\\x01", 3), 12.5 });
        // The marks inside quotes are plain text, and '?' = '?' is true, so the single value
        // belongs to name.
        auto ds = session().openQueryParams(QStringLiteral("PG"),
            { "SELECT body, stamp, raw, n FROM store WHERE name = ? AND '?' = '?'" }, { hostile });
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->asText(0), QStringLiteral("'?'"));
        QCOMPARE(ds->asText(1), QStringLiteral("2024-05-06T07:08:09"));
        // The length of 3 keeps the zero byte at the start; the backslash must not be taken for an
        // escape.
        QCOMPARE(ds->value(2), QVariant(QByteArray("\x00\\\x01", 3)));
        QCOMPARE(ds->asFloat(3), 12.5);
        QVERIFY(session().tableNames(QStringLiteral("PG")).contains(QStringLiteral("alltypes")));
        // An empty QVariant is bound as NULL. name = NULL is true for no record, so nothing is
        // deleted and the count stays 1.
        session().execSqlParams(
            QStringLiteral("PG"), { "DELETE FROM store WHERE name = ?" }, { QVariant() });
        QCOMPARE(
            session().openTable(QStringLiteral("PG"), QStringLiteral("store"))->recordCount(), 1);
    }

    void lostConnectionIsReopened()
    {
        session().tableNames(QStringLiteral("PG")); // the main connection is open
        {
            // Three idle dataset connections in the pool.
            auto a = session().openQuery(QStringLiteral("PG"), { "SELECT 1" });
            auto b = session().openQuery(QStringLiteral("PG"), { "SELECT 1" });
            auto c = session().openQuery(QStringLiteral("PG"), { "SELECT 1" });
        }
        // Ends every other connection to this database, the main one included, and spares its own.
        auto killer = session().openQuery(QStringLiteral("PG"),
            { "SELECT pg_terminate_backend(pid) FROM pg_stat_activity",
                "WHERE datname = current_database() AND pid <> pg_backend_pid()" });
        // The function runs once per record, so reading to the end makes sure that each connection
        // has been dealt with.
        while (!killer->eof())
            killer->next();
        killer.reset();
        // The text depends on how the loss is noticed: the server's notice of termination or
        // libpq's report of a closed connection.
        auto isLost = [](const EngineError &e) {
            return e.message().contains(QLatin1String("terminat"))
                || e.message().contains(QLatin1String("closed"));
        };
        try {
            session().tableNames(QStringLiteral("PG"));
            QFAIL("a dead connection answered");
        } catch (const EngineError &e) {
            QVERIFY2(isLost(e), qPrintable(e.message()));
        }
        // The error above was the only one; the next call opens the main connection again.
        QVERIFY(session().tableNames(QStringLiteral("PG")).contains(QStringLiteral("alltypes")));

        // The killer's own connection lives on; the next idle one is dead and says so once,
        // and the pool then drops the other dead ones.
        auto alive = session().openQuery(QStringLiteral("PG"), { "SELECT 1" });
        try {
            session().openQuery(QStringLiteral("PG"), { "SELECT 2" });
            QFAIL("a dead connection answered");
        } catch (const EngineError &e) {
            QVERIFY2(isLost(e), qPrintable(e.message()));
        }
        QCOMPARE(session().openQuery(QStringLiteral("PG"), { "SELECT 3" })->asInteger(0), 3);
    }

    void passwordAskedOnceAndNeverWritten()
    {
        QTemporaryDir dir;
        const QString catalog = dir.filePath(QStringLiteral("aliases.ini"));
        {
            // The block closes the file, and so writes it out, before the session reads it.
            QFile f(catalog);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pgAlias(QStringLiteral("PW"), m_pg.passwordUser()).join(u'\n').toUtf8());
        }
        ScriptedPrompt prompt;
        // One password is queued for two connections, the main one for tableNames and one for the
        // dataset. A single call of the prompt shows that the session remembers it.
        prompt.inputs.enqueue(m_pg.password());
        TEngineSession s(catalog, prompt);
        QVERIFY(s.tableNames(QStringLiteral("PW")).contains(QStringLiteral("alltypes")));
        auto ds = s.openTable(QStringLiteral("PW"), QStringLiteral("alltypes"));
        QCOMPARE(ds->recordCount(), 2);
        QCOMPARE(prompt.calls.size(), 1);
        QCOMPARE(prompt.calls.at(0).kind, QStringLiteral("input"));
        // The password may appear neither in the alias parameters nor in the catalogue file.
        QVERIFY(!s.aliasParams(QStringLiteral("PW")).join(u'\n').contains(m_pg.password()));
        QFile f(catalog);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains(m_pg.password().toUtf8()));

        ScriptedPrompt wrong;
        wrong.inputs.enqueue(QStringLiteral("not-the-password"));
        TEngineSession w(catalog, wrong);
        try {
            w.tableNames(QStringLiteral("PW"));
            QFAIL("a wrong password was accepted");
        } catch (const EngineError &e) {
            QVERIFY2(e.message().contains(QLatin1String("password authentication failed")),
                qPrintable(e.message()));
            // The error must not repeat the password that was tried.
            QVERIFY(!e.message().contains(QLatin1String("not-the-password")));
        }
        // A wrong password is reported and not asked for a second time.
        QCOMPARE(wrong.calls.size(), 1);

        ScriptedPrompt cancel; // nothing queued: the input box is cancelled
        TEngineSession c(catalog, cancel);
        QVERIFY_THROWS_EXCEPTION(EngineError, c.tableNames(QStringLiteral("PW")));
    }

    void passwordFileOfLibpq()
    {
        QTemporaryDir dir;
        const QString catalog = writePassfileCatalog(dir);
        ScriptedPrompt prompt;
        TEngineSession s(catalog, prompt);
        QVERIFY(s.tableNames(QStringLiteral("PW")).contains(QStringLiteral("alltypes")));
        // libpq finds the password through PASSFILE, so nobody is asked.
        QVERIFY(prompt.calls.isEmpty());
    }

    void datasetOutlivesItsSession_data()
    {
        QTest::addColumn<bool>("promptKept");
        QTest::addRow("prompt kept") << true;
        QTest::addRow("prompt gone with the session") << false;
    }

    // The session and its prompt are gone when the dataset's connection is lost and opened
    // again; the password, which libpq found in its file the first time, is now nowhere.
    void datasetOutlivesItsSession()
    {
        QFETCH(bool, promptKept);
        QTemporaryDir dir;
        const QString catalog = writePassfileCatalog(dir);
        auto prompt = std::make_unique<ScriptedPrompt>();
        auto s = std::make_unique<TEngineSession>(catalog, *prompt);
        std::unique_ptr<TDataset> ds
            = s->openQuery(QStringLiteral("PW"), { "SELECT i4 FROM alltypes ORDER BY i4" });
        // NULL sorts last, so the record with a value comes first.
        QCOMPARE(ds->asInteger(0), 40000);
        // The session goes before the prompt, which it was given by reference.
        s.reset();
        if (!promptKept)
            prompt.reset();
        // Removed only now, as the first connection needed it. From here on the password cannot be
        // read again.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("pgpass"))));
        // psql runs over a connection apart from the dataset's and ends every connection of the
        // password user.
        QCOMPARE(m_pg.psql({ "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                             " WHERE datname = 'h3_engine' AND usename = '"
                     + m_pg.passwordUser() + "'" }),
            QString());
        // The lost connection is reported; opening it again finds no password and no one to
        // ask for it.
        QStringList messages;
        // The first pass meets the dead connection; the second tries to open a new one and fails
        // for want of a password. Only the last message is checked for that word.
        for (int i = 0; i < 2; ++i) {
            try {
                ds->first();
                QFAIL("a dead connection answered");
            } catch (const EngineError &e) {
                messages.append(e.message());
            }
        }
        QVERIFY2(messages.last().contains(QLatin1String("password")), qPrintable(messages.last()));
        QVERIFY(!ds->isActive());
        // Where the prompt still exists, it must not have been used: with the session gone, the
        // dataset may no longer ask.
        if (prompt)
            QVERIFY(prompt->calls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPgEngine)
#include "tst_pgengine.moc"
