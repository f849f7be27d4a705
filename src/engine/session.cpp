/*
 * Turns alias names into database connections and runs table, query, statement and copy requests
 * on them. A name is looked up in the catalogue, the factory registered for its type opens the
 * connection on first use, and m_connections keeps it for later calls. Datasets receive the shared
 * connection together with callbacks that open and count their rows. With an empty alias, a table
 * is named by its full path and a plain query runs across aliases. Table files and folders of them
 * depend on hooks that must be set beforehand, otherwise those requests raise EngineError.
 */
#include "session.h"

#include "enginedataset.h"
#include "heteroquery.h"
#include "pgconnection.h"
#include "qtsqlconnection.h"
#include "sqliteconnection.h"
#include "tablecopy.h"

#include "base/editabledataset.h"
#include "base/sqllexer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <tuple>

namespace {

// Any other text, the empty string included, is false: " yes " gives true, "on" gives false.
bool isTrue(const QString &v)
{
    const QString t = v.trimmed().toUpper();
    return t == QLatin1String("TRUE") || t == QLatin1String("YES") || t == QLatin1String("1");
}

// A password key, libpq's passphrase of a client key, or an ODBC connection string with its
// PWD item.
bool isSecret(const AliasParam &p)
{
    // PWD counts only as an item's own name, at the start or after a semicolon: "DSN=shop;pwd = x"
    // matches, "DSN=shop;OLDPWD=x" does not. Being static, the pattern is compiled once.
    static const QRegularExpression pwdItem(
        QStringLiteral("(^|;)\\s*PWD\\s*="), QRegularExpression::CaseInsensitiveOption);
    // The value is searched whatever the parameter is called, since a whole connection string may
    // stand in DATABASE.
    return p.name.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0
        || p.name.compare(QLatin1String("SSLPASSWORD"), Qt::CaseInsensitive) == 0
        || pwdItem.match(p.value).hasMatch();
}

// Each lookup in m_connections must go through this, or "shop" and "SHOP" would get a connection
// each.
QString key(const QString &alias)
{
    return alias.toUpper();
}

// An error of the database names the statement it came from, for the SQL window's log.
template <typename Run>
auto namingStatement(const QStringList &sql, Run run) -> decltype(run())
{
    // The return type follows the callable, so statements that give nothing and queries that give
    // a dataset share this wrapper. Exceptions other than EngineError pass through untouched.
    try {
        return run();
    } catch (EngineError &e) {
        // A statement set nearer to the failure is kept; the whole text is only the fallback.
        if (e.statement().isEmpty())
            e.setStatement(sql.join(u'\n'));
        // Rethrows the caught object itself, so the statement just added and any derived type
        // survive.
        throw;
    }
}

} // namespace

namespace SqlText {

// Works from the end only: "SELECT 1 ; ;" becomes "SELECT 1", and text of nothing but blanks and
// semicolons becomes empty. Leading blanks stay.
QString trimStatement(const QString &sql)
{
    qsizetype end = sql.size();
    while (end > 0 && (sql.at(end - 1).isSpace() || sql.at(end - 1) == u';'))
        --end;
    return sql.left(end);
}

// A quote inside the name is doubled so that it cannot end the identifier early: a"b becomes
// "a""b".
QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// Only tokens the lexer classes as marks are rewritten, numbered from 1 in order of appearance: "a
// = ? AND b = ?" becomes "a = $1 AND b = $2" with a count of 2. The count pointer may be null.
QString numberedMarks(const QString &sql, int *count)
{
    QList<SqlToken> tokens = SqlLexer::tokenize(sql, SqlDialect::postgres());
    int n = 0;
    for (SqlToken &t : tokens) {
        if (t.kind == SqlToken::Mark)
            t.raw = u'$' + QString::number(++n);
    }
    if (count)
        *count = n;
    return SqlLexer::join(tokens);
}

} // namespace SqlText

