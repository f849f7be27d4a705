#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The local SQL dialect of folder aliases, translated into SQLite's:
//  - table references in FROM and JOIN: a bare name (CUSTOMER), a file name in double or single
//    quotes ("CUSTOMER.DB", 'CUSTOMER.DB'), or a table of another alias written
//    ":ALIAS:TABLE" between quotes; the resolver names the SQLite table for each;
//  - T1.'Zip' and T1."Zip" are fields; any other double-quoted text is a string constant
//    (except a column or table alias after AS, and aliases in FROM);
//  - SUBSTRING(x FROM a [FOR b]) -> substr(x, a[, b]); EXTRACT(part FROM x) -> strftime;
//    TRIM([[BOTH|LEADING|TRAILING] [c] FROM] x) -> trim/ltrim/rtrim;
//  - a select-list aggregate of one field without a column name of its own is named as these
//    tables' SQL names it: SUM(T2."ItemsTotal") is the column "SUM OF ItemsTotal", AVG(x)
//    "AVERAGE OF x", likewise COUNT, MIN and MAX.
// Everything else (joins, GROUP BY, HAVING, ORDER BY by name or position, DISTINCT,
// COUNT(DISTINCT ...), UPPER, LOWER, ||) is SQLite's own.

struct LocalTableRef
{
    QString alias; // empty: a table of the statement's own alias
    QString table; // as written, without quotes
    bool operator==(const LocalTableRef &) const = default;
};

// Returns the SQLite text standing for a table reference (an identifier, quoted as needed).
using LocalTableResolver = std::function<QString(const LocalTableRef &)>;

struct LocalSqlTranslation
{
    QString sql; // SQLite's text
    // Double-quoted texts read as text constants, in order: each may be a column meant.
    QStringList doubleQuotedTexts;
    // Each table reference with the name that qualifies its columns (its correlation name, or
    // the table as written).
    QList<std::pair<LocalTableRef, QString>> tables;
};

// Raises EngineError for a statement it cannot read (an unbalanced parenthesis or quote, a
// second statement).
LocalSqlTranslation translateLocalStatement(
    const QString &sql, const LocalTableResolver &resolveTable);
QString translateLocalSql(const QString &sql, const LocalTableResolver &resolveTable);

// A double-quoted text is a constant in this dialect, so WHERE "Country" = 'US' compares two
// texts. Where the text names a column of a table of the statement, the column was most likely
// meant: raises EngineError naming both ways to write it. columnsOf gives a table's columns.
void refuseQuotedColumnNames(const LocalSqlTranslation &translation,
    const std::function<QStringList(const LocalTableRef &)> &columnsOf);

// The SQLite identifier for a name: between double quotes, inner quotes doubled.
QString sqliteIdentifier(const QString &name);
