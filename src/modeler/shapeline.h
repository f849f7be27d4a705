#pragma once

#include <QChar>
#include <QString>

// One shape line "first|second|cc" taken apart. Column 2 exists only with exactly two "|";
// the colour code is the two characters after the last "|", a missing one counting as '0'.
struct ShapeLineParts
{
    QString column1;
    QString column2;
    bool hasColumn2 = false;
    QChar code1 = u'0';
    QChar code2 = u'0';

    static ShapeLineParts parse(const QString &line);
};
