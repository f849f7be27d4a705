#include "numbertext.h"

#include <cmath>

QString NumberText::general(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0"); // also -0, which no user means
    return QString::number(value, 'g', 15);
}
