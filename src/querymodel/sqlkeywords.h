#pragma once

#include <QString>

// Whether a name is a keyword of the SQL the generator writes for: a keyword of SQLite or a
// reserved word of PostgreSQL (also those that may name a function or type). Such a name is
// no bare select alias ("AS Limit") in either, so the generator quotes it. Without regard to
// case.
bool isSqlKeyword(const QString &name);
