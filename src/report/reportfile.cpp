/*
 * Converts a report definition to lines of text and back, as key=value pairs grouped under section
 * headers in brackets. Writing walks the definition and appends the lines; reading first indexes
 * all lines by section and key, then checks that the fields fit the attached dataset, resets the
 * definition and fills it section by section. The two directions share no table of keys: each key
 * is spelled once in a write function and again in its read counterpart, so both must change
 * together. Values that cannot be converted raise VrError, and by then the definition has already
 * been reset.
 */
#include "reportfile.h"

#include "base/error.h"
#include "base/textlist.h"
#include "reportdataset.h"
#include "reportdefinition.h"
#include "reporttext.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

using namespace ReportText;

namespace VrrFile {

// Written into the header of a saved file and compared by load() character for character, so a
// changed text would make load() refuse the files saved before.
QString productInfo()
{
    return QStringLiteral("VRREPORT SAVE FILE ** DO NOT MODIFY THIS FILE !");
}

namespace {

// ---- writing ----------------------------------------------------------------------------------

class Writer
{
public:
    QStringList lines;

    void section(const char *name) { lines << u'[' + QLatin1String(name) + u']'; }
    // A line break inside a value would end its line early and corrupt every key after it.
    void add(const QString &key, const QString &value)
    {
        // The pair \r\n is replaced before the single characters, so that one line break becomes
        // one space and not two.
        QString v = value;
        v.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
        lines << key + u'=' + v;
    }
    void add(const QString &key, int value) { add(key, QString::number(value)); }
    // A plain string literal passed as the value would land in this overload, since a pointer
    // converts to bool more readily than to QString; hence the QStringLiteral around fixed texts.
    // A qsizetype would be ambiguous between int and bool, which is why counts are cast to int.
    void add(const QString &key, bool value) { add(key, boolText(value)); }
    void color(const QString &key, TColor c) { add(key, colorText(c)); }
    void font(const QString &key, const FontDesc &f) { add(key, fontText(f)); }

    // The endings of the keys are parameters because the sections name them differently: bands use
    // FRAMETOP and the like, group headers -HFT, group footers -FFT.
    void frame(const QString &prefix, const char *top, const char *bottom, const char *left,
        const char *right, const char *color, bool t, bool b, bool l, bool r, TColor c)
    {
        add(prefix + QLatin1String(top), t);
        add(prefix + QLatin1String(bottom), b);
        add(prefix + QLatin1String(left), l);
        add(prefix + QLatin1String(right), r);
        // The parameter named color hides the method, so this-> is needed to reach it.
        this->color(prefix + QLatin1String(color), c);
    }

    // Writes the count and then each object under a numbered prefix, such as TITLEBAND-COUNT=2
    // followed by TITLEBAND-OBJ0+PT to TITLEBAND-OBJ1+TR. readObjects() relies on the count and on
    // numbers that run from 0 without a gap.
    void objects(const QString &prefix, const TVRReportObjectList &list)
    {
        add(prefix + QLatin1String("-COUNT"), int(list.count()));
        for (qsizetype j = 0; j < list.count(); ++j) {
            const TVRReportInfoLabel &o = list.at(j);
            const QString p = prefix + QLatin1String("-OBJ") + QString::number(j) + u'+';
            add(p + QLatin1String("PT"), int(o.PrintType));
            add(p + QLatin1String("AL"), o.Alignment);
            add(p + QLatin1String("AB"), o.AlignToband);
            add(p + QLatin1String("AZ"), o.AutoSize);
            add(p + QLatin1String("AS"), o.AutoStretch);
            add(p + QLatin1String("CA"), o.Caption);
            color(p + QLatin1String("CO"), o.Color);
            font(p + QLatin1String("FO"), o.Font);
            add(p + QLatin1String("FT"), o.FrameTop);
            add(p + QLatin1String("FB"), o.FrameBottom);
            add(p + QLatin1String("FL"), o.FrameLeft);
            add(p + QLatin1String("FR"), o.FrameRight);
            color(p + QLatin1String("FC"), o.FrameColor);
            add(p + QLatin1String("HE"), o.Height);
            add(p + QLatin1String("WI"), o.Width);
            add(p + QLatin1String("LE"), o.Left);
            add(p + QLatin1String("TO"), o.Top);
            add(p + QLatin1String("DF"), o.DataField);
            add(p + QLatin1String("MA"), o.Mask);
            add(p + QLatin1String("RP"), o.ResetAfterPrint);
            add(p + QLatin1String("DA"), o.Data);
            add(p + QLatin1String("EX"), o.Expression);
            add(p + QLatin1String("TR"), o.Transparent);
        }
    }

