// The data windows' rules without a window: the count label, "Find next" over a dataset view,
// the form view's geometry and caption, the SQL window's time statistic.
#include "browse/browserules.h"
#include "browsefixture.h"
#include "dataview/datasetview.h"

#include <QtTest>

using namespace BrowseRules;
using Names = QStringList;

// addColumn and QFETCH carry a cell by its meta-type, so the types used as columns further down
// are declared here, before their first use.
Q_DECLARE_METATYPE(FindResult::Outcome)
Q_DECLARE_METATYPE(QList<FormField>)
Q_DECLARE_METATYPE(QList<QRect>)

namespace {
// The number in a name is the record's row from 0, so "n237" sits at row 237. The padding to three
// digits gives names of equal length up to n999. The "No" field of the same record is one higher,
// as it counts from 1.
Names numbered(int n)
{
    Names names;
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// The text "ap" occurs at rows 0, 2 and 4: with a capital, in small letters, and in the middle of
// "Grape". The search rows below depend on this order.
const Names kFruit { "Apple", "Banana", "apricot", "Cherry", "Grape" };
} // namespace

class TestBrowseRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordCount_data();
    void recordCount();
    void findNext_data();
    void findNext();
    void findComparesTheDisplayText();
    void findCanBeCancelled();
    void formLayout_data();
    void formLayout();
    void formCaption_data();
    void formCaption();
    void timeStatistic_data();
    void timeStatistic();
};

// A count of 0 or more is shown as it is, whatever has been read. A negative count stands for "not
// known", and then the rows read so far are shown with a plus: -1 and 100 give "100+ recs".
void TestBrowseRules::recordCount_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("rowsRead");
    QTest::addColumn<QString>("text");
    QTest::addRow("known") << qint64(1000000) << 100 << "1000000 recs";
    QTest::addRow("empty") << qint64(0) << 0 << "0 recs";
    QTest::addRow("not counted yet") << qint64(-1) << 100 << "100+ recs";
}

void TestBrowseRules::recordCount()
{
    QFETCH(qint64, count);
    QFETCH(int, rowsRead);
    QTEST(recordCountText(count, rowsRead), "text");
}

// The view reads "block" records at a time and "start" is its current row before the search, -1
// for none. The column "row" serves both for the row in the result and for the view's current row
// afterwards, so a search that finds nothing must report the start row and stay on it.
void TestBrowseRules::findNext_data()
{
    QTest::addColumn<Names>("names");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FindResult::Outcome>("outcome");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowsRead"); // -1: not checked

    QTest::addRow("later record, any case")
        << kFruit << 100 << 1 << 0 << "CHERRY" << FindResult::Found << 3 << -1;
    // The search begins after the current record: "Apple" at row 0 matches too, yet the answer is
    // "apricot" at row 2.
    QTest::addRow("a matching current record moves on")
        << kFruit << 100 << 0 << 0 << "ap" << FindResult::Found << 2 << -1;
    // From row 2 the next hit is "Grape", so the text may stand anywhere in the value, not just at
    // its start.
    QTest::addRow("and on again") << kFruit << 100 << 2 << 0 << "ap" << FindResult::Found << 4 << -1;
    // The search does not wrap round to the top or come back to its own start: from row 1 it reads
    // to the end and reports NotFound.
    QTest::addRow("the only match is the current record")
        << kFruit << 100 << 1 << 0 << "banana" << FindResult::NotFound << 1 << -1;
    QTest::addRow("the last record") << kFruit << 100 << 0 << 0 << "grape" << FindResult::Found
                                     << 4 << -1;
    QTest::addRow("matching last record, nothing after")
        << kFruit << 100 << 4 << 0 << "grape" << FindResult::NotFound << 4 << -1;
    QTest::addRow("not present") << kFruit << 100 << 1 << 0 << "kiwi" << FindResult::NotFound
                                 << 1 << -1;
    // The 10 rows are the one block that the test itself fetches before the search; a larger
    // number would mean that the search had read on for nothing.
    QTest::addRow("empty text finds nothing, reads nothing")
        << numbered(50) << 10 << 0 << 0 << "" << FindResult::NotFound << 0 << 10;
    // "Cherry" does lie ahead, at row 3, so it is the field index -1 alone that stops the search.
    QTest::addRow("no field chosen") << kFruit << 100 << 1 << -1 << "Cherry"
                                     << FindResult::NoField << 1 << -1;
    // Field 1 is "No", which counts from 1: its value 4 belongs to row 3.
    QTest::addRow("the second field") << kFruit << 100 << 0 << 1 << "4" << FindResult::Found << 3
                                      << -1;
    // Row 237 lies in the block of rows 230 to 239. With blocks of 10 the search needs 24 of them,
    // so 240 of the 250 records are read and the last block is left alone.
    QTest::addRow("beyond the first fetch block, reading only what it needs")
        << numbered(250) << 10 << 0 << 0 << "N237" << FindResult::Found << 237 << 240;
    // To be sure of a miss all 250 records must be read, while the current row stays at 5.
    QTest::addRow("not present in many blocks")
        << numbered(250) << 10 << 5 << 0 << "x" << FindResult::NotFound << 5 << 250;
    // An empty dataset has no row to stand on, so the current row is -1 before and after.
    QTest::addRow("empty result") << Names {} << 100 << -1 << 0 << "a" << FindResult::NotFound
                                  << -1 << 0;
}

