// The sample data generator: the same files on every run, the scale it is given, and data whose
// relations hold, as the demos and the join tests rely on.

#include "commandrunner.h"

#include "base/ansicodec.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace CommandRunner;

namespace {
// The scale tests write their own files into temporary folders; relationsHold and
// textFitsWindows1252 read this one and change nothing in it.
const QString kSample = QStringLiteral(VRZT_DEMO_DIR "/sample.db");

// A file that cannot be opened gives the same empty array as an empty file. Whoever compares two
// files must first check that one has content, or two missing files would count as equal.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits for the generator to end. QProcess::execute gives a negative value when the program cannot
// start or crashes, so 0 stands for a successful run alone.
int generate(const QString &dir, const QString &scale)
{
    return QProcess::execute(QStringLiteral(VRZT_DEMOGEN_EXE),
        { QStringLiteral("--out"), dir, QStringLiteral("--scale"), scale });
}

// The one value of a one-row, one-column query.
QString single(const QString &db, const QString &sql)
{
    const Rows rows = parseCsv(sqliteShell(db, sql).out);
    // Row 0 is the header, so a single value means two rows: a COUNT(*) gives the header and then
    // 30. Any other shape gives a null string, which matches none of the expected values.
    return rows.size() == 2 && rows.at(1).size() == 1 ? rows.at(1).first() : QString();
}
} // namespace

