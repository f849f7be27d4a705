/*
 * Gives a folder of Paradox and dBase files the interface of a database connection. Plain table
 * access reads a file directly; a query builds a private LocalDatabase, which its cursor then
 * owns, and changes to records go through the local change parser. Tables of other aliases reach a
 * query through a callback that returns record source factories. The last functions hook all this
 * into a session and copy datasets into new table files, where the destination is settled first
 * and the writer is made from it.
 */
#include "localconnection.h"

#include "engine/enginedataset.h"
#include "engine/fieldtypes.h"
#include "engine/sqlitecolumns.h"
#include "engine/tablecopy.h"
#include "tablefiles/codepage.h"
#include "tablefiles/dbase.h"
#include "tablefiles/localchange.h"
#include "localtabledataset.h"
#include "tablefiles/paradox.h"

#include "base/sqllexer.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

namespace {

// 2^53 = 9007199254740992: up to here each whole number has its own double, while 9007199254740993
// would already be rounded.
constexpr qint64 kExactInDouble = qint64(1) << 53;

// Runs through the file once and cannot go back; a dataset that starts over opens a new reader.
class ReaderCursor : public RowCursor
{
public:
    explicit ReaderCursor(std::unique_ptr<TableReader> reader)
        : m_reader(std::move(reader))
    { }
    const QList<TFieldDef> &fields() const override { return m_reader->fields(); }
    bool next() override { return m_reader->next(); }
    QVariant value(int column) const override { return m_reader->value(column); }
    QVariant exactValue(int column) const override { return m_reader->exactValue(column); }
    QStringList indexFieldNames() const override { return m_reader->keyFieldNames(); }

private:
    std::unique_ptr<TableReader> m_reader;
};

// The records of a statement on the local SQLite database; the database lives as long as the
// cursor, since the tables a join copied belong to it.
class StatementCursor : public RowCursor
{
public:
    // m_db is declared before m_stmt and so is already set when the statement is prepared from it.
    StatementCursor(std::unique_ptr<LocalDatabase> db, const QString &sql)
        : m_db(std::move(db))
        , m_stmt(m_db->prepare(sql))
    {
        // The first row is read now: an expression column takes its type from its value.
        m_pending = step();
        const int n = sqlite3_column_count(m_stmt);
        // The storage class is asked before a value is read, since SQLite leaves it undefined once
        // a read has converted the value.
        for (int i = 0; i < n; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, i));
            const int storage = m_pending ? sqlite3_column_type(m_stmt, i) : 0;
            m_fields.append(FieldTypes::sqliteField(
                name, QByteArray(sqlite3_column_decltype(m_stmt, i)), storage));
        }
    }
    // The body runs before the members are destroyed, so the statement is finalized while its
    // database is still open.
    ~StatementCursor() override { sqlite3_finalize(m_stmt); }

    const QList<TFieldDef> &fields() const override { return m_fields; }

    // The first call hands out the row the constructor has already read; stepping there would lose
    // it. Once a step here has met the end, m_done prevents another, since sqlite3_step() after
    // the end starts the statement again.
    bool next() override
    {
        if (m_pending) {
            m_pending = false;
            return true;
        }
        if (m_done)
            return false;
        m_done = !step();
        return !m_done;
    }

    QVariant value(int col) const override
    {
        const int type = m_fields.at(col).type;
        if (type == ftFloat || type == ftBCD || type == ftCurrency) {
            // A decimal of a file beyond a double: a 64-bit integer, or its text (a blob of
            // it when it comes from a joined table's copy).
            const int storage = sqlite3_column_type(m_stmt, col);
            if (storage == SQLITE_INTEGER) {
                const qint64 v = sqlite3_column_int64(m_stmt, col);
                // 9007199254740993 is returned as an integer with all its digits; 5 goes on to the
                // ordinary conversion below.
                if (v > kExactInDouble || v < -kExactInDouble)
                    return qlonglong(v);
            } else if (storage == SQLITE_BLOB) {
                return QString::fromLatin1(
                    static_cast<const char *>(sqlite3_column_blob(m_stmt, col)),
                    sqlite3_column_bytes(m_stmt, col));
            }
        }
        return SqliteColumns::value(m_stmt, col, type);
    }

    // Only dates and times have a more exact form than value(), which already keeps the digits of
    // large decimals.
    QVariant exactValue(int col) const override
    {
        const int type = m_fields.at(col).type;
        if (type == ftDate || type == ftTime || type == ftDateTime)
            return SqliteColumns::exactValue(m_stmt, col, type);
        return value(col);
    }

    // Dates, times and timestamps as the tables' ISO texts, without a QDateTime each: building
    // one per value costs more than the rest of a large join.
    bool fastText(int col, QString &out) const override
    {
        return SqliteColumns::fastText(m_stmt, col, m_fields.at(col).type, out);
    }

    bool utf8Text(int col, QByteArrayView &out, QByteArray &scratch) const override
    {
        return SqliteColumns::utf8Text(m_stmt, col, m_fields.at(col).type, out, scratch);
    }

