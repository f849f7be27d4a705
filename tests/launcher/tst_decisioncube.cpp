// The decision cube: grouped records summarised by their dimension values, cross tables of any
// arrangement with totals that combine each kind of summary as it must, and the cube's limits.
#include "../export/memorydataset.h"
#include "launcher/decisioncube.h"

#include <QtTest>
#include <cmath>

namespace {

using Cells = QList<QList<QString>>;

// Orders grouped by payment and carrier, as the cube's query gives them.
MemoryDataset grouped()
{
    // The two Cash/UPS records differ only in their year and must merge when Year is not in the
    // pivot. The years 9, 10 and 1990 sort differently as text and as numbers. Check has a count
    // of 4 but NULL amounts, which tells an empty cell from a zero.
    return MemoryDataset(
        { { QStringLiteral("PaymentMethod"), ftString, 7 },
            { QStringLiteral("ShipVIA"), ftString, 7 }, { QStringLiteral("Year"), ftInteger, 0 },
            { QStringLiteral("COUNT OF ItemsTotal"), ftInteger, 0 },
            { QStringLiteral("SUM OF ItemsTotal"), ftFloat, 0 },
            { QStringLiteral("MAX OF ItemsTotal"), ftFloat, 0 },
            { QStringLiteral("AVERAGE OF ItemsTotal"), ftFloat, 0 } },
        {
            { "Visa", "UPS", 1990, 2, 300.0, 200.0, 150.0 },
            { "Visa", "DHL", 1990, 1, 50.0, 50.0, 50.0 },
            { "Cash", "UPS", 10, 3, 90.0, 40.0, 30.0 },
            { "Cash", "UPS", 9, 1, 10.0, 10.0, 10.0 },
            { "Check", "DHL", 9, 4, QVariant(), QVariant(), QVariant() },
        });
}

TDimensionMap map()
{
    const QString count = QStringLiteral("COUNT OF ItemsTotal");
    // Pivots refer to dimensions and summaries by their position here: dimension 1 is Carrier,
    // summary 3 the average. The average also names the count field, because averages can only be
    // combined by weight.
    return { { { QStringLiteral("Payment"), QStringLiteral("PaymentMethod") },
                 { QStringLiteral("Carrier"), QStringLiteral("ShipVIA") },
                 { QStringLiteral("Year"), QStringLiteral("Year") } },
        { { count, TSummaryKind::Count, QString() },
            { QStringLiteral("SUM OF ItemsTotal"), TSummaryKind::Sum, QString() },
            { QStringLiteral("MAX OF ItemsTotal"), TSummaryKind::Max, QString() },
            { QStringLiteral("AVERAGE OF ItemsTotal"), TSummaryKind::Average, count } } };
}

QString text(const std::optional<double> &v)
{
    // An empty cell becomes a dash, so it cannot pass for 0. Ten significant digits fix the
    // expected texts: 400 / 6 reads 66.66666667.
    return v ? QString::number(*v, 'g', 10) : QStringLiteral("-");
}

// The table with its totals: row keys, then cells and the row total; the last row the column
// totals and the grand total.
Cells render(const TCrossTab &t)
{
    Cells out;
    for (qsizetype r = 0; r < t.rowKeys.size(); ++r) {
        QList<QString> row { t.rowKeys[r].join(u'/') };
        // Appends the cells in the order of the column keys, so the expected rows must follow the
        // column list of their case.
        for (const auto &v : t.cells[r])
            row << text(v);
        out << (row << text(t.rowTotals[r]));
    }
    QList<QString> totals { QStringLiteral("Total") };
    for (const auto &v : t.columnTotals)
        totals << text(v);
    out << (totals << text(t.total));
    return out;
}

QStringList keys(const QList<QStringList> &k)
{
    // A key without dimensions joins to an empty string, which is why a pivot with no column
    // dimension expects the one column "".
    QStringList out;
    for (const QStringList &key : k)
        out << key.join(u'/');
    return out;
}

} // namespace

// Each test makes its own dataset and cube, so they can run in any order. Except for cancelled(),
// they all start from grouped() and map(), and a change to those records changes the expected
// numbers throughout.
class TestDecisionCube : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void crossTabs_data();
    void crossTabs();
    void valuesInOrder();
    void limits();
    void missingField();
    void cancelled();
};

