#pragma once

#include "connection.h"

struct sqlite3;

// A SQLite database file, through the sqlite3 C library: results are stepped one row at a time
// and every column keeps its declared type.
class SqliteConnection : public EngineConnection
{
public:
    // Raises EngineError when the file is missing (unless create is set) or cannot be opened.
    SqliteConnection(const QString &path, bool create);
    // A private database on a temporary file, deleted when it closes.
    static std::shared_ptr<SqliteConnection> temporary();
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    QStringList tableNames(bool systemTables) override;
    std::unique_ptr<RowCursor> openTable(const QString &table) override;
    std::unique_ptr<RowCursor> openQuery(const QString &sql) override;
    bool tableExists(const QString &table) override;
    qint64 tableCount(const QString &table) override;
    qint64 queryCount(const QString &sql) override;
    // On a read-only connection to the same file; none for a temporary database.
    TDataset::BackgroundCount backgroundQueryCount(const QString &sql) override;
    void exec(const QString &sql) override;
    std::unique_ptr<RowCursor> openQueryParams(
        const QString &sql, const QVariantList &params) override;
    void execParams(const QString &sql, const QVariantList &params) override;
    std::unique_ptr<TableSink> createTable(
        const QString &table, const QList<TFieldDef> &fields) override;

    // Makes another database file's tables readable here as schema.table.
    void attach(const QString &path, const QString &schema);

    sqlite3 *handle() const { return m_db; }
    [[noreturn]] void fail() const;

    const QString &path() const { return m_path; }
    // Whether opening this connection made the database file.
    bool createdFile() const { return m_createdFile; }

private:
    SqliteConnection() = default;
    void open(const QString &path, int flags);
    qint64 singleInteger(const QString &sql);

    sqlite3 *m_db = nullptr;
    QString m_path;
    bool m_createdFile = false;
};