private:
    // Results other than a row or the end raise an error, so a read that breaks off is not taken
    // for a complete result.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw EngineError::fromServer(QString::fromUtf8(sqlite3_errmsg(m_db->handle())));
    }

    std::unique_ptr<LocalDatabase> m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QList<TFieldDef> m_fields;
    bool m_pending = false;
    bool m_done = false;
};

// A table of another alias, read as a record source; each scan opens a new cursor.
class CursorReader : public TableReader
{
public:
    CursorReader(std::function<std::unique_ptr<RowCursor>()> open, qint64 count, QString name)
        : TableReader(std::move(name))
        , m_open(std::move(open))
    {
        // Opened at once because the fields must be known before the first scan.
        m_cursor = m_open();
        m_fields = m_cursor->fields();
        m_recordCount = count;
        m_fresh = true;
    }
    // The cursor from the constructor serves the first scan, so a rewind() before any next() does
    // not run the table's query again. next() clears m_fresh even when it finds no record, so a
    // later rewind() opens a new cursor.
    void rewind() override
    {
        if (!m_fresh)
            m_cursor = m_open();
        m_fresh = true;
    }
    bool next() override
    {
        m_fresh = false;
        return m_cursor->next();
    }
    QVariant value(int field) const override { return m_cursor->value(field); }

    // As SQLite compares values: exact decimals as numbers (SQLite has no others), dates and
    // times as the text the database holds, with their fractions, zones and eras.
    QVariant sqlValue(int field) const override
    {
        // An exact value that is not text needs no special care and takes the base class's way. A
        // decimal "12.50" becomes the number 12.5; text that does not parse as a number stays text
        // rather than becoming 0.
        const QVariant v = m_cursor->exactValue(field);
        if (v.metaType().id() != QMetaType::QString)
            return TableReader::sqlValue(field);
        const int type = m_fields.at(field).type;
        if (type == ftBCD || type == ftCurrency) {
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            return ok ? QVariant(d) : v;
        }
        return v;
    }

private:
    std::function<std::unique_ptr<RowCursor>()> m_open;
    std::unique_ptr<RowCursor> m_cursor;
    bool m_fresh = false;
};

// Lets TableCopy write to a table file as it does to a database table; commit() is where the
// writer finishes the file.
class WriterSink : public TableSink
{
public:
    explicit WriterSink(std::unique_ptr<TableWriter> writer)
        : m_writer(std::move(writer))
    { }
    void append(const QVariantList &row) override { m_writer->append(row); }
    void commit() override { m_writer->finish(); }

private:
    std::unique_ptr<TableWriter> m_writer;
};

// A kind named in the request decides alone; only Default looks at the file, through
// tableFormatOf().
bool writesDbase(const QString &file, TCopyRequest::Kind kind)
{
    return kind == TCopyRequest::Kind::DBase
        || (kind == TCopyRequest::Kind::Default && tableFormatOf(file) == TableFormat::DBase);
}

std::unique_ptr<TableWriter> createWriter(
    const QString &file, TCopyRequest::Kind kind, const QList<TFieldDef> &fields, int level)
{
    if (writesDbase(file, kind))
        return std::make_unique<DbfWriter>(file, fields, level);
    return std::make_unique<PxWriter>(file, fields, level);
}

// Any suffix counts, known or not: "sales.2024" stays as it is, while "orders" becomes
// "orders.DBF" for the dBase kind and "orders.DB" for the others.
QString withExtension(const QString &name, TCopyRequest::Kind kind)
{
    if (!QFileInfo(name).suffix().isEmpty())
        return name;
    return name + (kind == TCopyRequest::Kind::DBase ? u".DBF" : u".DB");
}

