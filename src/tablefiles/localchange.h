#pragma once

#include "localsql.h"

#include <QVariantList>
#include <optional>

class LocalDatabase;

// INSERT, UPDATE and DELETE on a table of a folder, in the local dialect:
//
//   INSERT INTO table [(field, ...)] VALUES (...)[, (...)] | SELECT ... | DEFAULT VALUES
//   UPDATE table [[AS] name] SET field = expression [, ...] [WHERE condition]
//   DELETE FROM table [[AS] name] [WHERE condition]
//
// The table is a bare name or a file name in quotes, as in FROM; fields are bare or quoted
// names. Expressions, conditions and the rows to insert are those of a SELECT, with every
// function and subquery a query may hold, over any table of the folder: each statement runs
// as a query ("SELECT rowid, new values FROM table WHERE condition") whose rows say which
// records change and how, and the table is then changed as one transaction (tablechange.h).
// A statement that fails changes nothing.
struct LocalChangeStatement
{
    enum class Kind { Insert, Update, Delete };
    Kind kind = Kind::Delete;
    LocalTableRef table;
    QString target;       // the table and its correlation name, as written
    QStringList fields;   // the INSERT list or the SET fields, as written (unquoted)
    QStringList values;   // UPDATE: each SET expression, as written
    QString condition;    // UPDATE, DELETE: "WHERE ..." to the end, as written; may be empty
    QString rows;         // INSERT: the VALUES or SELECT part, as written; empty for DEFAULT VALUES
};

// Reads a change statement; std::nullopt when the text is no INSERT, UPDATE or DELETE. Raises
// EngineError for one it cannot read.
std::optional<LocalChangeStatement> parseLocalChange(const QString &sql);

// Runs it on db's folder, the statement's "?" marks taking params in order. Returns the number
// of records inserted, updated or deleted. Raises EngineError (TableFileError for the table's
// own refusals), the table unchanged.
qint64 runLocalChange(LocalDatabase &db, const LocalChangeStatement &statement,
    const QVariantList &params = {});
