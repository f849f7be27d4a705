/*
 * Reads one column of the row a statement stands on as a QVariant, a QString or UTF-8 bytes,
 * choosing by the caller's field type and by the storage class SQLite reports for that value.
 * value() has an answer for every pairing of the two, while fastText() and utf8Text() take only
 * pairings whose text needs no QVariant and return false for the rest. Nothing is kept between
 * calls. The storage class is asked before the value is fetched, since fetching can convert it.
 */
#include "sqlitecolumns.h"

#include "base/datetext.h"
#include "base/dbinterface.h"
#include "base/numbertext.h"

#include <QByteArray>
#include <charconv>
#include <sqlite3.h>

namespace {

using SqliteColumns::text;

QVariant boolValue(sqlite3_stmt *stmt, int col, int storage)
{
    // A number is true when it is not zero; read as a double, 0.5 counts as true, where an integer
    // read would cut it to 0.
    if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
        return sqlite3_column_double(stmt, col) != 0;
    const QString t = text(stmt, col).trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("YES")
        || t == QLatin1String("Y") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("NO")
        || t == QLatin1String("N") || t == QLatin1String("0"))
        return false;
    // A word in neither list, such as maybe, comes back as stored and untrimmed, so a boolean
    // column can yield a string.
    return text(stmt, col);
}

} // namespace

QString SqliteColumns::text(sqlite3_stmt *stmt, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
        sqlite3_column_bytes(stmt, col));
}

QVariant SqliteColumns::value(sqlite3_stmt *stmt, int col, int type)
{
    const int storage = sqlite3_column_type(stmt, col);
    if (storage == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case ftBoolean:
        return boolValue(stmt, col, storage);
    case ftDate:
    case ftTime:
    case ftDateTime:
        if (storage == SQLITE_TEXT)
            return DateText::parse(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                sqlite3_column_bytes(stmt, col), type);
        return sqlite3_column_double(stmt, col);
    case ftString:
    case ftMemo:
    case ftFmtMemo:
        // SQLite renders a number here as text, but a blob leaves the switch and is returned as
        // bytes below.
        if (storage != SQLITE_BLOB)
            return text(stmt, col);
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return sqlite3_column_double(stmt, col);
        break;
    default:
        break;
    }
    // Values that do not suit their column arrive here too, as SQLite lets most columns hold any
    // storage class: the text abc in an integer field comes out as a string.
    switch (storage) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, col);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
            sqlite3_column_bytes(stmt, col));
    default:
        return text(stmt, col);
    }
}

QVariant SqliteColumns::exactValue(sqlite3_stmt *stmt, int col, int type)
{
    if ((type == ftDate || type == ftTime || type == ftDateTime)
        && sqlite3_column_type(stmt, col) == SQLITE_TEXT)
        return text(stmt, col);
    return value(stmt, col, type);
}

bool SqliteColumns::fastText(sqlite3_stmt *stmt, int col, int type, QString &out)
{
    const int storage = sqlite3_column_type(stmt, col);
    if (storage == SQLITE_INTEGER) {
        // In other fields an integer's digits may not be the answer: a 1 in a boolean field means
        // true.
        if (type != ftInteger && type != ftSmallint && type != ftWord && type != ftAutoInc)
            return false;
        // Not the column's text: converting it would change what sqlite3_column_type says.
        out = QString::number(sqlite3_column_int64(stmt, col));
        return true;
    }
    if (storage != SQLITE_TEXT)
        return false;
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
    const int len = sqlite3_column_bytes(stmt, col);
    if (type == ftDate || type == ftTime || type == ftDateTime)
        return DateText::isoText(t, len, type, out);
    if (type != ftString && type != ftMemo && type != ftFmtMemo)
        return false;
    out = QString::fromUtf8(t, len);
    return true;
}

// The bytes in out are borrowed: a string field's belong to SQLite until the statement moves on, a
// number's to scratch until it changes.
bool SqliteColumns::utf8Text(
    sqlite3_stmt *stmt, int col, int type, QByteArrayView &out, QByteArray &scratch)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
        out = QByteArrayView();
        return true;
    case SQLITE_INTEGER: {
        if (type != ftInteger && type != ftSmallint && type != ftWord && type != ftAutoInc)
            return false;
        // The longest value, -9223372036854775808, takes 20 characters, so to_chars always has
        // room.
        scratch.resize(24);
        const auto end = std::to_chars(
            scratch.data(), scratch.data() + 24, qint64(sqlite3_column_int64(stmt, col)));
        out = QByteArrayView(scratch.constData(), end.ptr - scratch.constData());
        return true;
    }
    case SQLITE_FLOAT:
        if (type != ftFloat && type != ftCurrency && type != ftBCD)
            return false;
        // After the resize scratch is unshared, so data() does not move the buffer constData()
        // points to, whichever argument is evaluated first.
        scratch.resize(32);
        out = QByteArrayView(scratch.constData(),
            NumberText::general(sqlite3_column_double(stmt, col), scratch.data()));
        return true;
    case SQLITE_TEXT: {
        const char *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
        const int len = sqlite3_column_bytes(stmt, col);
        if (type == ftDate || type == ftTime || type == ftDateTime)
            return DateText::isoText(t, len, type, out, scratch);
        if (type != ftString && type != ftMemo && type != ftFmtMemo)
            return false;
        out = QByteArrayView(t, len);
        return true;
    }
    default:
        return false;
    }
}
