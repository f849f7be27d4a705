/*
 * Drives the data modeler's main window through its modes, menus, files, queries and closing. A
 * test builds a TFDataModeler from a ModelerFixture's environment, queues the answers and file
 * names that the scripted prompt will give, runs a command, then compares the recorded prompts
 * with the state of model and window. Answers have to be queued before the command that asks for
 * them, since the prompt replies during the call. Text dialogs go through a dialog runner that a
 * test can replace.
 */
#include "base/textlist.h"
#include "modeler/diagramview.h"
#include "modeler/modelinfo.h"
#include "modeler/modeswitch.h"
#include "modelerfixture.h"
#include "support/langserver.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include "modeler/querygrid.h"
#include "modeler/querygridmodel.h"
#include <QTest>
#include <QToolButton>

namespace {
using Names = QStringList;

// Whether the named control or entry would show, its parents (group panel, menu) included.
bool shown(TFDataModeler &w, const QString &name)
{
    QObject *o = w.findChild<QObject *>(name);
    // Aborts on an unknown name, so that a misspelt entry in a list of hidden controls cannot pass
    // as hidden.
    if (!o)
        qFatal("no control %s", qPrintable(name));
    // isVisibleTo() tells whether the control would show if the window did, so the window need not
    // be shown here. A QMenu is a widget too, but it is invisible while closed, so menus are
    // judged by the checks below instead.
    if (auto *widget = qobject_cast<QWidget *>(o); widget && !qobject_cast<QMenu *>(o))
        return widget->isVisibleTo(&w);
    if (!ModeSwitch::isShown(o))
        return false;
    // An entry is out of reach when the menu holding it is hidden. The shape menu skips this step,
    // as it pops up over a shape rather than opening from another menu.
    if (auto *menu = qobject_cast<QMenu *>(o->parent()); menu && menu != w.diagram().shapeMenu())
        return menu->menuAction()->isVisible();
    return true;
}

Names visibleToolButtons(TFDataModeler &w)
{
    Names names;
    for (QToolButton *b : w.ui().Panel2->findChildren<QToolButton *>()) {
        if (b->isVisibleTo(&w))
            names << b->objectName();
    }
    names.sort();
    return names;
}
} // namespace

class TestFDataModeler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modeTable_data();
    void modeTable();
    void displayLeavesFourToolButtons();
    void lockQueryDesign_data();
    void lockQueryDesign();
    void newModel_data();
    void newModel();
    void openModelAsksAndStopsOnCancel();
    void openModelThroughDialogRemembersFolder();
    void saveModel();
    void dropFiles_data();
    void dropFiles();
    void dropOnModelAsksFirst();
    void commandLine();
    void loadErrorIsShownAndWindowGoesOn();
    void closing_data();
    void closing();
    void exitWritesSettings();
    void splitterCutsBackGrid();
    void modelInfo();
    void queryCommands();
    void shapeMenuRefreshesGrid_data();
    void shapeMenuRefreshesGrid();
    void viewSQLAndQueryInfo();
    void registersLanguageDefaults();
};

