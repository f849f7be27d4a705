#pragma once

#include "aliascatalog.h"
#include "connection.h"

#include <QString>

// A database reached through Qt's ODBC driver: the driver's own table list and field types,
// records read forward-only, each dataset on a connection of its own.
class QtSqlConnection : public EngineConnection
{
public:
    // DATABASE holds the data source name or a whole ODBC connection string
    // ("DRIVER={SQLite3};Database=/data/shop.db"); USER, HOST, PORT and OPTIONS (the driver's
    // connect options) are passed on. Raises EngineError when the driver is missing or the
    // database cannot be opened.
    QtSqlConnection(const AliasDef &alias, const QString &driver);
    ~QtSqlConnection() override;

    QStringList tableNames(bool systemTables) override;
    std::unique_ptr<RowCursor> openTable(const QString &table) override;
    bool tableExists(const QString &table) override;
    std::unique_ptr<RowCursor> openQuery(const QString &sql) override;
    qint64 tableCount(const QString &table) override;
    qint64 queryCount(const QString &sql) override;
    void exec(const QString &sql) override;
    std::unique_ptr<RowCursor> openQueryParams(
        const QString &sql, const QVariantList &params) override;
    void execParams(const QString &sql, const QVariantList &params) override;
    std::unique_ptr<TableSink> createTable(
        const QString &table, const QList<TFieldDef> &fields) override;

    const QString &connectionName() const { return m_name; }
    QString quoteTable(const QString &table) const;

    // A connection of its own for a dataset, so that reading one never disturbs a statement or
    // a copy on the main connection (many drivers keep one active statement a connection);
    // idle ones are kept for the next dataset.
    QString takeLink();
    void giveBack(const QString &link);

private:
    qint64 singleInteger(const QString &sql);

    QString m_name; // of the QSqlDatabase connection for statements, counts and copies
    QStringList m_idle; // dataset connections not in use
    int m_links = 0;
};
