// The window's commands as a user reaches them: every menu entry and tool button in each mode,
// the file dialogs' folders, the design lock, the keyboard on the diagram.
#include "dialogscript.h"
#include "modeler/diagramview.h"
#include "modeler/dtab32.h"
#include "modeler/fwhere.h"
#include "modeler/finputvar.h"
#include "modeler/modelerarguments.h"
#include "modeler/modelercommandtable.h"
#include "modeler/modeldialogs.h"
#include "modeler/nxtblsh.h"
#include "modeler/querygrid.h"
#include "modeler/virtualspacedialog.h"
#include "modeler/vrztcomp.h"
#include "modelerfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
using Names = QStringList;

// Every tool button and menu entry (main menu and shape menu) of the window; the buttons first,
// as "ToolBar" hides them.
QList<QObject *> userControls(TFDataModeler &w)
{
    QList<QObject *> out;
    for (QToolButton *b : w.ui().Panel2->findChildren<QToolButton *>())
        out << b;
    // Separators run nothing and an entry with a submenu merely opens it, so both are left out.
    // Submenus are not descended into.
    const auto entries = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator() && !a->menu())
                out << a;
        }
    };
    for (QAction *top : w.menuBar()->actions()) {
        if (top->menu())
            entries(top->menu());
    }
    // The shape menu hangs on the diagram, not on the menu bar, so the loop above does not meet
    // it.
    entries(w.diagram().shapeMenu());
    return out;
}

// Shown to the user: its own state, its menu's or its tool group's.
bool reachable(TFDataModeler &w, QObject *o)
{
    // isVisibleTo() tells whether the button would show if the window did. The sweep does not show
    // its window, so isVisible() would be false for each button.
    if (auto *button = qobject_cast<QToolButton *>(o))
        return button->isVisibleTo(&w);
    auto *a = qobject_cast<QAction *>(o);
    if (!a->isVisible())
        return false;
    // An entry keeps its own visible flag when the menu that holds it is hidden, so the top entry
    // decides for those in the menu bar. Entries of the shape menu fall through to true.
    for (QAction *top : w.menuBar()->actions()) {
        if (top->menu() && top->menu()->actions().contains(a))
            return top->isVisible();
    }
    return true;
}

bool enabled(QObject *o)
{
    if (auto *a = qobject_cast<QAction *>(o))
        return a->isEnabled();
    // userControls() collects actions and tool buttons and nothing else, so what is not an action
    // is a widget and the static cast holds.
    return static_cast<QWidget *>(o)->isEnabled();
}

// Finds the command behind a control by its object name. A command lists all the controls that
// start it; null means that the name is not in the table.
const TModelerCommand *commandOf(const QString &name)
{
    for (const TModelerCommand &c : modelerCommands()) {
        if (c.controls.contains(name))
            return &c;
    }
    return nullptr;
}

// accept() is virtual and a dialog may refuse its input there. Returning result() instead of a
// fixed Accepted passes such a refusal on to the caller.
int acceptDialog(QDialog &d)
{
    d.accept();
    return d.result();
}

// One alias of two tables.
class FakeTables : public TDatabaseEngine
{
public:
    QStringList aliasNames(bool) const override { return { QStringLiteral("DEMO") }; }
    QStringList aliasParams(const QString &) const override { return {}; }
    QStringList tableNames(const QString &, bool) override
    {
        // ORDERS comes first here, while addTablesThroughTheChooser expects CUSTOMER as the first
        // table added, so passing this order through unchanged would fail that test.
        return { QStringLiteral("ORDERS"), QStringLiteral("CUSTOMER") };
    }
    QList<TFieldDef> fieldDefs(const QString &, const QString &) override
    {
        return { { QStringLiteral("ID"), ftInteger, 0 } };
    }
    std::unique_ptr<TDataset> openTable(const QString &, const QString &) override
    {
        throw EngineError(QStringLiteral("not here"));
    }
    std::unique_ptr<TDataset> openQuery(const QString &, const QStringList &) override
    {
        throw EngineError(QStringLiteral("not here"));
    }
    void execSql(const QString &, const QStringList &) override { }
    qint64 copyTable(TDataset &, const TCopyRequest &, const TProgressCallback &) override
    {
        return 0;
    }
};
} // namespace

