/*
 * Switches the window's controls between the main modes from one table. apply() sets the grid
 * height, then walks the table row by row and shows or hides the objects the window registered for
 * each group. Visibility is handled the same way for menus, actions and widgets, and the SQL group
 * is enabled or disabled as well.
 */
#include "modeswitch.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace ModeSwitch {

namespace {
    constexpr State V = State::Shown;
    constexpr State H = State::Hidden;
    constexpr State U = State::Unchanged;
} // namespace

// The columns are indexed by the mode's value. Keep one row for each group: a missing row would
// still compile and be zero-filled, which reads as SqlCommands shown in every mode. ImportV1 is
// left as it was in full and design mode, so once user mode has hidden it, going back does not
// show it.
const std::array<Row, kGroupCount> &table()
{
    static const std::array<Row, kGroupCount> rows { {
        { SqlCommands, { V, H, V, H } },
        { ModelOpenInfo, { V, V, V, V } },
        { ModelEditing, { V, V, H, H } },
        { CalcFields, { V, V, V, H } },
        { ShapeDesign, { V, V, H, H } },
        { ShapePseudoRemove, { H, H, V, V } },
        { ShowLogicalNames, { V, V, H, H } },
        { Visibility, { V, V, H, H } },
        { ImportV1, { U, U, H, H } },
        { UserAddTable, { H, H, V, V } },
    } };
    return rows;
}

int gridHeight(TVRZTMainMode mode, int maxGridHeight)
{
    return mode == ztmm_full || mode == ztmm_user ? maxGridHeight : 0;
}

void setShown(QObject *object, bool shown)
{
    // QMenu has to be tested before QWidget, which it derives from: hiding the popup itself would
    // leave its entry in the menu bar. A null or foreign object is passed over.
    if (auto *menu = qobject_cast<QMenu *>(object))
        menu->menuAction()->setVisible(shown);
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setVisible(shown);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setHidden(!shown);
}

bool isShown(const QObject *object)
{
    if (auto *menu = qobject_cast<const QMenu *>(object))
        return menu->menuAction()->isVisible();
    if (auto *action = qobject_cast<const QAction *>(object))
        return action->isVisible();
    // isHidden() reads the widget's own flag; isVisible() would be false for as long as the window
    // is not on screen.
    if (auto *widget = qobject_cast<const QWidget *>(object))
        return !widget->isHidden();
    return false;
}

namespace {
    void setEnabled(QObject *object, bool enabled)
    {
        if (auto *menu = qobject_cast<QMenu *>(object))
            menu->menuAction()->setEnabled(enabled);
        else if (auto *action = qobject_cast<QAction *>(object))
            action->setEnabled(enabled);
        else if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setEnabled(enabled);
    }
} // namespace

void apply(const Controls &controls, TVRZTMainMode mode)
{
    // Calling an empty std::function throws, so a window without a grid can leave it unset.
    if (controls.setGridHeight)
        controls.setGridHeight(gridHeight(mode, controls.maxGridHeight));
    for (const Row &row : table()) {
        const State state = row.inMode[mode];
        if (state == State::Unchanged)
            continue;
        for (QObject *object : controls.groups[row.group]) {
            setShown(object, state == State::Shown);
            // This enables Runquery1 along with its group, so a command's own availability test
            // has to be applied after the mode switch.
            if (row.group == SqlCommands)
                setEnabled(object, state == State::Shown);
        }
    }
}

} // namespace ModeSwitch
