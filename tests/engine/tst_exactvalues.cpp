/*
 * Sends values through a session to PostgreSQL, SQLite, an ODBC driver, dBase and Paradox files,
 * and compares what comes out with fixed texts. One test opens a query and compares the texts of
 * its first row; the other copies a query's result into a new table or file and reads back the
 * type stored there, for most targets with the value. Both are driven by data rows and share the
 * session and databases made in the first slot. They also depend on order: a copy row reads the
 * table big, which a row of the printing test creates.
 */
#include "engine/local/localconnection.h"
#include "engine/session.h"
#include "pgfixture.h"
#include "scriptedprompt.h"
#include "tablefiles/paradox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Values as the databases hold them, printed and copied without losing a digit, a fraction of
// a second, a zone or an era: on SQLite, on PostgreSQL, and through the SQLite ODBC driver on a
// SQLite file. Every row is a value that came out wrong before.
class TestExactValues : public QObject
{
    Q_OBJECT

    PgFixture m_pg;
    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    // Declared after the fixture, the directory and the prompt, so it is destroyed before them,
    // while its databases still exist.
    std::unique_ptr<TEngineSession> m_session;

    // Usable only once initTestCase() has built the session; before that the pointer is null.
    TEngineSession &session() { return *m_session; }

    QString file(const QString &name) const { return m_dir.filePath(name); }

    // The descriptor ("N(20,0)") and the text of the first field of a dBase file's first record.
    static QString dbaseField(const QString &path)
    {
        QFile f(path);
        // The failure is returned as text, so it shows up in the caller's comparison instead of
        // needing a check there.
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("no file ") + path;
        const QByteArray b = f.readAll();
        // Bytes 8 and 9 hold the header's length, low byte first. The casts to quint8 matter
        // because a plain char may be signed, and a byte above 127 would otherwise turn negative.
        const int header = quint8(b[8]) | quint8(b[9]) << 8;
        // The first field's descriptor starts at byte 32; within it the type letter is at 11, the
        // length at 16 and the number of decimals at 17.
        const int length = quint8(b[32 + 16]);
        // Each record begins with a one-byte deletion mark, hence header + 1: after a 65-byte
        // header the first value starts at byte 66. Numbers are padded with blanks, which
        // trimmed() removes.
        return QStringLiteral("%1(%2,%3) %4")
            .arg(QLatin1Char(b[32 + 11]))
            .arg(length)
            .arg(int(quint8(b[32 + 17])))
            .arg(QString::fromLatin1(b.mid(header + 1, length).trimmed()));
    }

