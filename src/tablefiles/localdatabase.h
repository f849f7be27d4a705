#pragma once

#include "localsql.h"
#include "tablefile.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// A source of records SQLite can query: called once per scan, so that a table joined with
// itself gets two independent readers.
using RecordSourceFactory = std::function<std::unique_ptr<TableReader>()>;

// SQL over table files: an in-memory SQLite database in which each table a statement names
// becomes a virtual table over a streaming reader. In a statement over several tables the
// largest one is streamed and the others are copied, with only the columns the statement uses,
// into temporary tables (kept on disk by SQLite), which SQLite indexes on the join columns by
// itself; a statement over one table streams it. A decimal that a double cannot hold comes as
// its text, and in a copied table as a blob of its text, which the copy's numeric column keeps.
class LocalDatabase
{
public:
    // folder: where bare and file-name table references are looked up; options: how its files
    // are read.
    explicit LocalDatabase(QString folder, TableReadOptions options = {});
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase &) = delete;
    LocalDatabase &operator=(const LocalDatabase &) = delete;

    sqlite3 *handle() const { return m_db; }
    const QString &folder() const { return m_folder; }
    const TableReadOptions &readOptions() const { return m_options; }

    // Tables of other aliases (":ALIAS:TABLE" references); without it they are an error.
    void setForeignTables(std::function<RecordSourceFactory(const LocalTableRef &)> lookup)
    {
        m_foreign = std::move(lookup);
    }

    // Translates a statement of the local dialect, makes its tables available and compiles
    // it. The caller steps and finalises the statement. Raises EngineError.
    sqlite3_stmt *prepare(const QString &sql);

    // The file a local table reference stands for: an exact file name, or a bare name with
    // .DB, .DBF, .TXT or .ASC, without regard to case (a file spelt as the reference is spelt
    // first); empty when there is none.
    QString findTableFile(const QString &table) const { return findTableFile(m_folder, table); }
    static QString findTableFile(const QString &folder, const QString &table);

    // SQLite's declared type for a field, as the engine reads declared types back.
    static QString declaredType(const TFieldDef &def);

private:
    struct Source
    {
        RecordSourceFactory factory;
        int number = 0;
        QString virtualName;
        QString copySource; // the virtual table copies are filled from, once one is made
        QList<TFieldDef> fields;
        QHash<quint64, QString> copies; // by the set of columns copied
    };
    Source &source(const LocalTableRef &ref);
    QString copyOf(Source &source, quint64 columns);
    sqlite3_stmt *compile(const QString &sql);
    void exec(const QString &sql);

    QString m_folder;
    TableReadOptions m_options;
    sqlite3 *m_db = nullptr;
    QHash<QString, Source> m_sources;
    QHash<int, RecordSourceFactory> m_factories; // by the number in the virtual table's name
    std::map<int, quint64> m_columnsUsed; // by that number; node-based for stable places
    std::map<int, qint64> m_rows;
    std::function<RecordSourceFactory(const LocalTableRef &)> m_foreign;
    int m_next = 1;

    friend struct SourceModule;
};
