#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TDataModel;
class TQueryDef;
class TPrompt;
struct TSQLOptions;

struct TGeneratedSQL
{
    QStringList lines; // empty when generation stopped
    QString alias;     // the query alias; empty for a statement over several aliases
};

// Turns the model and its query into the lines of one SELECT statement. Messages go through
// prompt; a statement that would reach 32768 characters raises ModelError.
TGeneratedSQL GenerateSQL(const TDataModel &model, const TQueryDef &query,
                          const TSQLOptions &options, TPrompt &prompt);

// Replaces every $variable outside string constants by a constant holding the value the user
// types (asked through prompt, one question per occurrence).
QStringList SubstituteVariables(const QStringList &lines, const TSQLOptions &options,
                                TPrompt &prompt);
// The same with the value of each variable (its name without "$") from ask; none stands for
// an empty value.
using TVariableAsker = std::function<std::optional<QString>(const QString &name)>;
QStringList SubstituteVariables(const QStringList &lines, const TSQLOptions &options,
                                const TVariableAsker &ask);

// How FROM names a table of a statement on its own alias.
QString GeneratedTableName(const QString &table, const TSQLOptions &options);
// A column alias as the select list writes it: a name that cannot be written bare is quoted.
QString GeneratedAlias(const QString &name, const TSQLOptions &options);
// Letters, digits and "_", not starting with a digit, and no SQL keyword: a name written bare.
bool IsPlainSqlName(const QString &name);
