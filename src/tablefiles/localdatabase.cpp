/*
 * Runs SQL of the local dialect over table files by showing them to an in-memory SQLite as virtual
 * tables. prepare() translates a statement, and source() gives each table it names a number, a
 * factory of readers and a virtual table, whose scans SourceModule's callbacks serve from a
 * TableReader. The callbacks reach the LocalDatabase through the pointer registered with the
 * module and leave row counts and used columns in m_rows and m_columnsUsed. For a join, prepare()
 * plans the statement once to learn those columns, then has copyOf() put all but at most one table
 * into temporary tables.
 */
#include "localdatabase.h"

#include "base/sqltypes.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstring>
#include <sqlite3.h>

namespace {

constexpr const char *kModule = "vrzt_source";

// SQLite hands back the address of base and the callbacks cast it to SourceTable, so base has to
// stay the first member. A table and its copy source have the same number and share one
// columnsUsed mask, which belongs to the LocalDatabase.
struct SourceTable
{
    sqlite3_vtab base {};
    RecordSourceFactory factory;
    qint64 rows = 0;
    quint64 *columnsUsed = nullptr; // SQLite's colUsed of every plan, or-ed
    // The source of a joined table's copy: a decimal beyond a double, which the copy's
    // numeric column would round, goes in as a blob of its text.
    bool forCopy = false;
    QList<int> types;
};

bool isDecimalType(int type)
{
    return type == ftFloat || type == ftBCD || type == ftCurrency;
}

// Each cursor has a reader of its own, so two scans of one table do not move each other. base has
// to stay first here too.
struct SourceCursor
{
    sqlite3_vtab_cursor base {};
    std::unique_ptr<TableReader> reader;
    bool eof = true;
    sqlite3_int64 rowid = 0;
};

int fail(sqlite3_vtab *table, const char *what)
{
    // SQLite frees zErrMsg itself, so the text must come from its allocator. "%s" keeps a percent
    // sign in the message from being read as a format.
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", what);
    return SQLITE_ERROR;
}

QString dateText(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        // Milliseconds are written only when there are some: 12:30:00 stays so, and a quarter of a
        // second more gives 12:30:00.250.
        return t.toString(t.msec() ? Qt::ISODateWithMs : Qt::ISODate);
    }
    default: {
        const QDateTime dt = v.toDateTime();
        return dt.toString(dt.time().msec() ? u"yyyy-MM-dd HH:mm:ss.zzz" : u"yyyy-MM-dd HH:mm:ss");
    }
    }
}

