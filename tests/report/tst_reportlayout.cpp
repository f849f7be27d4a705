// The report engine end to end: definitions over the demo database generated, laid out and
// written to PDF, read back with pdftotext.

#include "reportfixture.h"

#include "report/pdfwriter.h"
#include "report/qrreport.h"
#include "report/reportdefinition.h"
#include "report/reportfonts.h"
#include "report/reportgenerator.h"
#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "report/reportpages.h"
#include "report/reportprinter.h"

#include <QPrinter>

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ReportFixture;

namespace {

// Gives each object a standard box of 120 x 17 pixels. The reference leads to the object in the
// band's own list, so callers finish the design through it.
TVRReportInfoLabel &addObject(TVRReportBandSettings &band, TVRReportPrintObjectType type,
    int left, int top = 2)
{
    TVRReportInfoLabel &o = band.Objects.append(TVRReportInfoLabel::create(type));
    o.Left = left;
    o.Top = top;
    o.Width = 120;
    o.Height = 17;
    return o;
}

TVRReportInfoLabel &addLabel(TVRReportBandSettings &band, const QString &caption, int left)
{
    TVRReportInfoLabel &o = addObject(band, vrrpot_label, left);
    o.Caption = caption;
    return o;
}

// For "AmountPaid" the expression reads SUM(VRReportData.AmountPaid). ResetAfterPrint starts the
// sum afresh after each printing, as a group footer needs; a total over the whole report has to
// switch it off.
TVRReportInfoLabel &addSum(TVRReportBandSettings &band, const QString &field, int left)
{
    TVRReportInfoLabel &o = addObject(band, vrrpot_expression, left);
    o.Expression = QStringLiteral("SUM(VRReportData.%1)").arg(field);
    o.Mask = QStringLiteral("#,##0.00");
    o.ResetAfterPrint = true;
    o.Alignment = vral_right;
    return o;
}

// The texts of every page, in painting order.
QList<QStringList> layoutTexts(TQuickRep &report)
{
    // A fixed date and time makes texts with system data the same on each run, so whole pages can
    // be compared.
    TReportLayout layout(report, QDateTime(QDate(2025, 1, 2), QTime(9, 30)));
    QList<QStringList> pages;
    // One page object is filled again by each nextPage() call, so its texts are copied out before
    // the loop goes on.
    TReportPage page;
    while (layout.nextPage(page)) {
        QStringList texts;
        for (const TReportItem &item : page.items()) {
            if (item.type == TReportItem::Text)
                texts << page.text(item);
        }
        pages << texts;
    }
    return pages;
}

// Plants in four categories, ordered by category.
std::unique_ptr<MemoryDataset> plants(int perCategory = 3)
{
    QList<QVariantList> rows;
    // Numbers run on through the categories. With three in each, "Bulbs 1" is plant 1 with height
    // 10 and "Trees 3" is plant 12 with height 120.
    int no = 1;
    for (const char *category : { "Bulbs", "Ferns", "Roses", "Trees" }) {
        for (int i = 0; i < perCategory; ++i, ++no)
            rows.append({ no, QStringLiteral("%1 %2").arg(QLatin1String(category)).arg(i + 1),
                QLatin1String(category), no * 10 });
    }
    return std::make_unique<MemoryDataset>(
        QList<TFieldDef> { { "PlantNo", ftInteger, 0 }, { "CommonName", ftString, 20 },
            { "Category", ftString, 10 }, { "HeightCm", ftInteger, 0 } },
        rows);
}

// Amount paid per customer and in all, as the database sums them.
struct Sums
{
    // A QMap is walked in key order, thus by customer number. That is the order in which the
    // report prints its groups, and groupedListToPdf pairs the two lists by position.
    QMap<qint64, double> byCustomer;
    double total = 0;
};

} // namespace