// Lets TWindowPlacement be a column of test data. It has to stand at global scope and ahead of the
// addColumn() and QTEST() that use it in formPlacement.
Q_DECLARE_METATYPE(TWindowPlacement)

class TestWindowCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyEntryWorksOrIsDisabled_data();
    void everyEntryWorksOrIsDisabled();
    void runQueryOpensTheResultWindowOnceThereIsOne();
    void addTablesThroughTheChooser();
    void globalWhereThroughTheEditor();
    void fileDialogsStartWhereTheFileCameFrom_data();
    void fileDialogsStartWhereTheFileCameFrom();
    void lockBlocksShapeLinesInEveryMode_data();
    void lockBlocksShapeLinesInEveryMode();
    void gridDropAddsTheShapesLine();
    void keyboardWalksShapesAndLines();
    void joinFromTheKeyboard_data();
    void joinFromTheKeyboard();
    void virtualSpaceKeepsEveryTableInReach();
    void formPlacement_data();
    void formPlacement();
    void programArguments_data();
    void programArguments();
    void modeBeforeTheFile();
    void shippedProfileOfTheModelsAlias();
};

void TestWindowCommands::everyEntryWorksOrIsDisabled_data()
{
    QTest::addColumn<int>("mode");
    QTest::addRow("full") << int(ztmm_full);
    QTest::addRow("design") << int(ztmm_design);
    QTest::addRow("user") << int(ztmm_user);
    QTest::addRow("display") << int(ztmm_display);
}

// Sweeps the controls a user can reach in one mode. Each must either run a command or be disabled
// for a reason the command table knows: nothing to run yet, or a condition that can make it
// unavailable.
void TestWindowCommands::everyEntryWorksOrIsDisabled()
{
    QFETCH(int, mode);
    ModelerFixture f;
    TFDataModeler w(f.environment());
    // First the other direction: each control named in the table must exist in the window, or a
    // misspelt name would go unnoticed by the sweep.
    for (const TModelerCommand &c : modelerCommands()) {
        for (const QString &name : c.controls)
            QVERIFY2(w.findChild<QObject *>(name), qPrintable(name + " is in no menu"));
    }
    w.setMainMode(TVRZTMainMode(mode));
    ModelerFixture::fillSample(w.model());
    w.model().Query.AddFieldColumn(w.model().Tables.front().get(), 1);
    // Answers each dialog with Rejected, so a command gets as far as opening its dialog and
    // returns without waiting for a user.
    w.setDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
    TNXTblSh *shape = w.diagram().shapeOf(w.model().Tables.front().get());
    // Shape commands act on a shape and its selected line. preparePopup() sets the menu up for
    // this shape, as a right click would, without opening it.
    shape->selectLine(0);
    w.diagram().preparePopup(shape);

    QStringList ran;
    // The list is fixed before the first command runs, but visibility and enabling are read at
    // each turn, because an earlier command may have changed them.
    for (QObject *control : userControls(w)) {
        const QString name = control->objectName();
        QVERIFY2(!name.isEmpty(), "a control without a name");
        if (!reachable(w, control))
            continue;
        // Looked up before the enabled check, because a disabled control needs a known command
        // just as an enabled one does.
        const TModelerCommand *command = commandOf(name);
        if (!enabled(control)) {
            // Disabled in its one place: a command waiting for its window, or not available.
            QVERIFY2(command && (!command->run || command->available), qPrintable(name));
            continue;
        }
        QVERIFY2(command && command->run, qPrintable(name + " is enabled and runs nothing"));
        if (auto *a = qobject_cast<QAction *>(control))
            a->trigger();
        else
            static_cast<QToolButton *>(control)->click();
        ran << name;
    }
    // Guards against a sweep that skipped everything: this button has to have run in each of the
    // four modes.
    QVERIFY(ran.contains(QStringLiteral("SpeedButton2")));
    QVERIFY(!w.isClosed()); // "Close Query window ?" was answered No
    // The commands still to come are disabled in every mode.
    for (const TModelerCommand &c : modelerCommands()) {
        if (c.run)
            continue;
        for (const QString &name : c.controls)
            QVERIFY2(!enabled(w.findChild<QObject *>(name)), qPrintable(name));
    }
}

