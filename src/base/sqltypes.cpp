/*
 * Translates between the engine's field types and SQL column types, with one table of rows serving
 * both directions. To write, columnType walks the rows in order and takes the first one of the
 * field's type that has a text for the dialect and whose shape fits. To read, the from functions
 * look up a declared name, an oid or an ODBC code, build the field with fieldOf and then add the
 * size and digits the database reported. Row order matters: a narrower shape has to stand before
 * the Shape::Any row of its type, which accepts every field.
 */
#include "sqltypes.h"

#include <QStringList>

namespace SqlTypes {

namespace {

    // Which fields of a type a row declares: the first row of the type whose shape fits wins.
    enum class Shape {
        Any,
        Sized, // strings: a size
        Wide, // integers: 64 bits
        Declared, // BCD: its digits in all declared
        Scaled, // BCD: decimals without declared digits
        Zoned, // date-times and times with a time zone
    };

    // ODBC's SQL data type codes (sqlext.h), which the standard SQL column reads.
    enum OdbcType : int {
        sqlChar = 1,
        sqlNumeric = 2,
        sqlDecimal = 3,
        sqlInteger = 4,
        sqlSmallint = 5,
        sqlFloat = 6,
        sqlReal = 7,
        sqlDouble = 8,
        // Dates and times may be reported by the codes 9 to 11 or by 91 to 93; the table lists
        // both, so either set gives the same field types.
        sqlDate2 = 9,
        sqlTime2 = 10,
        sqlTimestamp2 = 11,
        sqlVarchar = 12,
        sqlTypeDate = 91,
        sqlTypeTime = 92,
        sqlTypeTimestamp = 93,
        sqlTypeTimeZone = 94,
        sqlTypeTimestampZone = 95,
        sqlLongVarchar = -1,
        sqlBinary = -2,
        sqlVarbinary = -3,
        sqlLongVarbinary = -4,
        sqlBigint = -5,
        sqlTinyint = -6,
        sqlBit = -7,
        sqlWChar = -8,
        sqlWVarchar = -9,
        sqlWLongVarchar = -10,
        sqlGuid = -11,
    };

    // One database type seen from both sides. Empty lists mean that nothing is read as this row:
    // the bigint declared for an ftAutoInc comes back as a 64-bit ftInteger. A new row must not
    // repeat a name, oid or code of an earlier one, since the first match ends the search.
    struct TypeRow
    {
        int type;
        Shape shape;
        // Declared by a new table ({n} size, {p} digits in all, {s} decimals); none: a row that
        // is only read.
        const char *sqlite;
        const char *postgres;
        const char *standard;
        // Read as this row: SQLite declared names ("|" between), PostgreSQL type oids, ODBC
        // SQL type codes (0 ends each list).
        const char *sqliteNames;
        unsigned int pgOids[5];
        int odbcTypes[5];
        int fixedSize = 0; // the size of a type that has one (PostgreSQL's name, "char", uuid)
    };

