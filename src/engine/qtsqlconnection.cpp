/*
 * Runs an alias's statements through Qt SQL on a main connection, and reads result rows through
 * ODBC calls on the statement handle that Qt's result exposes. Each cursor takes a pooled
 * connection by name, runs its query there, buffers one row at a time and returns the name when it
 * ends. Counts, plain statements and table creation stay on the main connection. A sink fills a
 * temporary table inside a transaction there, and its commit swaps that table in. Failures reach
 * the caller as EngineError, so cursors and sinks also undo their partial work when construction
 * throws.
 */
#include "qtsqlconnection.h"

#include "base/datetext.h"
#include "base/sqltypes.h"
#include "fieldtypes.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUuid>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace {

// Gives each connection object a number of its own, so two connections to the same alias never
// share a Qt connection name, which would make Qt replace the first by the second.
QAtomicInt connectionCounter;

// The false argument stops Qt from opening a closed connection as a side effect of the lookup.
QSqlDatabase database(const QString &name)
{
    return QSqlDatabase::database(name, false);
}

// The server's own text is preferred as the message. When it is blank, Qt's combined text is shown
// and the second argument stays empty.
[[noreturn]] void fail(const QSqlError &error)
{
    const QString server = error.databaseText().trimmed();
    throw EngineError(server.isEmpty() ? error.text().trimmed() : server, server);
}

// Without parameters the text is executed directly; with them it is prepared, and the values bind
// to the placeholders in list order. Forward-only has to be set before execution to take effect on
// the result.
QSqlQuery runQuery(const QString &connection, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(database(connection));
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            fail(q.lastError());
        return q;
    }
    if (!q.prepare(sql))
        fail(q.lastError());
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError());
    return q;
}

// ODBC's own diagnostic of a statement handle, as the driver words it.
QString diagnostic(SQLHSTMT stmt)
{
    SQLCHAR state[8] = {};
    SQLCHAR text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Only the first diagnostic record is read. A message longer than the buffer is cut to 1023
    // bytes and still counts as success, since ODBC then returns SQL_SUCCESS_WITH_INFO.
    if (!SQL_SUCCEEDED(
            SQLGetDiagRec(SQL_HANDLE_STMT, stmt, 1, state, &native, text, sizeof text, &length)))
        return QStringLiteral("The ODBC driver failed without a message");
    return QString::fromUtf8(reinterpret_cast<const char *>(text)).trimmed();
}

// How a column's values are fetched: every value the driver converts to text, where its own
// text keeps what the C types lose (64-bit integers in a driver that reports 32, exact
// decimals, a date column's text that is no date), and the C type where nothing is lost.
enum class Fetch { Wide, Narrow, Double, Binary };

// The choice made here also steers exactValue and fastText, which treat Narrow columns apart. A
// type not listed is fetched as wide text.
Fetch fetchOf(int type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftBoolean:
    case ftBCD:
    case ftCurrency:
    case ftDate:
    case ftTime:
    case ftDateTime:
        return Fetch::Narrow;
    case ftFloat:
        return Fetch::Double;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
        return Fetch::Binary;
    default:
        return Fetch::Wide;
    }
}

// One column of the current row: SQLGetData in chunks until the value is whole. False for NULL.
template <typename Unit>
bool fetchChunks(SQLHSTMT stmt, int col, SQLSMALLINT cType, std::vector<Unit> &out)
{
    // Counted in units, not bytes: with two-byte wide characters one chunk is 65536 units, or
    // 131072 bytes.
    constexpr SQLLEN kChunk = 64 * 1024;
    // For character types the driver ends every chunk with a null, which takes one unit of the
    // buffer; binary data has none.
    const SQLLEN terminator = cType == SQL_C_BINARY ? 0 : 1;
    out.clear();
    for (;;) {
        const size_t at = out.size();
        out.resize(at + size_t(kChunk));
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(stmt, SQLUSMALLINT(col + 1), cType, out.data() + at,
            kChunk * SQLLEN(sizeof(Unit)), &indicator);
        // The previous call already delivered the last of the value, so the space added for this
        // chunk is taken off again.
        if (rc == SQL_NO_DATA) {
            out.resize(at);
            return true;
        }
        if (!SQL_SUCCEEDED(rc))
            throw EngineError::fromServer(diagnostic(stmt));
        if (indicator == SQL_NULL_DATA) {
            out.clear();
            return false;
        }
        // The indicator holds the bytes that were left before this call, or SQL_NO_TOTAL. A
        // 100000-byte narrow text first reports 100000 and keeps 65535 bytes; the second call
        // reports 34465 and ends it. The return code is tested too, because a binary value of
        // exactly 65536 bytes fits whole and returns plain SQL_SUCCESS.
        const bool more = rc == SQL_SUCCESS_WITH_INFO
            && (indicator == SQL_NO_TOTAL || indicator / SQLLEN(sizeof(Unit)) >= kChunk);
        const SQLLEN units = more ? kChunk - terminator : indicator / SQLLEN(sizeof(Unit));
        // Cuts off the terminator as well, so the next chunk starts right behind the last real
        // character.
        out.resize(at + size_t(units));
        if (!more)
            return true;
    }
}

