#pragma once

#include "localsql.h"
#include "tablefile.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// A source of records SQLite can query: called once per scan, so that a table joined with
// itself gets two independent readers.
using RecordSourceFactory = std::function<std::unique_ptr<TableReader>()>;

// SQL over table files: an in-memory SQLite database in which each table a statement names
// becomes a virtual table over a streaming reader. A statement over two or more tables copies
// them into temporary tables first (kept on disk by SQLite), so that SQLite can index the join
// columns; a statement over one table streams it.
class LocalDatabase
{
public:
    // folder: where bare and file-name table references are looked up.
    explicit LocalDatabase(QString folder);
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase &) = delete;
    LocalDatabase &operator=(const LocalDatabase &) = delete;

    sqlite3 *handle() const { return m_db; }

    // Tables of other aliases (":ALIAS:TABLE" references); without it they are an error.
    void setForeignTables(std::function<RecordSourceFactory(const LocalTableRef &)> lookup)
    {
        m_foreign = std::move(lookup);
    }

    // Translates a statement of the local dialect, makes its tables available and compiles
    // it. The caller steps and finalises the statement. Raises EngineError.
    sqlite3_stmt *prepare(const QString &sql);

    // The file a local table reference stands for: an exact file name, or a bare name with
    // .DB, .DBF, .TXT or .ASC, without regard to case; empty when there is none.
    QString findTableFile(const QString &table) const;

    // SQLite's declared type for a field, as the engine reads declared types back.
    static QString declaredType(const TFieldDef &def);

private:
    struct Source
    {
        RecordSourceFactory factory;
        QString virtualName;
        QString tableName; // the materialised copy, when made
    };
    Source &source(const LocalTableRef &ref);
    QString nameFor(const LocalTableRef &ref, bool materialise);
    void exec(const QString &sql);

    QString m_folder;
    sqlite3 *m_db = nullptr;
    QHash<QString, Source> m_sources;
    QHash<int, RecordSourceFactory> m_factories; // by the number in the virtual table's name
    std::function<RecordSourceFactory(const LocalTableRef &)> m_foreign;
    int m_next = 1;

    friend struct SourceModule;
};
