// The model property dialogs as the window opens them: logical field names, View Join, the
// visual properties of a shape and the calculated fields, with their mode and lock rules.
#include "dialogscript.h"
#include "modeler/diagramview.h"
#include "modeler/fdefuflds.h"
#include "modeler/fshprop.h"
#include "modeler/fuseroptions.h"
#include "modeler/fviewfldnames.h"
#include "modeler/fviewjoin.h"
#include "modeler/fwhere.h"
#include "modeler/joinbrowser.h"
#include "modeler/nxtblsh.h"
#include "modeler/panelcanvas.h"
#include "modeler/radiogroup.h"
#include "modelerfixture.h"
#include "support/langserver.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Closes the dialog as its OK would and returns the result code, which a script step has to hand
// back as its own value.
int accept(QDialog &d)
{
    d.accept();
    return d.result();
}

// The cancelling counterpart of accept(). The code is 0, the same value an open dialog reports, so
// tests that mean "still open" also check what the dialog did.
int reject(QDialog &d)
{
    d.reject();
    return d.result();
}

// A window and the dialog script its runner plays.
struct Window
{
    // Declaration order matters: w is built from f.environment(), so the fixture must come first.
    // Destruction runs the other way, so the window goes before the script and the fixture.
    ModelerFixture f;
    DialogScript script;
    TFDataModeler w { f.environment() };

    // The runner is installed before a test can open anything, so dialogs the window starts are
    // played by the steps queued in script and do not wait for a user.
    Window() { w.setDialogRunner(script.runner()); }
    TDataModel &model() { return w.model(); }
    TTableMem *add(const QString &name, const QList<TFieldDef> &defs)
    {
        return model().AddTableFromDefs(QStringLiteral("DEMO"), name, defs);
    }
    // A shape-menu entry on the table's shape.
    void shapeMenu(TTableMem *t, const char *entry)
    {
        // preparePopup() has to come first, because the menu action itself carries no table: it
        // works on the shape the popup was prepared for. The triggered dialog has been played by
        // the time this returns, so callers check script.done() right afterwards.
        w.diagram().preparePopup(w.diagram().shapeOf(t));
        w.diagram().shapeAction(QLatin1String(entry))->trigger();
    }
};

// Tests address these fields by index (0 ITEMNO, 1 SIZE, 2 PRICE) and spell out the resulting
// shape lines, so a change of order or type breaks expectations in many of them.
const QList<TFieldDef> kItems {
    { QStringLiteral("ITEMNO"), ftInteger, 0 },
    { QStringLiteral("SIZE"), ftInteger, 0 },
    { QStringLiteral("PRICE"), ftCurrency, 0 },
};

// Joins from one table to one table each, visible ('v') or with a hidden table ('h').
struct JoinRow
{
    // The prompt is declared before the model because the model's initializer uses it.
    ScriptedPrompt prompt;
    TDataModel model { prompt };

    explicit JoinRow(const QString &pattern)
    {
        TTableMem *left = model.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("L"), kItems);
        for (QChar c : pattern) {
            // The name is made from the table count before the call, so with L already present the
            // right tables become R1, R2 and so on, without duplicates.
            TTableMem *right = model.AddTableFromDefs(QStringLiteral("DEMO"),
                QStringLiteral("R") + QString::number(model.Tables.size()), kItems);
            // One join is added per pattern letter, so the letter's position is also the join's
            // index: "vhv" gives joins 0 and 2 visible and join 1 hidden.
            model.AddJoin(left, 0, right, 0);
            // The flag is set only once the join exists. The join stays in the list and counts as
            // hidden through its table.
            right->Visible = c == u'v';
        }
    }
};

} // namespace

// Qt Test runs the private slots in the order declared and feeds a test from the slot of the same
// name ending in _data. Each test builds its own model or window, so none relies on what an
// earlier one left behind.
class TestModelProps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldNamesCheckOnlyWhatWasEdited();
    void fieldNamesRefuseReservedWords();
    void fieldNamesNeedFields();
    void joinBrowsing_data();
    void joinBrowsing();
    void joinDialogOpensOnTheJoinClicked();
    void deleteShowsTheFirstVisibleJoin();
    void deletingTheOnlyJoinClosesTheDialog();
    void joinDialogReadOnlyOutsideDesign_data();
    void joinDialogReadOnlyOutsideDesign();
    void applyToAll_data();
    void applyToAll();
    void setAsDefaultReachesTheSettingsFile();
    void calcFieldControls_data();
    void calcFieldControls();
    void calcFieldAddOpensAnEmptyEditor();
    void calcFieldListActionsNeedASelection();
    void calcFieldDeleteFollowsTheMode();
    void radioItemsFollowTheLanguage_data();
    void radioItemsFollowTheLanguage();
    void optionsTabTitlesFollowTheLanguage();
};

