/*
 * Runs SQL on a SQLite database, reading results through a cursor and filling new tables through a
 * sink that works inside a savepoint. Both rest on a statement wrapper that sends failed
 * preparations and steps to SqliteConnection::fail(), which raises the connection's latest error
 * and so must come before any other call on that handle. The cursor settles each column's field
 * type when it opens and passes it to SqliteColumns with every read. Cursors and sinks keep a
 * plain reference to their connection, which must outlive their use. The background count instead
 * opens a connection of its own.
 */
#include "sqliteconnection.h"

#include "base/datetext.h"
#include "fieldtypes.h"
#include "sqlitecolumns.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <sqlite3.h>

namespace {

// A prepared statement, finalized on every path out.
class Statement
{
public:
    // tail, when given, points into sql after the first statement.
    Statement(SqliteConnection &conn, const char *sql, int size = -1, const char **tail = nullptr)
        : m_conn(conn)
    {
        // Blank SQL or a lone comment prepares without error and leaves a null statement, so
        // callers that need something to run test operator bool. When fail() throws, the
        // destructor is skipped, but SQLite has left the pointer null and nothing leaks.
        if (sqlite3_prepare_v2(conn.handle(), sql, size, &m_stmt, tail) != SQLITE_OK)
            conn.fail();
    }
    Statement(SqliteConnection &conn, const QByteArray &sql)
        : Statement(conn, sql.constData(), int(sql.size()))
    { }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }

    // True on a row, false when done.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        m_conn.fail();
    }

private:
    SqliteConnection &m_conn;
    sqlite3_stmt *m_stmt = nullptr;
};

using SqliteColumns::text;

// Dates and times in the text form SQLite's date functions read ("2024-03-07 13:45:10.250"),
// with the zone and era of a value that has them.
QByteArray dateText(const QVariant &v)
{
    QByteArray t = DateText::valueText(v).toLatin1();
    // In 2024-03-07T13:45:10 the date fills positions 0 to 9, so position 10 is the separator; the
    // size test keeps the write inside shorter text.
    if (v.typeId() == QMetaType::QDateTime && t.size() > 10)
        t[10] = ' ';
    return t;
}