// With no opener set, the statement has nowhere to go, so the menu entry and the tool button are
// disabled. Setting one enables them at once, without a change of mode or model.
void TestWindowCommands::runQueryOpensTheResultWindowOnceThereIsOne()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    ModelerFixture::fillSample(w.model());
    w.model().Query.AddFieldColumn(w.model().Tables.front().get(), 1);
    w.model().Query.SetCondition(1, QStringLiteral("= $Who"));
    QVERIFY(!w.ui().Runquery1->isEnabled());
    QVERIFY(!w.ui().sbExecQ->isEnabled());

    QStringList sql;
    QString alias;
    w.setResultWindowOpener([&](const QStringList &lines, const QString &a) {
        sql = lines;
        alias = a;
    });
    QVERIFY(w.ui().Runquery1->isEnabled());
    DialogScript script;
    // The script expects exactly this dialog; done() below shows that the variable was really
    // asked for.
    script.then<TFinputVar>([](TFinputVar &input) {
        input.setValue(QStringLiteral("Smith"));
        return acceptDialog(input);
    });
    w.setDialogRunner(script.runner());
    w.ui().Runquery1->trigger();
    QVERIFY(script.done());
    QCOMPARE(alias, QStringLiteral("DEMO"));
    QVERIFY2(sql.join(u' ').contains(QLatin1String("= \"Smith\"")), qPrintable(sql.join(u' ')));
    // Here the result goes to the opener and the modeler stays open, unlike the component's SQL
    // modes, where running the query closes it.
    QVERIFY(!w.isClosed());
}

void TestWindowCommands::addTablesThroughTheChooser()
{
    ModelerFixture f;
    FakeTables engine;
    TModelerEnvironment env = f.environment();
    // The environment is handed over when the window is made, so the engine has to be in it by
    // then.
    env.engine = &engine;
    TFDataModeler w(env);
    DialogScript script;
    script.then<TFDirTab>([](TFDirTab &d) {
        // Row 0 is DEMO, the one alias there is. The alias comes first, then its tables.
        d.ListBox1->setCurrentRow(0);
        d.lb2->selectAll();
        // Makes the first table current. The Select flag adds to the selection, whereas the plain
        // setCurrentRow(0) would reduce it to this one row.
        d.lb2->setCurrentRow(0, QItemSelectionModel::Select);
        d.okClicked();
        return d.result();
    });
    w.setDialogRunner(script.runner());
    w.ui().sbAddTable->click();
    QVERIFY(script.done());
    QCOMPARE(int(w.model().Tables.size()), 2);
    QCOMPARE(w.model().Tables.at(0)->Table, QStringLiteral("CUSTOMER"));
    // Local aliases are numbered in the order of adding, so the second table is T2.
    QCOMPARE(w.model().Tables.at(1)->LocalAlias, QStringLiteral("T2"));
}

// Both commands open the same kind of editor, so the script tells them apart by order: the first
// answer belongs to Where, the second to Having.
void TestWindowCommands::globalWhereThroughTheEditor()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    DialogScript script;
    QString caption;
    script.then<TF_Where>([&](TF_Where &e) {
        caption = e.windowTitle();
        e.setStatement(QStringLiteral("T1.ID > 3"));
        return acceptDialog(e);
    });
    // Rejected, so GlobalHaving must stay empty while the accepted Where text is kept.
    script.then<TF_Where>([](TF_Where &) { return int(QDialog::Rejected); });
    w.setDialogRunner(script.runner());
    w.ui().GlobalWhere1->trigger();
    w.ui().GlobalHaving1->trigger();
    QCOMPARE(caption, QStringLiteral("Input the Where definition"));
    QCOMPARE(w.model().Query.GlobalWhere, QStringLiteral("T1.ID > 3"));
    QCOMPARE(w.model().Query.GlobalHaving, QString());
}

