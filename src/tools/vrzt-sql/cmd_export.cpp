// vrzt-sql export: the export wizard's destinations from the command line, over the same
// library calls as the wizard.

#include "commands.h"

#include "base/error.h"
#include "engine/local/opensession.h"
#include "export/calc/calcbridgelink.h"
#include "export/calc/excel.h"
#include "export/calc/spreadsheetexport.h"
#include "export/exportrules.h"
#include "export/fileexport.h"
#include "export/tableexport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace {

using ExportRules::Destination;

// Exports a table or a query result to a file, a database table or a spreadsheet. The command line
// is matched against a table of formats, and options that belong to another format are refused
// before the engine session opens. The source dataset, its field list and the record count then
// form one job, which a switch hands to the export routine of the format. That routine runs in an
// ExportFrame, whose monitor prints statistics and turns Ctrl-C into an abort request. A complete
// result gives a summary line and status 0, an incomplete one status 1.
const QString kCommand = QStringLiteral("export");

// One row of the format table. With both booleans set the user must choose one of --out and --to;
// with both clear, as for the spreadsheet, neither is accepted.
struct Format
{
    const char *name;
    Destination type;
    bool toFile; // --out FILE; the table formats dBase and Paradox take --out or --to
    bool toTable;
};

constexpr Format kFormats[] = {
    { "dbase", Destination::DBase, true, true },
    { "paradox", Destination::Paradox, true, true },
    { "sqltable", Destination::SqlDatabase, false, true },
    { "sqlscript", Destination::SqlScript, true, false },
    { "wk1", Destination::Lotus, true, false },
    { "ascii", Destination::Ascii, true, false },
    { "spreadsheet", Destination::Spreadsheet, false, false },
};

// Names stand without their dashes, as parseOptions looks them up. This list and the next serve
// twice: they make the options known to the parser and let onlyWith refuse them for other formats,
// so a new ASCII option needs its name here and a line in asciiOptionsOf.
const QStringList kAsciiFlags { QStringLiteral("fixed"), QStringLiteral("header"),
    QStringLiteral("oem"), QStringLiteral("delimit-numbers"), QStringLiteral("no-delimit-dates"),
    QStringLiteral("date-zero"), QStringLiteral("time-zero"), QStringLiteral("strip-delimiter"),
    QStringLiteral("strip-separator") };
const QStringList kAsciiValues { QStringLiteral("delimiter"), QStringLiteral("separator"),
    QStringLiteral("date-format"), QStringLiteral("date-sep"), QStringLiteral("time-format"),
    QStringLiteral("time-sep"), QStringLiteral("decimal"), QStringLiteral("missing") };
// Options that fit one format, such as script-table and save, also need their own onlyWith call in
// cmdExport.
const QStringList kValues { QStringLiteral("alias"), QStringLiteral("table"),
    QStringLiteral("sql"), QStringLiteral("format"), QStringLiteral("out"), QStringLiteral("to"),
    QStringLiteral("level"), QStringLiteral("fields"), QStringLiteral("count"),
    QStringLiteral("script-table"), QStringLiteral("save") };

// Declared noreturn because formatOf ends in this call without returning a value.
[[noreturn]] void usageError(const QString &text)
{
    throw VrError(QStringLiteral("vrzt-sql export: ") + text);
}

// The reference points into the constant table, so it stays valid for the whole run. Names are
// compared exactly, including case.
const Format &formatOf(const Options &o)
{
    const QString name = o.value("format");
    for (const Format &f : kFormats) {
        if (name == QLatin1String(f.name))
            return f;
    }
    usageError(name.isEmpty()
            ? QStringLiteral("--format is required (dbase, paradox, sqltable, sqlscript, wk1, "
                             "ascii or spreadsheet)")
            : QStringLiteral("unknown format %1").arg(name));
}

// An option that belongs to other formats is a mistake, not something to ignore.
void onlyWith(const Options &o, const QStringList &names, bool allowed, const QString &format)
{
    if (allowed)
        return;
    for (const QString &n : names) {
        // Presence is enough, whatever the value: --oem with --format wk1 is answered with "--oem
        // goes with --format ascii".
        if (o.flags.contains(n) || o.values.contains(n))
            usageError(QStringLiteral("--%1 goes with --format %2").arg(n, format));
    }
}