// One block is fetched before the start row is set, so "start" has to lie within the first block;
// the rows of the data table keep to that.
void TestBrowseRules::findNext()
{
    QFETCH(Names, names);
    QFETCH(int, block);
    QFETCH(int, start);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, rowsRead);
    RowsDataset data(names);
    TDatasetView view(data);
    view.setBlockSize(block);
    view.fetchMore();
    if (start >= 0)
        QVERIFY(view.setCurrentRow(start));
    // The namespace has to be written out: inside this class the plain name means the test slot,
    // which hides the function that the using directive brings in.
    const FindResult r = BrowseRules::findNext(view, field, text);
    QTEST(r.outcome, "outcome");
    QTEST(r.row, "row");
    QTEST(view.currentRow(), "row");
    // rowCount() counts the records fetched so far, not those of the dataset, and so tells how far
    // the search has read.
    if (rowsRead >= 0)
        QCOMPARE(view.rowCount(), rowsRead);
}

void TestBrowseRules::findComparesTheDisplayText()
{
    // What is searched is what the grid shows: "1,230" under a thousands mask, not 1230.
    RowsDataset data(numbered(1500));
    // With the mask, "1,23" first occurs in "1,230", the record at row 1229, which is why more
    // than 1230 records are needed. The raw value 1230 has no comma and would not match.
    data.field(1).displayFormat = QStringLiteral("#,##0");
    TDatasetView view(data);
    view.fetchMore();
    const FindResult r = BrowseRules::findNext(view, 1, QStringLiteral("1,23"));
    QCOMPARE(r.outcome, FindResult::Found);
    QCOMPARE(view.displayText(r.row, 1), QStringLiteral("1,230"));
}

// With 1 ms or more for each move, walking the 600 records takes over half a second. The
// callback's false asks for the stop: it must be called once and not again, the current row must
// stay at 3, and part of the records must remain unread.
void TestBrowseRules::findCanBeCancelled()
{
    RowsDataset data(numbered(600));
    data.delayUs = 1000;
    TDatasetView view(data);
    view.setBlockSize(10);
    view.fetchMore();
    view.setCurrentRow(3);
    QList<qint16> percents;
    const FindResult r
        = BrowseRules::findNext(view, 0, QStringLiteral("absent"), [&](qint16 percent, const QString &) {
              percents << percent;
              return false;
          });
    QCOMPARE(r.outcome, FindResult::Cancelled);
    QCOMPARE(percents.size(), 1);
    QCOMPARE(view.currentRow(), 3);
    QVERIFY(view.rowCount() < 600);
}

