/*
 * Turns field values into the text shown to a user, with an optional mask for numbers and dates
 * and a pair of texts for booleans. displayText picks the path by the field's declared type,
 * formatValue by what the value itself holds. A number becomes a Decimal, its mask is split into
 * sign groups, the chosen group is parsed into items, and renderNumber walks those items. Date
 * masks are read and written in a single pass by formatDateTime. The functions share no state, so
 * a mask is parsed again on each call.
 */
#include "fieldformat.h"

#include "base/numbertext.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// A decimal number as digits: value = 0.digits × 10^point (digits without leading or trailing
// zeros; empty for zero). Masks round on these digits, not on the binary value, so 2.675 shows
// as 2.68 the way a spreadsheet shows it.
struct Decimal
{
    // The sign is kept apart from the digits, so rounding works on the magnitude alone. 1234.56 is
    // digits "123456" with point 4; 0.05 is digits "5" with point -1.
    bool negative = false;
    QByteArray digits;
    int point = 0;

    bool isZero() const { return digits.isEmpty(); }

    // Restores the form the other methods rely on. Each leading zero removed lowers point by one,
    // while trailing zeros go without touching it: "001250" with point 4 becomes "125" with point
    // 2, still 12.5. Zero ends with no digits, point 0 and no minus sign, so isZero needs to look
    // at the digits alone.
    void normalize()
    {
        qsizetype lead = 0;
        while (lead < digits.size() && digits.at(lead) == '0')
            ++lead;
        digits.remove(0, lead);
        point -= int(lead);
        while (!digits.isEmpty() && digits.endsWith('0'))
            digits.chop(1);
        if (digits.isEmpty()) {
            point = 0;
            negative = false;
        }
    }

    // Keeps `keep` leading digits, rounding half away from zero.
    void roundToDigits(int keep)
    {
        if (keep >= digits.size())
            return;
        // A negative count means the first digit lies at least one place below the rounding digit,
        // so the value is under a tenth of the last place kept and rounds to zero: 0.004 at no
        // decimals gives keep -2.
        if (keep < 0) {
            digits.clear();
            normalize();
            return;
        }
        // keep may be 0 here: 0.6 at no decimals has point 0, its first digit decides, and the
        // carry below turns the empty digits into "1" with point 1.
        const bool up = digits.at(keep) >= '5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits.at(i) == '9')
                digits[i--] = '0';
            if (i >= 0) {
                digits[i] = char(digits.at(i) + 1);
            } else {
                // The carry ran through every kept digit, so the number grows by one place: 9.996
                // at two decimals goes from "999" to "000" to "1000" with point 2, which normalize
                // shortens to "1", that is 10.
                digits.prepend('1');
                ++point;
            }
        }
        normalize();
    }

    // point counts the digits before the decimal point, so adding the decimals gives the digits to
    // keep. For values below 0.1 point is negative and the sum may be too.
    void roundToDecimals(int decimals) { roundToDigits(point + decimals); }

    // The digit at a place: 0 is the units, 1 the tens, -1 the tenths.
    char digitAt(int place) const
    {
        // Places outside the stored digits read as '0', which lets callers ask for more places
        // than the number has. In 0.05 (point -1) place -1 gives index -1 and so '0', place -2
        // gives index 0 and so '5'.
        const int i = point - 1 - place;
        return i >= 0 && i < digits.size() ? digits.at(i) : '0';
    }
};

Decimal fromInteger(qlonglong v)
{
    Decimal d;
    d.negative = v < 0;
    // Through the unsigned magnitude: -INT64_MIN does not fit a qlonglong.
    const qulonglong magnitude = d.negative ? 0 - qulonglong(v) : qulonglong(v);
    d.digits = QByteArray::number(magnitude);
    d.point = int(d.digits.size());
    d.normalize();
    return d;
}

