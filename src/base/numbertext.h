#pragma once

#include <QString>

namespace NumberText {

// A floating-point value as sqlite3 and spreadsheets show it: at most 15 significant digits,
// so 1759.38 stays 1759.38 instead of the 1759.3799999999999 that the binary value spells out
// in full; an exponent only for very large or small values ("1e+20"); "NaN", "INF", "-INF".
QString general(double value);
// The same text as Latin-1 bytes, written at out (room for 32); returns its length.
int general(double value, char *out);

} // namespace NumberText
