#pragma once

#include "base/dbinterface.h"

#include <QByteArray>
#include <QString>

// How the engine's field types meet the SQL databases: the declared types of SQLite and the
// built-in types of PostgreSQL onto the ordinals, and back to column types when a copy creates
// a table. The one table of the mapping is in fieldtypes.cpp.
namespace FieldTypes {

// A SQLite column: its declared type (empty for an expression) and, when that is empty, the
// storage class of its first value (SQLITE_INTEGER...; 0 when there is no row).
TFieldDef sqliteField(const QString &name, const QByteArray &declType, int storageClass);

// A PostgreSQL result column: its type oid and type modifier.
TFieldDef postgresField(const QString &name, unsigned int typeOid, int typeModifier);

// A column of a Qt SQL driver (ODBC): the QMetaType id of its values, its length and precision.
TFieldDef qtSqlField(const QString &name, int metaType, int length, int precision);

// The column type a copy declares for a field, so that reading the new table gives the same
// ordinal back wherever the database has a type for it.
QString sqliteColumnType(const TFieldDef &def);
QString postgresColumnType(const TFieldDef &def);
QString sqlColumnType(const TFieldDef &def); // standard SQL, for ODBC databases

// How data-aware views show a field of this type by default.
TDatasetField displayField(const TFieldDef &def);

} // namespace FieldTypes
