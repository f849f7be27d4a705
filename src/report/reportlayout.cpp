/*
 * Lays a generated report out page by page. Preparation turns bands, controls and expressions into
 * plans measured in points and throws on a field it cannot find. Records then become a queue of
 * band events, which the page loop takes while they fit; the first that does not fit waits for the
 * next page. What changes while paging sits in one copyable state, except the totals inside the
 * expressions, so a checkpoint saves both and a restore puts both back and repositions the rows.
 * The plans point into the report, which must stay alive and unchanged while a layout uses it.
 */
#include "reportlayout.h"

#include "base/error.h"
#include "dataview/fieldformat.h"
#include "exprvalue.h"
#include "qrreport.h"
#include "reportexpr.h"
#include "reportfonts.h"
#include "reportrows.h"

#include <QVarLengthArray>
#include <algorithm>
#include <deque>
#include <optional>

namespace {

constexpr double kPtPerPx = 0.75; // bands and objects are designed at 96 pixels per inch
// A point is 1/72 inch and an inch 25.4 mm, so a 210 mm page is about 595.3 points wide.
constexpr double kPtPerMm = 72.0 / 25.4;

// Shows one record's values to an expression by field index. It keeps a reference, so the list
// must outlive it; an index outside the list yields an invalid variant.
class VariantRow : public TQRExprRow
{
public:
    explicit VariantRow(const QVariantList &values) : m_values(values) {}
    QVariant fieldValue(int field) const override { return m_values.value(field); }

private:
    const QVariantList &m_values;
};

// One control, worked out once so that printing a record needs no field lookup by name. A -1 in
// field or expr means the control has none.
struct ControlPlan
{
    const TQRPrintable *control = nullptr;
    TQRPrintable::Kind kind = TQRPrintable::Kind::Label;
    int font = 0;
    int field = -1;
    bool picture = false;
    QString mask;
    int expr = -1; // index into the layout's expressions
    QRectF box; // points, within the band
    bool fill = false;
};

// One band with its controls in printing order. Unless stretch is set, the height is fixed and
// bandHeight() measures nothing.
struct BandPlan
{
    const TQRBand *band = nullptr;
    std::vector<ControlPlan> controls;
    double height = 0; // points
    bool stretch = false;
    bool fill = false;
    QList<int> resets; // expressions reset after the band prints
};

bool isPictureType(int t)
{
    return t == ftGraphic || t == ftBlob || t == ftTypedBinary;
}

// The plan indexes of the fixed bands; groups follow.
enum FixedBand { Title, PageHeader, ColumnHeader, Detail, PageFooter, Summary, FixedCount };

// One band to print, with the record it prints from. The row is kept by value because reading can
// move on before the event is placed.
struct Event
{
    int band = -1; // plan index; -1: a record with no detail band to print
    QVariantList row;
    bool newPage = false; // the band starts a page
    bool detail = false; // a record: the totals take it
};

} // namespace

// Everything that changes while pages are made, kept apart from the plans so that a plain copy can
// serve as a checkpoint. The totals list is filled for such copies; during layout the sums live in
// the expressions.
struct LayoutState
{
    enum Phase { Begin, Records, Finished };
    // records
    Phase phase = Begin;
    // Records taken from the rows so far, including those still waiting in current or in the
    // queue; restore() seeks by this count.
    qint64 read = 0;
    // True while current holds the record that was read for the title and has not become events
    // yet.
    bool haveCurrent = false;
    bool anyRecord = false;
    QVariantList current;
    QVariantList previous;
    QVariantList keys;
    std::deque<Event> queue;
    // pages
    int pagesDone = 0;
    bool finished = false;
    // An event that was taken but did not go on the page; it comes before the queue.
    std::optional<Event> pending;
    qint64 detailNo = 0;
    QVariantList lastRow;
    // running totals of every expression
    QList<QList<TQRExpression::Accumulator>> totals;
};

int TReportLayout::Checkpoint::page() const
{
    return m_state ? m_state->pagesDone + 1 : 1;
}

