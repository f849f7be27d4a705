// The model and query commands of vrzt-sql: the SQL of a stored query, its rows, and the
// readers of a stored model's tables and comment.

#include "commands.h"

#include "base/error.h"
#include "base/fileio.h"
#include "base/prompt.h"
#include "base/textlist.h"
#include "engine/csvwriter.h"
#include "engine/local/opensession.h"
#include "querymodel/model.h"
#include "querymodel/modelfile.h"
#include "querymodel/queryfile.h"
#include "querymodel/settings.h"
#include "querymodel/sqlgenerator.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

struct FileArgs
{
    QString model;
    QString query;
    QString settings;
    QString profile;
};

FileArgs parseFileArgs(const QString &command, const QStringList &args)
{
    FileArgs a;
    QStringList operands;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--settings") || arg == QLatin1String("--profile")) {
            if (i + 1 >= args.size())
                throw VrError(QStringLiteral("vrzt-sql %1: %2 needs a value").arg(command, arg));
            (arg == QLatin1String("--settings") ? a.settings : a.profile) = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--"))) {
            throw VrError(QStringLiteral("vrzt-sql %1: unknown option %2").arg(command, arg));
        } else {
            operands << arg;
        }
    }
    if (operands.isEmpty() || operands.size() > 2)
        throw VrError(
            QStringLiteral("vrzt-sql %1: give MODEL.DML and optionally QUERY.QRY").arg(command));
    a.model = operands.at(0);
    a.query = operands.value(1);
    return a;
}

void requireFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw VrError(QStringLiteral("File not found: %1").arg(path));
}

// A settings file is read key by key with defaults for the rest, so anything would pass as
// one: a file of other lines (a picture, a model given by mistake) is refused, naming the line.
void requireSettingsText(const QString &path)
{
    const QByteArray bytes = readFileBytes(path);
    auto fail = [&](QString what) {
        return VrError(QStringLiteral("Settings file %1: %2").arg(path, what));
    };
    if (bytes.contains('\0'))
        throw fail(QStringLiteral("not a settings file (binary data)"));
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')
            || (line.startsWith('[') && line.endsWith(']')) || line.indexOf('=') > 0)
            continue;
        throw fail(QStringLiteral("line %1: not a [section], key=value, comment or blank line")
                       .arg(i + 1));
    }
}

// A message about a file names it: the readers' own texts do not always.
template<typename Read>
auto namingFile(const QString &path, Read &&read)
{
    try {
        return read();
    } catch (const VrError &e) {
        if (e.message().contains(QFileInfo(path).fileName()))
            throw;
        throw VrError(QStringLiteral("%1: %2").arg(path, e.message()));
    }
}

// The query names its model as the window saved it; when that names the file given on the
// command line (relative names from the query's folder), the check must see the same path.
QString modelNameAsQueryHasIt(
    const QString &modelPath, const QString &queryPath, const QStringList &queryLines)
{
    const QString named = queryLines.value(5);
    if (named.isEmpty())
        return modelPath;
    const QFileInfo info(
        QFileInfo(named).isRelative() ? QFileInfo(queryPath).absoluteDir().filePath(named) : named);
    const QString a = info.canonicalFilePath();
    if (!a.isEmpty())
        return a == QFileInfo(modelPath).canonicalFilePath() ? named : modelPath;
    // A query saved on Windows names its model by a path that cannot exist here; the model
    // given on the command line stands for it when the file names agree.
    const bool windowsPath = named.contains(u'\\') || (named.size() > 1 && named.at(1) == u':');
    const QString storedName
        = named.mid(std::max(named.lastIndexOf(u'/'), named.lastIndexOf(u'\\')) + 1);
    return windowsPath
            && storedName.compare(QFileInfo(modelPath).fileName(), Qt::CaseInsensitive) == 0
        ? named
        : modelPath;
}

// The one alias of the model's tables; empty for a model over several aliases (or none).
QString aliasOfModel(const QString &path)
{
    QStringList tables;
    if (!GetModelTables(TextList::loadFromFile(path).lines(), tables))
        return QString();
    QString alias;
    for (const QString &t : tables) {
        const qsizetype at = t.indexOf(QLatin1String("=:"));
        const QString a = t.mid(at + 2).section(u':', 0, 0);
        if (!alias.isEmpty() && a.compare(alias, Qt::CaseInsensitive) != 0)
            return QString();
        alias = a;
    }
    return alias;
}

