// The README's pictures of the report wizard (scripts/screenshot-reportwizard takes them under
// Xvfb): the wizard on the demo's orders with its edit pages, the band editor on a group
// footer, and the preview of the report.
//
//   wizardshots OUTDIR

#include "report/qrreport.h"
#include "report/reportdefinition.h"
#include "report/reportfonts.h"
#include "report/reportgenerator.h"
#include "reportfixture.h"
#include "reportwizard/fbandedit.h"
#include "reportwizard/fvrreport.h"
#include "reportwizard/fvrrpreview.h"
#include "reportwizard/stretchhandle.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

namespace {

// Handling one event can post others, as showing a widget leads to layout and paint requests, so a
// single pass may leave work behind. The fixed count also guarantees an end.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// The widget must be shown and settled before grab, so that its layout has its final size. The
// image format follows from the suffix of path.
void shoot(QWidget &w, const QString &path)
{
    w.show();
    w.raise();
    settle();
    w.grab().save(path);
    w.hide();
}

// The result refers to the object stored in the band, not to a copy, so callers can go on to set
// what only their type needs, such as DataField or Expression.
TVRReportInfoLabel &add(
    TVRReportBandSettings &band, TVRReportPrintObjectType type, int left, const QString &caption)
{
    TVRReportInfoLabel &o = band.Objects.append(TVRReportInfoLabel::create(type));
    o.Left = left;
    o.Top = 2;
    o.Width = 120;
    o.Caption = caption;
    return o;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current directory. Saving does not create a
    // missing directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    ScriptedPrompt prompt;
    auto session = ReportFixture::demoSession(prompt);
    // Sorting by CustNo first keeps each customer's orders together, as the group on CustNo below
    // needs.
    auto orders = session->openQuery(QStringLiteral("SQLDEMO"),
        { QStringLiteral("SELECT \"OrderNo\", \"CustNo\", \"SaleDate\", \"ItemsTotal\", "
                         "\"AmountPaid\" FROM ORDERS ORDER BY \"CustNo\", \"OrderNo\"") });
    TQtFontMeasure measure;
    TVRReportDefinition def(measure);
    // The definition gets a plain pointer while orders keeps ownership, so orders is declared
    // first and outlives it.
    def.attachDataset(orders.get());
    def.ReportTitle = QStringLiteral("Orders by customer");
    def.HasPageHeader = true;
    add(def.PageHeaderBand, vrrpot_sysdata, 4, QStringLiteral("")).Data = vrsd_reportTitle;
    def.PageHeaderBand.Height = 24;
    // addGroup returns the index of the new group, and g refers to the group inside def, so the
    // settings below reach the wizard, the band editor and the report.
    TVRReportGroup &g = def.groups().at(def.addGroup());
    g.GroupName = QStringLiteral("Customer");
    g.Condition = QStringLiteral("CustNo");
    g.HasFooter = true;
    g.Header.Height = 20;
    add(g.Header, vrrpot_dbtext, 4, QStringLiteral("CustNo")).DataField = QStringLiteral("CustNo");
    g.Footer.Height = 24;
    g.Footer.FrameTop = true;
    add(g.Footer, vrrpot_label, 4, QStringLiteral("Customer total"));
    TVRReportInfoLabel &sum = add(g.Footer, vrrpot_expression, 300, QStringLiteral("Expression"));
    sum.Expression = QStringLiteral("SUM(VRReportData.AmountPaid)");
    sum.Mask = QStringLiteral("#,##0.00");
    // The sum starts again after each footer; otherwise one customer's total would include those
    // before.
    sum.ResetAfterPrint = true;
    sum.Alignment = vral_right;

    TWizardContext context;
    context.prompt = &prompt;
    context.dataset = orders.get();
    // Dialogs are answered as cancelled without being opened, since a modal one would wait for a
    // user who is not there.
    context.run = [](QDialog &) { return int(QDialog::Rejected); };

    TF_VRReport wizard(def, context);
    wizard.resize(760, 560);
    wizard.showEditPages(true);
    wizard.selectField(QStringLiteral("AmountPaid"));
    wizard.refreshFieldPanel();
    shoot(wizard, out + QStringLiteral("/reportwizard.png"));
    wizard.PageControl2->setCurrentIndex(1);
    // Row 0 is the group added above; the panel is refreshed after the row is chosen so that the
    // picture shows its settings.
    wizard.lbGroups->setCurrentRow(0);
    wizard.refreshGroupPanel();
    shoot(wizard, out + QStringLiteral("/reportwizard-groups.png"));

    TBandEditRequest r;
    r.first = g.GroupName;
    r.second = QStringLiteral("Group Footer");
    // The editor works on the footer inside def, so def must outlive it.
    r.band = &g.Footer;
    r.positions = def.fieldPositions();
    r.bandWidthMm = 190;
    TF_BandEdit editor(context, r);
    editor.resize(900, 480);
    editor.select(editor.views().last());
    shoot(editor, out + QStringLiteral("/bandeditor.png"));

    TQuickRep report;
    // A named object lives until main returns, so what it generates into report is still there
    // when the preview is drawn.
    ReportGenerator::Generated generated(def, report, ReportGenerator::Layout::List);
    TF_VRRPreview preview(report, prompt);
    preview.resize(760, 620);
    // Fitting to the width needs the window's real size, so the preview is shown and settled
    // before fitWidth, ahead of the showing in shoot.
    preview.show();
    settle();
    preview.fitWidth();
    shoot(preview, out + QStringLiteral("/reportpreview.png"));
    return 0;
}