// Does the work behind TReportLayout: prepare() builds the plans once, then nextPage() drives both
// reading and placing.
struct TReportLayout::Impl
{
    TQuickRep &report;
    QDateTime now;
    std::shared_ptr<TReportFonts> fonts = std::make_shared<TReportFonts>();
    std::unique_ptr<TReportRows> rows;
    std::vector<BandPlan> plans;
    std::vector<std::unique_ptr<TQRExpression>> expressions;
    QList<int> groupExpr; // per group: its break expression
    QList<int> groupFooter; // per group: the plan of its footer, or -1
    QList<int> totalsExpr; // expressions with aggregates
    LayoutState s;
    // Stays -1 until a control first asks for the count. It is outside the state, so a restore
    // keeps it.
    qint64 recordCount = -1;

    // page geometry, points
    QSizeF page;
    double left = 0, top = 0, right = 0, bottom = 0, usable = 0;
    int columns = 1;
    double columnWidth = 0, columnSpace = 0;

    Impl(TQuickRep &r, QDateTime n) : report(r), now(std::move(n)) {}

    // ---- preparation ----

    int compile(const QString &text)
    {
        TDataset *ds = report.DataSet;
        auto e = TQRExpression::compile(text, [ds](const QString &name) {
            return ds ? ds->fieldIndex(name) : -1;
        });
        expressions.push_back(std::move(e));
        return int(expressions.size()) - 1;
    }

    BandPlan plan(const TQRBand &band)
    {
        BandPlan p;
        p.band = &band;
        p.height = band.Height * kPtPerPx;
        // White counts as the paper and is not painted, nor is a colour without an RGB value.
        p.fill = ReportColors::rgb(band.Color).has_value() && band.Color != Colors::clWhite;
        for (const auto &owned : band.Controls) {
            const TQRPrintable &c = *owned;
            ControlPlan cp;
            cp.control = &c;
            cp.kind = c.kind();
            cp.font = fonts->add(c.Font);
            cp.box = QRectF(c.Left * kPtPerPx, c.Top * kPtPerPx, std::max(0, c.Width) * kPtPerPx,
                std::max(0, c.Height) * kPtPerPx);
            cp.fill = !c.Transparent && ReportColors::rgb(c.Color).has_value()
                && c.Color != band.Color;
            switch (cp.kind) {
            case TQRPrintable::Kind::DBText: {
                const auto &db = static_cast<const TQRDBText &>(c);
                TDataset *ds = db.DataSet ? db.DataSet : report.DataSet;
                cp.field = ds ? ds->fieldIndex(db.DataField) : -1;
                // The rows come from the report's dataset, so a text bound to another one is
                // refused like a missing field, before any page is made.
                if (cp.field < 0 || ds != report.DataSet)
                    throw VrError(QStringLiteral("Field %1 not found").arg(db.DataField));
                cp.picture = isPictureType(ds->field(cp.field).def.type);
                cp.mask = db.Mask;
                break;
            }
            case TQRPrintable::Kind::Expr: {
                const auto &ex = static_cast<const TQRExpr &>(c);
                cp.expr = compile(ex.Expression);
                cp.mask = ex.Mask;
                if (ex.ResetAfterPrint)
                    p.resets << cp.expr;
                break;
            }
            default:
                break;
            }
            // System data stays on one line even with AutoStretch set; measureControl() and
            // bandHeight() make the same test, and the three must agree.
            p.stretch = p.stretch || (c.AutoStretch && cp.kind != TQRPrintable::Kind::SysData);
            p.controls.push_back(std::move(cp));
        }
        return p;
    }