void resultValue(sqlite3_context *ctx, const QVariant &v)
{
    if (v.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        sqlite3_result_int64(ctx, v.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_result_double(ctx, v.toDouble());
        return;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: {
        const QByteArray t = dateText(v).toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

} // namespace

// The module's callbacks; friends of LocalDatabase to reach the factories.
struct SourceModule
{
    // Serves as both xCreate and xConnect. The table's own arguments begin at argv[3], after the
    // module, database and table names: "vrzt_source(3, copy)" gives "3" and "copy".
    static int create(
        sqlite3 *db, void *aux, int argc, const char *const *argv, sqlite3_vtab **out, char **error)
    {
        auto *owner = static_cast<LocalDatabase *>(aux);
        const int number = argc > 3 ? atoi(argv[3]) : 0;
        const bool forCopy = argc > 4 && std::strcmp(argv[4], "copy") == 0;
        const auto factory = owner->m_factories.value(number);
        if (!factory) {
            *error = sqlite3_mprintf("no record source %d", number);
            return SQLITE_ERROR;
        }
        // An exception must not pass through SQLite's C code, so the callbacks that open or read a
        // table turn a VrError into an error code and a message.
        try {
            const auto reader = factory();
            QStringList columns;
            for (const TFieldDef &f : reader->fields())
                columns.append(sqliteIdentifier(f.name) + u' ' + LocalDatabase::declaredType(f));
            const QByteArray ddl
                = (QStringLiteral("CREATE TABLE x(") + columns.join(u", ") + u')').toUtf8();
            if (sqlite3_declare_vtab(db, ddl.constData()) != SQLITE_OK) {
                *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
                return SQLITE_ERROR;
            }
            auto *table = new SourceTable;
            table->factory = factory;
            table->forCopy = forCopy;
            for (const TFieldDef &f : reader->fields())
                table->types.append(f.type);
            table->rows = reader->recordCount();
            table->columnsUsed = &owner->m_columnsUsed[number];
            owner->m_rows[number] = table->rows;
            *out = &table->base;
            return SQLITE_OK;
        } catch (const VrError &e) {
            *error = sqlite3_mprintf("%s", e.what());
            return SQLITE_ERROR;
        }
    }

    static int bestIndex(sqlite3_vtab *vtab, sqlite3_index_info *info)
    {
        // Every scan is a full one: SQLite tests the constraints itself.
        const auto *table = reinterpret_cast<SourceTable *>(vtab);
        // SQLite may try several plans, and or-ing them keeps each column that some plan needs.
        // Bit 63 stands for column 63 and all after it.
        if (table->columnsUsed)
            *table->columnsUsed |= info->colUsed;
        info->estimatedRows = qMax<qint64>(table->rows, 1);
        info->estimatedCost = double(info->estimatedRows);
        return SQLITE_OK;
    }

    static int disconnect(sqlite3_vtab *vtab)
    {
        delete reinterpret_cast<SourceTable *>(vtab);
        return SQLITE_OK;
    }

    static int open(sqlite3_vtab *vtab, sqlite3_vtab_cursor **out)
    {
        auto *table = reinterpret_cast<SourceTable *>(vtab);
        try {
            auto *cursor = new SourceCursor;
            cursor->reader = table->factory();
            *out = &cursor->base;
            return SQLITE_OK;
        } catch (const VrError &e) {
            return fail(vtab, e.what());
        }
    }

    static int close(sqlite3_vtab_cursor *cur)
    {
        delete reinterpret_cast<SourceCursor *>(cur);
        return SQLITE_OK;
    }

    // Moves to the next row, after a rewind when a scan begins. The rowid goes from 0 to 1 with
    // the first row, and runLocalChange relies on this count to find the record.
    static int step(sqlite3_vtab_cursor *cur, bool restart)
    {
        auto *cursor = reinterpret_cast<SourceCursor *>(cur);
        try {
            if (restart) {
                cursor->reader->rewind();
                cursor->rowid = 0;
            }
            cursor->eof = !cursor->reader->next();
            ++cursor->rowid;
            return SQLITE_OK;
        } catch (const VrError &e) {
            return fail(cur->pVtab, e.what());
        }
    }

    // bestIndex hands no constraints on, so the arguments are left unused. SQLite calls this again
    // for each new scan, as for the inner table of a join.
    static int filter(sqlite3_vtab_cursor *cur, int, const char *, int, sqlite3_value **)
    {
        return step(cur, true);
    }
    static int next(sqlite3_vtab_cursor *cur) { return step(cur, false); }
    static int eof(sqlite3_vtab_cursor *cur) { return reinterpret_cast<SourceCursor *>(cur)->eof; }

    static int column(sqlite3_vtab_cursor *cur, sqlite3_context *ctx, int i)
    {
        auto *cursor = reinterpret_cast<SourceCursor *>(cur);
        const auto *table = reinterpret_cast<const SourceTable *>(cur->pVtab);
        try {
            const QVariant v = cursor->reader->sqlValue(i);
            if (table->forCopy && v.metaType().id() == QMetaType::QString
                && isDecimalType(table->types.value(i))) {
                // Column affinity leaves a blob alone: the text "123456789012345678.25" would
                // become a double in a numeric column, while its digits as bytes are stored
                // unchanged.
                const QByteArray digits = v.toString().toLatin1();
                sqlite3_result_blob(ctx, digits.constData(), int(digits.size()), SQLITE_TRANSIENT);
                return SQLITE_OK;
            }
            resultValue(ctx, v);
            return SQLITE_OK;
        } catch (const VrError &e) {
            sqlite3_result_error(ctx, e.what(), -1);
            return SQLITE_ERROR;
        }
    }

    static int rowid(sqlite3_vtab_cursor *cur, sqlite3_int64 *out)
    {
        *out = reinterpret_cast<SourceCursor *>(cur)->rowid;
        return SQLITE_OK;
    }

    static const sqlite3_module &module()
    {
        // SQLite keeps the address of this structure, so it is static. xUpdate is among the
        // callbacks left null, which makes the tables read-only.
        static const sqlite3_module m = [] {
            sqlite3_module mod {};
            mod.iVersion = 1;
            mod.xCreate = create;
            mod.xConnect = create;
            mod.xBestIndex = bestIndex;
            mod.xDisconnect = disconnect;
            mod.xDestroy = disconnect;
            mod.xOpen = open;
            mod.xClose = close;
            mod.xFilter = filter;
            mod.xNext = next;
            mod.xEof = eof;
            mod.xColumn = column;
            mod.xRowid = rowid;
            return mod;
        }();
        return m;
    }
};

LocalDatabase::LocalDatabase(QString folder, TableReadOptions options)
    : m_folder(std::move(folder))
    , m_options(std::move(options))
{
    // One thread at a time, as every connection of the engine: no lock around each call.
    if (sqlite3_open_v2(":memory:", &m_db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        throw EngineError(QStringLiteral("Cannot open the local SQL engine"));
    // The pointer to this object reaches create() as aux, so the object has to stay at its address
    // while the connection is open.
    sqlite3_create_module_v2(m_db, kModule, &SourceModule::module(), this, nullptr);
    // Copies of joined tables go to temporary files, not to memory.
    exec(QStringLiteral("PRAGMA temp_store = FILE"));
}

LocalDatabase::~LocalDatabase()
{
    sqlite3_close_v2(m_db);
}

void LocalDatabase::exec(const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw EngineError::fromServer(message);
    }
}

QString LocalDatabase::findTableFile(const QString &folder, const QString &table)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files);
    const bool hasExtension = tableFormatOf(table).has_value();
    const QStringList candidates = hasExtension
        ? QStringList { table }
        : QStringList { table + u".DB", table + u".DBF", table + u".TXT", table + u".ASC" };
    for (const QString &candidate : candidates) {
        // The name as written wins over another spelling of it ("VEN.DBF" beside "ven.dbf").
        if (files.contains(candidate))
            return dir.filePath(candidate);
        for (const QString &file : files)
            if (file.compare(candidate, Qt::CaseInsensitive) == 0)
                return dir.filePath(file);
    }
    return {};
}

// Finds the table's entry, or makes it at the first mention. The key is in upper case, so "Ven"
// and "VEN" share one number and one virtual table.
LocalDatabase::Source &LocalDatabase::source(const LocalTableRef &ref)
{
    const QString key = ref.alias.toUpper() + u':' + ref.table.toUpper();
    auto it = m_sources.find(key);
    if (it != m_sources.end())
        return *it;
    RecordSourceFactory factory;
    if (ref.alias.isEmpty()) {
        const QString file = findTableFile(ref.table);
        if (file.isEmpty())
            throw EngineError(QStringLiteral("Table does not exist: %1").arg(ref.table));
        factory = [file, options = m_options] { return openTableFile(file, options); };
    } else if (m_foreign) {
        factory = m_foreign(ref);
    }
    if (!factory)
        throw EngineError(QStringLiteral("Unknown database alias: %1").arg(ref.alias));
    const int number = m_next++;
    // The CREATE VIRTUAL TABLE below runs SourceModule::create at once, which looks the factory up
    // by number, so it has to be entered first. The source itself is kept only after that
    // statement succeeds.
    m_factories.insert(number, factory);
    Source s { factory, number, QStringLiteral("vt_%1").arg(number), {}, factory()->fields(), {} };
    exec(QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING %2(%3)")
             .arg(s.virtualName, QLatin1String(kModule))
             .arg(number));
    return *m_sources.insert(key, s);
}

// Gives the name of a temporary table with the columns of the mask, filled on the first request
// and reused for the same mask. Column i is bit i, so mask 5 copies columns 0 and 2; from column
// 63 on they share the top bit and are copied together.
QString LocalDatabase::copyOf(Source &s, quint64 columns)
{
    if (columns == 0)
        columns = 1; // COUNT(*) still needs a column to count rows by
    const auto found = s.copies.constFind(columns);
    if (found != s.copies.constEnd())
        return *found;
    QStringList defs, names;
    for (int i = 0; i < s.fields.size(); ++i) {
        if (!(columns & (quint64(1) << qMin(i, 63))))
            continue;
        defs.append(sqliteIdentifier(s.fields[i].name) + u' ' + declaredType(s.fields[i]));
        names.append(sqliteIdentifier(s.fields[i].name));
    }
    // The copying reads through a second virtual table over the same factory, whose "copy"
    // argument sets forCopy.
    if (s.copySource.isEmpty()) {
        s.copySource = QStringLiteral("vc_%1").arg(s.number);
        exec(QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING %2(%3, copy)")
                 .arg(s.copySource, QLatin1String(kModule))
                 .arg(s.number));
    }
    const QString name = QStringLiteral("mt_%1_%2").arg(s.number).arg(s.copies.size() + 1);
    exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, defs.join(u", ")));
    // The new table is empty, so SQLite numbers its records from 1 in reader order, the same
    // rowids the virtual table gives.
    exec(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3")
             .arg(name, names.join(u", "), s.copySource));
    s.copies.insert(columns, name);
    return name;
}

