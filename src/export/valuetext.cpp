/*
 * Takes ISO date and time text apart and writes numbers as text by appending to a caller's string.
 * The parser moves one position through the text, and its helpers advance it only past what they
 * have matched. Numbers are formatted in local character buffers before they are appended;
 * six-decimal output mostly goes through a shared trimming step that drops needless zeros and puts
 * in the caller's decimal character. Nothing here uses the locale or keeps state between calls.
 */
#include "valuetext.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ValueText {

namespace {

    // Reads exactly n digits at pos; false when they are not all there.
    bool digits(QStringView t, qsizetype &pos, int n, int &value)
    {
        // pos moves only when the whole group has been read, so a failed group leaves it at its
        // start.
        if (pos + n > t.size())
            return false;
        value = 0;
        for (int i = 0; i < n; ++i) {
            const char16_t c = t[pos + i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        pos += n;
        return true;
    }

    bool expect(QStringView t, qsizetype &pos, char16_t c)
    {
        if (pos >= t.size() || t[pos] != c)
            return false;
        ++pos;
        return true;
    }

    bool parseTime(QStringView t, qsizetype &pos, DateParts &p)
    {
        if (!digits(t, pos, 2, p.hour) || !expect(t, pos, u':') || !digits(t, pos, 2, p.minute))
            return false;
        if (pos < t.size() && t[pos] == u':') {
            ++pos;
            if (!digits(t, pos, 2, p.second))
                return false;
        }
        if (pos < t.size() && t[pos] == u'.') {
            ++pos;
            // Milliseconds from the first three digits; the rest is finer than the patterns go.
            int scale = 100;
            // ".25" adds 200 and 50, giving 250; from the fourth digit on scale is 0, so ".1239"
            // gives 123. p.msec must be 0 on entry, which parseIso sees to.
            while (pos < t.size() && t[pos].isDigit()) {
                p.msec += (t[pos].unicode() - u'0') * scale;
                scale /= 10;
                ++pos;
            }
        }
        p.hasTime = true;
        // A second of 60 is let through, as in a leap second.
        return p.hour < 24 && p.minute < 60 && p.second < 61;
    }

    // Appends decimal digits with trailing zeros and a trailing point off, the point replaced.
    template<typename Char>
    void appendTrimmed(QString &out, const Char *text, qsizetype size, const QString &decimalChar)
    {
        // "12.500000" ends up as "12.5" and "3.000000" as "3"; without a point the zeros stay, so
        // "100" is left whole.
        qsizetype point = -1;
        for (qsizetype i = 0; i < size; ++i) {
            if (text[i] == '.') {
                point = i;
                break;
            }
        }
        qsizetype end = size;
        if (point >= 0) {
            while (end > point + 1 && text[end - 1] == '0')
                --end;
            if (end == point + 1)
                --end;
        }
        // "-0.000000" has been cut to "-0" by now.
        if (end == 2 && text[0] == '-' && text[1] == '0') {
            out += u'0'; // a value that rounds to zero has no sign
            return;
        }
        // One append a part: appending character by character costs more than the formatting.
        char16_t buf[400];
        const qsizetype whole = point >= 0 && point < end ? point : end;
        const auto put = [&](qsizetype from, qsizetype to) {
            while (from < to) {
                const qsizetype n = qMin<qsizetype>(to - from, 400);
                for (qsizetype i = 0; i < n; ++i)
                    buf[i] = char16_t(text[from + i]);
                out.append(reinterpret_cast<const QChar *>(buf), n);
                from += n;
            }
        };
        put(0, whole);
        if (whole < end) {
            out += decimalChar;
            put(whole + 1, end);
        }
    }

    // Decimal digits as the engine gives exact decimals: an optional sign, digits, a point.
    bool isDecimalText(const QString &text, int &decimals)
    {
        qsizetype i = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
        bool seenDigit = false;
        // -1 stands for no point seen yet, which also makes a second point fail the test below;
        // "12.34" ends with 2, "12" with 0.
        decimals = -1;
        for (; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isDigit()) {
                seenDigit = true;
                if (decimals >= 0)
                    ++decimals;
            } else if (c == u'.' && decimals < 0) {
                decimals = 0;
            } else {
                return false;
            }
        }
        decimals = qMax(decimals, 0);
        return seenDigit;
    }

} // namespace

bool parseIso(QStringView t, DateParts &p)
{
    p = DateParts();
    qsizetype pos = 0;
    // The dash at index 4 tells a date from a time: "13:45:10.250" is long enough but has a digit
    // there.
    if (t.size() >= 10 && t[4] == u'-') {
        if (!digits(t, pos, 4, p.year) || !expect(t, pos, u'-') || !digits(t, pos, 2, p.month)
            || !expect(t, pos, u'-') || !digits(t, pos, 2, p.day))
            return false;
        if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31)
            return false;
        p.hasDate = true;
        if (pos == t.size())
            return true;
        if (t[pos] != u'T' && t[pos] != u' ')
            return false;
        ++pos;
    }
    if (!parseTime(t, pos, p))
        return false;
    // zone is a view into the caller's text and must not outlive it. What follows a sign is passed
    // on unread.
    p.zone = t.mid(pos);
    return p.zone.isEmpty() || p.zone == u"Z" || p.zone.startsWith(u'+')
        || p.zone.startsWith(u'-');
}

