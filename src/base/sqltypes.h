#pragma once

#include "dbinterface.h"

#include <QString>
#include <optional>

// The column types of the SQL databases for the engine's field types, in one table of rows
// (sqltypes.cpp): what a new table declares for a field in SQLite, PostgreSQL and standard SQL
// (ODBC databases), and which SQLite declarations and PostgreSQL types read back as which field.
// The engine's copies and the local database's temporary tables both declare their columns
// from it, so a field keeps its type, size, precision and time zone wherever it goes.
namespace SqlTypes {

enum class Dialect { Sqlite, Postgres, Standard };

// The column type a new table declares for a field.
QString columnType(const TFieldDef &def, Dialect dialect);

// The field a SQLite declared type ("NUMERIC(12,2)", "varchar(30)") names; std::nullopt for an
// empty declaration (the value's storage class decides). A name of no row is read by SQLite's
// own affinity rules.
std::optional<TFieldDef> fromSqliteDeclaration(const QString &name, const QString &declaration);

// The field of a PostgreSQL result column: its type oid and type modifier (PQfmod).
TFieldDef fromPostgres(const QString &name, unsigned int typeOid, int typeModifier);

// The field of an ODBC result column: its SQL data type code, column size and decimal digits
// (SQLDescribeCol). Text longer than kLongestString characters is a memo.
constexpr qint64 kLongestString = 8192;
TFieldDef fromOdbc(const QString &name, int sqlType, qint64 columnSize, int decimalDigits);

} // namespace SqlTypes
