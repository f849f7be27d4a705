/*
 * Turns a file's modification time into label text, either in the system's short format or as a
 * packed DOS number. fileTime() gives an invalid moment for a missing file, and text() turns that
 * into an empty string before either formatter runs.
 */
#include "timestamp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

quint32 TimeStamp::dosDateTime(const QDateTime &local)
{
    const QDateTime first(QDate(1980, 1, 1), QTime(0, 0));
    const QDateTime last(QDate(2107, 12, 31), QTime(23, 59, 58));
    const QDateTime t = local < first ? first : local > last ? last : local;
    const QDate d = t.date();
    const QTime h = t.time();
    // Two-second steps fit five bits: 58 becomes 29. 1999-12-31 12:59:58 packs as 19, 12, 31, 12,
    // 59, 29, which is 664758141, the number sampleText() returns.
    return quint32(d.year() - 1980) << 25 | quint32(d.month()) << 21 | quint32(d.day()) << 16
        | quint32(h.hour()) << 11 | quint32(h.minute()) << 5 | quint32(h.second() / 2);
}

QString TimeStamp::dateTimeText(const QDateTime &local)
{
    const QLocale locale = QLocale::system();
    // The short time form with its seconds: the time stamp tells builds apart.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    if (!timeFormat.contains(u's')) {
        const qsizetype minutes = timeFormat.lastIndexOf(u"mm");
        // Seconds go right behind the minutes, so "h:mm AP" becomes "h:mm:ss AP"; a format without
        // "mm" gives way to the long one.
        timeFormat = minutes >= 0 ? timeFormat.insert(minutes + 2, QStringLiteral(":ss"))
                                  : locale.timeFormat(QLocale::LongFormat);
    }
    return locale.toString(local.date(), QLocale::ShortFormat) + u' '
        + locale.toString(local.time(), timeFormat);
}

QString TimeStamp::text(const QDateTime &local, TTimeStampDisplayType display)
{
    if (!local.isValid())
        return QString();
    return display == dtNumber ? QString::number(dosDateTime(local)) : dateTimeText(local);
}

QString TimeStamp::sampleText(TTimeStampDisplayType display)
{
    return display == dtNumber ? QStringLiteral("664758141")
                               : QStringLiteral("31/12/99 12:59:58 PM");
}

QDateTime TimeStamp::fileTime(const QString &fileName)
{
    const QString file = fileName.isEmpty() ? QCoreApplication::applicationFilePath() : fileName;
    const QFileInfo info(file);
    return info.exists() ? info.lastModified() : QDateTime();
}