    // Runs once, from the constructor. The plans come first because they collect the fonts,
    // expressions and fields; only then can the rows be told which fields are used.
    void prepare()
    {
        if (!report.DataSet)
            throw VrError(QStringLiteral("The report has no dataset"));
        const TQRPageSettings &ps = report.Page;
        page = QSizeF(ps.width() * kPtPerMm, ps.length() * kPtPerMm);
        left = ps.LeftMargin * kPtPerMm;
        right = ps.RightMargin * kPtPerMm;
        top = ps.TopMargin * kPtPerMm;
        bottom = ps.BottomMargin * kPtPerMm;
        usable = std::max(1.0, page.width() - left - right);
        columns = std::clamp(ps.Columns, 1, 6);
        columnSpace = ps.ColumnSpace * kPtPerMm;
        // The gaps come off first: 500 points with 3 columns and gaps of 10 give (500 - 20) / 3 =
        // 160 a column. The floor of 1 keeps the width positive when margins or gaps use up the
        // page.
        columnWidth = std::max(1.0, (usable - (columns - 1) * columnSpace) / columns);

        // This order must match FixedBand, because the plans are looked up by those values.
        for (const TQRBand *b : { &report.Title, &report.PageHeader, &report.ColumnHeader,
                 &report.Detail, &report.PageFooter, &report.Summary })
            plans.push_back(plan(*b));
        // Group g must get plan FixedCount + g, which record() and the header test in nextPage()
        // count on, so the footers wait for a loop of their own.
        for (const auto &g : report.Groups) {
            groupExpr << compile(g->Expression);
            plans.push_back(plan(*g));
        }
        for (const auto &g : report.Groups) {
            groupFooter << (g->FooterBand ? int(plans.size()) : -1);
            if (g->FooterBand)
                plans.push_back(plan(*g->FooterBand));
        }
        for (int i = 0; i < int(expressions.size()); ++i) {
            if (expressions[i]->hasAggregates())
                totalsExpr << i;
        }

        rows = std::make_unique<TReportRows>(*report.DataSet);
        rows->useFields(usedFields());
        rows->restart();
        s = LayoutState();
        s.keys = QVariantList(report.Groups.size());
    }

    // Lists, without duplicates, the fields that controls and expressions read, group conditions
    // included. Anything new that reads a field must be counted here too.
    QList<int> usedFields() const
    {
        QList<int> used;
        auto use = [&used](int f) {
            if (f >= 0 && !used.contains(f))
                used << f;
        };
        for (const BandPlan &p : plans) {
            for (const ControlPlan &c : p.controls)
                use(c.field);
        }
        for (const auto &e : expressions) {
            for (int f : e->fields())
                use(f);
        }
        return used;
    }

    bool enabled(int plan) const
    {
        return plan >= 0 && plans[plan].band->Enabled;
    }

    // ---- the records as a sequence of bands ----

    bool readRecord()
    {
        if (!rows->next())
            return false;
        ++s.read;
        s.current = rows->values();
        return true;
    }

    void queueFooters(int from)
    {
        // Inner groups close before outer ones, and a footer prints from the last record of the
        // group that ends, not from the one that broke it.
        for (int g = int(report.Groups.size()) - 1; g >= from; --g) {
            if (enabled(groupFooter[g]))
                s.queue.push_back({ groupFooter[g], s.previous, false, false });
        }
    }

    void fill()
    {
        // A step may queue nothing, for example the start of a report without a title band, so it
        // goes on until there is an event or the records are finished.
        while (s.queue.empty() && s.phase != LayoutState::Finished) {
            if (s.phase == LayoutState::Begin) {
                // The first record is read before the title is queued, so that the title can show
                // its fields; the flag keeps the next round from reading past it.
                s.haveCurrent = readRecord();
                if (enabled(Title))
                    s.queue.push_back({ Title, s.current, false, false });
                s.phase = LayoutState::Records;
                continue;
            }
            // With no record left, the open groups close before the summary, which prints from the
            // last record, or from an empty row if there was none.
            if (!s.haveCurrent && !readRecord()) {
                if (s.anyRecord)
                    queueFooters(0);
                if (enabled(Summary))
                    s.queue.push_back({ Summary, s.anyRecord ? s.previous : s.current, false, false });
                s.phase = LayoutState::Finished;
                continue;
            }
            s.haveCurrent = false;
            record();
        }
    }

    // Turns the current record into events: footers of the groups it ends, headers of those it
    // starts, then the detail. The variable broken is the outermost group whose key changed: with
    // three groups and a change in the second it is 1, so footers 2 and 1 and then headers 1 and 2
    // are queued. The first record opens all groups and closes none.
    void record()
    {
        const VariantRow row(s.current);
        const int groups = int(report.Groups.size());
        int broken = s.anyRecord ? groups : 0;
        QVariantList keys(groups);
        for (int g = 0; g < groups; ++g) {
            keys[g] = expressions[groupExpr[g]]->evaluate(row, now);
            // Only the first difference counts, as it breaks the inner groups too. The remaining
            // keys are still evaluated, because the next record is compared with them.
            if (broken == groups && !ExprValue::same(keys[g], s.keys[g]))
                broken = g;
        }
        s.keys = keys;
        if (s.anyRecord)
            queueFooters(broken);
        for (int g = broken; g < groups; ++g) {
            const int plan = FixedCount + g;
            if (enabled(plan))
                s.queue.push_back({ plan, s.current, report.Groups[g]->ForceNewPage, false });
        }
        // The record is queued even with the detail band off, so that the totals and the record
        // number still count it.
        s.queue.push_back({ enabled(Detail) ? int(Detail) : -1, s.current, false, true });
        s.previous = s.current;
        s.anyRecord = true;
    }

