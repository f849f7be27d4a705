#pragma once

#include <QByteArray>
#include <QVariant>

// Decimal numbers of the table files as their digits. dBase keeps numbers as text and Paradox
// BCD keeps 32 digits: a double holds about 16, so a value that a double cannot give back
// digit for digit is handed on as its text.
namespace DecimalText {

// The shortest text of a plain decimal ("[+-]digits[.digits]"): no sign for zero, no leading
// zeros, no trailing zeros after the point; empty when the text is no plain decimal.
QByteArray canonical(const QByteArray &text);

// The value of a canonical decimal: a double where its shortest text gives the same digits, a
// 64-bit integer for a whole number beyond that, and else the text itself (a QString).
QVariant value(const QByteArray &canonicalText);

// The canonical text of units / 10^decimals (FoxPro currency: 4 decimals).
QByteArray ofScaled(qint64 units, int decimals);

// The shortest text that reads back as d (no exponent).
QByteArray ofDouble(double d);

} // namespace DecimalText
