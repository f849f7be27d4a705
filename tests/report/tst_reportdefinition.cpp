// The report definition over a dataset: capture and restore, the visibility rule, columns,
// candidate group fields, groups, paper sizes, page options and label models.

#include "reportfixture.h"

#include "report/candidategroups.h"
#include "report/pagesettings.h"
#include "report/papersizes.h"
#include "report/reportdefinition.h"
#include "report/reportfile.h"
#include "report/vrreport.h"

#include "engine/local/localconnection.h"
#include "tablefiles/paradox.h"

#include "base/editabledataset.h"
#include "base/error.h"

#include <QTemporaryDir>

using namespace ReportFixture;

namespace {

// Six pixels a digit, fourteen a line, one of overhang for italics: easy sums.
class FixedMeasure : public TFontMeasure
{
public:
    // Size 8 is the default grid size and gives 6; any other size gives 7, so a column measured
    // with a changed font gets a width the tests can tell apart.
    int zeroWidth(const FontDesc &f) override { return f.size == 8 ? 6 : 7; }
    int overhang(const FontDesc &f) override { return f.italic ? 1 : 0; }
    int textHeight(const FontDesc &f) override { return f.size + 6; }
};

// Returns one record whose caller owns it. The index numbers used here and in the tests (1
// Company, 3 Active, 4 Balance, 5 Since) follow the order of the field list, so a field inserted
// in the middle shifts them.
std::unique_ptr<MemoryDataset> customers()
{
    // The values of the row stand in the order of the field definitions. MemoryDataset takes the
    // display width from the size for strings only, so Company starts at 30 and the other fields
    // at 10.
    auto ds = std::make_unique<MemoryDataset>(
        QList<TFieldDef> { { "CustNo", ftInteger, 0 }, { "Company", ftString, 30 },
            { "Notes", ftMemo, 0 }, { "Active", ftBoolean, 0 }, { "Balance", ftBCD, 2 },
            { "Since", ftDate, 0 } },
        QList<QVariantList> { { 1, "Kauri", "n", true, 10.5, QDate(2020, 1, 2) } });
    ds->field(1).visible = false; // hidden by the application
    ds->field(3).displayValues = QStringLiteral("Yes;No");
    ds->field(4).displayFormat = QStringLiteral("#,##0.00");
    return ds;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table from which
// its namesake fetches one row per run. The tests build their own datasets and definitions and
// share only m_measure, which holds no state, so they do not depend on their order.
class TestReportDefinition : public QObject
{
    Q_OBJECT

    FixedMeasure m_measure;

private Q_SLOTS:
    // Each row pairs an SQL text with the names expected from its ORDER BY clause, in clause order
    // and without table prefix, quotes or direction word.
    void orderByCandidates_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("quoted names with a table prefix and two blanks")
            << "SELECT * FROM CUSTOMER T1\r\nORDER BY T1.'Zip'  ASC, T1.'Company'  ASC"
            << QStringList { "Zip", "Company" };
        // Description begins with DESC and Ascend with ASC, so a direction may be cut off only as
        // a whole word; removing the bare letters would leave "ription" and "end".
        QTest::newRow("a direction word inside a name stays")
            << "SELECT * FROM PARTS ORDER BY Description, Ascend" << QStringList { "Description", "Ascend" };
        QTest::newRow("a double-quoted name with a blank, DESC")
            << "SELECT * FROM T ORDER BY \"Last Name\" DESC" << QStringList { "Last Name" };
        QTest::newRow("a run of three blanks inside quotes is kept")
            << "SELECT * FROM T ORDER BY 'A   B' DESCENDING" << QStringList { "A   B" };
        // The number comes back as the text "2"; it is not translated into the second selected
        // column, b.
        QTest::newRow("a column number") << "SELECT a, b FROM T ORDER BY 2" << QStringList { "2" };
        QTest::newRow("lower case, lines ended by line feeds")
            << "select * from t\norder by\n  t.City ascending,\n  t.Zip" << QStringList { "City", "Zip" };
        QTest::newRow("blanks doubled between the words")
            << "SELECT * FROM T ORDER  BY  City" << QStringList { "City" };
        QTest::newRow("no ORDER BY") << "SELECT * FROM T" << QStringList();
        // The empty part after the last comma must not become a candidate with an empty name.
        QTest::newRow("a trailing comma") << "SELECT * FROM T ORDER BY City," << QStringList { "City" };
    }

    void orderByCandidates()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, fields);
        QCOMPARE(CandidateGroups::orderByFields(sql), fields);
    }

    // When no order can be found, every field is offered and detected is false; that flag is what
    // tells the fallback from a list that was really found.
    void candidatesFallBackToAllFields()
    {
        const QStringList all { "A", "B" };
        const CandidateGroups::Result query = CandidateGroups::compute(false, {}, "SELECT * FROM T", all);
        QCOMPARE(query.fields, all);
        QVERIFY(!query.detected);
        const CandidateGroups::Result table = CandidateGroups::compute(true, {}, QString(), all);
        QCOMPARE(table.fields, all);
        QVERIFY(!table.detected);
        // With index fields given, the table case returns just those, here B out of A and B, and
        // reports them as detected.
        const CandidateGroups::Result index = CandidateGroups::compute(true, { "B" }, QString(), all);
        QCOMPARE(index.fields, QStringList { "B" });
        QVERIFY(index.detected);
    }

    // One definition is attached first to a sorted query and then to a table, so the second attach
    // has to replace both the candidates and the detected flag left by the first.
    void candidatesOfAQuery()
    {
        ScriptedPrompt prompt;
        auto session = demoSession(prompt);
        // The query selects Company before Zip but sorts by Zip first, so the expected list shows
        // that the sort order counts and not the column order.
        auto ds = session->openQuery(QStringLiteral("SQLDEMO"),
            { QStringLiteral("SELECT T1.\"Company\", T1.\"Zip\" FROM CUSTOMER T1"),
                QStringLiteral("ORDER BY T1.\"Zip\"  ASC, T1.\"Company\"  ASC") });
        auto table = session->openTable(QStringLiteral("SQLDEMO"), QStringLiteral("VENDORS"));
        // Declared after both datasets and therefore destroyed before them: the definition puts
        // field settings back when it goes, so the dataset must still exist then.
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        QCOMPARE(def.CandidateGroupFields, QStringList({ "Zip", "Company" }));
        QVERIFY(def.GroupFieldsDetected);
        def.attachDataset(table.get());
        QCOMPARE(def.CandidateGroupFields.size(), table->fieldCount());
        QVERIFY(!def.GroupFieldsDetected);
    }

    // A keyed Paradox table is read in the order of its primary key, so its key fields are the
    // candidates, whether it is opened to read or to edit; a table stored in no key's order
    // offers all its fields.
    void candidatesOfAKeyedTable_data()
    {
        QTest::addColumn<int>("fileType");
        QTest::addColumn<int>("keyFields");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<bool>("detected");
        const QStringList all { "Region", "City", "Sales" };
        QTest::addRow("not keyed") << 2 << 0 << all << false;
        // The key count is only believed when the file type says the table is keyed; with type 2 a
        // count of two changes nothing.
        QTest::addRow("a key count in a table without a key") << 2 << 2 << all << false;
        QTest::addRow("one key field") << 0 << 1 << QStringList { "Region" } << true;
        QTest::addRow("two key fields") << 0 << 2 << QStringList { "Region", "City" } << true;
        // Four key fields cannot fit a table of three, so the count is discarded as a whole and
        // not cut down to three.
        QTest::addRow("more key fields than fields") << 0 << 4 << all << false;
    }
    // Writes a real Paradox file, patches the file type and the key count in its header, and then
    // attaches the table opened both ways. Patching allows headers that contradict themselves,
    // such as a count without a key.
    void candidatesOfAKeyedTable()
    {
        QFETCH(int, fileType);
        QFETCH(int, keyFields);
        QFETCH(QStringList, candidates);
        QFETCH(bool, detected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SALES.DB"));
        {
            // The inner block destroys the writer before the same file is opened again for
            // patching.
            PxWriter w(path,
                { { "Region", ftString, 10 }, { "City", ftString, 20 },
                    { "Sales", ftInteger, 0 } });
            w.append({ "North", "Bergen", 7 });
            w.append({ "North", "Oslo", 5 });
            w.append({ "South", "Rome", 3 });
            w.finish();
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Offset 4 takes the file type; the data rows use 0 for a keyed table and 2 for one
        // without a key.
        file.seek(4);
        file.putChar(char(fileType));
        file.seek(0x23); // the number of key fields, little-endian
        file.putChar(char(keyFields));
        // The high byte of the 16-bit count, so a count of 2 is stored as the bytes 2 and 0.
        file.putChar(0);
        // Closing flushes the patched bytes; the session opens the file by its path and would
        // otherwise risk reading the old header.
        file.close();

        ScriptedPrompt prompt;
        TEngineSession session(QString(), prompt);
        installLocalTables(session);
        std::unique_ptr<TDataset> table = session.openTable(QString(), path);
        std::unique_ptr<TDataset> editable = session.openTableForEdit(QString(), path);
        // The definition lives for one pass only, so it is detached from one dataset before the
        // next is attached.
        for (TDataset *ds : { table.get(), editable.get() }) {
            TVRReportDefinition def(m_measure);
            def.attachDataset(ds);
            QCOMPARE(def.CandidateGroupFields, candidates);
            QCOMPARE(def.GroupFieldsDetected, detected);
        }
    }

    // Positions move with the window and come back when it closes.
    void fieldPositionsRestored()
    {
        // The dataset is created outside the block because the checks at the end read it after the
        // definition is gone.
        auto ds = customers();
        {
            TVRReportDefinition def(m_measure);
            def.attachDataset(ds.get());
            def.setFieldIndex(QStringLiteral("Since"), 0);
            // CustNo stands at 1 once Since has moved to 0. Index 99 lies past the end, and the
            // fixture clamps it to fieldCount() - 1, which is 5.
            def.setFieldIndex(QStringLiteral("CustNo"), 99);
            QCOMPARE(def.fieldIndex(QStringLiteral("Since")), 0);
            QCOMPARE(def.fieldIndex(QStringLiteral("CustNo")), 5);
            QCOMPARE(def.columns().first()->FieldName, QStringLiteral("Since"));
        }
        QStringList names;
        // Read from the dataset itself: the destructor of the definition has to undo both moves,
        // and in such a way that the original order results.
        for (int i = 0; i < ds->fieldCount(); ++i)
            names << ds->field(i).def.name;
        QCOMPARE(names, QStringList({ "CustNo", "Company", "Notes", "Active", "Balance", "Since" }));
    }

    // In customers() Company is hidden by the application and Notes is a memo. Only Company may be
    // brought in by the option.
    void visibilityRule_data()
    {
        QTest::addColumn<bool>("includeInvisible");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("hidden fields stay hidden") << false
                                                   << QStringList { "CustNo", "Active", "Balance", "Since" };
        QTest::newRow("hidden fields offered, memos never")
            << true << QStringList { "CustNo", "Company", "Active", "Balance", "Since" };
    }

    void visibilityRule()
    {
        QFETCH(bool, includeInvisible);
        QFETCH(QStringList, visible);
        auto ds = customers();
        {
            TVRReportDefinition def(m_measure);
            // Set before attachDataset, so that the fields are chosen with the option already in
            // force.
            def.IncludeInvisible = includeInvisible;
            def.attachDataset(ds.get());
            // The list of names and the list of columns are compared with the same expectation,
            // since they must agree in content and order.
            QCOMPARE(def.visibleDisplayNames(), visible);
            QStringList columns;
            for (const TVRColumnSettings *c : def.columns())
                columns << c->FieldName;
            QCOMPARE(columns, visible);
        }
        // Detached with the definition: every field as the application had it.
        QVERIFY(!ds->field(1).visible);
        // Notes got no column in either case, yet the application had it visible, so it must be
        // visible again.
        QVERIFY(ds->field(2).visible);
    }

    // Memo, graphic and blob fields cannot be printed. A dataset with nothing else is refused with
    // an error, and the failed attach must leave no trace.
    void onlyUnprintableFields()
    {
        MemoryDataset ds({ { "Notes", ftMemo, 0 }, { "Logo", ftGraphic, 0 }, { "Raw", ftBlob, 0 } }, {});
        TVRReportDefinition def(m_measure);
        try {
            def.attachDataset(&ds);
            // Reached only if no exception came. QFAIL records the failure and returns from the
            // test.
            QFAIL("attached a dataset without a printable field");
        } catch (const VrError &e) {
            QCOMPARE(e.message(), QStringLiteral("No field to show !"));
        }
        // The failed attach must not leave the definition holding the dataset it refused.
        QVERIFY(!def.dataset());
        QVERIFY(ds.field(0).visible); // restored
    }

    // Changes made through the definition reach the dataset at once, and its destructor takes them
    // back. The checks inside the block cover the first half, those after it the second.
    void captureAndRestore()
    {
        auto ds = customers();
        {
            TVRReportDefinition def(m_measure);
            def.attachDataset(ds.get());
            // The field is named "Balance"; the lower-case spelling shows that the lookup ignores
            // case.
            const TvrReportFieldInfo *info = def.fieldInfo(QStringLiteral("balance"));
            QVERIFY(info);
            QCOMPARE(info->Mask, QStringLiteral("#,##0.00"));
            // A boolean field takes its mask from displayValues, whereas a number takes it from
            // displayFormat.
            QCOMPARE(def.fieldInfo(QStringLiteral("Active"))->Mask, QStringLiteral("Yes;No"));
            QCOMPARE(def.fieldInfo(QStringLiteral("Since"))->Mask, QString()); // dates keep none
            def.setDisplayWidth(QStringLiteral("CustNo"), 20);
            def.setAlignment(QStringLiteral("CustNo"), vral_center);
            def.setDisplayLabel(QStringLiteral("CustNo"), QStringLiteral("Customer"));
            def.setMask(QStringLiteral("Balance"), QStringLiteral("0.0"));
            def.setMask(QStringLiteral("Since"), QStringLiteral("dd/mm/yyyy"));
            QCOMPARE(ds->field(5).displayFormat, QStringLiteral("dd/mm/yyyy"));
            def.setFieldVisibleByUser(QStringLiteral("Since"), false);
            // Twenty digits of 6 pixels plus 4 of padding make 124.
            QCOMPARE(def.column(QStringLiteral("CustNo"))->Width, 20 * 6 + 4);
            // Aligning the field aligns the title of its column as well.
            QCOMPARE(def.column(QStringLiteral("CustNo"))->TitleAlignment, int(vral_center));
            QCOMPARE(def.displayName(QStringLiteral("CustNo")), QStringLiteral("Customer"));
            // A field hidden by the user loses its column, and column() returns null for it, so
            // callers have to check.
            QVERIFY(!def.column(QStringLiteral("Since")));
            QCOMPARE(ds->field(0).displayWidth, 20);
        }
        // 10 is the width the fixture gave CustNo, not the 20 set in the block above.
        QCOMPARE(ds->field(0).displayWidth, 10);
        QCOMPARE(ds->field(0).alignment, Qt::Alignment(Qt::AlignRight));
        QCOMPARE(ds->field(0).displayLabel, QStringLiteral("CustNo"));
        QCOMPARE(ds->field(4).displayFormat, QStringLiteral("#,##0.00"));
        QCOMPARE(ds->field(5).displayFormat, QString()); // a date's format too
        QVERIFY(ds->field(5).visible);
    }

    // A column starts with the look of the grid font at the time the field is shown; its title
    // uses the same font in bold.
    void shownFieldGetsGridLook()
    {
        auto ds = customers();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        const TVRColumnSettings *first = def.column(QStringLiteral("CustNo"));
        QCOMPARE(first->Font.name, QStringLiteral("Arial"));
        QCOMPARE(first->Font.size, 8);
        QVERIFY(!first->Font.bold && first->TitleFont.bold);
        QCOMPARE(first->Color, Colors::clWhite);
        // Display width 10 at size 8: 10 * 6 + 4 = 64 pixels.
        QCOMPARE(first->Width, 10 * 6 + 4);

        def.GridFont.size = 10;
        def.GridFont.italic = true;
        // Company was hidden on attach, so its column is made only now, after the change of
        // GridFont, and takes up size 10 and italics.
        def.setFieldVisibleByUser(QStringLiteral("Company"), true);
        const TVRColumnSettings *shown = def.column(QStringLiteral("Company"));
        QVERIFY(shown);
        QCOMPARE(shown->Font.size, 10);
        QVERIFY(shown->TitleFont.bold && shown->TitleFont.italic);
        QCOMPARE(shown->TitleColor, shown->Color);
        // Size 10 gives a digit width of 7, which includes the italic overhang of 1. The sum is 30
        // * 6 + 1 + 4 = 185; counting the overhang with every digit would give 214.
        QCOMPARE(shown->Width, 30 * (7 - 1) + 1 + 4); // the overhang counts once
    }

    void fieldPositions()
    {
        auto ds = customers();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        const TVRReportFPList list = def.fieldPositions();
        // Six fields less the hidden Company and the memo Notes.
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.at(0).FieldName, QStringLiteral("CustNo"));
        QCOMPARE(list.at(0).Pos.Left, 0);
        QCOMPARE(list.at(0).Pos.Width, 64);
        // The first column ends at 64 and the next starts 3 pixels further on.
        QCOMPARE(list.at(1).Pos.Left, 67);
        QCOMPARE(list.at(1).Pos.Top, 0);
    }

    // Groups are addressed by position, and the add and move calls return the position at which
    // the group now stands.
    void groupNamesAndMoves()
    {
        auto ds = customers();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        QCOMPARE(def.addGroup(), 0);
        QCOMPARE(def.addGroup(), 1);
        // Two blanks stand between the word and the number. The same spelling is needed wherever a
        // group is looked up by name.
        QCOMPARE(def.groups().at(0).GroupName, QStringLiteral("Group  1"));
        QCOMPARE(def.groups().at(1).GroupName, QStringLiteral("Group  2"));
        QVERIFY(def.groups().at(0).IsFieldGroup);
        // Moving the first group up or the last one down leaves it in place and returns its old
        // position.
        QCOMPARE(def.moveGroupUp(0), 0);
        QCOMPARE(def.moveGroupDown(1), 1);
        QCOMPARE(def.moveGroupUp(1), 0);
        QCOMPARE(def.groups().at(0).GroupName, QStringLiteral("Group  2"));
        // Two groups of one name: the one at the position is acted on.
        def.groups().at(1).GroupName = QStringLiteral("Group  2");
        // The condition marks the second group, because the two names are now equal and could not
        // show which one was deleted.
        def.groups().at(1).Condition = QStringLiteral("second");
        def.deleteGroup(1);
        QCOMPARE(def.groups().count(), 1);
        QCOMPARE(def.groups().at(0).Condition, QString());
        QCOMPARE(def.groups().find(QStringLiteral("GROUP  2")), &def.groups().at(0));
        // Attaching again, even to the same dataset, drops the groups and restarts the counter, so
        // the numbering begins anew.
        def.attachDataset(ds.get());
        QVERIFY(def.groups().isEmpty());
        QCOMPARE(def.GroupCounter, 0);
    }

    void paperTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("length");
        QTest::newRow("A4") << "A4 210 x 297 mm" << 9 << 210.0 << 297.0;
        QTest::newRow("Executive") << "Executive7 1/2 x 10 in" << 7 << 184.15 << 266.7;
        // The byte 0xBE is the three-quarters sign in Latin-1 and is not valid UTF-8 by itself,
        // hence fromLatin1. The width is 4.75 * 25.4 = 120.65 mm.
        QTest::newRow("#12 envelope") << QString::fromLatin1("Envelope #12 4 \xbe x 11") << 22 << 120.65 << 279.4;
        QTest::newRow("#14 envelope") << "Envelope #14 5 x 11 1/2" << 23 << 127.0 << 292.1;
        QTest::newRow("C sheet") << "C size sheet" << 24 << 431.8 << 558.8;
        QTest::newRow("D sheet") << "D size sheet" << 25 << 558.8 << 863.6;
        // Differs in case from the spelling of the C and D rows and must still be found.
        QTest::newRow("E sheet") << "e SIZE sheet" << 26 << 863.6 << 1117.6;
        // A name that is not in the table falls back to number 9, A4, and raises no error.
        QTest::newRow("not listed") << "A6" << 9 << 210.0 << 297.0;
    }

    // The name leads to a number and the number to the size in millimetres, so both steps are
    // checked for each row.
    void paperTable()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(double, width);
        QFETCH(double, length);
        QCOMPARE(PaperSizes::numberOf(name), number);
        QCOMPARE(PaperSizes::paper(number).width, width);
        QCOMPARE(PaperSizes::paper(number).length, length);
    }

    void paperList()
    {
        const QStringList names = PaperSizes::sortedNames();
        QCOMPARE(names.size(), 27);
        QCOMPARE(names.first(), QStringLiteral("10x14 in"));
        QVERIFY(names.contains(QStringLiteral("Custom")));
        // The lookup ignores case. Custom has a number of its own, so it does not fall back to A4
        // like an unknown name.
        QCOMPARE(PaperSizes::numberOf(QStringLiteral("custom")), PaperSizes::kCustom);
    }

    // The options hold the text shown to the user, the page holds the numbers, and each
    // PageOptions call has to keep the two in step. The steps build on one another, so their order
    // matters.
    void customAndListedPages()
    {
        TVRPrinterOptions o;
        TQRPageSettings page;
        PageOptions::selectPaperSize(o, page, QStringLiteral("Custom"));
        QCOMPARE(o.PageWidth, QStringLiteral("?"));
        QCOMPARE(page.PaperSize, 27);
        PageOptions::setPageWidthText(o, page, QStringLiteral("100"));
        // The comma is read as the decimal separator, giving 150.5.
        PageOptions::setPageLengthText(o, page, QStringLiteral("150,5"));
        PageOptions::setPageLengthText(o, page, QStringLiteral("abc")); // ignored
        QCOMPARE(page.width(), 100.0);
        QCOMPARE(page.length(), 150.5);
        // Turning the 100 by 150.5 page swaps its sides, so the width becomes 150.5 and the text
        // is rewritten with two decimals.
        PageOptions::setOrientation(o, page, TQROrientation::Landscape);
        QCOMPARE(o.PageWidth, QStringLiteral("150,50"));
        QCOMPARE(page.width(), 150.5);
        PageOptions::selectPaperSize(o, page, QStringLiteral("A5 148 x 210 mm"));
        QCOMPARE(o.PageWidth, QStringLiteral("148,00"));
        PageOptions::setPageWidthText(o, page, QStringLiteral("99")); // read-only now
        QCOMPARE(page.PaperWidth, 148.0);
        PageOptions::setMarginText(o, page, PageOptions::Margin::Left, QStringLiteral("12,5"));
        // Text that is not a number leaves the margin at the 10 it had.
        PageOptions::setMarginText(o, page, PageOptions::Margin::Top, QStringLiteral("?"));
        QCOMPARE(page.LeftMargin, 12.5);
        QCOMPARE(page.TopMargin, 10.0);
        // The number of columns is limited to 6.
        PageOptions::setColumns(page, 9);
        QCOMPARE(page.Columns, 6);
    }

    void labelModels()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("labels.txt"));
        const QString bad = dir.filePath(QStringLiteral("bad.txt"));
        {
            QFile f(good);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // After the marker line, each model is a name, "=" and values parted by semicolons:
            // width, height, then margins. Blank lines and lines without "=" are skipped.
            f.write("VRREPORT/LABELS\r\nAvery L7160=63,5;38,1;15;15;7;7\r\nno model here\r\nShort=70;\r\n");
            QFile b(bad);
            QVERIFY(b.open(QIODevice::WriteOnly));
            b.write("LABELS\r\nA=1;2;3;4;5;6\r\n");
        }
        auto ds = customers();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        def.LabelModels.load(good);
        QCOMPARE(def.LabelModels.names(), QStringList({ "Avery L7160", "Short" }));
        // The search ignores case, but LabelModelName then takes the spelling of the file.
        def.selectLabelModel(QStringLiteral("avery l7160"));
        QCOMPARE(def.LabelModelName, QStringLiteral("Avery L7160"));
        QCOMPARE(def.LabelWidth, QStringLiteral("63,5"));
        QCOMPARE(def.LabelHeight, QStringLiteral("38,1"));
        QCOMPARE(def.LabelTopMargin, QStringLiteral("15"));
        QCOMPARE(def.LabelRightMargin, QStringLiteral("7"));
        // Choosing a model also sets the margins of the page as numbers and those of the printer
        // options as text.
        QCOMPARE(def.Page.TopMargin, 15.0);
        QCOMPARE(def.Page.LeftMargin, 7.0);
        QCOMPARE(def.PrinterOptions.RightMargin, QStringLiteral("7"));
        // 196 / 63.5 is about 3.09, cut down to 3 whole labels.
        QCOMPARE(def.Page.Columns, 3); // (210 - 7 - 7) / 63.5
        // A short value fills its first parts only.
        def.selectLabelModel(QStringLiteral("Short"));
        QCOMPARE(def.LabelWidth, QStringLiteral("70"));
        // The part after the semicolon in "70;" is empty, so the height of the model chosen before
        // stays.
        QCOMPARE(def.LabelHeight, QStringLiteral("38,1"));

        try {
            def.LabelModels.load(bad);
            QFAIL("a file without the marker was read");
        } catch (const VrError &e) {
            QCOMPARE(e.message(), QStringLiteral("FILE %1 IS NOT A VALID LABEL FILE").arg(bad));
        }
        // The failed load has emptied the list; the models of the good file are not kept.
        QVERIFY(def.LabelModels.models().isEmpty());
        def.LabelModels.load(bad); // the path loaded last: nothing happens
        // A path that does not exist is passed over without an error, and path() goes on naming
        // the file loaded before it.
        def.LabelModels.load(dir.filePath(QStringLiteral("missing.txt")));
        QCOMPARE(def.LabelModels.path(), bad);
    }

    void labelColumns_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("columns");
        // No label margins are set here, so the full 210 mm of A4 counts: 210 / 70 is exactly 3,
        // and 210 / 69.9 is just above 3.
        QTest::newRow("70") << "70" << 3;
        QTest::newRow("69,9") << "69,9" << 3;
        QTest::newRow("20 (10 fit, the limit is 6)") << "20" << 6;
        QTest::newRow("0 leaves it") << "0" << 2;
        QTest::newRow("unreadable leaves it") << "wide" << 2;
        // No whole label fits into 210 mm, but a page needs at least one column.
        QTest::newRow("wider than the page gives 1") << "300" << 1;
    }

    void labelColumns()
    {
        QFETCH(QString, width);
        QFETCH(int, columns);
        auto ds = customers();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        // Starting from 2, which none of the computed rows expects, makes an untouched value
        // recognizable.
        def.Page.Columns = 2;
        def.setLabelWidth(width);
        QCOMPARE(def.Page.Columns, columns);
    }

    void executeChecks()
    {
        ScriptedPrompt prompt;
        TVRReport component;
        bool opened = false;
        const TVRReport::Window window = [&](TVRReportDefinition &) { opened = true; };
        // Runs Execute and turns its outcome into text: the message of the error, or an empty
        // string if none was thrown.
        auto message = [&]() -> QString {
            try {
                component.Execute(window, m_measure, prompt);
            } catch (const VrError &e) {
                return e.message();
            }
            return QString();
        };
        QCOMPARE(message(), QStringLiteral("Source dataset is not defined !"));
        MemoryDataset empty({ { "A", ftString, 5 } }, {});
        component.Dataset = &empty;
        QCOMPARE(message(), QStringLiteral("There is no record to print !"));
        // Both checks come before the window callback, so a refused report does not open it.
        QVERIFY(!opened);
        // The component keeps a plain pointer to a dataset it does not own, so it has to be told
        // when that dataset goes away. Here empty is destroyed before component, being declared
        // later.
        component.datasetDestroyed(&empty);
        QVERIFY(!component.Dataset);
    }

    void executeRoundTrip()
    {
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("labels.txt"));
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not labels\r\n");
        }
        ScriptedPrompt prompt;
        auto ds = customers();
        TVRReport component;
        component.Dataset = ds.get();
        component.LabelModels = bad;
        // An unusable label file does not stop the report: its error goes to the prompt as a
        // message and the window still opens.
        component.Execute(
            [&](TVRReportDefinition &def) {
                def.setDisplayLabel(QStringLiteral("CustNo"), QStringLiteral("Customer"));
                def.addGroup();
                // A failed QCOMPARE returns only from this lambda; the test is marked as failed,
                // but the lines after Execute still run.
                QCOMPARE(ds->field(0).displayLabel, QStringLiteral("Customer"));
            },
            m_measure, prompt);
        QCOMPARE(prompt.messages(), QStringList { QStringLiteral("FILE %1 IS NOT A VALID LABEL FILE").arg(bad) });
        QCOMPARE(ds->field(0).displayLabel, QStringLiteral("CustNo")); // restored
        // LastReport is the saved text of the definition as the window left it, taken although the
        // dataset itself has been restored.
        QVERIFY(component.LastReport.contains(QStringLiteral("CUSTNO-DL=Customer")));
        QVERIFY(component.LastReport.contains(QStringLiteral("GROUPCOUNT=1")));

        // Fed back in, the definition opens as it was left.
        component.PreloadedReportTStrings = component.LastReport;
        // Without a label file the second run has nothing to complain about, which is why the
        // number of messages stays at 1 below.
        component.LabelModels.clear();
        component.Execute(
            [&](TVRReportDefinition &def) {
                QCOMPARE(def.displayName(QStringLiteral("CustNo")), QStringLiteral("Customer"));
                QCOMPARE(def.groups().count(), 1);
            },
            m_measure, prompt);
        QCOMPARE(prompt.messages().size(), 1);
    }
};

// Starts the tests without creating an application object. The class is declared in a .cpp file,
// so its moc output has to be included after it.
QTEST_APPLESS_MAIN(TestReportDefinition)
#include "tst_reportdefinition.moc"