AsciiOptions asciiOptionsOf(const Options &o, const QString &file)
{
    AsciiOptions a;
    a.fileName = file;
    a.fixedLength = o.has("fixed");
    a.header = o.has("header");
    a.oem = o.has("oem");
    a.delimitNumbers = o.has("delimit-numbers");
    // The switch is negative, the field positive: dates are delimited unless --no-delimit-dates is
    // given.
    a.delimitDates = !o.has("no-delimit-dates");
    a.dateZeroFill = o.has("date-zero");
    a.timeZeroFill = o.has("time-zero");
    a.stripDelimiter = o.has("strip-delimiter");
    a.stripSeparator = o.has("strip-separator");
    // From here on, an absent option leaves the default that AsciiOptions sets itself.
    if (o.hasValue("delimiter"))
        a.delimiter = o.value("delimiter");
    if (o.hasValue("separator"))
        a.separator = o.value("separator");
    if (o.hasValue("date-sep"))
        a.dateSeparator = o.value("date-sep");
    if (o.hasValue("time-sep"))
        a.timeSeparator = o.value("time-sep");
    if (o.hasValue("decimal"))
        a.decimalChar = o.value("decimal");
    // Assigned without a test, unlike its neighbours, so an absent --missing replaces the field
    // with what value() returns for it.
    a.missingData = o.value("missing");
    if (o.hasValue("date-format")) {
        const QString f = o.value("date-format");
        if (f != u"0" && f != u"1" && f != u"2")
            usageError(QStringLiteral("--date-format takes 0 (MM/DD/YYYY), 1 (DD/MM/YYYY) or 2 "
                                      "(YYYY/MM/DD), not %1")
                           .arg(f));
        // The check above leaves 0, 1 or 2, so the cast cannot produce a number outside those
        // three.
        a.dateOrder = AsciiOptions::DateOrder(f.toInt());
    }
    if (o.hasValue("time-format")) {
        const QString f = o.value("time-format");
        if (f != u"HH:MM:SS" && f != u"HH:MM")
            usageError(QStringLiteral("--time-format takes HH:MM:SS or HH:MM, not %1").arg(f));
        a.timeForm = f == u"HH:MM" ? AsciiOptions::HoursMinutes : AsciiOptions::HoursMinutesSeconds;
    }
    return a;
}

// The destination field list: --fields in its order, else every visible field.
QStringList fieldsOf(const Options &o, const TDataset &source)
{
    QStringList fields;
    if (o.hasValue("fields")) {
        // "ID, NAME" gives ID and NAME. The names are passed on as typed, without a look at the
        // source, so a field that is not visible can be asked for too.
        for (const QString &f : o.value("fields").split(u','))
            fields << f.trimmed();
        return fields;
    }
    for (int i = 0; i < source.fieldCount(); ++i) {
        if (source.field(i).visible)
            fields << source.field(i).def.name;
    }
    return fields;
}

// The statistics on standard error, at most one line a second and the last one. Ctrl-C stops
// the transfer at its next check, as the wizard's "Abort" confirmed.
class ConsoleMonitor : public TransferMonitor
{
public:
    explicit ConsoleMonitor(QTextStream &err)
        : m_err(err)
    { }

    // Set after construction, because the frame's constructor needs the monitor first;
    // processEvents does nothing while it is null.
    ExportFrame *frame = nullptr;

