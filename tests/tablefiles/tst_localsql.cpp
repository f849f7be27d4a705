/*
 * Checks how queries in the dialect read by translateLocalSql become SQLite statements, and what
 * those statements return over real Paradox and dBase files. The translation tests compare text
 * alone and need no database, while the query and error tests write a small fixture into a
 * temporary folder, open a LocalDatabase on it and step through the result. Each data function
 * fills the rows of the test that shares its name, and its column names must match the QFETCH
 * calls there. Failures are expected as EngineError, with the whole message compared.
 */
#include "tablefiles/dbase.h"
#include "tablefiles/localdatabase.h"
#include "tablefiles/paradox.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// Serves as the callback with which the translator writes a table reference. The brackets show
// what was recognised as a table and how it was split: ":DBDEMOS:CUSTOMER.DB" comes out as
// [DBDEMOS:CUSTOMER.DB], a plain CUSTOMER as [CUSTOMER].
QString marked(const LocalTableRef &ref)
{
    if (ref.alias.isEmpty())
        return u'[' + ref.table + u']';
    return u'[' + ref.alias + u':' + ref.table + u']';
}

// Every row of a statement, values joined by "|", NULL as "NULL".
QStringList rows(LocalDatabase &db, const QString &sql)
{
    sqlite3_stmt *stmt = db.prepare(sql);
    QStringList out;
    int rc;
    // The loop leaves the last result code in rc, so the end of the rows and an error in the
    // middle of a scan can be told apart below.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // The type is asked before the text is fetched, because sqlite3_column_text may
            // convert the value and the type is undefined after that.
            if (sqlite3_column_type(stmt, i) == SQLITE_NULL)
                row << QStringLiteral("NULL");
            else
                row << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
        }
        out << row.join(u'|');
    }
    // The message is copied before the statement is finalized, since SQLite may overwrite its
    // error text on a later call. Finalizing comes before the check of rc so that the statement is
    // released on the throwing path too.
    const QString error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw EngineError(error);
    return out;
}

// The expected results below are worked out from these records, so a changed value means going
// through the rows of queries_data again. Customer 1221 has two orders, 1231 and 1351 have one
// each and 1380 has none.
void writeFixture(const QString &dir)
{
    PxWriter customers(dir + u"/CUSTOMER.DB",
        { { "CustNo", ftInteger, 0 }, { "Company", ftString, 30 }, { "City", ftString, 15 },
            { "Zip", ftString, 10 } },
        7);
    customers.append({ 1221, "Kauai Dive Shoppe", "Kapaa Kauai", "94766" });
    customers.append({ 1231, "Unisco", "Freeport", QVariant() });
    // The Zip holds the word "City", which is also a field name. A condition Zip = 'City' finds
    // this record only if the constant stays a text; compared with the field City, no record would
    // match.
    customers.append({ 1351, "Sight Diver", "Kato Paphos", "City" });
    customers.append({ 1380, "O'Hara Divers", "City", "12345" });
    customers.finish();
    // The file name is in lower case while the queries say ORDERS or 'ORDERS.DBF', so on a
    // case-sensitive file system the lookup has to ignore case.
    DbfWriter orders(dir + u"/orders.dbf",
        { { "ORDERNO", ftInteger, 0 }, { "CUSTNO", ftInteger, 0 }, { "SALEDATE", ftDate, 0 },
            { "AMOUNT", ftCurrency, 0 } },
        5);
    orders.append({ 1003, 1351, QDate(1988, 4, 12), 1250.0 });
    orders.append({ 1004, 1221, QDate(1988, 4, 17), 7885.0 });
    orders.append({ 1005, 1221, QDate(1989, 5, 3), 4807.0 });
    orders.append({ 1006, 1231, QDate(1989, 11, 6), 31987.0 });
    orders.finish();
}

} // namespace

class TstLocalSql : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void translate_data();
    void translate();
    void unreadableStatements_data();
    void unreadableStatements();
    void queries_data();
    void queries();
    void heterogeneousJoin();
    void errorsNameTheProblem_data();
    void errorsNameTheProblem();
};

