/*
 * Splits a line at its first and last bar; a line with no bar is all column 1.
 */
#include "shapeline.h"

ShapeLineParts ShapeLineParts::parse(const QString &line)
{
    ShapeLineParts p;
    const qsizetype first = line.indexOf(u'|');
    if (first < 0) {
        p.column1 = line;
        return p;
    }
    p.column1 = line.left(first);
    const qsizetype last = line.lastIndexOf(u'|');
    // "a|b|12" gives b as column 2, while "a|b|c|12" drops "b|c" and still reads code 12.
    if (line.count(u'|') == 2) {
        p.hasColumn2 = true;
        p.column2 = line.mid(first + 1, last - first - 1);
    }
    const QString code = line.mid(last + 1);
    if (code.size() > 0)
        p.code1 = code.at(0);
    if (code.size() > 1)
        p.code2 = code.at(1);
    return p;
}