    // Covers height, colour and frame only. The band's objects are written apart from it, for the
    // list report's bands even in another section.
    void band(const QString &prefix, const TVRReportBandSettings &b)
    {
        add(prefix + QLatin1String("HEIGHT"), b.Height);
        color(prefix + QLatin1String("COLOR"), b.Color);
        frame(prefix, "FRAMETOP", "FRAMEBOTTOM", "FRAMELEFT", "FRAMERIGHT", "FRAMECOLOR",
            b.FrameTop, b.FrameBottom, b.FrameLeft, b.FrameRight, b.FrameColor);
    }
};

// Keys start with the alias of the field, and several fields may share one alias. Their keys then
// repeat within the section, and readFields() tells them apart by their order, so the fields must
// be written in the same order as the FIELDNAME entries.
void writeFields(Writer &w, const TVRReportDefinition &def, const TDataset &ds)
{
    w.section("FIELDINFO1");
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const TDatasetField &f = ds.field(i);
        const QString a = fieldAlias(f.def.name);
        const TvrReportFieldInfo *info = def.fieldInfos().find(f.def.name);
        // Default settings stand in for a field that has no captured info, so that its frame keys
        // are still written.
        const TvrReportFieldInfo none;
        const TvrReportFieldInfo &fi = info ? *info : none;
        // Only a visible field has a column, so col is null for a hidden one.
        const TVRColumnSettings *col = f.visible ? def.column(f.def.name) : nullptr;
        const bool boolean = f.def.type == ftBoolean;
        const bool numeric = TVRReportDefinition::isNumericType(f.def.type);
        w.add(a + QLatin1String("-FT"), fi.FrameTop);
        w.add(a + QLatin1String("-FB"), fi.FrameBottom);
        w.add(a + QLatin1String("-FL"), fi.FrameLeft);
        w.add(a + QLatin1String("-FR"), fi.FrameRight);
        w.color(a + QLatin1String("-FC"), fi.FrameColor);
        w.add(a + QLatin1String("-V"), f.visible);
        w.add(a + QLatin1String("-DW"), f.displayWidth);
        // The width is worked out afresh from the display width and the column's font; the Width
        // kept in the column is not consulted. A hidden field gets a fixed 64.
        w.add(a + QLatin1String("-CW"), col ? def.columnWidth(f.displayWidth, col->Font) : 64);
        w.add(a + QLatin1String("-AL"), ReportDataset::alignmentOf(f));
        w.add(a + QLatin1String("-DL"), f.displayLabel);
        // BO and NU merely describe the field in the file. When reading, the type of the dataset's
        // field decides which format key is used.
        w.add(a + QLatin1String("-BO"), boolean);
        w.add(a + QLatin1String("-NU"), numeric);
        if (boolean)
            w.add(a + QLatin1String("-BV"), f.displayValues);
        if (numeric)
            w.add(a + QLatin1String("-NM"), f.displayFormat);
        if (col) {
            w.font(a + QLatin1String("-CF"), col->Font);
            w.color(a + QLatin1String("-CC"), col->Color);
            w.font(a + QLatin1String("-TF"), col->TitleFont);
            w.color(a + QLatin1String("-TC"), col->TitleColor);
        } else {
            // A hidden field writes its font and colour keys too, with fixed values. Leaving them
            // out would shift the occurrences for a later field with the same alias, which would
            // then read the wrong column's settings.
            w.add(a + QLatin1String("-CF"), QStringLiteral("Arial,clBlack,8,"));
            w.add(a + QLatin1String("-CC"), QStringLiteral("clWhite"));
            w.add(a + QLatin1String("-TF"), QStringLiteral("Arial,clBlack,8,"));
            w.add(a + QLatin1String("-TC"), QStringLiteral("clWhite"));
        }
        // The position among the fields, which readFields() uses to restore their order once all
        // fields have been read.
        w.add(a + QLatin1String("-FI"), ReportDataset::position(ds, i));
    }
}

// The groups are numbered from 0 in list order, and each number forms the start of the keys:
// GROUP0 holds the name, GROUP0-FE the condition, GROUP0-HDR-COUNT the number of header objects.
void writeGroups(Writer &w, const TVRReportDefinition &def)
{
    w.section("GROUPS");
    w.add(QStringLiteral("GROUPCOUNT"), int(def.groups().count()));
    for (qsizetype k = 0; k < def.groups().count(); ++k) {
        const TVRReportGroup &g = def.groups().at(k);
        const QString p = QLatin1String("GROUP") + QString::number(k);
        w.add(p, g.GroupName);
        // Here -FC tells whether this is a field group, whereas in the field section the same
        // ending is the frame colour. The group's frame colours are -HFC for the header and -FFC
        // for the footer.
        w.add(p + QLatin1String("-FC"), g.IsFieldGroup);
        w.add(p + QLatin1String("-HF"), g.HasFooter);
        w.add(p + QLatin1String("-FP"), g.ForceNewPage);
        w.add(p + QLatin1String("-FE"), g.Condition);
        w.add(p + QLatin1String("-HDH"), g.Header.Height);
        w.color(p + QLatin1String("-HDC"), g.Header.Color);
        w.frame(p, "-HFT", "-HFB", "-HFL", "-HFR", "-HFC", g.Header.FrameTop, g.Header.FrameBottom,
            g.Header.FrameLeft, g.Header.FrameRight, g.Header.FrameColor);
        w.add(p + QLatin1String("-FTH"), g.Footer.Height);
        w.color(p + QLatin1String("-FTC"), g.Footer.Color);
        w.frame(p, "-FFT", "-FFB", "-FFL", "-FFR", "-FFC", g.Footer.FrameTop, g.Footer.FrameBottom,
            g.Footer.FrameLeft, g.Footer.FrameRight, g.Footer.FrameColor);
        w.objects(p + QLatin1String("-HDR"), g.Header.Objects);
        w.objects(p + QLatin1String("-FTR"), g.Footer.Objects);
    }
}

// Writes the bands of the list report, the labels and the page, each in its own section. The key
// HASHEADER stands for the title band; the page header has HASPAGEHEADER.
void writeOptions(Writer &w, const TVRReportDefinition &def)
{
    w.section("LISTOPTIONS");
    w.add(QStringLiteral("HASHEADER"), def.HasTitle);
    w.add(QStringLiteral("HASSUMMARY"), def.HasSummary);
    w.add(QStringLiteral("HASPAGEHEADER"), def.HasPageHeader);
    w.add(QStringLiteral("HASPAGEFOOTER"), def.HasPageFooter);
    w.add(QStringLiteral("FIRSTPAGEHEADER"), def.FirstPageHeader);
    w.add(QStringLiteral("LASTPAGEFOOTER"), def.LastPageFooter);
    // The prefixes differ by a single letter: RPH is the title and RPPH the page header, RPS the
    // summary and RPPF the page footer.
    w.band(QStringLiteral("RPH"), def.TitleBand);
    w.band(QStringLiteral("RPS"), def.SummaryBand);
    w.band(QStringLiteral("RPPH"), def.PageHeaderBand);
    w.band(QStringLiteral("RPPF"), def.PageFooterBand);
    const TVRFrame &ch = def.ColumnHeaderFrame;
    w.frame(QStringLiteral("RPCH"), "FRAMETOP", "FRAMEBOTTOM", "FRAMELEFT", "FRAMERIGHT",
        "FRAMECOLOR", ch.Top, ch.Bottom, ch.Left, ch.Right, ch.Color);
    w.add(QStringLiteral("REPORTTITLE"), def.ReportTitle);

    w.section("LISTOPTIONSBAND");
    w.objects(QStringLiteral("TITLEBAND"), def.TitleBand.Objects);
    w.objects(QStringLiteral("SUMMARYBAND"), def.SummaryBand.Objects);
    w.objects(QStringLiteral("PAGEHEADERBAND"), def.PageHeaderBand.Objects);
    w.objects(QStringLiteral("PAGEFOOTERBAND"), def.PageFooterBand.Objects);

    w.section("LABELS");
    w.add(QStringLiteral("LABELMODEL"), def.LabelModelName);
    w.add(QStringLiteral("LABELWIDTH"), def.LabelWidth);
    w.add(QStringLiteral("LABELHEIGHT"), def.LabelHeight);
    // The label band's height is stored under RPSHEIGHT while its other keys start with RPL, so
    // band() cannot be used here. The summary band produces the same key in LISTOPTIONS, and only
    // the separate sections keep the two heights apart.
    w.add(QStringLiteral("RPSHEIGHT"), def.LabelBand.Height);
    w.color(QStringLiteral("RPLCOLOR"), def.LabelBand.Color);
    const TVRReportBandSettings &l = def.LabelBand;
    w.frame(QStringLiteral("RPL"), "FRAMETOP", "FRAMEBOTTOM", "FRAMELEFT", "FRAMERIGHT",
        "FRAMECOLOR", l.FrameTop, l.FrameBottom, l.FrameLeft, l.FrameRight, l.FrameColor);
    w.objects(QStringLiteral("LABELBAND"), def.LabelBand.Objects);

    w.section("REPORTPRINTEROPTIONS");
    const TVRPrinterOptions &o = def.PrinterOptions;
    const TQRPageSettings &page = def.Page;
    w.add(QStringLiteral("PAPERSIZE"), o.PaperSizeName);
    w.add(QStringLiteral("PAGEWIDTH"), o.PageWidth);
    w.add(QStringLiteral("PAGELENGTH"), o.PageLength);
    // Anything but landscape is written as Portrait, so the file holds one of the two words that
    // readPrinter() looks for.
    w.add(QStringLiteral("ORIENTATION"),
        o.Orientation == TQROrientation::Landscape ? QStringLiteral("Landscape")
                                                   : QStringLiteral("Portrait"));
    w.add(QStringLiteral("TOPMARGIN"), o.TopMargin);
    w.add(QStringLiteral("BOTTOMMARGIN"), o.BottomMargin);
    w.add(QStringLiteral("LEFTMARGIN"), o.LeftMargin);
    w.add(QStringLiteral("RIGHTMARGIN"), o.RightMargin);
    w.add(QStringLiteral("COLUMNSPACE"), o.ColumnSpace);
    // The column count, the frame and the compression come from the page settings, while the sizes
    // and margins above come from the printer options.
    w.add(QStringLiteral("COLUMNS"), page.Columns);
    w.add(QStringLiteral("PAGEFRAMETOP"), page.FrameTop);
    w.add(QStringLiteral("PAGEFRAMEBOTTOM"), page.FrameBottom);
    w.add(QStringLiteral("PAGEFRAMELEFT"), page.FrameLeft);
    w.add(QStringLiteral("PAGEFRAMERIGHT"), page.FrameRight);
    w.color(QStringLiteral("PAGEFRAMECOLOR"), page.FrameColor);
    w.add(QStringLiteral("PAGEFRAMEWIDTH"), page.FrameWidth);
    w.add(QStringLiteral("COMPRESSION"), page.Compression);
}

// ---- reading ----------------------------------------------------------------------------------

// One section's keys (upper case) with every value they have, in file order: a key of the
// m-th of several fields sharing an alias is read at its m-th occurrence.
class Section
{
public:
    QHash<QString, QStringList> values;