TEngineSession::TEngineSession(const QString &catalogPath, TPrompt &prompt)
    : m_catalogPath(catalogPath)
    , m_prompt(prompt)
    , m_sharedPrompt(std::make_shared<SessionPrompt>(SessionPrompt { &prompt }))
{
    // Both paths are made absolute before the comparison, so a relative spelling of the default
    // path is recognised too. A default catalogue that does exist is loaded like any other.
    const bool optional = catalogPath.isEmpty()
        || (QFileInfo(catalogPath).absoluteFilePath()
                == QFileInfo(defaultCatalogPath()).absoluteFilePath()
            && !QFileInfo::exists(catalogPath));
    if (!optional)
        m_catalog = TAliasCatalog::load(catalogPath);

    // The factories capture nothing and get the session as an argument when a connection is
    // opened, so DATABASE is resolved against the catalogue as it stands then.
    m_factories[AliasType::Sqlite] = [](const AliasDef &def, TEngineSession &session) {
        const QString path = session.catalog().resolvePath(def.param(QStringLiteral("DATABASE")));
        return std::make_shared<SqliteConnection>(
            path, isTrue(def.param(QStringLiteral("CREATE"))));
    };
    m_factories[AliasType::Odbc] = [](const AliasDef &def, TEngineSession &) {
        return std::make_shared<QtSqlConnection>(def, QStringLiteral("QODBC"));
    };
    // Takes the shared prompt rather than the plain reference, because a dataset can keep this
    // connection alive after the session has gone.
    m_factories[AliasType::Postgresql] = [](const AliasDef &def, TEngineSession &session) {
        return std::make_shared<PgConnection>(def, session.sharedPrompt());
    };
}

// Clears only the pointer inside the SessionPrompt. Connections still held elsewhere share that
// object and find null in it.
TEngineSession::~TEngineSession()
{
    // The prompt may go with the session; a dataset kept beyond it must not ask it anything.
    m_sharedPrompt->prompt = nullptr;
}

QString TEngineSession::defaultCatalogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/vrzt/aliases.ini");
}

// The ".." is folded in the text without looking at the disk: /opt/app/bin gives /opt/app/demo and
// /opt/app/share/vrzt/demo. Order matters, as demoFolder and shippedProfile take the first match.
QStringList TEngineSession::demoFolders(const QString &programDir)
{
    const QString program
        = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    return { QDir::cleanPath(program + QStringLiteral("/../demo")),
        QDir::cleanPath(program + QStringLiteral("/../share/vrzt/demo")) };
}

QString TEngineSession::demoFolder(const QString &programDir)
{
    for (const QString &dir : demoFolders(programDir)) {
        if (QFileInfo::exists(dir + QStringLiteral("/aliases.ini")))
            return dir;
    }
    return QString();
}

// Folders are listed whether or not they exist; shippedProfile tests for the file itself.
QStringList TEngineSession::profileFolders()
{
    QStringList folders;
    for (const QString &dir : demoFolders())
        folders << dir + QStringLiteral("/profiles");
    return folders;
}

QString TEngineSession::shippedProfile(const QString &name) const
{
    // Uses find rather than alias(), which would raise for an unknown name instead of giving an
    // empty result.
    const AliasDef *def = m_catalog.find(name);
    if (!def)
        return QString();
    QString file;
    switch (def->type) {
    case AliasType::Sqlite:
        file = QStringLiteral("SQLITE.DBM");
        break;
    case AliasType::Postgresql:
        file = QStringLiteral("POSTGRESQL.DBM");
        break;
    default:
        return QString();
    }
    const QStringList folders = profileFolders();
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (QFileInfo::exists(path))
            return path;
    }
    throw EngineError(QStringLiteral("The shipped database profile %1 is missing (looked in %2)")
                          .arg(file, folders.join(QStringLiteral(", "))));
}

void TEngineSession::addSessionAlias(AliasDef alias)
{
    alias.persistent = false;
    // Drops the connection cached under this name, so the next use opens one from the new
    // definition. A dataset holding the old connection keeps it. This has to precede the move
    // below, which gives the name away.
    m_connections.remove(key(alias.name));
    m_catalog.add(std::move(alias));
}

// Replaces an earlier factory for the type. Connections already cached stay as they are; only
// later openings use the new one.
void TEngineSession::setConnectionFactory(AliasType type, ConnectionFactory factory)
{
    m_factories[type] = std::move(factory);
}

const AliasDef &TEngineSession::alias(const QString &name) const
{
    const AliasDef *def = m_catalog.find(name);
    if (!def)
        throw EngineError(QStringLiteral("Alias not found: %1").arg(name));
    return *def;
}

QStringList TEngineSession::aliasNames(bool persistentOnly) const
{
    QStringList names;
    for (const AliasDef &a : m_catalog.aliases()) {
        if (!persistentOnly || a.persistent)
            names.append(a.name);
    }
    return names;
}