void TestModelProps::fieldNamesCheckOnlyWhatWasEdited()
{
    Window x;
    TTableMem *t = x.add(QStringLiteral("ITEMS"), kItems);
    // With this on, the shape's lines are expected to carry logical names, which is how the rename
    // becomes visible in lineTexts() below.
    x.model().ShowLogicalFN = true;
    // PRICE is put in the query before it is renamed, to check that an existing column follows the
    // new name. Field indexes start at 0, but the column is read back as column(1).
    x.model().Query.AddFieldColumn(t, 2);
    x.script.then<TFViewFldNames>([](TFViewFldNames &d) {
        // A failing QCOMPARE or QVERIFY leaves its function with a bare return, which does not
        // compile in a step that returns int. The inner void lambda takes that return, and the
        // step still ends by giving the runner a result. The other steps use the same pattern.
        [&] {
            QCOMPARE(d.lbLocalAlias->text(), QStringLiteral("T1"));
            QCOMPARE(d.lbLogicalName->text(), QStringLiteral("DEMO:ITEMS"));
            QCOMPARE(d.names().data(d.names().index(1, 2), Qt::DisplayRole).toString(),
                QStringLiteral("yes"));
        }();
        // The outer blanks are dropped and the inner one becomes an underscore, so " Unit price "
        // is stored as "Unit_price".
        d.names().setLogicalName(2, QStringLiteral(" Unit price "));
        // A double click on "Vbl" hides the field.
        d.cellDoubleClicked(0, 2);
        d.cellDoubleClicked(1, 0); // the physical name is shown only
        d.okClicked();
        return d.result();
    });
    x.shapeMenu(t, "Logicalfieldnames1");
    QVERIFY(x.script.done());
    // SIZE was not touched: it is no "#BADNAME#", and no message was shown.
    QCOMPARE(t->LogicalFieldNames, (QStringList { "ITEMNO", "SIZE", "Unit_price" }));
    QCOMPARE(t->FieldHidden, (QList<bool> { true, false, false }));
    // The hidden ITEMNO has no line on the shape, so three fields give two lines.
    QCOMPARE(t->Shape.lineTexts(), (QStringList { "SIZE|Int32|01", "Unit_price|$|01" }));
    QCOMPARE(x.model().Query.column(1).FieldName, QStringLiteral("Unit_price"));
    QVERIFY(x.f.prompt.messages().isEmpty());
}

void TestModelProps::fieldNamesRefuseReservedWords()
{
    Window x;
    TTableMem *t = x.add(QStringLiteral("ITEMS"), kItems);
    x.script.then<TFViewFldNames>([&](TFViewFldNames &d) {
        // The lower case spelling is deliberate: the reserved word is recognised whatever its
        // case, and the message quotes it as typed.
        d.names().setLogicalName(0, QStringLiteral("from"));
        d.okClicked();
        [&] {
            QCOMPARE(x.f.prompt.messages(), QStringList { "\"from\" is a SQL reserved word !" });
            QCOMPARE(d.names().rows().at(0).logical, QStringLiteral("#BADNAME#"));
            QCOMPARE(d.result(), 0); // still open, to be corrected
            // A second OK without a correction must not get through either: the row now holds the
            // "#BADNAME#" mark, and the dialog stays open until the name is replaced.
            d.okClicked();
            QCOMPARE(d.result(), 0);
            d.names().setLogicalName(0, QStringLiteral("Item no"));
            d.okClicked();
        }();
        return d.result();
    });
    x.shapeMenu(t, "Logicalfieldnames1");
    QVERIFY(x.script.done());
    QCOMPARE(t->LogicalFieldNames.at(0), QStringLiteral("Item_no"));
}

void TestModelProps::fieldNamesNeedFields()
{
    Window x;
    TTableMem *t = x.add(QStringLiteral("EMPTY"), {});
    // No step is queued, because a table without fields should end in a message before a dialog is
    // created. An empty script.shown proves that none was opened.
    x.shapeMenu(t, "Logicalfieldnames1");
    QVERIFY(x.script.shown.isEmpty());
    QCOMPARE(x.f.prompt.messages(), QStringList { "No field to edit !" });
}

