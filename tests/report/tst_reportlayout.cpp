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

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ReportFixture;

namespace {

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

TVRReportInfoLabel &addSum(TVRReportBandSettings &band, const QString &field, int left)
{
    TVRReportInfoLabel &o = addObject(band, vrrpot_expression, left);
    o.Expression = QStringLiteral("SUM(VRReportData.%1)").arg(field);
    o.Mask = QStringLiteral("#,##0.00");
    o.ResetAfterPrint = true;
    o.Alignment = vral_right;
    return o;
}

// Amount paid per customer and in all, as the database sums them.
struct Sums
{
    QMap<qint64, double> byCustomer;
    double total = 0;
};

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;
    TQtFontMeasure m_measure;

    std::unique_ptr<TDataset> orders()
    {
        return m_session->openQuery(QStringLiteral("SQLDEMO"),
            { QStringLiteral("SELECT \"OrderNo\", \"CustNo\", \"SaleDate\", \"ItemsTotal\", "
                             "\"AmountPaid\" FROM ORDERS ORDER BY \"CustNo\", \"OrderNo\"") });
    }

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
        addSum(def.SummaryBand, QStringLiteral("AmountPaid"), 300).ResetAfterPrint = false;
        def.SummaryBand.Height = 24;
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

    static QString money(double v) { return QLocale::c().toString(v, 'f', 2); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_session = demoSession(m_prompt);
    }

    void groupedListToPdf()
    {
        REQUIRE_TOOL("pdftotext");
        auto ds = orders();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        designGroupedList(def);
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        const QString pdf = qEnvironmentVariableIsSet("KEEP") ? QStringLiteral("/tmp/rtest/grouped.pdf") : m_dir.filePath(QStringLiteral("grouped.pdf"));
        const int pages = ReportOutput::writePdf(report, pdf);
        QVERIFY(pages > 1);

        const QStringList text = pdfPages(pdf);
        QCOMPARE(text.size(), pages);
        const QString all = text.join(u'\n');
        auto check = m_session->openQuery(
            QStringLiteral("SQLDEMO"), { QStringLiteral("SELECT \"OrderNo\" FROM ORDERS") });
        int orderLines = 0;
        for (; !check->eof(); check->next()) {
            const QRegularExpression line(
                QStringLiteral("^\\s*%1\\s").arg(check->asInteger(0)), QRegularExpression::MultilineOption);
            QVERIFY2(all.contains(line), qPrintable(check->asText(0)));
            ++orderLines;
        }
        QCOMPARE(orderLines, 200);

        const Sums s = sums();
        const QRegularExpression footer(QStringLiteral("Customer total\\s+([\\d,]+\\.\\d\\d)"));
        QList<double> printed;
        for (auto it = footer.globalMatch(all); it.hasNext();)
            printed << it.next().captured(1).remove(u',').toDouble();
        QCOMPARE(printed.size(), s.byCustomer.size());
        qsizetype i = 0;
        for (auto it = s.byCustomer.cbegin(); it != s.byCustomer.cend(); ++it, ++i)
            QCOMPARE(money(printed.at(i)), money(it.value()));
        QVERIFY(all.contains(QRegularExpression(
            QStringLiteral("Grand total\\s+%1").arg(QRegularExpression::escape(
                QLocale(QLocale::English).toString(s.total, 'f', 2))))));

        for (int p = 0; p < pages; ++p) {
            QVERIFY2(text.at(p).contains(QStringLiteral("Page %1").arg(p + 1)),
                qPrintable(QStringLiteral("page %1").arg(p + 1)));
            QVERIFY(text.at(p).contains(QStringLiteral("Orders by customer")));
        }
    }
};

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
