#pragma once

#include <QString>
#include <QStringList>
#include <span>

// What double-clicking a node of the launcher's tree does.
enum class TDemoAction {
    None,
    UserNormal, // execute VRZTUserNormal
    UserAllPreload, // execute VRZTUserAllPreload
    RetSQL, // show TFRetSQL
    AutoSQL, // show TFAutoSQL
    DisplayMode, // execute VRZTDisplayMode
    FullMode, // execute VRZTFullMode
    AutoRecall, // show TFAutoRecall
    StoreMain, // show TFStoreMain
    AutoSQL2, // show TFAutoSQL2
    Mining, // show TFmining
    WizPrint, // show TFWizPrint
};

// One node of the demo tree, in display order: its index is its absolute position (parents
// counted), which keys both its explanation and its action.
struct TDemoNode
{
    const char *text;
    bool theme; // a theme node holds the demo nodes that follow it
    TDemoAction action;
};

namespace DemoCatalog {

std::span<const TDemoNode> nodes();

// The action of a node; None for a theme and for an index outside the tree.
TDemoAction actionAt(int index);

// The explanation lines, line k for node k.
QStringList explanations();

inline const QString kChooseText
    = QStringLiteral("Choose a demo in the left hand treeview. Double-click to execute.");

// Line index of the lines when there is one, the invitation to choose otherwise: a list
// shorter than the tree leaves the nodes beyond it unexplained.
QString explanationAt(int index, const QStringList &lines);

} // namespace DemoCatalog
