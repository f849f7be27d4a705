/*
 * Checks the local table engine end to end: reading folders of table files through an alias,
 * joining them, copying results into new table files, and joining across aliases on different
 * database kinds. One temporary folder, filled before the first test, holds the source tables, an
 * SQLite file, an output folder and the alias catalogue that a shared session is opened on. Tests
 * that need PostgreSQL build their own catalogue and session instead. Results are read into lists
 * of rows and compared with literal values, with the source of a copy, or with the same join run
 * on a single database.
 */
#include "engine/local/localconnection.h"
#include "pgfixture.h"
#include "scriptedprompt.h"
#include "tablefiles/paradox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// The three demo-like tables: customers, their orders and the order items.
void writeFolder(const QString &dir)
{
    QDir().mkpath(dir);
    PxWriter customers(dir + u"/CUSTOMER.DB",
        { { "CustNo", ftInteger, 0 }, { "Company", ftString, 30 }, { "City", ftString, 15 },
            { "Notes", ftMemo, 0 } },
        7);
    // The rows carry nulls on purpose: here a null Notes and a null City, further down a null
    // SaleDate, AmountPaid, Paid and Discount. The tests below rely on these exact places, so
    // changing a row means changing expected values too.
    customers.append({ 1221, "Kauai Dive Shoppe", "Kapaa Kauai", "Best customer" });
    customers.append({ 1231, "Unisco", "Freeport", QVariant() });
    customers.append({ 1351, "Sight Diver", QVariant(), QString(300, u'n') });
    customers.finish();
    PxWriter orders(dir + u"/ORDERS.DB",
        { { "OrderNo", ftInteger, 0 }, { "CustNo", ftInteger, 0 }, { "SaleDate", ftDateTime, 0 },
            { "AmountPaid", ftCurrency, 0 }, { "Paid", ftBoolean, 0 } },
        7);
    // Each customer has one order, and order 1003 has two items, so the three-table join gives
    // four rows: 1003/1, 1003/2, 1004/1 and 1005/1.
    orders.append({ 1003, 1351, QDateTime(QDate(1988, 4, 12), QTime(9, 30)), 1250.5, true });
    orders.append({ 1004, 1221, QDateTime(QDate(1988, 4, 17), QTime(0, 0)), QVariant(), false });
    orders.append({ 1005, 1231, QVariant(), 4807.25, QVariant() });
    orders.finish();
    PxWriter items(dir + u"/ITEMS.DB",
        { { "OrderNo", ftInteger, 0 }, { "ItemNo", ftSmallint, 0 }, { "Qty", ftInteger, 0 },
            { "Discount", ftFloat, 0 } },
        7);
    items.append({ 1003, 1, 5, 0.0 });
    items.append({ 1003, 2, 12, 12.5 });
    items.append({ 1004, 1, 1, QVariant() });
    items.append({ 1005, 1, 3, 5.0 });
    items.finish();
}