// The first row shows the sums. The label starts at 5,5 and is 15 high, so the editor follows at 5
// + 15 + 1 = 21 and is 10 letters of 10 wide. The window adds 24 to the widest item (124) and 48
// to the content's height of 45 (93), and is centred: (1000 - 124) / 2 = 438.
void TestBrowseRules::formLayout_data()
{
    QTest::addColumn<QList<FormField>>("fields");
    QTest::addColumn<QList<QRect>>("labels");
    QTest::addColumn<QList<QRect>>("editors");
    QTest::addColumn<QRect>("window");
    const QSize label(40, 15);
    // Letters 10 wide, edit boxes 20 high, on a screen of 1000 x 800.
    QTest::addRow("an edit box of ten letters")
        << QList<FormField> { { FormField::Edit, label, 10 } }
        << QList<QRect> { { 5, 5, 40, 15 } } << QList<QRect> { { 5, 21, 100, 20 } }
        << QRect(438, 353, 124, 93);
    // A field of 0 letters still gets two, 20 pixels. The label of 40 is now the widest item and
    // sets the window's width of 64.
    QTest::addRow("at least two letters")
        << QList<FormField> { { FormField::Edit, label, 0 } }
        << QList<QRect> { { 5, 5, 40, 15 } } << QList<QRect> { { 5, 21, 20, 20 } }
        << QRect(468, 353, 64, 93);
    QTest::addRow("memo under edit, 4 pixels between")
        << QList<FormField> { { FormField::Edit, label, 3 }, { FormField::Memo, label, 0 } }
        << QList<QRect> { { 5, 5, 40, 15 }, { 5, 45, 40, 15 } }
        << QList<QRect> { { 5, 21, 30, 20 }, { 5, 61, 320, 85 } } << QRect(328, 301, 344, 198);
    QTest::addRow("a wide label sets the width")
        << QList<FormField> { { FormField::Edit, QSize(200, 15), 3 } }
        << QList<QRect> { { 5, 5, 200, 15 } } << QList<QRect> { { 5, 21, 30, 20 } }
        << QRect(388, 353, 224, 93);
    // Each picture takes 15 + 1 + 170 + 4 = 190 pixels. The content ends at 951 + 4 = 955, more
    // than the screen holds, so the window is cut to the screen's 800 and starts at its top edge.
    QTest::addRow("pictures taller than the screen")
        << QList<FormField>(5, { FormField::Graphic, label, 0 })
        << QList<QRect> { { 5, 5, 40, 15 }, { 5, 195, 40, 15 }, { 5, 385, 40, 15 },
               { 5, 575, 40, 15 }, { 5, 765, 40, 15 } }
        << QList<QRect> { { 5, 21, 270, 170 }, { 5, 211, 270, 170 }, { 5, 401, 270, 170 },
               { 5, 591, 270, 170 }, { 5, 781, 270, 170 } }
        << QRect(353, 0, 294, 800);
}

void TestBrowseRules::formLayout()
{
    QFETCH(QList<FormField>, fields);
    const FormLayout form = layoutForm(fields, { 10, 20, QRect(0, 0, 1000, 800) });
    QTEST(form.labels, "labels");
    QTEST(form.editors, "editors");
    QTEST(form.window, "window");
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the 1; the 4 is the
    // margin below the last editor. In the first data row this is 40 + 1 + 4 = 45. The content
    // keeps its full height even where the window is cut to the screen. The check needs at least
    // one field.
    QCOMPARE(form.content.height(), form.editors.last().bottom() + 1 + 4);
}

void TestBrowseRules::formCaption_data()
{
    QTest::addColumn<Names>("texts");
    QTest::addColumn<QString>("caption");
    QTest::addRow("two fields") << Names { "1", "Sunset Marigold" } << "1 / Sunset Marigold";
    QTest::addRow("one field") << Names { "1" } << "1";
    // An empty text keeps its place, so the separator stays in front of the second one.
    QTest::addRow("empty first") << Names { "", "x" } << " / x";
}

void TestBrowseRules::formCaption()
{
    QFETCH(Names, texts);
    QTEST(BrowseRules::formCaption(texts), "caption");
}

// Seconds are rounded to six decimals and trailing zeros are dropped: 12345678 ns is 0.012345678 s
// and gives 0.012346, two full seconds give "2", and 400 ns round down to "0".
void TestBrowseRules::timeStatistic_data()
{
    QTest::addColumn<qint64>("nanoseconds");
    QTest::addColumn<QString>("text");
    QTest::addRow("to the microsecond") << qint64(12345678) << "Time statistic: 0.012346 s";
    QTest::addRow("whole seconds") << qint64(2000000000) << "Time statistic: 2 s";
    QTest::addRow("nothing measurable") << qint64(400) << "Time statistic: 0 s";
}

void TestBrowseRules::timeStatistic()
{
    QFETCH(qint64, nanoseconds);
    QTEST(BrowseRules::timeStatistic(nanoseconds), "text");
}

QTEST_MAIN(TestBrowseRules)
#include "tst_browserules.moc"
