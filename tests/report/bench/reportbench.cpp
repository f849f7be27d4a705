// The report benchmark's helper (bench/report/run): writes the benchmark's definition, and
// writes its PDF through each of the engine's ways, so they can be timed side by side.
//
//   reportbench vrr ALIASES QUERY.SQL OUT.VRR
//   reportbench pdf ALIASES QUERY.SQL REPORT.VRR OUT.PDF native|qt LEVEL
//   reportbench samples ALIASES OUTDIR     the README's two sample reports on the demo data

#include "base/textlist.h"
#include "engine/session.h"
#include "report/qrreport.h"
#include "report/reportdefinition.h"
#include "report/reportfile.h"
#include "report/reportfonts.h"
#include "report/reportgenerator.h"
#include "report/reportoutput.h"
#include "scriptedprompt.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

// Appends an object to the band and returns a reference to it, so that callers change only what
// differs from these defaults. Top 2 plus height 17 ends at 19, which fits the lowest band here, a
// group header of 20.
TVRReportInfoLabel &add(TVRReportBandSettings &band, TVRReportPrintObjectType type, int left)
{
    TVRReportInfoLabel &o = band.Objects.append(TVRReportInfoLabel::create(type));
    o.Left = left;
    o.Top = 2;
    o.Width = 120;
    o.Height = 17;
    return o;
}

// Places a right-aligned sum of AmountPaid. The reset flag is what separates the two uses: group
// footers pass true, so each customer starts from zero, while the summary passes false, so its sum
// runs on over all groups.
TVRReportInfoLabel &sum(TVRReportBandSettings &band, bool reset)
{
    TVRReportInfoLabel &o = add(band, vrrpot_expression, 300);
    o.Expression = QStringLiteral("SUM(VRReportData.AmountPaid)");
    o.Mask = QStringLiteral("#,##0.00");
    o.Alignment = vral_right;
    o.ResetAfterPrint = reset;
    return o;
}

// The list of the benchmark: one group on CustNo with a footer summing AmountPaid, a page
// header, a page footer with the page number and a summary with the grand total.
void design(TVRReportDefinition &def)
{
    def.HasPageHeader = true;
    add(def.PageHeaderBand, vrrpot_label, 4).Caption = QStringLiteral("Orders by customer");
    def.PageHeaderBand.Height = 24;
    def.HasPageFooter = true;
    TVRReportInfoLabel &page = add(def.PageFooterBand, vrrpot_sysdata, 300);
    page.Data = vrsd_pageNumber;
    page.Caption = QStringLiteral("Page ");
    def.PageFooterBand.Height = 24;
    def.HasSummary = true;
    add(def.SummaryBand, vrrpot_label, 4).Caption = QStringLiteral("Grand total");
    sum(def.SummaryBand, false);
    def.SummaryBand.Height = 24;
    // addGroup returns the index of the new group, which at() turns into the group itself.
    TVRReportGroup &g = def.groups().at(def.addGroup());
    g.Condition = QStringLiteral("CustNo");
    g.HasFooter = true;
    g.Header.Height = 20;
    add(g.Header, vrrpot_dbtext, 4).DataField = QStringLiteral("CustNo");
    g.Footer.Height = 22;
    add(g.Footer, vrrpot_label, 4).Caption = QStringLiteral("Customer total");
    sum(g.Footer, true);
}

// Builds on add and also sets caption, width and a 9 point font. For a database field the caption
// doubles as the field name, so passing "CustNo" both labels the object and binds it to that
// column. Other types leave DataField alone.
TVRReportInfoLabel &text(TVRReportBandSettings &band, TVRReportPrintObjectType type,
    const QString &caption, int left, int width, bool bold = false)
{
    TVRReportInfoLabel &o = add(band, type, left);
    o.Caption = caption;
    o.Width = width;
    o.Font.size = 9;
    o.Font.bold = bold;
    if (type == vrrpot_dbtext)
        o.DataField = caption;
    return o;
}