void TestModelProps::joinBrowsing_data()
{
    QTest::addColumn<QString>("joins");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("moves"); // n next, p previous, a digit shows that join
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("markedHidden");

    // The start and shown columns are join indexes and match letter positions in the pattern. In
    // this row next from 2, the last of "vvv", comes round to 0.
    QTest::addRow("next on the last wraps to the first") << "vvv" << 2 << "n" << 0 << false;
    QTest::addRow("next passes a hidden join") << "vhv" << 0 << "n" << 2 << false;
    QTest::addRow("next on the last visible wraps past hidden ones")
        << "vvhh" << 1 << "n" << 0 << false;
    QTest::addRow("previous passes a hidden join") << "vhv" << 2 << "p" << 0 << false;
    QTest::addRow("previous on the first wraps to the last") << "vvhv" << 0 << "p" << 3 << false;
    QTest::addRow("hidden join above the one shown: searched upwards")
        << "vhvv" << 0 << "1" << 2 << false;
    QTest::addRow("hidden join below the one shown: searched downwards")
        << "vvhv" << 3 << "2" << 1 << false;
    // With nothing visible to settle on, the search must end instead of circling: next from 0 in
    // "hh" gives 1 and reports it as hidden.
    QTest::addRow("only hidden joins: the one asked for, marked") << "hh" << 0 << "n" << 1 << true;
    QTest::addRow("the join shown is not shown again") << "vv" << 1 << "1" << 1 << false;
    QTest::addRow("out of range is ignored") << "vv" << 1 << "5" << 1 << false;
    QTest::addRow("one join stays") << "v" << 0 << "nnp" << 0 << false;
}

void TestModelProps::joinBrowsing()
{
    QFETCH(QString, joins);
    QFETCH(int, start);
    QFETCH(QString, moves);
    QFETCH(int, shown);
    QFETCH(bool, markedHidden);
    JoinRow row(joins);
    TJoinBrowser browser(row.model);
    // show() succeeds for the start position in each row, including "hh", where the join asked for
    // is itself hidden.
    QVERIFY(browser.show(start));
    // Moves are played one by one on the same browser, so "nnp" on a single join also checks that
    // repeated moves do not lose it.
    for (QChar m : moves) {
        if (m == u'n')
            browser.next();
        else if (m == u'p')
            browser.previous();
        else
            browser.show(m.digitValue());
    }
    QCOMPARE(browser.shownIndex(), shown);
    QCOMPARE(browser.shownIsHidden(), markedHidden);
}

void TestModelProps::joinDialogOpensOnTheJoinClicked()
{
    Window x;
    TTableMem *a = x.add(QStringLiteral("ITEMS"), kItems);
    TTableMem *b = x.add(QStringLiteral("STOCK"), kItems);
    // Two joins between the same tables, so the test can tell whether the dialog opened on the one
    // clicked or simply on the first.
    x.model().AddJoin(a, 0, b, 0);
    x.model().AddJoin(a, 1, b, 1);
    // Only the right-hand field gets a logical name. The dialog has to show it as Stock_size,
    // while JoinText() below still uses the physical SIZE.
    x.model().SetLogicalFieldName(b, 1, QStringLiteral("Stock size"));
    x.script.then<TFViewJoin>([&](TFViewJoin &d) {
        [&] {
            QCOMPARE(d.browser().shownIndex(), 1);
            // findChildren() returns the labels in child order, so at(0) depends on the alias
            // label being the first one created in the group box.
            QCOMPARE(d.GroupBox2->findChildren<QLabel *>().at(0)->text(), QStringLiteral("T2"));
            QVERIFY(d.GroupBox2->findChildren<QLabel *>().at(0)->font().bold());
            QVERIFY(d.findChild<QLabel *>(QString(), Qt::FindChildrenRecursively));
            QStringList to;
            for (const QLabel *l : d.GroupBox2->findChildren<QLabel *>())
                to << l->text();
            QVERIFY2(to.contains(QStringLiteral("Stock_size")), qPrintable(to.join(u',')));
            // isVisibleTo() tells whether the panel would show if the dialog did, so the check
            // holds even when the dialog is not on screen.
            QVERIFY(!d.Panel1->isVisibleTo(&d));
            // The button's position in the group is the value stored: item 2 gives JoinKind 2, and
            // item 5 gives JoinOperator 5, written as "<>" in the join text.
            d.rgJoinType->item(2)->click();
            d.rgJoinTest->item(5)->click();
        }();
        return accept(d);
    });
    // The hit points must be up to date before they are read, since the click is aimed at the
    // middle between HitStart and HitEnd of the second join.
    x.w.diagram().updateHitPoints();
    const TJoinObject &j = *x.model().Joins.at(1);
    QTest::mouseDClick(x.w.diagram().panel(), Qt::LeftButton, {}, (j.HitStart + j.HitEnd) / 2);
    QVERIFY(x.script.done());
    QCOMPARE(j.JoinKind, 2);
    QCOMPARE(j.JoinOperator, 5);
    QCOMPARE(x.model().JoinText(j), QStringLiteral("SIZE<>SIZE"));
    // The first join keeps its kind, which shows that the clicks edited only the join on display.
    QCOMPARE(x.model().Joins.at(0)->JoinKind, 0);
}