void TestFDataModeler::modeTable_data()
{
    QTest::addColumn<QList<int>>("modes"); // applied in turn; the last one is checked
    QTest::addColumn<int>("gridHeight");
    QTest::addColumn<Names>("visible");
    QTest::addColumn<Names>("hidden");

    // The groups follow the modes: sql shows where the grid has a height, in full and user mode;
    // editing and design show in full and design mode; calc shows in the three modes other than
    // display; user shows in user and display mode.
    const Names sql { "SQL1", "ViewSQL1", "Runquery1", "Panel10", "SaveQuery1", "LoadaQuery1",
        "sbExecQ" };
    const Names always { "SpeedButton2", "SpeedButton10", "ModelInfo1", "SpeedButton5",
        "OpenModel1", "Exit1" };
    const Names editing { "SpeedButton3", "SaveModel1", "SpeedButton4", "NewModel1", "sbAddTable",
        "Addatable1", "SpeedButton6", "SpeedButton7", "Tools1", "SpeedButton9", "Parameters1" };
    const Names calc { "SpeedButton8", "Calulatedfields1" };
    const Names design { "Logicaltablename1", "Logicalfieldnames1", "Removetable2", "N1",
        "ShowData1", "Logicaltablenames1", "Logicalfieldnames2", "Visibility1", "Hide1",
        "Virtualspacesize1", "Showfieldtype1" };
    const Names user { "Removetable1", "Addatable2" };
    const int full = TFDataModeler::kGridDesignHeight + 16;

    QTest::newRow("full") << QList<int> { ztmm_full } << full
                          << (sql + always + editing + calc + design + Names { "ImportV1xxMDL1" })
                          << (user + Names { "sbUserAddTable" });
    QTest::newRow("design") << QList<int> { ztmm_design } << 0
                            << (always + editing + calc + design + Names { "ImportV1xxMDL1" })
                            << (sql + user + Names { "sbUserAddTable" });
    QTest::newRow("user") << QList<int> { ztmm_user } << full
                          << (sql + always + calc + user + Names { "sbUserAddTable" })
                          << (editing + design + Names { "ImportV1xxMDL1" });
    QTest::newRow("display") << QList<int> { ztmm_display } << 0 << (always + user)
                             << (sql + editing + calc + design
                                    + Names { "ImportV1xxMDL1", "sbUserAddTable" });
    // The import entry shows in the first row but not here: once display mode has hidden it, going
    // back to full does not bring it back. The other names in the groups must return.
    QTest::newRow("full after display restores all but the import entry")
        << QList<int> { ztmm_display, ztmm_full } << full
        << (sql + always + editing + calc + design) << (user + Names { "ImportV1xxMDL1" });
    // Neither sbUserAddTable nor ImportV1xxMDL1 is in these two lists, so this row does not check
    // them.
    QTest::newRow("user after design") << QList<int> { ztmm_design, ztmm_user } << full
                                       << (sql + always + calc + user) << (editing + design);
}

void TestFDataModeler::modeTable()
{
    QFETCH(QList<int>, modes);
    QFETCH(int, gridHeight);
    QFETCH(Names, visible);
    QFETCH(Names, hidden);
    ModelerFixture f;
    TFDataModeler w(f.environment());
    w.setReturnsSQL(true); // "Run query" has somewhere to go
    // The modes are applied to one window in turn, so what an earlier mode hid has to be restored
    // by a later one. The checks look at the final state.
    for (int mode : modes)
        w.setMainMode(TVRZTMainMode(mode));
    QCOMPARE(w.gridHeight(), gridHeight);
    QCOMPARE(shown(w, QStringLiteral("Splitter1")), gridHeight > 0);
    for (const QString &name : visible)
        QVERIFY2(shown(w, name), qPrintable(name + " should show"));
    for (const QString &name : hidden)
        QVERIFY2(!shown(w, name), qPrintable(name + " should be hidden"));
    const bool sqlOn = modes.last() == ztmm_full || modes.last() == ztmm_user;
    QCOMPARE(w.ui().Runquery1->isEnabled(), sqlOn);
    QCOMPARE(w.ui().ViewSQL1->isEnabled(), sqlOn);
}

void TestFDataModeler::displayLeavesFourToolButtons()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    w.setMainMode(ztmm_display);
    // The touch scroller stays too; it is not one of the window's own buttons.
    Names buttons = visibleToolButtons(w);
    buttons.removeAll(QStringLiteral("TouchScroller1"));
    // With TouchScroller1 these make the four of the test's name. Names sort as text, so
    // SpeedButton10 comes before SpeedButton2.
    const Names expected { "SpeedButton10", "SpeedButton2", "SpeedButton5" };
    QCOMPARE(buttons, expected);
}

void TestFDataModeler::lockQueryDesign_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("gridEnabled");
    QTest::addColumn<bool>("pseudoRemove");
    QTest::newRow("full forces it off") << int(ztmm_full) << true << false << true << false;
    // In these rows the grid is enabled exactly when no lock is stored. The pseudo remove entry
    // disappears with the lock in user mode, yet stays visible in display mode.
    QTest::newRow("user locked") << int(ztmm_user) << true << true << false << false;
    QTest::newRow("user unlocked") << int(ztmm_user) << false << false << true << true;
    // The lock holds wherever it is set; the grid has no height there anyway.
    QTest::newRow("display locked") << int(ztmm_display) << true << true << false << true;
}