    // clang-format off
    const TypeRow kRows[] = {
        // type         shape            SQLite            PostgreSQL          standard SQL
        { ftString,     Shape::Sized,    "VARCHAR({n})",   "varchar({n})",     "VARCHAR({n})",
          "VARCHAR|CHAR|CHARACTER|NCHAR|NVARCHAR|VARYING CHARACTER|CHARACTER VARYING|"
          "NATIVE CHARACTER|TEXT", { 1042, 1043 },
          { sqlChar, sqlVarchar, sqlWChar, sqlWVarchar } },
        { ftString,     Shape::Any,      "VARCHAR",        "varchar",          "VARCHAR(255)",
          "", {}, {} },
        { ftSmallint,   Shape::Any,      "SMALLINT",       "smallint",         "SMALLINT",
          "SMALLINT|INT2|TINYINT", { 21 }, { sqlSmallint, sqlTinyint } },
        // SQLite's INTEGER holds 64 bits whatever its name says, but INT4 (what a 32-bit column
        // is declared as) reads back as the 32-bit integer it was.
        { ftInteger,    Shape::Wide,     "INTEGER",        "bigint",           "BIGINT",
          "INTEGER|INT|BIGINT|INT8|UNSIGNED BIG INT", { 20, 26 }, { sqlBigint } },
        { ftInteger,    Shape::Any,      "INT4",           "integer",          "INTEGER",
          "INT4|MEDIUMINT", { 23 }, { sqlInteger } },
        { ftWord,       Shape::Any,      "WORD",           "integer",          "INTEGER",
          "WORD", {}, {} },
        { ftBoolean,    Shape::Any,      "BOOLEAN",        "boolean",          "BOOLEAN",
          "BOOL|BOOLEAN|LOGICAL", { 16 }, { sqlBit } },
        { ftFloat,      Shape::Any,      "DOUBLE",         "double precision", "DOUBLE PRECISION",
          "DOUBLE|DOUBLE PRECISION|REAL|FLOAT|FLOAT4|FLOAT8", { 700, 701 },
          { sqlFloat, sqlReal, sqlDouble } },
        { ftCurrency,   Shape::Any,      "MONEY",          "money",            "DECIMAL(19,4)",
          "MONEY|CURRENCY", { 790 }, {} },
        { ftBCD,        Shape::Declared, "NUMERIC({p},{s})", "numeric({p},{s})", "DECIMAL({p},{s})",
          "NUMERIC|DECIMAL", { 1700 }, { sqlNumeric, sqlDecimal } },
        { ftBCD,        Shape::Scaled,   "NUMERIC(38,{s})", "numeric(38,{s})", "DECIMAL(38,{s})",
          "", {}, {} },
        { ftBCD,        Shape::Any,      "NUMERIC",        "numeric",          "DECIMAL(38,0)",
          "", {}, {} },
        { ftDate,       Shape::Any,      "DATE",           "date",             "DATE",
          "DATE", { 1082 }, { sqlTypeDate, sqlDate2 } },
        { ftTime,       Shape::Zoned,    "TIMETZ",         "timetz",           "TIME WITH TIME ZONE",
          "TIMETZ|TIME WITH TIME ZONE", { 1266 }, { sqlTypeTimeZone } },
        { ftTime,       Shape::Any,      "TIME",           "time",             "TIME",
          "TIME|TIME WITHOUT TIME ZONE", { 1083 }, { sqlTypeTime, sqlTime2 } },
        { ftDateTime,   Shape::Zoned,    "TIMESTAMPTZ",    "timestamptz",
          "TIMESTAMP WITH TIME ZONE", "TIMESTAMPTZ|TIMESTAMP WITH TIME ZONE", { 1184 },
          { sqlTypeTimestampZone } },
        { ftDateTime,   Shape::Any,      "DATETIME",       "timestamp",        "TIMESTAMP",
          "DATETIME|TIMESTAMP|TIMESTAMP WITHOUT TIME ZONE", { 1114 },
          { sqlTypeTimestamp, sqlTimestamp2 } },
        { ftBytes,      Shape::Any,      "BINARY({n})",    "bytea",            "BLOB",
          "BINARY", {}, { sqlBinary } },
        { ftVarBytes,   Shape::Any,      "VARBINARY({n})", "bytea",            "BLOB",
          "VARBINARY", {}, { sqlVarbinary } },
        { ftAutoInc,    Shape::Any,      "INTEGER",        "bigint",           "BIGINT",
          "", {}, {} },
        { ftBlob,       Shape::Any,      "BLOB",           "bytea",            "BLOB",
          "BLOB|BYTEA", { 17 }, { sqlLongVarbinary } },
        // CLOB has TEXT affinity: a memo of digits stays text.
        { ftMemo,       Shape::Any,      "CLOB",           "text",             "CLOB",
          "MEMO|CLOB|LONGTEXT|MEDIUMTEXT|NTEXT", { 25, 114, 142, 3802 },
          { sqlLongVarchar, sqlWLongVarchar } },
        { ftGraphic,    Shape::Any,      "GRAPHIC",        "bytea",            "BLOB",
          "GRAPHIC|IMAGE|PICTURE", {}, {} },
        { ftFmtMemo,    Shape::Any,      "CLOB",           "text",             "CLOB",
          "FMTMEMO", {}, {} },
        { ftParadoxOle, Shape::Any,      "OLE",            "bytea",            "BLOB",
          "OLE", {}, {} },
        { ftDBaseOle,   Shape::Any,      "DBASEOLE",       "bytea",            "BLOB",
          "DBASEOLE", {}, {} },
        { ftTypedBinary, Shape::Any,     "TYPEDBINARY",    "bytea",            "BLOB",
          "TYPEDBINARY", {}, {} },
        // Types that are only read.
        { ftString,     Shape::Any,      nullptr,          nullptr,            nullptr,
          "", { 18 }, {}, 1 }, // "char"
        { ftString,     Shape::Any,      nullptr,          nullptr,            nullptr,
          "", { 19 }, {}, 64 }, // name
        { ftString,     Shape::Any,      nullptr,          nullptr,            nullptr,
          "", { 2950 }, { sqlGuid }, 36 }, // uuid
    };
    // clang-format on

