#pragma once

#include <QString>
#include <QStringList>

class TDataModel;
class TTableMem;
struct TSQLOptions;

// The condition editor's and the value explorer's rules as plain functions of texts and the
// model: how an item goes into the statement, which items the lists offer, the texts of a
// constant and a variable, the value explorer's statement and the field a variable stands for.
namespace ConditionRules {

// The text of the statement edit with its selection; with no selection the caret is at
// selStart.
struct EditState
{
    QString text;
    int selStart = 0;
    int selLength = 0;
    bool operator==(const EditState &) const = default;
};

// Where an inserted text comes from: an item of a field list carries a bracketed logical name
// and may stand for a calculated field; anything else goes in as it is.
enum class Source { Text, FieldItem };

// Puts item into the statement in place of the selection (or at the caret), with a blank on
// each side, and selects the first placeholder left ("_Fieldname_", then "_StartPos_",
// "_Length_", "_Set_", "_Const_"), or puts the caret before the last character.
EditState insert(const EditState &state, const QString &item, Source source,
    const TDataModel &model);

// The field list: each visible table's shown fields as `T1."Field" [Logical table.Logical
// field]`, and "(*) " + name for each calculated field with a formula on a visible table;
// sorted without regard to case.
QStringList fieldItems(const TDataModel &model);

// A typed constant: a string constant of the dialect (AlphaQuote, its own quotes doubled).
QString constantText(const QString &value, const TSQLOptions &options);
// "$" + the typed name with the characters a variable may hold ("_" for the others), or
// empty when nothing was typed. No reserved-word step: a variable is never an SQL name.
QString variableText(const QString &typed);

// The value explorer's statement on field `field` of the table: its distinct values, in the
// order of the values.
QStringList valueQuery(const TTableMem &table, int field, const TSQLOptions &options);

struct FieldRef
{
    TTableMem *table = nullptr;
    int field = -1;
    bool isValid() const { return table && field >= 0; }
};
// The shown field of a visible table whose logical name is name (without regard to case); the
// last table in model order that has one wins.
FieldRef variableField(const TDataModel &model, const QString &name);
// The shown field of a visible table found by logical names, as the value explorer selects it.
FieldRef fieldByLogicalNames(
    const TDataModel &model, const QString &logicalTable, const QString &logicalField);

} // namespace ConditionRules
