#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

// Pieces of value text the writers share. Dates and times are taken apart from the dataset's
// ISO text (TDataset::asText), which the engine gives straight from what the database holds:
// building a date object a value costs more than the rest of a large export.
namespace ValueText {

struct DateParts
{
    bool hasDate = false;
    bool hasTime = false;
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, msec = 0;
    QStringView zone; // what follows the time: "Z", "+05:30" or nothing
};

// "2024-03-07", "13:45:10.250" or "2024-03-07T13:45:10+01:00" (a blank for the "T" too);
// false for any other text.
bool parseIso(QStringView text, DateParts &parts);

// The digits of value, at least width of them (a negative value is written as 0).
void appendNumber(QString &out, int value, int width = 1);

// A double in plain decimal form: the fewest digits that read back as the same value, never
// an exponent ("0.0000001", "100000000000000000000").
QString plainDecimal(double value);
void appendPlainDecimal(QString &out, double value);
// An integer's digits.
void appendInteger(QString &out, qint64 value);

// Fixed-point with six decimals, trailing zeros and a trailing point removed, the point
// replaced by decimalChar (its whole text; empty removes it): 12.5, 3, 0.333333, "12,5".
// Integers and decimal text with at most six decimals keep every digit.
QString sixDecimals(const QVariant &number, const QString &decimalChar);
void appendSixDecimals(QString &out, const QVariant &number, const QString &decimalChar);

} // namespace ValueText