void TestFDataModeler::lockQueryDesign()
{
    QFETCH(int, mode);
    QFETCH(bool, lock);
    ModelerFixture f;
    TFDataModeler w(f.environment());
    w.setMainMode(TVRZTMainMode(mode));
    // Set after the mode, because the mode decides whether the lock is kept: full mode stores
    // false even when true is asked for.
    w.setLockQueryDesign(lock);
    QTEST(w.lockQueryDesign(), "stored");
    QTEST(w.findChild<TQueryGrid *>(QStringLiteral("sgFlds"))->isEnabled(), "gridEnabled");
    QTEST(w.diagram().shapeAction(QStringLiteral("Removetable1"))->isVisible(), "pseudoRemove");
}

void TestFDataModeler::newModel_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("yes clears") << int(ztmm_full) << QList<int> { TPrompt::Yes } << true << true;
    QTest::newRow("no keeps") << int(ztmm_full) << QList<int> { TPrompt::No } << true << false;
    // The empty answer list goes with asked = false: the command has to clear the model without
    // reaching the prompt.
    QTest::newRow("display clears without asking")
        << int(ztmm_display) << QList<int> {} << false << true;
}

void TestFDataModeler::newModel()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, answers);
    ModelerFixture f;
    TFDataModeler w(f.environment());
    w.setMainMode(TVRZTMainMode(mode));
    ModelerFixture::fillSample(w.model());
    // A column in the query gives the command something to clear there too; without it the
    // ShownCount() check would prove nothing.
    w.model().Query.AddFieldColumn(w.model().Tables.front().get(), 0);
    for (int a : answers)
        f.prompt.buttons.enqueue(TPrompt::Button(a));
    w.newModel();
    QFETCH(bool, asked);
    QCOMPARE(f.prompt.texts(),
        asked ? Names { QStringLiteral("CLEAR ALL : Are you sure ?") } : Names {});
    if (asked)
        QCOMPARE(f.prompt.calls.first().title, QStringLiteral("Warning !"));
    QFETCH(bool, cleared);
    QCOMPARE(w.model().isEmpty(), cleared);
    QCOMPARE(w.model().Query.ShownCount() == 0, cleared);
}

void TestFDataModeler::openModelAsksAndStopsOnCancel()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    ModelerFixture::fillSample(w.model());
    f.prompt.buttons.enqueue(TPrompt::Cancel);
    w.openModel();
    // One recorded call means the file dialog was not reached after Cancel; the two tables are
    // still there.
    QCOMPARE(f.prompt.calls.size(), 1);
    QCOMPARE(f.prompt.calls.first().text,
        QStringLiteral("Current settings and tables are to be cleared !\rContinue ?"));
    QCOMPARE(f.prompt.calls.first().title, QStringLiteral("Warning"));
    QCOMPARE(int(w.model().Tables.size()), 2);
}

void TestFDataModeler::openModelThroughDialogRemembersFolder()
{
    ModelerFixture f;
    // A folder of its own, so that the remembered directory has to come from the opened file and
    // not from the fixture's base folder.
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("models")));
    const QString file = f.writeModel(QStringLiteral("models/sample.DML"), 2000, 1500);
    TFDataModeler w(f.environment());
    f.prompt.files.enqueue({ file });
    w.openModel();
    // The model is still empty, so opening goes straight to the file dialog, with no question
    // about clearing.
    QCOMPARE(f.prompt.calls.size(), 1);
    QCOMPARE(f.prompt.calls.first().kind, QStringLiteral("open"));
    QCOMPARE(f.prompt.calls.first().title, QStringLiteral("Load a model"));
    QCOMPARE(int(w.model().Tables.size()), 2);
    QCOMPARE(w.model().ModelFileName, file);
    QCOMPARE(w.virtualSpace(), QSize(2000, 1500));
    QCOMPARE(w.findChild<QWidget *>(QStringLiteral("pcTbls"))->size(), QSize(2000, 1500));
    QCOMPARE(w.files().modelDirectory(), QFileInfo(file).absolutePath());
    for (const auto &t : w.model().Tables)
        QVERIFY(w.diagram().shapeOf(t.get()));
}