// Gives TYPE first, then name=value lines in catalogue order, with secrets left out altogether
// rather than masked.
QStringList TEngineSession::aliasParams(const QString &name) const
{
    const AliasDef &def = alias(name);
    QStringList lines { QStringLiteral("TYPE=") + def.typeText };
    for (const AliasParam &p : def.params) {
        if (isSecret(p))
            continue;
        const bool isPath = p.name.compare(QLatin1String("PATH"), Qt::CaseInsensitive) == 0;
        // PATH marks a local alias; an SQL alias never shows one.
        if (isPath && def.type != AliasType::Standard)
            continue;
        // For SQLite, DATABASE is a file and is shown resolved, the way the SQLite factory
        // resolves it; for other types it is shown as written.
        const bool isFile = def.type == AliasType::Sqlite
            && p.name.compare(QLatin1String("DATABASE"), Qt::CaseInsensitive) == 0;
        lines.append(p.name + u'=' + (isPath || isFile ? m_catalog.resolvePath(p.value) : p.value));
    }
    return lines;
}

// The check for secrets comes before any factory runs, so it also binds session aliases and
// factories set by a caller.
std::shared_ptr<EngineConnection> TEngineSession::openConnection(const AliasDef &def)
{
    for (const AliasParam &p : def.params) {
        if (isSecret(p))
            throw EngineError(QStringLiteral(
                "Alias %1 holds a password; passwords are not kept in "
                "the alias catalogue (use ~/.pgpass, the ODBC data source or the prompt)")
                                  .arg(def.name));
    }
    // Factories are asked first, so one registered for folder aliases makes them work; the switch
    // below only words the error for types without a factory.
    const auto it = m_factories.find(def.type);
    if (it != m_factories.end())
        return it->second(def, *this);
    switch (def.type) {
    case AliasType::Standard:
        throw EngineError(
            QStringLiteral("Alias %1: folders of table files are not supported").arg(def.name));
    default:
        throw EngineError(
            QStringLiteral("Alias %1 has an unknown type: %2")
                .arg(def.name, def.typeText.isEmpty() ? QStringLiteral("(none)") : def.typeText));
    }
}

std::shared_ptr<EngineConnection> TEngineSession::connection(const QString &name)
{
    const AliasDef &def = alias(name);
    // The key comes from the catalogue's spelling of the name. The slot is a reference into the
    // hash: if opening raises, it stays empty and the next call tries again.
    auto &slot = m_connections[key(def.name)];
    if (!slot)
        slot = openConnection(def);
    return slot;
}

QStringList TEngineSession::tableNames(const QString &alias, bool systemTables)
{
    return connection(alias)->tableNames(systemTables);
}

// Splits "/data/cust.dbf" into the connection for /data and the name "cust.dbf". Only the folder
// is checked here, not the file, and the connection is not entered in m_connections.
std::pair<std::shared_ptr<EngineConnection>, QString> TEngineSession::tableFile(
    const QString &path)
{
    const QFileInfo file(path);
    if (!file.isAbsolute())
        throw EngineError(
            QStringLiteral("A table without an alias is named by its full path: %1").arg(path));
    if (!QFileInfo(file.absolutePath()).isDir())
        throw EngineError(
            QStringLiteral("Table does not exist: %1").arg(QDir::toNativeSeparators(path)));
    if (!m_folderConnection)
        throw EngineError(QStringLiteral("Table files cannot be read: %1").arg(path));
    return { m_folderConnection(file.absolutePath()), file.fileName() };
}

QList<TFieldDef> TEngineSession::fieldDefs(const QString &alias, const QString &table)
{
    if (alias.isEmpty()) {
        const auto [conn, name] = tableFile(table);
        return conn->tableFields(name);
    }
    return connection(alias)->tableFields(table);
}

// The answer for connections without an editor of their own; QtSqlConnection, for one, declares
// none, so editing through it ends here.
std::unique_ptr<TEditableDataset> EngineConnection::openTableForEdit(const QString &table)
{
    throw EngineError(QStringLiteral("Table %1 cannot be edited: only dBase and Paradox tables "
                                     "can")
                          .arg(table));
}

std::unique_ptr<TEditableDataset> TEngineSession::openTableForEdit(
    const QString &alias, const QString &table)
{
    if (alias.isEmpty()) {
        const auto [conn, name] = tableFile(table);
        return conn->openTableForEdit(name);
    }
    return connection(alias)->openTableForEdit(table);
}