void TestWindowCommands::fileDialogsStartWhereTheFileCameFrom_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("relative command-line path") << "command line";
    QTest::addRow("dropped") << "drop";
    QTest::addRow("preloaded by the component") << "preload";
    QTest::addRow("the model a query names") << "query";
}

// Whichever way a file gets in, its folder becomes the one the file dialogs start in, and the
// model's name is kept as a full path.
void TestWindowCommands::fileDialogsStartWhereTheFileCameFrom()
{
    QFETCH(QString, how);
    ModelerFixture f;
    // A folder below the one the program starts in, so that the start folder cannot be mistaken
    // for the file's.
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("models")));
    const QString model = f.writeModel(QStringLiteral("models/stock.DML"));
    const QString query = f.writeQuery(QStringLiteral("models/stock.QRY"), model);
    const QString folder = QFileInfo(model).absolutePath();
    const QString previous = QDir::currentPath();
    // The relative path of the command-line row is resolved against the current folder. It is
    // switched for the loading alone, so a path kept in relative form would fail the checks below.
    QDir::setCurrent(f.dir.path());
    std::unique_ptr<TFDataModeler> w;
    if (how == QLatin1String("command line")) {
        w = std::make_unique<TFDataModeler>(f.environment({ QStringLiteral("models/stock.DML") }));
    } else {
        w = std::make_unique<TFDataModeler>(f.environment());
        if (how == QLatin1String("drop"))
            w->dropFiles({ model });
        else if (how == QLatin1String("preload"))
            w->loadModelFile(model);
        else
            w->loadQueryFile(query);
    }
    QDir::setCurrent(previous); // the folder the program started in no longer matters
    QCOMPARE(int(w->model().Tables.size()), 2);
    QCOMPARE(w->model().ModelFileName, model);
    QCOMPARE(w->files().modelDirectory(), folder);
    // Forgets what loading asked for, so that the last call below is the one from saveModel().
    f.prompt.reset();
    // The answer has to be queued before saveModel() asks for a file name.
    f.prompt.files.enqueue({ model });
    w->saveModel();
    // The dialog is offered the bare file name; the folder is checked apart, through
    // modelDirectory().
    QCOMPARE(f.prompt.calls.last().text, QStringLiteral("stock.DML"));
    // A query brings two folders along, its own and that of the model it names. Both files lie in
    // the same one here.
    if (how == QLatin1String("query"))
        QCOMPARE(w->files().queryDirectory(), folder);
}

void TestWindowCommands::lockBlocksShapeLinesInEveryMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addRow("user") << int(ztmm_user);
    QTest::addRow("design") << int(ztmm_design);
    QTest::addRow("display") << int(ztmm_display);
}

// The lock has to hold in user, design and display mode alike, and for both ways from a shape's
// line into the query: Enter and the double click.
void TestWindowCommands::lockBlocksShapeLinesInEveryMode()
{
    QFETCH(int, mode);
    ModelerFixture f;
    TFDataModeler w(f.environment());
    ModelerFixture::fillSample(w.model());
    w.setMainMode(TVRZTMainMode(mode));
    w.setLockQueryDesign(true);
    TNXTblSh *shape = w.diagram().shapeOf(w.model().Tables.front().get());
    shape->selectLine(1);
    QTest::keyClick(shape, Qt::Key_Return);
    QTest::mouseDClick(shape, Qt::LeftButton, {}, QPoint(10, shape->lineY(1, 1)));
    // column(1) can be asked for while the query is empty; it then reads as unused.
    QVERIFY(!w.model().Query.column(1).isUsed());
    QVERIFY(!w.grid().isEnabled());
    // The counter-check: the same key on the same line now adds NAME, so it was the lock that held
    // it back, not a lost selection or a wrong line.
    w.setLockQueryDesign(false);
    QTest::keyClick(shape, Qt::Key_Return);
    QCOMPARE(w.model().Query.column(1).Field, QStringLiteral("NAME"));
}

