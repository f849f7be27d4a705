#include "fieldtypes.h"

#include <QRegularExpression>
#include <sqlite3.h>

// clang-format off
// The type mapping, both directions, in one place. Per ordinal: the SQLite declared types read
// as it | the PostgreSQL types read as it | the column type a copy creates (SQLite / PostgreSQL).
//
// ftString      CHAR(n), VARCHAR(n), TEXT, NCHAR, NVARCHAR, any other TEXT-affinity name
//               (size n, or 0 = unbounded) | char(n), varchar(n), name (64), "char" (1),
//               uuid (36), interval, inet, cidr, macaddr, bit and every type not named here
//               | VARCHAR(n) / varchar(n), without a size VARCHAR / varchar
// ftSmallint    SMALLINT, INT2, TINYINT | int2 | SMALLINT / smallint
// ftInteger     INTEGER, INT, BIGINT, any other name holding INT | int4, int8, oid
//               | INTEGER / bigint
// ftWord        WORD | - | WORD / integer
// ftBoolean     BOOL, BOOLEAN, LOGICAL | bool | BOOLEAN / boolean
// ftFloat       REAL, FLOAT, DOUBLE [PRECISION] | float4, float8 | DOUBLE / double precision
// ftCurrency    MONEY, CURRENCY | money | MONEY / money
// ftBCD         NUMERIC(p,s), DECIMAL(p,s) and every other NUMERIC-affinity name (size = s)
//               | numeric(p,s) (size = s) | NUMERIC(38,s) / numeric(38,s), size 0: NUMERIC
// ftDate        DATE | date | DATE / date
// ftTime        TIME | time, timetz | TIME / time
// ftDateTime    DATETIME, TIMESTAMP | timestamp, timestamptz | DATETIME / timestamp
// ftBytes       BINARY(n) | - | BINARY(n) / bytea
// ftVarBytes    VARBINARY(n) | - | VARBINARY(n) / bytea
// ftAutoInc     INTEGER PRIMARY KEY AUTOINCREMENT of a table | - (serial is int4/int8)
//               | INTEGER / bigint
// ftBlob        BLOB, BYTEA | bytea | BLOB / bytea
// ftMemo        MEMO, CLOB, LONGTEXT, MEDIUMTEXT, NTEXT | text, json, jsonb, xml | CLOB / text
// ftGraphic     GRAPHIC, IMAGE, PICTURE | - | GRAPHIC / bytea
// ftFmtMemo     FMTMEMO | - | CLOB / text
// ftParadoxOle, ftDBaseOle, ftTypedBinary
//               OLE, DBASEOLE, TYPEDBINARY | - | the same names / bytea
// ftUnknown, ftCursor
//               - | - | BLOB / bytea
//
// ODBC, through Qt SQL, reports the type of the values: bool ftBoolean; short ftSmallint; int
// and longer integers ftInteger; double ftFloat (ftBCD with a precision); date, time and
// date-time; bytes ftBlob; text ftString of the reported length (ftMemo beyond 8192
// characters). A copy declares standard SQL types: VARCHAR(n) (VARCHAR(255) without a size),
// SMALLINT, BIGINT, INTEGER, BOOLEAN, DOUBLE PRECISION, DECIMAL(19,4), DECIMAL(38,s), DATE,
// TIME, TIMESTAMP, CLOB and BLOB.
// clang-format on
//
// SQLite stores values by storage class, whatever the declaration; an expression column has no
// declared type and takes its ordinal from the storage class of its first value (INTEGER:
// ftInteger, REAL: ftFloat, BLOB: ftBlob, TEXT or no value: ftString). PostgreSQL has no 64-bit
// ordinal of its own, so int8 reads as ftInteger and every ftInteger is created as bigint.

namespace FieldTypes {

namespace {

    struct DeclaredType
    {
        QString name; // upper case, blanks collapsed, without the arguments
        QList<int> args;
    };

    DeclaredType parseDeclared(const QByteArray &decl)
    {
        DeclaredType t;
        QString text = QString::fromUtf8(decl).toUpper().simplified();
        const qsizetype open = text.indexOf(u'(');
        if (open >= 0) {
            const qsizetype close = text.indexOf(u')', open);
            const QString inner = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
            for (const QString &part : inner.split(u',')) {
                bool ok = false;
                const int v = part.trimmed().toInt(&ok);
                if (ok)
                    t.args.append(v);
            }
            text = text.left(open).trimmed();
        }
        t.name = text;
        return t;
    }

