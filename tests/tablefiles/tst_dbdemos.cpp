/*
 * Runs the same questions against the Paradox demo folder and against a SQLite sample database,
 * and expects the same rows. The statements for the folder go through LocalDatabase, the
 * handwritten ones through a plain SQLite connection, and both end in collect, which turns rows
 * into comparable text. The first check compares whole tables, the second runs statements in the
 * form a query builder generates.
 */
#include "tablefiles/localdatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <sqlite3.h>

namespace {

const QString kSample = QStringLiteral(VRZT_DEMO_DIR "/sample.db");
const QString kFolder = QStringLiteral(VRZT_DEMO_DIR "/DBDEMOS");

// Rows as text; numbers to two decimals, so that sums added in another order compare equal.
QStringList collect(sqlite3 *db, sqlite3_stmt *stmt)
{
    // Takes over the statement: it is finalized here on success and on error alike, so callers
    // must not touch it afterwards.
    QStringList rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_NULL:
                row << QStringLiteral("NULL");
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                // Integers and floats share one form, so 1001 and 1001.0 both give "1001.00"
                // whichever storage class either side uses.
                row << QString::number(sqlite3_column_double(stmt, i), 'f', 2);
                break;
            default:
                row << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
            }
        }
        rows << row.join(u'|');
    }
    // The message is copied before sqlite3_finalize, since it belongs to the connection and a
    // later call may replace it. Throwing waits until the statement is released.
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw EngineError(error);
    return rows;
}

QStringList byHand(const QString &sql)
{
    // Opens the sample read-only for each call. collect has finalized the statement by the time
    // sqlite3_close runs, which would refuse to close with one still open.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(kSample.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw EngineError(QString::fromUtf8(sqlite3_errmsg(db)));
    const QStringList rows = collect(db, stmt);
    sqlite3_close(db);
    return rows;
}

QStringList onDbdemos(const QStringList &lines)
{
    // A new LocalDatabase per call, so nothing carries over between statements. It outlives the
    // statement, because collect finalizes that before the return.
    LocalDatabase db(kFolder);
    return collect(db.handle(), db.prepare(lines.join(u"\r\n")));
}

QStringList sorted(QStringList rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList column(const QStringList &rows, int i)
{
    // Cuts the i-th value, counted from 0, out of rows already joined with "|".
    QStringList values;
    for (const QString &row : rows)
        values << row.section(u'|', i, i);
    return values;
}

} // namespace

class TstDbdemos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tablesMatchTheSample();
    void generatedStatements_data();
    void generatedStatements();
};

void TstDbdemos::initTestCase()
{
    // A failure here makes Qt Test skip the other test functions, so a missing demo folder shows
    // as one error naming the path.
    QVERIFY2(QFile::exists(kFolder + u"/CUSTOMER.DB"), qPrintable(kFolder));
}

void TstDbdemos::tablesMatchTheSample()
{
    // Sorted by name so that the list can be compared as a whole; a table added to or missing from
    // the folder fails the test.
    const QStringList files = QDir(kFolder).entryList({ "*.DB" }, QDir::Files, QDir::Name);
    QCOMPARE(files,
        (QStringList { "CUSTOMER.DB", "EMPLOYEE.DB", "ITEMS.DB", "ORDERS.DB", "PARTS.DB",
            "PLANTS.DB", "VENDORS.DB" }));
    QVERIFY(QFile::exists(kFolder + u"/PLANTS.MB"));
    for (const QString &file : files) {
        // "CUSTOMER.DB" less three characters is CUSTOMER, the name both sides know. Neither
        // statement sorts, so the record order has to agree too.
        const QString table = file.chopped(3);
        QCOMPARE(onDbdemos({ "SELECT * FROM " + table }), byHand("SELECT * FROM " + table));
    }
}