void TestFDataModeler::saveModel()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    w.saveModel();
    QVERIFY2(f.prompt.calls.isEmpty(), "an empty model is not saved");

    ModelerFixture::fillSample(w.model());
    const QString target = f.path(QStringLiteral("saved.DML"));
    f.prompt.files.enqueue({ target });
    w.saveModel();
    QCOMPARE(f.prompt.calls.size(), 1);
    QCOMPARE(f.prompt.calls.first().title, QStringLiteral("Save current model"));
    QCOMPARE(w.model().ModelFileName, target);
    QVERIFY(QFile::exists(target));

    f.prompt.reset();
    // An empty list stands for a dialog left without a choice. What matters is the text it was
    // opened with: the current file's name without its folder.
    f.prompt.files.enqueue({});
    w.saveModel();
    QCOMPARE(f.prompt.calls.first().text, QStringLiteral("saved.DML"));
}

void TestFDataModeler::dropFiles_data()
{
    QTest::addColumn<Names>("files"); // names in the folder; "model" stands for a stored model
    QTest::addColumn<Names>("messages");
    QTest::addColumn<int>("tables");
    // The first name alone decides. Here other.DML is a path the test writes no file for, and no
    // message about it is expected; in the last row a good second model does not make up for a
    // refused first file.
    QTest::newRow("two files: message, first loaded")
        << Names { "model", "other.DML" }
        << Names { "Only ONE file can be dragged at a time. extra files will be ignored." } << 2;
    QTest::newRow("a text file") << Names { "notes.txt" }
                                 << Names { "Can't load file having extension: .TXT" } << 0;
    // The message gives the extension in capitals with its dot, as .TXT; without an extension it
    // stops after the blank.
    QTest::newRow("a file without extension: no stray dot")
        << Names { "README" } << Names { "Can't load file having extension: " } << 0;
    QTest::newRow("a text file first of two")
        << Names { "notes.txt", "model" }
        << Names { "Only ONE file can be dragged at a time. extra files will be ignored.",
               "Can't load file having extension: .TXT" }
        << 0;
}

void TestFDataModeler::dropFiles()
{
    QFETCH(Names, files);
    ModelerFixture f;
    // The name ends in lower case .dml, while other tests use .DML; both have to load.
    const QString model = f.writeModel(QStringLiteral("sample.dml"));
    Names paths;
    for (const QString &name : files)
        paths << (name == QLatin1String("model") ? model : f.path(name));
    TFDataModeler w(f.environment());
    w.dropFiles(paths);
    QTEST(f.prompt.texts(), "messages");
    QTEST(int(w.model().Tables.size()), "tables");
}

void TestFDataModeler::dropOnModelAsksFirst()
{
    ModelerFixture f;
    const QString model = f.writeModel(QStringLiteral("sample.DML"));
    TFDataModeler w(f.environment());
    ModelerFixture::fillSample(w.model());
    // Leaves one table, so that the count tells the kept model (1) from the loaded one (2).
    w.model().RemoveTable(w.model().Tables.back().get());
    f.prompt.buttons.enqueue(TPrompt::Cancel);
    w.dropFiles({ model });
    QCOMPARE(f.prompt.texts(), Names { ModelerFileCommands::clearQuestion() });
    QCOMPARE(int(w.model().Tables.size()), 1);
    f.prompt.buttons.enqueue(TPrompt::Ok);
    w.dropFiles({ model });
    QCOMPARE(int(w.model().Tables.size()), 2);
}

