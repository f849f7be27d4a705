// The report wizard's windows driven through their operations: the wizard's pages and their
// handlers, the band editor and its handle, the expression builder and the small dialogs, the
// preview, and a whole run from the result window on ORDERS to a printed PDF.

#include "base/textlist.h"
#include "browse/fviewtable.h"
#include "dataview/datasetview.h"
#include "report/exprfunctions.h"
#include "report/reportdefinition.h"
#include "report/reportfile.h"
#include "report/reportfonts.h"
#include "report/vrreport.h"
#include "reportfixture.h"
#include "reportwizard/fbandedit.h"
#include "reportwizard/fexprbuilder.h"
#include "reportwizard/fsmalldialogs.h"
#include "reportwizard/fvrreport.h"
#include "reportwizard/fvrrpreview.h"
#include "reportwizard/reportwizard.h"
#include "reportwizard/stretchhandle.h"
#include "support/langserver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using ReportFixture::MemoryDataset;

namespace {

// Builds an in-memory table named ORDERS. Row i holds order number 1000 + i, and five rows in a
// row share a customer, so the default 30 rows give CustNo 1 to 6. Row 7, for example, is 1007,
// customer 2, "Company 1", 73.5, not paid, 8 January 2024. Zero rows make the empty dataset the
// wizard must refuse; 3000 rows make a report of many pages.
std::unique_ptr<MemoryDataset> sampleDataset(int rows = 30)
{
    // The order of the columns is part of the contract with the tests: several pick a field by
    // index, such as 2 for Company in the position list and 3 for Amount in the expression
    // builder's field list. A new field belongs at the end, and the column counts of 5 and 6
    // checked below then change too.
    const QList<TFieldDef> defs = {
        { QStringLiteral("OrderNo"), ftInteger, 0 },
        { QStringLiteral("CustNo"), ftInteger, 0 },
        { QStringLiteral("Company"), ftString, 20 },
        { QStringLiteral("Amount"), ftFloat, 0 },
        { QStringLiteral("Paid"), ftBoolean, 0 },
        { QStringLiteral("SaleDate"), ftDate, 0 },
    };
    QList<QVariantList> data;
    for (int i = 0; i < rows; ++i)
        data << QVariantList { 1000 + i, 1 + i / 5, QStringLiteral("Company %1").arg(i / 5),
            10.5 * i, i % 2 == 0, QDate(2024, 1, 1).addDays(i) };
    return std::make_unique<MemoryDataset>(defs, data, QStringLiteral("ORDERS"));
}

// Types into an edit as a user does, so that its edit handler runs.
void typeInto(QLineEdit *edit, const QString &text)
{
    // clear() and setText() do not emit textEdited; key presses do, once for each character. A
    // handler therefore also sees the half-typed text: "70" arrives as "7" and then as "70", and
    // must cope with both.
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

// Each test builds its own dataset, definition and window, so the tests can run alone or in any
// order. What they share is the scripted prompt, the temporary directory and the dialog answer.
// init() resets the prompt and the answer but leaves the directory, so files of different tests
// need different names.
class TestReportWizard : public QObject
{
    Q_OBJECT

    ScriptedPrompt m_prompt;
    TQtFontMeasure m_measure;
    // Lives as long as the test object and is deleted with it, so a file written by one test is
    // still there during the next.
    QTemporaryDir m_dir;
    // Answers each modal dialog the windows open; unanswered ones are cancelled.
    std::function<int(QDialog &)> m_onDialog;

    // Gives a window its surroundings: messages and file names come from m_prompt, and modal
    // dialogs are handed to m_onDialog instead of being shown. An answer works the dialog's
    // widgets directly and returns the result code that exec() would have given.
    TWizardContext context(TDataset *ds)
    {
        TWizardContext c;
        c.prompt = &m_prompt;
        c.dataset = ds;
        // m_onDialog is looked up when a dialog runs, not when the context is made. A test can
        // thus change the answer between two clicks on the same window, and an answer can even be
        // set after the window was built.
        c.run = [this](QDialog &d) { return m_onDialog ? m_onDialog(d) : int(QDialog::Rejected); };
        return c;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so an answer or a
    // queued file name left by one case cannot reach the next.
    void init()
    {
        m_prompt.reset();
        m_onDialog = nullptr;
    }

    // ---- the wizard window ----

    void windowStartsOnTheListPage()
    {
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TF_VRReport w(def, context(ds.get()));
        QCOMPARE(w.windowTitle(), QStringLiteral("VRH Report Wizard"));
        QCOMPARE(w.currentPage(), TF_VRReport::Page::List);
        // The button of the page being shown is disabled; the checks on sbPrinter and sbLabels
        // further down follow the same rule.
        QVERIFY(!w.sbReport->isEnabled());
        QVERIFY(!w.sbEditRep->isHidden());
        QVERIFY(w.PageControl2->isHidden());
        QCOMPARE(w.cbPaperSize->currentText(), QStringLiteral("A4 210 x 297 mm"));
        // Numbers in the edits use a decimal comma. The width starts with one decimal, while a
        // width filled in after a change of paper or orientation has two, as in "297,00".
        QCOMPARE(w.ePageWidth->text(), QStringLiteral("210,0"));
        QCOMPARE(w.eTopMargin->text(), QStringLiteral("10,00"));
        // One grid column for each of the six sample fields.
        QCOMPARE(w.DBGrid1->model()->columnCount(), 6);

        w.showPage(TF_VRReport::Page::Printer);
        QVERIFY(!w.sbPrinter->isEnabled());
        // The printer page offers neither preview nor print; the label page turns the preview on
        // again.
        QVERIFY(!w.sbPreview->isEnabled() && !w.sbPrint->isEnabled());
        QVERIFY(w.sbEditRep->isHidden());
        w.showPage(TF_VRReport::Page::Labels);
        QVERIFY(!w.sbLabels->isEnabled() && w.sbPreview->isEnabled());
        // The layout is taken from the page shown, and this is what later decides whether a list
        // or labels are generated.
        QCOMPARE(w.layout(), ReportGenerator::Layout::Labels);

        // The server holds captions as name=text lines, with the ampersand of a shortcut key kept
        // in the text. Hints are a separate list, so a button's caption and its hint are looked up
        // in different places.
        const QStringList captions = w.languageServer()->Captions();
        for (const char *line : { "sbPreview=&Preview", "alLeft=Left", "gctExpression=Expression",
                 "cbCompress=Compress report pages" })
            QVERIFY2(captions.contains(QLatin1String(line)), line);
        QVERIFY(w.languageServer()->Hints().contains(QStringLiteral("sbPrinter=Printer setup")));
    }

    // Every window's server swaps its texts: the wizard, the band editor, the builder.
    void languageServersSwapCaptions()
    {
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TF_VRReport w(def, context(ds.get()));
        TVRLangServer *server = w.languageServer();
        // The captions are changed in a local list and handed back. The new text is expected on
        // the button once the server is active, and switching the server off must bring the first
        // text back, so the server has to remember what it replaced.
        QStringList captions = server->Captions();
        captions.replaceInStrings(
            QStringLiteral("sbPreview=&Preview"), QStringLiteral("sbPreview=&Vorschau"));
        server->setCaptions(captions);
        server->setActive(true);
        QCOMPARE(w.sbPreview->text(), QStringLiteral("&Vorschau"));
        server->setActive(false);
        QCOMPARE(w.sbPreview->text(), QStringLiteral("&Preview"));

        TVRReportBandSettings band;
        // The request carries a pointer to the band settings, so the band is declared first and
        // outlives the editor.
        TBandEditRequest r;
        r.band = &band;
        TF_BandEdit e(context(ds.get()), r);
        TVRR_QRExprBuilder b(context(ds.get()));
        // These two windows are asked for their server as a child object, which works for any
        // window that owns one.
        for (QWidget *window : std::initializer_list<QWidget *> { &e, &b }) {
            auto *s = window->findChild<TVRLangServer *>();
            QVERIFY(s);
            QVERIFY(!s->Captions().isEmpty());
        }
        QVERIFY(
            e.findChild<TVRLangServer *>()->Captions().contains(QStringLiteral("alcenter=Center")));
        QVERIFY(b.findChild<TVRLangServer *>()->Captions().contains(QStringLiteral("bUndo=Undo")));
    }

    // Notebook titles are captions like any other: the server holds them by page and
    // a translation reaches the tab the user sees, its own tab only.
    void tabTitlesFollowTheLanguage_data()
    {
        // pages and titles run in parallel: entry i of both describes tab i, so the two lists must
        // have the same length and the order of the tabs.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("notebook");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("titles");
        QTest::addRow("wizard") << "F_VRReport"
                                << "PageControl2"
                                << QStringList { "tsFields", "tsGroups", "tsOptions" }
                                << QStringList { "Fields", "Groups", "Options" };
        QTest::addRow("group condition")
            << "F_InputGroup"
            << "PageControl1" << QStringList { "tsField", "tsExpression" }
            << QStringList { "Field", "Expression" };
    }

    void tabTitlesFollowTheLanguage()
    {
        QFETCH(QString, window);
        QFETCH(QString, notebook);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, titles);
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        // Held as a plain QDialog because the rows use two unrelated window classes; from here on
        // the test finds the notebook and the server by type and name alone.
        std::unique_ptr<QDialog> d;
        if (window == QLatin1String("F_VRReport"))
            d = std::make_unique<TF_VRReport>(def, context(ds.get()));
        else
            d = std::make_unique<TF_InputGroup>(context(ds.get()));
        QCOMPARE(d->objectName(), window);
        auto *tabs = d->findChild<QTabWidget *>(notebook);
        auto *server = d->findChild<TVRLangServer *>();
        QVERIFY(tabs && server);
        QCOMPARE(tabs->count(), int(pages.size()));
        // Ties three things together by index: the tab's page object, its name in the server's
        // list and the title, as in "tsGroups=Groups".
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(tabs->widget(i)->objectName(), pages.at(i));
            const QString line = pages.at(i) + u'=' + titles.at(i);
            QVERIFY2(server->Captions().contains(line), qPrintable(line));
        }
        const int last = int(pages.size()) - 1;
        // Only the last tab is translated. The first one must keep its title, which would fail if
        // a caption were applied to the whole notebook or to the wrong index.
        server->setCurrentID(pages.at(last));
        server->setCurrentCaption(QStringLiteral("Traduit"));
        server->setActive(true);
        QCOMPARE(tabs->tabText(last), QStringLiteral("Traduit"));
        QCOMPARE(tabs->tabText(0), titles.at(0));
        server->setActive(false);
        QCOMPARE(tabs->tabText(last), titles.at(last));
    }

    // The page is A4, 210 mm wide. Labels of 70 mm fit three across; labels of 20 mm would give
    // about ten, but the count stops at 6. Zero and unreadable text must keep the count the test
    // has set before typing.
    void labelColumns_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("columns");
        QTest::addRow("70 mm: 3") << QStringLiteral("70") << 3;
        QTest::addRow("69,9 mm: 3") << QStringLiteral("69,9") << 3;
        QTest::addRow("20 mm: 6, not 10") << QStringLiteral("20") << 6;
        QTest::addRow("0: unchanged") << QStringLiteral("0") << 2;
        QTest::addRow("unreadable: unchanged") << QStringLiteral("x") << 2;
    }
    void labelColumns()
    {
        QFETCH(QString, width);
        QFETCH(int, columns);
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TF_VRReport w(def, context(ds.get()));
        // Starts from 2, a count that no readable width in the table leads to, so an unchanged
        // value can be told from a computed one.
        w.seColumns->setValue(2);
        typeInto(w.eLabelWidth, width);
        // The count has to agree in three places: the definition, the label and the spin box.
        QCOMPARE(def.Page.Columns, columns);
        QCOMPARE(w.lColumns->text(), QString::number(columns));
        QCOMPARE(w.seColumns->value(), columns);
    }