    void statisticsUpdated(const TransferStats &s) override
    {
        m_last = s;
        // The clock is invalid until the first line is shown, so the first update prints at once;
        // later ones wait until a second has passed since the last line.
        if (!m_shown.isValid() || m_shown.hasExpired(1000))
            show();
    }
    void transferStopped(const TransferStats &s) override
    {
        m_last = s;
        // Prints the final count unless the last line already showed it. If that line stopped at
        // record 900 and the transfer ended at 950, one more line follows.
        if (m_lastShown != s.current)
            show();
    }
    void processEvents() override
    {
        // The signal handler only sets a flag; the abort is requested here, in normal code. The
        // flag stays set, so later calls repeat the request.
        if (m_stop.requested() && frame)
            frame->requestAbort(true);
    }

private:
    void show()
    {
        const TransferStats &s = m_last;
        m_err << "Processing record #"
              << (s.current < 0 ? QStringLiteral("?") : QString::number(s.current));
        // A negative total is unknown and left out, just as a negative current record is shown as
        // a question mark.
        if (s.total >= 0)
            m_err << '/' << s.total;
        m_err << ", elapsed " << ExportRules::durationText(s.elapsedSeconds());
        // The time left is nested in the records left, so it is printed only when both can be
        // worked out.
        if (const auto records = s.recordsLeft()) {
            m_err << ", left " << *records << " records";
            if (const auto left = s.secondsLeft())
                m_err << ' ' << ExportRules::durationText(*left);
        }
        if (const auto rate = s.recordsPerSecond())
            m_err << ", " << qRound64(*rate) << " records/s";
        m_err << Qt::endl;
        m_lastShown = s.current;
        // Starting again resets the clock, so the one-second wait counts from this line.
        m_shown.start();
    }

    QTextStream &m_err;
    // Its constructor installs the Ctrl-C handler and its destructor restores the previous one, so
    // the handler lives as long as the monitor. A second Ctrl-C ends the program at once.
    StopOnInterrupt m_stop;
    TransferStats m_last;
    qint64 m_lastShown = -1;
    QElapsedTimer m_shown;
};

} // namespace