// Fills the buffer from its end backwards: 7 with width 2 becomes "07". The loop runs once even
// for 0, so that a digit is written, and the padding stops at 16 characters.
void appendNumber(QString &out, int value, int width)
{
    char16_t buf[16];
    char16_t *end = buf + 16;
    char16_t *at = end;
    unsigned v = value < 0 ? 0u : unsigned(value);
    do {
        *--at = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    while (end - at < width && at > buf)
        *--at = u'0';
    out.append(reinterpret_cast<const QChar *>(at), end - at);
}

QString plainDecimal(double value)
{
    QString out;
    appendPlainDecimal(out, value);
    return out;
}

void appendPlainDecimal(QString &out, double value)
{
    if (!std::isfinite(value)) {
        out += QString::number(value);
        return;
    }
    // Without a precision to_chars gives the shortest digits that read back the same. 400
    // characters hold them: a double has at most 309 digits before the point, and its smallest
    // values need fewer than 340 characters.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    out += QLatin1StringView(buf, r.ptr - buf);
}

void appendInteger(QString &out, qint64 value)
{
    // Room enough: a 64-bit integer takes a sign and 19 digits at most.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out += QLatin1StringView(buf, r.ptr - buf);
}

QString sixDecimals(const QVariant &number, const QString &decimalChar)
{
    QString out;
    appendSixDecimals(out, number, decimalChar);
    return out;
}

void appendSixDecimals(QString &out, const QVariant &number, const QString &decimalChar)
{
    switch (number.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Not by way of a double, which above 2^53 would lose digits.
        out += number.toString();
        return;
    case QMetaType::QString: {
        int decimals = 0;
        QString text = number.toString().trimmed();
        if (text.startsWith(u'+'))
            text.remove(0, 1);
        // Exact text is copied digit by digit; "0.1234567", with seven decimals, goes on to be
        // rounded as a double.
        if (isDecimalText(text, decimals) && decimals <= 6) {
            appendTrimmed(out, text.utf16(), text.size(), decimalChar);
            return;
        }
        break;
    }
    default:
        break;
    }
    const double value = number.toDouble();
    if (!std::isfinite(value)) {
        out += QString::number(value);
        return;
    }
    char buf[400];
    // Below 2^32 a double's steps are finer than the sixth decimal: when its shortest text has
    // at most six decimals, rounding to six gives those very digits, and the shortest text is
    // the quicker one to make.
    if (std::fabs(value) < 4294967296.0) {
        const auto s = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        const char *point = std::find(buf, s.ptr, '.');
        // The point and six digits make 7. For a whole number find returns the end, and the
        // difference is 0.
        if (s.ptr - point <= 7) {
            appendTrimmed(out, buf, s.ptr - buf, decimalChar);
            return;
        }
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    appendTrimmed(out, buf, r.ptr - buf, decimalChar);
}

} // namespace ValueText
