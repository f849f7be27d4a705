/*
 * Brings decimal text to one canonical spelling, so that equal numbers have equal bytes, and picks
 * the variant type that keeps the digits. ofScaled builds raw digits and has canonical tidy them.
 * value compares its input with ofDouble's text, so it needs canonical input.
 */
#include "decimaltext.h"

#include <QLocale>
#include <QString>
#include <cstdlib>

namespace DecimalText {

QByteArray canonical(const QByteArray &text)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    const char *whole = p;
    while (p < end && *p >= '0' && *p <= '9')
        ++p;
    const char *wholeEnd = p;
    const char *fraction = p;
    const char *fractionEnd = p;
    if (p < end && *p == '.') {
        fraction = ++p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        fractionEnd = p;
    }
    // Anything left over, such as a blank or an exponent, makes the text no plain decimal. One
    // side of the point may lack digits: "5." gives "5" and ".5" gives "0.5".
    if (p != end || (wholeEnd == whole && fractionEnd == fraction))
        return {};
    while (whole < wholeEnd && *whole == '0')
        ++whole;
    while (fractionEnd > fraction && fractionEnd[-1] == '0')
        --fractionEnd;
    QByteArray out;
    out.reserve(int(wholeEnd - whole) + int(fractionEnd - fraction) + 3);
    // The zeros are stripped already, so "-0.00" has no digits left here and loses its sign.
    if (negative && (whole < wholeEnd || fraction < fractionEnd))
        out += '-';
    if (whole == wholeEnd)
        out += '0';
    else
        out.append(whole, wholeEnd - whole);
    if (fraction < fractionEnd) {
        out += '.';
        out.append(fraction, fractionEnd - fraction);
    }
    return out;
}

QByteArray ofScaled(qint64 units, int decimals)
{
    const bool negative = units < 0;
    // The magnitude as unsigned: the most negative value has no positive twin.
    QByteArray digits = QByteArray::number(negative ? 0 - quint64(units) : quint64(units));
    // Keeps a digit before the point: 5 units with 4 decimals become "00005", then "0.0005".
    if (digits.size() <= decimals)
        digits = QByteArray(decimals + 1 - digits.size(), '0') + digits;
    digits.insert(digits.size() - decimals, '.');
    return canonical((negative ? "-" : "") + digits);
}

QByteArray ofDouble(double d)
{
    return QByteArray::number(d, 'f', QLocale::FloatingPointShortest);
}

QVariant value(const QByteArray &text)
{
    const double d = std::strtod(text.constData(), nullptr);
    // Up to 15 significant digits always come back from a double: only longer ones need the
    // comparison.
    int significant = 0;
    for (char c : text)
        if ((c >= '1' && c <= '9') || (c == '0' && significant > 0))
            ++significant;
    if (significant <= 15 || ofDouble(d) == text)
        return d;
    // 9007199254740993 has 16 digits and comes back from a double as ...992, so it is returned as
    // an integer. Whole numbers past 64 bits stay text.
    if (!text.contains('.')) {
        bool ok = false;
        const qlonglong i = text.toLongLong(&ok);
        if (ok)
            return i;
    }
    return QString::fromLatin1(text);
}

} // namespace DecimalText