    bool fits(const TypeRow &row, const TFieldDef &def)
    {
        // The size counts characters for a string but decimals for ftBCD, so Sized and Scaled
        // share one test. In SQLite an ftBCD of precision 12 and size 2 fits the Declared row, one
        // of precision 0 and size 4 falls to Scaled and becomes NUMERIC(38,4), and one with
        // neither ends at Any as plain NUMERIC.
        switch (row.shape) {
        case Shape::Any:
            return true;
        case Shape::Sized:
        case Shape::Scaled:
            return def.size > 0;
        case Shape::Wide:
            return def.isWideInteger();
        case Shape::Declared:
            return def.precision > 0;
        case Shape::Zoned:
            return def.timeZone;
        }
        return false;
    }

    const char *declaration(const TypeRow &row, Dialect dialect)
    {
        switch (dialect) {
        case Dialect::Sqlite:
            return row.sqlite;
        case Dialect::Postgres:
            return row.postgres;
        case Dialect::Standard:
            return row.standard;
        }
        return nullptr;
    }

    // A field of a row, with what the row's shape says of every field it reads.
    TFieldDef fieldOf(const TypeRow &row, const QString &name)
    {
        TFieldDef def { name, row.type, row.fixedSize };
        if (row.shape == Shape::Wide)
            def.precision = TFieldDef::kWideInteger;
        // This keeps a zoned column zoned: timestamptz reads as ftDateTime with the flag set, and
        // columnType then picks the Zoned row again.
        def.timeZone = row.shape == Shape::Zoned;
        return def;
    }

