#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Values of report expressions are QVariants: null, qint64, double, QString, bool, QDate,
// QTime or QDateTime. These are the language's rules for them.
namespace ExprValue {

enum class Kind { Null, Integer, Float, String, Boolean, Date, Time, DateTime };
Kind kindOf(const QVariant &v);
bool isNumber(const QVariant &v);

// A dataset value in the language's types (integers widen, decimals become doubles).
QVariant fromField(const QVariant &v);

double toNumber(const QVariant &v); // null, text that is no number: 0
bool toBoolean(const QVariant &v);
// The text a value prints as without a mask (the field formatter's default text).
QString toText(const QVariant &v);

// The same value for a group break: equal kinds and values (null equals null only).
bool same(const QVariant &a, const QVariant &b);
// <0, 0, >0; numbers by value, dates and times by time, everything else by its text.
int compare(const QVariant &a, const QVariant &b);

} // namespace ExprValue