    std::optional<Event> takeEvent()
    {
        if (s.pending) {
            std::optional<Event> e = std::move(s.pending);
            s.pending.reset();
            return e;
        }
        fill();
        if (s.queue.empty())
            return std::nullopt;
        Event e = std::move(s.queue.front());
        s.queue.pop_front();
        return e;
    }

    const Event *peekEvent()
    {
        if (s.pending)
            return &*s.pending;
        fill();
        return s.queue.empty() ? nullptr : &s.queue.front();
    }

    // ---- texts ----

    QString sysData(const TQRSysData &c)
    {
        QString data;
        switch (c.Data) {
        case 0:
            data = FieldFormat::formatValue(now.time(), QString());
            break;
        case 1:
            data = FieldFormat::formatValue(now.date(), QString());
            break;
        case 2:
            data = FieldFormat::formatValue(now, QString());
            break;
        case 3:
            data = QString::number(s.pagesDone + 1);
            break;
        case 4:
            data = report.ReportTitle;
            break;
        case 5:
            data = QString::number(totalRecords());
            break;
        default:
            // Records counted so far. A detail includes itself, as nextPage() counts it before
            // placing it.
            data = QString::number(s.detailNo);
            break;
        }
        return c.Text + data;
    }

    qint64 totalRecords()
    {
        if (recordCount < 0)
            recordCount = rows->count();
        return recordCount;
    }

    QString text(const ControlPlan &c, const QVariantList &row)
    {
        switch (c.kind) {
        case TQRPrintable::Kind::Label:
            return c.control->Caption;
        case TQRPrintable::Kind::DBText: {
            const QVariant v = row.value(c.field);
            if (!c.mask.isEmpty() && !v.isNull())
                return FieldFormat::formatValue(v, c.mask);
            return FieldFormat::displayText(report.DataSet->field(c.field), v);
        }
        case TQRPrintable::Kind::SysData:
            return sysData(static_cast<const TQRSysData &>(*c.control));
        case TQRPrintable::Kind::Expr: {
            const QVariant v = expressions[c.expr]->evaluate(VariantRow(row), now);
            return c.mask.isEmpty() ? ExprValue::toText(v) : FieldFormat::formatValue(v, c.mask);
        }
        }
        return QString();
    }

