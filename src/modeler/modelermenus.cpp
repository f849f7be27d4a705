/*
 * Builds the tool bar and the main menu in one pass and keeps pointers to the widgets, menus and
 * actions in ModelerUi. The small helpers create one element, name it and, except for group(),
 * append it, so the order of the statements in build() is the order on screen. No command is
 * connected here: the object names are the link to modelercommandtable.cpp and have to agree with
 * it. Qt's parent links own what is made; the struct only points to it.
 */
#include "modelermenus.h"

#include "touchscroller.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

namespace {

// The parent must come with a layout, as the widgets from group() do, because the button is
// appended to it at once.
QToolButton *button(
    QWidget *parent, const char *name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoRaise(true); // flat
    b->setFixedSize(25, 25);
    b->setIcon(parent->style()->standardIcon(icon));
    parent->layout()->addWidget(b);
    return b;
}

// An empty key sequence means no shortcut, so callers can leave it out. The hint becomes a status
// tip, which Qt shows in the window's status bar, not a tool tip as on the buttons.
QAction *item(QMenu *menu, const char *name, const QString &caption,
    const QKeySequence &shortcut = QKeySequence(), const QString &hint = QString())
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    a->setStatusTip(hint);
    return a;
}

QMenu *menu(QMenuBar *bar, const char *name, const QString &title)
{
    QMenu *m = bar->addMenu(title);
    m->setObjectName(QLatin1String(name));
    return m;
}

// Separators get no member in ModelerUi; the object name is what lets other code find one again,
// for instance to hide it in some modes.
QAction *separator(QMenu *menu, const char *name)
{
    QAction *a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

// Makes a named container with a tight horizontal layout. Handing w to the layout's constructor
// installs it there, which button() and spacer() depend on. The container becomes a child of
// parent but is not put into the parent's layout; that is left to the caller.
QWidget *group(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return w;
}

void spacer(QWidget *parent, int width)
{
    // The cast holds for widgets made by group(), whose layout is a QHBoxLayout; QLayout itself
    // has no addSpacing().
    static_cast<QHBoxLayout *>(parent->layout())->addSpacing(width);
}

} // namespace