    // Types whose numbers in parentheses belong to the field. For other names in the table they
    // are dropped, so INT(11) is still a 64-bit ftInteger.
    bool hasArguments(int type)
    {
        return type == ftString || type == ftBytes || type == ftVarBytes || type == ftBCD;
    }

} // namespace

// Always gives a type, since one without a row falls to the dialect's binary type. An ftString of
// size 30 becomes VARCHAR(30) in SQLite; one of size 0 does not fit the Sized row and takes the
// next, plain VARCHAR there and VARCHAR(255) in standard SQL.
QString columnType(const TFieldDef &def, Dialect dialect)
{
    for (const TypeRow &row : kRows) {
        const char *text = declaration(row, dialect);
        if (row.type != def.type || !text || !fits(row, def))
            continue;
        // Replacing a mark that the text lacks changes nothing, so all three run for every row.
        // {n} and {s} both take the size, because ftBCD keeps its decimals there.
        QString t = QString::fromLatin1(text);
        t.replace(QLatin1String("{n}"), QString::number(def.size));
        t.replace(QLatin1String("{p}"), QString::number(def.precision));
        t.replace(QLatin1String("{s}"), QString::number(def.size));
        return t;
    }
    // ftUnknown, ftCursor: whatever bytes they hold.
    return dialect == Dialect::Postgres ? QStringLiteral("bytea") : QStringLiteral("BLOB");
}

// Splits the declaration into a name and its numbers, then tries the table by whole name before
// the affinity rules. "numeric(12, 2)" becomes NUMERIC with 12 and 2, which give precision 12 and
// size 2.
std::optional<TFieldDef> fromSqliteDeclaration(const QString &name, const QString &declaration)
{
    QString text = declaration.toUpper().simplified();
    QList<int> args;
    const qsizetype open = text.indexOf(u'(');
    if (open >= 0) {
        const qsizetype close = text.indexOf(u')', open);
        // Without a closing parenthesis the length -1 makes mid() take the rest of the text.
        const QString inner = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
        for (const QString &part : inner.split(u',')) {
            bool ok = false;
            const int v = part.trimmed().toInt(&ok);
            // A part that is no number is left out, so VARCHAR(MAX) has no arguments and reads
            // with size 0.
            if (ok)
                args.append(v);
        }
        text = text.left(open).trimmed();
    }
    if (text.isEmpty())
        return std::nullopt;
    for (const TypeRow &row : kRows) {
        if (!*row.sqliteNames)
            continue;
        const QStringList names = QString::fromLatin1(row.sqliteNames).split(u'|');
        if (!names.contains(text))
            continue;
        TFieldDef def = fieldOf(row, name);
        if (row.type == ftBCD) {
            // value() gives 0 for a missing argument: NUMERIC(10) has precision 10 and no
            // decimals, plain NUMERIC has 0 for both.
            def.precision = args.value(0);
            def.size = args.value(1);
        } else if (hasArguments(row.type)) {
            def.size = args.value(0);
        }
        return def;
    }
    // SQLite's own affinity rules, in its order, for every other declaration.
    if (text.contains(QLatin1String("INT")))
        return TFieldDef { name, ftInteger, 0, TFieldDef::kWideInteger };
    // INT has to be tested before this, as SQLite does: a type named CHARINT is an integer there.
    if (text.contains(QLatin1String("CHAR")) || text.contains(QLatin1String("CLOB"))
        || text.contains(QLatin1String("TEXT")))
        return TFieldDef { name, ftString, args.value(0) };
    if (text.contains(QLatin1String("BLOB")))
        return TFieldDef { name, ftBlob, 0 };
    if (text.contains(QLatin1String("REAL")) || text.contains(QLatin1String("FLOA"))
        || text.contains(QLatin1String("DOUB")))
        return TFieldDef { name, ftFloat, 0 };
    // What is left has NUMERIC affinity. The arguments change places because TFieldDef takes the
    // size before the precision: DEC(10,3) gives size 3 and precision 10.
    return TFieldDef { name, ftBCD, args.value(1), args.value(0) };
}

TFieldDef fromPostgres(const QString &name, unsigned int typeOid, int typeModifier)
{
    // PostgreSQL adds 4 to the modifier of varchar, char and numeric and reports -1 where none was
    // declared. varchar(30) arrives as 34 and gives 30; numeric(12,2) arrives as 786438 and gives
    // 786434, which is 12 * 65536 + 2. Types such as timestamp count theirs differently, so only
    // strings and ftBCD use the result below.
    const int mod = typeModifier >= 4 ? typeModifier - 4 : -1;
    for (const TypeRow &row : kRows) {
        for (unsigned int oid : row.pgOids) {
            if (oid == 0)
                break;
            if (oid != typeOid)
                continue;
            TFieldDef def = fieldOf(row, name);
            if (row.type == ftBCD && mod >= 0) {
                // The digits are in the upper 16 bits, the decimals in the lower. A numeric
                // without a modifier skips this and keeps 0 for both, so columnType declares plain
                // numeric again.
                def.precision = (mod >> 16) & 0xffff;
                def.size = mod & 0xffff;
            } else if (row.type == ftString && !row.fixedSize) {
                def.size = mod > 0 ? mod : 0;
            }
            return def;
        }
    }
    return { name, ftString, 0 }; // interval, inet, bit and every other type: as its text
}

TFieldDef fromOdbc(const QString &name, int sqlType, qint64 columnSize, int decimalDigits)
{
    for (const TypeRow &row : kRows) {
        for (int code : row.odbcTypes) {
            if (code == 0)
                break;
            if (code != sqlType)
                continue;
            TFieldDef def = fieldOf(row, name);
            if (row.type == ftBCD) {
                // The reported size has 64 bits, so it is bounded before the cast to int; negative
                // digits or decimals become 0.
                def.precision = int(qBound(qint64(0), columnSize, qint64(1000)));
                def.size = qMax(0, decimalDigits);
            } else if (row.type == ftString && !row.fixedSize) {
                // 8192 characters still make a string, 8193 make a memo, whose size stays 0. A
                // negative size becomes 0 as well.
                if (columnSize > kLongestString)
                    def.type = ftMemo;
                else
                    def.size = int(qMax<qint64>(0, columnSize));
            }
            return def;
        }
    }
    return { name, ftString, 0 };
}

} // namespace SqlTypes
