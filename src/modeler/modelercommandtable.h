#pragma once

#include "modeswitch.h"

#include <QList>
#include <QStringList>
#include <optional>

class TFDataModeler;

// One command of the modeler window: the menu entries and tool buttons that run it (by object
// name), what runs, and the command group of the mode table it belongs to.
struct TModelerCommand
{
    QStringList controls;
    // None: the window the command opens does not exist yet; its controls stay disabled.
    void (TFDataModeler::*run)() = nullptr;
    // None: shown in every mode.
    std::optional<ModeSwitch::Group> group;
    // When set, the controls are enabled only while it holds (checked at every mode switch
    // and whenever the window's configuration changes).
    bool (TFDataModeler::*available)() const = nullptr;
};

// Every command of the window, in the order of the menus.
const QList<TModelerCommand> &modelerCommands();

// What the mode switch shows and hides beside the commands: menus, the query tool group, the
// separator of the shape menu's design entries.
struct TModeOnlyObject
{
    const char *name;
    ModeSwitch::Group group;
};
const QList<TModeOnlyObject> &modeOnlyObjects();