// Emits the grid's signal in place of a real drag. What is tested is the way from the signal
// through the query to the grid's columns.
void TestWindowCommands::gridDropAddsTheShapesLine()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    ModelerFixture::fillSample(w.model());
    TNXTblSh *orders = w.diagram().shapeOf(w.model().Tables.back().get());
    orders->selectLine(1);
    Q_EMIT w.grid().shapeLineDropped(orders);
    // The same line once more: a field may stand in the query twice, so this makes a second column
    // instead of being ignored.
    Q_EMIT w.grid().shapeLineDropped(orders);
    QCOMPARE(w.model().Query.columnCount(), 2);
    QCOMPARE(w.model().Query.column(2).Field, QStringLiteral("CUST"));
    QCOMPARE(w.grid().model()->columnCount(), 2);
    // Positions count from 1, as query columns do, and the cursor follows to the column added
    // last.
    QCOMPARE(w.grid().currentPosition(), 2);
}

void TestWindowCommands::keyboardWalksShapesAndLines()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    ModelerFixture::fillSample(w.model());
    // Focus can be relied on only in a window that is really on screen, so this test has to show
    // it and wait.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TNXTblSh *customer = w.diagram().shapeOf(w.model().Tables.front().get());
    TNXTblSh *orders = w.diagram().shapeOf(w.model().Tables.back().get());
    customer->setFocus();
    QVERIFY(customer->hasFocus());
    QCOMPARE(customer->SelectedItem(), 0); // focus brings the first line
    QTest::keyClick(customer, Qt::Key_Down);
    QCOMPARE(customer->SelectedItem(), 1);
    QTest::keyClick(customer, Qt::Key_Down); // the last line stays
    QCOMPARE(customer->SelectedItem(), 1);
    QTest::keyClick(customer, Qt::Key_Return);
    QCOMPARE(w.model().Query.column(1).Field, QStringLiteral("NAME"));
    // The arrow keys divide the work: Up and Down move within a shape's lines, Right passes the
    // focus to the neighbouring shape.
    QTest::keyClick(customer, Qt::Key_Right);
    QVERIFY(orders->hasFocus());

    // Shift+F10 opens the shape menu, at the shape.
    QString opened;
    // The open menu keeps keyClick() from returning, so a timer has to close it from inside the
    // menu's event loop. It repeats every 10 ms because the menu may not be up yet at the first
    // tick.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            opened = popup->objectName();
            popup->close();
        }
    });
    closer.start(10);
    QTest::keyClick(orders, Qt::Key_F10, Qt::ShiftModifier);
    closer.stop();
    QCOMPARE(opened, QStringLiteral("pmShape"));
    // The menu must belong to the shape that had the key, not to the one used before it.
    QCOMPARE(w.diagram().popupShape(), orders);
}

void TestWindowCommands::joinFromTheKeyboard_data()
{
    QTest::addColumn<int>("fromLine");
    QTest::addColumn<int>("toRow"); // in the list of ORDERS' lines
    QTest::addColumn<int>("joins");
    QTest::addColumn<Names>("messages");
    // The sample starts with one join. ID to CUST is allowed and makes it 2; NAME to CUST in the
    // next row is refused with a message and leaves it at 1.
    QTest::addRow("ID to CUST") << 0 << 1 << 2 << Names {};
    QTest::addRow("types that do not match")
        << 1 << 1 << 1
        << Names { "Field types does not match or join not allowed on this couple !" };
}

void TestWindowCommands::joinFromTheKeyboard()
{
    QFETCH(int, fromLine);
    QFETCH(int, toRow);
    ModelerFixture f;
    TFDataModeler w(f.environment());
    ModelerFixture::fillSample(w.model());
    TNXTblSh *customer = w.diagram().shapeOf(w.model().Tables.front().get());
    customer->selectLine(fromLine);
    // The state of Jointo1 depends on the shape and its selected line, so the menu is prepared
    // after the selection and before the check.
    w.diagram().preparePopup(customer);
    QVERIFY(w.diagram().shapeAction(QStringLiteral("Jointo1"))->isEnabled());
    DialogScript script;
    script.then<TFJoinTo>([&](TFJoinTo &d) {
        // Rows count from 0, so 1 is CUST. The dialog accepts either pair; unsuitable types are
        // reported after it has closed.
        d.ListBox1->setCurrentRow(toRow);
        return acceptDialog(d);
    });
    w.setDialogRunner(script.runner());
    w.diagram().shapeAction(QStringLiteral("Jointo1"))->trigger();
    QVERIFY(script.done());
    QTEST(int(w.model().Joins.size()), "joins");
    QTEST(f.prompt.messages(), "messages");
}