void bindValue(sqlite3_stmt *s, int i, const QVariant &v)
{
    // A variant that has a type but no value leaves here as well, so a missing number is not
    // stored as 0.
    if (v.isNull()) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(s, i, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(s, i, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(s, i, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; b, like the text buffers
        // below, is gone before the statement is stepped.
        sqlite3_bind_blob64(s, i, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: {
        const QByteArray t = dateText(v);
        sqlite3_bind_text64(s, i, t.constData(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text64(s, i, t.constData(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
}

// The values for a statement's marks; raises EngineError when their number is not the one the
// statement takes.
void bindAll(sqlite3_stmt *s, const QVariantList &params)
{
    // SQLite reports the highest parameter index, not the number of marks: a statement whose only
    // mark is ?3 wants three values, and a named one used twice counts once.
    const int wanted = sqlite3_bind_parameter_count(s);
    if (wanted != params.size())
        throw EngineError(
            QStringLiteral("The statement takes %1 values, not %2").arg(wanted).arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bindValue(s, i + 1, params.at(i));
}

class SqliteCursor : public RowCursor
{
public:
    SqliteCursor(SqliteConnection &conn, const QString &sql, const QString &table,
        const QVariantList &params = {})
        : m_sql(sql.toUtf8())
        , m_stmt(conn, m_sql.constData(), int(m_sql.size()), &m_tail)
    {
        if (!m_stmt)
            throw EngineError(QStringLiteral("The query holds no statement"));
        // What follows the first statement is compiled to see whether it holds another: "SELECT 1;
        // SELECT 2" is refused, while "SELECT 1; -- note" leaves a null statement and passes.
        const char *rest = m_tail;
        while (rest && *rest
            && (*rest == ' ' || *rest == '\n' || *rest == '\r' || *rest == '\t' || *rest == ';'))
            ++rest;
        if (rest && *rest) {
            sqlite3_stmt *more = nullptr;
            sqlite3_prepare_v2(conn.handle(), rest, -1, &more, nullptr);
            const bool another = more != nullptr;
            sqlite3_finalize(more);
            if (another)
                throw EngineError(QStringLiteral("A query holds one statement only"));
        }
        bindAll(m_stmt.get(), params);
        // Refused before it runs: a dataset over an INSERT would already have inserted.
        if (sqlite3_column_count(m_stmt.get()) == 0)
            throw EngineError(QStringLiteral("The statement returns no records"));
        // The first row is read now: an expression column takes its type from its value.
        m_pending = m_stmt.step();
        // Counted after the step, because stepping can recompile the statement when the schema has
        // changed, and a SELECT * may then have other columns.
        const int n = sqlite3_column_count(m_stmt.get());
        for (int i = 0; i < n; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(m_stmt.get(), i));
            // Without a row there is no value to inspect; 0 cannot be mistaken for a storage
            // class, as SQLite numbers those from 1 to 5.
            const int storage = m_pending ? sqlite3_column_type(m_stmt.get(), i) : 0;
            TFieldDef def = FieldTypes::sqliteField(
                name, QByteArray(sqlite3_column_decltype(m_stmt.get(), i)), storage);
            // Only openTable() passes a table name, so an integer column of a query stays
            // ftInteger.
            if (!table.isEmpty() && def.type == ftInteger && isAutoIncrement(conn, table, i))
                def.type = ftAutoInc;
            m_fields.append(def);
        }
    }

    const QList<TFieldDef> &fields() const override { return m_fields; }

    // The constructor already stands on the first row, so the first call only clears m_pending;
    // stepping there would lose that row. Two rows give true, true, false. Once m_done is set no
    // step is made, because SQLite would start a finished query over again.
    bool next() override
    {
        if (m_pending) {
            m_pending = false;
            return true;
        }
        if (m_done)
            return false;
        m_done = !m_stmt.step();
        return !m_done;
    }

    QVariant value(int col) const override
    {
        return SqliteColumns::value(m_stmt.get(), col, m_fields.at(col).type);
    }

    QVariant exactValue(int col) const override
    {
        return SqliteColumns::exactValue(m_stmt.get(), col, m_fields.at(col).type);
    }

    bool fastText(int col, QString &out) const override
    {
        return SqliteColumns::fastText(m_stmt.get(), col, m_fields.at(col).type, out);
    }

    bool utf8Text(int col, QByteArrayView &out, QByteArray &scratch) const override
    {
        return SqliteColumns::utf8Text(m_stmt.get(), col, m_fields.at(col).type, out, scratch);
    }

private:
    // The origin name leads back to the table's own column, whatever the result column is called;
    // an expression has none. SQLite reports an error when asked for a view's column metadata,
    // which here simply means false.
    bool isAutoIncrement(SqliteConnection &conn, const QString &table, int col)
    {
        const char *origin = sqlite3_column_origin_name(m_stmt.get(), col);
        if (!origin)
            return false;
        int autoinc = 0;
        if (sqlite3_table_column_metadata(conn.handle(), nullptr, table.toUtf8().constData(),
                origin, nullptr, nullptr, nullptr, nullptr, &autoinc)
            != SQLITE_OK)
            return false;
        return autoinc != 0;
    }

    // The order of these three members matters. m_sql must hold the text before m_stmt compiles
    // it, and m_tail must be initialized before m_stmt too, or its null initializer would wipe the
    // pointer that the preparation stored. That pointer leads into m_sql's buffer.
    QByteArray m_sql;
    const char *m_tail = nullptr;
    Statement m_stmt;
    QList<TFieldDef> m_fields;
    bool m_pending = false;
    bool m_done = false;
};

// Fills under a temporary name and replaces the old table at the commit: the copy's source
// may be a statement on this very connection reading the old table, and SQLite refuses to drop
// a table while a statement reads it.
class SqliteSink : public TableSink
{
public:
    SqliteSink(SqliteConnection &conn, const QString &table, const QList<TFieldDef> &fields)
        : m_conn(conn)
        , m_target(SqlText::quoteIdentifier(table))
        , m_building(SqlText::quoteIdentifier(
              QStringLiteral("vrzt_new_") + QUuid::createUuid().toString(QUuid::Id128)))
    {
        try {
            // A savepoint, unlike BEGIN, also works inside a transaction that is already open.
            // m_open is set only once it exists, so abandon() does not roll back to a savepoint
            // that was never made.
            conn.exec(QStringLiteral("SAVEPOINT vrzt_copy"));
            m_open = true;
            QStringList columns, marks;
            for (const TFieldDef &f : fields) {
                columns.append(
                    SqlText::quoteIdentifier(f.name) + u' ' + FieldTypes::sqliteColumnType(f));
                marks.append(QStringLiteral("?"));
            }
            conn.exec(QStringLiteral("CREATE TABLE ") + m_building + QStringLiteral(" (")
                + columns.join(QStringLiteral(", ")) + u')');
            // Compiled after the CREATE TABLE, since preparing an insert needs its table to exist,
            // and reused for every row. Three fields give VALUES (?,?,?).
            m_insert = std::make_unique<Statement>(conn,
                (QStringLiteral("INSERT INTO ") + m_building + QStringLiteral(" VALUES (")
                    + marks.join(u',') + u')')
                    .toUtf8());
        } catch (const EngineError &) {
            // The destructor does not run for an object whose constructor throws, so the cleanup
            // is called by hand.
            abandon(); // a table that cannot be made leaves no open transaction behind
            throw;
        }
    }

    ~SqliteSink() override { abandon(); }

    void append(const QVariantList &row) override
    {
        sqlite3_stmt *s = m_insert->get();
        // Bound values survive sqlite3_reset, so a row must bring a value for every field, or the
        // previous row's would be written again.
        for (int i = 0; i < row.size(); ++i)
            bindValue(s, i + 1, row.at(i));
        m_insert->step();
        sqlite3_reset(s);
    }

    void commit() override
    {
        m_insert.reset();
        // The drop and the rename both happen inside the savepoint: if the rename fails, abandon()
        // rolls back and the old table returns with its rows.
        m_conn.exec(QStringLiteral("DROP TABLE IF EXISTS ") + m_target);
        // The legacy rename leaves views and triggers that name the old table alone (they read
        // the new one), where the modern one refuses to run while they name a missing table.
        m_conn.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
        try {
            m_conn.exec(QStringLiteral("ALTER TABLE ") + m_building + QStringLiteral(" RENAME TO ")
                + m_target);
        } catch (const EngineError &) {
            // This setting belongs to the connection and no rollback restores it, so it is
            // switched off before the exception travels on.
            m_conn.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
            throw;
        }
        m_conn.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        // Releasing an outermost savepoint commits; within an enclosing transaction the work only
        // joins that one. m_open is cleared afterwards, so that a failed release is still rolled
        // back.
        m_conn.exec(QStringLiteral("RELEASE vrzt_copy"));
        m_open = false;
    }

private:
    // Runs from the destructor and while an exception is handled, so it calls sqlite3_exec
    // directly instead of exec(), which could throw. ROLLBACK TO undoes the work but keeps the
    // savepoint, hence the RELEASE. After commit() m_open is false and nothing is undone.
    void abandon()
    {
        m_insert.reset();
        if (m_open) {
            m_open = false;
            sqlite3_exec(m_conn.handle(), "ROLLBACK TO vrzt_copy; RELEASE vrzt_copy", nullptr,
                nullptr, nullptr);
        }
    }

    SqliteConnection &m_conn;
    QString m_target;
    QString m_building;
    std::unique_ptr<Statement> m_insert;
    bool m_open = false;
};

} // namespace

SqliteConnection::SqliteConnection(const QString &path, bool create)
{
    // SQLite would take an empty name as a request for a temporary database and open one without
    // complaint.
    if (path.isEmpty())
        throw EngineError(QStringLiteral("The alias names no SQLite database file"));
    // Asked before open(), which may create the file itself and so spoil the answer for
    // m_createdFile.
    const bool exists = QFileInfo::exists(path);
    if (!create && !exists)
        throw EngineError(
            QStringLiteral("SQLite database not found: %1").arg(QDir::toNativeSeparators(path)));
    open(path, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
    m_path = path;
    m_createdFile = !exists;
}

// The empty name gives a private temporary database, and m_path stays empty, which is how fail()
// and backgroundQueryCount() recognize one. The default constructor is private and out of
// make_shared's reach, hence the new.
std::shared_ptr<SqliteConnection> SqliteConnection::temporary()
{
    std::shared_ptr<SqliteConnection> conn(new SqliteConnection);
    conn->open(QString(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return conn;
}

void SqliteConnection::open(const QString &path, int flags)
{
    // A connection serves one thread at a time: SQLite's lock around every call of a row's
    // column reads costs more than reading the column.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        // A failed open normally still leaves a handle that holds the message and must be closed;
        // the text is copied first because it goes with the handle.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw EngineError::fromServer(msg);
    }
    // A lock held by another connection is waited for up to five seconds before the call fails as
    // busy.
    sqlite3_busy_timeout(m_db, 5000);
}

void SqliteConnection::attach(const QString &path, const QString &schema)
{
    // The path is bound as a value, so a quote in it needs no escaping; the schema name becomes
    // part of the SQL and is quoted as an identifier.
    Statement stmt(*this,
        (QStringLiteral("ATTACH DATABASE ? AS ") + SqlText::quoteIdentifier(schema)).toUtf8());
    const QByteArray file = path.toUtf8();
    sqlite3_bind_text(stmt.get(), 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
    stmt.step();
}

SqliteConnection::~SqliteConnection()
{
    // With statements still unfinalized, close_v2 puts off the real closing until the last is
    // gone, where sqlite3_close would refuse.
    sqlite3_close_v2(m_db);
}

void SqliteConnection::fail() const
{
    // A write the disk refused names the database file and the system's reason, as a table
    // file's does: SQLite's own text ("database or disk is full") names neither.
    const int code = sqlite3_errcode(m_db) & 0xff;
    const int error = sqlite3_system_errno(m_db);
    const bool noSpace = error == ENOSPC || error == EDQUOT;
    // The mask above reduces an extended code to its basic one: SQLITE_IOERR_WRITE is 778, and 778
    // & 0xff is 10, SQLITE_IOERR. An I/O error counts only when the system blames space or quota,
    // while SQLITE_FULL may come without a system error, in which case ENOSPC supplies the reason.
    if (!m_path.isEmpty() && (code == SQLITE_FULL || (code == SQLITE_IOERR && noSpace))) {
        const QString reason = qt_error_string(noSpace ? error : ENOSPC);
        throw EngineError(QStringLiteral("Cannot write file %1: %2")
                              .arg(QDir::toNativeSeparators(m_path), reason));
    }
    throw EngineError::fromServer(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

QStringList SqliteConnection::tableNames(bool systemTables)
{
    Statement stmt(
        *this, "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') ORDER BY name");
    QStringList names;
    while (stmt.step()) {
        const QString name = text(stmt.get(), 0);
        if (systemTables || !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            names.append(name);
    }
    // The schema table does not list itself, so it is added by hand, after the sorted names.
    if (systemTables)
        names.append(QStringLiteral("sqlite_schema"));
    return names;
}

std::unique_ptr<RowCursor> SqliteConnection::openTable(const QString &table)
{
    return std::make_unique<SqliteCursor>(
        *this, QStringLiteral("SELECT * FROM ") + SqlText::quoteIdentifier(table), table);
}

bool SqliteConnection::tableExists(const QString &table)
{
    // SQLite names match without regard to case, as the copy's DROP TABLE finds them.
    Statement stmt(*this,
        "SELECT 1 FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE");
    bindAll(stmt.get(), { table });
    return stmt.step();
}

std::unique_ptr<RowCursor> SqliteConnection::openQuery(const QString &sql)
{
    return std::make_unique<SqliteCursor>(*this, sql, QString());
}

std::unique_ptr<RowCursor> SqliteConnection::openQueryParams(
    const QString &sql, const QVariantList &params)
{
    return std::make_unique<SqliteCursor>(*this, sql, QString(), params);
}

void SqliteConnection::execParams(const QString &sql, const QVariantList &params)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    Statement stmt(*this, utf8.constData(), int(utf8.size()), &tail);
    if (!stmt)
        throw EngineError(QStringLiteral("The statement is empty"));
    // Stricter than the cursor's check, as nothing is compiled: even a comment after the semicolon
    // is refused. It comes before the first step, so a refused text has changed nothing.
    for (const char *rest = tail; rest && *rest; ++rest) {
        if (*rest != ' ' && *rest != '\n' && *rest != '\r' && *rest != '\t' && *rest != ';')
            throw EngineError(QStringLiteral("A statement with values holds one statement only"));
    }
    bindAll(stmt.get(), params);
    // Rows, such as those of a RETURNING clause, are read and dropped so that the statement runs
    // to its end.
    while (stmt.step()) { }
}

qint64 SqliteConnection::singleInteger(const QString &sql)
{
    Statement stmt(*this, sql.toUtf8());
    // No row and a NULL both give 0.
    return stmt.step() ? sqlite3_column_int64(stmt.get(), 0) : 0;
}

qint64 SqliteConnection::tableCount(const QString &table)
{
    return singleInteger(QStringLiteral("SELECT COUNT(*) FROM ") + SqlText::quoteIdentifier(table));
}

qint64 SqliteConnection::queryCount(const QString &sql)
{
    // The line break ends a -- comment on the query's last line, which would otherwise swallow the
    // closing parenthesis.
    return singleInteger(QStringLiteral("SELECT COUNT(*) FROM (") + SqlText::trimStatement(sql)
        + QStringLiteral("\n)"));
}

TDataset::BackgroundCount SqliteConnection::backgroundQueryCount(const QString &sql)
{
    if (m_path.isEmpty())
        return {}; // a temporary database lives on this connection alone
    // The function returned carries its own copies of the path and the SQL and nothing of this
    // object, so it can outlive the connection. Its separate connection sees committed data only,
    // not the changes of a transaction still open here.
    const QByteArray path = m_path.toUtf8();
    const QByteArray statement = sql.toUtf8();
    return [path, statement](const std::atomic_bool &stop) -> qint64 {
        sqlite3 *db = nullptr;
        const int opened = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        // Takes the handle before the result is checked, as a failed open can leave one too.
        // Declared ahead of finalizing, it is destroyed after it, and sqlite3_close needs the
        // statement gone first.
        const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closing(db, sqlite3_close);
        auto failure = [db] { return EngineError(QString::fromUtf8(sqlite3_errmsg(db))); };
        if (opened != SQLITE_OK)
            throw failure();
        sqlite3_busy_timeout(db, 5000);
        // Asked every thousand steps of SQLite's machine, so that a stop ends a sort too.
        sqlite3_progress_handler(
            db, 1000,
            [](void *flag) { return static_cast<const std::atomic_bool *>(flag)->load() ? 1 : 0; },
            const_cast<std::atomic_bool *>(&stop));
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, statement.constData(), int(statement.size()), &stmt, nullptr)
                != SQLITE_OK
            || !stmt)
            throw failure();
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> finalizing(
            stmt, sqlite3_finalize);
        // Stepped, not nested in a COUNT: the rows the dataset's cursor would give.
        qint64 n = 0;
        // A stop makes the progress handler return 1, which ends the step with an error; stop is
        // therefore tested before an error is raised, and -1 tells a stopped count from a failed
        // one.
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW)
                ++n;
            else if (rc == SQLITE_DONE)
                return n;
            else if (stop)
                return -1;
            else
                throw failure();
        }
    };
}

void SqliteConnection::exec(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *next = utf8.constData();
    // Each statement runs before the next is compiled, so a script can create a table and then
    // fill it. The tail leads to the following statement, and a null one means that only blanks or
    // comments were left. Statements finished before a failure stay done unless a transaction
    // encloses them.
    while (next && *next) {
        const char *tail = nullptr;
        Statement stmt(*this, next, -1, &tail);
        if (!stmt)
            break;
        while (stmt.step()) { }
        next = tail;
    }
}

std::unique_ptr<TableSink> SqliteConnection::createTable(
    const QString &table, const QList<TFieldDef> &fields)
{
    // The sink's savepoint is open once this returns, so other writes on this connection are kept
    // or undone together with the copy.
    return std::make_unique<SqliteSink>(*this, table, fields);
}
