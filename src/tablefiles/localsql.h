#pragma once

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
//    TRIM([[BOTH|LEADING|TRAILING] [c] FROM] x) -> trim/ltrim/rtrim.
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

// Raises EngineError for a statement it cannot read (an unbalanced parenthesis or quote).
QString translateLocalSql(const QString &sql, const LocalTableResolver &resolveTable);

// The SQLite identifier for a name: between double quotes, inner quotes doubled.
QString sqliteIdentifier(const QString &name);
