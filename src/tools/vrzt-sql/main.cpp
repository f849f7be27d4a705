// vrzt-sql: the query builder's models, queries and database engine from the command line.

#include "commands.h"
#include "consoleprompt.h"

#include "base/error.h"
#include "base/fileio.h"
#include "base/localzone.h"
#include "base/qtmessages.h"

#include <QCoreApplication>
#include <new>

namespace {
// Goes to standard output when asked for with --help, and to standard error when the command word
// is missing or unknown. It is not built from kCommands, so a command added to that table has to
// be described here as well.
const char kUsage[] = R"(Usage: vrzt-sql COMMAND [ARGUMENTS] [OPTIONS]

Models and queries:
  sql MODEL.DML [QUERY.QRY] [--settings FILE.INI] [--profile FILE.DBM] [--var NAME=VALUE]...
        print the SQL the modeler generates for the query (substituted when --var is given)
  run MODEL.DML [QUERY.QRY] [--settings FILE.INI] [--profile FILE.DBM] [--var NAME=VALUE]...
        run it on the model's alias and write the rows as CSV
        Without --profile, a model on a SQLite or PostgreSQL alias is written in the dialect
        of the shipped profile of that type (demo/profiles/SQLITE.DBM, POSTGRESQL.DBM: names
        in double quotes, $variable values in single quotes), whatever --settings holds;
        other aliases use the SQL options of --settings (or the built-in defaults).
  tables MODEL.DML          the model's tables (logical name=:alias:table)
  comment MODEL.DML|QUERY.QRY
                            the comment lines and the date of a model or query

Database engine:
  aliases [--persistent] [--alias NAME]
                            the alias names of the catalogue, or one alias's parameters
  tables --alias NAME [--system]
                            the tables of an alias (of a folder alias: its table files,
                            a dBase table naming no code page followed by a tab and the
                            code page it is read in: its .CPG file, the alias's CODEPAGE,
                            else UTF-8 where its text is UTF-8, else 1252)
  run --alias NAME (--sql TEXT | FILE.SQL) [--var NAME=VALUE]...
                            run a statement and write the rows as CSV; with --alias "" a
                            query whose tables are ":ALIAS:TABLE" of any aliases; each
                            $NAME becomes the constant 'VALUE'
  copy --from ALIAS (--table NAME | --sql TEXT) DESTINATION [--map DEST=SRC]... [--limit N]
                            copy records into a new table (progress on standard error);
                            --from "" takes a --sql query over several aliases; an
                            existing destination is replaced only with --yes
        DESTINATION: --to ALIAS:TABLE   a table of an SQL alias, or of a folder alias (a
                                        Paradox level 7 table, dBase when TABLE ends in .DBF)
                     --to-dbase FILE [--level 3|4|5|25]     a dBase table (default level 5)
                     --to-paradox FILE --level 3|4|5|7      a Paradox table

Export (the export wizard's destinations; statistics on standard error, exit 0 only when
every record was written; a file or table that exists is replaced only with --yes):
  export --alias NAME (--table NAME | --sql TEXT) --format FORMAT DESTINATION
         [--fields F1,F2,...] [--count N]
        FORMAT and DESTINATION:
          dbase      --out FILE.DBF | --to ALIAS:TABLE      (a folder alias)
          paradox    --out FILE.DB | --to ALIAS:TABLE [--level 3|4|5|7]  (default 7)
          sqltable   --to ALIAS:TABLE                       (an SQL alias)
          sqlscript  --out FILE.SQL [--script-table NAME]   INSERT statements, Windows-1252;
                                     NAME defaults to the table's name, cleaned
          wk1        --out FILE[.WK1]                       a Lotus 1-2-3 sheet (".WK1" is
                                     added to a name without one); at most 32767 records
          ascii      --out FILE.TXT [ASCII options]
          spreadsheet [--save FILE.ods]  a new sheet of LibreOffice Calc, run through
                                     /usr/bin/python3 and python3-uno; with --save a
                                     headless one saves it (.ods, .xlsx, .xls) and closes
                                     it, else the sheet stays open for the user
        --fields    the fields to export, in this order (default: every visible field)
        --count N   export the first N records only (0: none; a copy takes 0 as all)
        ASCII options (defaults in brackets):
          --fixed             fixed-length columns, one blank between them; a number wider
                              than its column is written whole, never cut
          --header            a first line of the field names
          --oem               each line in the DOS code page 850 [Windows-1252]
          --delimiter C       encloses strings [a double quote]; "" for none
          --delimit-numbers   encloses numbers too
          --no-delimit-dates  leaves dates and times bare
          --separator S       between fields [,]
          --date-format 0|1|2 MM/DD/YYYY, DD/MM/YYYY, YYYY/MM/DD [0]
          --date-sep S        between date parts [/]
          --date-zero         two-digit days and months
          --time-format HH:MM:SS|HH:MM  [HH:MM:SS]
          --time-sep S        between time parts [:]
          --time-zero         two-digit hours, minutes and seconds
          --decimal C         replaces the decimal point [.]
          --strip-delimiter   removes the delimiter from strings
          --strip-separator   removes the separator from strings
          --missing TEXT      "text;number;TODAY|MIN|MAX": what nulls become (read only
                              with exactly two ";")

Options of every command:
  --aliases FILE            the alias catalogue to use instead of the default one
  --var NAME=VALUE          the value of a $variable of the query
  --yes                     answer Yes to every question a window would ask (such as
                            replacing the destination of a copy)
  --help                    this text

Messages go to standard error. The exit status is 0 on success, 1 on any error, a failed
write of standard output included.
)";