void TestModelProps::deleteShowsTheFirstVisibleJoin()
{
    // After a delete the dialog used to keep the freed join's index as "shown", so showing join
    // 0 was skipped and its buttons edited a join nobody saw.
    JoinRow row(QStringLiteral("vhvv"));
    TFViewJoin d(row.model, TModelerSettings(), ztmm_full);
    d.showJoin(0);
    // Deleting join 0 of "vhvv" leaves "hvv". Index 0 is now a hidden join, so the dialog has to
    // move on to index 1.
    d.deleteClicked();
    QCOMPARE(row.model.Joins.size(), size_t(3));
    QCOMPARE(d.result(), 0);
    const TJoinObject *first = row.model.Joins.at(1).get(); // the first visible one
    QCOMPARE(d.browser().shown(), first);
    QVERIFY(!d.browser().shownIsHidden());
    // The click must reach the join on display. Checking the hidden join 0 as well catches an edit
    // that went to a stale index.
    d.rgJoinType->item(1)->click();
    QCOMPARE(first->JoinKind, 1);
    QCOMPARE(row.model.Joins.at(0)->JoinKind, 0);

    // Deletes the last join this time. The pointer in first stays valid, because the list holds
    // joins by pointer and only another entry is removed.
    d.showJoin(2);
    d.deleteClicked();
    QCOMPARE(d.browser().shown(), first);
}

void TestModelProps::deletingTheOnlyJoinClosesTheDialog()
{
    Window x;
    TTableMem *a = x.add(QStringLiteral("ITEMS"), kItems);
    TTableMem *b = x.add(QStringLiteral("STOCK"), kItems);
    x.model().AddJoin(a, 0, b, 0);
    // The outcome is noted inside the step, because the dialog cannot be asked for its result once
    // viewJoin() has returned.
    bool closed = false;
    x.script.then<TFViewJoin>([&](TFViewJoin &d) {
        d.sbDelete->click();
        closed = d.result() == QDialog::Accepted;
        return d.result();
    });
    x.w.viewJoin(x.model().Joins.front().get());
    QVERIFY(x.script.done());
    QVERIFY(closed);
    QVERIFY(x.model().Joins.empty());

    // Nothing left to inspect.
    x.w.viewJoin(nullptr);
    // The count is still 1 from the first call, so the call with a null join gave the message
    // without opening a second dialog.
    QCOMPARE(x.script.shown.size(), 1);
    QCOMPARE(x.f.prompt.messages(), QStringList { "No join to inspect !" });
}

void TestModelProps::joinDialogReadOnlyOutsideDesign_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("editable");
    QTest::addRow("full") << int(ztmm_full) << true;
    QTest::addRow("design") << int(ztmm_design) << true;
    QTest::addRow("user") << int(ztmm_user) << false;
    QTest::addRow("display") << int(ztmm_display) << false;
}

void TestModelProps::joinDialogReadOnlyOutsideDesign()
{
    QFETCH(int, mode);
    QFETCH(bool, editable);
    JoinRow row(QStringLiteral("v"));
    TFViewJoin d(row.model, TModelerSettings(), TVRZTMainMode(mode));
    d.showJoin(0);
    QCOMPARE(d.rgJoinType->isEnabled(), editable);
    QCOMPARE(d.rgJoinTest->isEnabled(), editable);
    QCOMPARE(d.sbDelete->isEnabled(), editable);
    // Called directly, because a disabled button would swallow a click. The handler itself must
    // respect the mode: the single join goes in full and design mode and stays in user and display
    // mode.
    d.deleteClicked();
    QCOMPARE(row.model.Joins.size(), size_t(editable ? 0 : 1));
}

void TestModelProps::applyToAll_data()
{
    // The last step decides: "ow" ends with a manual width, so the other shapes keep their size,
    // while "wo" ends with optimize, so they are fitted.
    QTest::addColumn<QString>("steps"); // o optimize, w move the width
    QTest::addColumn<bool>("othersFitted");
    QTest::addRow("style only") << "" << false;
    QTest::addRow("optimized: the others are fitted too") << "o" << true;
    QTest::addRow("width moved after optimizing") << "ow" << false;
    QTest::addRow("optimized after moving the width") << "wo" << true;
}

