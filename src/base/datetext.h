#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

// Dates and times as SQLite and PostgreSQL write them, read by position: Qt's general parser
// and local-time conversions cost microseconds a value, more than the database's whole work for
// the record. The forms read:
//
//   date       2024-03-07              4713-01-01 BC
//   time       13:45:10[.fraction][zone]                       zone: Z, +05, +05:30, -08:00:00
//   date-time  2024-03-07[ T]13:45:10[.fraction][zone][ BC]
//
// A date before the Christian era has a negative year, as QDate counts them (1 BC is -1).
namespace DateText {

// A QDate, QTime or QDateTime for ftDate, ftTime or ftDateTime: a date-time with a zone keeps
// its offset (Z: UTC), one without is local time, a time keeps its wall time. The text itself
// when it is not in one of the forms above. Fractions beyond milliseconds are cut, as the Qt
// types hold no more; the text forms keep them.
QVariant parse(const char *s, int len, int type);

// The dataset's text of such a value straight from the stored text, as stored: the date-time
// separator a "T", every digit of the fraction, the zone and the era kept. False when the text
// is not in one of the forms above.
bool isoText(const char *s, int len, int type, QString &out);
// The same text as bytes: a view of the stored text, or of scratch where the "T" goes in.
bool isoText(const char *s, int len, int type, QByteArrayView &out, QByteArray &scratch);

// A stored time or date-time text as a table file's text field holds it, "HH:mm:ss.zzz" or
// "yyyy-MM-dd HH:mm:ss.zzz": the wall time a QTime or QDateTime of it has, without building one.
// Returns the length written at out (room for 23); 0 when the text is not in one of the forms
// above, or is before the era.
int fixedText(const char *s, int len, int type, char *out);

// The same text for a QDate, QTime or QDateTime (milliseconds, the offset of a date-time that
// has one, " BC" for a year before 1); an empty text for an invalid one.
QString valueText(const QVariant &value);

} // namespace DateText
