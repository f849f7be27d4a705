#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>

class TPrompt;
class TextOutput;

// What every command of vrzt-sql gets: its own arguments (after the command word, with the
// common options removed), the streams and the console prompt.
struct CommandContext
{
    QStringList args;
    QTextStream &out; // standard output (UTF-8)
    QTextStream &err; // standard error
    TPrompt &prompt;  // messages to standard error; questions need --yes
    QString aliasesFile; // --aliases FILE, empty for the default catalogue
    QHash<QString, QString> vars; // --var NAME=VALUE
    TextOutput &output; // what out writes to, checked when the command ends
    bool answerYes = false; // --yes
};

// A command's options: flags, single values and repeatable values; anything else is an operand.
struct Options
{
    QStringList flags;
    QHash<QString, QString> values;
    QHash<QString, QStringList> lists;
    QStringList operands;

    bool has(const char *flag) const { return flags.contains(QLatin1String(flag)); }
    QString value(const char *name) const { return values.value(QLatin1String(name)); }
    bool hasValue(const char *name) const { return values.contains(QLatin1String(name)); }
};
// Raises VrError for an unknown option, a missing value or a single value given twice.
Options parseOptions(const QString &command, const QStringList &args, const QStringList &flagNames,
    const QStringList &valueNames, const QStringList &listNames = {});
// Raises VrError when an operand was given.
void noOperands(const QString &command, const Options &o);

// Ctrl-C while it lives: requested() turns true at the first, so that a long operation can stop
// cleanly at its next check; a second one ends the program at once.
class StopOnInterrupt
{
public:
    StopOnInterrupt();
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt &) = delete;
    StopOnInterrupt &operator=(const StopOnInterrupt &) = delete;
    bool requested() const;

private:
    void (*m_previous)(int);
};

// Each returns the exit status: 0 on success, 1 on any error (after writing the message to err).
// Engine commands (cmd_engine.cpp).
int cmdAliases(CommandContext &ctx);
int cmdTablesOfAlias(CommandContext &ctx); // tables --alias NAME [--system]
int cmdRunOnAlias(CommandContext &ctx);    // run --alias NAME (--sql TEXT | FILE.SQL)
int cmdCopy(CommandContext &ctx);
// The export wizard's destinations (cmd_export.cpp).
int cmdExport(CommandContext &ctx);
// Model and query commands (cmd_files.cpp).
int cmdSql(CommandContext &ctx);
int cmdTablesOfModel(CommandContext &ctx); // tables MODEL.DML
int cmdComment(CommandContext &ctx);
int cmdRunModel(CommandContext &ctx);      // run MODEL.DML [QUERY.QRY]
