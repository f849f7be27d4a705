#include "qtsqlconnection.h"

#include "fieldtypes.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

QAtomicInt connectionCounter;

QSqlDatabase database(const QString &name)
{
    return QSqlDatabase::database(name, false);
}

[[noreturn]] void fail(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    throw EngineError(text);
}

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

class QtSqlCursor : public RowCursor
{
public:
    QtSqlCursor(const QString &connection, const QString &sql, const QVariantList &params = {})
        : m_query(runQuery(connection, sql, params))
    {
        if (!m_query.isSelect())
            throw EngineError(QStringLiteral("The statement returns no records"));
        const QSqlRecord rec = m_query.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            m_fields.append(
                FieldTypes::qtSqlField(f.name(), f.metaType().id(), f.length(), f.precision()));
        }
    }

    const QList<TFieldDef> &fields() const override { return m_fields; }

    bool next() override
    {
        if (m_query.next())
            return true;
        if (m_query.lastError().isValid())
            fail(m_query.lastError());
        return false;
    }

    QVariant value(int col) const override
    {
        const QVariant v = m_query.value(col);
        if (v.isNull())
            return QVariant();
        return v;
    }

private:
    QSqlQuery m_query;
    QList<TFieldDef> m_fields;
};

// Fills under a temporary name and replaces the old table at the commit, so that an abort or a
// failure leaves the old table as it was, and a source reading it is done before it is dropped.
class QtSqlSink : public TableSink
{
public:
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

    void append(const QVariantList &row) override
    {
        for (int i = 0; i < row.size(); ++i)
            m_insert.bindValue(i, row.at(i));
        if (!m_insert.exec())
            fail(m_insert.lastError());
    }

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
    QString m_building;
    QSqlQuery m_insert;
    bool m_open = false;
};

} // namespace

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
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        fail(error);
    }
}

QtSqlConnection::~QtSqlConnection()
{
    {
        QSqlDatabase db = database(m_name);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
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
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

std::unique_ptr<RowCursor> QtSqlConnection::openTable(const QString &table)
{
    return openQuery(QStringLiteral("SELECT * FROM ") + quoteTable(table));
}

std::unique_ptr<RowCursor> QtSqlConnection::openQuery(const QString &sql)
{
    return std::make_unique<QtSqlCursor>(m_name, sql);
}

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
    return std::make_unique<QtSqlCursor>(m_name, sql, params);
}

void QtSqlConnection::execParams(const QString &sql, const QVariantList &params)
{
    runQuery(m_name, sql, params);
}

std::unique_ptr<TableSink> QtSqlConnection::createTable(
    const QString &table, const QList<TFieldDef> &fields)
{
    return std::make_unique<QtSqlSink>(*this, table, fields);
}
