// The engine commands of vrzt-sql: aliases, the tables of an alias, a statement run on an alias
// and a table copy between aliases.

#include "commands.h"

#include "base/ansicodec.h"
#include "base/error.h"
#include "base/fileio.h"
#include "base/sqllexer.h"
#include "engine/csvwriter.h"
#include "engine/local/localconnection.h"
#include "engine/local/opensession.h"
#include "engine/pgconnection.h"
#include "engine/tablecopy.h"
#include "querymodel/sqlgenerator.h"
#include "querymodel/sqloptions.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <csignal>
#include <unistd.h>

Options parseOptions(const QString &command, const QStringList &args, const QStringList &flagNames,
    const QStringList &valueNames, const QStringList &listNames)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            o.operands << a;
            continue;
        }
        const QString name = a.mid(2);
        if (flagNames.contains(name)) {
            o.flags << name;
            continue;
        }
        const bool single = valueNames.contains(name);
        if (!single && !listNames.contains(name))
            throw VrError(QStringLiteral("vrzt-sql %1: unknown option %2").arg(command, a));
        if (i + 1 >= args.size())
            throw VrError(QStringLiteral("vrzt-sql %1: %2 needs a value").arg(command, a));
        const QString v = args.at(++i);
        if (single) {
            if (o.values.contains(name))
                throw VrError(QStringLiteral("vrzt-sql %1: %2 given twice").arg(command, a));
            o.values.insert(name, v);
        } else {
            o.lists[name] << v;
        }
    }
    return o;
}

void noOperands(const QString &command, const Options &o)
{
    if (!o.operands.isEmpty())
        throw VrError(
            QStringLiteral("vrzt-sql %1: unexpected argument %2").arg(command, o.operands.first()));
}

