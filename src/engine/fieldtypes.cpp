/*
 * Translates column descriptions from SQLite, PostgreSQL and Qt's SQL drivers into the engine's
 * field definitions, and field definitions back into column types. The declared types and the way
 * back are handed to SqlTypes; decided here are the storage class fallback, the Qt metatypes and
 * the default look of a field in a view. The functions share no state, so they can be called in
 * any order.
 */
#include "fieldtypes.h"

#include "base/sqltypes.h"

#include <sqlite3.h>

// The SQL column types of each field type, both directions, are the one table of
// base/sqltypes.cpp. SQLite stores values by storage class, whatever the declaration; an
// expression column has no declared type and takes its ordinal from the storage class of its
// first value (INTEGER: a 64-bit ftInteger, REAL: ftFloat, BLOB: ftBlob, TEXT or no value:
// ftString).

namespace FieldTypes {

namespace {

    TFieldDef fromStorageClass(const QString &name, int storageClass)
    {
        switch (storageClass) {
        case SQLITE_INTEGER:
            return { name, ftInteger, 0, TFieldDef::kWideInteger };
        case SQLITE_FLOAT:
            return { name, ftFloat, 0 };
        case SQLITE_BLOB:
            return { name, ftBlob, 0 };
        default:
            return { name, ftString, 0 };
        }
    }

} // namespace

TFieldDef sqliteField(const QString &name, const QByteArray &declType, int storageClass)
{
    // The declaration wins; the storage class counts only when SqlTypes finds no field type for
    // it. A column's type therefore does not depend on its first value as long as its declaration
    // is understood.
    if (auto def = SqlTypes::fromSqliteDeclaration(name, QString::fromUtf8(declType)))
        return *def;
    return fromStorageClass(name, storageClass);
}

TFieldDef postgresField(const QString &name, unsigned int typeOid, int typeModifier)
{
    return SqlTypes::fromPostgres(name, typeOid, typeModifier);
}

TFieldDef qtSqlField(const QString &name, int metaType, int length, int precision)
{
    switch (metaType) {
    case QMetaType::Bool:
        return { name, ftBoolean, 0 };
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return { name, ftSmallint, 0 };
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return { name, ftInteger, 0 };
    case QMetaType::Float:
    case QMetaType::Double:
        // A driver that reports decimal places gets a decimal field with that number as its size:
        // precision 2 gives ftBCD of size 2. Zero or a negative precision gives a plain float.
        return precision > 0 ? TFieldDef { name, ftBCD, precision }
                             : TFieldDef { name, ftFloat, 0 };
    case QMetaType::QDate:
        return { name, ftDate, 0 };
    case QMetaType::QTime:
        return { name, ftTime, 0 };
    case QMetaType::QDateTime:
        return { name, ftDateTime, 0 };
    case QMetaType::QByteArray:
        return { name, ftBlob, 0 };
    default:
        // The limit is exclusive: length 8192 is still a string, 8193 a memo. A negative length
        // becomes size 0, the same as no declared size. Metatypes not listed above end up here
        // too.
        if (length > 8192)
            return { name, ftMemo, 0 };
        return { name, ftString, length > 0 ? length : 0 };
    }
}

QString sqlColumnType(const TFieldDef &def)
{
    return SqlTypes::columnType(def, SqlTypes::Dialect::Standard);
}

QString sqliteColumnType(const TFieldDef &def)
{
    return SqlTypes::columnType(def, SqlTypes::Dialect::Sqlite);
}

QString postgresColumnType(const TFieldDef &def)
{
    return SqlTypes::columnType(def, SqlTypes::Dialect::Postgres);
}

// Widths are in characters and fit the longest usual text of the type; alignment is chosen
// separately, numbers to the right so that their digits line up.
TDatasetField displayField(const TFieldDef &def)
{
    TDatasetField f;
    f.def = def;
    f.displayLabel = def.name;
    switch (def.type) {
    case ftString:
        // Size 0 means that no size was declared, and a column of width 0 would not be visible.
        f.displayWidth = def.size > 0 ? def.size : 20;
        break;
    case ftSmallint:
        // Room for "-32768"; the unsigned ftWord below needs one less, for "65535".
        f.displayWidth = 6;
        break;
    case ftWord:
        f.displayWidth = 5;
        break;
    case ftInteger:
    case ftAutoInc:
        // Room for "-2147483648", the longest 32-bit number.
        f.displayWidth = 11;
        break;
    case ftBoolean:
        f.displayWidth = 5;
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        f.displayWidth = 10;
        break;
    case ftDate:
        f.displayWidth = 10;
        break;
    case ftTime:
        f.displayWidth = 8;
        break;
    case ftDateTime:
        // The length of "2024-03-07 13:45:10"; its date part gives the 10 and its time part the 8
        // used above.
        f.displayWidth = 19;
        break;
    default:
        f.displayWidth = 10;
        break;
    }
    switch (def.type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        f.alignment = Qt::AlignRight;
        break;
    default:
        f.alignment = Qt::AlignLeft;
        break;
    }
    return f;
}

} // namespace FieldTypes
