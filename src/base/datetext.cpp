/*
 * Converts between the date and time texts of a database and Qt values, and checks or rewrites
 * such texts without building Qt values. Reading goes through split, which moves a Reader over the
 * characters and fills a Parts; parse makes a QVariant of that, while isoText and fixedText test
 * the parts by plain arithmetic and copy or reformat the text. Writing runs the other way, from
 * valueText through the put helpers into a stack buffer. A text that does not fit comes back from
 * parse as a string, whereas isoText and fixedText refuse it.
 */
#include "datetext.h"

#include "dbinterface.h"

#include <QDateTime>
#include <QTimeZone>
#include <cstring>

namespace DateText {

namespace {

    // Reads exactly n characters, so the caller must have checked that they are there. No sign is
    // accepted, which leaves -1 free to mean a character that is no digit.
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

    // The parts of a stored date or time text.
    struct Parts
    {
        int year = 0, month = 0, day = 0;
        int hour = 0, minute = 0, second = 0, msec = 0;
        bool hasTime = false;
        bool hasZone = false;
        bool utc = false; // "Z"
        int offset = 0; // seconds east of UTC
        bool bc = false;
    };

    // A cursor over text it neither copies nor expects to be zero-terminated. Each step moves past
    // what it accepts; after a step returns false the position may already have moved, so a new
    // attempt needs a new Reader.
    class Reader
    {
    public:
        Reader(const char *s, int len)
            : m_at(s)
            , m_end(s + len)
        { }

        bool atEnd() const { return m_at == m_end; }
        const char *at() const { return m_at; }

        // Checks the shape only: "2024-13-45" passes here, and the ranges are left to QDate or
        // isDay.
        bool date(Parts &p)
        {
            if (left() < 10 || m_at[4] != '-' || m_at[7] != '-')
                return false;
            p.year = digits(m_at, 4);
            p.month = digits(m_at + 5, 2);
            p.day = digits(m_at + 8, 2);
            m_at += 10;
            return p.year >= 0 && p.month >= 0 && p.day >= 0;
        }

        bool time(Parts &p)
        {
            if (left() < 8 || m_at[2] != ':' || m_at[5] != ':')
                return false;
            p.hour = digits(m_at, 2);
            p.minute = digits(m_at + 3, 2);
            p.second = digits(m_at + 6, 2);
            m_at += 8;
            if (p.hour < 0 || p.minute < 0 || p.second < 0)
                return false;
            p.hasTime = true;
            // The fraction is scaled by its position, so ".5" gives 500 ms. After three digits the
            // scale is 0, and ".123456" is cut to 123 ms rather than rounded.
            if (m_at < m_end && *m_at == '.') {
                const char *first = ++m_at;
                int scale = 100;
                for (; m_at < m_end && *m_at >= '0' && *m_at <= '9'; ++m_at) {
                    p.msec += (*m_at - '0') * scale;
                    scale /= 10;
                }
                // A point with no digit after it is refused.
                if (m_at == first)
                    return false;
            }
            return true;
        }

        // "Z", "+HH", "+HH:MM", "+HH:MM:SS" (also without the colons), when there is one.
        bool zone(Parts &p)
        {
            if (m_at < m_end && *m_at == 'Z') {
                ++m_at;
                p.hasZone = p.utc = true;
                return true;
            }
            // The zone is optional: its absence counts as success and leaves hasZone false.
            if (m_at == m_end || (*m_at != '+' && *m_at != '-'))
                return true;
            const int sign = *m_at == '-' ? -1 : 1;
            ++m_at;
            int fields[3] = { 0, 0, 0 };
            for (int i = 0; i < 3; ++i) {
                // Only the hours are compulsory. Once a colon is taken, two digits must follow, so
                // "+05:" fails while "+05" stops at the break below.
                if (i > 0 && m_at < m_end && *m_at == ':')
                    ++m_at;
                else if (i > 0 && (m_at == m_end || *m_at < '0' || *m_at > '9'))
                    break;
                if (left() < 2 || (fields[i] = digits(m_at, 2)) < 0)
                    return false;
                // Minutes and seconds past 59 are no offset ("+05:60" is not "+06:00").
                if (i > 0 && fields[i] > 59)
                    return false;
                m_at += 2;
            }
            p.hasZone = true;
            // The sign covers the whole sum: "-03:30" gives -(3 * 3600 + 30 * 60) = -12600.
            p.offset = sign * (fields[0] * 3600 + fields[1] * 60 + fields[2]);
            return true;
        }

        // Matches only as the very last three characters, so the era must be read after everything
        // else.
        void era(Parts &p)
        {
            if (left() == 3 && m_at[0] == ' ' && m_at[1] == 'B' && m_at[2] == 'C') {
                p.bc = true;
                m_at += 3;
            }
        }