void TestWindowCommands::virtualSpaceKeepsEveryTableInReach()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    ModelerFixture::fillSample(w.model());
    TNXTblSh *orders = w.diagram().shapeOf(w.model().Tables.back().get());
    // The top comes first and the left second: 600 down and 700 across. That is why the 700 is
    // added to the width and the 600 to the height below.
    orders->setBounds(600, 700, orders->width(), orders->height());
    const QSize need(700 + orders->width(), 600 + orders->height());
    QCOMPARE(w.diagram().tablesExtent(), need);
    bool refused = false;
    DialogScript script;
    script.then<VirtualSpaceDialog>([&](VirtualSpaceDialog &d) {
        // Less than the 700 at which the table begins, so it cannot fit, whatever the shape's
        // width.
        d.widthEdit()->setText(QStringLiteral("500"));
        d.accept(); // refused: the dialog stays
        refused = d.result() != QDialog::Accepted;
        // Exactly the needed width: the limit itself is allowed, and this second try adds no
        // message.
        d.widthEdit()->setText(QString::number(need.width()));
        return acceptDialog(d);
    });
    w.setDialogRunner(script.runner());
    w.ui().Virtualspacesize1->trigger();
    QVERIFY(refused);
    QCOMPARE(f.prompt.messages(),
        Names { QStringLiteral("The virtual space must be at least %1 by %2 to hold every table !")
                    .arg(need.width())
                    .arg(need.height()) });
    // The height was not touched in the dialog and keeps its 1000.
    QCOMPARE(w.virtualSpace(), QSize(need.width(), 1000));
}

void TestWindowCommands::formPlacement_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<TWindowPlacement>("placement");
    const QRect designed = TFDataModeler::kDesignedGeometry;
    // Worked out for the 1280 by 720 screen that formPlacement() passes in: 1280 * 3 / 4 = 960 and
    // 720 * 3 / 4 = 540. Change them together.
    const QSize defaultSize(960, 540); // three quarters of the screen
    QTest::addRow("designed") << int(poDesigned)
                              << TWindowPlacement { designed.topLeft(), designed.size() };
    // An empty position means that the rule sets none and leaves the place open; the size is
    // always given.
    QTest::addRow("default") << int(poDefault) << TWindowPlacement { std::nullopt, defaultSize };
    QTest::addRow("default position only")
        << int(poDefaultPosOnly) << TWindowPlacement { std::nullopt, designed.size() };
    QTest::addRow("default size only")
        << int(poDefaultSizeOnly) << TWindowPlacement { designed.topLeft(), defaultSize };
    // Half of what the window leaves free on each axis. The values fit a designed size of 780 by
    // 560: (1280 - 780) / 2 = 250 and (720 - 560) / 2 = 80.
    QTest::addRow("screen centre") << int(poScreenCenter)
                                   << TWindowPlacement { QPoint(250, 80), designed.size() };
}

void TestWindowCommands::formPlacement()
{
    QFETCH(int, rule);
    // The leading :: is needed: inside the class, formPlacement alone would name this test slot
    // and not the function under test.
    QTEST(::formPlacement(TFormPosition(rule), TFDataModeler::kDesignedGeometry,
              QRect(0, 0, 1280, 720)),
        "placement");
}