// Orders grouped by customer, as the README shows them.
void listSample(TVRReportDefinition &def)
{
    def.ReportTitle = QStringLiteral("Orders by customer");
    def.HasTitle = true;
    def.TitleBand.Height = 40;
    TVRReportInfoLabel &title = text(def.TitleBand, vrrpot_sysdata, QString(), 4, 400, true);
    title.Data = vrsd_reportTitle;
    // Replaces the 9 points set by text(). The height grows with the font: 2 plus 30 ends at 32,
    // inside the band's 40.
    title.Font.size = 16;
    title.Font.color = Colors::clNavy;
    title.Height = 30;
    def.HasPageHeader = true;
    def.FirstPageHeader = false;
    def.PageHeaderBand.Height = 22;
    def.PageHeaderBand.FrameBottom = true;
    text(def.PageHeaderBand, vrrpot_label, QStringLiteral("Garden supply orders"), 4, 300);
    def.HasPageFooter = true;
    def.PageFooterBand.Height = 24;
    def.PageFooterBand.FrameTop = true;
    TVRReportInfoLabel &page = text(def.PageFooterBand, vrrpot_sysdata, QStringLiteral("Page "), 0, 120);
    page.Data = vrsd_pageNumber;
    page.AlignToband = true;
    page.Alignment = vral_center;
    def.HasSummary = true;
    def.SummaryBand.Height = 30;
    def.SummaryBand.Color = Colors::rgb(0xE8, 0xEE, 0xF8);
    text(def.SummaryBand, vrrpot_label, QStringLiteral("Grand total"), 4, 150, true);
    // The totals stand under the AmountPaid column, as the position wizard places them.
    TVRReportFieldPos paid;
    // The positions come from the definition's columns, so a dataset must be attached before this
    // function is called. If no entry is named AmountPaid, paid keeps its default values.
    for (const TVRReportFPEntry &e : def.fieldPositions()) {
        if (e.FieldName == QLatin1String("AmountPaid"))
            paid = e.Pos;
    }
    TVRReportInfoLabel &total = sum(def.SummaryBand, false);
    // Overrides the fixed place that sum() gives. With the column at 400 and 80 wide, the total
    // stands at 401 and is also 80 wide.
    total.Left = paid.Left + 1;
    total.Width = paid.Width;
    total.Font.bold = true;
    // Lets the band colour set above show behind the number.
    total.Transparent = true;
    def.ColumnHeaderFrame.Bottom = true;
    def.setMask(QStringLiteral("ItemsTotal"), QStringLiteral("#,##0.00"));
    def.setMask(QStringLiteral("AmountPaid"), QStringLiteral("#,##0.00"));
    def.setMask(QStringLiteral("SaleDate"), QStringLiteral("dd/mm/yyyy hh:nn"));
    for (TVRColumnSettings *c : def.columns())
        c->TitleColor = c->Color = Colors::clWhite;

    TVRReportGroup &g = def.groups().at(def.addGroup());
    g.Condition = QStringLiteral("CustNo");
    g.HasFooter = true;
    g.Header.Height = 20;
    text(g.Header, vrrpot_label, QStringLiteral("Customer"), 4, 60, true);
    text(g.Header, vrrpot_dbtext, QStringLiteral("CustNo"), 68, 80, true);
    g.Footer.Height = 24;
    g.Footer.FrameTop = true;
    g.Footer.FrameColor = Colors::clGray;
    text(g.Footer, vrrpot_label, QStringLiteral("Customer total"), 4, 150);
    // Takes the same left edge and width as the grand total, so both line up under the column, but
    // this one starts again after each customer.
    TVRReportInfoLabel &subtotal = sum(g.Footer, true);
    subtotal.Left = paid.Left + 1;
    subtotal.Width = paid.Width;
}

// Customer addresses on a sheet of 3 x 7 labels.
void labelSample(TVRReportDefinition &def, const QString &models)
{
    // The model list is written to a file first because load() reads it from there. The marker has
    // to lead the list, and the name before the equals sign is the one selectLabelModel is given
    // below.
    TextList({ TVRLabelModels::marker(), QStringLiteral("Avery L7160=63,5;38,1;15;15;7;7") })
        .saveToFile(models);
    def.LabelModels.load(models);
    def.selectLabelModel(QStringLiteral("Avery L7160"));
    // The margin is passed as text with a decimal comma, the same notation as in the model line.
    PageOptions::setMarginText(def.PrinterOptions, def.Page, PageOptions::Margin::ColumnSpace,
        QStringLiteral("2,5"));
    def.LabelBand.Height = 144;
    def.LabelBand.FrameTop = def.LabelBand.FrameBottom = def.LabelBand.FrameLeft
        = def.LabelBand.FrameRight = true;
    def.LabelBand.FrameColor = Colors::clSilver;
    // The four fields land at 12, 34, 56 and 78, so the last ends at 78 + 17 = 95, well inside the
    // band's 144. Only the first, Company, meets y == 12 and is bold.
    int y = 12;
    for (const char *field : { "Company", "Addr1", "City", "Country" }) {
        TVRReportInfoLabel &o = text(def.LabelBand, vrrpot_dbtext, QLatin1String(field), 12, 215,
            y == 12);
        o.Top = y;
        y += 22;
    }
    TVRReportInfoLabel &zip = text(def.LabelBand, vrrpot_dbtext, QStringLiteral("Zip"), 150, 70);
    // 56 is the line of City, the third field: 12 + 2 * 22. A change of the step above has to be
    // repeated here.
    zip.Top = 56;
    zip.Alignment = vral_right;
}