void TestFDataModeler::commandLine()
{
    ModelerFixture f;
    const QString missing = f.path(QStringLiteral("missing.DML"));
    {
        // In a block of its own, so that the first window is gone before the second is built on
        // the same fixture.
        TFDataModeler w(f.environment({ missing }));
        QCOMPARE(f.prompt.texts(), Names { QStringLiteral("Can't acces model:  ") + missing });
        QVERIFY(w.model().isEmpty());
    }
    f.prompt.reset();
    const QString model = f.writeModel(QStringLiteral("sample.DML"));
    const QString query = f.writeQuery(QStringLiteral("sample.qry"), model);
    // Just the query file is passed. The model comes in through the model name that was written
    // with the query, and ModelFileName shows that it was found.
    TFDataModeler w(f.environment({ query }));
    QCOMPARE(f.prompt.texts(), Names {});
    QCOMPARE(int(w.model().Tables.size()), 2);
    QCOMPARE(w.model().ModelFileName, model);
    QCOMPARE(w.model().Query.QueryFileName, query);
    QCOMPARE(w.model().Query.column(1).Field, QStringLiteral("NAME"));
    QCOMPARE(w.mainMode(), ztmm_full);
    QCOMPARE(w.windowTitle(), QStringLiteral("VRZT V 2.02a"));
}

void TestFDataModeler::loadErrorIsShownAndWindowGoesOn()
{
    ModelerFixture f;
    const QString bad = f.path(QStringLiteral("bad.DML"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The name has the right extension, so the file gets past that check and is refused for its
    // version line.
    file.write("V 1.00\r\n");
    file.close();
    TFDataModeler w(f.environment());
    w.dropFiles({ bad });
    // Getting this far means the load error did not leave dropFiles(): it became one message, and
    // the model stays empty.
    QCOMPARE(f.prompt.messages().size(), 1);
    QVERIFY(f.prompt.messages().first().startsWith(QStringLiteral("Bad file version: ")));
    QVERIFY(w.model().isEmpty());
}

void TestFDataModeler::closing_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("returnsSQL");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::newRow("confirm off closes at once") << false << false << QList<int> {} << false << true;
    // Confirmation is on here, but a window that returns its SQL closes without asking.
    QTest::newRow("hand-back sub-mode closes at once")
        << true << true << QList<int> {} << false << true;
    QTest::newRow("yes closes") << true << false << QList<int> { TPrompt::Yes } << true << true;
    QTest::newRow("no stays") << true << false << QList<int> { TPrompt::No } << true << false;
}

void TestFDataModeler::closing()
{
    QFETCH(bool, confirm);
    QFETCH(bool, returnsSQL);
    QFETCH(QList<int>, answers);
    ModelerFixture f;
    TFDataModeler w(f.environment());
    w.setConfirmOnExit(confirm);
    w.setReturnsSQL(returnsSQL);
    for (int a : answers)
        f.prompt.buttons.enqueue(TPrompt::Button(a));
    w.show();
    // close() runs the window's close handling at once, prompt included, so the results can be
    // read on the next lines. After No the window has to be visible as well as not closed.
    w.close();
    QFETCH(bool, asked);
    QCOMPARE(f.prompt.texts(), asked ? Names { QStringLiteral("Close Query window ?") } : Names {});
    if (asked)
        QCOMPARE(f.prompt.calls.first().title, QStringLiteral("Confirm please"));
    QTEST(w.isClosed(), "closed");
    QCOMPARE(w.isVisible(), !w.isClosed());
}

void TestFDataModeler::exitWritesSettings()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    w.setConfirmOnExit(false);
    w.setSettingsFileName(QStringLiteral("mine.ini"));
    w.toggleLogicalTableNames();
    w.show();
    w.exitCommand();
    // Filled by a separate TSettingsFile, so the values checked come from the file on disk and not
    // from the window. The file name must match the one given to the window above.
    QVERIFY(w.isClosed());
    TModelerSettings read;
    TSettingsFile file(ProfileFolders { f.dir.path(), f.dir.path(), true });
    file.setFileName(QStringLiteral("mine.ini"));
    file.ReadSettings(read);
    QVERIFY(read.ShowLogicalTN);
    QVERIFY(read.ShowToolBar);
}

void TestFDataModeler::splitterCutsBackGrid()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    // A request of 400 ends at maxGridHeight(); 100 is within the limit and is kept as it is.
    w.splitterMoved(400);
    QCOMPARE(w.gridHeight(), w.maxGridHeight());
    w.splitterMoved(100);
    QCOMPARE(w.gridHeight(), 100);
}