// One command word with its two handlers. withAlias may be null, withFiles may not: it is the
// fallback that runCommand calls without a further check.
struct Dispatch
{
    const char *name;
    int (*withAlias)(CommandContext &); // when --alias is given
    int (*withFiles)(CommandContext &);
};

// "run" and "tables" do different work with and without --alias, so they name two handlers.
// Commands that handle both cases themselves name the same handler twice. Where the first is null,
// --alias still reaches the file handler, which refuses it: cmdSql as an unknown option,
// cmdComment by its check of the arguments.
constexpr Dispatch kCommands[] = {
    { "sql", nullptr, cmdSql },
    { "run", cmdRunOnAlias, cmdRunModel },
    { "tables", cmdTablesOfAlias, cmdTablesOfModel },
    { "comment", nullptr, cmdComment },
    { "aliases", cmdAliases, cmdAliases },
    { "copy", cmdCopy, cmdCopy },
    { "export", cmdExport, cmdExport },
};
} // namespace

namespace {

// Runs one command and turns its outcome into the exit status. Exceptions of the caught kinds end
// here as one message on the error stream and status 1, so handlers can simply throw.
int runCommand(const Dispatch &d, CommandContext &ctx)
{
    // The option is only looked for, not removed: the chosen handler still finds --alias and its
    // value among its arguments.
    const bool alias = ctx.args.contains(QStringLiteral("--alias"));
    auto *run = alias && d.withAlias ? d.withAlias : d.withFiles;
    try {
        const int status = run(ctx);
        // Closing belongs inside the try: a write that fails only when the output is closed must
        // be reported and give status 1, even though the command itself succeeded.
        ctx.output.close();
        return status;
    } catch (const VrError &e) {
        ctx.err << consoleText(e.message()) << Qt::endl;
    } catch (const std::bad_alloc &) {
        // This handler has to stand before the one for std::exception, which is a base of
        // std::bad_alloc and would catch it first.
        ctx.err << "vrzt-sql: out of memory" << Qt::endl;
    } catch (const std::exception &e) {
        ctx.err << "vrzt-sql: " << consoleText(QString::fromLocal8Bit(e.what())) << Qt::endl;
    }
    // What was written before the error still goes out; its own failure adds nothing.
    try {
        // This can be the second close, when the one above is what threw; that error has been
        // reported already.
        ctx.output.close();
    } catch (const VrError &) {
    }
    return 1;
}

} // namespace

// Sorts the command line in one pass: options common to all commands are taken out wherever they
// stand, and the rest keeps its order. The first word left is the command, the others are its
// arguments.
int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    keepQtMessagesFromUser();
    QCoreApplication app(argc, argv);
    // Both outputs are declared ahead of everything that uses them, because the streams, the
    // prompt and the context hold only references into them and must not outlive them.
    TextOutput output(TextOutput::StandardOutput);
    TextOutput errors(TextOutput::StandardError);
    QTextStream &out = output.stream();
    QTextStream &err = errors.stream();

    QStringList args = app.arguments().mid(1);
    QString aliasesFile;
    QHash<QString, QString> vars;
    bool yes = false;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Help is given wherever the word stands, even after a command, unless it was taken as the
        // value of --aliases or --var. A malformed --var before it is reported first.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << kUsage;
            try {
                // Help never reaches runCommand, so the check for a failed write has to be made
                // here too.
                output.close();
            } catch (const VrError &e) {
                err << e.message() << Qt::endl;
                return 1;
            }
            return 0;
        }
        if (a == QLatin1String("--yes")) {
            yes = true;
        } else if ((a == QLatin1String("--aliases") || a == QLatin1String("--var"))
            && i + 1 < args.size()) {
            // Steps over the value so that the loop does not see it as a word of its own. One of
            // these options at the very end, with no value, does not get here and is kept as an
            // ordinary argument.
            const QString value = args.at(++i);
            if (a == QLatin1String("--aliases")) {
                // Given more than once, the last one counts.
                aliasesFile = value;
            } else {
                // Splits at the first equals sign, so the value may contain more of them. The test
                // below refuses both a missing sign (-1) and an empty name (0).
                const qsizetype eq = value.indexOf(u'=');
                if (eq <= 0) {
                    err << "vrzt-sql: --var takes NAME=VALUE, not " << value << Qt::endl;
                    return 1;
                }
                // A leading $ is dropped because ConsolePrompt looks names up without it. With
                // $CITY=Oslo the sign is at 5, so "$CITY" is cut to "CITY" and the value starts at
                // 6. A repeated name replaces the earlier value.
                vars.insert(
                    value.left(eq).remove(0, value.startsWith(u'$') ? 1 : 0), value.mid(eq + 1));
            }
        } else {
            // Options unknown here are kept too, since only the command can tell whether they are
            // its own.
            rest << a;
        }
    }
    if (rest.isEmpty()) {
        err << kUsage;
        return 1;
    }

    // Common options may precede the command word, but a command's own may not: in "--alias X
    // tables" the word --alias would be taken as the command.
    const QString command = rest.takeFirst();
    for (const Dispatch &d : kCommands) {
        // The comparison is exact, so "SQL" is not "sql".
        if (command != QLatin1String(d.name))
            continue;
        ConsolePrompt prompt(err, yes, vars);
        // The values are matched by position, so their order must follow the members of
        // CommandContext. rest no longer holds the command word here.
        CommandContext ctx { rest, out, err, prompt, aliasesFile, vars, output, yes };
        return runCommand(d, ctx);
    }
    err << "vrzt-sql: unknown command " << command << "\n\n" << kUsage;
    return 1;
}
