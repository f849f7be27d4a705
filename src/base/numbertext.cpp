/*
 * Formats a double with 15 significant digits, either as a QString or into the caller's buffer.
 * Both forms take NaN, the infinities and zero apart first, so that they agree on these texts too.
 */
#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <cstring>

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

// No terminating null is written, so the caller must go by the returned length.
int NumberText::general(double value, char *out)
{
    auto put = [out](const char *text) {
        const int n = int(std::strlen(text));
        std::memcpy(out, text, size_t(n));
        return n;
    };
    if (std::isnan(value))
        return put("NaN");
    if (std::isinf(value))
        return put(value > 0 ? "INF" : "-INF");
    if (value == 0)
        return put("0");
    // printf's %.15g, as QString::number(value, 'g', 15) writes it
    return int(std::to_chars(out, out + 32, value, std::chars_format::general, 15).ptr - out);
}