namespace {

QString requiredValue(const QString &command, const Options &o, const char *name)
{
    const QString v = o.value(name);
    if (v.isEmpty())
        throw VrError(
            QStringLiteral("vrzt-sql %1: --%2 is required").arg(command, QLatin1String(name)));
    return v;
}

// SQL files written on Linux are UTF-8; those of the system's own SQL window are Windows-1252.
QString readSqlFile(const QString &path)
{
    const QByteArray bytes = readFileBytes(path);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? AnsiCodec::decode(bytes) : text;
}

// The statement of --sql or of the one FILE.SQL operand, as lines.
QStringList statementOf(const QString &command, const Options &o, bool fileAllowed)
{
    const bool inline_ = o.hasValue("sql");
    if (inline_ && !o.operands.isEmpty())
        throw VrError(QStringLiteral("vrzt-sql %1: give --sql or a file, not both").arg(command));
    if (o.operands.size() > 1 || (!fileAllowed && !o.operands.isEmpty()))
        throw VrError(
            QStringLiteral("vrzt-sql %1: unexpected argument %2").arg(command, o.operands.last()));
    const QString text = inline_ ? o.value("sql")
        : o.operands.isEmpty()   ? QString()
                                 : readSqlFile(o.operands.first());
    if (text.trimmed().isEmpty())
        throw VrError(QStringLiteral("vrzt-sql %1: no SQL statement given").arg(command));
    return text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

// Progress of a copy on standard error; the percentage is negative when the engine knows none.
// On a terminal one line is rewritten in place; in a log, a line when the percentage changes,
// else at most one a second, and the last report once the copy is done, so a log stays short.
class ProgressLines
{
public:
    explicit ProgressLines(QTextStream &err)
        : m_err(err)
        , m_terminal(::isatty(STDERR_FILENO) == 1)
    {
        m_clock.start();
    }

    void report(qint16 percent, const QString &message)
    {
        if (TableCopy::isNote(message)) { // a renamed field: a line of its own, kept
            if (m_terminal && m_shown)
                m_err << "\r\x1b[K";
            m_err << message << Qt::endl;
            m_shown = false;
            m_pending = m_pending || !m_message.isEmpty(); // the count comes back below it
            return;
        }
        m_percent = percent;
        m_message = message;
        m_pending = true;
        const bool due = m_terminal ? m_clock.hasExpired(100)
                                    : percent != m_shownPercent || m_clock.hasExpired(1000);
        if (due)
            show();
    }
    // The last report, and the end of the terminal's line.
    void finish()
    {
        show();
        if (m_terminal && m_shown)
            m_err << Qt::endl;
        m_shown = false;
    }

private:
    void show()
    {
        if (!m_pending)
            return;
        QString line = m_message;
        if (m_percent >= 0)
            line = QString::number(m_percent) + QStringLiteral("% ") + line;
        if (m_terminal) // back to the line's start, and clear what a longer text left
            m_err << '\r' << line << "\x1b[K" << Qt::flush;
        else
            m_err << line << Qt::endl;
        m_shown = true;
        m_shownPercent = m_percent;
        m_pending = false;
        m_clock.restart();
    }

    QTextStream &m_err;
    const bool m_terminal;
    QElapsedTimer m_clock;
    qint16 m_percent = -1;
    qint16 m_shownPercent = -2;
    QString m_message;
    bool m_pending = false;
    bool m_shown = false;
};

// Ctrl-C during a copy answers the engine's next progress report with "abort", so the copy
// rolls back and says so instead of dying in the middle of its transaction. A second one ends
// the program at once, for a copy stuck in a statement that reports nothing. TERM keeps its
// default: a supervisor's stop must stop (the database rolls an unfinished copy back anyway).
volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void requestStop(int sig)
{
    if (g_stopRequested) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_stopRequested = 1;
}

} // namespace

StopOnInterrupt::StopOnInterrupt()
{
    g_stopRequested = 0;
    m_previous = std::signal(SIGINT, requestStop);
}

StopOnInterrupt::~StopOnInterrupt()
{
    std::signal(SIGINT, m_previous);
}

bool StopOnInterrupt::requested() const
{
    return g_stopRequested != 0;
}

namespace {

// Ctrl-C while a statement runs: the PostgreSQL server is asked to cancel it (it would run on
// after the program ended), and the statement fails with the server's message. Without a
// running statement, or pressed again, Ctrl-C ends the program as it always does.
extern "C" void cancelStatements(int sig)
{
    if (PgInterrupt::cancelRunningStatements() == 0 || g_stopRequested) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_stopRequested = 1;
}

class CancelOnInterrupt
{
public:
    CancelOnInterrupt()
    {
        g_stopRequested = 0;
        m_previous = std::signal(SIGINT, cancelStatements);
    }
    ~CancelOnInterrupt() { std::signal(SIGINT, m_previous); }

private:
    void (*m_previous)(int);
};

void writeLines(QTextStream &out, const QStringList &lines)
{
    for (const QString &l : lines)
        out << l << '\n';
}

} // namespace

int cmdAliases(CommandContext &ctx)
{
    const QString cmd = QStringLiteral("aliases");
    const Options o = parseOptions(
        cmd, ctx.args, { QStringLiteral("persistent") }, { QStringLiteral("alias") });
    noOperands(cmd, o);
    const auto engine = openEngineSession(ctx.aliasesFile, ctx.prompt);
    if (o.hasValue("alias"))
        writeLines(ctx.out, engine->aliasParams(requiredValue(cmd, o, "alias")));
    else
        writeLines(ctx.out, engine->aliasNames(o.has("persistent")));
    return 0;
}

int cmdTablesOfAlias(CommandContext &ctx)
{
    const QString cmd = QStringLiteral("tables");
    const Options o
        = parseOptions(cmd, ctx.args, { QStringLiteral("system") }, { QStringLiteral("alias") });
    noOperands(cmd, o);
    const auto engine = openEngineSession(ctx.aliasesFile, ctx.prompt);
    const QString alias = requiredValue(cmd, o, "alias");
    QStringList names = engine->tableNames(alias, o.has("system"));
    // A dBase table that names no code page: after a tab, how its text is read.
    if (const auto *folder = dynamic_cast<LocalFolderConnection *>(engine->connection(alias).get()))
        for (QString &name : names)
            if (const QString note = folder->codePageNote(name); !note.isEmpty())
                name += u'\t' + note;
    writeLines(ctx.out, names);
    return 0;
}

int cmdRunOnAlias(CommandContext &ctx)
{
    const QString cmd = QStringLiteral("run");
    const Options o
        = parseOptions(cmd, ctx.args, {}, { QStringLiteral("alias"), QStringLiteral("sql") });
    // An empty alias runs a statement whose tables are ":ALIAS:TABLE" references of any aliases.
    const QString alias = o.value("alias");
    // $variables as the window substitutes them, in the constants every alias reads.
    TSQLOptions quotes;
    quotes.AlphaQuote = QStringLiteral("'");
    const QStringList sql = SubstituteVariables(statementOf(cmd, o, true), quotes, ctx.prompt);
    const auto engine = openEngineSession(ctx.aliasesFile, ctx.prompt);
    const CancelOnInterrupt cancel;
    if (!SqlLexer::returnsRecords(sql.join(u'\n'))) {
        if (alias.isEmpty())
            throw VrError(QStringLiteral("vrzt-sql run: a statement over several aliases must be "
                                         "a query"));
        engine->execSql(alias, sql);
        return 0;
    }
    std::unique_ptr<TDataset> data = engine->openQuery(alias, sql);
    CsvWriter(ctx.out, ctx.output.name()).writeAll(*data);
    return 0;
}

namespace {

int levelOf(const Options &o)
{
    bool ok = false;
    const int level = o.value("level").toInt(&ok);
    if (!ok)
        throw VrError(QStringLiteral("vrzt-sql copy: --level takes a table level, not %1")
                          .arg(o.value("level")));
    return level;
}

// The destination of a copy: --to ALIAS:TABLE (an SQL alias, or a folder alias whose table is
// a Paradox table unless its name ends in .DBF), --to-dbase FILE [--level N] or
// --to-paradox FILE --level N. Returns the destination as the summary line names it.
QString destinationOf(const Options &o, TCopyRequest &request)
{
    const int given
        = int(o.hasValue("to")) + int(o.hasValue("to-dbase")) + int(o.hasValue("to-paradox"));
    if (given != 1)
        throw VrError(
            QStringLiteral("vrzt-sql copy: give one of --to, --to-dbase and --to-paradox"));
    if (o.hasValue("to")) {
        if (o.hasValue("level"))
            throw VrError(
                QStringLiteral("vrzt-sql copy: --level goes with --to-dbase or --to-paradox"));
        const QString to = o.value("to");
        const qsizetype colon = to.indexOf(u':');
        if (colon <= 0 || colon == to.size() - 1)
            throw VrError(QStringLiteral("vrzt-sql copy: --to takes ALIAS:TABLE, not %1").arg(to));
        request.database = to.left(colon);
        request.tableName = to.mid(colon + 1);
        return to;
    }
    const bool dbase = o.hasValue("to-dbase");
    request.kind = dbase ? TCopyRequest::Kind::DBase : TCopyRequest::Kind::Paradox;
    request.tableName = o.value(dbase ? "to-dbase" : "to-paradox");
    if (request.tableName.isEmpty())
        throw VrError(QStringLiteral("vrzt-sql copy: --%1 needs a file name")
                          .arg(dbase ? QLatin1String("to-dbase") : QLatin1String("to-paradox")));
    if (o.hasValue("level"))
        request.level = levelOf(o);
    else if (!dbase)
        throw VrError(QStringLiteral("vrzt-sql copy: --to-paradox needs --level (3, 4, 5 or 7)"));
    return request.tableName;
}

} // namespace

int cmdCopy(CommandContext &ctx)
{
    const QString cmd = QStringLiteral("copy");
    const Options o = parseOptions(cmd, ctx.args, {},
        { QStringLiteral("from"), QStringLiteral("table"), QStringLiteral("sql"),
            QStringLiteral("to"), QStringLiteral("to-dbase"), QStringLiteral("to-paradox"),
            QStringLiteral("level"), QStringLiteral("limit") },
        { QStringLiteral("map") });
    if (!o.hasValue("from"))
        throw VrError(QStringLiteral("vrzt-sql copy: --from is required"));
    // An empty --from takes a statement over several aliases.
    const QString from = o.value("from");
    if (from.isEmpty() && o.hasValue("table"))
        throw VrError(QStringLiteral("vrzt-sql copy: --table needs an alias in --from"));
    TCopyRequest request;
    const QString to = destinationOf(o, request);
    if (o.hasValue("table") == o.hasValue("sql"))
        throw VrError(QStringLiteral("vrzt-sql copy: give either --table or --sql"));

    request.mapping = o.lists.value(QStringLiteral("map"));
    if (o.hasValue("limit")) {
        bool ok = false;
        request.recordLimit = o.value("limit").toLongLong(&ok);
        if (!ok || request.recordLimit < 0)
            throw VrError(QStringLiteral("vrzt-sql copy: --limit takes a count of records (0 = "
                                         "all), not %1")
                              .arg(o.value("limit")));
    }

    const auto engine = openEngineSession(ctx.aliasesFile, ctx.prompt);
    // Asked before anything is opened or written, so that a refusal changes nothing.
    const TCopyTarget target = engine->copyTarget(request);
    if (target.exists) {
        if (!ctx.answerYes)
            throw VrError(
                QStringLiteral("vrzt-sql copy: the destination %1 exists; give --yes to replace it")
                    .arg(target.description()));
        ctx.err << "Replacing the existing " << target.description() << " (--yes)" << Qt::endl;
    }
    std::unique_ptr<TDataset> source;
    if (o.hasValue("table")) {
        noOperands(cmd, o);
        source = engine->openTable(from, o.value("table"));
    } else {
        source = engine->openQuery(from, statementOf(cmd, o, false));
    }

    ProgressLines lines(ctx.err);
    StopOnInterrupt stop;
    const TProgressCallback progress = [&lines, &stop](qint16 percent, const QString &message) {
        lines.report(percent, message);
        return !stop.requested();
    };
    qint64 copied = 0;
    try {
        copied = engine->copyTable(*source, request, progress);
    } catch (...) {
        lines.finish(); // the message goes on a line of its own
        throw;
    }
    lines.finish();
    ctx.out << copied << (copied == 1 ? " record" : " records") << " copied into " << to << '\n';
    return 0;
}
