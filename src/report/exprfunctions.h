#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// The report engine's function library. Each entry has a name, a data text (its category
// digit, then one character a argument: N number, S string, B Boolean, X any) and a
// description "call|what it does", as the expression builder lists them.
struct TQRFunctionEntry
{
    QString name;
    QString data;
    QString description;

    int category() const { return data.isEmpty() ? 0 : data.at(0).digitValue(); }
    int argumentCount() const { return int(data.size()) - 1; }
};

namespace ExprFunctions {

// The builder's categories, index 1 onwards ("All" is 0).
enum Category {
    catDateTime = 1,
    catMath = 2,
    catStatistical = 3,
    catDatabase = 4,
    catLogical = 5,
    catInformation = 6,
    catOther = 7,
};

enum class Id {
    Date, Time, Int, Frac, Sqrt, Sum, Count, Max, Min, Average, If, True, False, TypeOf, IsNull,
    Str, Upper, Lower, Pretty, Copy, FormatNumeric,
};

struct Function
{
    Id id;
    TQRFunctionEntry entry;
    bool aggregate; // accumulates over the records printed
};

const QList<Function> &functions();
QList<TQRFunctionEntry> library();
// Without regard to case; nullptr for none.
const Function *find(const QString &name);

// A function that is not an aggregate, on its evaluated arguments (count already checked).
QVariant call(Id id, const QVariantList &args, const QDateTime &now);

// What TYPEOF gives: "STRING", "INTEGER", "FLOAT", "BOOLEAN", "DATE", "TIME", "DATETIME" or
// "NULL".
QString typeName(const QVariant &v);

} // namespace ExprFunctions