// The expected text is compared exactly, so spaces, line breaks and keyword case outside the
// rewritten parts have to come through unchanged.
void TstLocalSql::translate_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // A table without a correlation name is given its own name as one. Whatever the callback puts
    // in place of the table, a column written as CUSTOMER.Company can then still be resolved.
    QTest::addRow("bare table name") << "SELECT * FROM CUSTOMER"
                                     << "SELECT * FROM [CUSTOMER] AS \"CUSTOMER\"";
    QTest::addRow("file name in double quotes with alias and quoted fields")
        << "SELECT T1.\"Company\", T1.\"City\" FROM \"CUSTOMER.DB\" T1"
        << "SELECT T1.\"Company\", T1.\"City\" FROM [CUSTOMER.DB] T1";
    QTest::addRow("file name in single quotes, single-quoted field")
        << "SELECT T1.'Zip' FROM 'CUSTOMER.DB' AS T1"
        << "SELECT T1.\"Zip\" FROM [CUSTOMER.DB] AS T1";
    // Double quotes mean two things: after a dot they hold a field name and stay, while on their
    // own in a condition they hold a constant and become single quotes. An apostrophe inside is
    // doubled, so "O'Hara" turns into 'O''Hara'.
    QTest::addRow("double-quoted constants are literals")
        << "SELECT * FROM CUSTOMER T1 WHERE T1.\"City\" = \"City\" OR T1.Company = \"O'Hara\""
        << "SELECT * FROM [CUSTOMER] T1 WHERE T1.\"City\" = 'City' OR T1.Company = 'O''Hara'";
    QTest::addRow("column alias after AS stays a name")
        << "SELECT T1.\"Company\" AS \"Firm name\" FROM CUSTOMER T1"
        << "SELECT T1.\"Company\" AS \"Firm name\" FROM [CUSTOMER] T1";
    QTest::addRow("ANSI joins")
        << "SELECT T1.\"Company\" FROM \"CUSTOMER.DB\" T1 INNER JOIN \"ORDERS.DB\" T2 ON "
           "T1.\"CustNo\" = T2.\"CustNo\" LEFT OUTER JOIN ITEMS T3 ON T2.\"OrderNo\" = "
           "T3.\"OrderNo\" RIGHT OUTER JOIN PARTS T4 ON T3.\"PartNo\" = T4.\"PartNo\" FULL "
           "OUTER JOIN \"VENDORS.DB\" T5 ON T4.\"VendorNo\" = T5.\"VendorNo\""
        << "SELECT T1.\"Company\" FROM [CUSTOMER.DB] T1 INNER JOIN [ORDERS.DB] T2 ON "
           "T1.\"CustNo\" = T2.\"CustNo\" LEFT OUTER JOIN [ITEMS] T3 ON T2.\"OrderNo\" = "
           "T3.\"OrderNo\" RIGHT OUTER JOIN [PARTS] T4 ON T3.\"PartNo\" = T4.\"PartNo\" FULL "
           "OUTER JOIN [VENDORS.DB] T5 ON T4.\"VendorNo\" = T5.\"VendorNo\"";
    // The comma puts the translator back in the place where a table is expected, so "ORDERS.DB" is
    // a table although "UPS", in the same quotes, is a constant.
    QTest::addRow("tables listed with commas, condition with a constant")
        << "SELECT DISTINCT T1.CustNo FROM CUSTOMER T1, \"ORDERS.DB\" T2\r\nWHERE "
           "(T1.CustNo = T2.CustNo) AND (T2.\"ShipVia\" = \"UPS\")\r\nORDER BY 1 DESC"
        << "SELECT DISTINCT T1.CustNo FROM [CUSTOMER] T1, [ORDERS.DB] T2\r\nWHERE "
           "(T1.CustNo = T2.CustNo) AND (T2.\"ShipVia\" = 'UPS')\r\nORDER BY 1 DESC";
    QTest::addRow("heterogeneous references")
        << "SELECT T1.\"Company\" FROM \":DBDEMOS:CUSTOMER.DB\" T1 INNER JOIN \":SAMPLE:orders\" "
           "T2 ON T1.\"CustNo\" = T2.\"CustNo\""
        << "SELECT T1.\"Company\" FROM [DBDEMOS:CUSTOMER.DB] T1 INNER JOIN [SAMPLE:orders] T2 "
           "ON T1.\"CustNo\" = T2.\"CustNo\"";
    QTest::addRow("subquery in a condition")
        << "SELECT * FROM CUSTOMER T1 WHERE T1.CustNo IN (SELECT T2.CustNo FROM ORDERS T2 "
           "WHERE T2.\"Terms\" = \"COD\")"
        << "SELECT * FROM [CUSTOMER] T1 WHERE T1.CustNo IN (SELECT T2.CustNo FROM [ORDERS] T2 "
           "WHERE T2.\"Terms\" = 'COD')";
    // The comma after the closed ON condition must end that condition. The O that follows is a
    // table again, and since INNER comes next instead of a correlation name, it gets AS "O".
    QTest::addRow("a comma after a join condition starts the next table")
        << "SELECT 1 FROM C T1 INNER JOIN O T2 ON (T1.A = T2.A) , O INNER JOIN I T3 ON "
           "(T2.B = T3.B)"
        << "SELECT 1 FROM [C] T1 INNER JOIN [O] T2 ON (T1.A = T2.A) , [O] AS \"O\" INNER JOIN "
           "[I] T3 ON (T2.B = T3.B)";
    // A parenthesis where a table is expected opens a query with a table list of its own. ITEMS is
    // translated inside it, and X remains the name of the whole.
    QTest::addRow("derived table") << "SELECT X.A FROM (SELECT A FROM ITEMS) X"
                                   << "SELECT X.A FROM (SELECT A FROM [ITEMS] AS \"ITEMS\") X";
    // The FROM inside the call separates arguments and must not be taken for the FROM clause, or
    // the 1 after it would be read as a table. Without FOR, substr gets two arguments and runs to
    // the end of the text.
    QTest::addRow("SUBSTRING FROM FOR and FROM only")
        << "SELECT SUBSTRING( T1.\"Company\" FROM 1 FOR 3 ), SUBSTRING(T1.Zip FROM 2) FROM C T1"
        << "SELECT substr(T1.\"Company\", 1, 3), substr(T1.Zip, 2) FROM [C] T1";
    // strftime gives text with leading zeros, such as '04' for April. The CAST makes it the number
    // 4, so that it compares and sorts as one.
    QTest::addRow("EXTRACT of each part")
        << "SELECT EXTRACT( YEAR FROM T2.\"SaleDate\" ), EXTRACT(month FROM T2.SaleDate), "
           "EXTRACT(DAY FROM T2.D), EXTRACT(HOUR FROM T2.T), EXTRACT(MINUTE FROM T2.T), "
           "EXTRACT(SECOND FROM T2.T) FROM O T2"
        << "SELECT CAST(strftime('%Y', T2.\"SaleDate\") AS INTEGER), CAST(strftime('%m', "
           "T2.SaleDate) AS INTEGER), CAST(strftime('%d', T2.D) AS INTEGER), "
           "CAST(strftime('%H', T2.T) AS INTEGER), CAST(strftime('%M', T2.T) AS INTEGER), "
           "CAST(strftime('%S', T2.T) AS INTEGER) FROM [O] T2";
    // LEADING gives ltrim, TRAILING gives rtrim, and BOTH or no word at all gives trim. The
    // character to strip is optional even before FROM, in which case the second argument is left
    // out.
    QTest::addRow("TRIM forms")
        << "SELECT TRIM( T1.A ), TRIM(LEADING \"x\" FROM T1.A), TRIM(TRAILING FROM T1.A), "
           "TRIM(BOTH '-' FROM T1.A), TRIM('0' FROM T1.A) FROM C T1"
        << "SELECT trim(T1.A), ltrim(T1.A, 'x'), rtrim(T1.A), trim(T1.A, '-'), trim(T1.A, "
           "'0') FROM [C] T1";
    QTest::addRow("nested functions with a double-quoted constant")
        << "SELECT UPPER(SUBSTRING(TRIM(T1.A) FROM 2 FOR 1)) || \"-\" || LOWER(T1.B) FROM C T1"
        << "SELECT UPPER(substr(trim(T1.A), 2, 1)) || '-' || LOWER(T1.B) FROM [C] T1";
    QTest::addRow("aggregates, GROUP BY, HAVING")
        << "SELECT T1.City, COUNT(DISTINCT T1.Zip), SUM(T1.N) FROM C T1 GROUP BY T1.City "
           "HAVING COUNT(*) > 1 ORDER BY T1.City"
        << "SELECT T1.City, COUNT(DISTINCT T1.Zip), SUM(T1.N) AS \"SUM OF N\" FROM [C] T1 GROUP "
           "BY T1.City HAVING COUNT(*) > 1 ORDER BY T1.City";
    // The name is made of the function's word and the field without its qualifier, with AVG
    // spelled AVERAGE. The spacing inside the call is kept, as in count( T2."OrderNo" ).
    QTest::addRow("an aggregate of one field is named after the function and field")
        << "SELECT AVG(T2.\"ItemsTotal\"), count( T2.'OrderNo' ),MAX(N) , MIN(T2.N) FROM O T2"
        << "SELECT AVG(T2.\"ItemsTotal\") AS \"AVERAGE OF ItemsTotal\", count( T2.\"OrderNo\" ) AS "
           "\"COUNT OF OrderNo\",MAX(N) AS \"MAX OF N\" , MIN(T2.N) AS \"MIN OF N\" FROM [O] T2";
    // No name is added where one is given, where the call is part of a larger expression, where
    // the argument is not a single field, or outside the select list, as in HAVING.
    QTest::addRow("an aggregate with a name of its own or inside an expression keeps it")
        << "SELECT SUM(T2.N) AS Total, SUM(T2.N) * 2, COUNT(*), SUM(T2.N + 1) FROM O T2 "
           "HAVING SUM(T2.N) > 1"
        << "SELECT SUM(T2.N) AS Total, SUM(T2.N) * 2, COUNT(*), SUM(T2.N + 1) FROM [O] T2 "
           "HAVING SUM(T2.N) > 1";
    QTest::addRow("a table reference inside a constant is text")
        << "SELECT * FROM CUSTOMER T1 WHERE T1.Note = ':DBDEMOS:ORDERS' OR T1.Note = "
           "\"see ':A:T'\""
        << "SELECT * FROM [CUSTOMER] T1 WHERE T1.Note = ':DBDEMOS:ORDERS' OR T1.Note = "
           "'see '':A:T'''";
    // Only a comment and white space follow the semicolon here, so this is still one statement.
    // Real text after it is refused, as the "second statement" row of unreadableStatements_data
    // shows.
    QTest::addRow("a trailing semicolon is one statement")
        << "SELECT 1 FROM C;  -- done\n"
        << "SELECT 1 FROM [C] AS \"C\";  -- done\n";
    // The comment stands between the table and its correlation name. T must still be found behind
    // it, otherwise a second name would be added with AS.
    QTest::addRow("comments and quotes inside them are left alone")
        << "SELECT 1 -- \"x\"\nFROM C /* FROM \"D\" */ T"
        << "SELECT 1 -- \"x\"\nFROM [C] /* FROM \"D\" */ T";
}