void TestFDataModeler::modelInfo()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    w.model().ModelFileName = QStringLiteral("a.DML");
    w.model().ModelComment = { QStringLiteral("first") };
    w.model().ModelDate = QStringLiteral("2026-12-30");
    QString caption;
    bool readOnly = false;
    QString date;
    // Stands in for running the dialog: it notes what the dialog shows, replaces the text and
    // returns Accepted, so that modelInfo() takes the new lines into ModelComment. The cast relies
    // on modelInfo() passing a TFModelInfo.
    w.setDialogRunner([&](QDialog &d) {
        auto &info = static_cast<TFModelInfo &>(d);
        caption = info.windowTitle();
        readOnly = info.isReadOnly();
        date = info.date();
        info.setLines({ QStringLiteral("edited"), QStringLiteral("twice") });
        return int(QDialog::Accepted);
    });
    w.modelInfo();
    // The caption starts empty, so this check also shows that the runner was called, which
    // readOnly, false from the start, could not. The characters 0xAB and 0xBB are the opening and
    // closing double angle quotes.
    QCOMPARE(caption,
        QStringLiteral("Model Info ") + QChar(0xAB) + QStringLiteral("a.DML") + QChar(0xBB));
    QVERIFY(!readOnly);
    QCOMPARE(date, QStringLiteral("2026-12-30"));
    QCOMPARE(w.model().ModelComment, (Names { "edited", "twice" }));
    // The runner stays in place for a second call; in user mode the dialog has to come up read
    // only.
    w.setMainMode(ztmm_user);
    w.modelInfo();
    QVERIFY(readOnly);
}

void TestFDataModeler::queryCommands()
{
    ModelerFixture f;
    const QString model = f.writeModel(QStringLiteral("sample.DML"));
    const QString query = f.writeQuery(QStringLiteral("sample.QRY"), model);
    TFDataModeler w(f.environment());
    f.prompt.files.enqueue({ query });
    w.loadQuery();
    QCOMPARE(f.prompt.calls.first().title, QStringLiteral("Load a Query"));
    QCOMPARE(w.model().Query.QueryFileName, query);
    QCOMPARE(w.model().Query.column(1).Field, QStringLiteral("NAME"));

    f.prompt.reset();
    f.prompt.buttons.enqueue(TPrompt::No);
    // After No the query has to keep its file name. The prompt is not reset between the two calls,
    // so the question is expected twice below.
    w.initQuery();
    QCOMPARE(w.model().Query.QueryFileName, query);
    f.prompt.buttons.enqueue(TPrompt::Yes);
    w.initQuery();
    QCOMPARE(f.prompt.texts(), (Names { "Empty the Query ?", "Empty the Query ?" }));
    QVERIFY(w.model().Query.QueryFileName.isEmpty());
    QVERIFY(!w.model().Query.column(1).isUsed());

    // Outside full mode the model is not saved first.
    f.prompt.reset();
    w.setMainMode(ztmm_user);
    const QString again = f.path(QStringLiteral("again.QRY"));
    f.prompt.files.enqueue({ again });
    w.saveQuery();
    // Saving the model as well would add a second call, so a single one means that the query alone
    // was saved.
    QCOMPARE(f.prompt.calls.size(), 1);
    QCOMPARE(f.prompt.calls.first().title, QStringLiteral("Save current Query"));
    QVERIFY(QFile::exists(again));
}

void TestFDataModeler::shapeMenuRefreshesGrid_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("remove") << "Removetable2";
    QTest::newRow("pseudo remove") << "Removetable1";
    QTest::newRow("hide") << "Hide1";
}

