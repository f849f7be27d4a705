/*
 * Holds the table of functions that expressions can use and computes those that need only their
 * arguments and the current time. A name is looked up in the table, and the Id of the entry found
 * selects the branch that computes the value. Values travel as QVariant, with ExprValue telling
 * their kind and converting them. The aggregates are listed in the table but get no value here.
 */
#include "exprfunctions.h"

#include "dataview/fieldformat.h"
#include "exprvalue.h"

#include <algorithm>
#include <cmath>

namespace ExprFunctions {

using ExprValue::Kind;

// Built on first use and kept until the program ends, so references and pointers to its entries
// stay valid. In the second text of an entry, one letter follows the digit for each argument:
// "7SNN" for the three of COPY. The closing flag is true for the aggregates alone.
const QList<Function> &functions()
{
    static const QList<Function> kFunctions = {
        { Id::Date, { "DATE", "1", "DATE|Today's date" }, false },
        { Id::Time, { "TIME", "1", "TIME|The time of day" }, false },
        { Id::Int, { "INT", "2N", "INT(X)|The integer part of X" }, false },
        { Id::Frac, { "FRAC", "2N", "FRAC(X)|The fractional part of X" }, false },
        { Id::Sqrt, { "SQRT", "2N", "SQRT(X)|The square root of X" }, false },
        { Id::Sum, { "SUM", "3N", "SUM(X)|The sum of X over the records printed" }, true },
        { Id::Count, { "COUNT", "3", "COUNT|The number of records printed" }, true },
        { Id::Max, { "MAX", "3X", "MAX(X)|The highest value of X over the records printed" },
            true },
        { Id::Min, { "MIN", "3X", "MIN(X)|The lowest value of X over the records printed" },
            true },
        { Id::Average,
            { "AVERAGE", "3N", "AVERAGE(X)|The average of X over the records printed" }, true },
        { Id::If,
            { "IF", "5BXX",
                "IF(Condition, A, B)|A when the condition is true, otherwise B" },
            false },
        { Id::True, { "TRUE", "5", "TRUE|The Boolean value true" }, false },
        { Id::False, { "FALSE", "5", "FALSE|The Boolean value false" }, false },
        { Id::TypeOf,
            { "TYPEOF", "6X",
                "TYPEOF(X)|The type of X: STRING, INTEGER, FLOAT, BOOLEAN, DATE, TIME, DATETIME "
                "or NULL" },
            false },
        { Id::IsNull, { "ISNULL", "6X", "ISNULL(X)|True when X has no value" }, false },
        { Id::Str, { "STR", "7X", "STR(X)|X as text" }, false },
        { Id::Upper, { "UPPER", "7S", "UPPER(S)|S in upper case" }, false },
        { Id::Lower, { "LOWER", "7S", "LOWER(S)|S in lower case" }, false },
        { Id::Pretty,
            { "PRETTY", "7S", "PRETTY(S)|S with its first letter in upper case, the rest in lower" },
            false },
        { Id::Copy,
            { "COPY", "7SNN",
                "COPY(S, Start, Length)|Length characters of S from position Start (1 is the "
                "first)" },
            false },
        { Id::FormatNumeric,
            { "FORMATNUMERIC", "7SN", "FORMATNUMERIC(Mask, X)|The number X formatted by the mask" },
            false },
    };
    return kFunctions;
}

QList<TQRFunctionEntry> library()
{
    QList<TQRFunctionEntry> list;
    for (const Function &f : functions())
        list << f.entry;
    return list;
}

// Ignores case and returns a pointer into the shared table, which the caller must not delete, or
// nullptr for an unknown name.
const Function *find(const QString &name)
{
    for (const Function &f : functions()) {
        if (f.entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QString typeName(const QVariant &v)
{
    switch (ExprValue::kindOf(v)) {
    case Kind::Null:
        return QStringLiteral("NULL");
    case Kind::Integer:
        return QStringLiteral("INTEGER");
    case Kind::Float:
        return QStringLiteral("FLOAT");
    case Kind::String:
        return QStringLiteral("STRING");
    case Kind::Boolean:
        return QStringLiteral("BOOLEAN");
    case Kind::Date:
        return QStringLiteral("DATE");
    case Kind::Time:
        return QStringLiteral("TIME");
    // Leaves the switch for the return below, so every path yields a name.
    case Kind::DateTime:
        break;
    }
    return QStringLiteral("DATETIME");
}

namespace {
    // A whole number stays an integer; anything else is a float.
    QVariant number(double d)
    {
        // Below 9.0e15 a double still holds every whole number exactly, and the cast stays well
        // inside the range of qint64. So 7.0 becomes the integer 7, while 7.5, infinity and NaN
        // stay floats.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QVariant(qint64(d));
        return QVariant(d);
    }
} // namespace

// The list must hold as many arguments as the function takes, since at() does not allow an index
// past the end. The time comes from the caller, so calls given the same value agree on date and
// time.
QVariant call(Id id, const QVariantList &a, const QDateTime &now)
{
    switch (id) {
    case Id::Date:
        return now.date();
    case Id::Time:
        return now.time();
    case Id::Int:
        // An integer is returned untouched, because a double would lose digits of large values
        // such as 9007199254740993.
        if (ExprValue::kindOf(a.at(0)) == Kind::Integer)
            return a.at(0);
        return number(std::trunc(ExprValue::toNumber(a.at(0))));
    case Id::Frac: {
        const double x = ExprValue::toNumber(a.at(0));
        // The sign is kept: -2.75 gives -0.75.
        return QVariant(x - std::trunc(x));
    }
    case Id::Sqrt: {
        const double x = ExprValue::toNumber(a.at(0));
        // A negative number has no real root and gives null instead of NaN.
        return x < 0 ? QVariant() : QVariant(std::sqrt(x));
    }
    case Id::If:
        // Both alternatives arrive already evaluated; this only picks one.
        return ExprValue::toBoolean(a.at(0)) ? a.at(1) : a.at(2);
    case Id::True:
        return true;
    case Id::False:
        return false;
    case Id::TypeOf:
        return typeName(a.at(0));
    case Id::IsNull:
        return a.at(0).isNull();
    case Id::Str:
        return ExprValue::toText(a.at(0));
    case Id::Upper:
        return ExprValue::toText(a.at(0)).toUpper();
    case Id::Lower:
        return ExprValue::toText(a.at(0)).toLower();
    case Id::Pretty: {
        const QString s = ExprValue::toText(a.at(0));
        // Only the very first letter is raised: "hELLO wORLD" becomes "Hello world". Empty text
        // stays empty.
        return QString(s.left(1).toUpper() + s.mid(1).toLower());
    }
    case Id::Copy: {
        const QString s = ExprValue::toText(a.at(0));
        // Saturated before the conversion, which is undefined beyond qint64's range.
        const auto whole = [](double d) {
            // NaN is tested first because clamp would let it through. Fractions are cut off, so
            // 2.9 counts as 2.
            return std::isnan(d) ? qint64(0) : qint64(std::clamp(d, -9.0e18, 9.0e18));
        };
        const qint64 start = whole(ExprValue::toNumber(a.at(1)));
        const qint64 length = whole(ExprValue::toNumber(a.at(2)));
        if (length <= 0 || start > s.size())
            return QString();
        // Positions count from 1, QString indexes from 0. A start below 1 counts as 1 without
        // shortening the length: COPY("abcdef", -3, 2) gives "ab". A length past the end is cut by
        // mid(), so start 5 and length 10 give "ef".
        const qint64 from = std::max<qint64>(start, 1) - 1;
        return s.mid(from, length);
    }
    case Id::FormatNumeric:
        return FieldFormat::formatNumber(ExprValue::toText(a.at(0)), a.at(1));
    // An aggregate needs values from many records, while this function sees one set of arguments
    // and keeps no totals, so the result is an invalid QVariant.
    case Id::Sum:
    case Id::Count:
    case Id::Max:
    case Id::Min:
    case Id::Average:
        break;
    }
    return QVariant();
}

} // namespace ExprFunctions
