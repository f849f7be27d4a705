/*
 * Reads ISO-shaped dates and times from raw bytes, either into Qt values or straight into ISO text
 * without building them. Both ways first test the shape at fixed positions, then let Qt judge the
 * ranges, so a month of 13 passes the first test and fails the second. They differ on bytes after
 * a time: parse reports where these begin, while isoText refuses the value.
 */
#include "datetext.h"

#include "base/dbinterface.h"

#include <QDateTime>

namespace DateText {

namespace {

    // Gives -1 at the first byte that is no digit, which no real number here can equal. The caller
    // makes sure that n bytes exist.
    int digits(const char *s, int n)
    {
        int v = 0;
        for (int i = 0; i < n; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    }

    bool isDate(const char *s, int len)
    {
        // The length is tested first, so the fixed positions after it are never read past the end.
        return len >= 10 && s[4] == '-' && s[7] == '-' && digits(s, 4) >= 0 && digits(s + 5, 2) >= 0
            && digits(s + 8, 2) >= 0;
    }

    bool isTime(const char *s, int len)
    {
        return len >= 8 && s[2] == ':' && s[5] == ':' && digits(s, 2) >= 0 && digits(s + 3, 2) >= 0
            && digits(s + 6, 2) >= 0;
    }

    // Past "SS": an optional fraction.
    const char *afterSeconds(const char *s, const char *end, int &ms)
    {
        ms = 0;
        if (s < end && *s == '.') {
            int scale = 100;
            // The scale runs 100, 10, 1, then 0: ".25" gives 250 ms, and ".1239" gives 123 because
            // digits past the third add nothing.
            for (++s; s < end && *s >= '0' && *s <= '9'; ++s) {
                ms += (*s - '0') * scale;
                scale /= 10;
            }
        }
        return s;
    }

    // Needs text that isTime has accepted, since it reads the first eight bytes unchecked.
    QTime timeOf(const char *s, const char *end, const char **rest)
    {
        int ms = 0;
        *rest = afterSeconds(s + 8, end, ms);
        return QTime(digits(s, 2), digits(s + 3, 2), digits(s + 6, 2), ms);
    }

} // namespace

// For "2024-03-07 13:45:10+02" as ftDateTime, rest is left at "+02" and the result holds the time
// without that offset.
QVariant parse(const char *s, int len, int type, const char **rest)
{
    const char *end = s + len;
    const char *after = end;
    QVariant result;
    if (type == ftDate && isDate(s, len)) {
        const QDate d(digits(s, 4), digits(s + 5, 2), digits(s + 8, 2));
        if (d.isValid())
            result = d;
    } else if (type == ftTime && isTime(s, len)) {
        const QTime t = timeOf(s, end, &after);
        if (t.isValid())
            result = t;
    } else if (type == ftDateTime && isDate(s, len)) {
        const QDate d(digits(s, 4), digits(s + 5, 2), digits(s + 8, 2));
        if (len == 10 && d.isValid()) {
            // The first moment of the day, which is not midnight where the local zone skips it.
            result = d.startOfDay();
        } else if (len >= 19 && (s[10] == ' ' || s[10] == 'T') && isTime(s + 11, len - 11)) {
            const QTime t = timeOf(s + 11, end, &after);
            if (d.isValid() && t.isValid()) {
                // A wall time that the local zone skips (the spring-forward hour) is no local
                // time at all; it keeps its fields as a UTC time rather than becoming invalid.
                QDateTime dt(d, t);
                result = dt.isValid() ? dt : QDateTime(d, t, Qt::UTC);
            }
        }
    }
    if (rest)
        *rest = after;
    // Text that gives no valid value, such as "2024-02-30", comes back whole as a string instead
    // of turning into NULL.
    return result.isValid() ? result : QVariant(QString::fromUtf8(s, len));
}

// On false, out is untouched and the caller has to format the value another way.
bool isoText(const char *s, int len, int type, QString &out)
{
    switch (type) {
    case ftDate:
        if (!isDate(s, len) || !QDate::isValid(digits(s, 4), digits(s + 5, 2), digits(s + 8, 2)))
            return false;
        out = QString::fromLatin1(s, 10);
        return true;
    case ftTime: {
        int ms = 0;
        if (!isTime(s, len) || afterSeconds(s + 8, s + len, ms) != s + len
            || !QTime::isValid(digits(s, 2), digits(s + 3, 2), digits(s + 6, 2)))
            return false;
        out = QString::fromLatin1(s, 8);
        return true;
    }
    case ftDateTime: {
        int ms = 0;
        // The length test comes before the byte at 10 and the time are read; any bytes left after
        // the fraction, such as a zone offset, make the text unfit for copying.
        if (!isDate(s, len) || len < 19 || (s[10] != ' ' && s[10] != 'T')
            || !isTime(s + 11, len - 11) || afterSeconds(s + 19, s + len, ms) != s + len
            || !QDate::isValid(digits(s, 4), digits(s + 5, 2), digits(s + 8, 2))
            || !QTime::isValid(digits(s + 11, 2), digits(s + 14, 2), digits(s + 17, 2)))
            return false;
        out = QString::fromLatin1(s, 19);
        // The separator may have been a blank, while the ISO form has "T".
        out[10] = u'T';
        return true;
    }
    default:
        return false;
    }
}

} // namespace DateText