    // Gives a pointer into the stored list, or null if the key is missing or has fewer values than
    // asked for. Occurrences count from 0. The pointer holds only as long as the section is not
    // changed.
    const QString *find(const QString &key, int occurrence) const
    {
        const auto it = values.constFind(key.toUpper());
        if (it == values.constEnd() || occurrence >= it->size())
            return nullptr;
        return &it->at(occurrence);
    }
    // A missing key reads as an empty text without complaint, unlike integer(), which raises. A
    // key that files may lack can therefore be read as text, but not as a number.
    QString text(const QString &key, int occurrence = 0) const
    {
        const QString *v = find(key, occurrence);
        return v ? *v : QString();
    }
    bool has(const QString &key, int occurrence = 0) const { return find(key, occurrence); }
    bool boolean(const QString &key, int occurrence = 0) const
    {
        return parseBool(text(key, occurrence));
    }
    // Spaces around the number are accepted; a missing key and a text that is no whole number
    // raise different messages, both naming the key.
    int integer(const QString &key, int occurrence = 0) const
    {
        const QString *v = find(key, occurrence);
        if (!v)
            throw VrError(QStringLiteral("The report definition has no value for %1 !").arg(key));
        bool ok = false;
        const int n = v->trimmed().toInt(&ok);
        if (!ok)
            throw VrError(QStringLiteral("'%1' is not a valid integer value for %2 !").arg(*v, key));
        return n;
    }
    // Limits a number to the range instead of refusing it: with 0 and 3, a 7 is read as 3 and a -1
    // as 0. Mind the overloads: one number after the key is an occurrence, two are the bounds, and
    // with three the occurrence comes last.
    int integer(const QString &key, int lowest, int highest, int occurrence = 0) const
    {
        return std::clamp(integer(key, occurrence), lowest, highest);
    }
    // A text that parseColor() cannot read raises VrError; no default colour is put in its place.
    TColor color(const QString &key, int occurrence = 0) const
    {
        const QString v = text(key, occurrence);
        const std::optional<TColor> c = parseColor(v);
        if (!c)
            throw VrError(QStringLiteral("'%1' is not a valid colour value for %2 !").arg(v, key));
        return *c;
    }
    void font(const QString &key, FontDesc &f, int occurrence = 0) const
    {
        readFont(text(key, occurrence), f);
    }
};

class Sections
{
public:
    // Indexes the lines in one pass. Lines before the first header and lines without an equals
    // sign are skipped, and a header that appears again goes on filling the section it started.
    explicit Sections(const QStringList &lines)
    {
        Section *current = nullptr;
        for (const QString &line : lines) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(u'[')) {
                const qsizetype close = trimmed.indexOf(u']');
                // Without a closing bracket the rest of the line is the name, as a length of -1
                // makes mid() run to the end.
                const QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed().toUpper();
                // Adding a section may move the others inside the hash, but current is set anew at
                // each header, so no old pointer is used.
                current = &m_sections[name];
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            if (!current || eq < 0)
                continue;
            // The line is split at the first equals sign only, so an expression such as A=B
            // survives as a value. The key is trimmed and put in upper case; the value keeps its
            // spaces.
            current->values[line.left(eq).trimmed().toUpper()].append(line.mid(eq + 1));
        }
    }
    // Names are stored in upper case and must be asked for that way. A missing section acts like
    // an empty one: texts come back empty, and the first number asked for raises.
    const Section &operator[](const char *name) const
    {
        const auto it = m_sections.constFind(QLatin1String(name));
        return it == m_sections.constEnd() ? m_empty : *it;
    }

private:
    QHash<QString, Section> m_sections;
    Section m_empty;
};

