/*
 * Builds the engine's report from a report definition, ready for the layout code to page. Both
 * layouts begin with a clear and then take page, dataset and title from the definition. The list
 * layout goes on to fill the free bands, a column header, a detail row and the groups; the label
 * layout fills just the detail band. Settings go from band to object, and the dataset is handed
 * down along the way for the objects that show a field. The scope class at the end pairs
 * generating with clearing, so the caller's report must outlive it.
 */
#include "reportgenerator.h"

#include "qrreport.h"
#include "reportdefinition.h"
#include "reportexpr.h"

#include <algorithm>

namespace ReportGenerator {

namespace {

// Sets the look shared by all object kinds; createObjects adds what one kind needs besides, such
// as a field or a mask.
void copyLook(const TVRReportInfoLabel &o, TQRPrintable &c)
{
    c.Alignment = o.Alignment;
    c.AutoStretch = o.AutoStretch;
    c.Caption = o.Caption;
    c.Color = o.Color;
    c.Font = o.Font;
    c.Frame.DrawTop = o.FrameTop;
    c.Frame.DrawBottom = o.FrameBottom;
    c.Frame.DrawLeft = o.FrameLeft;
    c.Frame.DrawRight = o.FrameRight;
    c.Frame.Color = o.FrameColor;
    c.Top = o.Top;
    c.Left = o.Left;
    c.Height = o.Height;
    c.Width = o.Width;
    c.AutoSize = o.AutoSize;
    c.AlignToBand = o.AlignToband;
    c.Transparent = o.Transparent;
}

void createObjects(const TVRReportObjectList &objects, TQRBand &band, TDataset *dataset)
{
    for (qsizetype i = 0; i < objects.count(); ++i) {
        const TVRReportInfoLabel &o = objects.at(i);
        // There is no default case, so an object with a PrintType outside these four adds nothing
        // to the band.
        switch (o.PrintType) {
        case vrrpot_label:
            copyLook(o, band.add<TQRLabel>());
            break;
        case vrrpot_dbtext: {
            TQRDBText &c = band.add<TQRDBText>();
            copyLook(o, c);
            // The layout refuses a field text whose dataset is set but is not the report's own, so
            // the same dataset has to reach both.
            c.DataSet = dataset;
            c.DataField = o.DataField;
            c.Mask = o.Mask;
            break;
        }
        case vrrpot_expression: {
            TQRExpr &c = band.add<TQRExpr>();
            copyLook(o, c);
            c.Mask = o.Mask;
            c.ResetAfterPrint = o.ResetAfterPrint;
            c.Expression = ReportExpr::stripDatasetPrefix(o.Expression);
            break;
        }
        case vrrpot_sysdata: {
            TQRSysData &c = band.add<TQRSysData>();
            copyLook(o, c);
            c.Data = o.Data;
            // The layout puts this text in front of the value, so a caption of "Page " gives "Page
            // 3" on the third page.
            c.Text = o.Caption;
            break;
        }
        }
    }
}

void applyBand(const TVRReportBandSettings &s, TQRBand &band, TDataset *dataset)
{
    band.Height = s.Height;
    band.Color = s.Color;
    band.Frame.DrawTop = s.FrameTop;
    band.Frame.DrawBottom = s.FrameBottom;
    band.Frame.DrawLeft = s.FrameLeft;
    band.Frame.DrawRight = s.FrameRight;
    band.Frame.Color = s.FrameColor;
    createObjects(s.Objects, band, dataset);
}

// A free band is switched on by its flag; a band left off gets neither settings nor objects.
void freeBand(bool enabled, const TVRReportBandSettings &s, TQRBand &band, TDataset *dataset)
{
    band.Enabled = enabled;
    if (enabled)
        applyBand(s, band, dataset);
}

// A column's title and cell get the same left and width, so the two rows line up. The band heights
// are settled before the loop because titles and cells copy them.
void columns(const TVRReportDefinition &def, TQuickRep &report)
{
    TDataset *ds = def.dataset();
    const QList<const TVRColumnSettings *> cols = def.columns();
    TFontMeasure &measure = def.measure();

    TQRBand &header = report.ColumnHeader;
    header.Enabled = true;
    int titleHeight = 0;
    for (const TVRColumnSettings *c : cols)
        titleHeight = std::max(titleHeight, measure.textHeight(c->TitleFont));
    // The tallest title font decides, plus 8 pixels: text heights of 13 and 16 give 24, and a list
    // without columns gives 8.
    header.Height = titleHeight + 8;
    header.Frame.DrawTop = def.ColumnHeaderFrame.Top;
    header.Frame.DrawBottom = def.ColumnHeaderFrame.Bottom;
    header.Frame.DrawLeft = def.ColumnHeaderFrame.Left;
    header.Frame.DrawRight = def.ColumnHeaderFrame.Right;
    header.Frame.Color = def.ColumnHeaderFrame.Color;

    TQRBand &detail = report.Detail;
    detail.Enabled = true;
    int rowHeight = 0;
    for (const TVRColumnSettings *c : cols)
        rowHeight = std::max(rowHeight, measure.textHeight(c->Font));
    detail.Height = rowHeight;

    int x = 1;
    for (const TVRColumnSettings *c : cols) {
        const TvrReportFieldInfo *info = def.fieldInfos().find(c->FieldName);
        TQRLabel &title = header.add<TQRLabel>();
        title.Alignment = c->TitleAlignment;
        title.Caption = def.displayName(c->FieldName);
        title.Transparent = false;
        title.Color = c->TitleColor;
        title.Font = c->TitleFont;
        title.AutoSize = false;
        title.Width = c->Width;
        title.Height = header.Height;
        title.Left = x;
        title.Top = 0;

        TQRDBText &cell = detail.add<TQRDBText>();
        cell.DataSet = ds;
        cell.DataField = c->FieldName;
        cell.Alignment = c->Alignment;
        cell.Transparent = false;
        cell.Color = c->Color;
        cell.Font = c->Font;
        cell.AutoSize = false;
        cell.Width = c->Width;
        cell.Height = detail.Height;
        cell.Left = x;
        cell.Top = 0;
        // A field without an info entry keeps the frame its new cell was created with.
        if (info) {
            cell.Frame.DrawTop = info->FrameTop;
            cell.Frame.DrawBottom = info->FrameBottom;
            cell.Frame.DrawLeft = info->FrameLeft;
            cell.Frame.DrawRight = info->FrameRight;
            cell.Frame.Color = info->FrameColor;
        }
        // Three pixels separate neighbours: from the start at 1, widths of 50 and 80 put the first
        // three lefts at 1, 54 and 137.
        x += c->Width + 3;
    }
}

// Clearing comes first, so that nothing generated earlier mixes with the new bands and groups.
void begin(const TVRReportDefinition &def, TQuickRep &report)
{
    clear(report);
    report.Page = def.Page;
    report.DataSet = def.dataset();
    report.ReportTitle = def.ReportTitle;
}

} // namespace

void generateList(const TVRReportDefinition &def, TQuickRep &report)
{
    begin(def, report);
    TDataset *ds = def.dataset();
    freeBand(def.HasTitle, def.TitleBand, report.Title, ds);
    freeBand(def.HasPageHeader, def.PageHeaderBand, report.PageHeader, ds);
    freeBand(def.HasPageFooter, def.PageFooterBand, report.PageFooter, ds);
    freeBand(def.HasSummary, def.SummaryBand, report.Summary, ds);
    report.FirstPageHeader = def.FirstPageHeader;
    report.LastPageFooter = def.LastPageFooter;
    columns(def, report);
    // List order is nesting order: when a group breaks, the layout restarts the groups after it
    // too, so the first one is the outermost.
    for (qsizetype k = 0; k < def.groups().count(); ++k) {
        const TVRReportGroup &g = def.groups().at(k);
        TQRGroup &group = report.addGroup();
        group.Expression = ReportExpr::stripDatasetPrefix(g.Condition);
        group.ForceNewPage = g.ForceNewPage;
        applyBand(g.Header, group, ds);
        if (g.HasFooter)
            applyBand(g.Footer, report.addGroupFooter(group), ds);
    }
}

void generateLabels(const TVRReportDefinition &def, TQuickRep &report)
{
    begin(def, report);
    report.Detail.Enabled = true;
    applyBand(def.LabelBand, report.Detail, def.dataset());
}

void generate(const TVRReportDefinition &def, TQuickRep &report, Layout layout)
{
    if (layout == Layout::Labels)
        generateLabels(def, report);
    else
        generateList(def, report);
}

void clear(TQuickRep &report)
{
    report.clear();
}

Generated::Generated(const TVRReportDefinition &def, TQuickRep &report, Layout layout)
    : m_report(report)
{
    // A constructor that throws gets no destructor call, so the report is cleared here before the
    // error goes on.
    try {
        generate(def, report, layout);
    } catch (...) {
        clear(report);
        throw;
    }
}

Generated::~Generated()
{
    clear(m_report);
}

} // namespace ReportGenerator