void TestModelProps::applyToAll()
{
    QFETCH(QString, steps);
    QFETCH(bool, othersFitted);
    Window x;
    TTableMem *a = x.add(QStringLiteral("ITEMS"), kItems);
    TTableMem *b = x.add(QStringLiteral("STOCK"), kItems);
    TTableMem *hidden = x.add(QStringLiteral("OLD"), kItems);
    x.model().HideTable(hidden);
    TNXTblSh *other = x.w.diagram().shapeOf(b);
    // A size unlike the natural one, so that a shape left alone and a shape fitted to its text can
    // be told apart.
    other->setBounds(other->Top(), other->left(), 300, 250);
    // A copy, not a reference, taken before the dialog runs. Comparing with it at the end shows
    // that "apply to all" passes over hidden tables.
    const TShapeLook hiddenBefore = hidden->Shape;
    const FontDesc big { QStringLiteral("Courier New"), 14, Colors::clBlack, true };

    x.script.then<TF_ShProp>([&](TF_ShProp &d) {
        [&] { QCOMPARE(d.Edit1->text(), QStringLiteral("DEMO:ITEMS")); }();
        // Answers are queued before the click that asks for them, because the picker takes its
        // answer while the click is being handled.
        x.f.prompt.colors.enqueue(Colors::clLime);
        d.sbCaptionColor->click();
        x.f.prompt.fonts.enqueue(big);
        d.sbFieldsFont->click();
        d.TrackBar3->setValue(3);
        d.rgRounded->item(1)->click();
        d.rgAlignment->item(0)->click();
        for (QChar s : steps) {
            if (s == u'o')
                d.sbOptimize->click();
            else
                d.TrackBar1->setValue(d.TrackBar1->value() + 20);
        }
        d.sbApplyAll->click();
        return accept(d);
    });
    x.shapeMenu(a, "Visualproperties1");
    QVERIFY(x.script.done());

    const TShapeLook &look = b->Shape;
    QCOMPARE(look.CaptionColor, Colors::clLime);
    QCOMPARE(look.linesFont, big);
    QCOMPARE(look.penWidth, 3);
    QVERIFY(!look.Rounded);
    QCOMPARE(look.Alignment, int(sa_Left));
    // The natural size is read after the dialog, when the larger font is already in place. An
    // earlier value would not match the fitted shape.
    const QSize fitted = other->naturalSize();
    QCOMPARE(other->size(), othersFitted ? fitted : QSize(300, 250));
    // The look kept in the model must agree with the widget's size, whether or not the shape was
    // fitted.
    QCOMPARE(QSize(look.width, look.height), other->size());
    QCOMPARE(hidden->Shape, hiddenBefore);
}

void TestModelProps::setAsDefaultReachesTheSettingsFile()
{
    Window x;
    TTableMem *a = x.add(QStringLiteral("ITEMS"), kItems);
    const FontDesc title { QStringLiteral("Courier New"), 11, Colors::clYellow, true, true };
    x.script.then<TF_ShProp>([&](TF_ShProp &d) {
        // Visibility is checked relative to the dialog. The default mode offers the button, and
        // the end of this test checks that user mode does not.
        [&] { QVERIFY(d.sbSetDefault->isVisibleTo(&d)); }();
        x.f.prompt.fonts.enqueue(title);
        d.sbCaptionFont->click();
        x.f.prompt.colors.enqueue(Colors::clMaroon);
        d.sbFieldsColor->click();
        x.f.prompt.colors.enqueue(Colors::clGreen);
        d.sbTypesColor->click();
        d.TrackBar3->setValue(2);
        d.rgAlignment->item(1)->click();
        d.sbSetDefault->click();
        return accept(d);
    });
    x.shapeMenu(a, "Visualproperties1");
    QVERIFY(x.script.done());
    // Not written yet: the settings are saved on exit, the toolbar switch or the options' OK.
    QVERIFY(!QFile::exists(x.f.path(TSettingsFile::kDefaultName)));
    QVERIFY(x.w.writeSettings());
    // Reads into fresh settings through a separate TSettingsFile, so the values can only come from
    // the file and not from the window's memory.
    TModelerSettings read;
    TSettingsFile(x.f.environment().folders).ReadSettings(read);
    QCOMPARE(read.TitleFont, title);
    QCOMPARE(read.LinesBKColor, Colors::clMaroon);
    QCOMPARE(read.Alternate1, Colors::clGreen);
    QCOMPARE(read.PenWidth, 2);
    QCOMPARE(read.TitleAlignment, int(sa_Right));
    // The caption colour was not touched in the dialog, so it must come back as the built-in
    // default.
    QCOMPARE(read.CaptionBKColor, TModelerSettings().CaptionBKColor);
    // And new shapes take it.
    TTableMem *b = x.add(QStringLiteral("STOCK"), kItems);
    QCOMPARE(b->Shape.captionFont, title);
    QCOMPARE(b->Shape.brushColor, Colors::clMaroon);

    // Outside full and design modes the defaults are not offered.
    x.w.setMainMode(ztmm_user);
    x.script.then<TF_ShProp>([](TF_ShProp &d) {
        [&] { QVERIFY(!d.sbSetDefault->isVisibleTo(&d)); }();
        return accept(d);
    });
    x.shapeMenu(a, "Visualproperties1");
    QVERIFY(x.script.done());
}

