// The report file: its text forms, a round trip on the demo ORDERS table, keys shared by two
// fields, and the rules for files that do not fit the dataset.

#include "reportfixture.h"

#include "report/reportdefinition.h"
#include "report/reportfile.h"
#include "report/reporttext.h"

#include "base/error.h"
#include "base/textlist.h"

#include <QTemporaryDir>

using namespace ReportFixture;

namespace {

// Sizes depend on nothing but the font size (a size 8 font is 14 high), so the pixel sizes that
// the tests expect as literals do not change with the fonts installed on a machine.
class FixedMeasure : public TFontMeasure
{
public:
    int zeroWidth(const FontDesc &) override { return 6; }
    int overhang(const FontDesc &) override { return 0; }
    int textHeight(const FontDesc &f) override { return f.size + 6; }
};

// Two writes at different moments differ in their DATESTAMP line, which would make equal
// definitions compare unequal. The list is taken by value, so the caller keeps its own stamp line.
QStringList withoutStamp(QStringList lines)
{
    lines.removeIf([](const QString &l) { return l.startsWith(QLatin1String("DATESTAMP=")); });
    return lines;
}

QString valueOf(const QStringList &lines, const QString &key, int occurrence = 0)
{
    for (const QString &l : lines) {
        // The count goes down on matching lines alone, because && skips the right side otherwise.
        // With occurrence 1 the first match leaves 0 and the second is returned. The "=" in the
        // prefix keeps ITEM-C from matching ITEM-CW.
        if (l.startsWith(key + u'=') && occurrence-- == 0)
            return l.mid(key.size() + 1);
    }
    return QStringLiteral("<none>");
}

// Changes the first matching line and leaves later lines with the same key as they are, which
// matters where two fields share a key.
void replaceLine(QStringList &lines, const QString &key, const QString &value)
{
    for (QString &l : lines) {
        if (l.startsWith(key + u'=')) {
            l = key + u'=' + value;
            return;
        }
    }
    // QFAIL marks the running test as failed but returns from this helper only, so the calling
    // test goes on with its unchanged lines.
    QFAIL(qPrintable(QStringLiteral("no line %1").arg(key)));
}

TVRReportInfoLabel &object(TVRReportBandSettings &band, TVRReportPrintObjectType type)
{
    TVRReportInfoLabel &o = band.Objects.append(TVRReportInfoLabel::create(type));
    // The count already includes the object just appended: the first one in a band gets Left 40,
    // the second 70. Different positions let a mix-up of objects show in the round trip.
    o.Left = 10 + 30 * int(band.Objects.count());
    o.Top = 3;
    return o;
}

// A design touching every part of the file.
void design(TVRReportDefinition &def, const QString &labels)
{
    // The one field hidden here. A hidden field takes another path through the file than a visible
    // one, as hiddenFieldShownByHand shows.
    def.setFieldVisibleByUser(QStringLiteral("PO"), false);
    def.setDisplayWidth(QStringLiteral("ShipVIA"), 14);
    def.setAlignment(QStringLiteral("ShipVIA"), vral_center);
    // \xe9 is a letter outside ASCII that Windows-1252 holds in a single byte, so roundTripOrders
    // can look for that byte in the saved file.
    def.setDisplayLabel(QStringLiteral("ItemsTotal"), QStringLiteral("Items \xe9t\xe9"));
    def.setMask(QStringLiteral("ItemsTotal"), QStringLiteral("#,##0.00"));
    def.setFieldIndex(QStringLiteral("AmountPaid"), 1);
    TvrReportFieldInfo *info = def.fieldInfo(QStringLiteral("OrderNo"));
    info->FrameLeft = info->FrameBottom = true;
    info->FrameColor = Colors::clRed;
    TVRColumnSettings *col = def.column(QStringLiteral("CustNo"));
    col->Font.name = QStringLiteral("Courier New");
    col->Font.italic = true;
    col->Color = Colors::clYellow;
    // A system colour has the top bit set, so it must survive as a name or as a negative number
    // when treated as an int.
    col->TitleColor = TColor(0x80000005u);
    col->TitleFont.underline = true;

    // One group on a plain field and one on an expression. The flags below are set opposite ways,
    // so both values of each pass through the file: CustNo has a footer and no page break, the
    // expression the reverse.
    for (const char *cond : { "CustNo", "VRReportData.EmpNo + 1" }) {
        TVRReportGroup &g = def.groups().at(def.addGroup());
        g.Condition = QLatin1String(cond);
        g.IsFieldGroup = QLatin1String(cond) == QLatin1String("CustNo");
        g.HasFooter = g.IsFieldGroup;
        g.ForceNewPage = !g.IsFieldGroup;
        g.Header.Height = 21;
        g.Header.Color = Colors::clSilver;
        g.Header.FrameTop = true;
        g.Footer.FrameColor = Colors::clBlue;
        object(g.Header, vrrpot_dbtext).DataField = QStringLiteral("CustNo");
        // The footer is filled for both groups, also for the second, whose HasFooter is false.
        TVRReportInfoLabel &sum = object(g.Footer, vrrpot_expression);
        sum.Expression = QStringLiteral("SUM(VRReportData.AmountPaid)");
        sum.Mask = QStringLiteral("0.00");
        sum.ResetAfterPrint = true;
    }
    def.HasTitle = def.HasPageFooter = true;
    def.FirstPageHeader = false;
    def.TitleBand.Height = 50;
    TVRReportInfoLabel &title = object(def.TitleBand, vrrpot_label);
    // File lines have the form KEY=value, so the caption brings its own "=", quotes and a trailing
    // comma to prove that nothing after the first "=" is split or trimmed.
    title.Caption = QStringLiteral("Orders, with \"quotes\" = and a comma,");
    title.Font.size = 14;
    title.Font.bold = true;
    title.Font.color = TColor(0x00336699);
    title.AutoSize = true;
    title.Transparent = true;
    title.FrameRight = true;
    TVRReportInfoLabel &page = object(def.PageFooterBand, vrrpot_sysdata);
    page.Data = vrsd_pageNumber;
    page.Caption = QStringLiteral("Page ");
    page.AlignToband = true;
    page.Alignment = vral_right;
    object(def.SummaryBand, vrrpot_label).AutoStretch = true;
    def.PageHeaderBand.Color = Colors::clAqua;
    def.ColumnHeaderFrame.Bottom = true;
    def.ColumnHeaderFrame.Color = Colors::clGreen;
    def.ReportTitle = QStringLiteral("Orders report");

    // The models come from the file written by initTestCase and have to be loaded before one can
    // be chosen by its name.
    def.LabelModels.load(labels);
    // Choosing a model also sets page values, Columns among them, so it has to come before the
    // page settings further down or it would replace them.
    def.selectLabelModel(QStringLiteral("Avery L7160"));
    def.LabelBand.Height = 144;
    def.LabelBand.FrameLeft = true;
    object(def.LabelBand, vrrpot_dbtext).DataField = QStringLiteral("ShipToContact");

    PageOptions::setOrientation(def.PrinterOptions, def.Page, TQROrientation::Landscape);
    // The text form takes a decimal comma: "2,5" is stored as 2.5, which roundTripOrders checks
    // after loading.
    PageOptions::setMarginText(def.PrinterOptions, def.Page, PageOptions::Margin::ColumnSpace,
        QStringLiteral("2,5"));
    def.Page.Columns = 2;
    def.Page.FrameTop = def.Page.FrameRight = true;
    def.Page.FrameColor = Colors::clMaroon;
    def.Page.FrameWidth = 3;
    def.Page.Compression = true;
}

} // namespace

