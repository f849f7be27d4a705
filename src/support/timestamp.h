#pragma once

#include <QDateTime>
#include <QString>

enum TTimeStampDisplayType { dtString, dtNumber };

// What the time stamp label shows: the modification time of a program file.
namespace TimeStamp {

// The packed DOS file date of a local time: bits 25-31 the year - 1980, 21-24 the month, 16-20
// the day, 11-15 the hours, 5-10 the minutes, 0-4 the seconds / 2. A time outside the years
// 1980 to 2107 that the number can hold is taken as the nearest end of them.
quint32 dosDateTime(const QDateTime &local);

// The local system's short date with its time to the second ("31/12/99 12:59:58 PM" where the
// system writes dates and times so).
QString dateTimeText(const QDateTime &local);

// The label's text for a moment: dateTimeText or the DOS date number in decimal.
QString text(const QDateTime &local, TTimeStampDisplayType display);

// The samples shown while a window is designed, in place of a program file's date.
QString sampleText(TTimeStampDisplayType display);

// The modification time of a file (the running program's when empty); invalid when it cannot
// be read.
QDateTime fileTime(const QString &fileName = QString());

} // namespace TimeStamp