void TstLocalSql::translate()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(translateLocalSql(sql, marked), expected);
}

void TstLocalSql::unreadableStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::addRow("unclosed quote") << "SELECT * FROM C WHERE A = \"abc"
                                    << "The SQL statement has an unclosed quote: \"abc";
    QTest::addRow("unclosed comment") << "SELECT 1 FROM C /* why"
                                      << "The SQL statement has an unclosed comment";
    QTest::addRow("second statement") << "SELECT 1 FROM C; DELETE FROM C"
                                      << "A query holds one statement only";
    QTest::addRow("unmatched open") << "SELECT (1 FROM C"
                                    << "The SQL statement has an unmatched \"(\"";
    QTest::addRow("unmatched close") << "SELECT 1) FROM C"
                                     << "The SQL statement has an unmatched \")\"";
    QTest::addRow("EXTRACT of no known part")
        << "SELECT EXTRACT(WEEK FROM D) FROM C"
        << "EXTRACT takes YEAR, MONTH, DAY, HOUR, MINUTE or SECOND FROM a value";
}

void TstLocalSql::unreadableStatements()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    try {
        translateLocalSql(sql, marked);
        // QFAIL records the failure and returns, so a statement that is accepted by mistake fails
        // its row instead of passing in silence.
        QFAIL("no error");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
}