// Needs a finite value, which toDecimal checks first: the text of an infinity or NaN has no
// exponent to split at.
Decimal fromDouble(double v)
{
    // 15 significant digits first, as the value is shown without a mask.
    Decimal d;
    d.negative = v < 0;
    const QByteArray e = QByteArray::number(std::fabs(v), 'e', 14); // d.dddddddddddddde±x
    const qsizetype ePos = e.indexOf('e');
    // Drops the point after the first digit. The exponent counts from that digit, hence the + 1
    // for point: 2.675 prints as 2.67500000000000e+00 and becomes "2675" with point 1.
    d.digits = e.left(1) + e.mid(2, ePos - 2);
    d.point = e.mid(ePos + 1).toInt() + 1;
    d.normalize();
    return d;
}

// Decimal digits as text ("-1234.5600", "1.5e3"); false when it is no number.
bool fromText(const QString &text, Decimal &d)
{
    // The whole trimmed text must be a number, with ASCII digits and '.' as the decimal point in
    // any locale. "5." and ".5" pass; a lone sign or point does not. d is overwritten even when
    // the answer is false, so callers must not use it then.
    const QString t = text.trimmed();
    qsizetype i = 0;
    d = Decimal();
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        d.negative = t.at(i++) == u'-';
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            d.digits.append(char(c.unicode()));
            if (!seenPoint)
                ++d.point;
            anyDigit = true;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        bool ok = false;
        const int exponent = t.mid(i + 1).toInt(&ok);
        // The limit keeps point within a range an int holds, and bounds the text too, since
        // renderNumber writes one character for each integer place.
        if (!ok || std::abs(exponent) > 100000)
            return false;
        d.point += exponent;
        i = t.size();
    }
    if (i != t.size())
        return false;
    d.normalize();
    return true;
}

// Bool is left out on purpose of the callers' order: they test it separately, to show it as a pair
// of texts and not as 0 or 1.
bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

// The number a value holds; false for anything else.
bool toDecimal(const QVariant &v, Decimal &d, bool &nonFinite)
{
    // Tells the two failures apart for formatNumber: an infinity or NaN goes to the general number
    // text, anything else that is no number is shown as its own text.
    nonFinite = false;
    const int id = v.typeId();
    if (isIntegerType(id)) {
        // Unsigned 64-bit values take their own path because those above the largest qlonglong
        // would turn negative in fromInteger.
        if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
            d = Decimal();
            d.digits = QByteArray::number(v.toULongLong());
            d.point = int(d.digits.size());
            d.normalize();
        } else {
            d = fromInteger(v.toLongLong());
        }
        return true;
    }
    if (isFloatType(id)) {
        const double x = v.toDouble();
        if (!std::isfinite(x)) {
            nonFinite = true;
            return false;
        }
        d = fromDouble(x);
        return true;
    }
    if (id == QMetaType::QString)
        return fromText(v.toString(), d);
    return false;
}

// ---- numeric masks

// One group of a numeric mask, read once.
struct NumberMask
{
    enum Kind { Literal, IntDigit, Point, FracDigit, Exponent };
    struct Item
    {
        Kind kind;
        QString text; // Literal: the text; Exponent: "E" or "e"
        bool alwaysSign = false; // Exponent: "E+"
        int expDigits = 0; // Exponent: minimum digits
    };
    // In mask order, because literals may stand between placeholders. The counts below summarise
    // the same items, so renderNumber can round and pad before it walks them.
    QList<Item> items;
    int intPlaces = 0;
    int intMinDigits = 0; // from the first "0" of the integer part on
    int fracPlaces = 0;
    int fracMinDigits = 0; // up to the last "0" of the fraction
    bool thousands = false;
    bool scientific = false;
};