void TestModelProps::calcFieldControls_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<bool>("addDelete"); // add and delete buttons, attachment box
    QTest::addColumn<bool>("nameAndFormula"); // name edit, "..." button, formula edit
    QTest::addColumn<bool>("warning"); // on the model field

    // The expected lists are alphabetical, while the test creates the fields as Query, Model,
    // Hidden. "Hidden" belongs to a hidden table and is offered only in full and design mode.
    const QStringList all { "Hidden", "Model", "Query" };
    const QStringList shown { "Model", "Query" };
    QTest::addRow("full") << int(ztmm_full) << false << all << true << true << false;
    QTest::addRow("design") << int(ztmm_design) << false << all << true << true << false;
    QTest::addRow("user") << int(ztmm_user) << false << shown << true << true << true;
    QTest::addRow("user, locked") << int(ztmm_user) << true << shown << false << false << true;
    QTest::addRow("display") << int(ztmm_display) << false << shown << false << true << true;
}

void TestModelProps::calcFieldControls()
{
    QFETCH(int, mode);
    QFETCH(bool, locked);
    QFETCH(QStringList, offered);
    QFETCH(bool, addDelete);
    QFETCH(bool, nameAndFormula);
    QFETCH(bool, warning);
    ScriptedPrompt prompt;
    TDataModel m(prompt);
    TTableMem *a = m.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("ITEMS"), kItems);
    TTableMem *old = m.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("OLD"), kItems);
    m.CreateUserField(QStringLiteral("Query"))->QueryOnly = true;
    m.CreateUserField(QStringLiteral("Model"))->AttachedTable = a;
    m.CreateUserField(QStringLiteral("Hidden"))->AttachedTable = old;
    m.HideTable(old);
    // The mode is set after the fields and the hidden table are in place, so the setup is the same
    // for each row. QueryOnly is set by hand for that reason.
    m.Mode = TVRZTMainMode(mode);
    QStringList edited;
    TF_DefUFlds d(m, locked, [&](const QString &f) {
        edited << f;
        return std::optional<QString>(QStringLiteral("T1.PRICE"));
    });
    QStringList listed;
    for (int i = 0; i < d.lbFields->count(); ++i)
        listed << d.lbFields->item(i)->text();
    QCOMPARE(listed, offered);
    QCOMPARE(d.sbAdd->isEnabled(), addDelete);
    QCOMPARE(d.sbDelete->isEnabled(), addDelete);
    QCOMPARE(d.cbTable->isEnabled(), addDelete);
    QCOMPARE(d.eName->isEnabled(), nameAndFormula);
    QCOMPARE(d.sbEditFormula->isEnabled(), nameAndFormula);
    QCOMPARE(d.eFormula->isEnabled(), nameAndFormula);

    d.selectField(QStringLiteral("Model"));
    QCOMPARE(d.cbTable->currentText(), QStringLiteral("DEMO:ITEMS"));
    QCOMPARE(d.eFormula->text(), QStringLiteral("<none>"));
    QCOMPARE(d.lbWarning->isVisibleTo(&d), warning);
    // The model field's formula changes only where the model may.
    d.editFormulaClicked();
    const bool modelEditable = mode == ztmm_full || mode == ztmm_design;
    QCOMPARE(m.FindUserFieldByName(QStringLiteral("Model"))->Formula,
        modelEditable ? "T1.PRICE" : "<none>");
    d.selectField(QStringLiteral("Query"));
    QVERIFY(!d.lbWarning->isVisibleTo(&d));
    d.editFormulaClicked();
    // A query field is open to the user in each mode but display, unless the dialog is locked. In
    // the "user, locked" row the handler is called although its button is disabled, and must
    // change nothing.
    QCOMPARE(m.FindUserFieldByName(QStringLiteral("Query"))->Formula,
        !locked && mode != ztmm_display ? "T1.PRICE" : "<none>");
}