// Text that is no integer, or one beyond 64 bits, is kept as text instead of becoming 0.
QVariant integerOrText(const QByteArray &text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(v) : QVariant(QString::fromUtf8(text));
}

// Case and surrounding blanks do not matter: " t " gives true. Anything outside the two lists,
// such as "2", stays the stored text.
QVariant booleanOrText(const QByteArray &text)
{
    const QByteArray t = text.trimmed().toUpper();
    if (t == "1" || t == "T" || t == "TRUE" || t == "Y" || t == "YES")
        return true;
    if (t == "0" || t == "F" || t == "FALSE" || t == "N" || t == "NO")
        return false;
    return QString::fromUtf8(text);
}

// The records of a statement run through Qt's driver, which prepares it and binds its values;
// the rows are then read from the driver's statement handle directly, as Qt's own fetch reads
// integers as 32 bits and numerics as doubles and drops a date column's text that is no date.
class QtSqlCursor : public RowCursor
{
public:
    // Takes a connection, runs the statement and describes its columns, but fetches no row; the
    // first next() does that. The owner must outlive the cursor, which gives its connection back
    // to it.
    QtSqlCursor(QtSqlConnection &owner, const QString &sql, const QVariantList &params = {})
        : m_owner(owner)
        , m_link(owner.takeLink())
    {
        try {
            m_query.emplace(runQuery(m_link, sql, params));
            if (!m_query->isSelect())
                throw EngineError(QStringLiteral("The statement returns no records"));
            const QVariant handle = m_query->result()->handle();
            // The type is checked before the cast below, since a Qt driver other than ODBC hands
            // out a different kind of handle, or none.
            if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
                throw EngineError(QStringLiteral("The ODBC driver gave no statement handle"));
            m_stmt = *static_cast<const SQLHANDLE *>(handle.constData());
            const QSqlRecord rec = m_query->record();
            for (int i = 0; i < rec.count(); ++i) {
                SQLSMALLINT type = 0, digits = 0, nullable = 0;
                SQLULEN size = 0;
                // ODBC numbers columns from 1, while Qt's record and the lists here start at 0.
                if (!SQL_SUCCEEDED(SQLDescribeCol(m_stmt, SQLUSMALLINT(i + 1), nullptr, 0, nullptr,
                        &type, &size, &digits, &nullable)))
                    throw EngineError::fromServer(diagnostic(m_stmt));
                m_fields.append(SqlTypes::fromOdbc(rec.fieldName(i), type, qint64(size), digits));
                m_fetch.push_back(fetchOf(m_fields.last().type));
            }
            m_values.resize(m_fields.size());
            m_texts.resize(m_fields.size());
        } catch (...) {
            // The destructor does not run when a constructor throws, so the connection has to be
            // returned here or the pool would lose it.
            release();
            throw;
        }
    }

    ~QtSqlCursor() override { release(); }

    const QList<TFieldDef> &fields() const override { return m_fields; }

    // Reads the whole row into m_values at once, so value() can be asked for columns in any order
    // and repeatedly. After the end, m_done keeps further calls from fetching on a finished
    // statement.
    bool next() override
    {
        if (m_done)
            return false;
        const SQLRETURN rc = SQLFetch(m_stmt);
        if (rc == SQL_NO_DATA) {
            m_done = true;
            return false;
        }
        if (!SQL_SUCCEEDED(rc))
            throw EngineError::fromServer(diagnostic(m_stmt));
        // Ascending order matters: ODBC drivers may refuse SQLGetData for a column left of one
        // already read.
        for (int i = 0; i < m_fields.size(); ++i)
            read(i);
        return true;
    }

    QVariant value(int col) const override { return m_values[size_t(col)]; }