// Reads one group, already split at the semicolons, from left to right. "#,##0.0#" gives four
// integer places with at least one digit, two fraction places with at least one digit, and
// thousands separators. Characters with no meaning at their position become literals, and
// neighbouring literals are joined into one item.
NumberMask parseNumberMask(const QString &mask)
{
    NumberMask m;
    bool afterPoint = false;
    bool inExponent = false;
    int firstZero = -1;
    auto literal = [&m](const QString &text) {
        if (!m.items.isEmpty() && m.items.last().kind == NumberMask::Literal)
            m.items.last().text += text;
        else
            m.items.append(NumberMask::Item { NumberMask::Literal, text });
    };
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'\'' || c == u'"') {
            // A quote that is never closed takes the rest of the mask as literal text.
            const qsizetype end = mask.indexOf(c, i + 1);
            literal(mask.mid(i + 1, (end < 0 ? mask.size() : end) - i - 1));
            i = end < 0 ? mask.size() : end;
            continue;
        }
        // Zeros following "E+" or "E-" set the minimum width of the exponent and make no item of
        // their own.
        if (inExponent && c == u'0') {
            ++m.items.last().expDigits;
            continue;
        }
        inExponent = false;
        if (c == u'0' || c == u'#') {
            if (m.scientific) {
                literal(QString(c)); // past the exponent
            } else if (afterPoint) {
                ++m.fracPlaces;
                if (c == u'0')
                    m.fracMinDigits = m.fracPlaces;
                m.items.append(NumberMask::Item { NumberMask::FracDigit, {} });
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = m.intPlaces;
                ++m.intPlaces;
                m.items.append(NumberMask::Item { NumberMask::IntDigit, {} });
            }
        } else if (c == u'.' && !afterPoint && !m.scientific) {
            afterPoint = true;
            m.items.append(NumberMask::Item { NumberMask::Point, {} });
        } else if (c == u',' && !m.scientific) {
            // A comma is a switch, not a position: it may stand anywhere before the exponent and
            // is not printed where it stands. Separators are placed by the count of digits in
            // IntegerDigits::from.
            m.thousands = true;
        } else if ((c == u'E' || c == u'e') && !m.scientific && i + 1 < mask.size()
            && (mask.at(i + 1) == u'+' || mask.at(i + 1) == u'-')) {
            m.scientific = true;
            inExponent = true;
            m.items.append(
                NumberMask::Item { NumberMask::Exponent, QString(c), mask.at(i + 1) == u'+', 0 });
            ++i;
        } else {
            literal(QString(c));
        }
    }
    // Every place from the first "0" rightwards is mandatory, even a "#" after it: "#,##0" has
    // firstZero 3 of 4 places and needs one digit, "0#" needs two.
    m.intMinDigits = firstZero < 0 ? 0 : m.intPlaces - firstZero;
    // A fraction without integer places still needs a place for the integer digits.
    if (m.intPlaces == 0 && m.fracPlaces > 0) {
        // The added place goes behind any leading literal, so "$.00" shows 12.5 as "$12.50".
        // intMinDigits stays 0, so 0.5 shows as ".50" without a zero in front.
        qsizetype at = 0;
        while (at < m.items.size() && m.items.at(at).kind == NumberMask::Literal)
            ++at;
        m.items.insert(at, NumberMask::Item { NumberMask::IntDigit, {} });
        m.intPlaces = 1;
    }
    return m;
}

// The integer digits a group shows (most significant first), with their thousands separators.
struct IntegerDigits
{
    QString digits;
    bool thousands = false;
    int count() const { return int(digits.size()); }
    QString from(int first, int last) const // digits first..last and the separators after them
    {
        QString out;
        for (int q = first; q <= last; ++q) {
            out += digits.at(q);
            // Separators depend on the digits still to come in the whole number, not in this
            // range, so a number may be written piece by piece: in 1234567 the comma follows the
            // digits with 6 and 3 remaining.
            const int remaining = count() - 1 - q;
            if (thousands && remaining > 0 && remaining % 3 == 0)
                out += u',';
        }
        return out;
    }
};