void TestDecisionCube::crossTabs_data()
{
    QTest::addColumn<TCubePivot>("pivot");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<Cells>("cells");

    // Cash/UPS holds two records (years 9 and 10): they add up, the averages weighted 3 to 1.
    QTest::addRow("counts, payment by carrier")
        << TCubePivot { { 0 }, { 1 }, 0 } << QStringList { "DHL", "UPS" }
        << Cells { { "Cash", "-", "4", "4" }, { "Check", "4", "-", "4" }, { "Visa", "1", "2", "3" },
               { "Total", "5", "6", "11" } };
    // Check/DHL has only a NULL sum, so its cell and its row total stay empty instead of 0, and
    // the DHL total is the 50 of Visa alone.
    QTest::addRow("sums skip NULL and leave empty cells empty")
        << TCubePivot { { 0 }, { 1 }, 1 } << QStringList { "DHL", "UPS" }
        << Cells { { "Cash", "-", "100", "100" }, { "Check", "-", "-", "-" },
               { "Visa", "50", "300", "350" }, { "Total", "50", "400", "450" } };
    // Totals take the maximum again and do not add: 50 and 200 give 200, not 250.
    QTest::addRow("maxima keep the largest")
        << TCubePivot { { 1 }, {}, 2 } << QStringList { "" }
        << Cells { { "DHL", "50", "50" }, { "UPS", "200", "200" }, { "Total", "200", "200" } };
    // Cash/UPS is (30 * 3 + 10 * 1) / 4 = 25, and the UPS total 400 / 6. The grand total is 450 /
    // 7: the 4 orders of Check have no average, so their count must not enter the divisor.
    QTest::addRow("averages weighted by their counts")
        << TCubePivot { { 1 }, { 0 }, 3 } << QStringList { "Cash", "Check", "Visa" }
        << Cells { { "DHL", "-", "-", "50", "50" }, { "UPS", "25", "-", "150", "66.66666667" },
               { "Total", "25", "-", "116.6666667", "64.28571429" } };
    // Within Cash, year 9 comes before 10, as the inner dimension sorts by number too. Visa/1990
    // adds its two carriers, 2 + 1 = 3.
    QTest::addRow("two row dimensions nest")
        << TCubePivot { { 0, 2 }, {}, 0 } << QStringList { "" }
        << Cells { { "Cash/9", "1", "1" }, { "Cash/10", "3", "3" }, { "Check/9", "4", "4" },
               { "Visa/1990", "3", "3" }, { "Total", "11", "11" } };
    // One row and one column with empty keys remain, so the grand total appears as cell, row total
    // and column total alike.
    QTest::addRow("every dimension inactive: the grand total alone") << TCubePivot { {}, {},
        1 } << QStringList { "" } << Cells { { "", "450", "450" }, { "Total", "450", "450" } };
    // Carrier stays in the rows and is dropped from the columns, which leaves the single empty
    // column key. Positions 7 and -1 lie outside the three dimensions.
    QTest::addRow("a dimension in rows and columns counts once; unknown ones are ignored")
        << TCubePivot { { 1, 7 }, { 1, -1 }, 0 } << QStringList { "" }
        << Cells { { "DHL", "5", "5" }, { "UPS", "6", "6" }, { "Total", "11", "11" } };
}

void TestDecisionCube::crossTabs()
{
    QFETCH(TCubePivot, pivot);
    QFETCH(QStringList, columns);
    QFETCH(Cells, cells);
    MemoryDataset data = grouped();
    TDecisionCube cube;
    cube.setDimensionMap(map());
    QVERIFY(cube.build(data));
    const TCrossTab t = cube.crossTab(pivot);
    // Checked apart from the cells, since render() leaves the column keys out.
    QCOMPARE(keys(t.columnKeys), columns);
    QCOMPARE(render(t), cells);
}

void TestDecisionCube::valuesInOrder()
{
    MemoryDataset data = grouped();
    TDecisionCube cube;
    cube.setDimensionMap(map());
    QVERIFY(cube.build(data));
    QCOMPARE(cube.dimensionCount(), 3);
    QCOMPARE(cube.values(0), QStringList({ "Cash", "Check", "Visa" }));
    // Numbers by their value, not their text.
    QCOMPARE(cube.values(2), QStringList({ "9", "10", "1990" }));
    // By default the first dimension makes the rows, the second the columns, and the first summary
    // fills the cells; Year stays inactive.
    QCOMPARE(cube.defaultPivot(), (TCubePivot { { 0 }, { 1 }, 0 }));
    // Five distinct combinations of dimension values times four summaries.
    QCOMPARE(cube.cellCount(), 5 * 4);
}