// Each report takes the same path: open the query, attach it to a definition, lay it out, save the
// definition, generate the pages and write the PDF. Errors are not caught here; a VrError travels
// up to main, which prints it.
int samples(const QString &aliases, const QString &outDir)
{
    ScriptedPrompt prompt;
    TEngineSession session(aliases, prompt);
    TQtFontMeasure measure;
    {
        // The inner block ends the first report's dataset, definition and pages before the second
        // query opens. ds is declared before def, which is given its plain pointer, so the
        // definition is destroyed first. Sorting by CustNo keeps a customer's orders together for
        // the group.
        auto ds = session.openQuery(QStringLiteral("SQLDEMO"),
            { QStringLiteral("SELECT \"OrderNo\", \"CustNo\", \"SaleDate\", \"ShipVIA\", "
                             "\"ItemsTotal\", \"AmountPaid\" FROM ORDERS ORDER BY \"CustNo\", \"OrderNo\"") });
        TVRReportDefinition def(measure);
        def.attachDataset(ds.get());
        listSample(def);
        VrrFile::save(outDir + QStringLiteral("/orders-by-customer.vrr"), def);
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        ReportOutput::writePdf(report, outDir + QStringLiteral("/orders-by-customer.pdf"));
    }
    auto ds = session.openQuery(QStringLiteral("SQLDEMO"),
        { QStringLiteral("SELECT \"Company\", \"Addr1\", \"City\", \"Zip\", \"Country\" "
                         "FROM CUSTOMER ORDER BY \"Company\"") });
    TVRReportDefinition def(measure);
    def.attachDataset(ds.get());
    labelSample(def, outDir + QStringLiteral("/labels.txt"));
    VrrFile::save(outDir + QStringLiteral("/customer-labels.vrr"), def);
    TQuickRep report;
    ReportGenerator::generateLabels(def, report);
    ReportOutput::writePdf(report, outDir + QStringLiteral("/customer-labels.pdf"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt needs the application object before fonts can be measured, so it comes before any
    // TQtFontMeasure.
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    // Handled ahead of the general check, which wants at least four arguments and would answer
    // this three-argument form with the usage text.
    if (a.size() == 3 && a.at(0) == QLatin1String("samples")) {
        try {
            return samples(a.at(1), a.at(2));
        } catch (const VrError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
    }
    // The counts include the command word: vrr has four arguments with its output file, pdf has
    // seven with the engine and the level.
    if (a.size() < 4 || (a.at(0) == QLatin1String("pdf") && a.size() < 7)) {
        std::fprintf(stderr, "usage: reportbench vrr|pdf ALIASES QUERY.SQL ...\n");
        return 1;
    }
    try {
        ScriptedPrompt prompt;
        TEngineSession session(a.at(1), prompt);
        auto ds = session.openQuery(QStringLiteral("BENCH"), TextList::loadFromFile(a.at(2)).lines());
        TQtFontMeasure measure;
        TVRReportDefinition def(measure);
        def.attachDataset(ds.get());
        // vrr ends once the definition is saved. pdf takes its layout from the saved file instead
        // of calling design(), so it runs on whatever that file holds.
        if (a.at(0) == QLatin1String("vrr")) {
            design(def);
            VrrFile::save(a.at(3), def);
            return 0;
        }
        VrrFile::load(a.at(3), def);
        // One number drives both settings: 6 turns compression on at level 6, and 0 turns it off.
        // Text that is not a number also gives 0.
        const int level = a.at(6).toInt();
        def.Page.Compression = level > 0;
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        ReportOutput::PdfOptions options;
        // Only the exact word "qt" picks the Qt engine; any other word gives the native one.
        options.engine = a.at(5) == QLatin1String("qt") ? ReportOutput::PdfEngine::Qt
                                                         : ReportOutput::PdfEngine::Native;
        options.compressionLevel = level;
        const int pages = ReportOutput::writePdf(report, a.at(4), options);
        std::printf("%d pages\n", pages);
        return 0;
    } catch (const VrError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