void TstDbdemos::generatedStatements_data()
{
    // One generated statement per row, as the lines onDbdemos joins with CR LF, beside a
    // handwritten one meant to give the same rows.
    QTest::addColumn<QStringList>("generated");
    QTest::addColumn<QString>("hand");
    QTest::addColumn<int>("sortedBy"); // the column whose order the statement fixes; -1: none
    QTest::addRow("inner join in WHERE with a sort")
        << QStringList { "SELECT T1.\"Company\", T2.\"OrderNo\" ", "FROM CUSTOMER T1 , ORDERS T2 ",
               "WHERE ( (T1.\"CustNo\" = T2.\"CustNo\") AND", "(T2.\"OrderNo\" > 1000) ) ",
               "ORDER BY T1.\"Company\"  ASC" }
        << "SELECT c.Company, o.OrderNo FROM CUSTOMER c JOIN ORDERS o ON o.CustNo = c.CustNo "
           "WHERE o.OrderNo > 1000 ORDER BY c.Company"
        << 0;
    // Customers without orders stay in the result with a sum of NULL, which collect writes as
    // "NULL". No order is fixed, hence -1.
    QTest::addRow("left outer join grouped with a sum")
        << QStringList { "SELECT T1.\"Company\", SUM(T2.\"AmountPaid\") AS Paid ",
               "FROM CUSTOMER T1 LEFT OUTER JOIN ORDERS T2 ON (T1.\"CustNo\" = "
               "T2.\"CustNo\") ",
               "GROUP BY T1.\"Company\" " }
        << "SELECT c.Company, SUM(o.AmountPaid) FROM CUSTOMER c LEFT JOIN ORDERS o ON o.CustNo "
           "= c.CustNo GROUP BY c.Company"
        << -1;
    // The second ORDERS has no condition of its own, so it multiplies the result: with 10 orders,
    // each joined row comes 10 times. The handwritten statement repeats that with "ORDERS again".
    QTest::addRow("three tables, the second join naming ORDERS again")
        << QStringList { "SELECT T1.\"Company\" ",
               "FROM CUSTOMER T1 INNER JOIN ORDERS T2 ON (T1.\"CustNo\" = T2.\"CustNo\") "
               ", ORDERS INNER JOIN ITEMS T3 ON (T2.\"OrderNo\" = T3.\"OrderNo\") " }
        << "SELECT c.Company FROM CUSTOMER c, ORDERS o, ORDERS again, ITEMS i WHERE o.CustNo = "
           "c.CustNo AND i.OrderNo = o.OrderNo"
        << -1;
    // Names of fields and tables stand in single quotes here, and the tables carry their .DB
    // ending. Sorting is by Zip and then Company, but just the Zip column is checked as a
    // sequence.
    QTest::addRow("print wizard")
        << QStringList { "SELECT T1.'Zip', T1.'Company', T1.'Contact', T1.'LastInvoiceDate', "
                         "T2.'SaleDate', T2.'ItemsTotal' FROM 'CUSTOMER.DB' T1 INNER JOIN "
                         "'ORDERS.DB' T2 ON (T1.'CustNo' = T2.'CustNo') WHERE ( (T1.'Zip'  IS NOT "
                         "NULL) ) ORDER BY T1.'Zip'  ASC, T1.'Company'  ASC" }
        << "SELECT c.Zip, c.Company, c.Contact, c.LastInvoiceDate, o.SaleDate, o.ItemsTotal "
           "FROM CUSTOMER c JOIN ORDERS o ON o.CustNo = c.CustNo WHERE c.Zip IS NOT NULL "
           "ORDER BY c.Zip, c.Company"
        << 0;
}

void TstDbdemos::generatedStatements()
{
    QFETCH(QStringList, generated);
    QFETCH(QString, hand);
    QFETCH(int, sortedBy);
    // Rows that tie on the sort keys may come in any order: compare them as sets, and the
    // sorted column as a sequence.
    const QStringList ours = onDbdemos(generated);
    const QStringList theirs = byHand(hand);
    // Two empty results would compare equal and prove nothing.
    QVERIFY(!theirs.isEmpty());
    QCOMPARE(sorted(ours), sorted(theirs));
    if (sortedBy >= 0)
        QCOMPARE(column(ours, sortedBy), column(theirs, sortedBy));
}

QTEST_GUILESS_MAIN(TstDbdemos)
#include "tst_dbdemos.moc"