bool isFolderAlias(const AliasDef &def)
{
    return def.type == AliasType::Standard && !def.param(QStringLiteral("PATH")).isEmpty();
}

} // namespace

LocalFolderConnection::LocalFolderConnection(
    QString folder, ForeignTables foreign, TableReadOptions options)
    : m_folder(std::move(folder))
    , m_foreign(std::move(foreign))
    , m_options(std::move(options))
{
    // An empty folder is allowed: openHeterogeneousQuery() passes one, since its tables come
    // through their aliases.
    if (!m_folder.isEmpty() && !QFileInfo(m_folder).isDir())
        throw EngineError(
            QStringLiteral("The folder %1 does not exist").arg(QDir::toNativeSeparators(m_folder)));
}

QStringList LocalFolderConnection::tableNames(bool)
{
    QStringList names;
    const QStringList files = QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files)
        if (tableFormatOf(file))
            names.append(file);
    return names;
}

// The one place where a missing table is reported; the methods that call it can rely on a path.
QString LocalFolderConnection::tableFile(const QString &table) const
{
    const QString file = LocalDatabase::findTableFile(m_folder, table);
    if (file.isEmpty())
        throw EngineError(QStringLiteral("Table does not exist: %1").arg(table));
    return file;
}

std::unique_ptr<RowCursor> LocalFolderConnection::openTable(const QString &table)
{
    return std::make_unique<ReaderCursor>(openTableFile(tableFile(table), m_options));
}

std::unique_ptr<TEditableDataset> LocalFolderConnection::openTableForEdit(const QString &table)
{
    return std::make_unique<TLocalTableDataset>(tableFile(table), m_options);
}

// The temporary reader is gone after this statement, which is why the list is returned by value.
QList<TFieldDef> LocalFolderConnection::tableFields(const QString &table)
{
    return openTableFile(tableFile(table), m_options)->fields();
}

QString LocalFolderConnection::codePageNote(const QString &table) const
{
    const QString file = tableFile(table);
    if (tableFormatOf(file) != TableFormat::DBase)
        return {};
    return DbfReader(file, m_options).codePageNote();
}

qint64 LocalFolderConnection::tableCount(const QString &table)
{
    auto reader = openTableFile(tableFile(table), m_options);
    // A dBase header counts the records marked deleted too, which are never read.
    if (auto *dbf = dynamic_cast<DbfReader *>(reader.get()))
        return dbf->liveRecordCount();
    return reader->recordCount();
}

std::unique_ptr<RowCursor> LocalFolderConnection::openQuery(const QString &sql)
{
    // Each query has its own database. The foreign tables are set before the cursor is made,
    // because its constructor prepares the statement and reads the first row.
    auto db = std::make_unique<LocalDatabase>(m_folder, m_options);
    if (m_foreign)
        db->setForeignTables(m_foreign);
    return std::make_unique<StatementCursor>(std::move(db), sql);
}

qint64 LocalFolderConnection::queryCount(const QString &sql)
{
    // Counted by reading: the statement's tables are files, not an indexed database.
    auto cursor = openQuery(sql);
    qint64 n = 0;
    while (cursor->next())
        ++n;
    return n;
}

void LocalFolderConnection::exec(const QString &sql)
{
    execParams(sql, {});
}