    // Decimals, dates and times as the driver's text: every digit and fraction it holds.
    QVariant exactValue(int col) const override
    {
        if (m_fetch[size_t(col)] != Fetch::Narrow || m_values[size_t(col)].isNull())
            return value(col);
        const int type = m_fields.at(col).type;
        if (type == ftDate || type == ftTime || type == ftDateTime)
            return m_texts[size_t(col)];
        return value(col);
    }

    // False leaves out untouched and covers NULLs, booleans and columns not fetched as narrow
    // text. Numbers come out in the driver's own spelling.
    bool fastText(int col, QString &out) const override
    {
        if (m_fetch[size_t(col)] != Fetch::Narrow || m_values[size_t(col)].isNull())
            return false;
        const int type = m_fields.at(col).type;
        if (type == ftBoolean)
            return false;
        if (type != ftDate && type != ftTime && type != ftDateTime) {
            out = m_texts[size_t(col)];
            return true;
        }
        const QByteArray latin = m_texts[size_t(col)].toLatin1();
        // A date column's text that is no date prints as stored.
        if (!DateText::isoText(latin.constData(), int(latin.size()), type, out))
            out = m_texts[size_t(col)];
        return true;
    }

private:
    // Fills the column's entry in m_values from the current row; an invalid QVariant stands for
    // NULL. The first switch handles the types needing no text conversion, and Narrow columns go
    // on to the second.
    void read(int col)
    {
        const size_t c = size_t(col);
        switch (m_fetch[c]) {
        case Fetch::Double: {
            double v = 0;
            SQLLEN indicator = 0;
            const SQLRETURN rc
                = SQLGetData(m_stmt, SQLUSMALLINT(col + 1), SQL_C_DOUBLE, &v, sizeof v, &indicator);
            if (!SQL_SUCCEEDED(rc))
                throw EngineError::fromServer(diagnostic(m_stmt));
            m_values[c] = indicator == SQL_NULL_DATA ? QVariant() : QVariant(v);
            return;
        }
        case Fetch::Binary:
            m_values[c] = fetchChunks(m_stmt, col, SQL_C_BINARY, m_bytes)
                ? QVariant(QByteArray(m_bytes.data(), qsizetype(m_bytes.size())))
                : QVariant();
            return;
        case Fetch::Wide:
            m_values[c] = fetchChunks(m_stmt, col, SQL_C_WCHAR, m_wide)
                ? QVariant(QString::fromUtf16(
                    reinterpret_cast<const char16_t *>(m_wide.data()), qsizetype(m_wide.size())))
                : QVariant();
            return;
        case Fetch::Narrow:
            break;
        }
        if (!fetchChunks(m_stmt, col, SQL_C_CHAR, m_bytes)) {
            // m_texts keeps the text of an earlier row here, which is why exactValue and fastText
            // test m_values for NULL before using it.
            m_values[c] = QVariant();
            return;
        }
        const QByteArray text(m_bytes.data(), qsizetype(m_bytes.size()));
        m_texts[c] = QString::fromUtf8(text);
        switch (m_fields.at(col).type) {
        case ftBoolean:
            m_values[c] = booleanOrText(text);
            return;
        case ftDate:
        case ftTime:
        case ftDateTime:
            m_values[c]
                = DateText::parse(text.constData(), int(text.size()), m_fields.at(col).type);
            return;
        case ftBCD:
        case ftCurrency:
            // Decimals stay text, because 12345678901234567.89 has more digits than a double can
            // hold.
            m_values[c] = m_texts[c];
            return;
        default:
            m_values[c] = integerOrText(text);
            return;
        }
    }

    // The statement ends before its connection goes back to the pool.
    void release()
    {
        m_query.reset();
        if (!m_link.isEmpty())
            m_owner.giveBack(m_link);
        // An empty name marks the connection as returned, so another call cannot put it into the
        // pool twice.
        m_link.clear();
    }

    QtSqlConnection &m_owner;
    QString m_link; // the Qt connection of this cursor alone
    // Optional, so that release() can destroy the query while the cursor still exists.
    std::optional<QSqlQuery> m_query;
    // Owned by m_query and invalid once that is reset.
    SQLHSTMT m_stmt = nullptr;
    QList<TFieldDef> m_fields;
    std::vector<Fetch> m_fetch;
    std::vector<QVariant> m_values;
    std::vector<QString> m_texts; // of the columns fetched as text
    // This buffer and m_wide are reused for every value, which saves an allocation per column and
    // row.
    std::vector<char> m_bytes;
    std::vector<SQLWCHAR> m_wide;
    bool m_done = false;
};

