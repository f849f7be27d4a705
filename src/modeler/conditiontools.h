#pragma once

#include "dialogsupport.h"
#include "querymodel/sqlgenerator.h"

#include <QString>
#include <optional>

class QWidget;
class TDataModel;

// The windows that help write conditions, run over the window's model: the condition editor,
// the value explorer and the variable input. Each runs through the window's dialog runner.
class TConditionTools
{
public:
    // runner is the window's, read at every call (tests replace it).
    TConditionTools(TDataModel &model, const TDialogRunner &runner, QWidget *parent);

    // The condition editor in mode 0 (calculated field), 1 (WHERE) or 2 (HAVING); its value
    // look-ups start on the current grid column's table and field. None on Cancel.
    std::optional<QString> EditCondition(const QString &text, int mode);
    // The value explorer on the table and field of these logical names; the plain text of
    // the value chosen, none on Cancel.
    std::optional<QString> PickValue(const QString &logicalTable, const QString &logicalField);
    // The variable input window; none on Cancel.
    std::optional<QString> AskVariable(
        const QString &name, const QString &prompt, const QString &caption);
    // What the variable substitution of a run asks through.
    TVariableAsker variableAsker();

private:
    TDataModel &m_model;
    const TDialogRunner &m_run;
    QWidget *m_parent;
};