void TestWindowCommands::programArguments_data()
{
    QTest::addColumn<Names>("arguments");
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<int>("mode");
    QTest::addColumn<Names>("files");
    QTest::addColumn<QString>("error");
    QTest::addRow("a file") << Names { "a.QRY" } << "" << int(ztmm_full) << Names { "a.QRY" }
                            << "";
    // Also shows that the mode is read without regard to case, as "Display" gives ztmm_display.
    QTest::addRow("every option")
        << Names { "--mode", "Display", "--aliases", "cat.ini", "m.DML" } << "cat.ini"
        << int(ztmm_display) << Names { "m.DML" } << "";
    QTest::addRow("design, no file") << Names { "--mode", "design" } << "" << int(ztmm_design)
                                     << Names {} << "";
    // On an error the rest counts for nothing: the mode stays full and the m.DML that follows is
    // not in the files.
    QTest::addRow("not a mode") << Names { "--mode", "admin", "m.DML" } << "" << int(ztmm_full)
                                << Names {} << "--mode takes full, design, user or display";
    // The option stands last, so there is no value to take.
    QTest::addRow("catalogue missing") << Names { "--aliases" } << "" << int(ztmm_full)
                                       << Names {}
                                       << "--aliases needs the file of an alias catalogue";
}

void TestWindowCommands::programArguments()
{
    QFETCH(Names, arguments);
    // Errors come back as text in the result, next to usable defaults, so all four fields can be
    // compared in each row.
    const TModelerArguments a = parseModelerArguments(arguments);
    QTEST(a.catalog, "catalog");
    QTEST(int(a.mode), "mode");
    QTEST(a.files, "files");
    QTEST(a.error, "error");
}

// The mode is set before the file is opened, and opening must not put it back: the window stays in
// user mode, with the entry for saving the model hidden.
void TestWindowCommands::modeBeforeTheFile()
{
    ModelerFixture f;
    const QString model = f.writeModel(QStringLiteral("sample.DML"));
    TFDataModeler w(f.environment());
    w.setMainMode(ztmm_user);
    w.openArguments({ model });
    QCOMPARE(w.mainMode(), ztmm_user);
    QCOMPARE(int(w.model().Tables.size()), 2);
    QVERIFY(!w.ui().SaveModel1->isVisible());
}

void TestWindowCommands::shippedProfileOfTheModelsAlias()
{
    ModelerFixture f;
    TSQLOptions sqlite;
    // Differs from the double quote the options start with, so the value alone tells whether the
    // profile was applied.
    sqlite.AlphaQuote = QStringLiteral("'");
    const QString profile = f.path(QStringLiteral("SQLITE.DBM"));
    TSettingsFile(f.environment().folders).WriteProfile(profile, sqlite, QStringLiteral("SQLITE"));
    TModelerEnvironment env = f.environment();
    QStringList asked;
    // Gives the path of the profile for an alias, or an empty string when there is none. The
    // aliases asked for are noted, to show when and how often this happens.
    env.shippedProfile = [&](const QString &alias) {
        asked << alias;
        return alias == QLatin1String("DEMO") ? profile : QString();
    };
    {
        TFDataModeler w(env);
        // Before a model is loaded no alias is known, so the default quote still stands.
        QCOMPARE(w.model().Options.AlphaQuote, QStringLiteral("\""));
        w.loadModelFile(f.writeModel(QStringLiteral("sample.DML")));
        // Asked once, and with the alias stored in the model.
        QCOMPARE(asked, Names { "DEMO" });
        QCOMPARE(w.model().Options.AlphaQuote, QStringLiteral("'"));
        w.writeSettings(); // the profile is the alias's, not the user's
    }
    // Read back from disk: the double quote must still be there, although the window worked with
    // the single one when it wrote its settings.
    TModelerSettings saved;
    TSettingsFile(f.environment().folders).ReadSettings(saved);
    QCOMPARE(saved.Options.AlphaQuote, QStringLiteral("\""));

    // Options of the user's own settings file stay.
    saved.Options.AlphaQuote = QStringLiteral("`");
    TSettingsFile(f.environment().folders).WriteSettings(saved);
    // A new window, because it has to start from the settings file just written.
    TFDataModeler w(env);
    w.loadModelFile(f.path(QStringLiteral("sample.DML")));
    QCOMPARE(w.model().Options.AlphaQuote, QStringLiteral("`"));
}

QTEST_MAIN(TestWindowCommands)
#include "tst_windowcommands.moc"