// The grid shows the query: columns the model drops with a table leave the grid too.
void TestFDataModeler::shapeMenuRefreshesGrid()
{
    QFETCH(QString, entry);
    ModelerFixture f;
    TFDataModeler w(f.environment());
    ModelerFixture::fillSample(w.model());
    TTableMem *customer = w.model().Tables.front().get();
    TTableMem *orders = w.model().Tables.back().get();
    // Emitting the view's signal has the effect of a double click on a field: the window adds that
    // field to the query. In the grid CUSTOMER appears as T1 and ORDERS as T2.
    Q_EMIT w.diagram().fieldDoubleClicked(customer, 1);
    Q_EMIT w.diagram().fieldDoubleClicked(orders, 0);
    const QAbstractItemModel *grid = w.findChild<TQueryGrid *>(QStringLiteral("sgFlds"))->model();
    // Reads the cells as the grid presents them rather than the query behind it, since the two
    // could fall out of step. modelRow() turns the query's row number into the grid model's; blank
    // cells are skipped.
    const auto localAliases = [grid] {
        Names cells;
        const int row = TQueryGridModel::modelRow(TQueryColumn::rowLocalAlias);
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString text = grid->index(row, c).data().toString();
            if (!text.isEmpty())
                cells << text;
        }
        return cells;
    };
    QCOMPARE(localAliases(), (Names { "T1", "T2" }));

    // Sets the table the menu works on; trigger() then runs the entry without the menu being
    // opened. All three entries must take the T2 column away.
    w.diagram().preparePopup(w.diagram().shapeOf(orders));
    w.diagram().shapeAction(entry)->trigger();
    QCOMPARE(localAliases(), Names { "T1" });
}

void TestFDataModeler::viewSQLAndQueryInfo()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    QString caption;
    // Hides the helper function shown() inside this test.
    QStringList shown;
    const QString sqlFile = f.path(QStringLiteral("out.SQL"));
    w.setDialogRunner([&](QDialog &d) {
        auto &text = static_cast<TFModelInfo &>(d);
        caption = text.windowTitle();
        shown = text.lines();
        // One runner serves both commands, and the caption tells them apart: the query info gets
        // new text, the SQL window gets a request to save.
        if (caption.startsWith(QStringLiteral("Query Info")))
            text.setLines({ QStringLiteral("about") });
        else
            Q_EMIT text.saveRequested();
        return int(QDialog::Accepted);
    });
    // With no tables the message comes up and the dialog still opens, with the plain title and no
    // lines.
    w.viewSQL();
    QCOMPARE(f.prompt.texts(), Names { QStringLiteral("No table to process !") });
    QCOMPARE(caption, QStringLiteral("Generated SQL"));
    QVERIFY(shown.isEmpty());

    f.prompt.reset();
    ModelerFixture::fillSample(w.model());
    w.model().Query.AddFieldColumn(w.model().Tables.front().get(), 1);
    // Queued before viewSQL(), because the save dialog opens while that call is still running the
    // dialog.
    f.prompt.files.enqueue({ sqlFile });
    w.viewSQL();
    QCOMPARE(caption, QStringLiteral("QUERY FOR BDE ALIAS \"DEMO\""));
    QVERIFY(!shown.isEmpty());
    QCOMPARE(f.prompt.calls.last().title, QStringLiteral("Save SQL under..."));
    QCOMPARE(TextList::loadFromFile(sqlFile).lines(), shown);

    w.model().Query.QueryFileName = QStringLiteral("q.QRY");
    w.queryInfo();
    QCOMPARE(caption,
        QStringLiteral("Query Info ") + QChar(0xAB) + QStringLiteral("q.QRY") + QChar(0xBB));
    QCOMPARE(w.model().Query.QueryComment, Names { QStringLiteral("about") });
}

void TestFDataModeler::registersLanguageDefaults()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    const Names captions = w.langServer()->Captions();
    const Names hints = w.langServer()->Hints();
    // Lines have the form name=text and are compared letter by letter, & marks and spelling
    // included. An entry such as Removetable1 has a caption here and a separate hint below.
    for (const char *line : { "TFDataModeler=VRZT V 2.02a", "File1=&File", "Exit1=E&xit",
             "Calulatedfields1=&Calulated fields", "Removetable1=Remove table" })
        QVERIFY2(captions.contains(QLatin1String(line)), line);
    for (const char *line :
        { "SpeedButton4=New Model", "Removetable1=Pseudo remove table in user mode",
            "Removetable2=Suppress Table from model", "Addatable1=Add a BDE table",
            "sbQinfo=Current Query Info", "SpeedButton5=Quit" })
        QVERIFY2(hints.contains(QLatin1String(line)), line);
}

QTEST_MAIN(TestFDataModeler)
#include "tst_fdatamodeler.moc"
