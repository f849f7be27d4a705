#pragma once

#include "engine/connection.h"
#include "engine/session.h"
#include "tablefiles/localdatabase.h"

// A folder of dBase, Paradox and ASCII table files (an alias of TYPE=STANDARD with a PATH).
// Tables carry their file extension; statements run in the local dialect over SQLite.
class LocalFolderConnection : public EngineConnection
{
public:
    using ForeignTables = std::function<RecordSourceFactory(const LocalTableRef &)>;

    // foreign: tables of other aliases, for statements over several aliases; options: how the
    // folder's files are read.
    explicit LocalFolderConnection(
        QString folder, ForeignTables foreign = {}, TableReadOptions options = {});

    QStringList tableNames(bool systemTables) override;
    std::unique_ptr<RowCursor> openTable(const QString &table) override;
    // A dBase or Paradox table of the folder, its records changed one post at a time.
    std::unique_ptr<TEditableDataset> openTableForEdit(const QString &table) override;
    QList<TFieldDef> tableFields(const QString &table) override;
    std::unique_ptr<RowCursor> openQuery(const QString &sql) override;
    qint64 tableCount(const QString &table) override;
    qint64 queryCount(const QString &sql) override;
    // SELECT, and INSERT, UPDATE and DELETE on a dBase or Paradox table of the folder, each
    // one transaction (tablefiles/localchange.h).
    void exec(const QString &sql) override;
    void execParams(const QString &sql, const QVariantList &params) override;
    // A new Paradox table (a .DBF name: a dBase table), replacing one of that name.
    std::unique_ptr<TableSink> createTable(
        const QString &table, const QList<TFieldDef> &fields) override;

    const QString &folder() const { return m_folder; }

    // How a dBase table whose header names no code page is read (a .CPG file, the alias's
    // CODEPAGE, UTF-8 text), in words; empty for any other table.
    QString codePageNote(const QString &table) const;

private:
    QString tableFile(const QString &table) const;

    QString m_folder;
    ForeignTables m_foreign;
    TableReadOptions m_options;
};

// How the files of a folder alias are read: its CODEPAGE for dBase tables that name none.
// Raises EngineError for a code page the system does not know.
TableReadOptions folderReadOptions(const AliasDef &def);

// Makes a session open folder aliases and table files named by their full path, write copies
// into dBase and Paradox files and run statements over several aliases (openQuery with an
// empty alias) with openHeterogeneousQuery.
void installLocalTables(TEngineSession &session);

// A statement whose tables are ":ALIAS:TABLE" references to any aliases of the session.
std::unique_ptr<TDataset> openHeterogeneousQuery(TEngineSession &session, const QStringList &sql);

// The copy of a dataset into a new dBase or Paradox table: into request.tableName as a full
// file name when request.database is empty, else into the folder of a folder alias or into
// request.database taken as a folder. Returns the number of records copied.
qint64 copyToLocalTable(TEngineSession &session, TDataset &source, const TCopyRequest &request,
    const TProgressCallback &progress);
// The file such a copy writes (replacing it when it exists) and its format.
TCopyTarget localCopyTarget(const TEngineSession &session, const TCopyRequest &request);