int cmdExport(CommandContext &ctx)
{
    const Options o = parseOptions(kCommand, ctx.args,
        kAsciiFlags, kValues + kAsciiValues);
    noOperands(kCommand, o);
    // Resolved before the onlyWith calls, which compare against its type.
    const Format &format = formatOf(o);
    const QString formatName = QLatin1String(format.name);
    onlyWith(o, kAsciiFlags + kAsciiValues, format.type == Destination::Ascii, QStringLiteral("ascii"));
    onlyWith(o, { QStringLiteral("script-table") }, format.type == Destination::SqlScript,
        QStringLiteral("sqlscript"));
    onlyWith(o, { QStringLiteral("level") }, format.type == Destination::Paradox,
        QStringLiteral("paradox"));
    onlyWith(o, { QStringLiteral("save") }, format.type == Destination::Spreadsheet,
        QStringLiteral("spreadsheet"));

    // Presence is tested, not content: an empty alias passes, as for a statement whose tables name
    // their own aliases.
    if (!o.hasValue("alias"))
        usageError(QStringLiteral("--alias is required"));
    // Equal means both or neither was given.
    if (o.hasValue("table") == o.hasValue("sql"))
        usageError(QStringLiteral("give either --table or --sql"));
    const bool toFile = o.hasValue("out");
    const bool toTable = o.hasValue("to");
    const bool spreadsheet = format.type == Destination::Spreadsheet;
    if (spreadsheet && (toFile || toTable))
        usageError(QStringLiteral("--format spreadsheet takes no --out or --to; --save FILE.ods "
                                  "saves the sheet"));
    // Equal flags mean both or neither destination; the other two tests catch one the format
    // lacks. For sqltable, --out fails because its row has toFile false, and the message then
    // names --to.
    if (!spreadsheet
        && (toFile == toTable || (toFile && !format.toFile) || (toTable && !format.toTable)))
        usageError(format.toFile && format.toTable
                ? QStringLiteral("--format %1 takes --out FILE or --to ALIAS:TABLE").arg(formatName)
                : format.toFile ? QStringLiteral("--format %1 takes --out FILE").arg(formatName)
                                : QStringLiteral("--format %1 takes --to ALIAS:TABLE").arg(formatName));
    QString toAlias, toTableName;
    if (toTable) {
        const QString to = o.value("to");
        const qsizetype colon = to.indexOf(u':');
        // Refuses a missing colon, an empty alias (":T") and an empty table name ("DB:"). The
        // first colon separates, so "DB:a:b" means table "a:b".
        if (colon <= 0 || colon == to.size() - 1)
            usageError(QStringLiteral("--to takes ALIAS:TABLE, not %1").arg(to));
        toAlias = to.left(colon);
        toTableName = to.mid(colon + 1);
    }
    // The level stays text, and is handed on for Paradox alone.
    QString level = QStringLiteral("7");
    if (o.hasValue("level")) {
        level = o.value("level");
        if (level != u"3" && level != u"4" && level != u"5" && level != u"7")
            usageError(QStringLiteral("--level takes a Paradox table level (3, 4, 5 or 7), not %1")
                           .arg(level));
    }
    const QString count = o.value("count");
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // The count also travels as text, so signs, blanks and letters are turned away here; without
    // --count no check is made.
    if (o.hasValue("count") && !digits.match(count).hasMatch())
        usageError(QStringLiteral("--count takes a number of records, not %1").arg(count));

    const auto engine = openEngineSession(ctx.aliasesFile, ctx.prompt);
    const QString alias = o.value("alias");
    // Unlike the report tool, --sql here is the statement itself, not a file name. It is cut into
    // lines at any of the three line endings.
    std::unique_ptr<TDataset> source = o.hasValue("table")
        ? engine->openTable(alias, o.value("table"))
        : engine->openQuery(alias,
            o.value("sql").split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))));
    // Opened for this export alone; a query is not run a second time to count it.
    const ExportJob job { source.get(), fieldsOf(o, *source), count, false, false };

    // Created after the source is open, so Ctrl-C keeps its earlier effect while a query is being
    // opened. It also comes before the frame, which receives its address and is destroyed first.
    ConsoleMonitor monitor(ctx.err);
    ExportFrame frame(ctx.prompt, &monitor);
    monitor.frame = &frame;
    const QString out = o.value("out");
    ExportResult result;
    switch (format.type) {
    case Destination::SqlScript: {
        const QString table = o.hasValue("script-table")
            ? o.value("script-table")
            : ExportRules::defaultScriptTable(source->tableName());
        // Checked before exportSqlScript is called, so this mistake writes no script.
        if (table.isEmpty())
            usageError(QStringLiteral("a query has no table name to propose: give "
                                      "--script-table NAME"));
        result = exportSqlScript(frame, job, { out, table });
        break;
    }
    case Destination::Lotus:
        result = exportLotus(frame, job, out);
        break;
    case Destination::Ascii:
        result = exportAscii(frame, job, asciiOptionsOf(o, out));
        break;
    case Destination::Spreadsheet: {
        // Saved: a headless LibreOffice of our own; else the sheet stays open in a visible
        // one for the user.
        const QString save = o.value("save");
        // The argument is true without --save, which asks for the visible program; with a file
        // name it is false.
        TAdvExcel excel(std::make_unique<CalcBridgeLink>(CalcBridgeSettings::standard(save.isEmpty())));
        // While the spreadsheet is being driven, this keeps Qt's events moving and polls for
        // Ctrl-C. The monitor is captured by reference and outlives excel, which is local to this
        // case.
        excel.processEvents = [&monitor] {
            QCoreApplication::processEvents();
            monitor.processEvents();
        };
        // Nobody is there to name another program: the cause of a failure is told at once.
        excel.Connect();
        result = exportSpreadsheet(frame, job, excel, { save });
        // A sheet left open has no file name, so the summary line gets a wording of its own.
        if (result.file.isEmpty())
            result.file = QStringLiteral("the spreadsheet");
        break;
    }
    default:
        // Serves dBase, Paradox and SQL tables. The earlier checks let through either a file or an
        // alias with a table, so the other part of the target is empty; formats other than Paradox
        // get an empty level.
        result = exportTable(frame, *engine, job,
            { format.type, out, toAlias, toTableName, format.type == Destination::Paradox ? level : QString() });
        break;
    }
    // No summary is printed for an incomplete transfer, so standard output never reports it as
    // done.
    if (!result.complete())
        return 1;
    ctx.out << result.written << (result.written == 1 ? " record" : " records")
            << " exported into "
            << result.file << '\n';
    return 0;
}
