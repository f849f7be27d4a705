#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// One column of a SQLite result row read as the field type its column maps to. The SQLite
// aliases and the statements over local table files (which SQLite runs too) read rows alike.
namespace SqliteColumns {
QString text(sqlite3_stmt *stmt, int col);
QVariant value(sqlite3_stmt *stmt, int col, int type);
// What a copy writes: stored date and time texts as they are, with fractions of a second
// beyond milliseconds, zones and eras; value() for everything else.
QVariant exactValue(sqlite3_stmt *stmt, int col, int type);
// The value's text without building a QVariant, where the stored form already is that text;
// false when the value must go through value().
bool fastText(sqlite3_stmt *stmt, int col, int type, QString &out);
// The same text as UTF-8: SQLite's own bytes of a text, a number written in scratch.
bool utf8Text(sqlite3_stmt *stmt, int col, int type, QByteArrayView &out, QByteArray &scratch);
} // namespace SqliteColumns