// The session and the label file are made once and shared. Each test builds its own dataset and
// definition, with the dataset declared first: the definition is handed a bare pointer to it, and
// locals are destroyed in reverse order, so the dataset outlives the definition.
class TestReportFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared before the session that is opened with it. Members are destroyed in reverse order,
    // so the prompt is still there while the session closes.
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;
    FixedMeasure m_measure;
    QString m_labels;

    // Each call opens the table anew, so two definitions in one test never share field settings
    // through a common dataset.
    std::unique_ptr<TDataset> orders()
    {
        return m_session->openTable(QStringLiteral("SQLDEMO"), QStringLiteral("ORDERS"));
    }

    // A dataset with no rows, enough for tests about fields. "Cost $" and "Cost %" differ only in
    // a sign that the file's keys replace by an underscore, so both are written under COST__.
    static std::unique_ptr<MemoryDataset> costs()
    {
        auto ds = std::make_unique<MemoryDataset>(
            QList<TFieldDef> { { "Item", ftString, 10 }, { "Cost $", ftBCD, 2 }, { "Cost %", ftBCD, 2 } },
            QList<QVariantList> {});
        return ds;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_session = demoSession(m_prompt);
        m_labels = m_dir.filePath(QStringLiteral("labels.txt"));
        // Numbers in a model line have decimal commas and are separated by semicolons. The first
        // line is the heading that the layout test's label file carries too.
        TextList({ "VRREPORT/LABELS", "Avery L7160=63,5;38,1;15;15;7;7" }).saveToFile(m_labels);
    }

    void colorText_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("basic name") << int(Colors::clNavy) << "clNavy";
        QTest::newRow("unnamed") << int(0x00336699) << "$00336699";
        // Held in an int this is -2147483643, so the row also covers negative numbers in the
        // decimal check of colorText.
        QTest::newRow("system") << int(0x80000005u) << "clWindow";
        QTest::newRow("last system") << int(0x80000018u) << "clInfoBk";
        QTest::newRow("none") << int(0x1FFFFFFF) << "clNone";
    }

    // Checks the text form, the way back from it, and that a plain decimal number is read as well,
    // as "-2147483643" for clWindow.
    void colorText()
    {
        QFETCH(int, color);
        QFETCH(QString, text);
        QCOMPARE(ReportText::colorText(color), text);
        QCOMPARE(ReportText::parseColor(text), std::optional<TColor>(color));
        QCOMPARE(ReportText::parseColor(QString::number(color)), std::optional<TColor>(color));
    }

    void fontText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("pitch");
        // The style is the last part and needs no comma after it. Its letters are accepted in
        // lower case and in any order.
        QTest::newRow("all parts") << "Times New Roman,clRed,12,f,bius" << "Times New Roman"
                                   << int(Colors::clRed) << 12 << "BIUS" << 2;
        // An empty style part after the comma counts as read: it clears the italic of the start
        // font instead of leaving it.
        QTest::newRow("no style letters") << "Arial,$00336699,9,v," << "Arial" << 0x336699 << 9 << "----" << 1;
        QTest::newRow("unknown style letters are ignored") << "Arial,clBlack,8,d,xbz" << "Arial" << 0 << 8 << "B---" << 0;
        // Parts without a comma after them are not read: the start font shows through.
        QTest::newRow("pitch without its comma") << "Arial,clBlack,8," << "Arial" << 0 << 8 << "-I--" << 1;
        // An unreadable size ends the reading. The pitch and style behind it are not taken, so
        // size 7, italic and the variable pitch of the start font remain, while name and colour
        // are already replaced.
        QTest::newRow("size unreadable") << "Arial,clLime,big,d,b" << "Arial" << int(Colors::clLime) << 7 << "-I--" << 1;
        // Without a comma not even the name is taken, and the whole start font stays.
        QTest::newRow("name only") << "Tahoma" << "Start" << int(Colors::clGray) << 7 << "-I--" << 1;
    }

    void fontText()
    {
        QFETCH(QString, text);
        // The start values differ from what the rows would set, so an expected "Start", 7 or
        // "-I--" proves that a part was left alone.
        FontDesc f;
        f.name = QStringLiteral("Start");
        f.color = Colors::clGray;
        f.size = 7;
        f.italic = true;
        f.pitch = FontDesc::Pitch::Variable;
        ReportText::readFont(text, f);
        QTEST(f.name, "name");
        QTEST(int(f.color), "color");
        QTEST(f.size, "size");
        QTEST(f.styleText(), "style");
        QTEST(int(f.pitch), "pitch");
    }

    void fontWritten()
    {
        FontDesc f;
        f.bold = true;
        // Apart from bold these are the values of a fresh FontDesc, which the expected field and
        // object lines of the next test contain too.
        QCOMPARE(ReportText::fontText(f), QStringLiteral("Arial,clBlack,8,d,b"));
        QCOMPARE(ReportText::fieldAlias(QStringLiteral("Last Name")), QStringLiteral("LAST_NAME"));
        // The sharp s becomes SS in upper case; the hyphen and the accented e each become an
        // underscore. The literal is split because a hex escape would otherwise take the following
        // e as one more digit.
        QCOMPARE(ReportText::fieldAlias(QStringLiteral("Stra\xdf" "e-\xe9")), QStringLiteral("STRASSE__"));
    }

    void fieldAndObjectLines()
    {
        auto ds = costs();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.setMask(QStringLiteral("Cost $"), QStringLiteral("0.00"));
        TVRReportInfoLabel &o = def.TitleBand.Objects.append(TVRReportInfoLabel::create(vrrpot_label));
        o.Caption = QStringLiteral("Costs");
        const QStringList lines = VrrFile::write(def);
        // The key occurs twice in the file. indexOf finds the first, which belongs to "Cost $",
        // the earlier of the two fields.
        const qsizetype at = lines.indexOf(QStringLiteral("COST__-FT=FALSE"));
        // A missing line gives -1, and 0 would be the place of the file's header line.
        QVERIFY(at > 0);
        // Pins the keys as well as their order. Fields with the same alias can be told apart by
        // order alone, so a reordered line would break files already saved. The mask set above
        // shows up as NU=TRUE and NM=0.00.
        QCOMPARE(lines.mid(at, 18),
            QStringList({ "COST__-FT=FALSE", "COST__-FB=FALSE", "COST__-FL=FALSE", "COST__-FR=FALSE",
                "COST__-FC=clBlack", "COST__-V=TRUE", "COST__-DW=10", "COST__-CW=64", "COST__-AL=1",
                "COST__-DL=Cost $", "COST__-BO=FALSE", "COST__-NU=TRUE", "COST__-NM=0.00",
                "COST__-CF=Arial,clBlack,8,d,", "COST__-CC=clWhite", "COST__-TF=Arial,clBlack,8,d,b",
                "COST__-TC=clWhite", "COST__-FI=1" }));
        // One count line and 23 lines for the object, whose index starts at 0. Height 17 and width
        // 65 come from create(), since the test sets only the caption.
        const qsizetype obj = lines.indexOf(QStringLiteral("TITLEBAND-COUNT=1"));
        QCOMPARE(lines.mid(obj, 24),
            QStringList({ "TITLEBAND-COUNT=1", "TITLEBAND-OBJ0+PT=0", "TITLEBAND-OBJ0+AL=0",
                "TITLEBAND-OBJ0+AB=FALSE", "TITLEBAND-OBJ0+AZ=FALSE", "TITLEBAND-OBJ0+AS=FALSE",
                "TITLEBAND-OBJ0+CA=Costs", "TITLEBAND-OBJ0+CO=clWhite",
                "TITLEBAND-OBJ0+FO=Arial,clBlack,8,d,", "TITLEBAND-OBJ0+FT=FALSE",
                "TITLEBAND-OBJ0+FB=FALSE", "TITLEBAND-OBJ0+FL=FALSE", "TITLEBAND-OBJ0+FR=FALSE",
                "TITLEBAND-OBJ0+FC=clBlack", "TITLEBAND-OBJ0+HE=17", "TITLEBAND-OBJ0+WI=65",
                "TITLEBAND-OBJ0+LE=0", "TITLEBAND-OBJ0+TO=0", "TITLEBAND-OBJ0+DF=",
                "TITLEBAND-OBJ0+MA=", "TITLEBAND-OBJ0+RP=FALSE", "TITLEBAND-OBJ0+DA=0",
                "TITLEBAND-OBJ0+EX=", "TITLEBAND-OBJ0+TR=FALSE" }));
        QCOMPARE(lines.first(), QStringLiteral("[VRREPORTHEADER]"));
        QCOMPARE(lines.at(1), QStringLiteral("PRODUCTINFO=VRREPORT SAVE FILE ** DO NOT MODIFY THIS FILE !"));
        QCOMPARE(lines.last(), QStringLiteral("COMPRESSION=FALSE"));
    }

    void roundTripOrders()
    {
        auto ds = orders();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        design(def, m_labels);
        const QString path = m_dir.filePath(QStringLiteral("orders.vrr"));
        VrrFile::save(path, def);
        // Written again in memory for the comparison further down, as save() returns no lines.
        const QStringList written = VrrFile::write(def);

        const QByteArray bytes = [&] {
            // Opened without the Text flag, so that CR LF reaches the check unchanged on each
            // platform.
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(bytes.contains("ITEMSTOTAL-DL=Items \xe9t\xe9\r\n")); // Windows-1252, CR LF

        // A second dataset, free of what design() did to the first. Whatever appears on it must
        // have come from the file.
        auto again = orders();
        TVRReportDefinition loaded(m_measure);
        loaded.attachDataset(again.get());
        loaded.LabelModels.load(m_labels);
        VrrFile::load(path, loaded);
        // Comparing two writes covers each key the file holds, but it would miss a value that is
        // lost the same way in both. The direct checks below look at the loaded definition itself
        // for that reason.
        QCOMPARE(withoutStamp(VrrFile::write(loaded)), withoutStamp(written));

        QVERIFY(!again->field(again->fieldIndex(QStringLiteral("PO"))).visible);
        QCOMPARE(loaded.fieldIndex(QStringLiteral("AmountPaid")), 1);
        QCOMPARE(loaded.column(QStringLiteral("CustNo"))->Font.name, QStringLiteral("Courier New"));
        QCOMPARE(loaded.groups().count(), 2);
        QCOMPARE(loaded.groups().at(1).Condition, QStringLiteral("VRReportData.EmpNo + 1"));
        QCOMPARE(loaded.GroupCounter, 2);
        QCOMPARE(loaded.TitleBand.Objects.at(0).Caption,
            QStringLiteral("Orders, with \"quotes\" = and a comma,"));
        QCOMPARE(loaded.LabelModelName, QStringLiteral("Avery L7160"));
        QCOMPARE(loaded.Page.Orientation, TQROrientation::Landscape);
        QCOMPARE(loaded.Page.ColumnSpace, 2.5);
        QCOMPARE(loaded.Page.Columns, 2);
        QVERIFY(loaded.Page.Compression);
    }

    // The alias COST__ stands for two fields here. The reader has to give the first set of lines
    // to "Cost $" and the second to "Cost %", so the two are given different labels, widths and
    // visibility.
    void sharedAliasReadsInOrder()
    {
        auto ds = costs();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.setDisplayLabel(QStringLiteral("Cost $"), QStringLiteral("Dollars"));
        def.setDisplayLabel(QStringLiteral("Cost %"), QStringLiteral("Percent"));
        def.setDisplayWidth(QStringLiteral("Cost %"), 5);
        def.setFieldVisibleByUser(QStringLiteral("Cost $"), false);
        const QStringList lines = VrrFile::write(def);
        QCOMPARE(valueOf(lines, QStringLiteral("COST__-DL"), 0), QStringLiteral("Dollars"));
        QCOMPARE(valueOf(lines, QStringLiteral("COST__-DL"), 1), QStringLiteral("Percent"));

        auto again = costs();
        TVRReportDefinition loaded(m_measure);
        loaded.attachDataset(again.get());
        VrrFile::read(lines, loaded);
        QCOMPARE(again->field(1).displayLabel, QStringLiteral("Dollars"));
        QCOMPARE(again->field(2).displayLabel, QStringLiteral("Percent"));
        QVERIFY(!again->field(1).visible);
        QVERIFY(again->field(2).visible);
        QCOMPARE(again->field(2).displayWidth, 5);
        // Keeps the comparison to the fields' part of the file, ahead of the groups. Both lists
        // are cut in the same way.
        const auto fields = [](const QStringList &l) { return withoutStamp(l).mid(0, l.indexOf(QStringLiteral("[GROUPS]"))); };
        QCOMPARE(fields(VrrFile::write(loaded)), fields(lines));
    }

    void hiddenFieldShownByHand()
    {
        auto ds = costs();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.setDisplayWidth(QStringLiteral("Item"), 30);
        def.setFieldVisibleByUser(QStringLiteral("Item"), false);
        QStringList lines = VrrFile::write(def);
        // A hidden field has no column of its own, so a standard width is written, whatever the
        // display width of 30.
        QCOMPARE(valueOf(lines, QStringLiteral("ITEM-CW")), QStringLiteral("64"));
        // No pitch or style follows the size, unlike the "8,d," of a visible field. By the reading
        // rules tested in fontText, those parts then stay as they are in the font being read into.
        QCOMPARE(valueOf(lines, QStringLiteral("ITEM-CF")), QStringLiteral("Arial,clBlack,8,"));
        replaceLine(lines, QStringLiteral("ITEM-V"), QStringLiteral("TRUE"));
        VrrFile::read(lines, def);
        QVERIFY(def.column(QStringLiteral("Item")));
        // The width comes from the ITEM-CW line and is not worked out from the display width of
        // 30.
        QCOMPARE(def.column(QStringLiteral("Item"))->Width, 64);
    }

    // The footer keys are written even when HasFooter is off, with the footer's standard height
    // and colour and a count of 0, so each group has the same set of lines.
    void footerlessGroupKeys()
    {
        auto ds = costs();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.addGroup();
        const QStringList lines = VrrFile::write(def);
        QCOMPARE(valueOf(lines, QStringLiteral("GROUP0-HF")), QStringLiteral("FALSE"));
        QCOMPARE(valueOf(lines, QStringLiteral("GROUP0-FTH")), QStringLiteral("38"));
        QCOMPARE(valueOf(lines, QStringLiteral("GROUP0-FFC")), QStringLiteral("clBlack"));
        QCOMPARE(valueOf(lines, QStringLiteral("GROUP0-FTR-COUNT")), QStringLiteral("0"));
    }

    void groupCounterAfterLoad_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("next");
        QTest::newRow("three loaded") << QStringList { "Group  1", "Group  2", "Group  3" } << "Group  4";
        // Two groups are loaded, but counting them would give "Group  3" a second time. The
        // highest number in the names decides, here 3, so the next is 4.
        QTest::newRow("one deleted before saving")
            << QStringList { "Group  1", "Group  3" } << "Group  4";
        QTest::newRow("three loaded, the third deleted before a fourth was added")
            << QStringList { "Group  1", "Group  2", "Group  4" } << "Group  5";
        // No name ends in a number, so the number of groups decides: two loaded, the next is 3.
        QTest::newRow("renamed groups") << QStringList { "By customer", "By date" } << "Group  3";
    }

    void groupCounterAfterLoad()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, next);
        auto ds = costs();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        for (const QString &n : names)
            def.groups().at(def.addGroup()).GroupName = n;
        const QStringList lines = VrrFile::write(def);
        auto again = costs();
        TVRReportDefinition loaded(m_measure);
        loaded.attachDataset(again.get());
        VrrFile::read(lines, loaded);
        QCOMPARE(loaded.groups().count(), names.size());
        loaded.addGroup();
        // A new group goes to the end of the list, so its index equals the number of groups
        // loaded.
        QCOMPARE(loaded.groups().at(names.size()).GroupName, next);
    }

    void unknownPaperSize()
    {
        auto ds = costs();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        // Starts from a size other than the fallback. If the unknown name were simply skipped, the
        // Legal measures would remain and the checks for 210 x 297 would fail.
        PageOptions::selectPaperSize(def.PrinterOptions, def.Page, QStringLiteral("Legal 8 1/2 x 14 in"));
        QStringList lines = VrrFile::write(def);
        replaceLine(lines, QStringLiteral("PAPERSIZE"), QStringLiteral("A6 105 x 148 mm"));
        VrrFile::read(lines, def);
        QCOMPARE(def.PrinterOptions.PaperSizeName, QString());
        QCOMPARE(def.Page.PaperSize, 9);
        QCOMPARE(def.Page.width(), 210.0);
        QCOMPARE(def.Page.length(), 297.0);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("header") << "PRODUCTINFO" << "VRREPORT SAVE FILE" << "This is not a valid VRR file !";
        // The dataset has three fields, so 4 cannot fit. The message has a bare carriage return
        // between its two lines.
        QTest::newRow("field count") << "FIELDCOUNT" << "4"
                                     << "This report was designed for another dataset !\r(field counts are different)";
        // Field names are checked in full: "Cost" is the beginning of two fields but the name of
        // neither.
        QTest::newRow("field name") << "FIELDNAME2" << "Cost"
                                    << "Can't find all VRR fields in source dataset !";
    }

    // A file that does not fit changes nothing: not the groups, not the band objects.
    void refusedFiles()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        auto ds = costs();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        QStringList lines = VrrFile::write(def);
        replaceLine(lines, key, value);
        const QString path = m_dir.filePath(QStringLiteral("refused.vrr"));
        TextList(lines).saveToFile(path);
        // From here on the definition holds what the file does not: a group, a title object and
        // another label. A partial load before the refusal would wipe or replace one of them.
        def.addGroup();
        def.TitleBand.Objects.append(TVRReportInfoLabel::create(vrrpot_label));
        def.setDisplayLabel(QStringLiteral("Item"), QStringLiteral("Article"));
        try {
            VrrFile::load(path, def);
            // Reached only if load() returns without throwing.
            QFAIL("the file was read");
        } catch (const VrError &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(def.groups().count(), 1);
        QCOMPARE(def.TitleBand.Objects.count(), 1);
        QCOMPARE(ds->field(0).displayLabel, QStringLiteral("Article"));
    }

    // A malformed number ends the reading; what came before it stays read.
    void malformedNumberStopsReading()
    {
        auto ds = costs();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.setDisplayLabel(QStringLiteral("Item"), QStringLiteral("Article"));
        def.addGroup();
        def.HasTitle = true;
        QStringList lines = VrrFile::write(def);
        replaceLine(lines, QStringLiteral("GROUP0-HDH"), QStringLiteral("tall"));
        def.reset();
        // The file says TRUE. Starting from FALSE shows whether reading went on beyond the bad
        // group height.
        def.HasTitle = false;
        QVERIFY_THROWS_EXCEPTION(VrError, VrrFile::read(lines, def));
        QCOMPARE(ds->field(0).displayLabel, QStringLiteral("Article"));
        // One group is in the list after the failure, although its header height could not be
        // read.
        QCOMPARE(def.groups().count(), 1);
        QVERIFY(!def.HasTitle); // after the failure: not read
    }

    void saveIsAtomic()
    {
        auto ds = costs();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        // The folder does not exist, so the save cannot even begin to write. It has to end in a
        // FileError with nothing left at the path.
        const QString path = m_dir.filePath(QStringLiteral("no/such/folder/x.vrr"));
        QVERIFY_THROWS_EXCEPTION(FileError, VrrFile::save(path, def));
        QVERIFY(!QFile::exists(path));
    }
};

// No application object is created; FixedMeasure gives the font sizes without asking Qt's font
// system, which would need one.
QTEST_APPLESS_MAIN(TestReportFile)
#include "tst_reportfile.moc"