// Meant to run once per window: a second call would add a second set of menus and overwrite the
// pointers to the first.
void ModelerUi::build(QMainWindow *window, QWidget *toolBarParent, QScrollArea *diagram)
{
    using SP = QStyle::StandardPixmap;
    Panel2 = group(toolBarParent, "Panel2");
    Panel2->setFixedHeight(33);
    // Replaces the zero margins from group(): the fixed height of 33 less 4 above and 4 below
    // leaves 25, exactly the height of a button.
    Panel2->layout()->setContentsMargins(4, 4, 4, 4);
    SpeedButton2
        = button(Panel2, "SpeedButton2", QStringLiteral("Open a model"), SP::SP_DialogOpenButton);
    SpeedButton3 = button(
        Panel2, "SpeedButton3", QStringLiteral("Save current model"), SP::SP_DialogSaveButton);
    SpeedButton4 = button(Panel2, "SpeedButton4", QStringLiteral("New Model"), SP::SP_FileIcon);
    SpeedButton10 = button(
        Panel2, "SpeedButton10", QStringLiteral("Current model info"), SP::SP_FileDialogInfoView);
    spacer(Panel2, 6);
    sbAddTable
        = button(Panel2, "sbAddTable", QStringLiteral("Add a table"), SP::SP_FileDialogNewFolder);
    spacer(Panel2, 6);
    SpeedButton8 = button(
        Panel2, "SpeedButton8", QStringLiteral("Calc fields"), SP::SP_FileDialogDetailedView);
    spacer(Panel2, 6);
    SpeedButton6 = button(
        Panel2, "SpeedButton6", QStringLiteral("View a table"), SP::SP_FileDialogContentsView);
    SpeedButton7
        = button(Panel2, "SpeedButton7", QStringLiteral("Interactive SQL"), SP::SP_ComputerIcon);
    spacer(Panel2, 6);
    SpeedButton9 = button(
        Panel2, "SpeedButton9", QStringLiteral("Global parameters"), SP::SP_FileDialogListView);
    spacer(Panel2, 6);
    Panel10 = group(Panel2, "Panel10");
    // group() only made Panel10 a child of Panel2; without this call it would have no place in the
    // row of buttons.
    Panel2->layout()->addWidget(Panel10);
    sbUserAddTable = button(
        Panel10, "sbUserAddTable", QStringLiteral("Add a table"), SP::SP_FileDialogNewFolder);
    sbExecQ = button(Panel10, "sbExecQ", QStringLiteral("Execute Query"), SP::SP_MediaPlay);
    sbviewq = button(
        Panel10, "sbviewq", QStringLiteral("View SQL text"), SP::SP_FileDialogContentsView);
    sbloadq = button(Panel10, "sbloadq", QStringLiteral("Load Query"), SP::SP_DirOpenIcon);
    sbsaveq = button(Panel10, "sbsaveq", QStringLiteral("Save Query"), SP::SP_DriveFDIcon);
    sbQinfo = button(
        Panel10, "sbQinfo", QStringLiteral("Current Query Info"), SP::SP_MessageBoxInformation);
    // The stretch takes up the spare width, so the scroller and the Quit button added after it
    // stay at the right edge.
    static_cast<QHBoxLayout *>(Panel2->layout())->addStretch(1);
    auto *scroller = new TTouchScroller(Panel2);
    scroller->setObjectName(QStringLiteral("TouchScroller1"));
    scroller->setToolTip(QStringLiteral("Touch scroller"));
    scroller->setFixedSize(40, 25);
    scroller->setFrameShape(QFrame::Box);
    scroller->setScrollBox(diagram);
    Panel2->layout()->addWidget(scroller);
    TouchScroller1 = scroller;
    SpeedButton5 = button(Panel2, "SpeedButton5", QStringLiteral("Quit"), SP::SP_DialogCloseButton);

    // QMainWindow creates an empty menu bar here if the window has none yet.
    QMenuBar *bar = window->menuBar();
    File1 = menu(bar, "File1", QStringLiteral("&File"));
    OpenModel1 = item(
        File1, "OpenModel1", QStringLiteral("&Open Model"), QKeySequence(QStringLiteral("Ctrl+O")));
    SaveModel1 = item(File1, "SaveModel1", QStringLiteral("&Save Model"));
    NewModel1 = item(File1, "NewModel1", QStringLiteral("&New Model"));
    ImportV1xxMDL1 = item(File1, "ImportV1xxMDL1", QStringLiteral("&Import V1;xx MDL"));
    ModelInfo1 = item(File1, "ModelInfo1", QStringLiteral("Model &Info"));
    Parameters1 = item(File1, "Parameters1", QStringLiteral("&Parameters"));
    separator(File1, "N3");
    Exit1 = item(File1, "Exit1", QStringLiteral("E&xit"), QKeySequence(QStringLiteral("Ctrl+X")));

    Tables1 = menu(bar, "Tables1", QStringLiteral("&Tables"));
    // Addatable1 and Addatable2 carry the same caption but run different commands. Their groups
    // are opposites in the mode table: ModelEditing is shown in full and design mode, UserAddTable
    // in user and display mode, so a mode shows one of the two.
    Addatable1 = item(Tables1, "Addatable1", QStringLiteral("&Add a table"),
        QKeySequence(QStringLiteral("Ctrl+A")), QStringLiteral("Add a BDE table"));
    Visibility1 = item(Tables1, "Visibility1", QStringLiteral("&Visibility"));
    Addatable2 = item(Tables1, "Addatable2", QStringLiteral("&Add a table"),
        QKeySequence(QStringLiteral("Ctrl+T")), QStringLiteral("User Add Table"));
    Calulatedfields1 = item(Tables1, "Calulatedfields1", QStringLiteral("&Calulated fields"),
        QKeySequence(QStringLiteral("Ctrl+L")));

    Show1 = menu(bar, "Show1", QStringLiteral("&Show"));
    Logicaltablenames1 = item(Show1, "Logicaltablenames1", QStringLiteral("Logical table names"));
    Logicalfieldnames2 = item(Show1, "Logicalfieldnames2", QStringLiteral("Logical field names"));
    Jointexts1 = item(Show1, "Jointexts1", QStringLiteral("Join texts"));
    ToolBar1 = item(Show1, "ToolBar1", QStringLiteral("ToolBar"));
    // Qt flips the mark of a checkable action before it emits triggered(), so a handler that
    // toggles a setting of its own has to keep mark and setting in step.
    for (QAction *a : { Logicaltablenames1, Logicalfieldnames2, Jointexts1, ToolBar1 })
        a->setCheckable(true);
    separator(Show1, "N4");
    Zoomontable1 = item(Show1, "Zoomontable1", QStringLiteral("Zoom on table..."),
        QKeySequence(QStringLiteral("Ctrl+Z")));
    Adjustmodelorigin1 = item(Show1, "Adjustmodelorigin1", QStringLiteral("Adjust model origin"));
    Virtualspacesize1 = item(Show1, "Virtualspacesize1", QStringLiteral("Virtual space size"));

    SQL1 = menu(bar, "SQL1", QStringLiteral("S&QL"));
    Distinctmode1 = item(SQL1, "Distinctmode1", QStringLiteral("&Distinct mode"));
    Distinctmode1->setCheckable(true);
    ViewSQL1 = item(SQL1, "ViewSQL1", QStringLiteral("&View SQL"), QKeySequence(Qt::Key_F3));
    Runquery1 = item(SQL1, "Runquery1", QStringLiteral("&Run query"), QKeySequence(Qt::Key_F8));
    separator(SQL1, "N5");
    SaveQuery1 = item(SQL1, "SaveQuery1", QStringLiteral("&Save Query"));
    LoadaQuery1 = item(SQL1, "LoadaQuery1", QStringLiteral("&Load a Query"),
        QKeySequence(QStringLiteral("Ctrl+Q")));
    InitQuery1 = item(SQL1, "InitQuery1", QStringLiteral("&Init Query"));
    QueryInfo1 = item(SQL1, "QueryInfo1", QStringLiteral("Query In&fo"));
    separator(SQL1, "N6");
    GlobalWhere1 = item(SQL1, "GlobalWhere1", QStringLiteral("Global Where"));
    GlobalHaving1 = item(SQL1, "GlobalHaving1", QStringLiteral("Global Having"));

    Tools1 = menu(bar, "Tools1", QStringLiteral("&Tools"));
    Viewatable1 = item(Tools1, "Viewatable1", QStringLiteral("View a table"));
    IntegratedISQL1 = item(Tools1, "IntegratedISQL1", QStringLiteral("Integrated ISQL"));

    Help1 = menu(bar, "Help1", QStringLiteral("&Help"));
    About1 = item(Help1, "About1", QStringLiteral("&About"));
}
