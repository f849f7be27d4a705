/*
 * Sorts a QVariant into one of the report language's kinds and builds conversion, equality and
 * ordering on that. kindOf decides for the other functions, so a type it does not name is handled
 * as a string throughout. No state is kept, and the conversions fall back to a fixed value instead
 * of reporting a failure.
 */
#include "exprvalue.h"

#include "dataview/fieldformat.h"

#include <cmath>

namespace ExprValue {

Kind kindOf(const QVariant &v)
{
    // A variant can carry a type and still be null, so this test has to come before the switch on
    // the type.
    if (v.isNull())
        return Kind::Null;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Float;
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QTime:
        return Kind::Time;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    default:
        return Kind::String;
    }
}

bool isNumber(const QVariant &v)
{
    const Kind k = kindOf(v);
    return k == Kind::Integer || k == Kind::Float;
}

QVariant fromField(const QVariant &v)
{
    switch (kindOf(v)) {
    case Kind::Integer:
        return QVariant(v.toLongLong());
    case Kind::Float:
        return QVariant(v.toDouble());
    case Kind::String:
        // The String kind also takes in types kindOf does not name, a byte array for one; these
        // become real QString text here.
        if (v.typeId() != QMetaType::QString)
            return QVariant(v.toString());
        return v;
    default:
        return v;
    }
}

double toNumber(const QVariant &v)
{
    switch (kindOf(v)) {
    case Kind::Integer:
        return double(v.toLongLong());
    case Kind::Float:
        return v.toDouble();
    case Kind::Boolean:
        return v.toBool() ? 1 : 0;
    case Kind::String: {
        bool ok = false;
        // Blanks around the number are dropped and the decimal sign is a point: " 12.5 " gives
        // 12.5, while "12,5" cannot be read and gives 0.
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    default:
        return 0;
    }
}

bool toBoolean(const QVariant &v)
{
    switch (kindOf(v)) {
    case Kind::Boolean:
        return v.toBool();
    case Kind::Integer:
    case Kind::Float:
        return toNumber(v) != 0;
    case Kind::String: {
        const QString s = v.toString().trimmed();
        // Only the word TRUE counts, in any case, so the text "1" is false although the integer 1
        // is true.
        return s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    }
    case Kind::Null:
        return false;
    default:
        return true;
    }
}

QString toText(const QVariant &v)
{
    return FieldFormat::formatValue(v, QString());
}

namespace {
    QDateTime asDateTime(const QVariant &v)
    {
        switch (kindOf(v)) {
        case Kind::Date:
            return v.toDate().startOfDay();
        case Kind::Time:
            // A bare time is put on one fixed day, so two times compare by the clock and a time
            // sorts before any date later than that day.
            return QDateTime(QDate(1899, 12, 30), v.toTime());
        default:
            return v.toDateTime();
        }
    }
    bool isTemporal(Kind k)
    {
        return k == Kind::Date || k == Kind::Time || k == Kind::DateTime;
    }
} // namespace

bool same(const QVariant &a, const QVariant &b)
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    // Nulls are settled first, because toNumber would make a null equal to 0.
    if (ka == Kind::Null || kb == Kind::Null)
        return ka == kb;
    // Two integers are compared as qint64, since a double cannot tell 9007199254740993 from
    // 9007199254740992. An integer 2 and a float 2.0 are the same.
    if (isNumber(a) && isNumber(b))
        return ka == Kind::Integer && kb == Kind::Integer ? a.toLongLong() == b.toLongLong()
                                                          : toNumber(a) == toNumber(b);
    // This is stricter than compare: a date and a datetime at its midnight compare as 0 but are
    // not the same here.
    if (ka != kb)
        return false;
    if (ka == Kind::String)
        return a.toString() == b.toString();
    return compare(a, b) == 0;
}

int compare(const QVariant &a, const QVariant &b)
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    // Null and Boolean count as numbers here, so null against 5 is 0 against 5 and gives -1. Two
    // nulls, or a number against a string, go on to the text comparison.
    if ((isNumber(a) || ka == Kind::Null || ka == Kind::Boolean)
        && (isNumber(b) || kb == Kind::Null || kb == Kind::Boolean)
        && !(ka == Kind::Null && kb == Kind::Null)) {
        if (ka == Kind::Integer && kb == Kind::Integer) {
            const qint64 x = a.toLongLong();
            const qint64 y = b.toLongLong();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const double x = toNumber(a);
        const double y = toNumber(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (isTemporal(ka) && isTemporal(kb)) {
        const QDateTime x = asDateTime(a);
        const QDateTime y = asDateTime(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return QString::compare(toText(a), toText(b));
}

} // namespace ExprValue