// The caller owns the returned statement and has to finalize it.
sqlite3_stmt *LocalDatabase::compile(const QString &text)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        throw EngineError::fromServer(message);
    }
    return stmt;
}

// Goes over the same text in passes: the first just counts the references to each table, the
// second puts in the virtual tables, and a last one, skipped for a single reference, puts in the
// copies.
sqlite3_stmt *LocalDatabase::prepare(const QString &sql)
{
    QHash<QString, int> uses; // references per table
    const LocalSqlTranslation counted
        = translateLocalStatement(sql, [&uses](const LocalTableRef &ref) {
              ++uses[ref.alias.toUpper() + u':' + ref.table.toUpper()];
              return QStringLiteral("t");
          });
    auto streamed = [this](const LocalTableRef &ref) { return source(ref).virtualName; };
    const QString direct = translateLocalSql(sql, streamed);
    refuseQuotedColumnNames(counted, [this](const LocalTableRef &ref) {
        QStringList names;
        for (const TFieldDef &f : source(ref).fields)
            names.append(f.name);
        return names;
    });
    if (uses.size() == 1 && uses.begin().value() == 1)
        return compile(direct);

    // A first plan over the streamed tables tells which columns the statement reads.
    for (Source &s : m_sources)
        m_columnsUsed[s.number] = 0;
    // Compiled only for its planning, in which bestIndex fills the masks, and never stepped. The
    // masks were set to 0 first so that columns of earlier statements are not copied along.
    sqlite3_finalize(compile(direct));
    QString largest;
    qint64 most = -1;
    // A virtual table offers full scans alone, so a joined one could be read from its file again
    // for each outer row. The largest table named once stays streamed: with ORDERS at 50000 rows
    // and CUSTOMERS at 300, just CUSTOMERS is copied. A table named twice is copied, and both
    // mentions use the same copy. most starts at -1 so that an empty table can be chosen too.
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        const qint64 rows = m_rows[m_sources[it.key()].number];
        if (it.value() == 1 && rows > most) {
            largest = it.key();
            most = rows;
        }
    }
    return compile(translateLocalSql(sql, [&](const LocalTableRef &ref) {
        const QString key = ref.alias.toUpper() + u':' + ref.table.toUpper();
        Source &s = source(ref);
        return key == largest ? s.virtualName : copyOf(s, m_columnsUsed[s.number]);
    }));
}

// Virtual tables and their copies both declare their columns through this, so a column has the
// same affinity in either.
QString LocalDatabase::declaredType(const TFieldDef &def)
{
    return SqlTypes::columnType(def, SqlTypes::Dialect::Sqlite);
}