    // The type ordinal and size of a Paradox file's first field.
    static QString paradoxField(const QString &path)
    {
        PxReader reader(path);
        // value(0) gives a default definition if the file has no fields, where at(0) would be out
        // of range.
        const TFieldDef def = reader.fields().value(0);
        return QStringLiteral("type %1 size %2").arg(def.type).arg(def.size);
    }

private Q_SLOTS:
    void initTestCase()
    {
        VRZT_REQUIRE_POSTGRES(m_pg);
        QCOMPARE(m_pg.createDatabase(QStringLiteral("exact_values")), QString());
        // ODBCFILE and ODBC name the same file, odbc.db: the first creates and fills it through
        // SQLite, the second reads it through the driver.
        QFile f(file(QStringLiteral("aliases.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The session's zone is India's, so that an offset of +05:30 comes back as written.
        f.write(QStringList { "[PG]", "TYPE=POSTGRESQL", "HOST=" + m_pg.host(),
            "PORT=" + QString::number(m_pg.port()), "DATABASE=exact_values",
            "USER=" + m_pg.user(), "OPTIONS=-c TimeZone=Asia/Kolkata", "[LITE]", "TYPE=SQLITE",
            "DATABASE=lite.db", "CREATE=TRUE", "[ODBCFILE]", "TYPE=SQLITE",
            "DATABASE=odbc.db", "CREATE=TRUE", "[ODBC]", "TYPE=ODBC",
            "DATABASE=DRIVER=SQLite3;Database=" + file(QStringLiteral("odbc.db")) }
                    .join(u'\n')
                    .toUtf8());
        // Closing flushes the catalogue to disk before the session reads it on the next line.
        f.close();
        m_session = std::make_unique<TEngineSession>(f.fileName(), m_prompt);
        installLocalTables(*m_session);
    }

    void printedAsStored_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QStringList>("setup"); // on the alias itself, ODBC's on its file
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("texts");

        // These are 18 significant digits, while a double is sure of only 15.
        QTest::addRow("PostgreSQL numeric beyond a double")
            << "PG" << QStringList() << "SELECT 1234567890123456.78::numeric"
            << QStringList { "1234567890123456.78" };
        // The largest signed 64-bit integer is 9223372036854775807, so this number does not fit
        // one.
        QTest::addRow("PostgreSQL numeric beyond 64 bits")
            << "PG" << QStringList() << "SELECT 12345678901234567890::numeric"
            << QStringList { "12345678901234567890" };
        QTest::addRow("PostgreSQL numeric of scale 10")
            << "PG" << QStringList() << "SELECT -0.0000000001::numeric(20,10)"
            << QStringList { "-0.0000000001" };
        // One cent above the smallest amount the type can hold; it is expected without a currency
        // sign or digit grouping.
        QTest::addRow("PostgreSQL money")
            << "PG" << QStringList() << "SELECT '-92233720368547758.07'::money"
            << QStringList { "-92233720368547758.07" };
        QTest::addRow("PostgreSQL date before the era")
            << "PG" << QStringList() << "SELECT '4713-01-01 BC'::date, '0044-03-15 10:00 BC'::timestamp"
            << QStringList { "4713-01-01 BC", "0044-03-15T10:00:00 BC" };
        // QTime counts in milliseconds, so the last three digits would be lost on a way through
        // it.
        QTest::addRow("PostgreSQL microseconds")
            << "PG" << QStringList()
            << "SELECT '23:59:59.999999'::time, '2024-03-10 02:30:00.000001'::timestamp"
            << QStringList { "23:59:59.999999", "2024-03-10T02:30:00.000001" };
        // The timestamp is shown in the session's zone, while a time with zone keeps the offset it
        // was written with. The fraction .5 is not padded with zeros.
        QTest::addRow("PostgreSQL time zones")
            << "PG" << QStringList()
            << "SELECT '2024-03-10 02:30:00.5+05:30'::timestamptz, '08:30+02'::timetz"
            << QStringList { "2024-03-10T02:30:00.5+05:30", "08:30:00+02" };
        // SQLite keeps these values as text. The offset must survive, and the blank between date
        // and time becomes a T.
        QTest::addRow("SQLite offset")
            << "LITE"
            << QStringList { "CREATE TABLE zoned (S DATETIME, T TIME);",
                   "INSERT INTO zoned VALUES ('2024-03-10 02:30:00+05:30', '10:00:00-08:00');" }
            << "SELECT S, T FROM zoned" << QStringList { "2024-03-10T02:30:00+05:30", "10:00:00-08:00" };
        QTest::addRow("SQLite UTC and microseconds")
            << "LITE"
            << QStringList { "CREATE TABLE utc (S DATETIME);",
                   "INSERT INTO utc VALUES ('2024-03-10T02:30:00.123456Z');" }
            << "SELECT S FROM utc" << QStringList { "2024-03-10T02:30:00.123456Z" };
        // The numbers lie above 2147483648 and 9007199254740992, the points where a 32-bit integer
        // and a double give out. The table stays behind for the copy test, which selects from it.
        QTest::addRow("ODBC integers beyond 2^31 and 2^53")
            << "ODBC"
            << QStringList { "CREATE TABLE big (N INTEGER, M INTEGER);",
                   "INSERT INTO big VALUES (3000000000, 9007199254740993);" }
            << "SELECT N, M FROM big" << QStringList { "3000000000", "9007199254740993" };
        // SQLite does not enforce a column's declared type, so a DATE column can hold any text; it
        // is to be shown as it is.
        QTest::addRow("ODBC date column holding no date")
            << "ODBC"
            << QStringList { "CREATE TABLE days (D DATE);", "INSERT INTO days VALUES ('soon');" }
            << "SELECT D FROM days" << QStringList { "soon" };
    }

    void printedAsStored()
    {
        QFETCH(QString, alias);
        QFETCH(QStringList, setup);
        QFETCH(QString, query);
        QFETCH(QStringList, texts);
        // The setup for ODBC runs through the SQLite alias of the same file, and only the query
        // goes through the driver.
        if (!setup.isEmpty())
            session().execSql(alias == QLatin1String("ODBC") ? QStringLiteral("ODBCFILE") : alias,
                setup);
        // The dataset stands on its first row when opened; every field of that row is compared,
        // and later rows are not looked at.
        auto ds = session().openQuery(alias, { query });
        QStringList got;
        for (int i = 0; i < ds->fieldCount(); ++i)
            got.append(ds->asText(i));
        QCOMPARE(got, texts);
    }

    void copiedAsStored_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("query");
        // ALIAS:TABLE, or DBF:file or DB:file for a dBase or Paradox 7 file
        QTest::addColumn<QString>("to");
        // a PostgreSQL table's column v: its type and its value's text; a dBase file's first
        // field: its descriptor and text; a Paradox file's: its type and size; or the message
        QTest::addColumn<QString>("stored");

        QTest::addRow("declared digits kept")
            << "PG" << "SELECT 1234567890.12::numeric(12,2) AS v" << "PG:num_kept"
            << "numeric(12,2) 1234567890.12";
        QTest::addRow("integer stays integer")
            << "PG" << "SELECT 5::integer AS v" << "PG:int_kept" << "integer 5";
        QTest::addRow("timestamptz stays timestamptz")
            << "PG" << "SELECT '2024-03-10 02:30:00.123456+05:30'::timestamptz AS v"
            << "PG:tz_kept" << "timestamp with time zone 2024-03-10 02:30:00.123456+05:30";
        QTest::addRow("era kept") << "PG" << "SELECT '4713-01-01 BC'::date AS v"
                                  << "PG:era_kept" << "date 4713-01-01 BC";
        // N + M is 3000000000 + 9007199254740993 = 9007202254740993. The column is declared INT4,
        // yet SQLite stores integers of up to 64 bits in it.
        QTest::addRow("ODBC integers beyond 2^31 and 2^53")
            << "ODBC" << "SELECT N + M AS v FROM big" << "LITE:odbc_big"
            << "INT4 9007202254740993";
        // Twenty places are enough for any signed 64-bit integer, since the smallest one has 19
        // digits and a minus sign.
        QTest::addRow("bigint into dBase")
            << "PG" << "SELECT 9007199254740993::bigint AS v" << "DBF:big.dbf"
            << "N(20,0) 9007199254740993";
        // A width of 14 has room for the 12 declared digits, the point and a sign.
        QTest::addRow("numeric into dBase with its digits")
            << "PG" << "SELECT 1234567890.12::numeric(12,2) AS v" << "DBF:num.dbf"
            << "N(14,2) 1234567890.12";
        // A float has no declared scale; with the field's six decimals 0.1234567890123456 is
        // rounded to 0.123457.
        QTest::addRow("float into dBase with the field's decimals")
            << "PG"
            << "SELECT 0.1234567890123456::float8 AS v"
            << "DBF:float.dbf"
            << "N(20,6) 0.123457";
        // For Paradox only the field's type and size are compared, not the value.
        QTest::addRow("bigint into Paradox BCD")
            << "PG" << "SELECT 9007199254740993::bigint AS v" << "DB:BIG.DB"
            << QStringLiteral("type %1 size 0").arg(int(ftBCD));
        // The copy has to fail here, and the expected text is the error's message, with the record
        // and the value it could not store.
        QTest::addRow("date before the era refused by dBase")
            << "PG" << "SELECT '4713-01-01 BC'::date AS v" << "DBF:era.dbf"
            << "the value of field v in record 1 4713-01-01 BC is before the year 1, which a "
               "dBase table cannot hold";
        QTest::addRow("date before the era refused by Paradox")
            << "PG" << "SELECT '0044-03-15 10:00 BC'::timestamp AS v" << "DB:ERA.DB"
            << "the value of field v in record 1 0044-03-15T10:00:00 BC is before the year 1, "
               "which a Paradox table cannot hold";
    }

    void copiedAsStored()
    {
        QFETCH(QString, from);
        QFETCH(QString, query);
        QFETCH(QString, to);
        QFETCH(QString, stored);
        auto source = session().openQuery(from, { query });
        TCopyRequest request;
        // PG:num_kept gives the kind PG and the table num_kept. For DBF and DB the second part is
        // a file name, which is placed in the temporary directory; otherwise the kind is itself
        // the alias to copy into.
        const QString kind = to.section(u':', 0, 0);
        request.tableName = to.section(u':', 1);
        if (kind == QLatin1String("DBF") || kind == QLatin1String("DB")) {
            request.kind = kind == QLatin1String("DBF") ? TCopyRequest::Kind::DBase
                                                         : TCopyRequest::Kind::Paradox;
            request.tableName = file(request.tableName);
        } else {
            request.database = kind;
        }
        QString got;
        try {
            session().copyTable(*source, request);
            if (kind == QLatin1String("DBF")) {
                got = dbaseField(request.tableName);
            } else if (kind == QLatin1String("DB")) {
                got = paradoxField(request.tableName);
            } else {
                // Each statement returns the column's declared type and its value as text in one
                // row. In PostgreSQL format_type() adds the modifiers, so numeric(12,2) can be
                // told from plain numeric. The inner SELECT relies on the copied table having one
                // row.
                const QString column = kind == QLatin1String("PG")
                    ? QStringLiteral("SELECT format_type(atttypid, atttypmod),"
                                     " (SELECT v::text FROM %1) FROM pg_attribute"
                                     " WHERE attrelid = '%1'::regclass AND attname = 'v'")
                    : QStringLiteral("SELECT type, (SELECT CAST(v AS TEXT) FROM %1)"
                                     " FROM pragma_table_info('%1') WHERE name = 'v'");
                // arg() replaces every %1 in the statement, so one call fills in both places of
                // the table's name.
                auto back = session().openQuery(kind, { column.arg(request.tableName) });
                got = back->asText(0) + u' ' + back->asText(1);
            }
        } catch (const EngineError &e) {
            // Keeps everything after the first colon and blank, later ones included.
            got = e.message().section(QLatin1String(": "), 1); // without the file's name
        }
        // One comparison serves both outcomes: an error in a row that should copy puts its message
        // into got and so appears in the failure report.
        QCOMPARE(got, stored);
    }
};

QTEST_GUILESS_MAIN(TestExactValues)
#include "tst_exactvalues.moc"