    // Splits at line feeds, then fills lines word by word until the next word would pass the
    // width. An empty paragraph still gives a line, so the result is never empty.
    QStringList wrap(const QString &text, int font, double width) const
    {
        QStringList lines;
        for (const QString &paragraph : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {
            QString line;
            for (const QString &word : paragraph.split(u' ')) {
                const QString candidate = line.isEmpty() ? word : line + u' ' + word;
                if (line.isEmpty() || fonts->textWidth(font, candidate) <= width) {
                    line = candidate;
                    continue;
                }
                lines << line;
                line = word;
            }
            // A word wider than the box breaks where it must.
            while (line.size() > 1 && fonts->textWidth(font, line) > width) {
                // Takes the longest start that fits but at least one character, so the loop ends
                // even when the box is narrower than a letter.
                qsizetype n = line.size() - 1;
                while (n > 1 && fonts->textWidth(font, QStringView(line).left(n)) > width)
                    --n;
                lines << line.left(n);
                line = line.mid(n);
            }
            lines << line;
        }
        return lines;
    }

    static QString singleLine(QString text)
    {
        if (text.contains(u'\n') || text.contains(u'\r'))
            text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        return text;
    }

    // ---- bands ----

    // Most controls hold one line: kept inline, without allocating a list for it.
    struct Placed
    {
        QRectF box;
        QVarLengthArray<QString, 1> lines;
        QVarLengthArray<double, 1> widths;
    };

    // Finds the text, lines and final box of a control, relative to its band. Both bandHeight()
    // and placeControl() use it, so they follow the same rules.
    Placed measureControl(const ControlPlan &c, const QVariantList &row, double bandWidth)
    {
        const TQRPrintable &ctl = *c.control;
        Placed p;
        p.box = c.box;
        const QString t = text(c, row);
        const bool stretch = ctl.AutoStretch && c.kind != TQRPrintable::Kind::SysData;
        if (stretch) {
            for (const QString &l : wrap(t, c.font, p.box.width()))
                p.lines.append(l);
        } else {
            p.lines.append(singleLine(t));
        }
        double widest = 0;
        for (const QString &l : p.lines) {
            p.widths.append(fonts->textWidth(c.font, l));
            widest = std::max(widest, p.widths.last());
        }
        if (ctl.AutoSize && !stretch) {
            // The box takes the width of the text while its aligned edge holds: left 10, width 100
            // and a text of 60 give left 50 for alignment 1 (right) and 30 for 2 (centre).
            const double old = p.box.width();
            p.box.setWidth(widest);
            if (ctl.Alignment == 1)
                p.box.moveLeft(p.box.left() + old - widest);
            else if (ctl.Alignment == 2)
                p.box.moveLeft(p.box.left() + (old - widest) / 2);
        }
        // Has to follow the AutoSize step, since it works from the final width.
        if (ctl.AlignToBand) {
            if (ctl.Alignment == 1)
                p.box.moveLeft(bandWidth - p.box.width());
            else if (ctl.Alignment == 2)
                p.box.moveLeft((bandWidth - p.box.width()) / 2);
            else
                p.box.moveLeft(0);
        }
        // A stretched box grows with its lines but never shrinks below the designed height.
        if (stretch)
            p.box.setHeight(std::max(p.box.height(), p.lines.size() * fonts->metrics(c.font).height));
        return p;
    }

    double bandHeight(const BandPlan &plan, const QVariantList &row, double width)
    {
        if (!plan.stretch)
            return plan.height;
        double h = plan.height;
        for (const ControlPlan &c : plan.controls) {
            if (c.control->AutoStretch && c.kind != TQRPrintable::Kind::SysData)
                h = std::max(h, measureControl(c, row, width).box.bottom());
        }
        return h;
    }

    static void frame(TReportPage &page, const QRectF &r, const TQRFrame &f)
    {
        if (!f.any())
            return;
        const double w = std::max(1, f.Width) * kPtPerPx;
        // Lines are given by their centre, so moving them in by half their width keeps them within
        // the rectangle.
        const double hw = w / 2;
        if (f.DrawTop)
            page.addLine(r.left(), r.top() + hw, r.right(), r.top() + hw, w, f.Color);
        if (f.DrawBottom)
            page.addLine(r.left(), r.bottom() - hw, r.right(), r.bottom() - hw, w, f.Color);
        if (f.DrawLeft)
            page.addLine(r.left() + hw, r.top(), r.left() + hw, r.bottom(), w, f.Color);
        if (f.DrawRight)
            page.addLine(r.right() - hw, r.top(), r.right() - hw, r.bottom(), w, f.Color);
    }

    void placeControl(const ControlPlan &c, const QVariantList &row, double x, double y,
        double bandWidth, TReportPage &page)
    {
        const TQRPrintable &ctl = *c.control;
        if (c.picture) {
            // Data that cannot be decoded gives a null image; the fill and the frame are still
            // drawn.
            const QImage image = QImage::fromData(row.value(c.field).toByteArray());
            const QRectF box = c.box.translated(x, y);
            if (c.fill)
                page.addFill(box, ctl.Color);
            if (!image.isNull())
                page.addPicture(box, image);
            frame(page, box, ctl.Frame);
            return;
        }
        const Placed p = measureControl(c, row, bandWidth);
        const QRectF box = p.box.translated(x, y);
        if (c.fill)
            page.addFill(box, ctl.Color);
        const TReportFonts::Metrics &m = fonts->metrics(c.font);
        const FontDesc &fd = fonts->desc(c.font);
        for (qsizetype i = 0; i < p.lines.size(); ++i) {
            const QString &line = p.lines.at(i);
            if (line.isEmpty())
                continue;
            const double w = p.widths.at(i);
            double tx = box.left();
            if (ctl.Alignment == 1)
                tx = box.right() - w;
            else if (ctl.Alignment == 2)
                tx = box.left() + (box.width() - w) / 2;
            const double baseline = box.top() + m.ascent + i * m.height;
            // The box goes along only with a line that is wider than it or reaches below it; 0.01
            // points absorb rounding.
            const bool overflows
                = w > box.width() + 0.01 || baseline + m.descent > box.bottom() + 0.01;
            page.addText(c.font, fd.color, tx, baseline, w, line, overflows ? &box : nullptr);
            const double lx1 = std::max(tx, box.left());
            const double lx2 = std::min(tx + w, box.right());
            if (fd.underline)
                page.addLine(lx1, baseline + m.underlinePos, lx2, baseline + m.underlinePos,
                    m.lineWidth, fd.color);
            if (fd.strikeOut)
                page.addLine(lx1, baseline - m.strikeOutPos, lx2, baseline - m.strikeOutPos,
                    m.lineWidth, fd.color);
        }
        frame(page, box, ctl.Frame);
    }

    void placeBand(int index, const QVariantList &row, double x, double y, double width,
        double height, TReportPage &page)
    {
        const BandPlan &plan = plans[index];
        const QRectF rect(x, y, width, height);
        if (plan.fill)
            page.addFill(rect, plan.band->Color);
        for (const ControlPlan &c : plan.controls)
            placeControl(c, row, x, y, width, page);
        frame(page, rect, plan.band->Frame);
        // The reset waits until the controls have printed, so the band shows the full sum and the
        // next one starts afresh.
        for (int e : plan.resets)
            expressions[e]->reset();
        s.lastRow = row;
    }

    void updateTotals(const QVariantList &row)
    {
        const VariantRow r(row);
        for (int e : totalsExpr)
            expressions[e]->update(r, now);
    }

    // ---- pages ----

    bool nextPage(TReportPage &out)
    {
        // A dataset without records still gets one page: finished is set when the events run out,
        // and only the call after that returns false.
        out.clear();
        if (s.finished)
            return false;
        out.size = page;
        out.number = s.pagesDone + 1;
        const bool first = s.pagesDone == 0;
        double y = top;
        const double footerHeight = enabled(PageFooter) ? plans[PageFooter].height : 0;
        // Room for the footer is kept even on a last page that will not print it, because the last
        // page is known only once the events run out.
        const double limit = page.height() - bottom - footerHeight;

        // The page and column headers print from the record about to come, or from the last row
        // placed when no event is left.
        auto nextRow = [this]() -> QVariantList {
            const Event *e = peekEvent();
            return e ? e->row : s.lastRow;
        };
        if (enabled(PageHeader) && (!first || report.FirstPageHeader)) {
            const QVariantList row = nextRow();
            const double h = bandHeight(plans[PageHeader], row, usable);
            placeBand(PageHeader, row, left, y, usable, h, out);
            y += h;
        }
        if (first) {
            // The title belongs between page header and column header, so it is taken here, ahead
            // of the loop.
            const Event *e = peekEvent();
            if (e && e->band == Title) {
                const Event title = *takeEvent();
                const double h = bandHeight(plans[Title], title.row, usable);
                placeBand(Title, title.row, left, y, usable, h, out);
                y += h;
            }
        }
        if (enabled(ColumnHeader)) {
            const QVariantList row = nextRow();
            placeBand(ColumnHeader, row, left, y, usable, plans[ColumnHeader].height, out);
            y += plans[ColumnHeader].height;
        }

        // Turns true with the first band the loop places. Until then a band is placed even if it
        // is too tall: the next page would not help, and the layout would never end.
        bool body = false;
        int column = 0;
        double rowHeight = 0;
        auto endRow = [&]() {
            if (column > 0) {
                y += rowHeight;
                column = 0;
                rowHeight = 0;
            }
        };
        for (;;) {
            std::optional<Event> e = takeEvent();
            if (!e) {
                endRow();
                s.finished = true;
                break;
            }
            if (e->band < 0) { // a record without a detail band still counts
                updateTotals(e->row);
                ++s.detailNo;
                continue;
            }
            // Only details run across the columns; another band first closes the started row and
            // then takes the full width.
            const bool across = e->band == Detail && columns > 1;
            if (!across)
                endRow();
            // A band that would be the first in the body needs no break, so a forced page leaves
            // no empty one before it.
            if (e->newPage && body) {
                e->newPage = false;
                s.pending = std::move(e);
                break;
            }
            const double width = across ? columnWidth : usable;
            const double h = bandHeight(plans[e->band], e->row, width);
            // A group header needs room for a record under it, or it would end a page alone.
            const bool header = e->band >= FixedCount && e->band < FixedCount + int(groupExpr.size());
            const double needed = h + (header && enabled(Detail) ? plans[Detail].height : 0);
            // Only the first column checks for room, as the others share its row. With a limit of
            // 700, a header of 20 and a detail of 15 fit at y = 665 but move on at 670.
            if ((!across || column == 0) && y + needed > limit + 0.01 && body) {
                s.pending = std::move(e);
                break;
            }
            // The totals take a record only once its place is certain, so one moved to the next
            // page is not counted twice, and before it is placed, so that a running sum includes
            // it.
            if (e->detail) {
                updateTotals(e->row);
                ++s.detailNo;
            }
            // With columns 160 wide and gaps of 10, the offsets from the left margin are 0, 170
            // and 340.
            const double x = across ? left + column * (columnWidth + columnSpace) : left;
            placeBand(e->band, e->row, x, y, width, h, out);
            body = true;
            if (across) {
                rowHeight = std::max(rowHeight, h);
                if (++column == columns)
                    endRow();
            } else {
                y += h;
            }
        }
        if (enabled(PageFooter) && (!s.finished || report.LastPageFooter))
            placeBand(PageFooter, s.lastRow, left, page.height() - bottom - footerHeight, usable,
                footerHeight, out);
        pageFrame(out);
        ++s.pagesDone;
        return true;
    }

    void pageFrame(TReportPage &out) const
    {
        const TQRPageSettings &ps = report.Page;
        TQRFrame f;
        f.DrawTop = ps.FrameTop;
        f.DrawBottom = ps.FrameBottom;
        f.DrawLeft = ps.FrameLeft;
        f.DrawRight = ps.FrameRight;
        f.Color = ps.FrameColor;
        f.Width = ps.FrameWidth;
        // The page frame follows the margins and so encloses the header and footer bands.
        frame(out, QRectF(left, top, usable, page.height() - top - bottom), f);
    }

    // Saves an entry for each expression, with or without aggregates, because restore() matches
    // them by index.
    void saveTotals(LayoutState &state) const
    {
        state.totals.clear();
        for (const auto &e : expressions)
            state.totals << e->state();
    }
};

// Preparing here makes a missing dataset or field throw from the constructor, before the first
// page.
TReportLayout::TReportLayout(TQuickRep &report, QDateTime now)
    : d(std::make_unique<Impl>(report, std::move(now)))
{
    d->prepare();
}

TReportLayout::~TReportLayout() = default;

const TReportFonts &TReportLayout::fonts() const
{
    return *d->fonts;
}

// Shares ownership, so the fonts can outlive the layout.
std::shared_ptr<const TReportFonts> TReportLayout::sharedFonts() const
{
    return d->fonts;
}

QSizeF TReportLayout::pageSize() const
{
    return d->page;
}

bool TReportLayout::compression() const
{
    return d->report.Page.Compression;
}

bool TReportLayout::nextPage(TReportPage &page)
{
    return d->nextPage(page);
}

bool TReportLayout::atEnd() const
{
    return d->s.finished;
}

int TReportLayout::pagesDone() const
{
    return d->s.pagesDone;
}

TReportLayout::Checkpoint TReportLayout::checkpoint() const
{
    // The copy alone would miss the current totals, so they are read from the expressions right
    // after it.
    auto state = std::make_shared<LayoutState>(d->s);
    d->saveTotals(*state);
    Checkpoint c;
    c.m_state = std::move(state);
    return c;
}

void TReportLayout::restore(const Checkpoint &point)
{
    // An empty checkpoint leaves the layout where it is.
    if (!point.m_state)
        return;
    d->s = *point.m_state;
    for (std::size_t i = 0; i < d->expressions.size(); ++i)
        d->expressions[i]->setState(d->s.totals.value(qsizetype(i)));
    // Events already queued come back with the state, so the rows resume after the records read by
    // then, not after those printed.
    d->rows->seek(d->s.read);
}
