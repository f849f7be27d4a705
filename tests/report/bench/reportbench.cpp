// The report benchmark's helper (bench/report/run): writes the benchmark's definition, and
// writes its PDF through each of the engine's ways, so they can be timed side by side.
//
//   reportbench vrr ALIASES QUERY.SQL OUT.VRR
//   reportbench pdf ALIASES QUERY.SQL REPORT.VRR OUT.PDF native|qt LEVEL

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

TVRReportInfoLabel &add(TVRReportBandSettings &band, TVRReportPrintObjectType type, int left)
{
    TVRReportInfoLabel &o = band.Objects.append(TVRReportInfoLabel::create(type));
    o.Left = left;
    o.Top = 2;
    o.Width = 120;
    o.Height = 17;
    return o;
}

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
    TVRReportGroup &g = def.groups().at(def.addGroup());
    g.Condition = QStringLiteral("CustNo");
    g.HasFooter = true;
    g.Header.Height = 20;
    add(g.Header, vrrpot_dbtext, 4).DataField = QStringLiteral("CustNo");
    g.Footer.Height = 22;
    add(g.Footer, vrrpot_label, 4).Caption = QStringLiteral("Customer total");
    sum(g.Footer, true);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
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
        if (a.at(0) == QLatin1String("vrr")) {
            design(def);
            VrrFile::save(a.at(3), def);
            return 0;
        }
        VrrFile::load(a.at(3), def);
        const int level = a.at(6).toInt();
        def.Page.Compression = level > 0;
        TQuickRep report;
        ReportGenerator::generateList(def, report);
        ReportOutput::PdfOptions options;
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
