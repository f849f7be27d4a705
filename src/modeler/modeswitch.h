#pragma once

#include "querymodel/modelrules.h"

#include <QList>
#include <QObject>
#include <array>
#include <functional>

// The command groups the main mode shows or hides, and the table that says which.
namespace ModeSwitch {

enum Group {
    SqlCommands, // the SQL menu, View SQL and Run query, the query tool group, query load/save
    ModelOpenInfo, // open a model, model info
    ModelEditing, // save, new, add a table (chooser), tools, global parameters
    CalcFields,
    ShapeDesign, // shape menu: logical names, suppress, show data
    ShapePseudoRemove,
    ShowLogicalNames, // the Show menu's logical name switches
    Visibility, // table visibility, hide, virtual space size, show field type
    ImportV1,
    UserAddTable,
    kGroupCount
};

enum class State { Shown, Hidden, Unchanged };

struct Row
{
    Group group;
    std::array<State, 4> inMode; // full, design, user, display
};

// One row per group, in the order of the groups.
const std::array<Row, kGroupCount> &table();

// The grid height of a mode: the designed height + 16 in full and user mode, 0 otherwise.
int gridHeight(TVRZTMainMode mode, int maxGridHeight);

// What the window hands the switch: the objects of each group (QAction, QMenu or QWidget) and
// how its grid height is set.
struct Controls
{
    std::array<QList<QObject *>, kGroupCount> groups;
    int maxGridHeight = 0;
    std::function<void(int)> setGridHeight;
};

// Applies the whole table for the mode; the SQL group is also enabled or disabled.
void apply(const Controls &controls, TVRZTMainMode mode);

// Shows or hides a QAction, a QMenu (its menu entry) or a QWidget.
void setShown(QObject *object, bool shown);
// Whether setShown last left the object shown (its own state, not its parents').
bool isShown(const QObject *object);

} // namespace ModeSwitch