// Fills under a temporary name and replaces the old table at the commit, so that an abort or a
// failure leaves the old table as it was, and a source reading it is done before it is dropped.
class QtSqlSink : public TableSink
{
public:
    // Starts the transaction, creates the temporary table and prepares the insert. It works on the
    // main connection, so statements run through exec() while the sink is open fall into the same
    // transaction.
    QtSqlSink(QtSqlConnection &conn, const QString &table, const QList<TFieldDef> &fields)
        : m_db(database(conn.connectionName()))
        , m_table(table)
        , m_target(conn.quoteTable(table))
        , m_bareTarget(conn.quoteTable(table.mid(table.lastIndexOf(u'.') + 1)))
        , m_buildingName(table.left(table.lastIndexOf(u'.') + 1) + QStringLiteral("vrzt_new_")
              + QUuid::createUuid().toString(QUuid::Id128))
        , m_building(conn.quoteTable(m_buildingName))
    {
        if (!m_db.transaction())
            fail(m_db.lastError());
        // Set only once the transaction has begun, so abandon() never rolls back one that this
        // sink did not start.
        m_open = true;
        try {
            QStringList columns, marks;
            for (const TFieldDef &f : fields) {
                columns.append(m_db.driver()->escapeIdentifier(f.name, QSqlDriver::FieldName) + u' '
                    + FieldTypes::sqlColumnType(f));
                marks.append(QStringLiteral("?"));
            }
            exec(QStringLiteral("CREATE TABLE ") + m_building + QStringLiteral(" (")
                + columns.join(QStringLiteral(", ")) + u')');
            m_insert = QSqlQuery(m_db);
            if (!m_insert.prepare(QStringLiteral("INSERT INTO ") + m_building
                    + QStringLiteral(" VALUES (") + marks.join(u',') + u')'))
                fail(m_insert.lastError());
        } catch (const EngineError &) {
            abandon(); // a table that cannot be made leaves no open transaction behind
            throw;
        }
    }

    ~QtSqlSink() override { abandon(); }

    // Values bind by position to the insert prepared once in the constructor, so each row must
    // follow the order of the field list given there.
    void append(const QVariantList &row) override
    {
        for (int i = 0; i < row.size(); ++i)
            m_insert.bindValue(i, row.at(i));
        if (!m_insert.exec())
            fail(m_insert.lastError());
    }

    // The old table must go before the rename, as its name has to be free. m_open is cleared last:
    // if any step throws, the destructor still rolls back.
    void commit() override
    {
        m_insert.finish();
        if (m_db.tables(QSql::Tables).contains(m_table, Qt::CaseInsensitive))
            exec(QStringLiteral("DROP TABLE ") + m_target);
        exec(QStringLiteral("ALTER TABLE ") + m_building + QStringLiteral(" RENAME TO ")
            + m_bareTarget);
        if (!m_db.commit())
            fail(m_db.lastError());
        m_open = false;
    }

private:
    void exec(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            fail(q.lastError());
    }

    // Reports no failure of its own, since it runs in the destructor and while a constructor error
    // is being passed on. After a successful commit it does nothing.
    void abandon()
    {
        if (!m_open)
            return;
        m_open = false;
        m_insert.finish();
        m_db.rollback();
        // A driver that commits DDL at once keeps the half-filled table despite the rollback.
        if (m_db.tables(QSql::Tables).contains(m_buildingName, Qt::CaseInsensitive))
            QSqlQuery(m_db).exec(QStringLiteral("DROP TABLE ") + m_building);
    }

    QSqlDatabase m_db;
    QString m_table;
    QString m_target;
    QString m_bareTarget; // RENAME TO takes the name without its schema
    QString m_buildingName; // in the target's schema
    // Must stay declared after m_buildingName, because members are initialized in declaration
    // order and this one is built from it.
    QString m_building;
    QSqlQuery m_insert;
    bool m_open = false;
};

} // namespace

