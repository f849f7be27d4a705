/*
 * Translates column types between the general field definitions and those of dBase, FoxPro and
 * Paradox tables, and helps with the values that go into such columns. The from functions turn a
 * stored descriptor into a general field. The to functions choose a descriptor for a table level
 * and return nullopt where that level has no place for the type. The two directions do not mirror
 * each other exactly, since widths are clamped and older levels fall back to numbers or text. The
 * value helpers work on the digits themselves, so no decimal passes through a double.
 */
#include "fieldtypes.h"

#include "base/datetext.h"

#include <QDateTime>

namespace {

constexpr int kBlobLeader = 10; // bytes of a blob kept in the record itself
// Added to the size in toParadox and taken off again in fromParadox, so both must use the same
// number.
constexpr int kBlobPointer = 10;
// A decimal whose column declares neither digits nor decimals (PostgreSQL's numeric, SQLite's
// NUMERIC) gets as many decimals as a float's field.
constexpr int kUndeclaredDecimals = 6;

bool isBlob(quint8 type)
{
    return type == pxMemo || type == pxBinary || type == pxFmtMemo || type == pxOle
        || type == pxGraphic;
}

} // namespace

namespace TableFieldTypes {

TFieldDef fromDbase(const QString &name, char type, int length, int decimals)
{
    switch (type) {
    case 'C':
        return { name, ftString, length };
    case 'N':
        if (decimals == 0 && length <= 4)
            return { name, ftSmallint, 0 };
        // Eleven characters are a sign and ten digits, the width toDbase gives an integer that is
        // not wide.
        if (decimals == 0 && length <= 11)
            return { name, ftInteger, 0 };
        // Up to 20 characters a whole number is a 64-bit integer, beyond a double's 53 bits.
        if (decimals == 0 && length <= 20)
            return { name, ftInteger, 0, TFieldDef::kWideInteger };
        // A decimal of the field's digits, which a double would round past 15 of them: the
        // point takes a character, a positive value's sign none.
        return { name, ftBCD, decimals, decimals > 0 ? length - 1 : length };
    case 'F':
        return { name, ftFloat, 0 };
    case 'D':
        return { name, ftDate, 0 };
    case 'L':
        return { name, ftBoolean, 0 };
    case 'M':
        return { name, ftMemo, 0 };
    case 'B':
        return { name, ftBlob, 0 };
    case 'G':
        return { name, ftDBaseOle, 0 };
    default:
        return { name, ftUnknown, 0 };
    }
}

// The same letter can mean different things in the two families: 'B' is a float here but a blob in
// fromDbase, so the caller must know which kind of table it reads. Letters not listed here, such
// as 'N' and 'D', are handed to fromDbase.
TFieldDef fromFoxPro(const QString &name, char type, int length, int decimals, quint8 flags)
{
    const bool binary = flags & 0x04;
    switch (type) {
    case 'C':
        return binary ? TFieldDef { name, ftBytes, length } : TFieldDef { name, ftString, length };
    case 'M':
        return { name, binary ? ftBlob : ftMemo, 0 };
    case 'W':
        return { name, ftBlob, 0 };
    case 'P':
        return { name, ftGraphic, 0 };
    case 'I':
        // Both bits must be set for an autoincrement field; 0x04 alone leaves a plain integer.
        return { name, (flags & 0x0C) == 0x0C ? ftAutoInc : ftInteger, 0 };
    case 'B':
        return { name, ftFloat, 0 };
    case 'Y':
        return { name, ftCurrency, 0 };
    case 'T':
        return { name, ftDateTime, 0 };
    case 'V':
        return { name, binary ? ftVarBytes : ftString, length };
    case 'Q':
        return { name, ftVarBytes, length };
    default:
        return fromDbase(name, type, length, decimals);
    }
}

// An unknown type gives nullopt, where fromDbase gives a field of type ftUnknown instead.
std::optional<TFieldDef> fromParadox(const QString &name, quint8 type, int size)
{
    switch (type) {
    case pxAlpha:
        return TFieldDef { name, ftString, size };
    case pxDate:
        return TFieldDef { name, ftDate, 0 };
    case pxShort:
        return TFieldDef { name, ftSmallint, 0 };
    case pxLong:
        return TFieldDef { name, ftInteger, 0 };
    case pxMoney:
        return TFieldDef { name, ftCurrency, 0 };
    case pxNumber:
        return TFieldDef { name, ftFloat, 0 };
    case pxLogical:
        return TFieldDef { name, ftBoolean, 0 };
    case pxMemo:
        // The stored size counts the pointer too, so a size of 20 means 10 bytes of data kept in
        // the record.
        return TFieldDef { name, ftMemo, size - kBlobPointer };
    case pxBinary:
        return TFieldDef { name, ftBlob, size - kBlobPointer };
    case pxFmtMemo:
        return TFieldDef { name, ftFmtMemo, size - kBlobPointer };
    case pxOle:
        return TFieldDef { name, ftParadoxOle, size - kBlobPointer };
    case pxGraphic:
        return TFieldDef { name, ftGraphic, size - kBlobPointer };
    case pxTime:
        return TFieldDef { name, ftTime, 0 };
    case pxTimestamp:
        return TFieldDef { name, ftDateTime, 0 };
    case pxAutoInc:
        return TFieldDef { name, ftAutoInc, 0 };
    case pxBcd:
        return TFieldDef { name, ftBCD, size };
    case pxBytes:
        return TFieldDef { name, ftBytes, size };
    default:
        return std::nullopt;
    }
}

// Binary and OLE fields need level 5 or 25; at other levels they give nullopt, as unknown types do
// at every level.
std::optional<DbfFieldDescriptor> toDbase(const TFieldDef &field, int level)
{
    const bool binaries = level == 5 || level == 25;
    switch (field.type) {
    case ftString:
        // A string without a declared size gets the full 254 characters, and a longer one is cut
        // down to that.
        return DbfFieldDescriptor { 'C', field.size <= 0 ? 254 : qMin(field.size, 254), 0 };
    case ftSmallint:
    case ftWord:
        return DbfFieldDescriptor { 'N', 6, 0 };
    case ftInteger:
    case ftAutoInc:
        // A sign and 19 digits hold every 64-bit value.
        return DbfFieldDescriptor { 'N', field.isWideInteger() ? 20 : 11, 0 };
    case ftBoolean:
        return DbfFieldDescriptor { 'L', 1, 0 };
    case ftFloat:
        return DbfFieldDescriptor { 'N', 20, 6 };
    case ftCurrency:
        return DbfFieldDescriptor { 'N', 20, 4 };
    case ftBCD: {
        // The declared digits, a sign and the point; 20 characters where none are declared, and
        // the decimals of a float where the decimals are not declared either.
        if (field.precision <= 0 && field.size <= 0)
            return DbfFieldDescriptor { 'N', 20, kUndeclaredDecimals };
        const int decimals = qBound(0, field.size, 15);
        if (field.precision <= 0)
            return DbfFieldDescriptor { 'N', 20, decimals };
        // Leaves at least one digit before the point. With precision 4 and 4 decimals this gives 5
        // digits and a width of 7, enough for "-0.1234".
        const int digits = qMax(field.precision, decimals + 1);
        // A field read as 10 characters with 2 decimals has precision 9 and comes out 11 wide,
        // because room for the sign is added here. Beyond 20 characters the width is cut while the
        // decimals stay.
        return DbfFieldDescriptor { 'N', qMin(20, digits + 1 + (decimals > 0 ? 1 : 0)), decimals };
    }
    case ftDate:
        return DbfFieldDescriptor { 'D', 8, 0 };
    case ftTime:
        // Times and timestamps become character fields here; timeFromText parses such text when
        // told which type it stands for.
        return DbfFieldDescriptor { 'C', 12, 0 };
    case ftDateTime:
        return DbfFieldDescriptor { 'C', 23, 0 };
    case ftMemo:
    case ftFmtMemo:
        return DbfFieldDescriptor { 'M', 10, 0 };
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftTypedBinary:
    case ftGraphic:
        if (binaries)
            return DbfFieldDescriptor { 'B', 10, 0 };
        return std::nullopt;
    case ftParadoxOle:
    case ftDBaseOle:
        if (binaries)
            return DbfFieldDescriptor { 'G', 10, 0 };
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Level 5 and up has the full set of types. Below it, integers and BCD become 8-byte numbers,
// while booleans, times and timestamps become text. Blobs need at least level 4.
std::optional<PxFieldDescriptor> toParadox(const TFieldDef &field, int level)
{
    const bool modern = level >= 5;
    const bool blobs = level >= 4;
    // The size is fixed at 20, leader plus pointer, whatever size the field declares.
    auto blob = [&](quint8 type) -> std::optional<PxFieldDescriptor> {
        if (!blobs)
            return std::nullopt;
        return PxFieldDescriptor { type, kBlobLeader + kBlobPointer };
    };
    switch (field.type) {
    case ftString:
        return PxFieldDescriptor { pxAlpha, field.size <= 0 ? 255 : qMin(field.size, 255) };
    case ftSmallint:
        return PxFieldDescriptor { pxShort, 2 };
    case ftInteger:
        // A 64-bit integer has every digit in a BCD field; a number holds 53 bits of it.
        if (field.isWideInteger())
            return modern ? PxFieldDescriptor { pxBcd, 0 } : PxFieldDescriptor { pxNumber, 8 };
        return modern ? PxFieldDescriptor { pxLong, 4 } : PxFieldDescriptor { pxNumber, 8 };
    case ftWord:
        return modern ? PxFieldDescriptor { pxLong, 4 } : PxFieldDescriptor { pxNumber, 8 };
    case ftAutoInc:
        return modern ? PxFieldDescriptor { pxAutoInc, 4 } : PxFieldDescriptor { pxNumber, 8 };
    case ftBoolean:
        return modern ? PxFieldDescriptor { pxLogical, 1 } : PxFieldDescriptor { pxAlpha, 5 };
    case ftFloat:
        return PxFieldDescriptor { pxNumber, 8 };
    case ftCurrency:
        return PxFieldDescriptor { pxMoney, 8 };
    case ftBCD: {
        // For BCD the descriptor's size holds the number of decimals, not a byte count;
        // paradoxLength allows for that.
        const int decimals = field.precision <= 0 && field.size <= 0 ? kUndeclaredDecimals
                                                                     : qBound(0, field.size, 32);
        return modern ? PxFieldDescriptor { pxBcd, decimals } : PxFieldDescriptor { pxNumber, 8 };
    }
    case ftDate:
        return PxFieldDescriptor { pxDate, 4 };
    case ftTime:
        return modern ? PxFieldDescriptor { pxTime, 4 } : PxFieldDescriptor { pxAlpha, 12 };
    case ftDateTime:
        return modern ? PxFieldDescriptor { pxTimestamp, 8 } : PxFieldDescriptor { pxAlpha, 23 };
    case ftBytes:
        if (modern)
            return PxFieldDescriptor { pxBytes, field.size <= 0 ? 255 : qMin(field.size, 255) };
        // Below level 5 bytes are stored as a blob, which in turn gives nullopt below level 4.
        return blob(pxBinary);
    case ftVarBytes:
    case ftBlob:
    case ftTypedBinary:
        return blob(pxBinary);
    case ftMemo:
        return blob(pxMemo);
    case ftFmtMemo:
        return blob(pxFmtMemo);
    case ftGraphic:
        return blob(pxGraphic);
    case ftParadoxOle:
    case ftDBaseOle:
        return blob(pxOle);
    default:
        return std::nullopt;
    }
}

// Only strings meant for a date, time or timestamp are parsed; any other value or type comes back
// unchanged.
QVariant timeFromText(const QVariant &value, int type)
{
    if (value.metaType().id() != QMetaType::QString
        || (type != ftDate && type != ftTime && type != ftDateTime))
        return value;
    const QByteArray text = value.toString().trimmed().toLatin1();
    return DateText::parse(text.constData(), int(text.size()), type);
}

// QDate has no year 0, so the years this finds are negative ones. Text, null and invalid dates
// give false, as does a bare time.
bool isBeforeYearOne(const QVariant &value)
{
    const int id = value.metaType().id();
    const QDate d = id == QMetaType::QDateTime ? value.toDateTime().date()
        : id == QMetaType::QDate               ? value.toDate()
                                               : QDate();
    return d.isValid() && d.year() < 1;
}

bool isDecimalText(const QVariant &value)
{
    // "^[+-]?[0-9]+(\\.[0-9]+)?$" after trimming, without a regular expression a value
    if (value.metaType().id() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    qsizetype i = 0, end = text.size();
    while (i < end && text.at(i).isSpace())
        ++i;
    while (end > i && text.at(end - 1).isSpace())
        --end;
    if (i < end && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    // Moves the shared position i past a run of digits and tells whether there was at least one.
    auto digits = [&] {
        const qsizetype from = i;
        while (i < end && text.at(i) >= u'0' && text.at(i) <= u'9')
            ++i;
        return i > from;
    };
    // Stricter than DecimalText::canonical: digits are required on both sides of a point, so ".5"
    // and "5." are refused.
    if (!digits())
        return false;
    if (i < end && text.at(i) == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    return i == end;
}

// Rounds on the digits, halves away from zero: "-2.5" to 0 decimals gives "-3". The text must
// already be a plain decimal and decimals must not be negative, as neither is checked. Text with
// few enough decimals is returned as it is, without zeros added.
QByteArray roundedDecimal(const QByteArray &text, int decimals)
{
    const qsizetype point = text.indexOf('.');
    if (point < 0 || text.size() - point - 1 <= decimals)
        return text;
    QByteArray kept = text.left(decimals > 0 ? point + 1 + decimals : point);
    // The length check above guarantees that this first dropped digit exists. It alone decides the
    // rounding. The loop then carries leftwards over the point: "1.995" to 2 decimals keeps
    // "1.99", turns both nines to 0 and the 1 to 2, giving "2.00".
    if (text.at(point + 1 + decimals) >= '5') {
        qsizetype i = kept.size() - 1;
        for (; i >= 0; --i) {
            char &c = kept[i];
            if (c == '.')
                continue;
            if (c < '0' || c > '9')
                break; // the sign
            if (c != '9') {
                ++c;
                break;
            }
            c = '0';
        }
        // The carry ran past the first digit, so a new 1 goes in front of it but behind a sign.
        // "-9.96" to 1 decimal becomes "-0.0" in the loop and "-10.0" here; without a sign i is -1
        // and the 1 goes to the start.
        if (i < 0 || kept.at(i) == '-' || kept.at(i) == '+')
            kept.insert(i + 1, '1');
    }
    // Tested after rounding, since a nonzero value can become zero: "-0.004" to 2 decimals ends as
    // "0.00".
    bool zero = true;
    for (const char c : kept)
        zero = zero && (c < '1' || c > '9');
    if (zero && kept.startsWith('-'))
        kept.remove(0, 1); // no "-0.00"
    return kept;
}

bool isParadoxBlob(quint8 type)
{
    return isBlob(type);
}

// The bytes a field takes in the record. A BCD field takes 17 however many decimals its size
// names; for other types the size is the length.
int paradoxLength(const PxFieldDescriptor &desc)
{
    if (desc.type == pxBcd)
        return 17;
    return desc.size;
}

} // namespace TableFieldTypes