std::unique_ptr<TDataset> TEngineSession::openTable(const QString &alias, const QString &table)
{
    std::shared_ptr<EngineConnection> conn;
    QString name = table;
    if (alias.isEmpty())
        std::tie(conn, name) = tableFile(table);
    else
        conn = connection(alias);
    EngineConnection *c = conn.get();
    // The callbacks hold a bare pointer, which is valid because the dataset is given the shared
    // connection too. They use the name within the folder, while the dataset is told the table as
    // the caller wrote it.
    return std::make_unique<TEngineDataset>(
        conn, alias, table, [c, name] { return c->openTable(name); },
        [c, name] { return c->tableCount(name); });
}

std::unique_ptr<TDataset> TEngineSession::openQuery(const QString &alias, const QStringList &sql)
{
    // The alias lookup and the connecting happen inside the wrapper as well, so their errors also
    // carry the statement.
    return namingStatement(sql, [&]() -> std::unique_ptr<TDataset> {
        if (alias.isEmpty()) {
            return m_heterogeneous ? m_heterogeneous(*this, sql)
                                   : openQueryOverAliases(*this, sql.join(u'\n'));
        }
        std::shared_ptr<EngineConnection> conn = connection(alias);
        EngineConnection *c = conn.get();
        // Lines are joined with line breaks, not spaces, so that a "--" comment ends with its own
        // line.
        const QString text = sql.join(u'\n');
        // The trimmed text serves only this test, which refuses input such as " ;"; the connection
        // gets the statement as written. The second trim removes leading blanks.
        if (SqlText::trimStatement(text).trimmed().isEmpty())
            throw EngineError(QStringLiteral("The query is empty"));
        auto ds = std::make_unique<TEngineDataset>(
            conn, alias, QString(), [c, text] { return c->openQuery(text); },
            [c, text] { return c->queryCount(text); }, text);
        ds->setBackgroundCount(c->backgroundQueryCount(text));
        return ds;
    });
}

void TEngineSession::execSql(const QString &alias, const QStringList &sql)
{
    namingStatement(sql, [&] { connection(alias)->exec(sql.join(u'\n')); });
}

std::unique_ptr<TDataset> TEngineSession::openQueryParams(
    const QString &alias, const QStringList &sql, const QVariantList &params)
{
    if (alias.isEmpty())
        throw EngineError(QStringLiteral("A query over several aliases takes no values"));
    std::shared_ptr<EngineConnection> conn = connection(alias);
    EngineConnection *c = conn.get();
    const QString text = sql.join(u'\n');
    return namingStatement(sql, [&] {
        // Text and values are captured by copy, since the callbacks can run after this call has
        // returned.
        return std::make_unique<TEngineDataset>(
            conn, alias, QString(), [c, text, params] { return c->openQueryParams(text, params); },
            [c, text, params] {
                // Counted through the statement itself: its values are bound, not nested.
                std::unique_ptr<RowCursor> counting = c->openQueryParams(text, params);
                qint64 n = 0;
                while (counting->next())
                    ++n;
                return n;
            },
            text);
    });
}

void TEngineSession::execSqlParams(
    const QString &alias, const QStringList &sql, const QVariantList &params)
{
    namingStatement(sql, [&] { connection(alias)->execParams(sql.join(u'\n'), params); });
}

bool TEngineSession::writesTableFiles(const TCopyRequest &request) const
{
    // The order of the tests matters: alias() raises for an unknown name, so it is asked only for
    // a default-kind copy that names a database.
    return request.kind != TCopyRequest::Kind::Default || request.database.isEmpty()
        || alias(request.database).type == AliasType::Standard;
}

TCopyTarget TEngineSession::copyTarget(const TCopyRequest &request)
{
    if (writesTableFiles(request)) {
        if (!m_localProbe)
            throw EngineError(QStringLiteral("dBase and Paradox tables cannot be written"));
        return m_localProbe(request);
    }
    if (request.tableName.trimmed().isEmpty())
        throw EngineError(QStringLiteral("The destination table has no name"));
    const AliasDef &def = alias(request.database);
    TCopyTarget target;
    target.kind = TCopyTarget::Kind::SqlTable;
    // Shows the catalogue's spelling of the alias: a request for "shop" where the catalogue has
    // SHOP gives "SHOP:orders".
    target.name = def.name + u':' + request.tableName;
    // A SQLite database that is not there yet holds no table; connecting would make its file.
    const bool noDatabaseYet = def.type == AliasType::Sqlite
        && !m_connections.contains(key(def.name))
        && !QFileInfo::exists(m_catalog.resolvePath(def.param(QStringLiteral("DATABASE"))));
    target.exists = !noDatabaseYet && connection(request.database)->tableExists(request.tableName);
    return target;
}