void TestDecisionCube::limits()
{
    // Dimensions and summaries beyond the limits are not loaded.
    MemoryDataset data = grouped();
    TDecisionCube cube;
    cube.setDimensionMap(map());
    // The limits are, in order, dimensions, summaries and cells. Going over the first two shortens
    // the cube and build() still succeeds; going over the third raises an error.
    cube.setLimits(TCubeLimits { 2, 1, 1000000 });
    QVERIFY(cube.build(data));
    QCOMPARE(cube.dimensionCount(), 2);
    QCOMPARE(cube.summaryCount(), 1);

    // Five combinations of three dimensions with four summaries are 20 cells.
    cube.setLimits(TCubeLimits { 5, 5, 20 });
    QVERIFY(cube.build(data));
    cube.setLimits(TCubeLimits { 5, 5, 19 });
    try {
        // Too many cells raise VrError, while a false result stands for a cancelled build. The 20
        // cells that just fitted above are one too many for 19.
        cube.build(data);
        QFAIL("a cube beyond its cells was built");
    } catch (const VrError &e) {
        QCOMPARE(e.message(), QStringLiteral("The decision cube holds at most 19 cells"));
    }
    // The failed build also discards the cube built just before it, and a cross table of the empty
    // cube has no rows instead of failing.
    QVERIFY(cube.isEmpty());
    QCOMPARE(cube.dimensionCount(), 0);
    QVERIFY(cube.crossTab(TCubePivot { { 0 }, {}, 0 }).rowKeys.isEmpty());
}

void TestDecisionCube::missingField()
{
    MemoryDataset data = grouped();
    TDimensionMap m = map();
    // The dataset has no field of this name, so build() must refuse the whole cube and not just
    // leave the dimension out.
    m.dimensions << TCubeDimension { QStringLiteral("Terms"), QStringLiteral("Terms") };
    TDecisionCube cube;
    cube.setDimensionMap(m);
    try {
        cube.build(data);
        QFAIL("built without a dimension field");
    } catch (const VrError &e) {
        QCOMPARE(e.message(),
            QStringLiteral("The query has no field Terms for the dimension "
                           "Terms of the decision cube"));
    }
    QVERIFY(cube.isEmpty());
}

void TestDecisionCube::cancelled()
{
    QList<QVariantList> rows;
    // Seven values of D over 1000 records, each with the amount 1.0, so the total equals the
    // number of records. E is not in the map and plays no part.
    for (int i = 0; i < 1000; ++i)
        rows << QVariantList { QString::number(i % 7), i, 1.0 };
    MemoryDataset data(
        { { QStringLiteral("D"), ftString, 4 }, { QStringLiteral("E"), ftInteger, 0 },
            { QStringLiteral("SUM OF X"), ftFloat, 0 } },
        rows);
    TDecisionCube cube;
    cube.setDimensionMap({ { { QStringLiteral("D"), QStringLiteral("D") } },
        { { QStringLiteral("SUM OF X"), TSummaryKind::Sum, QString() } } });
    QList<qint16> seen;
    QVERIFY(cube.build(data, [&seen](qint16 percent, const QString &) {
        seen << percent;
        return true;
    }));
    // The figures fit reports after 256, 512 and 768 of the 1000 records: 25.6, 51.2 and 76.8
    // percent, cut to whole numbers. A different record count or reporting step changes this list.
    QCOMPARE(seen, QList<qint16>({ 25, 51, 76 }));
    QCOMPARE(render(cube.crossTab(cube.defaultPivot())).last(),
        QList<QString>({ "Total", "1000", "1000" }));
    // A callback that returns false stops the build. The cube was full from the build above, so
    // the check after this shows that cancelling empties it and does not keep the old contents.
    QVERIFY(!cube.build(data, [](qint16, const QString &) { return false; }));
    QVERIFY(cube.isEmpty());
}

QTEST_GUILESS_MAIN(TestDecisionCube)
#include "tst_decisioncube.moc"
