#pragma once

#include <QList>

class QAction;
class QMainWindow;
class QMenu;
class QToolButton;
class QWidget;

// The window's tool bar, main menu and shape menu, built with the object names, captions,
// hints and shortcuts the language server and the mode switch refer to.
struct ModelerUi
{
    // Tool bar
    QWidget *Panel2 = nullptr;
    QToolButton *SpeedButton2 = nullptr; // open a model
    QToolButton *SpeedButton3 = nullptr; // save current model
    QToolButton *SpeedButton4 = nullptr; // new model
    QToolButton *SpeedButton10 = nullptr; // model info
    QToolButton *sbAddTable = nullptr;
    QToolButton *SpeedButton8 = nullptr; // calc fields
    QToolButton *SpeedButton6 = nullptr; // view a table
    QToolButton *SpeedButton7 = nullptr; // interactive SQL
    QToolButton *SpeedButton9 = nullptr; // global parameters
    QWidget *Panel10 = nullptr; // the query group
    QToolButton *sbUserAddTable = nullptr;
    QToolButton *sbExecQ = nullptr;
    QToolButton *sbviewq = nullptr;
    QToolButton *sbloadq = nullptr;
    QToolButton *sbsaveq = nullptr;
    QToolButton *sbQinfo = nullptr;
    QWidget *toolBarEnd = nullptr; // where the touch scroller goes
    QToolButton *SpeedButton5 = nullptr; // quit

    // Main menu
    QMenu *File1 = nullptr;
    QAction *OpenModel1 = nullptr;
    QAction *SaveModel1 = nullptr;
    QAction *NewModel1 = nullptr;
    QAction *ImportV1xxMDL1 = nullptr;
    QAction *ModelInfo1 = nullptr;
    QAction *Parameters1 = nullptr;
    QAction *Exit1 = nullptr;
    QMenu *Tables1 = nullptr;
    QAction *Addatable1 = nullptr; // the table chooser
    QAction *Visibility1 = nullptr;
    QAction *Addatable2 = nullptr; // user mode
    QAction *Calulatedfields1 = nullptr;
    QMenu *Show1 = nullptr;
    QAction *Logicaltablenames1 = nullptr;
    QAction *Logicalfieldnames1 = nullptr;
    QAction *Jointexts1 = nullptr;
    QAction *ToolBar1 = nullptr;
    QAction *Zoomontable1 = nullptr;
    QAction *Adjustmodelorigin1 = nullptr;
    QAction *Virtualspacesize1 = nullptr;
    QMenu *SQL1 = nullptr;
    QAction *Distinctmode1 = nullptr;
    QAction *ViewSQL1 = nullptr;
    QAction *Runquery1 = nullptr;
    QAction *SaveQuery1 = nullptr;
    QAction *LoadaQuery1 = nullptr;
    QAction *InitQuery1 = nullptr;
    QAction *QueryInfo1 = nullptr;
    QAction *GlobalWhere1 = nullptr;
    QAction *GlobalHaving1 = nullptr;
    QMenu *Tools1 = nullptr;
    QAction *Viewatable1 = nullptr;
    QAction *IntegratedISQL1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *About1 = nullptr;

    // Shape pop-up menu
    QMenu *pmShape = nullptr;
    QAction *ShowData1 = nullptr;
    QAction *Logicaltablename1 = nullptr;
    QAction *Logicalfieldnames2 = nullptr;
    QAction *N1 = nullptr;
    QAction *Removetable2 = nullptr; // suppress from the model
    QAction *Removetable1 = nullptr; // pseudo remove (user mode)
    QAction *N2 = nullptr;
    QAction *Visualproperties1 = nullptr;
    QAction *Showfieldtype1 = nullptr;
    QAction *Hide1 = nullptr;

    // Builds the tool bar as a child of parent, the menu into the window's menu bar and the
    // shape menu as a child of the window.
    void build(QMainWindow *window, QWidget *toolBarParent);
};