void TestModelProps::calcFieldAddOpensAnEmptyEditor()
{
    Window x;
    TTableMem *a = x.add(QStringLiteral("ITEMS"), kItems);
    // Steps are used in the order dialogs open. This one is still running when the two TF_Where
    // steps are taken, one for each field added.
    x.script.then<TF_DefUFlds>([&](TF_DefUFlds &d) {
        d.eName->setText(QStringLiteral("Net price"));
        d.sbAdd->click(); // the formula editor runs inside
        d.cbTable->setCurrentIndex(0);
        // QComboBox sends activated() only for a choice made by the user, so after setting the
        // index in code the test calls the handler itself.
        d.attachmentChosen(0);
        d.eName->setText(QStringLiteral("Spare"));
        d.nameReturnPressed(); // its editor cancelled: no formula yet
        d.eName->setText(QStringLiteral("   "));
        d.nameReturnPressed(); // nothing to add, nothing said
        return accept(d);
    });
    x.script.then<TF_Where>([](TF_Where &editor) {
        [&] {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Input the calc field definition"));
            QCOMPARE(editor.statement(), QString());
        }();
        editor.setStatement(QStringLiteral("T1.PRICE * 0.8"));
        return accept(editor);
    });
    x.script.then<TF_Where>([](TF_Where &editor) {
        [&] { QCOMPARE(editor.statement(), QString()); }();
        return reject(editor);
    });
    x.w.ui().SpeedButton8->click();
    QVERIFY(x.script.done());
    // Net_price and Spare. Cancelling the editor keeps the new field without a formula, and the
    // name made of blanks adds none.
    QCOMPARE(x.model().UserFields.size(), size_t(2));
    const TuserField *net = x.model().FindUserFieldByName(QStringLiteral("Net_price"));
    QVERIFY(net);
    QCOMPARE(net->Formula, QStringLiteral("T1.PRICE * 0.8"));
    QCOMPARE(net->AttachedTable, a);
    QCOMPARE(x.model().FindUserFieldByName(QStringLiteral("Spare"))->Formula,
        QStringLiteral("<none>"));
    QCOMPARE(a->Shape.lineTexts().last(), QStringLiteral("Net_price|calc|22"));
    QVERIFY(x.f.prompt.messages().isEmpty());
}

void TestModelProps::calcFieldListActionsNeedASelection()
{
    Window x;
    x.w.ui().SpeedButton8->click();
    QVERIFY(x.script.shown.isEmpty());
    QCOMPARE(x.f.prompt.messages(), QStringList { "No table: can't create calculated fields !" });

    // Clears the "No table" message, so the check at the end covers only what the dialog did.
    x.f.prompt.reset();
    x.add(QStringLiteral("ITEMS"), kItems);
    int edits = 0;
    // An empty optional means that the editor was cancelled. The counter shows whether an editor
    // was asked for at all.
    TF_DefUFlds d(x.model(), false, [&](const QString &) {
        ++edits;
        return std::optional<QString>();
    });
    // No field exists yet, so none of these four actions has a target. They must do nothing and
    // say nothing, and the editor count stays 0.
    d.deleteClicked();
    d.editFormulaClicked();
    d.attachmentChosen(0);
    QTest::mouseClick(d.eFormula, Qt::LeftButton);
    QCOMPARE(edits, 0);
    d.eName->setText(QStringLiteral("A"));
    d.addClicked();
    QCOMPARE(edits, 1);
    // QListWidget keeps its current item when the selection is cleared. The field must remain,
    // unattached, so the actions have to go by the selection and not by the current item.
    d.lbFields->clearSelection();
    d.attachmentChosen(0);
    d.deleteClicked();
    QCOMPARE(x.model().UserFields.size(), size_t(1));
    QVERIFY(!x.model().UserFields.front()->AttachedTable);
    QVERIFY(x.f.prompt.messages().isEmpty());
}

void TestModelProps::calcFieldDeleteFollowsTheMode()
{
    Window x;
    TTableMem *a = x.add(QStringLiteral("ITEMS"), kItems);
    TuserField *model = x.model().CreateUserField(QStringLiteral("Model"));
    model->AttachedTable = a;
    // The switch falls between the two creations on purpose: "Model" is made before it and counts
    // as part of the model, while "Query" is made in user mode and may be deleted there.
    x.w.setMainMode(ztmm_user);
    TuserField *query = x.model().CreateUserField(QStringLiteral("Query"));
    x.model().Query.AddCalcColumn(query);
    x.model().Query.AddCalcColumn(model);
    x.script.then<TF_DefUFlds>([](TF_DefUFlds &d) {
        d.selectField(QStringLiteral("Model"));
        d.deleteClicked();
        d.selectField(QStringLiteral("Query"));
        d.deleteClicked();
        return accept(d);
    });
    x.w.ui().SpeedButton8->click();
    QVERIFY(x.script.done());
    QCOMPARE(x.f.prompt.messages(),
        QStringList { "This field is part of the model - it can be modified nor deleted." });
    QCOMPARE(x.model().UserFields.size(), size_t(1));
    QCOMPARE(x.model().UserFields.front().get(), model);
    // "Query" was the first column and "Model" the second. Deleting the field also removes its
    // column, so "Model" moves up to position 1.
    QCOMPARE(x.model().Query.column(1).Field, QStringLiteral("Model"));
}

