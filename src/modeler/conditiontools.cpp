/*
 * Builds each dialog on the stack, fills it, runs it through the runner and turns its outcome into
 * an optional text. The condition editor and the variable input both get a picker that calls
 * PickValue, so the value explorer can run nested inside either of them.
 */
#include "conditiontools.h"

#include "conditionrules.h"
#include "finputvar.h"
#include "fvalex.h"
#include "fwhere.h"
#include "querymodel/model.h"

#include <QDialog>

// The model and the runner are kept by reference and must outlive this object.
TConditionTools::TConditionTools(TDataModel &model, const TDialogRunner &runner, QWidget *parent)
    : m_model(model)
    , m_run(runner)
    , m_parent(parent)
{ }

std::optional<QString> TConditionTools::EditCondition(const QString &text, int mode)
{
    QString table;
    QString field;
    const TQueryDef &q = m_model.Query;
    if (q.isValidPosition(q.CurrentColumn)) {
        const TQueryColumn &c = q.column(q.CurrentColumn);
        // A column may refer to a table that has left the model, so membership is tested before
        // the table is read. Without a usable column both names stay empty.
        if (c.TableRef && m_model.IndexOfTable(c.TableRef) >= 0) {
            table = c.TableRef->LogicaltableName;
            field = c.TableRef->LogicalFieldNames.value(c.FieldIndex);
        }
    }
    TF_Where editor(m_model, m_parent);
    editor.setMode(mode);
    // The names are captured by value: the look-up keeps its starting point for as long as this
    // editor runs.
    editor.setValuePicker([this, table, field] { return PickValue(table, field); });
    editor.setStatement(text);
    if (m_run(editor) != QDialog::Accepted)
        return std::nullopt;
    return editor.statement();
}

std::optional<QString> TConditionTools::PickValue(
    const QString &logicalTable, const QString &logicalField)
{
    TFValEx explorer(m_model, m_parent);
    explorer.select(logicalTable, logicalField);
    // Accepting the explorer with no value chosen counts as no answer, just like Cancel.
    if (m_run(explorer) != QDialog::Accepted || !explorer.hasValue())
        return std::nullopt;
    return explorer.value();
}

std::optional<QString> TConditionTools::AskVariable(
    const QString &name, const QString &prompt, const QString &caption)
{
    // A variable that matches no shown field is still asked for; the explorer then starts with
    // empty names.
    const ConditionRules::FieldRef field = ConditionRules::variableField(m_model, name);
    const QString table = field.isValid() ? field.table->LogicaltableName : QString();
    const QString logical
        = field.isValid() ? field.table->LogicalFieldNames.value(field.field) : QString();
    TFinputVar input(m_parent);
    input.setPrompt(caption, prompt);
    input.setValuePicker([this, table, logical] { return PickValue(table, logical); });
    if (m_run(input) != QDialog::Accepted)
        return std::nullopt;
    return input.value();
}

TVariableAsker TConditionTools::variableAsker()
{
    // The returned function holds this object's address and must not be called after it is gone.
    return [this](const QString &name) {
        return AskVariable(name, QStringLiteral("Enter value for variable: ") + name,
            QStringLiteral("Variable value Input"));
    };
}