// The model (and query) loaded as a user-mode window would hold them, with the settings and
// profile in force: --profile, else the shipped profile of the model's alias type. The engine
// session is opened when the alias's type is needed.
void loadFiles(CommandContext &ctx, const FileArgs &a, TDataModel &model,
    std::unique_ptr<TEngineSession> &engine)
{
    TModelerSettings settings;
    TSettingsFile settingsFile;
    if (!a.settings.isEmpty()) {
        requireFile(a.settings);
        requireSettingsText(a.settings);
        settingsFile.setFileName(QFileInfo(a.settings).absoluteFilePath());
        settingsFile.ReadSettings(settings);
    }
    requireFile(a.model);
    if (!a.profile.isEmpty()) {
        requireFile(a.profile);
        try {
            settingsFile.ReadProfile(QFileInfo(a.profile).absoluteFilePath(), settings.Options);
        } catch (const FileError &) {
            throw; // names the file
        } catch (const VrError &e) {
            throw VrError(QStringLiteral("%1: %2").arg(a.profile, e.message()));
        }
        ctx.prompt.message(settingsFile.profileLoadedMessage());
    } else if (const QString alias = aliasOfModel(a.model); !alias.isEmpty()) {
        if (!engine)
            engine = openEngineSession(ctx.aliasesFile, ctx.prompt);
        // Taken in without its "Loading DB model for:" line before every run.
        const QString shipped = engine->shippedProfile(alias);
        if (!shipped.isEmpty())
            TSettingsFile().ReadProfile(shipped, settings.Options);
    }
    ApplySettings(model, settings);
    namingFile(a.model, [&] { return LoadModelFromFile(model, a.model); });
    if (a.query.isEmpty())
        return;
    requireFile(a.query);
    const TextList query = TextList::loadFromFile(a.query);
    model.ModelFileName = modelNameAsQueryHasIt(a.model, a.query, query.lines());
    TQueryReadContext context;
    context.programDir = QFileInfo(a.model).absolutePath();
    if (!ReadQuery(model, query.lines(), true, context, QFileInfo(a.query).fileName()))
        throw VrError(QStringLiteral("Query not read: %1").arg(a.query));
}

TGeneratedSQL generate(CommandContext &ctx, TDataModel &model)
{
    TGeneratedSQL sql = GenerateSQL(model, model.Query, model.Options, ctx.prompt);
    if (sql.lines.isEmpty())
        throw VrError(QStringLiteral("No SQL statement was generated"));
    return sql;
}

} // namespace

int cmdSql(CommandContext &ctx)
{
    const FileArgs a = parseFileArgs(QStringLiteral("sql"), ctx.args);
    TDataModel model(ctx.prompt);
    model.Mode = ztmm_user;
    std::unique_ptr<TEngineSession> engine;
    loadFiles(ctx, a, model, engine);
    QStringList lines = generate(ctx, model).lines;
    // With values given, the statement as "Run query" sends it; without, as "View SQL" shows it.
    if (!ctx.vars.isEmpty())
        lines = SubstituteVariables(lines, model.Options, ctx.prompt);
    for (const QString &line : lines)
        ctx.out << line << '\n';
    return 0;
}

int cmdRunModel(CommandContext &ctx)
{
    const FileArgs a = parseFileArgs(QStringLiteral("run"), ctx.args);
    TDataModel model(ctx.prompt);
    model.Mode = ztmm_user;
    std::unique_ptr<TEngineSession> engine;
    loadFiles(ctx, a, model, engine);
    const TGeneratedSQL sql = generate(ctx, model);
    const QStringList lines = SubstituteVariables(sql.lines, model.Options, ctx.prompt);
    if (!engine)
        engine = openEngineSession(ctx.aliasesFile, ctx.prompt);
    std::unique_ptr<TDataset> data = engine->openQuery(sql.alias, lines);
    CsvWriter(ctx.out, ctx.output.name()).writeAll(*data);
    return 0;
}

int cmdTablesOfModel(CommandContext &ctx)
{
    if (ctx.args.size() != 1 || ctx.args.first().startsWith(QLatin1String("--")))
        throw VrError(QStringLiteral("vrzt-sql tables: give MODEL.DML (or --alias NAME)"));
    const QString path = ctx.args.first();
    requireFile(path);
    QStringList tables;
    if (!GetModelTables(TextList::loadFromFile(path).lines(), tables))
        throw VrError(QStringLiteral("Not a readable model file: %1").arg(path));
    for (const QString &t : tables)
        ctx.out << t << '\n';
    return 0;
}

int cmdComment(CommandContext &ctx)
{
    if (ctx.args.size() != 1 || ctx.args.first().startsWith(QLatin1String("--")))
        throw VrError(QStringLiteral("vrzt-sql comment: give MODEL.DML or QUERY.QRY"));
    const QString path = ctx.args.first();
    requireFile(path);
    const QStringList lines = TextList::loadFromFile(path).lines();
    const bool isQuery = path.toUpper().endsWith(QLatin1String(".QRY"));
    QStringList comment;
    QString date;
    if (!(isQuery ? GetQueryComment(lines, comment, date) : GetModelComment(lines, comment, date)))
        throw VrError(QStringLiteral("Not a readable %1 file: %2")
                          .arg(isQuery ? QStringLiteral("query") : QStringLiteral("model"), path));
    ctx.out << date << '\n';
    for (const QString &line : comment)
        ctx.out << line << '\n';
    return 0;
}