// The order of the checks matters: several statements are refused first, a recognised change is
// then run and done with, and only what is left is tested against the refused words.
void LocalFolderConnection::execParams(const QString &sql, const QVariantList &params)
{
    // Records change; tables are neither made nor dropped by statements (a copy makes them).
    // A statement that is no known one goes to SQLite, whose message names the syntax error.
    const QList<SqlToken> tokens = SqlLexer::tokenize(sql, SqlDialect::local());
    if (SqlLexer::hasSecondStatement(tokens))
        throw EngineError(QStringLiteral("A query holds one statement only"));
    if (const auto change = parseLocalChange(SqlText::trimStatement(sql))) {
        LocalDatabase db(m_folder, m_options);
        if (m_foreign)
            db.setForeignTables(m_foreign);
        runLocalChange(db, *change, params);
        return;
    }
    // INSERT, UPDATE and DELETE are listed as well: they get this far only in a form that
    // parseLocalChange() did not accept.
    static const QStringList refused { "REPLACE", "MERGE", "UPSERT", "CREATE", "DROP", "ALTER",
        "TRUNCATE", "RENAME", "GRANT", "REVOKE", "ATTACH", "DETACH", "PRAGMA", "VACUUM",
        "REINDEX", "ANALYZE", "BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "SET",
        "COPY", "CALL", "EXEC", "EXECUTE", "INSERT", "UPDATE", "DELETE" };
    const QStringList words = SqlLexer::topLevelWords(tokens, 64);
    // After WITH the first word tells nothing, so the other top-level words are searched: "WITH x
    // AS (...) DELETE FROM t" is refused because of DELETE.
    const bool change = !words.isEmpty()
        && (refused.contains(words.first())
            || (words.first() == u"WITH"
                && std::any_of(words.cbegin(), words.cend(),
                    [](const QString &w) { return refused.contains(w); })));
    if (change)
        throw EngineError(
            QStringLiteral("Only SELECT, INSERT, UPDATE and DELETE statements run on table files"));
    if (!params.isEmpty())
        throw EngineError(QStringLiteral("A query on table files takes no statement values"));
    // The cursor is dropped at once, but making it prepares the statement and reads one row, which
    // is enough to raise its errors.
    openQuery(sql);
}

std::unique_ptr<TableSink> LocalFolderConnection::createTable(
    const QString &table, const QList<TFieldDef> &fields)
{
    // A name without a suffix becomes a .DB file here, since the kind is Default; a name with one
    // keeps it, and the writer is chosen from that.
    const QString file = QDir(m_folder).filePath(withExtension(table, TCopyRequest::Kind::Default));
    return std::make_unique<WriterSink>(createWriter(file, TCopyRequest::Kind::Default, fields, 0));
}

TableReadOptions folderReadOptions(const AliasDef &def)
{
    TableReadOptions options;
    // An unknown code page is refused here, before any table is read with it. An empty one passes
    // and leaves the choice to the reader.
    options.codePage = def.param(QStringLiteral("CODEPAGE")).trimmed();
    if (!options.codePage.isEmpty() && !CodePage::named(options.codePage))
        throw EngineError(QStringLiteral("Alias %1 names the code page \"%2\", which is unknown")
                              .arg(def.name, options.codePage));
    return options;
}

// The lambdas that capture the session by reference are stored in that same session, so they are
// not meant to be called after it is gone.
void installLocalTables(TEngineSession &session)
{
    session.setConnectionFactory(AliasType::Standard, [](const AliasDef &def, TEngineSession &s) {
        const QString path = def.param(QStringLiteral("PATH"));
        if (path.isEmpty())
            throw EngineError(QStringLiteral("Alias %1 has no PATH").arg(def.name));
        // The empty callback means that a query on this alias gets no tables of other aliases.
        return std::make_shared<LocalFolderConnection>(s.catalog().resolvePath(path),
            LocalFolderConnection::ForeignTables(), folderReadOptions(def));
    });
    session.setLocalTableWriter([&session](TDataset &source, const TCopyRequest &request,
                                    const TProgressCallback &progress) {
        return copyToLocalTable(session, source, request, progress);
    });
    session.setLocalTableProbe(
        [&session](const TCopyRequest &request) { return localCopyTarget(session, request); });
    session.setHeterogeneousQuery(openHeterogeneousQuery);
    session.setFolderConnection(
        [](const QString &folder) { return std::make_shared<LocalFolderConnection>(folder); });
}