void TestModelProps::radioItemsFollowTheLanguage_data()
{
    // The key is both the radio button's object name and the identifier of its caption, and
    // formText is the wording before translation.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("formText");
    QTest::addRow("options: title alignment") << "options" << "taleft" << "Left";
    QTest::addRow("join: kind") << "join" << "jtRight" << "Right outer join";
    QTest::addRow("join: test") << "join" << "jsLessequal" << "Less or Equal <=";
    QTest::addRow("shape: rounded") << "shape" << "rsno" << "No";
}

void TestModelProps::radioItemsFollowTheLanguage()
{
    QFETCH(QString, dialog);
    QFETCH(QString, key);
    QFETCH(QString, formText);
    JoinRow row(QStringLiteral("v"));
    // Declared before the dialog pointer, so that the dialog, which is given these objects, is
    // destroyed before them.
    TSettingsFile profiles;
    TProfileDialogMemory memory;
    TNXTblSh shape;
    std::unique_ptr<QDialog> d;
    if (dialog == QLatin1String("options"))
        d = std::make_unique<TF_UserOptions>(TModelerSettings(), profiles, memory, row.prompt);
    else if (dialog == QLatin1String("join"))
        d = std::make_unique<TFViewJoin>(row.model, TModelerSettings(), ztmm_full);
    else
        d = std::make_unique<TF_ShProp>(shape, QList<TNXTblSh *>(), QString(), ztmm_full, row.prompt);
    auto *item = d->findChild<QRadioButton *>(key);
    QVERIFY(item);
    QCOMPARE(item->text(), formText);
    TVRLangServer *server = d->findChild<TVRLangServer *>();
    QVERIFY(server);
    // The language server must already list the item as "key=text", for example "taleft=Left".
    // Otherwise a translator would have no entry to fill in.
    QVERIFY(server->Captions().contains(key + u'=' + formText));
    server->setCurrentID(key);
    server->setCurrentCaption(QStringLiteral("Traduit"));
    server->setActive(true);
    QCOMPARE(item->text(), QStringLiteral("Traduit"));
    // Switching the language off has to bring back the form's own text, so the original must
    // survive the translation.
    server->setActive(false);
    QCOMPARE(item->text(), formText);
}

void TestModelProps::optionsTabTitlesFollowTheLanguage()
{
    ScriptedPrompt prompt;
    TSettingsFile profiles;
    TProfileDialogMemory memory;
    TF_UserOptions d(TModelerSettings(), profiles, memory, prompt);
    TVRLangServer *server = d.findChild<TVRLangServer *>();
    QVERIFY(server);
    const QStringList titles { "&Visual properties", "&SQL", "SQL &Functions", "&Joins" };
    // The count is compared first, so a tab added without a title in the list is noticed and the
    // loop does not ask for a missing page.
    QCOMPARE(d.PageControl1->count(), int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        const QString key = d.PageControl1->widget(i)->objectName();
        // Page names count from 1 and tab indexes from 0, so TabSheet3, translated below, is the
        // tab at index 2.
        QCOMPARE(key, QStringLiteral("TabSheet%1").arg(i + 1));
        QVERIFY2(server->Captions().contains(key + u'=' + titles.at(i)), qPrintable(key));
    }
    // The title the user sees is the tab's, not a property of the page alone.
    server->setCurrentID(QStringLiteral("TabSheet3"));
    server->setCurrentCaption(QStringLiteral("Fonctions SQL"));
    server->setActive(true);
    QCOMPARE(d.PageControl1->tabText(2), QStringLiteral("Fonctions SQL"));
    // A tab that was given no translation keeps its own title while the language is active.
    QCOMPARE(d.PageControl1->tabText(1), QStringLiteral("&SQL"));
    server->setActive(false);
    QCOMPARE(d.PageControl1->tabText(2), QStringLiteral("SQL &Functions"));
}

// Supplies main() with the application object the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file, and without it the meta-object
// code would be missing at link time.
QTEST_MAIN(TestModelProps)
#include "tst_modelprops.moc"