void writeSqlite(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // Only two of the three customer cities have a region. Sight Diver has a null City and so
    // matches nothing here, which is what separates the inner join from the outer join in the
    // tests below.
    sqlite3_exec(db,
        "CREATE TABLE regions (city VARCHAR(15), region VARCHAR(10));"
        "INSERT INTO regions VALUES ('Kapaa Kauai', 'Hawaii'), ('Freeport', 'Bahamas');",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The line breaks matter: callers split this text at them and pass the query as a list of five
// lines. The sort on order and item number makes the row positions fixed, so tests can index rows
// directly.
const QString kJoin = QStringLiteral(
    "SELECT T1.\"CustNo\", T1.\"Company\", T1.\"City\", T1.\"Notes\", T2.\"OrderNo\", "
    "T2.\"SaleDate\", T2.\"AmountPaid\", T2.\"Paid\", T3.\"ItemNo\", T3.\"Qty\", "
    "T3.\"Discount\"\nFROM \"CUSTOMER.DB\" T1\nINNER JOIN \"ORDERS.DB\" T2 ON T1.\"CustNo\" = "
    "T2.\"CustNo\"\nINNER JOIN \"ITEMS.DB\" T3 ON T2.\"OrderNo\" = T3.\"OrderNo\"\nORDER BY "
    "T2.\"OrderNo\", T3.\"ItemNo\"");

// Rewinds the dataset first, so it works wherever the cursor stands, and leaves it at the end. A
// caller that wants to use the dataset again has to call first() itself. An empty dataset gives an
// empty list.
QList<QVariantList> readAll(TDataset &ds)
{
    QList<QVariantList> rows;
    ds.first();
    for (; !ds.eof(); ds.next()) {
        QVariantList row;
        for (int i = 0; i < ds.fieldCount(); ++i)
            row.append(ds.value(i));
        rows.append(row);
    }
    return rows;
}

// Whether a value read back from a table file stands for the value copied into it.
bool sameValue(const QVariant &written, const QVariant &read)
{
    // Nulls are settled before any conversion, because a null converts to 0 and would otherwise
    // equal a real 0.0, such as the Discount of item 1003/1.
    if (written.isNull() || read.isNull())
        return written.isNull() == read.isNull();
    const int w = written.metaType().id();
    const int r = read.metaType().id();
    // A date and time may come back as text. Noon-style rounding is not allowed for: 9:30 on 12
    // April 1988 has to read exactly 1988-04-12 09:30:00.000.
    if (r == QMetaType::QString && w == QMetaType::QDateTime)
        return read.toString() == written.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz");
    if (r == QMetaType::QString && w == QMetaType::Bool)
        return read.toString() == (written.toBool() ? u"True" : u"False");
    // Comes before the integer case so that a whole number read back as a double, or the reverse,
    // is compared as a double: 5 equals 5.0, while 12.5 does not pass as 12.
    if (r == QMetaType::Double || w == QMetaType::Double)
        return read.toDouble() == written.toDouble();
    if (r == QMetaType::Int || r == QMetaType::LongLong)
        return read.toLongLong() == written.toLongLong();
    return read == written;
}

} // namespace

// Members are destroyed in reverse order, so the session goes before the prompt it was given and
// before the temporary folder with its tables is removed. Keep m_session declared after both.
class TstLocalEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;
    PgFixture m_pg;

private Q_SLOTS:
    void initTestCase();
    void folderAlias();
    void joinOnFolderAlias();
    void copyJoinIntoTableFiles_data();
    void copyJoinIntoTableFiles();
    void copyLimitAbortAndFailure();
    void heterogeneousJoin();
    void heterogeneousJoinWithPostgres();
    void dbdemosAcrossAliases();
};

// Qt Test runs this before the other slots, which all count on the folders it makes.
void TstLocalEngine::initTestCase()
{
    writeFolder(m_dir.filePath("local"));
    writeSqlite(m_dir.filePath("sample.db"));
    QDir().mkpath(m_dir.filePath("out"));
    QFile catalog(m_dir.filePath("aliases.ini"));
    QVERIFY(catalog.open(QIODevice::WriteOnly));
    // The paths are relative and name the entries created just above, beside the catalogue itself.
    catalog.write("[LOCALDEMO]\nTYPE=STANDARD\nPATH=local\n\n[OUT]\nTYPE=STANDARD\nPATH=out\n\n"
                  "[SAMPLE]\nTYPE=SQLITE\nDATABASE=sample.db\n");
    // Closing flushes the buffered text to disk; the session opened next reads the file by name
    // and could otherwise find it empty.
    catalog.close();
    m_session = std::make_unique<TEngineSession>(catalog.fileName(), m_prompt);
    installLocalTables(*m_session);
}

