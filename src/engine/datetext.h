#pragma once

#include <QString>
#include <QVariant>

// Dates and times as SQLite and PostgreSQL write them ("2024-03-07 13:45:10.25"), read by
// position: Qt's general parser and local-time conversions cost microseconds a value, more
// than the database's whole work for the record.
namespace DateText {

// A QDate, QTime or QDateTime (local time) for ftDate, ftTime or ftDateTime; the text itself
// when it is not in that form. rest, when given, receives what follows the seconds (a time
// zone offset).
QVariant parse(const char *s, int len, int type, const char **rest = nullptr);

// The dataset's text of such a value (the ISO form TDataset::asText gives, fractions of a
// second dropped), straight from the stored text; false when the text is not in plain form.
bool isoText(const char *s, int len, int type, QString &out);

} // namespace DateText
