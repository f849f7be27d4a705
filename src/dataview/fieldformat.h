#pragma once

#include "base/dbinterface.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// The display text of a value: one rule for every grid, "Find next", the report and the export,
// so that what a user searches for is what the grid shows and what the report prints.
//
// Masks (a field's displayFormat, a report object's Mask), fixed English forms whatever the
// locale:
// - numbers: "0" a digit always shown, "#" a digit shown when significant, "." the decimal
//   point, "," thousands separators, "E+00" / "E-0" scientific notation (the zeros are the
//   exponent's minimum digits; "E+" always writes the exponent's sign, "E-" only a minus), text
//   in single or double quotes as it stands, any other character as it stands. Up to three
//   groups separated by ";": positive; negative (shown without a minus sign); zero. An empty
//   group takes the first one; a value that rounds to zero is zero. "#,##0.00" gives 1,234.50,
//   "#,##0.00;(#,##0.00)" gives (1,234.50) for -1234.5. Values round half away from zero.
// - dates and times: d dd ddd dddd (day, two digits, Mon, Monday), m mm mmm mmmm (month, or
//   minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz (milliseconds), "ampm" (AM or
//   PM), "am/pm" and "a/p" (in the case written; any of them makes hours 12-hour), "/" and ":".
// - Booleans: "Yes;No", the text for true, ";", the text for false.
namespace FieldFormat {

// The text shown for a value of this field. NULL is empty. Booleans take the field's
// displayValues, numbers and dates its displayFormat. Without one: integers in full, floating
// point with at most 15 significant digits (1759.38), exact decimals given as text with all
// their digits, dates and times in ISO form (2024-03-07, 13:45:10, 2024-03-07T13:45:10),
// Booleans True/False, binary values the type's name in brackets ("(Graphic)"), text as it is.
QString displayText(const TDatasetField &field, const QVariant &value);

// A mask applied to a value alone (a report expression's result), chosen by the value's type:
// the numeric mask for numbers and decimal text, the date mask for dates and times, the
// Boolean texts for Booleans; other values as displayText gives them.
QString formatValue(const QVariant &value, const QString &mask);

// The numeric mask on a number (integer, floating point, or decimal digits as text, which keep
// every digit). An empty mask gives the default text; text that is no number comes back as it
// is.
QString formatNumber(const QString &mask, const QVariant &number);

// The date mask on a date and a time of day; an empty mask gives the ISO form of the parts
// given (a null date or time is left out).
QString formatDateTime(const QString &mask, const QDate &date, const QTime &time);

// "Yes;No" -> Yes or No; without ";" the whole text is the true text and false is empty;
// empty texts give True and False.
QString booleanText(const QString &displayValues, bool value);

} // namespace FieldFormat
