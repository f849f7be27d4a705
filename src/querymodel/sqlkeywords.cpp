/*
 * Decides whether a name is an SQL keyword by looking it up in a fixed table built into the
 * program. The name is brought to the form of the table, upper case in single bytes, and then
 * found by binary search, so letter case does not matter and nothing is allocated for the table
 * itself.
 */
#include "sqlkeywords.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// SQLite's keyword list (sqlite3_keyword_name, 3.40) and PostgreSQL's reserved words
// (pg_get_keywords() of categories R and T, 15), upper case and sorted. The engine tests check
// both against the libraries in use.
constexpr const char *kKeywords[] = {
    "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYSE", "ANALYZE", "AND",
    "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC", "ATTACH", "AUTHORIZATION", "AUTOINCREMENT",
    "BEFORE", "BEGIN", "BETWEEN", "BINARY", "BOTH", "BY", "CASCADE", "CASE", "CAST", "CHECK",
    "COLLATE", "COLLATION", "COLUMN", "COMMIT", "CONCURRENTLY", "CONFLICT", "CONSTRAINT",
    "CREATE", "CROSS", "CURRENT", "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE",
    "CURRENT_SCHEMA", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "DATABASE", "DEFAULT",
    "DEFERRABLE", "DEFERRED", "DELETE", "DESC", "DETACH", "DISTINCT", "DO", "DROP", "EACH",
    "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE", "EXISTS", "EXPLAIN", "FAIL",
    "FALSE", "FETCH", "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FREEZE", "FROM", "FULL",
    "GENERATED", "GLOB", "GRANT", "GROUP", "GROUPS", "HAVING", "IF", "IGNORE", "ILIKE",
    "IMMEDIATE", "IN", "INDEX", "INDEXED", "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT",
    "INTO", "IS", "ISNULL", "JOIN", "KEY", "LAST", "LATERAL", "LEADING", "LEFT", "LIKE", "LIMIT",
    "LOCALTIME", "LOCALTIMESTAMP", "MATCH", "MATERIALIZED", "NATURAL", "NO", "NOT", "NOTHING",
    "NOTNULL", "NULL", "NULLS", "OF", "OFFSET", "ON", "ONLY", "OR", "ORDER", "OTHERS", "OUTER",
    "OVER", "OVERLAPS", "PARTITION", "PLACING", "PLAN", "PRAGMA", "PRECEDING", "PRIMARY", "QUERY",
    "RAISE", "RANGE", "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX", "RELEASE", "RENAME",
    "REPLACE", "RESTRICT", "RETURNING", "RIGHT", "ROLLBACK", "ROW", "ROWS", "SAVEPOINT", "SELECT",
    "SESSION_USER", "SET", "SIMILAR", "SOME", "SYMMETRIC", "TABLE", "TABLESAMPLE", "TEMP",
    "TEMPORARY", "THEN", "TIES", "TO", "TRAILING", "TRANSACTION", "TRIGGER", "TRUE", "UNBOUNDED",
    "UNION", "UNIQUE", "UPDATE", "USER", "USING", "VACUUM", "VALUES", "VARIADIC", "VERBOSE",
    "VIEW", "VIRTUAL", "WHEN", "WHERE", "WINDOW", "WITH", "WITHOUT",
};

} // namespace

// Stateless: the answer depends on the name and the constant table alone. An empty name is no
// keyword.
bool isSqlKeyword(const QString &name)
{
    // The longest entry, CURRENT_TIMESTAMP, has 17 characters, so a longer name can be turned down
    // before it is converted. A new entry of more than 20 characters would never be found unless
    // this bound grows too.
    if (name.isEmpty() || name.size() > 20)
        return false;
    // The array must stay in a variable, because the search reads its bytes through constData().
    const QByteArray upper = name.toUpper().toLatin1();
    // The comparison is by text; a plain less-than would compare pointer addresses. The table must
    // be sorted in this same byte order, where "_" follows the capital letters, or entries could
    // be missed.
    return std::binary_search(std::begin(kKeywords), std::end(kKeywords), upper.constData(),
        [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
}