void TstLocalEngine::folderAlias()
{
    TEngineSession &s = *m_session;
    QVERIFY(s.isLocalAlias("LOCALDEMO"));
    QCOMPARE(s.tableNames("LOCALDEMO"), (QStringList { "CUSTOMER.DB", "ITEMS.DB", "ORDERS.DB" }));
    const QList<TFieldDef> fields = { { "OrderNo", ftInteger, 0 }, { "ItemNo", ftSmallint, 0 },
        { "Qty", ftInteger, 0 }, { "Discount", ftFloat, 0 } };
    // The table is asked for in lower case and without its extension, and still has to resolve to
    // ITEMS.DB.
    QCOMPARE(s.fieldDefs("LOCALDEMO", "items"), fields);
    auto table = s.openTable("LOCALDEMO", "CUSTOMER.DB");
    QCOMPARE(table->recordCount(), 3);
    QCOMPARE(table->value(1), QVariant("Kauai Dive Shoppe"));
    try {
        s.fieldDefs("LOCALDEMO", "NOSUCH.DB");
        // Reached only if the call above throws nothing, so a missing error fails the test.
        QFAIL("no error");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("Table does not exist: NOSUCH.DB"));
    }
}

void TstLocalEngine::joinOnFolderAlias()
{
    auto q = m_session->openQuery("LOCALDEMO", kJoin.split(u'\n'));
    QCOMPARE(q->recordCount(), 4);
    // Column types have to survive the join unchanged: a memo stays ftMemo rather than a plain
    // string, and a currency stays ftCurrency rather than a float.
    QList<int> types;
    for (int i = 0; i < q->fieldCount(); ++i)
        types.append(q->field(i).def.type);
    QCOMPARE(types,
        (QList<int> { ftInteger, ftString, ftString, ftMemo, ftInteger, ftDateTime, ftCurrency,
            ftBoolean, ftSmallint, ftInteger, ftFloat }));
    const QList<QVariantList> rows = readAll(*q);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0],
        (QVariantList { 1351, "Sight Diver", QVariant(), QString(300, u'n'), 1003,
            QDateTime(QDate(1988, 4, 12), QTime(9, 30)), 1250.5, true, 1, 5, 0.0 }));
    // Row 2 is order 1004, after the two items of 1003. The four columns from index 4 are the
    // order's own, with a null amount next to a false Paid, which must not be read as null.
    QCOMPARE(rows[2].mid(4, 4),
        (QVariantList { 1004, QDateTime(QDate(1988, 4, 17), QTime(0, 0)), QVariant(), false }));
}

void TstLocalEngine::copyJoinIntoTableFiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    // Set only for Paradox 5 and 7, where every column must keep its source type. For the other
    // rows just the values are compared, through sameValue.
    QTest::addColumn<bool>("sameTypes");
    for (int level : { 3, 4, 5, 25 })
        QTest::addRow("dBase %d", level) << int(TCopyRequest::Kind::DBase) << level << false;
    QTest::addRow("Paradox 3") << int(TCopyRequest::Kind::Paradox) << 3 << false;
    QTest::addRow("Paradox 4") << int(TCopyRequest::Kind::Paradox) << 4 << false;
    QTest::addRow("Paradox 5") << int(TCopyRequest::Kind::Paradox) << 5 << true;
    QTest::addRow("Paradox 7") << int(TCopyRequest::Kind::Paradox) << 7 << true;
}

void TstLocalEngine::copyJoinIntoTableFiles()
{
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(bool, sameTypes);
    auto source = m_session->openQuery("LOCALDEMO", kJoin.split(u'\n'));
    QStringList mapping;
    // Paradox 3 has no memo: the copy leaves that field out.
    for (int i = 0; i < source->fieldCount(); ++i)
        if (!(level == 3 && source->field(i).def.type == ftMemo))
            mapping.append(source->field(i).def.name);
    TCopyRequest request;
    request.database = QStringLiteral("OUT");
    // The level in the name, together with the extension, gives each data row its own file:
    // JOINED3.DBF and JOINED3.DB do not collide.
    request.tableName = QStringLiteral("JOINED%1").arg(level);
    request.kind = TCopyRequest::Kind(kind);
    request.level = level;
    request.mapping = mapping;
    QCOMPARE(m_session->copyTable(*source, request), 4);

    const QString file
        = request.tableName + (request.kind == TCopyRequest::Kind::DBase ? u".DBF" : u".DB");
    auto copy = m_session->openTable("OUT", file);
    const QList<QVariantList> written = readAll(*source);
    const QList<QVariantList> read = readAll(*copy);
    QCOMPARE(read.size(), written.size());
    QCOMPARE(copy->fieldCount(), mapping.size());
    for (int c = 0; c < copy->fieldCount(); ++c) {
        // Copy columns follow the mapping, not the source. With Notes left out, copy column 3 is
        // OrderNo, which is source column 4.
        const int s = source->fieldIndex(mapping[c]);
        // Names are compared without regard to case and cut to 10 characters for kind 1, otherwise
        // to 25. The longest here, AmountPaid, has exactly 10 and stays whole.
        QCOMPARE(copy->field(c).def.name.toUpper(), mapping[c].left(kind == 1 ? 10 : 25).toUpper());
        if (sameTypes)
            QCOMPARE(copy->field(c).def.type, source->field(s).def.type);
        for (int r = 0; r < read.size(); ++r)
            QVERIFY2(sameValue(written[r][s], read[r][c]),
                qPrintable(QStringLiteral("%1 of row %2: %3 read as %4")
                               .arg(mapping[c])
                               .arg(r)
                               .arg(written[r][s].toString(), read[r][c].toString())));
    }
}