        bool separator()
        {
            if (m_at < m_end && (*m_at == ' ' || *m_at == 'T')) {
                ++m_at;
                return true;
            }
            return false;
        }

    private:
        qsizetype left() const { return m_end - m_at; }

        const char *m_at;
        const char *m_end;
    };

    // Reads the whole text in the form of its type; false when anything is left over.
    bool split(const char *s, int len, int type, Parts &p)
    {
        Reader r(s, len);
        switch (type) {
        case ftDate:
            if (!r.date(p))
                return false;
            // The era is optional and reports nothing; a wrong ending is caught by atEnd.
            r.era(p);
            return r.atEnd();
        case ftTime:
            return r.time(p) && r.zone(p) && r.atEnd();
        case ftDateTime:
            // The era comes after the zone, as in "0044-03-15 12:00:00+00 BC".
            if (!r.date(p) || !r.separator() || !r.time(p) || !r.zone(p))
                return false;
            r.era(p);
            return r.atEnd();
        default:
            return false;
        }
    }

    // Qt counts years before the era from -1; a stored "0044-03-15 BC" is year -44.
    QDate dateOf(const Parts &p)
    {
        // There is no year 0 in QDate's calendar; the null date makes the callers treat the text
        // as no date.
        if (p.year == 0)
            return QDate();
        return QDate(p.bc ? -p.year : p.year, p.month, p.day);
    }

    QTime timeOf(const Parts &p)
    {
        return QTime(p.hour, p.minute, p.second, p.msec);
    }

    QVariant dateTimeOf(const Parts &p)
    {
        const QDate d = dateOf(p);
        const QTime t = timeOf(p);
        // Both halves are tested first because QDateTime replaces an invalid time with midnight,
        // which would turn 24:00:00 into the start of the same day.
        if (!d.isValid() || !t.isValid())
            return QVariant();
        if (p.utc)
            return QDateTime(d, t, Qt::UTC);
        if (p.hasZone) {
            // PostgreSQL writes offsets up to 15:59, Qt holds 14 hours: beyond, the text stays.
            const QTimeZone zone(p.offset);
            return zone.isValid() ? QVariant(QDateTime(d, t, zone)) : QVariant();
        }
        // A wall time that the local zone skips (the spring-forward hour) is no local time at
        // all; it keeps its fields as a UTC time rather than becoming invalid.
        QDateTime dt(d, t);
        return dt.isValid() ? QVariant(dt) : QVariant(QDateTime(d, t, Qt::UTC));
    }

    // Fills the field from its right end, with leading zeros, then moves the caller's pointer past
    // it. Digits beyond the width are dropped, so the width must suit the value.
    void putDigits(char *&at, int value, int width)
    {
        for (int i = width - 1; i >= 0; --i) {
            at[i] = char('0' + value % 10);
            value /= 10;
        }
        at += width;
    }

    // "yyyy-MM-dd" of the year's absolute value; true when the year is before the era.
    bool putDate(char *&at, const QDate &d)
    {
        int y = 0, m = 0, day = 0;
        d.getDate(&y, &m, &day);
        const int year = qAbs(y);
        // Years take at least four digits and widen to five or six as needed.
        putDigits(at, year, year > 99999 ? 6 : year > 9999 ? 5 : 4);
        *at++ = '-';
        putDigits(at, m, 2);
        *at++ = '-';
        putDigits(at, day, 2);
        return y < 0;
    }

    void putTime(char *&at, const QTime &t)
    {
        putDigits(at, t.hour(), 2);
        *at++ = ':';
        putDigits(at, t.minute(), 2);
        *at++ = ':';
        putDigits(at, t.second(), 2);
        if (t.msec()) {
            *at++ = '.';
            putDigits(at, t.msec(), 3);
        }
    }