// Appends to the list without clearing it, so it counts on the reset that read() does beforehand.
// The count must be there, even if it is 0.
void readObjects(const Section &s, const QString &prefix, TVRReportObjectList &list)
{
    const int n = s.integer(prefix + QLatin1String("-COUNT"));
    for (int j = 0; j < n; ++j) {
        auto owned = std::make_unique<TVRReportInfoLabel>();
        // Stays off while the other properties are filled in; the saved value follows after the
        // position and the size have been read.
        owned->AutoSize = false;
        // The list takes ownership first and the object is filled in place through the returned
        // reference.
        TVRReportInfoLabel &o = list.append(std::move(owned));
        const QString p = prefix + QLatin1String("-OBJ") + QString::number(j) + u'+';
        // Limited before the cast, so that a number out of range in the file cannot produce a
        // value beyond the four types 0 to 3.
        o.PrintType = TVRReportPrintObjectType(s.integer(p + QLatin1String("PT"), 0, 3));
        o.Alignment = s.integer(p + QLatin1String("AL"), 0, 2);
        o.AlignToband = s.boolean(p + QLatin1String("AB"));
        o.AutoStretch = s.boolean(p + QLatin1String("AS"));
        o.Caption = s.text(p + QLatin1String("CA"));
        o.Color = s.color(p + QLatin1String("CO"));
        s.font(p + QLatin1String("FO"), o.Font);
        o.FrameTop = s.boolean(p + QLatin1String("FT"));
        o.FrameBottom = s.boolean(p + QLatin1String("FB"));
        o.FrameLeft = s.boolean(p + QLatin1String("FL"));
        o.FrameRight = s.boolean(p + QLatin1String("FR"));
        o.FrameColor = s.color(p + QLatin1String("FC"));
        o.Height = s.integer(p + QLatin1String("HE"));
        o.Width = s.integer(p + QLatin1String("WI"));
        o.Left = s.integer(p + QLatin1String("LE"));
        o.Top = s.integer(p + QLatin1String("TO"));
        o.DataField = s.text(p + QLatin1String("DF"));
        o.Mask = s.text(p + QLatin1String("MA"));
        o.ResetAfterPrint = s.boolean(p + QLatin1String("RP"));
        o.Data = s.integer(p + QLatin1String("DA"), 0, 6);
        o.Expression = s.text(p + QLatin1String("EX"));
        o.AutoSize = s.boolean(p + QLatin1String("AZ"));
        o.Transparent = s.boolean(p + QLatin1String("TR"));
    }
}