std::shared_ptr<EngineConnection> TEngineSession::destination(const QString &name)
{
    const AliasDef &def = alias(name);
    auto &slot = m_connections[key(def.name)];
    if (!slot && def.type == AliasType::Sqlite) {
        // A copy makes the database file it is the first table of, in a folder that exists.
        const QString path = m_catalog.resolvePath(def.param(QStringLiteral("DATABASE")));
        const QFileInfo file(path);
        // With an empty path or a file already there, the slot stays empty and connection() opens
        // it through the factory as usual.
        if (!path.isEmpty() && !file.exists()) {
            if (!file.absoluteDir().exists())
                throw EngineError(QStringLiteral("Cannot create the SQLite database %1: the "
                                                 "folder %2 does not exist")
                                      .arg(QDir::toNativeSeparators(path),
                                          QDir::toNativeSeparators(file.absolutePath())));
            // Creation is switched on here whatever the alias says under CREATE. Filling the slot
            // makes connection() below return this connection instead of calling the factory.
            slot = std::make_shared<SqliteConnection>(path, true);
        }
    }
    return connection(name);
}

void TEngineSession::discardCreatedDatabase(const QString &alias)
{
    const auto it = m_connections.find(key(alias));
    // A count above one means that something besides the cache, such as an open dataset, holds the
    // connection, so the file must stay.
    if (it == m_connections.end() || it->use_count() > 1)
        return;
    const auto *sqlite = dynamic_cast<const SqliteConnection *>(it->get());
    // Three conditions guard the deletion: the connection is SQLite, it made the file itself, and
    // no user table is in it. A database that was there before the copy is therefore left alone.
    if (!sqlite || !sqlite->createdFile() || !it->get()->tableNames(false).isEmpty())
        return;
    // Copied before the erase, which destroys the connection that the sqlite pointer refers to.
    const QString file = sqlite->path();
    m_connections.erase(it); // closes the database
    // The empty suffix stands for the database file itself. Side files that do not exist merely
    // make remove return false, which is ignored.
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(file + QLatin1String(suffix));
}

qint64 TEngineSession::copyTable(
    TDataset &source, const TCopyRequest &request, const TProgressCallback &progress)
{
    if (writesTableFiles(request)) {
        if (!m_localWriter)
            throw EngineError(QStringLiteral("dBase and Paradox tables cannot be written"));
        return m_localWriter(source, request, progress);
    }
    if (request.tableName.trimmed().isEmpty())
        throw EngineError(QStringLiteral("The destination table has no name"));
    if (!source.isActive())
        throw EngineError(QStringLiteral("The source dataset is not open"));
    // Catches a copy from shop:Orders to SHOP:ORDERS, as both parts are compared without case. A
    // query's dataset has no table name and passes, even if it reads the destination table.
    if (auto *ds = dynamic_cast<TEngineDataset *>(&source)) {
        if (!ds->tableName().isEmpty()
            && ds->tableName().compare(request.tableName, Qt::CaseInsensitive) == 0
            && key(ds->aliasName()) == key(alias(request.database).name))
            throw EngineError(QStringLiteral("A table cannot be copied onto itself"));
    }
    // Mapping and counting come before the destination is opened, so an error raised there cannot
    // leave a new database file behind.
    const QList<TableCopy::ColumnMap> map = TableCopy::resolveMapping(source, request.mapping);
    // Records are counted only when there is a callback to report to; otherwise -1 is passed on.
    const qint64 expected
        = progress ? TableCopy::expectedRecords(source, request.recordLimit) : qint64(-1);
    try {
        // The connection returned by destination() is a temporary and the sink is local to the try
        // block. Both are gone before the handler runs, so the use count seen by
        // discardCreatedDatabase is not raised by this copy's own handles.
        std::unique_ptr<TableSink> sink
            = destination(request.database)
                  ->createTable(request.tableName, TableCopy::destinationFields(source, map));
        return TableCopy::run(source, *sink, map, request.recordLimit, progress, expected);
    } catch (...) {
        discardCreatedDatabase(request.database);
        throw;
    }
}
