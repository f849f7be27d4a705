/*
 * Ties the window's menu entries and tool buttons, by object name, to the TFDataModeler methods
 * they run and to the mode group that shows or hides them. Both lists are built on the first call
 * and then handed out by const reference, so callers share one copy. The strings have to match the
 * object names given where the controls are built, letter for letter: the compiler checks the
 * handlers, not the names. What a group means in each mode is decided by the table in
 * modeswitch.cpp.
 */
#include "modelercommandtable.h"

#include "fdatamodeler.h"

using namespace ModeSwitch;
using W = TFDataModeler;

// A row reads: control names, handler, group, availability test. A row that stops after the group
// has no test, as the last member defaults to nullptr. Runquery1, for example, shares its handler
// with the button sbExecQ, follows SqlCommands and depends on runQueryAvailable(). The spelling of
// Calulatedfields1 is the same in the menu code, so it can change only in both places together.
const QList<TModelerCommand> &modelerCommands()
{
    // A row whose command is nullptr waits for its window: to enable it, give it its handler.
    static const QList<TModelerCommand> commands {
        // File
        { { "OpenModel1", "SpeedButton2" }, &W::openModel, ModelOpenInfo },
        { { "SaveModel1", "SpeedButton3" }, &W::saveModel, ModelEditing },
        { { "NewModel1", "SpeedButton4" }, &W::newModel, ModelEditing },
        { { "ImportV1xxMDL1" }, &W::importV1Model, ImportV1 },
        { { "ModelInfo1", "SpeedButton10" }, &W::modelInfo, ModelOpenInfo },
        { { "Parameters1", "SpeedButton9" }, &W::globalParameters, ModelEditing },
        { { "Exit1", "SpeedButton5" }, &W::exitCommand, std::nullopt },
        // Tables
        { { "Addatable1", "sbAddTable" }, &W::addTables, ModelEditing },
        { { "Visibility1" }, &W::tableVisibility, Visibility },
        { { "Addatable2", "sbUserAddTable" }, &W::userAddTable, UserAddTable },
        { { "Calulatedfields1", "SpeedButton8" }, &W::calculatedFields, CalcFields },
        // Show
        { { "Logicaltablenames1" }, &W::toggleLogicalTableNames, ShowLogicalNames },
        { { "Logicalfieldnames2" }, &W::toggleLogicalFieldNames, ShowLogicalNames },
        { { "Jointexts1" }, &W::toggleJoinTexts, std::nullopt },
        { { "ToolBar1" }, &W::toggleToolBar, std::nullopt },
        { { "Zoomontable1" }, &W::zoomOnTable, std::nullopt },
        { { "Adjustmodelorigin1" }, &W::adjustModelOrigin, std::nullopt },
        { { "Virtualspacesize1" }, &W::editVirtualSpace, Visibility },
        // SQL
        { { "Distinctmode1" }, &W::toggleDistinctMode, std::nullopt },
        { { "ViewSQL1", "sbviewq" }, &W::viewSQL, SqlCommands },
        { { "Runquery1", "sbExecQ" }, &W::runQuery, SqlCommands, &W::runQueryAvailable },
        { { "SaveQuery1", "sbsaveq" }, &W::saveQuery, SqlCommands },
        { { "LoadaQuery1", "sbloadq" }, &W::loadQuery, SqlCommands },
        { { "InitQuery1" }, &W::initQuery, std::nullopt },
        { { "QueryInfo1", "sbQinfo" }, &W::queryInfo, std::nullopt },
        { { "GlobalWhere1" }, &W::editGlobalWhere, std::nullopt },
        { { "GlobalHaving1" }, &W::editGlobalHaving, std::nullopt },
        // Tools, Help
        { { "Viewatable1", "SpeedButton6" }, &W::viewTable, ModelEditing, &W::hasEngine },
        { { "IntegratedISQL1", "SpeedButton7" }, &W::integratedISQL, ModelEditing, &W::hasEngine },
        { { "About1" }, &W::about, std::nullopt },
        // The shape menu, on the shape it opened over
        { { "ShowData1" }, &W::showData, ShapeDesign, &W::hasEngine },
        { { "Logicaltablename1" }, &W::editLogicalTableName, ShapeDesign },
        { { "Logicalfieldnames1" }, &W::editLogicalFieldNames, ShapeDesign },
        { { "Removetable2" }, &W::removeTable, ShapeDesign },
        { { "Removetable1" }, &W::pseudoRemoveTable, ShapePseudoRemove },
        { { "Visualproperties1" }, &W::visualProperties, std::nullopt },
        { { "Showfieldtype1" }, &W::showFieldType, Visibility },
        { { "Hide1" }, &W::hideTable, Visibility },
        { { "Jointo1" }, &W::joinTo, std::nullopt },
    };
    return commands;
}

// Hiding a container takes its contents with it: InitQuery1 has no group of its own but leaves the
// menu bar with SQL1, and a button inside Panel10 is on screen only while Panel10 is shown too.
const QList<TModeOnlyObject> &modeOnlyObjects()
{
    static const QList<TModeOnlyObject> objects {
        { "SQL1", SqlCommands },
        { "Panel10", SqlCommands },
        { "Tools1", ModelEditing },
        { "N1", ShapeDesign },
    };
    return objects;
}