// The rows are compared in sequence, so a query that returns more than one row needs an ORDER BY
// that leaves no ties.
void TstLocalSql::queries_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("one table by bare name, constant that names a field")
        << "SELECT T1.\"Company\" FROM CUSTOMER T1 WHERE T1.\"Zip\" = 'City'"
        << QStringList { "Sight Diver" };
    QTest::addRow("inner join of Paradox and dBase ordered by position")
        << "SELECT T1.'Company', T2.ORDERNO, T2.SALEDATE FROM \"CUSTOMER.DB\" T1 INNER JOIN "
           "'ORDERS.DBF' T2 ON T1.\"CustNo\" = T2.CUSTNO ORDER BY 2 DESC"
        << QStringList { "Unisco|1006|1989-11-06", "Kauai Dive Shoppe|1005|1989-05-03",
               "Kauai Dive Shoppe|1004|1988-04-17", "Sight Diver|1003|1988-04-12" };
    // COUNT of a field skips NULL, so customer 1380, joined to an empty order, counts 0. COUNT(*)
    // would give 1 there.
    QTest::addRow("left outer join keeps customers without orders")
        << "SELECT T1.CustNo, COUNT(T2.ORDERNO) FROM CUSTOMER T1 LEFT OUTER JOIN ORDERS T2 ON "
           "T1.CustNo = T2.CUSTNO GROUP BY T1.CustNo ORDER BY T1.CustNo"
        << QStringList { "1221|2", "1231|1", "1351|1", "1380|0" };
    // The amount is part of the join condition and so removes no rows. Orders 1003 (1250) and 1005
    // (4807) miss the limit and appear without a customer, and customers 1351 and 1380 appear
    // without an order. SQLite sorts NULL first.
    QTest::addRow("full outer join")
        << "SELECT T1.CustNo, T2.ORDERNO FROM CUSTOMER T1 FULL OUTER JOIN ORDERS T2 ON "
           "T1.CustNo = T2.CUSTNO AND T2.AMOUNT > 5000 ORDER BY 1, 2"
        << QStringList { "NULL|1003", "NULL|1005", "1221|1004", "1231|1006", "1351|NULL",
               "1380|NULL" };
    // The orders of 1988 add up to 1250 + 7885 = 9135 and fall below the limit; those of 1989 give
    // 4807 + 31987 = 36794. The sum is a floating-point value, hence the ".0" in the text.
    QTest::addRow("group by with having and functions")
        << "SELECT EXTRACT(YEAR FROM T2.SALEDATE), SUM(T2.AMOUNT) FROM ORDERS T2 GROUP BY 1 "
           "HAVING SUM(T2.AMOUNT) > 10000"
        << QStringList { "1989|36794.0" };
    QTest::addRow("string functions")
        << "SELECT DISTINCT UPPER(SUBSTRING(T1.Company FROM 1 FOR 5)) || \"/\" || "
           "TRIM(LOWER(T1.City)) FROM CUSTOMER T1 WHERE T1.City = 'City'"
        << QStringList { "O'HAR/city" };
    // Both names refer to one file but need a scan of their own, since the inner one starts again
    // for each outer record. Below 1300 there are only 1221 and 1231, which leaves one ordered
    // pair.
    QTest::addRow("self join reads the file twice")
        << "SELECT A.CustNo, B.CustNo FROM CUSTOMER A, CUSTOMER B WHERE A.CustNo < B.CustNo "
           "AND B.CustNo < 1300"
        << QStringList { "1221|1231" };
    QTest::addRow("a bare name qualifies its columns")
        << "SELECT CUSTOMER.Company FROM CUSTOMER WHERE CUSTOMER.Zip = '94766'"
        << QStringList { "Kauai Dive Shoppe" };
    QTest::addRow("bare names qualify the columns of a join")
        << "SELECT CUSTOMER.Company, ORDERS.ORDERNO FROM CUSTOMER INNER JOIN ORDERS ON "
           "CUSTOMER.CustNo = ORDERS.CUSTNO WHERE orders.AMOUNT > 5000 ORDER BY 2"
        << QStringList { "Kauai Dive Shoppe|1004", "Unisco|1006" };
    QTest::addRow("count distinct")
        << "SELECT COUNT(DISTINCT T2.CUSTNO) FROM ORDERS T2" << QStringList { "3" };
}