    void putZone(char *&at, const QDateTime &dt)
    {
        if (dt.timeSpec() == Qt::LocalTime)
            return; // a time without a zone, as the database holds it
        if (dt.timeSpec() == Qt::UTC) {
            *at++ = 'Z';
            return;
        }
        const int offset = dt.offsetFromUtc();
        // The absolute value is taken before dividing so that both fields are positive: -12600
        // gives 210 minutes, written "-03:30".
        const int minutes = qAbs(offset) / 60;
        *at++ = offset < 0 ? '-' : '+';
        putDigits(at, minutes / 60, 2);
        *at++ = ':';
        putDigits(at, minutes % 60, 2);
    }

} // namespace

QVariant parse(const char *s, int len, int type)
{
    Parts p;
    QVariant result;
    if (split(s, len, type, p)) {
        switch (type) {
        case ftDate:
            if (const QDate d = dateOf(p); d.isValid())
                result = d;
            break;
        case ftTime:
            if (const QTime t = timeOf(p); t.isValid())
                result = t;
            break;
        // Only ftDateTime gets here, since split refuses other types.
        default:
            result = dateTimeOf(p);
            break;
        }
    } else if (type == ftDate || type == ftDateTime) {
        // A date with a time in a date column, or a date alone in a date-time column.
        Reader r(s, len);
        Parts d;
        if (r.date(d)) {
            r.era(d);
            const QDate date = dateOf(d);
            if (date.isValid() && type == ftDate && r.separator())
                result = date;
            else if (date.isValid() && type == ftDateTime && r.atEnd())
                result = date.startOfDay();
        }
    }
    // Whatever could not be read as a valid value is kept as its text, so nothing stored is lost.
    return result.isValid() ? result : QVariant(QString::fromUtf8(s, len));
}

namespace {
    // The proleptic Gregorian calendar's days, as QDate has them, without its calendar lookup.
    bool isDay(const Parts &p)
    {
        static constexpr int kDays[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        // The month is checked before it indexes the table. February counts 29 days there, and the
        // last line takes the 29th away outside leap years.
        if (p.year == 0 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > kDays[p.month - 1])
            return false;
        // Before the era Qt's year -1 is the leap year 1 BC, as the astronomical year 0.
        const int y = p.bc ? 1 - p.year : p.year;
        // For 5 BC y is -4, which divides by 4, so it is a leap year.
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return p.month != 2 || p.day < 29 || leap;
    }

    bool isTimeOfDay(const Parts &p)
    {
        // No lower bounds are needed, as digits never lets a negative field through split.
        return p.hour < 24 && p.minute < 60 && p.second < 60;
    }

    bool isStoredForm(const char *s, int len, int type)
    {
        Parts p;
        // A time has no day to check and a date no time, so each type skips the test that does not
        // concern it.
        return split(s, len, type, p) && (type == ftTime || isDay(p))
            && (type == ftDate || isTimeOfDay(p));
    }
} // namespace

bool isoText(const char *s, int len, int type, QString &out)
{
    if (!isStoredForm(s, len, type))
        return false;
    // Every accepted form is plain ASCII, so Latin-1 decoding is exact. On failure out is left
    // untouched.
    out = QString::fromLatin1(s, len);
    // The separator follows the ten characters of the date, hence index 10.
    if (type == ftDateTime)
        out[10] = u'T';
    return true;
}

// Avoids a copy when the text already has the wanted form. The view then points into s, otherwise
// into scratch, so both must stay alive and unchanged while out is used.
bool isoText(const char *s, int len, int type, QByteArrayView &out, QByteArray &scratch)
{
    if (!isStoredForm(s, len, type))
        return false;
    if (type != ftDateTime || s[10] == 'T') {
        out = QByteArrayView(s, len);
        return true;
    }
    scratch.resize(len);
    std::memcpy(scratch.data(), s, size_t(len));
    scratch[10] = 'T';
    out = scratch;
    return true;
}

// Writes 23 characters for a date-time or 12 for a time, without a terminator, and returns that
// count, or 0 with nothing written. The layout has no place for an era, so BC dates are refused; a
// zone is accepted but not written.
int fixedText(const char *s, int len, int type, char *out)
{
    Parts p;
    if ((type != ftTime && type != ftDateTime) || !split(s, len, type, p) || p.bc || !isTimeOfDay(p)
        || (type == ftDateTime && !isDay(p)))
        return 0;
    char *at = out;
    if (type == ftDateTime) {
        putDigits(at, p.year, 4);
        *at++ = '-';
        putDigits(at, p.month, 2);
        *at++ = '-';
        putDigits(at, p.day, 2);
        *at++ = ' ';
    }
    putDigits(at, p.hour, 2);
    *at++ = ':';
    putDigits(at, p.minute, 2);
    *at++ = ':';
    putDigits(at, p.second, 2);
    *at++ = '.';
    putDigits(at, p.msec, 3);
    return int(at - out);
}

QString valueText(const QVariant &value)
{
    // The longest text takes 34 characters: 12 for a date with a six-digit year, 1 for the T, 12
    // for the time, 6 for the offset and 3 for the era.
    char buf[48];
    char *at = buf;
    bool bc = false;
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (!d.isValid())
            return QString();
        bc = putDate(at, d);
        break;
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        if (!t.isValid())
            return QString();
        putTime(at, t);
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return QString();
        bc = putDate(at, dt.date());
        *at++ = 'T';
        putTime(at, dt.time());
        putZone(at, dt);
        break;
    }
    // Texts that parse kept as strings pass through here unchanged.
    default:
        return value.toString();
    }
    // The era goes last, after any zone, which is where split looks for it.
    if (bc) {
        std::memcpy(at, " BC", 3);
        at += 3;
    }
    return QString::fromLatin1(buf, at - buf);
}

} // namespace DateText