void TstLocalEngine::copyLimitAbortAndFailure()
{
    auto source = m_session->openTable("LOCALDEMO", "ORDERS.DB");
    TCopyRequest request;
    // The target is given as a folder path this time, not as an alias. The result is read back
    // through OUT, which points to the same folder.
    request.database = m_dir.filePath("out");
    request.tableName = QStringLiteral("LIMITED.DBF");
    request.kind = TCopyRequest::Kind::DBase;
    request.recordLimit = 2;
    // The source has three orders, so a result of 2 shows that the limit ended the copy.
    QCOMPARE(m_session->copyTable(*source, request), 2);
    QCOMPARE(m_session->openTable("OUT", "LIMITED.DBF")->recordCount(), 2);

    // Puts the source back on its first record before it is copied a second time.
    source->first();
    request.tableName = QStringLiteral("ABORTED.DB");
    request.kind = TCopyRequest::Kind::Paradox;
    request.recordLimit = 0;
    // A callback that returns false must end the copy with an EngineError rather than a short
    // count, and the unfinished file must be gone afterwards.
    QVERIFY_THROWS_EXCEPTION(EngineError,
        m_session->copyTable(*source, request, [](qint16, const QString &) { return false; }));
    QVERIFY(!QFile::exists(m_dir.filePath("out/ABORTED.DB")));

    // A currency too wide for a dBase N(20,4) field stops the copy; nothing is left behind.
    auto wide = m_session->openQuery(
        "LOCALDEMO", { "SELECT 1e300 * T.\"AmountPaid\" AS Big FROM ORDERS T" });
    request.tableName = QStringLiteral("WIDE");
    request.kind = TCopyRequest::Kind::DBase;
    request.mapping.clear();
    try {
        m_session->copyTable(*wide, request);
        QFAIL("no error");
    } catch (const EngineError &e) {
        QVERIFY2(e.message().contains(u"does not fit 20 digits"), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(m_dir.filePath("out/WIDE.DBF")));
}

void TstLocalEngine::heterogeneousJoin()
{
    // With no default alias, each table names its own in the form :ALIAS:table.
    auto q = m_session->openQuery(QString(),
        { "SELECT T1.\"Company\", T2.\"region\"", "FROM \":LOCALDEMO:CUSTOMER.DB\" T1",
            "INNER JOIN \":SAMPLE:regions\" T2 ON T1.\"City\" = T2.\"city\"",
            "ORDER BY T2.\"region\"" });
    QCOMPARE(q->recordCount(), 2);
    QCOMPARE(readAll(*q),
        (QList<QVariantList> { { "Unisco", "Bahamas" }, { "Kauai Dive Shoppe", "Hawaii" } }));
}

void TstLocalEngine::heterogeneousJoinWithPostgres()
{
    VRZT_REQUIRE_POSTGRES(m_pg);
    // The leading drop clears a table left by an earlier run: a failing check returns from the
    // test before the drop at its end.
    const QString error = m_pg.psql({ "DROP TABLE IF EXISTS h5_shippers",
        "CREATE TABLE h5_shippers (orderno integer, shipper text)",
        "INSERT INTO h5_shippers VALUES (1003, 'UPS'), (1005, 'FedEx')" });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTemporaryDir dir;
    // This catalogue lives in another folder, so the paths to the shared tables are written out in
    // full.
    const QString catalog = m_pg.writeAliasCatalogue(dir.path(), "PGDEMO", false,
        { "[LOCALDEMO]", "TYPE=STANDARD", "PATH=" + m_dir.filePath("local"), "[SAMPLE]",
            "TYPE=SQLITE", "DATABASE=" + m_dir.filePath("sample.db") });
    TEngineSession session(catalog, m_prompt);
    installLocalTables(session);
    auto q = session.openQuery(QString(),
        { "SELECT T1.\"Company\", T3.\"region\", T4.\"shipper\"",
            "FROM \":LOCALDEMO:CUSTOMER.DB\" T1",
            "INNER JOIN \":LOCALDEMO:ORDERS.DB\" T2 ON T1.\"CustNo\" = T2.\"CustNo\"",
            "LEFT OUTER JOIN \":SAMPLE:regions\" T3 ON T1.\"City\" = T3.\"city\"",
            "INNER JOIN \":PGDEMO:h5_shippers\" T4 ON T2.\"OrderNo\" = T4.\"orderno\"",
            "ORDER BY T4.\"shipper\"" });
    // Order 1004 has no shipper, so Kauai Dive Shoppe drops out. Sight Diver stays with a null
    // region thanks to the outer join.
    QCOMPARE(readAll(*q),
        (QList<QVariantList> {
            { "Unisco", "Bahamas", "FedEx" }, { "Sight Diver", QVariant(), "UPS" } }));
    m_pg.psql({ "DROP TABLE h5_shippers" });
}

// The demo's Paradox customers, the SQLite sample's orders and the PostgreSQL sample's items
// give the rows of the same join on the SQLite sample alone.
void TstLocalEngine::dbdemosAcrossAliases()
{
    VRZT_REQUIRE_POSTGRES(m_pg);
    const QString demo = QStringLiteral(VRZT_DEMO_DIR);
    QTemporaryDir dir;
    const QString catalog = m_pg.writeAliasCatalogue(dir.path(), "PGDEMO", false,
        { "[DBDEMOS]", "TYPE=STANDARD", "PATH=" + demo + "/DBDEMOS", "[SQLDEMO]", "TYPE=SQLITE",
            "DATABASE=" + demo + "/sample.db" });
    TEngineSession session(catalog, m_prompt);
    installLocalTables(session);
    auto q = session.openQuery(QString(),
        { "SELECT T1.\"Company\", T2.\"OrderNo\", T3.\"ItemNo\", T3.\"Qty\"",
            "FROM \":DBDEMOS:CUSTOMER.DB\" T1",
            "INNER JOIN \":SQLDEMO:ORDERS\" T2 ON T1.\"CustNo\" = T2.\"CustNo\"",
            "INNER JOIN \":PGDEMO:items\" T3 ON T2.\"OrderNo\" = T3.\"OrderNo\"",
            "ORDER BY T2.\"OrderNo\", T3.\"ItemNo\"" });
    auto byHand = session.openQuery("SQLDEMO",
        { "SELECT c.Company, o.OrderNo, i.ItemNo, i.Qty FROM CUSTOMER c JOIN ORDERS o ON "
          "o.CustNo = c.CustNo JOIN ITEMS i ON i.OrderNo = o.OrderNo ORDER BY o.OrderNo, "
          "i.ItemNo" });
    const QList<QVariantList> expected = readAll(*byHand);
    // Guards against two empty results comparing as equal.
    QVERIFY(expected.size() > 100);
    const QList<QVariantList> rows = readAll(*q);
    QCOMPARE(rows.size(), expected.size());
    // Both queries sort by order and item number, so row r is the same item in each. sameValue is
    // used because different databases may return the same number as different types.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            QVERIFY2(sameValue(expected[r][c], rows[r][c]), qPrintable(QString::number(r)));
}

// Runs the tests without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstLocalEngine)
#include "tst_localengine.moc"