// Writes the magnitude of d through one parsed group; the caller decides on the sign, since a
// negative group of its own replaces the minus. d is a copy, rounded here to the places the mask
// has.
QString renderNumber(const NumberMask &m, Decimal d, bool withSign)
{
    int exponent = 0;
    if (m.scientific) {
        const int intPlaces = qMax(1, m.intPlaces);
        // Rounding comes before the exponent is taken, because a carry can raise it. Under
        // "0.00E+00", 12345 rounds to "123" with point 5, giving exponent 4 and "1.23E+04"; 9.996
        // carries to 10 and gives "1.00E+01".
        d.roundToDigits(intPlaces + m.fracPlaces);
        if (!d.isZero())
            exponent = d.point - intPlaces;
        d.point -= exponent;
    } else {
        d.roundToDecimals(m.fracPlaces);
    }
    // A value that rounded away to nothing must not show as "-0.00".
    if (d.isZero())
        withSign = false;

    IntegerDigits ints;
    ints.thousands = m.thousands && !m.scientific;
    // Values below 1 yield no digit here; a zero in front of the point comes from the padding
    // below, if the mask asks for one.
    for (int place = qMax(d.point, 0) - 1; place >= 0; --place)
        ints.digits += QChar::fromLatin1(d.digitAt(place));
    const int minInt = m.scientific ? qMax(1, m.intMinDigits) : m.intMinDigits;
    if (ints.count() < minInt)
        ints.digits.prepend(QString(minInt - ints.count(), u'0'));
    QString frac;
    for (int j = 0; j < m.fracPlaces; ++j)
        frac += QChar::fromLatin1(d.digitAt(-1 - j));
    // Zeros at the end are dropped down to the last mandatory place: under "0.0##", 1.5 has the
    // fraction "500" and shows "1.5".
    int shownFrac = m.fracPlaces;
    while (shownFrac > m.fracMinDigits && frac.at(shownFrac - 1) == u'0')
        --shownFrac;

    QString out;
    // The minus goes ahead of leading literals, so "$0.00" shows -5 as "-$5.00".
    if (withSign)
        out += u'-';
    int intPlace = 0;
    int fracPlace = 0;
    for (const NumberMask::Item &item : m.items) {
        switch (item.kind) {
        case NumberMask::Literal:
            out += item.text;
            break;
        case NumberMask::IntDigit: {
            // Placeholders stand for the lowest digits; the first one takes every digit above.
            const int p = ints.count() - m.intPlaces + intPlace;
            // Digits are matched to places from the right. With 12345 under "00-00" the first
            // place has p = 5 - 4 + 0 = 1 and writes digits 0 to 1, the others one digit each:
            // "123-45". With 7 under "#,##0" p is negative for the first three places, which write
            // nothing.
            if (p >= 0)
                out += ints.from(intPlace == 0 ? 0 : p, p);
            ++intPlace;
            break;
        }
        case NumberMask::Point:
            // The point goes with the fraction: 3 under "0.##" shows "3", not "3.".
            if (shownFrac > 0)
                out += u'.';
            break;
        case NumberMask::FracDigit:
            if (fracPlace < shownFrac)
                out += frac.at(fracPlace);
            ++fracPlace;
            break;
        case NumberMask::Exponent: {
            out += item.text;
            // A negative exponent shows its minus under "E-" and "E+" alike; the two differ only
            // in whether a plus is written for the rest, zero included.
            if (exponent < 0)
                out += u'-';
            else if (item.alwaysSign)
                out += u'+';
            QString e = QString::number(std::abs(exponent));
            if (e.size() < item.expDigits)
                e.prepend(QString(item.expDigits - e.size(), u'0'));
            out += e;
            break;
        }
        }
    }
    return out;
}

// Splits at semicolons outside quotes. The quotes stay in the group text, because parseNumberMask
// needs them to recognise literals. The result has at least one group, an empty one for an empty
// mask.
QStringList maskGroups(const QString &mask)
{
    QStringList groups;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            groups.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    groups.append(current);
    return groups;
}

QString defaultNumberText(const QVariant &v)
{
    if (isFloatType(v.typeId()))
        return NumberText::general(v.toDouble());
    return v.toString(); // integers in full, decimal text as it is
}

// ---- date masks

bool maskHasAmPm(const QString &mask)
{
    // The hour usually stands before the marker, so the mask is searched as a whole before any
    // hour is written.
    const QString upper = mask.toUpper();
    return upper.contains(QLatin1String("AMPM")) || upper.contains(QLatin1String("AM/PM"))
        || upper.contains(QLatin1String("A/P"));
}

// width is a minimum: 7 at width 2 gives "07", while 12 at width 1 stays "12". Single-letter date
// tokens rely on this.
QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