// The first connection of the process, for an alias named stock, is called "vrzt-stock-0". It is
// opened at once, so bad settings show up here.
QtSqlConnection::QtSqlConnection(const AliasDef &alias, const QString &driver)
    : m_name(
        QStringLiteral("vrzt-%1-%2").arg(alias.name).arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw EngineError(QStringLiteral("Alias %1: the Qt SQL driver %2 is not installed")
                              .arg(alias.name, driver));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
    db.setDatabaseName(alias.param(QStringLiteral("DATABASE")));
    db.setUserName(alias.param(QStringLiteral("USER")));
    db.setHostName(alias.param(QStringLiteral("HOST")));
    if (alias.hasParam(QStringLiteral("PORT")))
        db.setPort(alias.param(QStringLiteral("PORT")).toInt());
    db.setConnectOptions(alias.param(QStringLiteral("OPTIONS")));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        // Qt wants no QSqlDatabase copy left when a connection is removed, so the handle is
        // emptied first; the error was copied out before that.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        fail(error);
    }
}

QtSqlConnection::~QtSqlConnection()
{
    // Only the main connection and the idle ones are closed, so every cursor has to be destroyed
    // before this object.
    for (const QString &name : std::as_const(m_idle) + QStringList { m_name }) {
        {
            QSqlDatabase db = database(name);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

// Reuses the connection returned last, or opens a new one named after the main one, such as
// "vrzt-stock-0-r1". The pool has no lock, so taking and giving back belong to one thread.
QString QtSqlConnection::takeLink()
{
    if (!m_idle.isEmpty())
        return m_idle.takeLast();
    const QString name = m_name + QStringLiteral("-r%1").arg(++m_links);
    QSqlDatabase db = QSqlDatabase::cloneDatabase(m_name, name);
    // A clone copies the settings but not the open state.
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        fail(error);
    }
    return name;
}

// The connection stays open for the next cursor; its statement must already have ended, as
// QtSqlCursor::release() sees to.
void QtSqlConnection::giveBack(const QString &link)
{
    m_idle.append(link);
}

QString QtSqlConnection::quoteTable(const QString &table) const
{
    return database(m_name).driver()->escapeIdentifier(table, QSqlDriver::TableName);
}

QStringList QtSqlConnection::tableNames(bool systemTables)
{
    QSqlDatabase db = database(m_name);
    QStringList names = db.tables(QSql::Tables) + db.tables(QSql::Views);
    if (systemTables)
        names += db.tables(QSql::SystemTables);
    // Drops exact repeats, such as a name the driver lists both as table and as view. Names
    // differing only in case both stay.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Views count as tables, and case is ignored: "STOCK" finds "Stock".
bool QtSqlConnection::tableExists(const QString &table)
{
    QSqlDatabase db = database(m_name);
    return (db.tables(QSql::Tables) + db.tables(QSql::Views)).contains(table, Qt::CaseInsensitive);
}

std::unique_ptr<RowCursor> QtSqlConnection::openTable(const QString &table)
{
    return openQuery(QStringLiteral("SELECT * FROM ") + quoteTable(table));
}

std::unique_ptr<RowCursor> QtSqlConnection::openQuery(const QString &sql)
{
    return std::make_unique<QtSqlCursor>(*this, sql);
}

// A result without rows gives 0, and so does a value that does not convert to an integer.
qint64 QtSqlConnection::singleInteger(const QString &sql)
{
    QSqlQuery q = runQuery(m_name, sql);
    return q.next() ? q.value(0).toLongLong() : 0;
}

qint64 QtSqlConnection::tableCount(const QString &table)
{
    return singleInteger(QStringLiteral("SELECT COUNT(*) FROM ") + quoteTable(table));
}

qint64 QtSqlConnection::queryCount(const QString &sql)
{
    // The line break keeps a trailing "-- comment" in the query from swallowing the closing
    // parenthesis. The name after it is there because many servers demand one for a subquery in
    // FROM.
    return singleInteger(QStringLiteral("SELECT COUNT(*) FROM (") + SqlText::trimStatement(sql)
        + QStringLiteral("\n) vrzt_count"));
}

void QtSqlConnection::exec(const QString &sql)
{
    runQuery(m_name, sql);
}

std::unique_ptr<RowCursor> QtSqlConnection::openQueryParams(
    const QString &sql, const QVariantList &params)
{
    return std::make_unique<QtSqlCursor>(*this, sql, params);
}

void QtSqlConnection::execParams(const QString &sql, const QVariantList &params)
{
    runQuery(m_name, sql, params);
}

// The table does not appear under its own name until the sink's commit(); destroying the sink
// earlier discards the rows.
std::unique_ptr<TableSink> QtSqlConnection::createTable(
    const QString &table, const QList<TFieldDef> &fields)
{
    return std::make_unique<QtSqlSink>(*this, table, fields);
}