// The counterpart of Writer::band(), likewise without the objects. The height must be a valid
// number and the colours readable, or the load ends with an error.
void readBand(const Section &s, const QString &prefix, TVRReportBandSettings &b)
{
    b.Height = s.integer(prefix + QLatin1String("HEIGHT"));
    b.Color = s.color(prefix + QLatin1String("COLOR"));
    b.FrameTop = s.boolean(prefix + QLatin1String("FRAMETOP"));
    b.FrameBottom = s.boolean(prefix + QLatin1String("FRAMEBOTTOM"));
    b.FrameLeft = s.boolean(prefix + QLatin1String("FRAMELEFT"));
    b.FrameRight = s.boolean(prefix + QLatin1String("FRAMERIGHT"));
    b.FrameColor = s.color(prefix + QLatin1String("FRAMECOLOR"));
}

// Compares the file with the attached dataset and changes nothing. The number of fields has to
// match and every name in the file must be found. The names are returned in file order, which
// readFields() needs to match repeated aliases.
QStringList checkFields(const Sections &sections, const TVRReportDefinition &def)
{
    const Section &s = sections["VRREPORTFIELDS"];
    const int count = s.integer(QStringLiteral("FIELDCOUNT"));
    const TDataset *ds = def.dataset();
    // With no dataset attached every file is refused, even one that lists no fields.
    if (!ds || count != ds->fieldCount())
        throw VrError(QStringLiteral(
            "This report was designed for another dataset !\r(field counts are different)"));
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = s.text(QLatin1String("FIELDNAME") + QString::number(i));
        if (def.datasetField(name) < 0)
            throw VrError(QStringLiteral("Can't find all VRR fields in source dataset !"));
        names << name;
    }
    return names;
}