std::unique_ptr<TDataset> openHeterogeneousQuery(TEngineSession &session, const QStringList &sql)
{
    // Called for a table reference, this finds the alias and the file or connection at once, so a
    // wrong name is reported then; opening the records waits until the returned factory is called.
    auto foreign = [&session](const LocalTableRef &ref) -> RecordSourceFactory {
        const AliasDef &def = session.alias(ref.alias);
        if (isFolderAlias(def)) {
            const QString folder = session.catalog().resolvePath(def.param(QStringLiteral("PATH")));
            const QString file = LocalDatabase::findTableFile(folder, ref.table);
            if (file.isEmpty())
                throw EngineError(
                    QStringLiteral("Table does not exist: %1:%2").arg(def.name, ref.table));
            // File and options are captured by value, so the factory does not depend on the alias
            // definition any more.
            return
                [file, options = folderReadOptions(def)] { return openTableFile(file, options); };
        }
        std::shared_ptr<EngineConnection> conn = session.connection(ref.alias);
        const QString table = ref.table;
        const QString name = def.name + u':' + table;
        // The shared pointer keeps the other alias's connection open as long as the factory
        // exists. The table is counted anew each time a reader is made.
        return [conn, table, name]() -> std::unique_ptr<TableReader> {
            return std::make_unique<CursorReader>(
                [conn, table] { return conn->openTable(table); }, conn->tableCount(table), name);
        };
    };
    auto conn = std::make_shared<LocalFolderConnection>(QString(), foreign);
    // Joined by line breaks, not spaces: a "--" comment then ends with its own line instead of
    // swallowing the next one.
    const QString text = sql.join(u'\n');
    if (SqlText::trimStatement(text).trimmed().isEmpty())
        throw EngineError(QStringLiteral("The query is empty"));
    // A plain pointer is enough for the lambdas, since the dataset holds the connection itself.
    EngineConnection *c = conn.get();
    return std::make_unique<TEngineDataset>(
        conn, QString(), QString(), [c, text] { return c->openQuery(text); },
        [c, text] { return c->queryCount(text); }, text);
}

// Works out where a copy would go without writing anything, so it serves both as the session's
// probe and as the first step of the copy.
TCopyTarget localCopyTarget(const TEngineSession &session, const TCopyRequest &request)
{
    if (request.tableName.trimmed().isEmpty())
        throw EngineError(QStringLiteral("The destination table has no name"));
    QString folder;
    // An alias goes before a path: a name that is an alias of another kind is refused even if a
    // folder of that name exists. Without a database the table name itself is taken as the file
    // path.
    if (!request.database.isEmpty()) {
        const AliasDef *def = session.catalog().find(request.database);
        if (def && isFolderAlias(*def))
            folder = session.catalog().resolvePath(def->param(QStringLiteral("PATH")));
        else if (!def && QFileInfo(request.database).isDir())
            folder = request.database;
        else
            throw EngineError(
                QStringLiteral("%1 is not a folder of table files").arg(request.database));
    }
    const QString name = withExtension(request.tableName, request.kind);
    TCopyTarget target;
    target.name = name;
    if (!folder.isEmpty()) {
        // A folder's tables are found without regard to case: a copy onto "orders.db" replaces
        // ORDERS.DB rather than writing a second table that reads under the same name.
        const QString existing = LocalDatabase::findTableFile(folder, name);
        target.name = existing.isEmpty() ? QDir(folder).filePath(name) : existing;
    }
    target.kind = writesDbase(target.name, request.kind) ? TCopyTarget::Kind::DBase
                                                         : TCopyTarget::Kind::Paradox;
    target.exists = QFileInfo::exists(target.name);
    return target;
}

qint64 copyToLocalTable(TEngineSession &session, TDataset &source, const TCopyRequest &request,
    const TProgressCallback &progress)
{
    // Settled before the source is touched, so a bad destination is reported with no file created.
    const TCopyTarget target = localCopyTarget(session, request);
    if (!source.isActive())
        throw EngineError(QStringLiteral("The source dataset is not open"));
    const QList<TableCopy::ColumnMap> map = TableCopy::resolveMapping(source, request.mapping);
    // Finding the expected number may mean counting the source, so it is done only when someone
    // watches the progress; otherwise -1 is passed.
    const qint64 expected
        = progress ? TableCopy::expectedRecords(source, request.recordLimit) : qint64(-1);
    const QList<TFieldDef> fields = TableCopy::destinationFields(source, map);
    std::unique_ptr<TableWriter> writer
        = createWriter(target.name, request.kind, fields, request.level);
    // The writer may have changed field names to suit its format, so its list is compared with the
    // one asked for. This has to come before the writer is moved into the sink.
    TableCopy::noteRenamedFields(progress, fields, writer->fields(),
        dynamic_cast<DbfWriter *>(writer.get()) ? QStringLiteral("dBase table")
                                                : QStringLiteral("Paradox table"));
    WriterSink sink(std::move(writer));
    return TableCopy::run(source, sink, map, request.recordLimit, progress, expected);
}
