#pragma once

#include <QList>

class QAction;
class QMainWindow;
class QMenu;
class QToolButton;
class QWidget;
class QScrollArea;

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
    QWidget *TouchScroller1 = nullptr;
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
    QAction *Logicalfieldnames2 = nullptr; // the shape menu has Logicalfieldnames1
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

    // Builds the tool bar as a child of parent and the menu into the window's menu bar. The
    // shape menu belongs to the diagram.
    void build(QMainWindow *window, QWidget *toolBarParent, QScrollArea *diagram);
};