// Tests here go through generation and layout with real font measures, so they compare with values
// taken from m_measure or from the generated controls where a size depends on the font. As each
// definition gets a bare pointer to its dataset, the dataset is declared first and outlives it.
class TestReportLayout : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared ahead of the session opened with it, so that it is destroyed later.
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;
    TQtFontMeasure m_measure;

    // Sorted by customer first because a group ends wherever its condition changes: unsorted
    // orders would split one customer into several groups. The order number settles the sequence
    // within a customer.
    std::unique_ptr<TDataset> orders()
    {
        return m_session->openQuery(QStringLiteral("SQLDEMO"),
            { QStringLiteral("SELECT \"OrderNo\", \"CustNo\", \"SaleDate\", \"ItemsTotal\", "
                             "\"AmountPaid\" FROM ORDERS ORDER BY \"CustNo\", \"OrderNo\"") });
    }

    // The database does the adding here, so the report's own sums are checked against a second,
    // independent calculation.
    Sums sums()
    {
        Sums s;
        auto ds = m_session->openQuery(QStringLiteral("SQLDEMO"),
            { QStringLiteral("SELECT \"CustNo\", SUM(\"AmountPaid\") FROM ORDERS "
                             "GROUP BY \"CustNo\"") });
        for (; !ds->eof(); ds->next()) {
            s.byCustomer.insert(ds->asInteger(0), ds->asFloat(1));
            s.total += ds->asFloat(1);
        }
        return s;
    }

    // Orders grouped by customer: a footer summing AmountPaid, page header, page footer
    // with the page number, and a summary.
    void designGroupedList(TVRReportDefinition &def)
    {
        def.HasPageHeader = true;
        addLabel(def.PageHeaderBand, QStringLiteral("Orders by customer"), 4);
        def.PageHeaderBand.Height = 24;
        def.HasPageFooter = true;
        TVRReportInfoLabel &page = addObject(def.PageFooterBand, vrrpot_sysdata, 300);
        page.Data = vrsd_pageNumber;
        page.Caption = QStringLiteral("Page ");
        def.PageFooterBand.Height = 24;
        def.HasSummary = true;
        addLabel(def.SummaryBand, QStringLiteral("Grand total"), 4);
        // Sets the flag off again on the object that addSum() returns. The grand total has to run
        // through to the end of the report.
        addSum(def.SummaryBand, QStringLiteral("AmountPaid"), 300).ResetAfterPrint = false;
        def.SummaryBand.Height = 24;
        // addGroup() returns the index of the new group, through which it is reached for the
        // settings below.
        const qsizetype g = def.addGroup();
        TVRReportGroup &group = def.groups().at(g);
        group.Condition = QStringLiteral("CustNo");
        group.HasFooter = true;
        group.Header.Height = 20;
        TVRReportInfoLabel &cust = addObject(group.Header, vrrpot_dbtext, 4);
        cust.DataField = QStringLiteral("CustNo");
        cust.Caption = QStringLiteral("CustNo");
        group.Footer.Height = 22;
        addLabel(group.Footer, QStringLiteral("Customer total"), 4);
        addSum(group.Footer, QStringLiteral("AmountPaid"), 300);
    }

    // Compares amounts as text with two decimals, so tiny differences between doubles added up in
    // different ways do not count.
    static QString money(double v) { return QLocale::c().toString(v, 'f', 2); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_session = demoSession(m_prompt);
    }

    // Checks the written PDF against fresh queries: each order has its line, each customer its
    // sum, each page its header and number. Then the same report is made once more without the
    // header on page 1.
    void groupedListToPdf()
    {
        REQUIRE_POPPLER("pdftotext");
        auto ds = orders();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        designGroupedList(def);
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        // With KEEP set, the PDF goes to a fixed place for looking at it; otherwise it disappears
        // with the temporary directory.
        const QString pdf = qEnvironmentVariableIsSet("KEEP") ? QStringLiteral("/tmp/rtest/grouped.pdf") : m_dir.filePath(QStringLiteral("grouped.pdf"));
        const int pages = ReportOutput::writePdf(report, pdf);
        QVERIFY(pages > 1);

        const QStringList text = pdfPages(pdf);
        QCOMPARE(text.size(), pages);
        const QString all = text.join(u'\n');
        // A query of its own, so the check does not depend on where the output left the cursor of
        // the report's dataset.
        auto check = m_session->openQuery(
            QStringLiteral("SQLDEMO"), { QStringLiteral("SELECT \"OrderNo\" FROM ORDERS") });
        int orderLines = 0;
        for (; !check->eof(); check->next()) {
            // The order number is the first column, so it must stand at the start of a line.
            // MultilineOption lets ^ match at each line of the joined text, and the final \s keeps
            // a number from matching the beginning of a longer one.
            const QRegularExpression line(
                QStringLiteral("^\\s*%1\\s").arg(check->asInteger(0)), QRegularExpression::MultilineOption);
            QVERIFY2(all.contains(line), qPrintable(check->asText(0)));
            ++orderLines;
        }
        // Without this count, a query that returned no rows would let the loop above pass without
        // checking anything.
        QCOMPARE(orderLines, 200);

        const Sums s = sums();
        const QRegularExpression footer(QStringLiteral("Customer total\\s+([\\d,]+\\.\\d\\d)"));
        QList<double> printed;
        for (auto it = footer.globalMatch(all); it.hasNext();)
            printed << it.next().captured(1).remove(u',').toDouble();
        QCOMPARE(printed.size(), s.byCustomer.size());
        qsizetype i = 0;
        // Works by position: the n-th printed footer belongs to the n-th customer number in
        // ascending order.
        for (auto it = s.byCustomer.cbegin(); it != s.byCustomer.cend(); ++it, ++i)
            QCOMPARE(money(printed.at(i)), money(it.value()));
        // The English locale writes the commas that the mask "#,##0.00" prints. The number is
        // escaped because its point would otherwise match any character.
        QVERIFY(all.contains(QRegularExpression(
            QStringLiteral("Grand total\\s+%1").arg(QRegularExpression::escape(
                QLocale(QLocale::English).toString(s.total, 'f', 2))))));

        for (int p = 0; p < pages; ++p) {
            QVERIFY2(text.at(p).contains(QStringLiteral("Page %1").arg(p + 1)),
                qPrintable(QStringLiteral("page %1").arg(p + 1)));
            QVERIFY(text.at(p).contains(QStringLiteral("Orders by customer")));
        }

        // "First page header" off: the same report without it on page 1 only.
        def.FirstPageHeader = false;
        // The report keeps the bands made from the old settings, so a change in the definition
        // needs a new generation to take effect.
        ReportGenerator::generateList(def, report);
        // More than one page is needed here, as the header must be missing on the first and
        // present on the second. The earlier PDF is overwritten.
        QVERIFY(ReportOutput::writePdf(report, pdf) > 1);
        const QStringList without = pdfPages(pdf);
        QVERIFY(!without.at(0).contains(QStringLiteral("Orders by customer")));
        QVERIFY(without.at(1).contains(QStringLiteral("Orders by customer")));
    }

    void firstAndLastPageOptions_data()
    {
        QTest::addColumn<bool>("firstHeader");
        QTest::addColumn<bool>("lastFooter");
        QTest::newRow("both") << true << true;
        QTest::newRow("no first page header") << false << true;
        QTest::newRow("no last page footer") << true << false;
    }

    void firstAndLastPageOptions()
    {
        QFETCH(bool, firstHeader);
        QFETCH(bool, lastFooter);
        auto ds = orders();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        designGroupedList(def);
        def.FirstPageHeader = firstHeader;
        def.LastPageFooter = lastFooter;
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        const QList<QStringList> pages = layoutTexts(report);
        // With at least three pages, the second is neither first nor last, so it must keep its
        // header in each row of the data.
        QVERIFY(pages.size() > 2);
        QCOMPARE(pages.first().contains(QStringLiteral("Orders by customer")), firstHeader);
        QVERIFY(pages.at(1).contains(QStringLiteral("Orders by customer")));
        QVERIFY(pages.first().contains(QStringLiteral("Page 1")));
        // contains() on a string list compares whole texts, so "Page 1" is not found in "Page 10".
        QCOMPARE(pages.last().contains(QStringLiteral("Page %1").arg(pages.size())), lastFooter);
    }

    // The bands get objects, but none is switched on. Generation must then leave their controls
    // out altogether and not just hide the bands.
    void bandsOffPrintNothing()
    {
        auto ds = plants();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        for (TVRListBand b : { TVRListBand::Title, TVRListBand::Summary, TVRListBand::PageHeader,
                 TVRListBand::PageFooter }) {
            TVRReportInfoLabel &o = def.band(b).Objects.append(TVRReportInfoLabel::create(vrrpot_label));
            o.Caption = QStringLiteral("switched off");
        }
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        QVERIFY(!report.Title.Enabled && report.Title.Controls.empty());
        const QList<QStringList> pages = layoutTexts(report);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().mid(0, 4), QStringList({ "PlantNo", "CommonName", "Category", "HeightCm" }));
        // Four column titles and twelve records of four fields make 52 texts. One text from a band
        // that is off would break the count.
        QCOMPARE(pages.first().size(), 4 + 12 * 4);
        QVERIFY(!pages.first().contains(QStringLiteral("switched off")));
    }

    void generatedColumns()
    {
        auto ds = plants();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.addGroup();
        // The prefix occurs twice, to show that generation removes it in both places and leaves
        // plain field names.
        def.groups().at(0).Condition = QStringLiteral("VRReportData.Category + VRReportData.Category");
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        QCOMPARE(report.Groups.at(0)->Expression, QStringLiteral("Category + Category"));
        // The group did not ask for a footer, so no footer band exists for it; code that walks the
        // groups has to expect a null here.
        QVERIFY(!report.Groups.at(0)->FooterBand);
        const auto &cells = report.Detail.Controls;
        QCOMPARE(cells.size(), std::size_t(4));
        QCOMPARE(cells.at(0)->Left, 1);
        // Columns start at 1 and have a gap of 3 pixels between them: a first column 64 wide would
        // put the second at 68.
        QCOMPARE(cells.at(1)->Left, 1 + cells.at(0)->Width + 3);
        QCOMPARE(report.ColumnHeader.Controls.at(1)->Left, cells.at(1)->Left);
        // The title row is 8 pixels higher than its text, while the detail row is exactly as high
        // as its text. Both are measured, since the font heights differ between machines.
        QCOMPARE(report.ColumnHeader.Height, m_measure.textHeight(def.columns().at(0)->TitleFont) + 8);
        QCOMPARE(report.Detail.Height, m_measure.textHeight(def.columns().at(0)->Font));
    }

    // Nothing of one generation survives the clear; the next one gives the same pages.
    void clearedBetweenRuns()
    {
        auto ds = orders();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        designGroupedList(def);
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        // Kept for comparison with the pages of the second generation.
        const QList<QStringList> first = layoutTexts(report);
        ReportGenerator::clear(report);
        QVERIFY(report.isClear());
        ReportGenerator::generateList(def, report);
        QCOMPARE(layoutTexts(report), first);
        // Generated straight over the list, with no clear() in between, to show that labels do not
        // inherit the list's groups, column titles or page header.
        ReportGenerator::generateLabels(def, report);
        QVERIFY(report.Groups.empty() && report.ColumnHeader.Controls.empty());
        QVERIFY(!report.PageHeader.Enabled && report.PageHeader.Controls.empty());
    }

    void groupsNestInListOrder_data()
    {
        QTest::addColumn<bool>("swap");
        QTest::addColumn<QStringList>("start");
        // INT(PlantNo / 2) gives 0 for plant 1 and 1 for plants 2 and 3. The inner group therefore
        // changes after the first plant, while the category stays open around it.
        QTest::newRow("category outside pairs of plant numbers") << false
            << QStringList({ "Category: Bulbs", "Even: 0", "Bulbs 1", "End of Even 0", "Even: 1", "Bulbs 2" });
        // Now the pairs are outside. When their value changes, the category inside closes first
        // and opens again, although it is still Bulbs.
        QTest::newRow("moved up: pairs outside") << true
            << QStringList({ "Even: 0", "Category: Bulbs", "Bulbs 1", "End of Category Bulbs",
                   "End of Even 0", "Even: 1", "Category: Bulbs", "Bulbs 2" });
    }

    void groupsNestInListOrder()
    {
        QFETCH(bool, swap);
        QFETCH(QStringList, start);
        auto ds = plants();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        // Leaves the plant's name as the one visible column, so each record adds a single text to
        // the expected sequence.
        def.setFieldVisibleByUser(QStringLiteral("PlantNo"), false);
        def.setFieldVisibleByUser(QStringLiteral("Category"), false);
        def.setFieldVisibleByUser(QStringLiteral("HeightCm"), false);
        // The order of adding is the order of nesting: the first group lies outside.
        for (const char *cond : { "Category", "INT(PlantNo / 2)" }) {
            TVRReportGroup &g = def.groups().at(def.addGroup());
            g.Condition = QLatin1String(cond);
            g.Header.Height = 18;
            const bool category = g.Condition == QLatin1String("Category");
            TVRReportInfoLabel &o = g.Header.Objects.append(TVRReportInfoLabel::create(vrrpot_expression));
            o.Expression = category ? QStringLiteral("'Category: ' + Category")
                                    : QStringLiteral("'Even: ' + STR(INT(PlantNo / 2))");
            o.Width = 200;
            g.HasFooter = true;
            g.Footer.Height = 18;
            TVRReportInfoLabel &f = g.Footer.Objects.append(TVRReportInfoLabel::create(vrrpot_expression));
            f.Width = 200;
            f.Expression = category ? QStringLiteral("'End of Category ' + Category")
                                    : QStringLiteral("'End of Even ' + STR(INT(PlantNo / 2))");
        }
        // Makes the second group the outer one before anything is generated.
        if (swap)
            def.moveGroupUp(1);
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        const QStringList texts = layoutTexts(report).first().mid(1); // after the column title
        // Compares just the beginning; the end is checked separately below, where plant 12 gives
        // "Even 6".
        QCOMPARE(texts.mid(0, start.size()), start);
        // The last record closes every group, inner first.
        QCOMPARE(texts.last(), swap ? QStringLiteral("End of Even 6") : QStringLiteral("End of Category Trees"));
    }

    void forceNewPage()
    {
        auto ds = plants();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TVRReportGroup &g = def.groups().at(def.addGroup());
        g.Condition = QStringLiteral("Category");
        g.ForceNewPage = true;
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        const QList<QStringList> pages = layoutTexts(report);
        // Four categories, four pages: the break comes between groups, and no empty page precedes
        // the first.
        QCOMPARE(pages.size(), 4);
        QVERIFY(pages.at(3).contains(QStringLiteral("Trees 3")));
        QVERIFY(!pages.at(3).contains(QStringLiteral("Roses 3")));
        QCOMPARE(pages.at(2).first(), QStringLiteral("PlantNo")); // the column header on each page
    }

    void autoStretchWraps()
    {
        auto ds = plants(1);
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.HasTitle = true;
        def.TitleBand.Height = 20;
        TVRReportInfoLabel &o = def.TitleBand.Objects.append(TVRReportInfoLabel::create(vrrpot_label));
        o.Caption = QStringLiteral("A title long enough to need three lines in a narrow box");
        // Narrow enough for the caption to break into at least three lines in each usual font.
        o.Width = 110;
        o.AutoStretch = true;
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        TReportLayout layout(report);
        TReportPage page;
        // One page is enough, since the title stands at the top of the first.
        QVERIFY(layout.nextPage(page));
        QList<double> baselines;
        // Zero means the column titles have not come yet. The title band is painted before them,
        // so the texts met until then are lines of the wrapped title.
        double header = 0;
        for (const TReportItem &item : page.items()) {
            if (item.type != TReportItem::Text)
                continue;
            if (page.text(item) == QLatin1String("PlantNo"))
                header = item.y;
            else if (header == 0)
                baselines << item.y;
        }
        QVERIFY2(baselines.size() >= 3, qPrintable(QString::number(baselines.size())));
        // Compares heights on the page: the column titles begin below the last title line only if
        // the stretched text pushed them down.
        QVERIFY(header > baselines.last()); // the band grew to hold them
    }

    // A page laid out again from its checkpoint is the page it was.
    void resumeFromCheckpoint()
    {
        auto ds = orders();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        designGroupedList(def);
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        const QDateTime now(QDate(2025, 1, 2), QTime(9, 30));
        TReportLayout layout(report, now);
        QList<TReportLayout::Checkpoint> points;
        QList<QStringList> pages;
        TReportPage page;
        for (;;) {
            // Taken before the page is laid out, so points.at(p) leads to the page at index p. The
            // attempt that fails at the end leaves one checkpoint more than there are pages.
            points << layout.checkpoint();
            if (!layout.nextPage(page))
                break;
            QStringList texts;
            for (const TReportItem &item : page.items())
                texts << (item.type == TReportItem::Text ? page.text(item) : QStringLiteral("-"));
            pages << texts;
        }
        QVERIFY(pages.size() >= 3);
        // Goes back, further back and then to the end, so that no restore can profit from the
        // state the previous page happened to leave.
        for (int p : { 2, 0, int(pages.size()) - 1 }) {
            layout.restore(points.at(p));
            // Checkpoints number pages from 1, the lists here from 0.
            QCOMPARE(points.at(p).page(), p + 1);
            QVERIFY(layout.nextPage(page));
            QStringList texts;
            for (const TReportItem &item : page.items())
                texts << (item.type == TReportItem::Text ? page.text(item) : QStringLiteral("-"));
            // Group sums are among these texts, so the running totals must have been restored
            // along with the position in the data.
            QCOMPARE(texts, pages.at(p));
        }
    }

    // The mask help's samples, as report expressions print them.
    void masks_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("printed");
        QTest::newRow("thousands") << "1234567.891" << "##,###,##0.00" << "1,234,567.89";
        // Sections are separated by semicolons, the second being for negative numbers. It brings
        // its own parentheses in quotes and shows the amount without a minus sign.
        QTest::newRow("currency, negative") << "0 - 1234.5"
                                            << "\"$ \"#,###,##0.00;\"($ \"#,###,##0.00\")\"" << "($ 1,234.50)";
        QTest::newRow("currency, positive") << "1234.5"
                                            << "\"$ \"#,###,##0.00;\"($ \"#,###,##0.00\")\"" << "$ 1,234.50";
        // The third section is for zero, which the expression Qty - Qty yields.
        QTest::newRow("zero group") << "Qty - Qty" << "#,###,##0;\"(\"#,###,##0\")\";\"<null>\"" << "<null>";
        QTest::newRow("day, month, year") << "Sold" << "dd/mm/yyyy" << "07/03/2024";
        // Single letters print without a leading zero, so 7 March 2024 becomes 7/3/24 where dd/mm
        // gives 07/03.
        QTest::newRow("short day name") << "Sold" << "ddd d/m/yy" << "Thu 7/3/24";
        QTest::newRow("time") << "At" << "hh:mm:ss" << "13:05:09";
        QTest::newRow("time without zeros") << "At" << "h:m:s" << "13:5:9";
        // The marker turns the hour to the 12-hour clock: 13 becomes 1, with PM in front where the
        // mask has it.
        QTest::newRow("12 hours") << "At" << "ampm h:m:s" << "PM 1:5:9";
        QTest::newRow("Boolean") << "Paid" << "Yes;No" << "Yes";
        QTest::newRow("Boolean false") << "NOT Paid" << "Positive;Negative" << "Negative";
        // The mask is an argument of the function here and the object's own mask is empty, so 3
        // prints as 003.0.
        QTest::newRow("FORMATNUMERIC") << "FORMATNUMERIC('000.0', Qty)" << "" << "003.0";
        // As a double the sum is 0.30000000000000004. Cut to 15 digits it prints as 0.3.
        QTest::newRow("no mask: 15 digits") << "0.1 + 0.2" << "" << "0.3";
    }

    void masks()
    {
        QFETCH(QString, expression);
        QFETCH(QString, mask);
        QFETCH(QString, printed);
        // A single record with one field of each type the rows use: a number, a date, a time and a
        // Boolean.
        MemoryDataset ds({ { "Qty", ftInteger, 0 }, { "Sold", ftDate, 0 }, { "At", ftTime, 0 },
                             { "Paid", ftBoolean, 0 } },
            { { 3, QDate(2024, 3, 7), QTime(13, 5, 9), true } });
        TVRReportDefinition def(m_measure);
        def.attachDataset(&ds);
        def.HasTitle = true;
        TVRReportInfoLabel &o = def.TitleBand.Objects.append(TVRReportInfoLabel::create(vrrpot_expression));
        o.Expression = expression;
        o.Mask = mask;
        o.Width = 300;
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        // The title band comes first on the page, so its expression is the first text; the column
        // titles and the record follow.
        QCOMPARE(layoutTexts(report).first().first(), printed);
    }

    // A field prints with its own display format unless its object gives a mask.
    void fieldMasks()
    {
        MemoryDataset ds({ { "Balance", ftFloat, 0 }, { "Active", ftBoolean, 0 } }, { { 1234.5, false } });
        // These formats belong to the dataset's fields and apply to the detail cells below.
        ds.field(0).displayFormat = QStringLiteral("#,##0.00");
        ds.field(1).displayValues = QStringLiteral("T;F");
        TVRReportDefinition def(m_measure);
        def.attachDataset(&ds);
        def.HasTitle = true;
        TVRReportInfoLabel &o = def.TitleBand.Objects.append(TVRReportInfoLabel::create(vrrpot_dbtext));
        o.DataField = QStringLiteral("Balance");
        o.Mask = QStringLiteral("0.0");
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        // The title object shows 1234.5 by its own mask "0.0", while the cell of the same field
        // shows 1,234.50. The Boolean false takes the second half of "T;F".
        QCOMPARE(layoutTexts(report).first(), QStringList({ "1234.5", "Balance", "Active", "1,234.50", "F" }));
    }

    // A cancelled output leaves no file, and the generated report is cleared whatever ends it.
    void cancelledOutput()
    {
        auto ds = orders();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TQuickRep report;
        const QString pdf = m_dir.filePath(QStringLiteral("cancelled.pdf"));
        try {
            // The guard generates the report and clears it in its destructor. An exception thrown
            // by the output unwinds the block first, so the report is already clear when the
            // checks after the handler run.
            const ReportGenerator::Generated generated(def, report, ReportGenerator::Layout::List);
            // The callback is asked about each page and says whether to go on: page 1 passes, page
            // 2 stops the output with an exception.
            ReportOutput::writePdf(report, pdf, {}, [](int page) { return page < 2; });
            QFAIL("not cancelled");
        } catch (const VrError &e) {
            QCOMPARE(e.message(), ReportOutput::abortedMessage());
        }
        // The first page had been accepted by then, so the unfinished file must have been kept
        // away from the path or removed.
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(report.isClear());
    }

    // The preview's access: any page in any order is the page the pass made in sequence.
    void pagesInAnyOrder()
    {
        auto ds = orders();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        designGroupedList(def);
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        // The reference, laid out in one pass before the pages are asked for singly.
        const QList<QStringList> sequence = layoutTexts(report);
        auto texts = [](const TReportPage *page) {
            QStringList t;
            for (const TReportItem &item : page->items()) {
                if (item.type == TReportItem::Text)
                    t << page->text(item);
            }
            return t;
        };
        TReportPages pages(report, 2, 2);
        const int last = int(sequence.size());
        // Mixes jumps forward and back, the last page and a second request for page 1, so pages
        // have to be found again or made again and still be the same. The list assumes at least
        // four pages.
        for (int n : { 1, 4, 2, last, 3, 1, last - 1 }) {
            const TReportPage *page = pages.page(n);
            QVERIFY2(page, qPrintable(QString::number(n)));
            QCOMPARE(page->number, n);
            QCOMPARE(texts(page), sequence.at(n - 1));
        }
        // Asking for a page beyond the end gives a null pointer. After that the number of pages is
        // known for certain, which the next checks use.
        QVERIFY(!pages.page(last + 1));
        QVERIFY(pages.complete());
        QCOMPARE(pages.pageCount(), last);
    }

    // Where the controls' options put their text: the band's edge, the text's own width.
    void controlPlacement()
    {
        auto ds = plants(1);
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.HasTitle = true;
        // Adds labels that differ in text, place and alignment; the reference returned lets each
        // line below set the one option it tests.
        auto label = [&](const QString &caption, int left, int alignment) -> TVRReportInfoLabel & {
            TVRReportInfoLabel &o = def.TitleBand.Objects.append(TVRReportInfoLabel::create(vrrpot_label));
            o.Caption = caption;
            o.Left = left;
            o.Width = 100;
            o.Alignment = alignment;
            return o;
        };
        label(QStringLiteral("right of the band"), 0, vral_right).AlignToband = true;
        label(QStringLiteral("sized"), 200, vral_right).AutoSize = true;
        TVRReportInfoLabel &framed = label(QStringLiteral("framed"), 400, vral_left);
        framed.FrameTop = framed.FrameBottom = framed.FrameLeft = framed.FrameRight = true;
        framed.FrameColor = Colors::clRed;
        label(QStringLiteral("cut off at the end of its narrow box"), 500, vral_left).Width = 40;
        TvrReportFieldInfo *info = def.fieldInfo(QStringLiteral("CommonName"));
        // Frames on a field's info appear in the detail cells, once per record.
        info->FrameLeft = info->FrameRight = true;

        TQuickRep report;
        ReportGenerator::generateList(def, report);
        TReportLayout layout(report);
        TReportPage page;
        QVERIFY(layout.nextPage(page));
        // The left margin is 10 mm, and pages are measured in points: 10 * 72 / 25.4 is about
        // 28.35.
        const double left = 10 * 72 / 25.4;
        const double bandRight = page.size.width() - left;
        // Filed by text, so equal texts would replace each other. The captions looked up below
        // occur once each.
        QHash<QString, TReportItem> texts;
        int redLines = 0;
        int blackLines = 0;
        for (const TReportItem &item : page.items()) {
            if (item.type == TReportItem::Text)
                texts.insert(page.text(item), item);
            else if (item.type == TReportItem::Line)
                ++(item.color == Colors::clRed ? redLines : blackLines);
        }
        const TReportItem right = texts.value(QStringLiteral("right of the band"));
        // The label's Left of 0 and its width of 100 do not matter: with AlignToband its right
        // edge is that of the band.
        QVERIFY(qAbs(right.x + right.w - bandRight) < 0.05);
        const TReportItem sized = texts.value(QStringLiteral("sized"));
        // A pixel is 0.75 points. The box runs from 200 to 300 pixels, so its right edge lies 225
        // points from the margin, and AutoSize moves the left edge instead.
        QVERIFY(qAbs(sized.x + sized.w - (left + 300 * 0.75)) < 0.05); // the right edge stays
        QCOMPARE(redLines, 4);
        QCOMPARE(blackLines, 4 * 2); // four records, each name framed left and right
        const TReportItem cut = texts.value(QStringLiteral("cut off at the end of its narrow box"));
        // An index of 0 or more means the text has a clip rectangle; -1, as for the framed label
        // that fits its box, means none.
        QVERIFY(cut.clip >= 0);
        // The box is 40 pixels wide, which makes 30 points.
        QCOMPARE(page.clipRect(cut).width(), 30.0);
        QCOMPARE(texts.value(QStringLiteral("framed")).clip, -1);
    }

    // No records means no detail rows, but the column titles and the summary still make one page,
    // with COUNT at 0.
    void emptyDatasetPrintsOnePage()
    {
        MemoryDataset ds({ { "Name", ftString, 10 } }, {});
        TVRReportDefinition def(m_measure);
        def.attachDataset(&ds);
        def.HasSummary = true;
        TVRReportInfoLabel &count = def.SummaryBand.Objects.append(TVRReportInfoLabel::create(vrrpot_expression));
        count.Expression = QStringLiteral("'Records: ' + STR(COUNT)");
        count.Width = 200;
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        QCOMPARE(layoutTexts(report), QList<QStringList>({ { "Name", "Records: 0" } }));
    }

    // The page as the printer options page sets it: a custom sheet turned to landscape, four
    // margins and two sides of a wide red page frame, on every page.
    void pageSettings()
    {
        auto ds = plants(10);
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TVRPrinterOptions &o = def.PrinterOptions;
        // The custom size has to be chosen before a width and length can be typed in for it.
        PageOptions::selectPaperSize(o, def.Page, PaperSizes::customName());
        PageOptions::setPageWidthText(o, def.Page, QStringLiteral("100"));
        PageOptions::setPageLengthText(o, def.Page, QStringLiteral("150,0"));
        PageOptions::setOrientation(o, def.Page, TQROrientation::Landscape);
        // Turning the sheet swaps the measures: the 100 x 150 entered above becomes 150 wide and
        // 100 long, and the text is rewritten with two decimals.
        QCOMPARE(o.PageWidth, QStringLiteral("150,00"));
        PageOptions::setMarginText(o, def.Page, PageOptions::Margin::Top, QStringLiteral("5"));
        PageOptions::setMarginText(o, def.Page, PageOptions::Margin::Bottom, QStringLiteral("8"));
        PageOptions::setMarginText(o, def.Page, PageOptions::Margin::Left, QStringLiteral("12"));
        PageOptions::setMarginText(o, def.Page, PageOptions::Margin::Right, QStringLiteral("6,5"));
        def.Page.FrameTop = def.Page.FrameLeft = true;
        def.Page.FrameColor = Colors::clRed;
        PageOptions::setFrameWidth(def.Page, 4);
        TQuickRep report;
        ReportGenerator::generateList(def, report);

        const auto mm = [](double v) { return v * 72 / 25.4; };
        const auto near = [](double a, double b) { return qAbs(a - b) < 0.01; };
        // The frame is 4 pixels wide, thus 3 points.
        const double line = 4 * 0.75;
        TReportLayout layout(report);
        TReportPage page;
        int pages = 0;
        while (layout.nextPage(page)) {
            ++pages;
            // Checked on each page, since the sheet and its frame must not be limited to the
            // first.
            QVERIFY(near(page.size.width(), mm(150)) && near(page.size.height(), mm(100)));
            QList<TReportItem> red;
            for (const TReportItem &item : page.items()) {
                if (item.type == TReportItem::Line && item.color == Colors::clRed) {
                    red << item;
                } else if (item.type == TReportItem::Text) {
                    // No text may start left of the 12 mm margin. The small allowance is for
                    // rounding.
                    QVERIFY2(item.x >= mm(12) - 0.01, qPrintable(page.text(item)));
                    QVERIFY2(item.y <= mm(100 - 8) && item.y >= mm(5), qPrintable(page.text(item)));
                }
            }
            // Two sides were switched on, and the checks below rely on the top one being painted
            // before the left one.
            QCOMPARE(red.size(), 2);
            const TReportItem &top = red.at(0);
            // The line's middle lies half its width inside the margin, so its outer edge is on the
            // margin: 5 mm is 14.17 points, and the line runs at 15.67.
            QVERIFY(
                near(top.x, mm(12)) && near(top.y, mm(5) + line / 2) && near(top.lineWidth, line));
            // The sheet's width less both side margins: 131.5 mm.
            QVERIFY(near(top.w, mm(150 - 12 - 6.5)) && near(top.h, 0));
            const TReportItem &left = red.at(1);
            QVERIFY(near(left.x, mm(12) + line / 2) && near(left.y, mm(5)));
            // The sheet's height less the top and bottom margins: 87 mm.
            QVERIFY(near(left.w, 0) && near(left.h, mm(100 - 5 - 8)));
        }
        QVERIFY(pages > 1); // 40 records on a sheet 100 mm long
    }

    // System data: the report title, the record count, the page number and each record's
    // number, the last of which the summary shows.
    void systemData()
    {
        auto ds = plants(2);
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.ReportTitle = QStringLiteral("Plants");
        def.HasTitle = def.HasPageFooter = def.HasSummary = true;
        int left = 0;
        // Each caption is the number of its kind of data, so the expected "5:8" reads as kind 5,
        // the record count, with the value 8.
        for (int data :
            { vrsd_reportTitle, vrsd_detailCount, vrsd_date, vrsd_time, vrsd_dateTime }) {
            // Steps of 130 pixels with boxes 125 wide place the five objects side by side without
            // overlap, starting at 130.
            TVRReportInfoLabel &o = addObject(def.TitleBand, vrrpot_sysdata, left += 130);
            o.Data = data;
            o.Caption = QStringLiteral("%1:").arg(data);
            o.Width = 125;
        }
        for (auto [band, data] : { std::pair(&def.PageFooterBand, vrsd_pageNumber),
                 std::pair(&def.SummaryBand, vrsd_detailNo) }) {
            TVRReportInfoLabel &o = addObject(*band, vrrpot_sysdata, 0);
            o.Data = data;
            // The caption is printed before the value, so an empty one leaves the bare number.
            o.Caption.clear(); // the leading text
        }
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        const QStringList texts = layoutTexts(report).first();
        // Date and time are those fixed in layoutTexts(): 2 January 2025, 9:30.
        QCOMPARE(texts.mid(0, 5),
            QStringList(
                { "4:Plants", "5:8", "1:2025-01-02", "0:09:30:00", "2:2025-01-02T09:30:00" }));
        // The page footer is painted last and shows page 1. Just before it comes the summary,
        // where the record number still stands at 8, the last record.
        QCOMPARE(texts.last(), QStringLiteral("1"));
        QCOMPARE(texts.at(texts.size() - 2), QStringLiteral("8"));

        // Labels number their records one by one.
        def.LabelBand.Objects.clear();
        // The list's objects stay in their own bands; label generation takes its texts from
        // LabelBand.
        TVRReportInfoLabel &no = addObject(def.LabelBand, vrrpot_sysdata, 0);
        no.Data = vrsd_detailNo;
        no.Caption = QStringLiteral("No. ");
        ReportGenerator::generateLabels(def, report);
        QCOMPARE(layoutTexts(report).first(),
            QStringList(
                { "No. 1", "No. 2", "No. 3", "No. 4", "No. 5", "No. 6", "No. 7", "No. 8" }));
    }

    // Text the standard faces cannot show is drawn as outlines rather than lost.
    void textBeyondWindows1252()
    {
        REQUIRE_POPPLER("pdftoppm");
        // A Greek word, none of whose letters exists in Windows-1252.
        MemoryDataset ds({ { "Name", ftString, 10 } }, { { QString::fromUtf8("\u03a9\u03bc\u03ad\u03b3\u03b1") } });
        TVRReportDefinition def(m_measure);
        def.attachDataset(&ds);
        def.column(QStringLiteral("Name"))->Font.size = 40;
        def.column(QStringLiteral("Name"))->Width = 400;
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        // Changes the generated band and its control directly, after generation, to give the
        // 40-point letters room in height.
        report.Detail.Height = 60;
        report.Detail.Controls.front()->Height = 60;
        const QString pdf = m_dir.filePath(QStringLiteral("greek.pdf"));
        // Asks for the native writer by name, as this test is about how that one draws such text.
        QCOMPARE(ReportOutput::writePdf(report, pdf, { ReportOutput::PdfEngine::Native }), 1);
        const QString png = m_dir.filePath(QStringLiteral("greek"));
        // At 36 dots per inch one pixel covers two points, which keeps the picture small and the
        // window searched below easy to place.
        run(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("36"),
            QStringLiteral("-singlefile"), pdf, png });
        const QImage image(png + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        int dark = 0;
        // The detail row lies under the column header, near the top left of the page.
        for (int y = 20; y < 70; ++y)
            for (int x = 10; x < 150; ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        // The window has 140 x 50 pixels. The large letters darken well over 100 of them, which an
        // empty row would not.
        QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
    }

    void labelsThreeAcross()
    {
        REQUIRE_POPPLER("pdftotext");
        auto ds = m_session->openQuery(QStringLiteral("SQLDEMO"),
            { QStringLiteral("SELECT \"CustNo\", \"Company\", \"Addr1\", \"City\", \"Zip\", "
                             "\"Country\" FROM CUSTOMER ORDER BY \"CustNo\"") });
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        const QString models = m_dir.filePath(QStringLiteral("labels.txt"));
        {
            QFile f(models);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Written by hand with CR LF line ends, so loading is tested on raw bytes and not on
            // what another class saved.
            f.write("VRREPORT/LABELS\r\nAvery L7160=63,5;38,1;15;15;7;7\r\n");
        }
        def.LabelModels.load(models);
        def.selectLabelModel(QStringLiteral("Avery L7160"));
        // The number of columns follows from the chosen model; nothing else in this test sets it.
        QCOMPARE(def.Page.Columns, 3);
        PageOptions::setMarginText(def.PrinterOptions, def.Page, PageOptions::Margin::ColumnSpace,
            QStringLiteral("2,5"));
        // At 96 pixels per inch, 144 pixels are 1.5 inches, which is the model's 38.1 mm.
        def.LabelBand.Height = 144; // 38,1 mm
        int y = 8;
        for (const char *field : { "Company", "Addr1", "City", "Country" }) {
            TVRReportInfoLabel &o = def.LabelBand.Objects.append(TVRReportInfoLabel::create(vrrpot_dbtext));
            o.DataField = QLatin1String(field);
            o.Left = 10;
            o.Top = y;
            o.Width = 220;
            o.Height = 18;
            o.Font.size = 10;
            o.Font.bold = o.DataField == QLatin1String("Company");
            y += 20;
        }
        TQuickRep report;
        ReportGenerator::generateLabels(def, report);
        const QString pdf = qEnvironmentVariableIsSet("KEEP") ? QStringLiteral("/tmp/rtest/labels.pdf")
                                                              : m_dir.filePath(QStringLiteral("labels.pdf"));
        const int pages = ReportOutput::writePdf(report, pdf);
        // Seven rows of three make 21 labels a sheet, so the 55 customers take 21, 21 and 13.
        QCOMPARE(pages, 3); // 55 customers, 21 a sheet

        QStringList companies;
        // The output has moved the dataset's cursor, so the loop has to return to the first
        // record.
        for (ds->first(); !ds->eof(); ds->next())
            companies << ds->asText(1);
        const QStringList text = pdfPages(pdf);
        const QStringList lines = text.first().split(u'\n');
        // Each row of labels is one line of text holding three companies, in record order.
        auto line = lines.begin();
        for (int row = 0; row < 7; ++row) {
            const QStringList three = companies.mid(row * 3, 3);
            // The search goes on from the line after the previous row's, so rows printed out of
            // order would not be found.
            line = std::find_if(line, lines.end(), [&](const QString &l) { return l.contains(three.at(0)); });
            QVERIFY2(line != lines.end(), qPrintable(three.at(0)));
            const qsizetype a = line->indexOf(three.at(0));
            // Each search begins behind the name before it, so the three names have to stand from
            // left to right and one place in the line cannot serve for two.
            const qsizetype b = line->indexOf(three.at(1), a + three.at(0).size());
            const qsizetype c = line->indexOf(three.at(2), b + three.at(1).size());
            QVERIFY2(a >= 0 && a < b && b < c, qPrintable(*line));
            ++line;
        }
        // Index 21 is the 22nd customer, the first who no longer fits on sheet one.
        QVERIFY(text.at(1).contains(companies.at(21)));
    }

    // The printer and Qt's PDF writer get the same pages as our writer.
    void printerAndQtWriterAgree()
    {
        // Uses the output of the native writer as the standard and compares the words of the other
        // two with it.
        REQUIRE_POPPLER("pdftotext");
        auto ds = plants(8);
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.HasPageFooter = true;
        TVRReportInfoLabel &o = def.PageFooterBand.Objects.append(TVRReportInfoLabel::create(vrrpot_sysdata));
        o.Data = vrsd_pageNumber;
        o.Caption = QStringLiteral("Page ");
        TVRReportGroup &g = def.groups().at(def.addGroup());
        g.Condition = QStringLiteral("Category");
        // Four categories with a page break each fix the number of pages at four, whichever way
        // the report is output.
        g.ForceNewPage = true;
        TQuickRep report;
        ReportGenerator::generateList(def, report);

        const QString native = m_dir.filePath(QStringLiteral("native.pdf"));
        const QString qt = m_dir.filePath(QStringLiteral("qt.pdf"));
        const QString printed = qEnvironmentVariableIsSet("KEEP") ? QStringLiteral("/tmp/rtest/printed.pdf") : m_dir.filePath(QStringLiteral("printed.pdf"));
        QCOMPARE(ReportOutput::writePdf(report, native, { ReportOutput::PdfEngine::Native }), 4);
        QCOMPARE(ReportOutput::writePdf(report, qt, { ReportOutput::PdfEngine::Qt }), 4);
        QPrinter printer(QPrinter::HighResolution);
        // With the PDF format the printer class writes to a file, so the test needs no real
        // printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        QCOMPARE(ReportPrinter::print(report, printer), 4);

        auto words = [](const QString &pdf) {
            // The writers may space the same line differently, so runs of blanks and line ends are
            // folded into single spaces before comparing.
            return pdfPages(pdf).join(u' ').simplified();
        };
        const QString expected = words(native);
        // The last record is plant 32: "Trees 8", category Trees, height 320. The footer of page 4
        // follows it. This also guards against three outputs that agree because they are empty.
        QVERIFY(expected.contains(QStringLiteral("Trees 8 Trees 320 Page 4")));
        QCOMPARE(words(qt), expected);
        QCOMPARE(words(printed), expected);
        const QString info = run(QStringLiteral("pdfinfo"), { printed });
        // The paper size has to reach the printer too, and pdfinfo names it.
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    }
};

// Creates the application object that Qt's font measures, painting and printing need, unlike the
// test of the report file.
QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