// Sets each field from its keys and changes the order of the fields only at the end, because each
// move renumbers the others.
void readFields(const Section &s, const QStringList &names, TVRReportDefinition &def)
{
    QHash<QString, int> occurrences;
    QList<std::pair<int, QString>> positions;
    for (const QString &name : names) {
        const QString a = fieldAlias(name);
        // The number of earlier fields with this alias: operator[] starts a new alias at 0, so the
        // first field reads occurrence 0, the second occurrence 1.
        const int m = occurrences[a]++;
        TvrReportFieldInfo *info = def.fieldInfo(name);
        TDatasetField &f = def.dataset()->field(def.datasetField(name));
        info->FrameTop = s.boolean(a + QLatin1String("-FT"), m);
        info->FrameBottom = s.boolean(a + QLatin1String("-FB"), m);
        info->FrameLeft = s.boolean(a + QLatin1String("-FL"), m);
        info->FrameRight = s.boolean(a + QLatin1String("-FR"), m);
        info->FrameColor = s.color(a + QLatin1String("-FC"), m);
        // Creates or removes the field's column, so it has to come before column() is asked for
        // below; for a field that ends up hidden, col is null.
        def.setFieldVisible(name, s.boolean(a + QLatin1String("-V"), m));
        // Set on the field directly and not through setDisplayWidth(), where the column would
        // follow; the column takes its own saved width next.
        f.displayWidth = s.integer(a + QLatin1String("-DW"), m);
        TVRColumnSettings *col = def.column(name);
        if (col)
            col->Width = s.integer(a + QLatin1String("-CW"), m);
        // Goes through the definition because the column's title follows the alignment. Values
        // outside 0 to 2 are limited.
        def.setAlignment(name, s.integer(a + QLatin1String("-AL"), 0, 2, m));
        def.setDisplayLabel(name, s.text(a + QLatin1String("-DL"), m));
        // The type of the dataset's field picks the key, whatever the file says about the type.
        if (f.def.type == ftBoolean)
            f.displayValues = s.text(a + QLatin1String("-BV"), m);
        else if (TVRReportDefinition::isNumericType(f.def.type))
            f.displayFormat = s.text(a + QLatin1String("-NM"), m);
        if (col) {
            s.font(a + QLatin1String("-CF"), col->Font, m);
            col->Color = s.color(a + QLatin1String("-CC"), m);
            s.font(a + QLatin1String("-TF"), col->TitleFont, m);
            col->TitleColor = s.color(a + QLatin1String("-TC"), m);
        }
        positions.append({ s.integer(a + QLatin1String("-FI"), m), name });
    }
    // Placing the fields by rising position lands each exactly where it was saved, whatever
    // renumbering the earlier moves caused.
    std::stable_sort(positions.begin(), positions.end(),
        [](const auto &x, const auto &y) { return x.first < y.first; });
    // With fields A, B, C saved at 2, 0, 1, B goes to 0 (B A C), C to 1 (B C A), and A is then
    // already at 2.
    for (const auto &[position, name] : positions)
        def.setFieldIndex(name, position);
}