void TstLocalSql::queries()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    // The folder is declared before the database, so it is destroyed after it, and the table files
    // are no longer in use when the folder is removed.
    QTemporaryDir dir;
    writeFixture(dir.path());
    LocalDatabase db(dir.path());
    QCOMPARE(rows(db, sql), expected);
}

void TstLocalSql::heterogeneousJoin()
{
    QTemporaryDir dir;
    writeFixture(dir.path());
    QTemporaryDir other;
    DbfWriter regions(
        other.filePath("REGIONS.DBF"), { { "CITY", ftString, 15 }, { "REGION", ftString, 10 } }, 3);
    regions.append({ "Kapaa Kauai", "Hawaii" });
    regions.append({ "Freeport", "Bahamas" });
    regions.finish();

    // The database gets an empty folder path, so both tables have to come through the callback set
    // below.
    LocalDatabase db(QString {});
    QList<LocalTableRef> asked;
    // The callback turns an alias into a folder and hands back a factory that opens the table. An
    // empty factory is its answer to an alias it does not know.
    db.setForeignTables([&](const LocalTableRef &ref) -> RecordSourceFactory {
        asked.append(ref);
        const QString folder = ref.alias == u"DBDEMOS" ? dir.path()
            : ref.alias == u"GEO"                      ? other.path()
                                                       : QString();
        if (folder.isEmpty())
            return {};
        const QString file = LocalDatabase::findTableFile(folder, ref.table);
        // The path is captured by value, because the factory is used after the callback has
        // returned. Each call opens a new reader.
        return [file] { return openTableFile(file); };
    });
    const QStringList result = rows(db,
        "SELECT T1.\"Company\", T2.\"REGION\" FROM \":DBDEMOS:CUSTOMER.DB\" T1 INNER JOIN "
        "\":GEO:REGIONS\" T2 ON T1.\"City\" = T2.\"CITY\" ORDER BY T2.REGION");
    QCOMPARE(result, (QStringList { "Unisco|Bahamas", "Kauai Dive Shoppe|Hawaii" }));
    // The exact list also checks that each reference is asked for once, in the order of the
    // statement, and with the name as written: "REGIONS" has no extension until findTableFile
    // finds the file.
    QCOMPARE(asked, (QList<LocalTableRef> { { "DBDEMOS", "CUSTOMER.DB" }, { "GEO", "REGIONS" } }));
}