    void labelTypeFillsTheLabelPage()
    {
        // A label file is a heading line followed by one name=values line for each model. The
        // values are separated by semicolons because they use a decimal comma. They start with
        // width, height and top margin; the last two are the side margins, 5 and 5 for "Wide".
        const QString models = m_dir.filePath(QStringLiteral("labels.txt"));
        TextList({ QStringLiteral("VRREPORT/LABELS"),
                     QStringLiteral("3 x 7 sheet=70;38,1;15,15;15,15;0;0"),
                     QStringLiteral("Wide=100;50;10;10;5;5") })
            .saveToFile(models);
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        // Loaded before the window is built, so that its list of label types has the models to
        // show.
        def.LabelModels.load(models);
        TF_VRReport w(def, context(ds.get()));
        // Two entries from three lines: the heading is not a model.
        QCOMPARE(w.lbLabelType->count(), 2);
        w.lbLabelType->setCurrentRow(0);
        QCOMPARE(w.eLabelWidth->text(), QStringLiteral("70"));
        QCOMPARE(w.eLabelHeight->text(), QStringLiteral("38,1"));
        QCOMPARE(w.lLabTop->text(), QStringLiteral("15,15"));
        // 210 mm with no side margins holds three labels of 70 mm.
        QCOMPARE(w.lColumns->text(), QStringLiteral("3"));
        QCOMPARE(w.eTopMargin->text(), QStringLiteral("15,15")); // the page takes the margins
        w.lbLabelType->setCurrentRow(1);
        QCOMPARE(w.eLabelWidth->text(), QStringLiteral("100"));
        QCOMPARE(def.Page.Columns, 2); // (210 - 5 - 5) / 100

        QList<TBandEditRequest> asked;
        // editBand stands in for the band editor: the request is recorded and no window opens. The
        // tests below use it in the same way to see what the editor would have been given.
        w.editBand = [&](const TBandEditRequest &r) { asked << r; };
        w.bEditLabel->click();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.at(0).labelMode);
        // A label band gets no list of field positions. Its height comes from the chosen model, 50
        // mm for "Wide", and not from the band's own settings.
        QVERIFY(!asked.at(0).positions);
        QCOMPARE(asked.at(0).labelHeightMm, 50.0);
        QCOMPARE(asked.at(0).first, QStringLiteral("LABEL MODE"));
    }

    // The band is as wide as the report page lies, whatever the width edit shows.
    void bandWidthFromTheReportPage()
    {
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TF_VRReport w(def, context(ds.get()));
        QList<TBandEditRequest> asked;
        w.editBand = [&](const TBandEditRequest &r) { asked << r; };

        // Turns the summary band on; "Edit band" needs that, as the end of this test shows.
        w.cbSummary->click();
        w.cbOrientation->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand to run the handler. The paper size below needs the
        // same with textActivated().
        Q_EMIT w.cbOrientation->activated(1);
        QCOMPARE(w.ePageWidth->text(), QStringLiteral("297,00"));
        w.bEditSummary->click();
        QCOMPARE(asked.size(), 1);
        // A4 on its side is 297 mm wide, and margins of 10 mm left and right leave 277.
        QCOMPARE(asked.at(0).bandWidthMm, 277.0);
        // The request holds the two halves of the editor's title: second is the owner and first
        // the band, shown as second «first».
        QCOMPARE(
            asked.at(0).second + u'«' + asked.at(0).first, QStringLiteral("VR Report«Summary"));

        // Custom 100 x 150 mm: the edits take it, and so does the band.
        w.cbOrientation->setCurrentIndex(0);
        Q_EMIT w.cbOrientation->activated(0);
        w.cbPaperSize->setCurrentText(QStringLiteral("Custom"));
        Q_EMIT w.cbPaperSize->textActivated(QStringLiteral("Custom"));
        // Choosing "Custom" gives no size of its own: the edits show a question mark and become
        // writable until a size is typed.
        QCOMPARE(w.ePageWidth->text(), QStringLiteral("?"));
        QVERIFY(!w.ePageWidth->isReadOnly());
        typeInto(w.ePageWidth, QStringLiteral("100"));
        typeInto(w.ePageLength, QStringLiteral("150"));
        w.bEditSummary->click();
        // 100 mm less the two margins of 10 mm.
        QCOMPARE(asked.last().bandWidthMm, 80.0);
        // An edit that cannot be read leaves the page as it was.
        typeInto(w.ePageWidth, QStringLiteral("?"));
        w.bEditSummary->click();
        // The question mark was typed into the edit, yet the width still comes from the page,
        // which keeps the last readable value of 100 mm.
        QCOMPARE(asked.last().bandWidthMm, 80.0);
        Q_EMIT w.cbPaperSize->textActivated(QStringLiteral("A5 148 x 210 mm"));
        // A named paper size fixes the measures again, so the edits are locked and filled from the
        // paper.
        QVERIFY(w.ePageWidth->isReadOnly());
        QCOMPARE(w.ePageWidth->text(), QStringLiteral("148,00"));

        // A cleared band box: "Edit band" does nothing.
        w.cbSummary->click();
        // The recorded requests are the one visible sign of an edit, so an unchanged count shows
        // that nothing was opened.
        const qsizetype before = asked.size();
        w.bEditSummary->click();
        QCOMPARE(asked.size(), before);
    }

    // The band editor gets the field positions as they are when it opens.
    void fieldPositionsTakenWhenTheEditorOpens()
    {
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TF_VRReport w(def, context(ds.get()));
        QList<TBandEditRequest> asked;
        w.editBand = [&](const TBandEditRequest &r) { asked << r; };
        // The group supplies a header band to edit; group bands are given field positions, unlike
        // the label band.
        w.addGroup();
        w.bEditHeader->click();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.at(0).positions);
        // Taken as a number now, because the next request is compared with it. Index 2 is Company,
        // the third column.
        const int oldWidth = asked.at(0).positions->at(2).Pos.Width;

        QVERIFY(w.selectField(QStringLiteral("Company")));
        // Moving the track bar from code runs its handler as dragging does, so this really changes
        // the column's width.
        w.tbWidth->setValue(40);
        w.bEditHeader->click();
        // Refers into the last recorded request, so no further band may be edited while it is in
        // use: another append could move the list.
        const TVRReportFPList &now = *asked.last().positions;
        QCOMPARE(now.at(2).FieldName, QStringLiteral("Company"));
        QCOMPARE(now.at(2).Pos.Width, def.columnWidth(40, QStringLiteral("Company")));
        QVERIFY(now.at(2).Pos.Width > oldWidth);
        // Columns lie side by side with a gap of 3, so widening Company also shifts Amount. This
        // shows that the whole list was worked out afresh and not just the one entry.
        QCOMPARE(now.at(3).Pos.Left, now.at(2).Pos.Left + now.at(2).Pos.Width + 3);
        QCOMPARE(asked.last().first, QStringLiteral("Group  1"));
        QCOMPARE(asked.last().second, QStringLiteral("Group Header"));
    }

    // One row for each kind of mask: none for text, a number format, the pair of words for a
    // Boolean and a date format. The mask edit must be hidden for the first and filled for the
    // others.
    void fieldPanelRefresh_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("maskShown");
        QTest::addColumn<QString>("mask");
        QTest::addRow("a text field has no mask")
            << QStringLiteral("Company") << false << QString();
        QTest::addRow("a number's display format")
            << QStringLiteral("Amount") << true << QStringLiteral("#,##0.00");
        QTest::addRow("a Boolean's display values")
            << QStringLiteral("Paid") << true << QStringLiteral("Yes;No");
        QTest::addRow("a date's display format")
            << QStringLiteral("SaleDate") << true << QStringLiteral("dd/mm/yyyy");
    }
    void fieldPanelRefresh()
    {
        QFETCH(QString, field);
        QFETCH(bool, maskShown);
        QFETCH(QString, mask);
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        if (maskShown)
            def.setMask(field, mask);
        // Title and width are set before the window exists, so what the panel shows can only have
        // come from the definition.
        def.setDisplayLabel(field, QStringLiteral("Title of ") + field);
        def.setDisplayWidth(field, 17);
        TF_VRReport w(def, context(ds.get()));
        // isVisibleTo() is false while a parent inside the window is hidden, and the edit pages
        // start hidden. Without this call the mask edit would count as hidden for every field.
        w.showEditPages(true);
        const QList<TVRColumnSettings *> before = def.columns();
        // The display width of 17 and the column's own width are separate values. Filling the
        // panel moves the track bar, and if that ran its handler the column would be resized just
        // by being looked at; the value is kept here to catch that.
        const int widthBefore = def.column(field)->Width;
        QVERIFY(w.selectField(field));
        w.refreshFieldPanel();
        QCOMPARE(w.eMask->isVisibleTo(&w), maskShown);
        QCOMPARE(w.eMask->text(), mask);
        QCOMPARE(w.eHeader->text(), QStringLiteral("Title of ") + field);
        QCOMPARE(w.tbWidth->value(), 17);
        QCOMPARE(w.lWidth->text(), QStringLiteral("17"));
        // Showing the width did not run the track bar's handler.
        QCOMPARE(def.column(field)->Width, widthBefore);
        QVERIFY(w.cbVisible->isChecked());
        QVERIFY(w.sbTitleFont->isEnabled() && w.sbFieldAll->isEnabled());

        // Hidden: the font and colour buttons go off; shown again, a bold title in the
        // column's font and colour.
        w.cbVisible->click();
        // Hiding a field takes its column out of the definition, so column() gives null and the
        // grid drops from six columns to five. Code that looks up a column must allow for null.
        QVERIFY(!def.column(field));
        QVERIFY(!w.sbTitleFont->isEnabled() && !w.sbFieldColor->isEnabled());
        QCOMPARE(w.DBGrid1->model()->columnCount(), 5);
        w.cbVisible->click();
        // Looked up again, since there was no column while the field was hidden.
        const TVRColumnSettings *c = def.column(field);
        QVERIFY(c);
        QVERIFY(c->TitleFont.bold);
        QCOMPARE(c->TitleFont.name, c->Font.name);
        QCOMPARE(c->TitleColor, c->Color);
        QCOMPARE(w.DBGrid1->model()->columnCount(), 6);
    }

    // Every "Fields" handler does nothing without a selected field.
    void fieldHandlersWithoutSelection()
    {
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TF_VRReport w(def, context(ds.get()));
        // The window may start with a field selected, so the selection is removed first; the
        // handlers below must each notice that there is none.
        w.lbFields->clearSelection();
        QVERIFY(w.selectedField().isEmpty());
        // The written report is used as a snapshot of the whole definition, so a change made by
        // any of the handlers shows up without a check for each property.
        const QStringList lines = VrrFile::write(def);
        w.cbVisible->click();
        w.tbWidth->setValue(99);
        w.sbMoveLeft->click();
        w.sbMoveRight->click();
        w.sbFrameAll->click();
        w.sbFrameLeft->click();
        // Emitted by hand, since setting an index from code would not count as the user's choice.
        Q_EMIT w.rgAlignment->activated(2);
        typeInto(w.eHeader, QStringLiteral("x"));
        w.sbTitleAll->click();
        // The first three lines are left out of the comparison because the time of writing may
        // differ between the two snapshots.
        QStringList after = VrrFile::write(def);
        // Only the date stamp of the header may differ.
        QCOMPARE(after.mid(3), lines.mid(3));
        // The handlers must also stay quiet: no message and no file dialog.
        QVERIFY(m_prompt.calls.isEmpty());
    }

    void frameButtonsAndMoves()
    {
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TF_VRReport w(def, context(ds.get()));
        QVERIFY(w.selectField(QStringLiteral("CustNo")));
        w.sbFrameAll->click();
        // Fetched once and read again after later clicks, so the handlers have to change this same
        // record in place.
        const TvrReportFieldInfo *info = def.fieldInfo(QStringLiteral("CustNo"));
        QVERIFY(info->FrameLeft && info->FrameRight && info->FrameTop && info->FrameBottom);
        // The four side buttons are toggles that mirror the field's frame; "all" and "none" must
        // update them as well as the definition.
        QVERIFY(w.sbFrameTop->isChecked());
        w.sbFrameTop->click();
        QVERIFY(!info->FrameTop);
        w.sbFrameNone->click();
        QVERIFY(!info->FrameLeft && !w.sbFrameLeft->isChecked());

        // CustNo is the second field, index 1, so one step brings it to 0 and the next has nowhere
        // to go.
        w.sbMoveLeft->click();
        QCOMPARE(def.fieldIndex(QStringLiteral("CustNo")), 0);
        w.sbMoveLeft->click(); // not below 0
        QCOMPARE(def.fieldIndex(QStringLiteral("CustNo")), 0);
        auto *grid = static_cast<QAbstractTableModel *>(w.DBGrid1->model());
        // The grid shows the fields in the definition's order, so the move must be visible in the
        // first header too.
        QCOMPARE(grid->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("CustNo"));
    }

    void groupsPage()
    {
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TF_VRReport w(def, context(ds.get()));
        QList<TBandEditRequest> asked;
        w.editBand = [&](const TBandEditRequest &r) { asked << r; };
        // There is no group yet, so the panel must switch its controls off rather than look for a
        // selected group.
        w.refreshGroupPanel();
        QVERIFY(!w.eGroupName->isEnabled() && !w.bEditFooter->isEnabled());

        w.sbAddGroup->click();
        w.sbAddGroup->click();
        QCOMPARE(w.lbGroups->count(), 2);
        // The name is made from the number with two spaces between. Other tests and the saved
        // report rely on that exact text.
        QCOMPARE(w.lbGroups->item(1)->text(), QStringLiteral("Group  2"));
        // The newly added group becomes the selected one, which is why the move buttons below act
        // on it without a further choice.
        QCOMPARE(w.selectedGroup(), 1);
        QVERIFY(w.eGroupName->isEnabled());

        // The last group does not move down; up it goes first.
        w.sbGroupDown->click();
        QCOMPARE(def.groups().at(1).GroupName, QStringLiteral("Group  2"));
        w.sbGroupUp->click();
        QCOMPARE(def.groups().at(0).GroupName, QStringLiteral("Group  2"));
        QCOMPARE(w.lbGroups->item(0)->text(), QStringLiteral("Group  2"));
        // The selection moves with the group; otherwise a second click on "up" would act on the
        // other group.
        QCOMPARE(w.selectedGroup(), 0);
        w.sbGroupUp->click();
        QCOMPARE(def.groups().at(0).GroupName, QStringLiteral("Group  2"));

        // Without "Has Footer" the footer is not edited.
        w.bEditFooter->click();
        QVERIFY(asked.isEmpty());
        w.cbHasFooter->click();
        w.bEditFooter->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).second, QStringLiteral("Group Footer"));
        // Compares addresses: the editor gets the footer inside the definition itself, so what it
        // writes needs no copying back.
        QCOMPARE(asked.at(0).band, &def.groups().at(0).Footer);

        // Two groups of one name: the entry chosen is the group acted on.
        typeInto(w.eGroupName, QStringLiteral("Group  1"));
        // Both groups are now called "Group  1". A search by name would stop at row 0, so choosing
        // row 1 shows that the handlers go by position.
        w.lbGroups->setCurrentRow(1);
        w.cbForceNewPage->click();
        QVERIFY(def.groups().at(1).ForceNewPage);
        QVERIFY(!def.groups().at(0).ForceNewPage);

        // A field group's condition through the group condition window; a name not offered
        // is taken as typed.
        m_onDialog = [](QDialog &d) {
            // The cast also serves as a check: any dialog other than the group condition window is
            // cancelled.
            auto *g = qobject_cast<TF_InputGroup *>(&d);
            if (!g)
                return int(QDialog::Rejected);
            g->eGroupField->setText(QStringLiteral("NoSuchField"));
            return int(QDialog::Accepted);
        };
        w.sbGroupCond->click();
        QCOMPARE(def.groups().at(1).Condition, QStringLiteral("NoSuchField"));
        QCOMPARE(w.eGroupCond->text(), QStringLiteral("NoSuchField"));
        m_onDialog = nullptr; // Cancel keeps it
        w.sbGroupCond->click();
        // With no answer set the context returns Rejected, and a cancelled dialog must leave the
        // condition of the selected group alone.
        QCOMPARE(def.groups().at(1).Condition, QStringLiteral("NoSuchField"));

        // Deletes the selected group, row 1, from both the definition and the list.
        w.sbDelGroup->click();
        QCOMPARE(def.groups().count(), 1);
        QCOMPARE(w.lbGroups->count(), 1);
    }

    void saveAndOpen()
    {
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TF_VRReport w(def, context(ds.get()));
        w.addGroup();
        typeInto(w.eReportTitle, QStringLiteral("Orders"));
        const QString path = m_dir.filePath(QStringLiteral("orders.VRR"));
        // One entry is one answered file dialog, given as the list of chosen files. saveReport()
        // uses it up, so opening needs an entry of its own.
        m_prompt.files.enqueue({ path });
        QVERIFY(w.saveReport());
        QCOMPARE(m_prompt.calls.last().title, QStringLiteral("Save report design"));

        // A second definition that has never seen the group or the title, so both can only have
        // come from the file.
        TVRReportDefinition other(m_measure);
        other.attachDataset(ds.get());
        TF_VRReport w2(other, context(ds.get()));
        m_prompt.files.enqueue({ path });
        QVERIFY(w2.openReport());
        QCOMPARE(w2.lbGroups->count(), 1);
        QCOMPARE(w2.eReportTitle->text(), QStringLiteral("Orders"));

        // Not a report file: the message, and nothing changes.
        const QString bad = m_dir.filePath(QStringLiteral("bad.VRR"));
        // The section heading is right but the product is not, which is enough for the file to be
        // refused.
        TextList({ QStringLiteral("[VRREPORTHEADER]"), QStringLiteral("PRODUCTINFO=other") })
            .saveToFile(bad);
        // Clears the calls recorded by saving and opening, so that the list of messages holds just
        // the one from the bad file.
        m_prompt.reset();
        // Takes the path directly and asks for no file, so nothing is queued.
        w2.loadReport(bad);
        QCOMPARE(
            m_prompt.messages(), QStringList { QStringLiteral("This is not a valid VRR file !") });
        QCOMPARE(w2.lbGroups->count(), 1);
    }

    // "Labels" previews the label report, any other page the list; the report is cleared after.
    void previewFollowsThePage()
    {
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TF_VRReport w(def, context(ds.get()));
        // The column header serves as the mark of the layout: a list has one and labels have none.
        // It is read inside the hook because the report is cleared once the preview returns.
        QList<bool> columnHeaders;
        w.previewReport = [&](TQuickRep &report) { columnHeaders << report.ColumnHeader.Enabled; };
        w.sbPreview->click();
        w.showPage(TF_VRReport::Page::Labels);
        w.sbPreview->click();
        QCOMPARE(columnHeaders, QList<bool>({ true, false }));
        // The report object belongs to the window and is used again for the next preview, so
        // nothing generated may be left in it.
        QVERIFY(w.report().isClear());

        // A bad expression: the message, the window stays, the report is cleared.
        def.HasSummary = true;
        TVRReportInfoLabel &o
            = def.SummaryBand.Objects.append(TVRReportInfoLabel::create(vrrpot_expression));
        // The bracket is never closed, so the expression cannot be compiled. That comes to light
        // when the page is laid out, not when the text is stored.
        o.Expression = QStringLiteral("SUM(");
        w.showPage(TF_VRReport::Page::List);
        columnHeaders.clear();
        // This hook builds a real preview window, which raises the error from its constructor. The
        // line after it is then never reached, and an empty list shows that the preview did not
        // open.
        w.previewReport = [&](TQuickRep &report) {
            TF_VRRPreview p(report, m_prompt); // lays out, so the expression is compiled
            columnHeaders << true;
        };
        w.sbPreview->click();
        QVERIFY(columnHeaders.isEmpty());
        QCOMPARE(m_prompt.messages().size(), 1);
        QVERIFY(w.report().isClear());
    }

    // The program runs its dialogs itself (no runner): the print dialog is shown, and
    // cancelling it prints nothing.
    void printWithoutARunner()
    {
        auto ds = sampleDataset();
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TWizardContext c = context(ds.get());
        // Without a runner the wizard runs the dialogs by itself, so m_onDialog plays no part in
        // this test.
        c.run = nullptr;
        TF_VRReport w(def, c);
        bool shown = false;
        // Started before print() because that call does not return while the dialog is open; the
        // timer fires from the dialog's own event loop.
        QTimer::singleShot(50, [&shown] {
            if (auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
                shown = true;
                d->reject();
            }
        });
        // print() returns the number of pages printed, so a cancelled dialog gives 0.
        QCOMPARE(w.print(), 0);
        QVERIFY(shown);
        QVERIFY(w.report().isClear());
    }

    // ---- expression builder ----

    void builderEditsTheDisplay()
    {
        auto ds = sampleDataset();
        TVRR_QRExprBuilder b(context(ds.get()));
        QVERIFY(!b.bUndo->isEnabled());
        b.setExpression(QStringLiteral("A"));
        // An operator is added with a space on both sides and makes one undo entry. Setting the
        // expression made none: a single undo leads back to "A" and turns the button off again.
        b.findChild<QPushButton *>(QStringLiteral("sbPlus"))->click();
        QCOMPARE(b.expression(), QStringLiteral("A + "));
        QVERIFY(b.bUndo->isEnabled());
        b.bUndo->click();
        QCOMPARE(b.expression(), QStringLiteral("A"));
        QVERIFY(!b.bUndo->isEnabled());

        // Constant type 1 is text: it is put between single quotes and added directly after what
        // is there, with no operator. The edit is emptied afterwards.
        b.cbConstType->setCurrentIndex(1);
        b.eConstant->setText(QStringLiteral("O'Brien"));
        b.bAddConstant->click();
        QCOMPARE(b.expression(), QStringLiteral("A'O'Brien'"));
        QVERIFY(b.eConstant->text().isEmpty());
        b.bClear->click();
        QCOMPARE(b.expression(), QString());

        QCOMPARE(b.lbDatasets->count(), 1);
        // Expressions know the dataset as VRReportData, whatever its own name is; the sample table
        // is called ORDERS.
        QCOMPARE(b.lbDatasets->item(0)->text(), QStringLiteral("VRReportData"));
        QCOMPARE(b.lbFields->count(), 6);
        b.bAddField->click(); // no field chosen
        QCOMPARE(b.expression(), QString());
        b.lbFields->setCurrentRow(3);
        b.bAddField->click();
        // A field is added with the dataset's name in front of it, the form in which the scripted
        // run later checks its sum.
        QCOMPARE(b.expression(), QStringLiteral("VRReportData.Amount"));
    }

    // A category without entries shows nothing; "Add" and a double-click without a
    // chosen entry add nothing.
    void emptyCategoryAndNoSelection()
    {
        auto ds = sampleDataset();
        TVRR_QRExprBuilder b(context(ds.get()));
        // The position in the box is the category number itself, so the order of the entries has
        // to match the constants.
        b.cbCategory->setCurrentIndex(ExprFunctions::catDatabase);
        QVERIFY(b.listedFunctions().isEmpty());
        QCOMPARE(b.lbFunctions->count(), 0);
        QVERIFY(b.lFuncName->text().isEmpty());
        b.bAddFunction->click();
        QCOMPARE(b.expression(), QString());

        b.cbCategory->setCurrentIndex(ExprFunctions::catOther);
        QVERIFY(!b.listedFunctions().isEmpty());
        for (const TQRFunctionEntry &e : b.listedFunctions())
            QCOMPARE(e.category(), int(ExprFunctions::catOther));
        // Changing the category describes its first function at once, without waiting for a
        // choice.
        QCOMPARE(b.lFuncName->text(), WizardRules::descriptionName(b.listedFunctions().first()));
        b.lbFunctions->clearSelection();
        // Called directly, since a click on the button covers just one of the two ways in.
        b.addFunction();
        QCOMPARE(b.expression(), QString());
    }

    void functionAsksForEachArgument()
    {
        auto ds = sampleDataset();
        TVRR_QRExprBuilder b(context(ds.get()));
        // Looks for any function of two arguments: an entry whose data has a length of 3 asks for
        // two, as the count of prompts below confirms. If several fit, the last one is used.
        int row = -1;
        for (int i = 0; i < b.listedFunctions().size(); ++i) {
            if (b.listedFunctions().at(i).data.size() == 3)
                row = i;
        }
        QVERIFY(row >= 0);
        const TQRFunctionEntry entry = b.listedFunctions().at(row);
        QStringList prompts;
        // Each argument is asked for in a nested builder. Its prompt shows the call as far as it
        // is known, so after "a" for the first argument the second is asked for with "(a, <Expr>".
        m_onDialog = [&](QDialog &d) {
            auto *nested = qobject_cast<TVRR_QRExprBuilder *>(&d);
            prompts << nested->prompt();
            // The prompt was recorded on the line before, so a size of 1 means the first argument.
            nested->setExpression(prompts.size() == 1 ? QStringLiteral("a") : QStringLiteral("b"));
            return int(QDialog::Accepted);
        };
        b.lbFunctions->setCurrentRow(row);
        b.bAddFunction->click();
        QCOMPARE(prompts.size(), 2);
        QCOMPARE(prompts.at(1), entry.name + QStringLiteral("(a, <Expr>"));
        QCOMPARE(b.expression(), entry.name + QStringLiteral("(a, b)"));

        // Cancel on an argument: the display is as it was.
        m_onDialog = nullptr;
        // The nested builder is cancelled at the first argument, and no half-built call may be
        // left behind.
        b.bAddFunction->click();
        QCOMPARE(b.expression(), entry.name + QStringLiteral("(a, b)"));

        // "(  )" puts the nested result in parentheses, without an undo entry.
        b.bClear->click();
        m_onDialog = [](QDialog &d) {
            auto *nested = qobject_cast<TVRR_QRExprBuilder *>(&d);
            nested->setExpression(QStringLiteral("1 + 2"));
            return int(QDialog::Accepted);
        };
        b.findChild<QPushButton *>(QStringLiteral("sbParentheses"))->click();
        QCOMPARE(b.expression(), QStringLiteral("(1 + 2)"));
    }

    // ---- band editor ----

    void bandEditorGeometry()
    {
        auto ds = sampleDataset();
        TVRReportBandSettings band;
        TBandEditRequest r;
        r.first = QStringLiteral("Summary");
        r.second = QStringLiteral("VR Report");
        r.band = &band;
        // 25.4 mm is one inch, so at 96 pixels to the inch the band must be exactly 96 pixels
        // wide.
        r.bandWidthMm = 25.4;
        TF_BandEdit e(context(ds.get()), r);
        // Fixes the scale; otherwise the pixel sizes below would depend on the screen the test
        // runs on.
        e.setPixelsPerInch(96);
        QCOMPARE(e.windowTitle(), QStringLiteral("VR Report «Summary»"));
        QCOMPARE(e.Canvas->bandWidth, 96);
        QCOMPARE(e.Canvas->bandHeight, 38);
        QVERIFY(e.seBandHeight->isEnabled());
        QVERIFY(e.sbLabelWizard->isVisibleTo(&e)); // no position list given

        TVRReportBandSettings label;
        TBandEditRequest l = r;
        l.band = &label;
        l.labelMode = true;
        // 38.1 mm / 25.4 = 1.5 inches, and 1.5 x 96 = 144 pixels.
        l.labelHeightMm = 38.1;
        l.bandWidthMm = 70;
        TF_BandEdit le(context(ds.get()), l);
        le.setPixelsPerInch(96);
        QCOMPARE(le.Canvas->bandHeight, 144);
        QCOMPARE(le.seBandHeight->value(), 144);
        // The height of a label follows from the label itself, so the user may not change it here.
        QVERIFY(!le.seBandHeight->isEnabled());
        // Stores the editor's height in the band settings, and so a label band keeps the computed
        // 144.
        le.writeBack();
        QCOMPARE(label.Height, 144);
    }

    void bandEditorObjects()
    {
        auto ds = sampleDataset();
        TVRReportBandSettings band;
        band.Height = 40;
        TBandEditRequest r;
        r.band = &band;
        r.bandWidthMm = 190;
        // One known position, with left edge 120 and width 70; the position wizard further down
        // has to copy both to the object.
        r.positions = TVRReportFPList { { QStringLiteral("Amount"), { 120, 0, 70, 0 } } };
        TF_BandEdit e(context(ds.get()), r);
        e.setPixelsPerInch(96);
        // With a position list the editor offers the position wizard's way of placing fields, and
        // the label wizard is hidden.
        QVERIFY(!e.sbLabelWizard->isVisibleTo(&e));

        // The band is 40 pixels high, so a click at y = 41 lies outside it: the result is null and
        // no object is stored.
        QVERIFY(!e.addObject(1, QPoint(10, 41))); // below the band
        QCOMPARE(band.Objects.count(), 0);
        // Kind 2 makes a text bound to a data field and kind 4 below makes an expression.
        TBandObjectView *v = e.addObject(2, QPoint(0, 4));
        QVERIFY(v);
        QCOMPARE(band.Objects.count(), 1);
        TVRReportInfoLabel &o = band.Objects.at(0);
        QCOMPARE(o.PrintType, vrrpot_dbtext);
        // The spins hold 1..1600: Left 0 shows 1, and the object moves there.
        QCOMPARE(e.seLeft->value(), 1);
        QCOMPARE(o.Left, 1);
        // A new object is selected at once and the handle attached to it, so the property controls
        // and the wizards act on it.
        QCOMPARE(e.StretchHandle1->attached(), v);
        // The panel shows just the controls that fit the kind of object: the field list here, the
        // expression edit for kind 4.
        QVERIFY(e.cbDataField->isVisibleTo(&e) && !e.eExpr->isVisibleTo(&e));

        // Choosing a data field renames the caption.
        e.cbDataField->setCurrentText(QStringLiteral("Company"));
        Q_EMIT e.cbDataField->textActivated(QStringLiteral("Company"));
        QCOMPARE(o.DataField, QStringLiteral("Company"));
        QCOMPARE(o.Caption, QStringLiteral("Company"));

        // The position wizard puts the object where the field is.
        m_onDialog = [](QDialog &d) {
            auto *p = qobject_cast<TFWizPos *>(&d);
            p->lbFields->setCurrentRow(0);
            return int(QDialog::Accepted);
        };
        e.positionWizard();
        QCOMPARE(o.Left, 120);
        QCOMPARE(o.Width, 70);

        // An expression: Cancel in the builder keeps it, OK replaces it.
        TBandObjectView *x = e.addObject(4, QPoint(200, 4));
        TVRReportInfoLabel &xo = x->object();
        // setText() is enough to store the expression, so this edit follows any change of its text
        // and not just typing.
        e.eExpr->setText(QStringLiteral("1"));
        QCOMPARE(xo.Expression, QStringLiteral("1"));
        m_onDialog = nullptr;
        e.sbExpr->click();
        QCOMPARE(xo.Expression, QStringLiteral("1"));
        QString prompt;
        m_onDialog = [&prompt](QDialog &d) {
            auto *b = qobject_cast<TVRR_QRExprBuilder *>(&d);
            prompt = b->prompt();
            b->setExpression(QStringLiteral("SUM(VRReportData.Amount)"));
            return int(QDialog::Accepted);
        };
        e.sbExpr->click();
        QCOMPARE(prompt, QStringLiteral("Expression Expression"));
        QCOMPARE(xo.Expression, QStringLiteral("SUM(VRReportData.Amount)"));

        // Removes the selected object, which is the expression added last. The data text stays,
        // and the handle must let go of the object that is gone; xo may not be used after this.
        e.deleteSelected();
        QCOMPARE(band.Objects.count(), 1);
        QVERIFY(!e.StretchHandle1->attached());
    }

    void stretchHandleDrags()
    {
        auto ds = sampleDataset();
        TVRReportBandSettings band;
        band.Height = 200;
        TBandEditRequest r;
        r.band = &band;
        r.bandWidthMm = 190;
        TF_BandEdit e(context(ds.get()), r);
        TBandObjectView *v = e.addObject(1, QPoint(40, 40));
        TVRReportInfoLabel &o = v->object();
        TStretchHandle *h = e.StretchHandle1;
        QVERIFY(h->snapToGrid());
        // The handle lies round the object and starts 2 pixels further left and up, so an object
        // at 40, 40 has its handle at 38, 38.
        QCOMPARE(h->geometry(), QRect(38, 38, 70, 22));

        // Snap on: x = 21 counts as 14, so the move goes in steps of 8.
        h->pressAt(QPoint(21, 11));
        // Mode 0 moves the object; the point pressed lies inside the handle, away from its edges.
        QCOMPARE(h->mode(), 0);
        h->moveTo(QPoint(29, 11));
        // While dragging, just the outline moves: 38 + 8 = 46. The object follows on release and,
        // being 2 pixels further in, lands on 48.
        QCOMPARE(h->outline(), QRect(46, 38, 70, 22));
        h->releaseAt(QPoint(29, 11));
        QCOMPARE(o.Left, 48);
        QCOMPARE(o.Top, 40);
        QVERIFY(h->outline().isNull());

        // A corner dragged past the far one: a 5 x 5 handle round a 0 x 0 object.
        h->pressAt(QPoint(69, 21));
        // The last pixel of the 70 x 22 handle is 69, 21, the lower right corner, and pressing it
        // gives mode 4, a change of size.
        QCOMPARE(h->mode(), 4);
        // Released far beyond the upper left corner without a move in between. The size stops at
        // zero and does not turn negative.
        h->releaseAt(QPoint(-300, -300));
        QCOMPARE(h->size(), QSize(5, 5));
        QCOMPARE(o.Width, 0);
        QCOMPARE(o.Height, 0);

        // The arrow keys move by one pixel; locked, nothing moves.
        const int left = o.Left;
        // The keys go pixel by pixel even though snapping to the grid is on.
        QTest::keyClick(h, Qt::Key_Right);
        QCOMPARE(o.Left, left + 1);
        h->setLocked(true);
        QTest::keyClick(h, Qt::Key_Right);
        QCOMPARE(o.Left, left + 1);

        bool raised = false;
        try {
            // A dialog is not an object of the band, so attaching to it must raise an error with
            // exactly this text.
            QDialog window;
            h->attach(&window);
        } catch (const VrError &err) {
            raised
                = err.message() == QLatin1String("Handles can not be attached to this component");
        }
        QVERIFY(raised);
    }

    void labelWizardPlacesFieldObjects()
    {
        auto ds = sampleDataset();
        TVRReportBandSettings band;
        TBandEditRequest r;
        r.band = &band;
        r.labelMode = true;
        r.labelHeightMm = 38.1;
        TF_BandEdit e(context(ds.get()), r);
        m_onDialog = [](QDialog &d) {
            auto *lab = qobject_cast<TFWizLab *>(&d);
            // Double-clicked in this order: the chosen list keeps it.
            lab->moveRight(2); // Company
            // The index counts in what is still offered. With Company taken out, entry 0 is
            // OrderNo; once that is gone too, four fields remain and the last is SaleDate.
            lab->moveRight(0); // OrderNo
            lab->moveRight(lab->lbOffered->count() - 1); // SaleDate
            return int(QDialog::Accepted);
        };
        e.labelWizard();
        QCOMPARE(band.Objects.count(), 3);
        QCOMPARE(band.Objects.at(0).DataField, QStringLiteral("Company"));
        QCOMPARE(band.Objects.at(1).DataField, QStringLiteral("OrderNo"));
        QCOMPARE(band.Objects.at(2).DataField, QStringLiteral("SaleDate"));
        // The objects are stacked from 4, 4 downwards in the order chosen, with 2 pixels between
        // one and the next.
        QCOMPARE(band.Objects.at(0).Top, 4);
        QCOMPARE(band.Objects.at(1).Top, 4 + band.Objects.at(0).Height + 2);
        QCOMPARE(band.Objects.at(1).Left, 4);
    }

    // ---- small dialogs ----

    void smallDialogs()
    {
        auto ds = sampleDataset();
        TWizardContext c = context(ds.get());
        TFWizLab lab({ "A", "B", "C" });
        // From A, B, C this takes B. A and C remain, so entry 0 is A, and then entry 0 is C; the
        // chosen list reads B, A, C.
        lab.moveRight(1);
        lab.moveRight(0);
        lab.moveRight(0);
        QCOMPARE(lab.chosen(), QStringList({ "B", "A", "C" }));
        // Takes the entry at position 2, C, to the front and leaves the order of the others as it
        // was.
        lab.lbChosen->moveEntry(2, 0);
        QCOMPARE(lab.chosen(), QStringList({ "C", "B", "A" }));
        lab.moveLeft(0);
        // All three had been moved over, so the entry put back is the first one offered.
        QCOMPARE(lab.lbOffered->item(0)->text(), QStringLiteral("C"));

        m_onDialog = [](QDialog &d) {
            auto *m = qobject_cast<TFhelpMask *>(&d);
            m->lbSamples->setCurrentRow(8);
            return int(QDialog::Accepted);
        };
        // The result is optional: a chosen sample comes back as text and Cancel as no value at
        // all, so the caller can tell a cancelled dialog from a mask.
        QCOMPARE(
            TFhelpMask::chooseSample(c, nullptr), std::optional<QString>(QStringLiteral("Yes;No")));
        QCOMPARE(TFhelpMask::samples().size(), 10);
        QCOMPARE(TFhelpMask::samples().at(1),
            QStringLiteral("\"$ \"#,###,##0.00;\"($ \"#,###,##0.00\")\""));
        m_onDialog = nullptr;
        QVERIFY(!TFhelpMask::chooseSample(c, nullptr));

        TF_InputGroup g(c);
        g.setup(QStringLiteral("G"), QStringLiteral("CustNo"), { "OrderNo", "CustNo" }, false);
        QCOMPARE(g.lbAvailable->currentItem()->text(), QStringLiteral("CustNo"));
        QCOMPARE(g.lDetected->text(), QStringLiteral("No group field detected"));
        // The click goes to the viewport because that is the widget of a list that receives the
        // mouse. The point is taken from the item's rectangle, so it does not depend on font or
        // style.
        QTest::mouseClick(g.lbAvailable->viewport(), Qt::LeftButton, {},
            g.lbAvailable->visualItemRect(g.lbAvailable->item(0)).center());
        QCOMPARE(g.eGroupField->text(), QStringLiteral("OrderNo"));

        // An expression group goes to the builder, prompted with the group's name.
        QString prompt;
        m_onDialog = [&prompt](QDialog &d) {
            auto *b = qobject_cast<TVRR_QRExprBuilder *>(&d);
            prompt = b->prompt();
            // append() keeps what the builder opened with. The result "CustNo + 1" therefore also
            // shows that the present condition was passed in.
            b->append(QStringLiteral(" + 1"));
            return int(QDialog::Accepted);
        };
        QCOMPARE(TF_InputGroup::groupCondition(
                     c, QStringLiteral("G"), QStringLiteral("CustNo"), false, {}, true, nullptr),
            QStringLiteral("CustNo + 1"));
        QCOMPARE(prompt, QStringLiteral("G Expression"));
    }

    // ---- preview ----

    void previewShowsOnePageAtATime()
    {
        // Enough rows for more than 20 pages, so that a preview which lays out everything at once
        // can be told from one that does not.
        auto ds = sampleDataset(3000);
        TVRReportDefinition def(m_measure);
        def.attachDataset(ds.get());
        TQuickRep report;
        // Declared before the preview, so it is destroyed after it and the report keeps its
        // content for as long as the window can ask for pages.
        ReportGenerator::Generated generated(def, report, ReportGenerator::Layout::List);
        TF_VRRPreview p(report, m_prompt);
        QCOMPARE(p.currentPage(), 1);
        QVERIFY(!p.complete());
        // Opening lays out just the beginning of the report: fewer than 20 pages are known, while
        // the whole has more than 20.
        QVERIFY(p.knownPages() < 20);
        QVERIFY(!p.sbPrior->isEnabled() && p.sbNext->isEnabled());
        p.nextPage();
        QCOMPARE(p.currentPage(), 2);
        // The last page can be known only after everything has been laid out, so this also
        // completes the report.
        p.lastPage();
        QVERIFY(p.complete());
        const int last = p.currentPage();
        QVERIFY(last > 20);
        QVERIFY(!p.sbNext->isEnabled());
        // A page beyond the end is refused with false, and the page shown stays.
        QVERIFY(!p.showPage(last + 1));
        QCOMPARE(p.currentPage(), last);
        p.firstPage();
        QCOMPARE(p.sePage->value(), 1);
        p.setZoomPercent(200);
        const QSize big = p.PageView->size();
        p.setZoomPercent(50);
        // 200 percent is four times 50 percent. Both widths are divided by 100 so that a few
        // pixels of rounding need not make the comparison fail.
        QCOMPARE(p.PageView->size().width() * 4 / 100, big.width() / 100);

        const QString pdf = m_dir.filePath(QStringLiteral("preview.pdf"));
        m_prompt.files.enqueue({ pdf });
        QVERIFY(p.saveAsPdf());
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // The component's checks come before any window, and show their message.
    void wizardRefusesAnEmptyDataset()
    {
        auto ds = sampleDataset(0);
        TVRReport component;
        component.Dataset = ds.get();
        TWizardContext c = context(ds.get());
        int windows = 0;
        // Counts any dialog at all: the dataset has to be checked before the first window is run.
        c.run = [&windows](QDialog &) {
            ++windows;
            return int(QDialog::Accepted);
        };
        runReportWizard(component, c, nullptr);
        QCOMPARE(windows, 0);
        QCOMPARE(
            m_prompt.messages(), QStringList { QStringLiteral("There is no record to print !") });

        // With records: the window opens, and its definition comes back as LastReport.
        auto full = sampleDataset();
        component.Dataset = full.get();
        // The component and the context each hold the dataset, and both must be changed to the one
        // with records.
        c.dataset = full.get();
        c.run = [&windows](QDialog &d) {
            if (auto *w = qobject_cast<TF_VRReport *>(&d)) {
                ++windows;
                w->addGroup();
            }
            return int(QDialog::Accepted);
        };
        runReportWizard(component, c, nullptr);
        QCOMPARE(windows, 1);
        // The group was added in the window and not in the component, so finding its name here
        // shows that the definition was written back.
        QVERIFY(component.LastReport.join(u'\n').contains(QStringLiteral("Group  1")));
    }

    // ---- the whole run ----

    // From the result window on ORDERS: a group on CustNo with a footer sum built in the
    // expression builder, a field placed in the band editor, preview, save, reload, print.
    void scriptedRunFromTheResultWindow()
    {
        // The end of the test reads the printed PDF back as text, which needs this tool.
        REQUIRE_POPPLER("pdftotext");
        std::unique_ptr<TEngineSession> session = ReportFixture::demoSession(m_prompt);
        std::unique_ptr<TDataset> orders = session->openQuery(QStringLiteral("SQLDEMO"),
            { QStringLiteral("SELECT \"OrderNo\", \"CustNo\", \"AmountPaid\" FROM ORDERS "
                             "ORDER BY \"CustNo\", \"OrderNo\"") });
        // The result window takes over the cursor, so orders is empty from here on and the rows
        // are read through the window's view.
        TFViewtable result(std::move(orders), TFViewtable::kSqlCaption, m_prompt);
        const QString vrr = m_dir.filePath(QStringLiteral("run.VRR"));
        const QString pdf = m_dir.filePath(QStringLiteral("run.pdf"));
        int previewPages = 0;
        bool reloaded = false;
        int printed = 0;
        // These results are gathered inside the callbacks and checked at the end. A failed QVERIFY
        // in a lambda leaves just that lambda, so the test function needs values of its own to
        // judge by.
        int gridRows = 0;

        // The wizard's own steps, run once its window is up.
        auto drive = [&](TF_VRReport &w) {
            gridRows = w.DBGrid1->model()->rowCount();
            w.showEditPages(true);
            w.addGroup();
            // The condition from the group condition window.
            m_onDialog = [](QDialog &d) {
                auto *g = qobject_cast<TF_InputGroup *>(&d);
                g->eGroupField->setText(QStringLiteral("CustNo"));
                return int(QDialog::Accepted);
            };
            w.sbGroupCond->click();
            w.cbHasFooter->click();
            // The footer: a label and the sum, built in the expression builder.
            m_onDialog = [&](QDialog &d) {
                auto *e = qobject_cast<TF_BandEdit *>(&d);
                e->addObject(1, QPoint(4, 4));
                e->eCaption->setText(QStringLiteral("Customer total"));
                // setText() does not emit textEdited, so the signal is sent by hand for the
                // caption to reach the object.
                Q_EMIT e->eCaption->textEdited(QStringLiteral("Customer total"));
                e->addObject(4, QPoint(300, 4));
                // The sum starts again after each footer. Otherwise it would run on from customer
                // to customer and not match the totals queried at the end.
                e->cbResetAfterPrint->click();
                // The builder drives a nested builder for SUM's argument.
                m_onDialog = [](QDialog &d2) {
                    auto *b = qobject_cast<TVRR_QRExprBuilder *>(&d2);
                    // One answer serves both levels and tells them apart by the prompt. The outer
                    // builder picks SUM, which opens the nested one with a prompt starting "SUM(",
                    // and that one adds the field.
                    if (b->prompt().startsWith(QLatin1String("SUM("))) {
                        b->lbFields->setCurrentItem(
                            b->lbFields->findItems(QStringLiteral("AmountPaid"), Qt::MatchExactly)
                                .first());
                        b->bAddField->click();
                        return int(QDialog::Accepted);
                    }
                    const QList<TQRFunctionEntry> &listed = b->listedFunctions();
                    for (int i = 0; i < listed.size(); ++i) {
                        if (listed.at(i).name == QLatin1String("SUM"))
                            b->lbFunctions->setCurrentRow(i);
                    }
                    b->bAddFunction->click();
                    return int(QDialog::Accepted);
                };
                // Opens the outer builder, so the answer for it has to be in place by now.
                e->sbExpr->click();
                e->eMask->setText(QStringLiteral("#,##0.00"));
                return int(QDialog::Accepted);
            };
            w.bEditFooter->click();
            // Refers to the group inside the definition and is valid until deleteGroup() below.
            TVRReportGroup &group = w.definition().groups().at(0);
            QCOMPARE(group.Footer.Objects.count(), 2);
            QCOMPARE(group.Footer.Objects.at(1).Expression,
                QStringLiteral("SUM(VRReportData.AmountPaid)"));

            // The preview.
            m_onDialog = [&](QDialog &d) {
                auto *p = qobject_cast<TF_VRRPreview *>(&d);
                // Going to the last page lays out the whole report, so the current page is then
                // the number of pages.
                p->lastPage();
                previewPages = p->currentPage();
                return int(QDialog::Accepted);
            };
            w.preview();
            QVERIFY(w.report().isClear());

            m_prompt.files.enqueue({ vrr });
            QVERIFY(w.saveReport());
            // The group is deleted after saving, so if it is there again it must have come from
            // the file.
            w.definition().deleteGroup(0);
            // The definition was changed behind the window's back, so its lists have to be filled
            // again.
            w.refreshAll();
            m_prompt.files.enqueue({ vrr });
            QVERIFY(w.openReport());
            reloaded = w.lbGroups->count() == 1
                && w.definition().groups().at(0).Condition == QLatin1String("CustNo");

            // Printing: the print dialog's printer writes the PDF.
            m_onDialog = [&](QDialog &d) {
                // The dialog is not shown; its printer is set to write a PDF and the dialog counts
                // as accepted, so print() goes through its normal steps.
                auto *dialog = qobject_cast<QPrintDialog *>(&d);
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(pdf);
                return int(QDialog::Accepted);
            };
            printed = w.print();
        };

        TBrowseWizards wizards;
        // Runs when the report button of the result window is clicked. The component and the
        // context can be local because runReportWizard() returns after the window is done.
        wizards.reportData = [&](TDataset &dataset, const QStringList &, QWidget *parent) {
            TVRReport component;
            component.Dataset = &dataset;
            TWizardContext c = context(&dataset);
            // Replaces the context's runner: the wizard window itself is driven and accepted,
            // while the dialogs it opens in turn go to m_onDialog.
            c.run = [&](QDialog &d) {
                if (auto *w = qobject_cast<TF_VRReport *>(&d)) {
                    drive(*w);
                    return int(QDialog::Accepted);
                }
                return m_onDialog ? m_onDialog(d) : int(QDialog::Rejected);
            };
            runReportWizard(component, c, parent);
        };
        result.setWizards(wizards);
        QVERIFY(result.sbReport->isVisibleTo(&result));
        // Count and first cell are noted before the click, to be compared once the wizard has read
        // the data.
        const int hostRows = result.view()->rowCount();
        const QString hostFirst = result.view()->displayText(0, 0);
        result.sbReport->click();
        // The wizard read a cursor of its own: the result window's rows are as they were.
        QVERIFY(gridRows > 0);
        QCOMPARE(result.view()->rowCount(), hostRows);
        QCOMPARE(result.view()->displayText(0, 0), hostFirst);
        // Goes to the end of the result so that the count covers all of its rows and not just
        // those read so far.
        QVERIFY(result.view()->last());
        QCOMPARE(result.view()->rowCount(), 200); // every order once
        QVERIFY2(m_prompt.messages().isEmpty(), qPrintable(m_prompt.messages().join(u'\n')));
        QVERIFY(previewPages > 1);
        QVERIFY(reloaded);
        // print() returns the pages printed, which must agree with the pages the preview found for
        // the same report.
        QCOMPARE(printed, previewPages);

        const QString text = ReportFixture::pdfPages(pdf).join(u'\n');
        // The expected totals come from the database and not from the report, so the two ways of
        // adding up check each other.
        auto sums = session->openQuery(QStringLiteral("SQLDEMO"),
            { QStringLiteral("SELECT \"CustNo\", SUM(\"AmountPaid\") FROM ORDERS GROUP BY "
                             "\"CustNo\" ORDER BY \"CustNo\"") });
        int groups = 0;
        for (; !sums->eof(); sums->next(), ++groups) {
            // English notation matches the mask "#,##0.00" set on the footer: 1234.5 is searched
            // for as "1,234.50".
            const QString sum = QLocale(QLocale::English).toString(sums->asFloat(1), 'f', 2);
            // The space between label and sum may vary in the extracted text, and escaping keeps
            // the point in the number from matching any character.
            QVERIFY2(text.contains(QRegularExpression(
                         QStringLiteral("Customer total\\s+") + QRegularExpression::escape(sum))),
                qPrintable(sum));
        }
        // Without this the loop could pass with nothing compared; more than one group also shows
        // that the report was really split by customer.
        QVERIFY(groups > 1);
    }
};

// Makes a QApplication and runs the private slots as tests. The class is declared in this source
// file, so its generated moc code has to be included at the end.
QTEST_MAIN(TestReportWizard)
#include "tst_reportwizard.moc"