// "Group  7" gives 7; other names give 0.
int groupNumber(const QString &name)
{
    // Static, so the pattern is compiled once. It covers the whole name: "group 12" gives 12, "My
    // group 12" gives 0, and so does a number too large for an int.
    static const QRegularExpression kNumbered(QStringLiteral("^\\s*group\\s+(\\d+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kNumbered.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Appends the groups in file order to a list that the reset has emptied. Numbers and colours raise
// if they are unreadable, while a missing name or condition is read as empty.
void readGroups(const Section &s, TVRReportDefinition &def)
{
    const int count = s.integer(QStringLiteral("GROUPCOUNT"));
    // The next new group must not repeat a loaded group's name, whatever the count says.
    int highest = count;
    for (int k = 0; k < count; ++k) {
        const QString p = QLatin1String("GROUP") + QString::number(k);
        TVRReportGroup &g = def.groups().append(std::make_unique<TVRReportGroup>());
        g.GroupName = s.text(p);
        highest = std::max(highest, groupNumber(g.GroupName));
        // With two groups called "Group  1" and "Group  5" the counter ends at 5, so the next new
        // group becomes "Group  6". It is set in each round, so it already covers the groups read
        // if a later value raises. With no groups it is left as the reset made it.
        def.GroupCounter = highest;
        g.IsFieldGroup = s.boolean(p + QLatin1String("-FC"));
        g.HasFooter = s.boolean(p + QLatin1String("-HF"));
        g.ForceNewPage = s.boolean(p + QLatin1String("-FP"));
        g.Condition = s.text(p + QLatin1String("-FE"));
        g.Header.Height = s.integer(p + QLatin1String("-HDH"));
        g.Header.Color = s.color(p + QLatin1String("-HDC"));
        // Three letters make up the frame keys: HF for the header and FF for the footer, then the
        // side, or C for the colour.
        g.Header.FrameTop = s.boolean(p + QLatin1String("-HFT"));
        g.Header.FrameBottom = s.boolean(p + QLatin1String("-HFB"));
        g.Header.FrameLeft = s.boolean(p + QLatin1String("-HFL"));
        g.Header.FrameRight = s.boolean(p + QLatin1String("-HFR"));
        g.Header.FrameColor = s.color(p + QLatin1String("-HFC"));
        g.Footer.Height = s.integer(p + QLatin1String("-FTH"));
        g.Footer.Color = s.color(p + QLatin1String("-FTC"));
        g.Footer.FrameTop = s.boolean(p + QLatin1String("-FFT"));
        g.Footer.FrameBottom = s.boolean(p + QLatin1String("-FFB"));
        g.Footer.FrameLeft = s.boolean(p + QLatin1String("-FFL"));
        g.Footer.FrameRight = s.boolean(p + QLatin1String("-FFR"));
        g.Footer.FrameColor = s.color(p + QLatin1String("-FFC"));
        readObjects(s, p + QLatin1String("-HDR"), g.Header.Objects);
        readObjects(s, p + QLatin1String("-FTR"), g.Footer.Objects);
    }
}

// Reads three sections in the order in which writeOptions() writes them. The printer section is
// left to readPrinter(), which has to run afterwards because of the column count.
void readOptions(const Sections &sections, TVRReportDefinition &def)
{
    const Section &o = sections["LISTOPTIONS"];
    def.HasTitle = o.boolean(QStringLiteral("HASHEADER"));
    def.HasSummary = o.boolean(QStringLiteral("HASSUMMARY"));
    def.HasPageHeader = o.boolean(QStringLiteral("HASPAGEHEADER"));
    def.HasPageFooter = o.boolean(QStringLiteral("HASPAGEFOOTER"));
    def.FirstPageHeader = o.boolean(QStringLiteral("FIRSTPAGEHEADER"));
    def.LastPageFooter = o.boolean(QStringLiteral("LASTPAGEFOOTER"));
    readBand(o, QStringLiteral("RPH"), def.TitleBand);
    readBand(o, QStringLiteral("RPS"), def.SummaryBand);
    readBand(o, QStringLiteral("RPPH"), def.PageHeaderBand);
    readBand(o, QStringLiteral("RPPF"), def.PageFooterBand);
    TVRFrame &ch = def.ColumnHeaderFrame;
    ch.Top = o.boolean(QStringLiteral("RPCHFRAMETOP"));
    ch.Bottom = o.boolean(QStringLiteral("RPCHFRAMEBOTTOM"));
    ch.Left = o.boolean(QStringLiteral("RPCHFRAMELEFT"));
    ch.Right = o.boolean(QStringLiteral("RPCHFRAMERIGHT"));
    ch.Color = o.color(QStringLiteral("RPCHFRAMECOLOR"));
    def.ReportTitle = o.text(QStringLiteral("REPORTTITLE"));

    const Section &b = sections["LISTOPTIONSBAND"];
    readObjects(b, QStringLiteral("TITLEBAND"), def.TitleBand.Objects);
    readObjects(b, QStringLiteral("SUMMARYBAND"), def.SummaryBand.Objects);
    readObjects(b, QStringLiteral("PAGEHEADERBAND"), def.PageHeaderBand.Objects);
    readObjects(b, QStringLiteral("PAGEFOOTERBAND"), def.PageFooterBand.Objects);

    const Section &l = sections["LABELS"];
    // Only the name is taken over, and a name that is no known model becomes empty.
    // selectLabelModel() is not used, since it would also put the model's own size and margins in
    // place of those saved.
    const TVRLabelModels::Model *model = def.LabelModels.find(l.text(QStringLiteral("LABELMODEL")));
    def.LabelModelName = model ? model->name : QString();
    // This setter and the next recompute the number of columns as a side effect. The count saved
    // in the file still wins, because readPrinter() sets it later.
    def.setLabelWidth(l.text(QStringLiteral("LABELWIDTH")));
    def.setLabelHeight(l.text(QStringLiteral("LABELHEIGHT")));
    TVRReportBandSettings &lb = def.LabelBand;
    // The same key as in writeOptions(), read from the LABELS section; the summary band's
    // RPSHEIGHT was read from LISTOPTIONS.
    lb.Height = l.integer(QStringLiteral("RPSHEIGHT"));
    lb.Color = l.color(QStringLiteral("RPLCOLOR"));
    lb.FrameTop = l.boolean(QStringLiteral("RPLFRAMETOP"));
    lb.FrameBottom = l.boolean(QStringLiteral("RPLFRAMEBOTTOM"));
    lb.FrameLeft = l.boolean(QStringLiteral("RPLFRAMELEFT"));
    lb.FrameRight = l.boolean(QStringLiteral("RPLFRAMERIGHT"));
    lb.FrameColor = l.color(QStringLiteral("RPLFRAMECOLOR"));
    readObjects(l, QStringLiteral("LABELBAND"), lb.Objects);
}

// Sizes and margins are stored as texts and handed to the PageOptions setters, which get the
// printer options together with the page settings. Assigning a text directly would bypass the page
// settings.
void readPrinter(const Section &p, TVRReportDefinition &def)
{
    using namespace PageOptions;
    TVRPrinterOptions &o = def.PrinterOptions;
    TQRPageSettings &page = def.Page;
    // The paper size goes first, so that the saved width and length are applied on top of it.
    selectPaperSize(o, page, p.text(QStringLiteral("PAPERSIZE")));
    setPageWidthText(o, page, p.text(QStringLiteral("PAGEWIDTH")));
    setPageLengthText(o, page, p.text(QStringLiteral("PAGELENGTH")));
    // Case and surrounding spaces do not matter. Any other word, or none, leaves the orientation
    // as it is.
    const QString orientation = p.text(QStringLiteral("ORIENTATION")).trimmed();
    if (orientation.compare(QLatin1String("Portrait"), Qt::CaseInsensitive) == 0)
        setOrientation(o, page, TQROrientation::Portrait);
    else if (orientation.compare(QLatin1String("Landscape"), Qt::CaseInsensitive) == 0)
        setOrientation(o, page, TQROrientation::Landscape);
    setMarginText(o, page, Margin::Top, p.text(QStringLiteral("TOPMARGIN")));
    setMarginText(o, page, Margin::Bottom, p.text(QStringLiteral("BOTTOMMARGIN")));
    setMarginText(o, page, Margin::Left, p.text(QStringLiteral("LEFTMARGIN")));
    setMarginText(o, page, Margin::Right, p.text(QStringLiteral("RIGHTMARGIN")));
    setMarginText(o, page, Margin::ColumnSpace, p.text(QStringLiteral("COLUMNSPACE")));
    // Replaces the count that the label size setters worked out in readOptions().
    setColumns(page, p.integer(QStringLiteral("COLUMNS")));
    page.FrameTop = p.boolean(QStringLiteral("PAGEFRAMETOP"));
    page.FrameBottom = p.boolean(QStringLiteral("PAGEFRAMEBOTTOM"));
    page.FrameLeft = p.boolean(QStringLiteral("PAGEFRAMELEFT"));
    page.FrameRight = p.boolean(QStringLiteral("PAGEFRAMERIGHT"));
    page.FrameColor = p.color(QStringLiteral("PAGEFRAMECOLOR"));
    setFrameWidth(page, p.integer(QStringLiteral("PAGEFRAMEWIDTH")));
    page.Compression = p.boolean(QStringLiteral("COMPRESSION"));
}

} // namespace

// Builds all the lines in memory and leaves the definition untouched. Without a dataset the field
// count is 0 and the field section has a header but no keys.
QStringList write(const TVRReportDefinition &def)
{
    Writer w;
    const TDataset *ds = def.dataset();
    w.section("VRREPORTHEADER");
    w.add(QStringLiteral("PRODUCTINFO"), productInfo());
    const QDateTime now = QDateTime::currentDateTime();
    // For information only: reading does not look at it, so it does not matter that the date's
    // form depends on the user's locale.
    w.add(QStringLiteral("DATESTAMP"),
        QLocale().toString(now.date(), QLocale::ShortFormat) + u' '
            + now.time().toString(QStringLiteral("HH:mm:ss")));
    const int n = ds ? ds->fieldCount() : 0;
    w.section("VRREPORTFIELDS");
    w.add(QStringLiteral("FIELDCOUNT"), n);
    for (int i = 0; i < n; ++i)
        w.add(QLatin1String("FIELDNAME") + QString::number(i), ds->field(i).def.name);
    // The aliases are listed here but not read back; readFields() derives them again with
    // fieldAlias(). If that function gave other results, the keys of files already saved would no
    // longer be found.
    w.section("FIELDALIAS");
    for (int i = 0; i < n; ++i)
        w.add(QLatin1String("FIELDNAME") + QString::number(i), fieldAlias(ds->field(i).def.name));
    if (ds)
        writeFields(w, def, *ds);
    else
        w.section("FIELDINFO1");
    writeGroups(w, def);
    writeOptions(w, def);
    return w.lines;
}

// The header's product text is not checked here but in load(), so lines from another source can be
// read without it.
void read(const QStringList &lines, TVRReportDefinition &def)
{
    const Sections sections(lines);
    // Must come before the reset: a report made for another dataset raises here and leaves the
    // current design as it was.
    const QStringList names = checkFields(sections, def);
    // Empties the groups and the band objects, to which the readers below only append; without it
    // a second read would double them.
    def.reset();
    readFields(sections["FIELDINFO1"], names, def);
    readGroups(sections["GROUPS"], def);
    readOptions(sections, def);
    // Comes last so that the saved number of columns replaces the one computed from the label
    // size.
    readPrinter(sections["REPORTPRINTEROPTIONS"], def);
}

void load(const QString &path, TVRReportDefinition &def)
{
    const TextList file = TextList::loadFromFile(path);
    const Sections sections(file.lines());
    // The exact text is required, so a file with a different or missing PRODUCTINFO is turned away
    // before the definition is touched.
    if (sections["VRREPORTHEADER"].text(QStringLiteral("PRODUCTINFO")) != productInfo())
        throw VrError(QStringLiteral("This is not a valid VRR file !"));
    read(file.lines(), def);
}

void save(const QString &path, const TVRReportDefinition &def)
{
    // The lines are complete before saving begins, so an exception in write() leaves an existing
    // file alone.
    TextList(write(def)).saveToFile(path);
}

} // namespace VrrFile