void TstLocalSql::errorsNameTheProblem_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::addRow("missing table") << "SELECT * FROM NOSUCH"
                                   << "Table does not exist: NOSUCH";
    QTest::addRow("unknown alias") << "SELECT * FROM \":ELSEWHERE:T\""
                                   << "Unknown database alias: ELSEWHERE";
    QTest::addRow("SQLite's own message for a bad column") << "SELECT T1.Missing FROM CUSTOMER T1"
                                                           << "no such column: T1.Missing";
    // Left alone, "city" would become a text that never equals 'Freeport', and the query would
    // return nothing without a word. The message takes the correlation name C and the spelling
    // used in the statement.
    QTest::addRow("a double-quoted column name is refused, naming both ways")
        << "SELECT * FROM CUSTOMER C WHERE \"city\" = 'Freeport'"
        << "\"city\" in double quotes is a text here, yet CUSTOMER has a column of that name: "
           "write C.\"city\" for the column or 'city' for the text";
    QTest::addRow("a column name in double quotes in a joined table, no correlation name")
        << "SELECT * FROM CUSTOMER, ORDERS WHERE CUSTOMER.CustNo = ORDERS.CUSTNO ORDER BY "
           "\"SALEDATE\""
        << "\"SALEDATE\" in double quotes is a text here, yet ORDERS has a column of that name: "
           "write ORDERS.\"SALEDATE\" for the column or 'SALEDATE' for the text";
    // The %1 stands for the path of the damaged file, which is known only once the test has made
    // its temporary folder.
    QTest::addRow("damaged file during the scan")
        << "SELECT COUNT(*) FROM BROKEN"
        << "Cannot read table %1: the file is truncated (data block 1 is cut short)";
}

void TstLocalSql::errorsNameTheProblem()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFixture(dir.path());
    QFile::copy(dir.filePath("CUSTOMER.DB"), dir.filePath("BROKEN.DB"));
    QFile broken(dir.filePath("BROKEN.DB"));
    broken.open(QIODevice::ReadWrite);
    // Bytes 2 and 3 give the header size, low byte first. A header of 2048 bytes is stored as 00
    // 08, and the file would be cut at 2048 + 6 + 10 = 2064. The casts to quint8 keep a byte above
    // 127 from turning negative.
    const QByteArray head = broken.read(4);
    // Into the first record: a last block may end where its records end, not before.
    broken.resize((quint8(head[2]) | quint8(head[3]) << 8) + 6 + 10);
    broken.close();
    LocalDatabase db(dir.path());
    try {
        // Preparing and stepping both happen inside rows(), so an error found while reading the
        // statement and one met during the scan are caught alike.
        rows(db, sql);
        QFAIL("no error");
    } catch (const EngineError &e) {
        // The path is filled in only where the message has a place for it, since QString::arg
        // warns when there is none.
        QCOMPARE(e.message(),
            message.contains(u"%1")
                ? message.arg(QDir::toNativeSeparators(dir.filePath("BROKEN.DB")))
                : message);
    }
}

// The generated moc file is included at the end because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TstLocalSql)
#include "tst_localsql.moc"