class TestDemoGen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameFilesAtTheScaleGiven()
    {
        QTemporaryDir a, b;
        QCOMPARE(generate(a.path(), QStringLiteral("customers=30,orders=90")), 0);
        // The same scale with its parts swapped: the order in which the tables are named must not
        // change the output.
        QCOMPARE(generate(b.path(), QStringLiteral("orders=90,customers=30")), 0);
        for (const char *name : { "/sample.db", "/sample-pg.sql" }) {
            const QByteArray first = fileBytes(a.path() + QLatin1String(name));
            QVERIFY(!first.isEmpty());
            QVERIFY2(first == fileBytes(b.path() + QLatin1String(name)), name);
        }
        const QString db = a.path() + QStringLiteral("/sample.db");
        QCOMPARE(single(db, QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), QStringLiteral("30"));
        QCOMPARE(single(db, QStringLiteral("SELECT COUNT(*) FROM ORDERS")), QStringLiteral("90"));
        // An average of one to five items an order: 90 * 1 = 90 and 90 * 5 = 450. SQL tests the
        // range itself and gives 1 for true.
        QCOMPARE(single(db, QStringLiteral("SELECT COUNT(*) BETWEEN 90 AND 450 FROM ITEMS")),
            QStringLiteral("1"));
        QVERIFY(!QFile::exists(db + QStringLiteral(".part")));
    }

    void badScaleRefused_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addRow("unknown table") << "suppliers=5";
        QTest::addRow("negative") << "orders=-1";
        QTest::addRow("not a number") << "customers=many";
        QTest::addRow("no number") << "orders=";
        QTest::addRow("orders without a customer who buys") << "customers=0,orders=5";
    }
    void badScaleRefused()
    {
        QFETCH(QString, scale);
        QTemporaryDir dir;
        QVERIFY(generate(dir.path(), scale) != 0);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("sample.db"))));
    }

    void relationsHold_data()
    {
        // Each statement gives 1 when the property holds on the sample database of the build.
        QTest::addColumn<QString>("sql");
        QTest::addRow("every order has its customer")
            << "SELECT COUNT(*) = 0 FROM ORDERS WHERE \"CustNo\" NOT IN (SELECT \"CustNo\" FROM "
               "CUSTOMER)";
        QTest::addRow("every order's employee exists")
            << "SELECT COUNT(*) = 0 FROM ORDERS WHERE \"EmpNo\" IS NOT NULL AND \"EmpNo\" NOT IN "
               "(SELECT \"EmpNo\" FROM EMPLOYEE)";
        QTest::addRow("every item has its order and part")
            << "SELECT COUNT(*) = 0 FROM ITEMS WHERE \"OrderNo\" NOT IN (SELECT \"OrderNo\" FROM "
               "ORDERS) OR \"PartNo\" NOT IN (SELECT \"PartNo\" FROM PARTS)";
        QTest::addRow("every part has its vendor")
            << "SELECT COUNT(*) = 0 FROM PARTS WHERE \"VendorNo\" NOT IN (SELECT \"VendorNo\" FROM "
               "VENDORS)";
        QTest::addRow("every order has items")
            << "SELECT COUNT(*) = 0 FROM ORDERS WHERE \"OrderNo\" NOT IN (SELECT \"OrderNo\" FROM "
               "ITEMS)";
        // The outer join test of tst_enginecommands needs such customers, as it fails on an empty
        // result.
        QTest::addRow("some customers have no order")
            << "SELECT COUNT(*) > 0 FROM CUSTOMER WHERE \"CustNo\" NOT IN (SELECT \"CustNo\" FROM "
               "ORDERS)";
        // At price 10.00, quantity 3 and discount 20 an item adds 10.00 * 3 * 80 / 100 = 24.00. An
        // order without items would give a NULL sum and go uncounted here, so the row on orders
        // having items is needed as well.
        QTest::addRow("the items total is the sum of the items at list price less discount")
            << "SELECT COUNT(*) = 0 FROM ORDERS O WHERE abs(O.\"ItemsTotal\" - (SELECT "
               "SUM(P.\"ListPrice\" * I.\"Qty\" * (100 - I.\"Discount\") / 100) FROM ITEMS I "
               "JOIN PARTS P ON P.\"PartNo\" = I.\"PartNo\" WHERE I.\"OrderNo\" = O.\"OrderNo\")) "
               "> 0.05";
        // IS NOT takes two NULLs as equal, where <> would give NULL. A customer without orders,
        // for whom MAX gives NULL, must therefore have a NULL date.
        QTest::addRow("last invoice date is the customer's last sale")
            << "SELECT COUNT(*) = 0 FROM CUSTOMER C WHERE C.\"LastInvoiceDate\" IS NOT (SELECT "
               "MAX(\"SaleDate\") FROM ORDERS O WHERE O.\"CustNo\" = C.\"CustNo\")";
        QTest::addRow("nulls where the tests look for them")
            << "SELECT (SELECT COUNT(*) FROM CUSTOMER WHERE \"Zip\" IS NULL) > 0 AND (SELECT "
               "COUNT(*) FROM CUSTOMER WHERE \"State\" IS NULL) > 0 AND (SELECT COUNT(*) FROM "
               "ORDERS WHERE \"ShipDate\" IS NULL) > 0";
        QTest::addRow("names with Windows-1252 letters and a quote")
            << "SELECT COUNT(*) = 2 FROM CUSTOMER WHERE \"Company\" IN ('Café Müller', "
               "'O''Hara Gardens')";
        // SQLite never finds a text equal to a BLOB, hence the cast before the first two bytes are
        // compared.
        QTest::addRow("a picture for every plant")
            << "SELECT COUNT(*) = 0 FROM PLANTS WHERE substr(\"Picture\", 1, 2) <> CAST('BM' AS "
               "BLOB) OR length(\"Picture\") <> 3126";
    }
    void relationsHold()
    {
        QFETCH(QString, sql);
        QCOMPARE(single(kSample, sql), QStringLiteral("1"));
    }

    void textFitsWindows1252()
    {
        // The system's files are Windows-1252: every name must survive a model or export file.
        const Result dump = sqliteShell(kSample, QStringLiteral(".dump"));
        QCOMPARE(dump.exitCode, 0);
        // The dump holds the schema as well as the records, so table and field names are covered
        // too. The shell writes BLOBs as hex digits, so pictures add only ASCII.
        QVERIFY(AnsiCodec::canEncode(QString::fromUtf8(dump.out)));
    }
};

QTEST_GUILESS_MAIN(TestDemoGen)
#include "tst_demogen.moc"