// An invalid part is left out together with the T, so a time alone gives just the time and two
// invalid parts give an empty text.
QString isoDateTime(const QDate &date, const QTime &time)
{
    QString out;
    if (date.isValid())
        out = date.toString(Qt::ISODate);
    if (time.isValid()) {
        if (!out.isEmpty())
            out += u'T';
        out += time.toString(QStringLiteral("HH:mm:ss"));
    }
    return out;
}

bool isBinaryType(int type)
{
    switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
        return true;
    default:
        return false;
    }
}

// The default branch serves ftBlob and any type that isBinaryType does not know; plainText passes
// ftBlob for bytes that come without a field type.
QString binaryText(int type)
{
    switch (type) {
    case ftBytes:
        return QStringLiteral("(Bytes)");
    case ftVarBytes:
        return QStringLiteral("(VarBytes)");
    case ftGraphic:
        return QStringLiteral("(Graphic)");
    case ftParadoxOle:
    case ftDBaseOle:
        return QStringLiteral("(OLE)");
    case ftTypedBinary:
        return QStringLiteral("(TypedBinary)");
    default:
        return QStringLiteral("(Blob)");
    }
}

bool isNumericType(int type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

// Qt's ISO texts go through a printf a part, a good share of a long report's time; the
// common cases are written by hand, giving the same text.
void putDigits(char16_t *&at, int value, int width)
{
    // Fills from the right and then moves the caller's pointer past the digits. A value with more
    // digits than width would lose its leading ones, so callers check the range first.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        at[i] = char16_t(u'0' + value % 10);
    at += width;
}

bool putIsoDate(char16_t *&at, const QDate &d)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // Four digits hold just these years. The check comes before the first write, so on false the
    // pointer has not moved and the caller falls back to Qt's text.
    if (y < 1 || y > 9999)
        return false;
    putDigits(at, y, 4);
    *at++ = u'-';
    putDigits(at, m, 2);
    *at++ = u'-';
    putDigits(at, day, 2);
    return true;
}

void putIsoTime(char16_t *&at, const QTime &t)
{
    putDigits(at, t.hour(), 2);
    *at++ = u':';
    putDigits(at, t.minute(), 2);
    *at++ = u':';
    putDigits(at, t.second(), 2);
}

QString dateText(const QDate &d)
{
    // Sized exactly for yyyy-mm-dd. The buffer has no terminator; the string is built from the
    // distance the pointer has moved.
    char16_t buf[10];
    char16_t *at = buf;
    if (!d.isValid() || !putIsoDate(at, d))
        return d.toString(Qt::ISODate);
    return QString(reinterpret_cast<const QChar *>(buf), at - buf);
}

QString timeText(const QTime &t)
{
    char16_t buf[8];
    char16_t *at = buf;
    if (!t.isValid())
        return t.toString(QStringLiteral("HH:mm:ss"));
    putIsoTime(at, t);
    return QString(reinterpret_cast<const QChar *>(buf), at - buf);
}

QString dateTimeText(const QDateTime &dt)
{
    // Only local times: Qt adds the offset of the others.
    char16_t buf[19];
    char16_t *at = buf;
    if (!dt.isValid() || dt.timeSpec() != Qt::LocalTime || !putIsoDate(at, dt.date()))
        return dt.toString(Qt::ISODate);
    *at++ = u'T';
    putIsoTime(at, dt.time());
    return QString(reinterpret_cast<const QChar *>(buf), at - buf);
}

// The value's default text, by what it holds.
QString plainText(const QVariant &v)
{
    // Chooses by the type stored in the value, with no field or mask at hand. Numbers and text
    // both go through the default branch, where text comes back unchanged.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return FieldFormat::booleanText(QString(), v.toBool());
    case QMetaType::QDate:
        return dateText(v.toDate());
    case QMetaType::QTime:
        return timeText(v.toTime());
    case QMetaType::QDateTime:
        return dateTimeText(v.toDateTime());
    case QMetaType::QByteArray:
        return binaryText(ftBlob);
    default:
        return defaultNumberText(v);
    }
}