    TFieldDef fromStorageClass(const QString &name, int storageClass)
    {
        switch (storageClass) {
        case SQLITE_INTEGER:
            return { name, ftInteger, 0 };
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
    const DeclaredType t = parseDeclared(declType);
    if (t.name.isEmpty())
        return fromStorageClass(name, storageClass);
    const int first = t.args.value(0);
    auto is = [&t](std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (t.name == QLatin1String(n))
                return true;
        }
        return false;
    };
    if (is({ "SMALLINT", "INT2", "TINYINT" }))
        return { name, ftSmallint, 0 };
    if (is({ "WORD" }))
        return { name, ftWord, 0 };
    if (is({ "BOOL", "BOOLEAN", "LOGICAL" }))
        return { name, ftBoolean, 0 };
    if (is({ "MONEY", "CURRENCY" }))
        return { name, ftCurrency, 0 };
    if (is({ "NUMERIC", "DECIMAL" }))
        return { name, ftBCD, t.args.value(1) };
    if (is({ "DATE" }))
        return { name, ftDate, 0 };
    if (is({ "TIME" }))
        return { name, ftTime, 0 };
    if (is({ "DATETIME", "TIMESTAMP" }))
        return { name, ftDateTime, 0 };
    if (is({ "BINARY" }))
        return { name, ftBytes, first };
    if (is({ "VARBINARY" }))
        return { name, ftVarBytes, first };
    if (is({ "MEMO", "CLOB", "LONGTEXT", "MEDIUMTEXT", "NTEXT" }))
        return { name, ftMemo, 0 };
    if (is({ "GRAPHIC", "IMAGE", "PICTURE" }))
        return { name, ftGraphic, 0 };
    if (is({ "FMTMEMO" }))
        return { name, ftFmtMemo, 0 };
    if (is({ "OLE" }))
        return { name, ftParadoxOle, 0 };
    if (is({ "DBASEOLE" }))
        return { name, ftDBaseOle, 0 };
    if (is({ "TYPEDBINARY" }))
        return { name, ftTypedBinary, 0 };
    if (is({ "BLOB", "BYTEA" }))
        return { name, ftBlob, 0 };
    // SQLite's own affinity rules, in its order, for every other declaration.
    if (t.name.contains(QLatin1String("INT")))
        return { name, ftInteger, 0 };
    if (t.name.contains(QLatin1String("CHAR")) || t.name.contains(QLatin1String("CLOB"))
        || t.name.contains(QLatin1String("TEXT")))
        return { name, ftString, first };
    if (t.name.contains(QLatin1String("BLOB")))
        return { name, ftBlob, 0 };
    if (t.name.contains(QLatin1String("REAL")) || t.name.contains(QLatin1String("FLOA"))
        || t.name.contains(QLatin1String("DOUB")))
        return { name, ftFloat, 0 };
    return { name, ftBCD, t.args.value(1) };
}

TFieldDef postgresField(const QString &name, unsigned int typeOid, int typeModifier)
{
    const int mod = typeModifier >= 4 ? typeModifier - 4 : -1;
    switch (typeOid) {
    case 16:
        return { name, ftBoolean, 0 };
    case 17:
        return { name, ftBlob, 0 };
    case 18: // "char"
        return { name, ftString, 1 };
    case 19: // name
        return { name, ftString, 64 };
    case 20:
    case 23:
    case 26:
        return { name, ftInteger, 0 };
    case 21:
        return { name, ftSmallint, 0 };
    case 25:
    case 114:
    case 142:
    case 3802:
        return { name, ftMemo, 0 };
    case 700:
    case 701:
        return { name, ftFloat, 0 };
    case 790:
        return { name, ftCurrency, 0 };
    case 1042:
    case 1043:
        return { name, ftString, mod > 0 ? mod : 0 };
    case 1082:
        return { name, ftDate, 0 };
    case 1083:
    case 1266:
        return { name, ftTime, 0 };
    case 1114:
    case 1184:
        return { name, ftDateTime, 0 };
    case 1700:
        return { name, ftBCD, mod >= 0 ? (mod & 0xffff) : 0 };
    case 2950:
        return { name, ftString, 36 };
    default:
        return { name, ftString, 0 };
    }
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
        if (length > 8192)
            return { name, ftMemo, 0 };
        return { name, ftString, length > 0 ? length : 0 };
    }
}

QString sqlColumnType(const TFieldDef &def)
{
    switch (def.type) {
    case ftString:
        return QStringLiteral("VARCHAR(%1)").arg(def.size > 0 ? def.size : 255);
    case ftSmallint:
        return QStringLiteral("SMALLINT");
    case ftInteger:
    case ftAutoInc:
        return QStringLiteral("BIGINT");
    case ftWord:
        return QStringLiteral("INTEGER");
    case ftBoolean:
        return QStringLiteral("BOOLEAN");
    case ftFloat:
        return QStringLiteral("DOUBLE PRECISION");
    case ftCurrency:
        return QStringLiteral("DECIMAL(19,4)");
    case ftBCD:
        return QStringLiteral("DECIMAL(38,%1)").arg(def.size);
    case ftDate:
        return QStringLiteral("DATE");
    case ftTime:
        return QStringLiteral("TIME");
    case ftDateTime:
        return QStringLiteral("TIMESTAMP");
    case ftMemo:
    case ftFmtMemo:
        return QStringLiteral("CLOB");
    default:
        return QStringLiteral("BLOB");
    }
}

QString sqliteColumnType(const TFieldDef &def)
{
    switch (def.type) {
    case ftString:
        return def.size > 0 ? QStringLiteral("VARCHAR(%1)").arg(def.size)
                            : QStringLiteral("VARCHAR");
    case ftSmallint:
        return QStringLiteral("SMALLINT");
    case ftInteger:
    case ftAutoInc:
        return QStringLiteral("INTEGER");
    case ftWord:
        return QStringLiteral("WORD");
    case ftBoolean:
        return QStringLiteral("BOOLEAN");
    case ftFloat:
        return QStringLiteral("DOUBLE");
    case ftCurrency:
        return QStringLiteral("MONEY");
    case ftBCD:
        return def.size > 0 ? QStringLiteral("NUMERIC(38,%1)").arg(def.size)
                            : QStringLiteral("NUMERIC");
    case ftDate:
        return QStringLiteral("DATE");
    case ftTime:
        return QStringLiteral("TIME");
    case ftDateTime:
        return QStringLiteral("DATETIME");
    case ftBytes:
        return QStringLiteral("BINARY(%1)").arg(def.size);
    case ftVarBytes:
        return QStringLiteral("VARBINARY(%1)").arg(def.size);
    case ftMemo:
    case ftFmtMemo:
        return QStringLiteral("CLOB"); // TEXT affinity: a memo of digits stays text
    case ftGraphic:
        return QStringLiteral("GRAPHIC");
    case ftParadoxOle:
        return QStringLiteral("OLE");
    case ftDBaseOle:
        return QStringLiteral("DBASEOLE");
    case ftTypedBinary:
        return QStringLiteral("TYPEDBINARY");
    default:
        return QStringLiteral("BLOB");
    }
}

QString postgresColumnType(const TFieldDef &def)
{
    switch (def.type) {
    case ftString:
        return def.size > 0 ? QStringLiteral("varchar(%1)").arg(def.size)
                            : QStringLiteral("varchar");
    case ftSmallint:
        return QStringLiteral("smallint");
    case ftInteger:
    case ftAutoInc:
        return QStringLiteral("bigint");
    case ftWord:
        return QStringLiteral("integer");
    case ftBoolean:
        return QStringLiteral("boolean");
    case ftFloat:
        return QStringLiteral("double precision");
    case ftCurrency:
        return QStringLiteral("money");
    case ftBCD:
        return def.size > 0 ? QStringLiteral("numeric(38,%1)").arg(def.size)
                            : QStringLiteral("numeric");
    case ftDate:
        return QStringLiteral("date");
    case ftTime:
        return QStringLiteral("time");
    case ftDateTime:
        return QStringLiteral("timestamp");
    case ftMemo:
    case ftFmtMemo:
        return QStringLiteral("text");
    default:
        return QStringLiteral("bytea");
    }
}

TDatasetField displayField(const TFieldDef &def)
{
    TDatasetField f;
    f.def = def;
    f.displayLabel = def.name;
    switch (def.type) {
    case ftString:
        f.displayWidth = def.size > 0 ? def.size : 20;
        break;
    case ftSmallint:
        f.displayWidth = 6;
        break;
    case ftWord:
        f.displayWidth = 5;
        break;
    case ftInteger:
    case ftAutoInc:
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