// Splits a value into the two parts formatDateTime needs, filling in the missing one so that a
// mask may name either: a date gets midnight, a time gets the engine's day zero. On false both
// parts are left as they were.
bool dateParts(const QVariant &v, QDate &date, QTime &time)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        date = v.toDate();
        time = QTime(0, 0);
        return true;
    case QMetaType::QTime:
        date = QDate(1899, 12, 30); // day zero of the engine's date-time numbers
        time = v.toTime();
        return true;
    case QMetaType::QDateTime:
        date = v.toDateTime().date();
        time = v.toDateTime().time();
        return true;
    default:
        return false;
    }
}

} // namespace

namespace FieldFormat {

// A mask has up to three groups: positive, negative and zero. Under "0.00;(0.00);none", 3.5 shows
// "3.50", -3.5 shows "(3.50)" and 0 shows the third group. Missing or empty second and third
// groups fall back to the first, and an empty first group gives the default text whatever the
// others hold.
QString formatNumber(const QString &mask, const QVariant &number)
{
    if (number.isNull())
        return QString();
    if (mask.isEmpty())
        return defaultNumberText(number); // what an empty first group gives, without the decimal
    Decimal d;
    bool nonFinite = false;
    if (!toDecimal(number, d, nonFinite))
        return nonFinite ? NumberText::general(number.toDouble()) : number.toString();
    const QStringList groups = maskGroups(mask);
    const QString positive = groups.value(0);
    if (positive.isEmpty())
        return defaultNumberText(number);
    const QString negative = groups.value(1);
    const QString zero = groups.value(2);

    if (d.isZero())
        return renderNumber(parseNumberMask(zero.isEmpty() ? positive : zero), d, false);
    // With a group of its own a negative number gets no minus; that group's literals, such as
    // parentheses, mark the sign.
    const bool ownNegative = d.negative && !negative.isEmpty();
    const NumberMask m = parseNumberMask(ownNegative ? negative : positive);
    // Whether the zero group applies depends on the rounded value, and the places to round to
    // depend on the group chosen by sign. So -0.001 under "0.00;(0.00);none" picks the second
    // group, rounds to zero and moves to the third.
    Decimal rounded = d;
    if (m.scientific)
        rounded.roundToDigits(qMax(1, m.intPlaces) + m.fracPlaces);
    else
        rounded.roundToDecimals(m.fracPlaces);
    if (rounded.isZero())
        return renderNumber(parseNumberMask(zero.isEmpty() ? positive : zero), rounded, false);
    return renderNumber(m, d, d.negative && !ownNegative);
}

// Walks the mask once, case-insensitively, writing each token as it is met. Text in quotes and
// characters that are no token are copied. An invalid time counts as midnight.
QString formatDateTime(const QString &mask, const QDate &date, const QTime &time)
{
    if (mask.isEmpty())
        return isoDateTime(date, time);
    // The C locale gives English day and month names whatever the user's locale is.
    const QLocale english = QLocale::c();
    const bool twelveHours = maskHasAmPm(mask);
    const QTime t = time.isValid() ? time : QTime(0, 0);
    QString out;
    QChar lastLetter; // "m" right after an hour is minutes
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype end = mask.indexOf(c, i + 1);
            out += mask.mid(i + 1, (end < 0 ? mask.size() : end) - i - 1);
            i = end < 0 ? mask.size() : end + 1;
            continue;
        }
        const QString rest = mask.mid(i).toUpper();
        // The markers are tested before single letters, since the M in them would otherwise be
        // read as a month.
        if (rest.startsWith(QLatin1String("AMPM"))) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        if (rest.startsWith(QLatin1String("AM/PM"))) {
            // Copies the mask's own letters and so keeps their case: "am/pm" gives "am" or "pm".
            out += mask.mid(i + (t.hour() < 12 ? 0 : 3), 2);
            i += 5;
            continue;
        }
        if (rest.startsWith(QLatin1String("A/P"))) {
            out += mask.at(i + (t.hour() < 12 ? 0 : 2));
            i += 3;
            continue;
        }
        const QChar letter = c.toUpper();
        qsizetype n = 1;
        // n is both the letters consumed and the basis for the width. The cases below cap it, and
        // letters beyond the cap start a new token.
        while (i + n < mask.size() && mask.at(i + n).toUpper() == letter)
            ++n;
        bool token = true;
        switch (letter.unicode()) {
        case 'D':
            n = qMin<qsizetype>(n, 4);
            if (n <= 2)
                out += padded(date.day(), int(n));
            else
                out += english.dayName(
                    date.dayOfWeek(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'M':
            n = qMin<qsizetype>(n, 4);
            // Separators do not change lastLetter, so in "hh:mm" the M still follows the hour and
            // means minutes. In "yyyy-mm" it follows Y and means the month; three or more letters
            // are a month name even after an hour.
            if (lastLetter == u'H' && n <= 2)
                out += padded(t.minute(), int(n));
            else if (n <= 2)
                out += padded(date.month(), int(n));
            else
                out += english.monthName(
                    date.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'Y':
            n = qMin<qsizetype>(n, 4);
            out += n <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            break;
        case 'H': {
            n = qMin<qsizetype>(n, 2);
            int h = t.hour();
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHours)
                h = h % 12 == 0 ? 12 : h % 12;
            out += padded(h, int(n));
            break;
        }
        case 'N':
            n = qMin<qsizetype>(n, 2);
            out += padded(t.minute(), int(n));
            break;
        case 'S':
            n = qMin<qsizetype>(n, 2);
            out += padded(t.second(), int(n));
            break;
        case 'Z':
            // One letter writes the milliseconds without padding, three pad them: 7 shows as "7"
            // or "007".
            n = n >= 3 ? 3 : 1;
            out += padded(t.msec(), int(n));
            break;
        default:
            token = false;
            out += c;
            n = 1;
            break;
        }
        if (token)
            lastLetter = letter;
        i += n;
    }
    return out;
}

// displayValues holds the true text, a semicolon and the false text: "Yes;No". Without a semicolon
// the whole is the true text and false shows as empty. Further semicolons belong to the false
// text.
QString booleanText(const QString &displayValues, bool value)
{
    if (displayValues.isEmpty())
        return value ? QStringLiteral("True") : QStringLiteral("False");
    const qsizetype semicolon = displayValues.indexOf(u';');
    if (semicolon < 0)
        return value ? displayValues : QString();
    return value ? displayValues.left(semicolon) : displayValues.mid(semicolon + 1);
}

// For a value without a field: its stored type decides what the mask means, and for a boolean the
// mask is the pair of texts. Text is tried as a number and comes back unchanged if it is none.
QString formatValue(const QVariant &value, const QString &mask)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return booleanText(mask, value.toBool());
    QDate date;
    QTime time;
    if (dateParts(value, date, time)) {
        // Without a mask the original value is used, not its parts: dateParts gave a plain date a
        // midnight, which would otherwise show up as a time.
        if (mask.isEmpty())
            return plainText(value);
        return formatDateTime(mask, date, time);
    }
    if (isIntegerType(value.typeId()) || isFloatType(value.typeId())
        || value.typeId() == QMetaType::QString)
        return formatNumber(mask, value);
    return plainText(value);
}

// The field's declared type decides first, because the stored value may differ from it, such as a
// boolean kept as an integer or a number kept as text. A null shows as empty for any type.
QString displayText(const TDatasetField &field, const QVariant &value)
{
    if (value.isNull())
        return QString();
    const int type = field.def.type;
    if (type == ftBoolean) {
        const int id = value.typeId();
        if (id == QMetaType::Bool || isIntegerType(id) || isFloatType(id))
            return booleanText(field.displayValues, value.toBool());
        return value.toString();
    }
    if (isNumericType(type))
        return formatNumber(field.displayFormat, value);
    if (type == ftDate || type == ftTime || type == ftDateTime) {
        QDate date;
        QTime time;
        // A date field whose value is held as text has no parts to format, so it shows that text
        // even when a mask is set.
        if (field.displayFormat.isEmpty() || !dateParts(value, date, time))
            return plainText(value);
        return formatDateTime(field.displayFormat, date, time);
    }
    // Binary fields show the name of their type and not their content, whatever the value holds.
    if (isBinaryType(type))
        return binaryText(type);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return plainText(value);
}

} // namespace FieldFormat
