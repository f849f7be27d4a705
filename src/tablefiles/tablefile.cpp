/*
 * Chooses the reader for a table file by its extension and holds what the formats share: ISO date
 * and time text, error messages, file output, and the naming of memo files and fields.
 * openTableFile passes through TableChanges::openLocked, which settles an interrupted change and
 * then calls back into openTableFileAsItIs, where the reader is made. Failures end in a
 * TableFileError that names the file.
 */
#include "tablefile.h"

#include "asciitable.h"
#include "dbase.h"
#include "paradox.h"
#include "tablechange.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

std::optional<TableFormat> tableFormatOf(const QString &fileName)
{
    // Only the last extension counts, in either case: "sales.2024.dbf" is a dBase table.
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    if (suffix == u"DBF")
        return TableFormat::DBase;
    if (suffix == u"DB")
        return TableFormat::Paradox;
    if (suffix == u"TXT" || suffix == u"ASC")
        return TableFormat::Ascii;
    return std::nullopt;
}

std::unique_ptr<TableReader> openTableFile(const QString &fileName, const TableReadOptions &options)
{
    // A change a crash interrupted is finished first, and a table opens with its memo file.
    return TableChanges::openLocked(fileName, [&] { return openTableFileAsItIs(fileName, options); });
}

std::unique_ptr<TableReader> openTableFileAsItIs(
    const QString &fileName, const TableReadOptions &options)
{
    switch (tableFormatOf(fileName).value_or(TableFormat::Ascii)) {
    case TableFormat::DBase:
        return std::make_unique<DbfReader>(fileName, options);
    case TableFormat::Paradox:
        return std::make_unique<PxReader>(fileName);
    case TableFormat::Ascii:
        // An unknown extension also lands in this case through value_or. The second look finds no
        // format for it, and control leaves the switch for the error below.
        if (tableFormatOf(fileName))
            return std::make_unique<AsciiReader>(fileName);
    }
    throw TableFileError(QStringLiteral("Cannot read table %1: not a dBase, Paradox or ASCII table")
                             .arg(QDir::toNativeSeparators(fileName)));
}

QVariant TableReader::sqlValue(int field) const
{
    const QVariant v = value(field);
    // Only date and time types are turned into text; a null value has none of them and is returned
    // as it is.
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return isoDateText(v.toDate().toJulianDay());
    case QMetaType::QTime:
        return isoTimeText(v.toTime().msecsSinceStartOfDay());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return QString(isoDateText(dt.date().toJulianDay()) + u' '
            + isoTimeText(dt.time().msecsSinceStartOfDay()));
    }
    default:
        return v;
    }
}

QString isoDateText(qint64 julianDay)
{
    int y = 0, m = 0, d = 0;
    QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
    char buf[16];
    // Zero padding to fixed widths makes the text sort in date order for four-digit years. Day
    // 2460377 gives "2024-03-07".
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return QString::fromLatin1(buf);
}

QString isoTimeText(qint64 msecs)
{
    char buf[32]; // room for any int the format could be given, not only a time of day
    const int ms = int(msecs % 1000);
    const int s = int(msecs / 1000);
    // The fraction is written only when there is one. 49510250 splits into 49510 s and 250 ms,
    // giving "13:45:10.250"; 49510000 gives "13:45:10".
    if (ms)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", s / 3600, s / 60 % 60, s % 60, ms);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return QString::fromLatin1(buf);
}

void TableReader::fail(const QString &detail) const
{
    throw TableFileError(QStringLiteral("Cannot read table %1: %2")
                             .arg(QDir::toNativeSeparators(m_fileName), detail));
}

void TableWriter::fail(const QString &detail) const
{
    throw TableFileError(QStringLiteral("Cannot write table %1: %2")
                             .arg(QDir::toNativeSeparators(m_fileName), detail));
}

void TableWriter::failValue(int field, const QString &detail) const
{
    // m_written counts finished records, so the one being written is m_written + 1. A writer must
    // therefore call this before it raises the count. value() yields an empty definition for a
    // field number out of range.
    fail(QStringLiteral("the value of field %1 in record %2 %3")
             .arg(m_fields.value(field).name)
             .arg(m_written + 1)
             .arg(detail));
}

PendingFile::PendingFile(const QString &fileName)
    : m_file(fileName)
{
    // Unbuffered: a write that fails in a buffer flush gives no reason; the writers buffer
    // their records themselves.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
}

void PendingFile::write(const QByteArray &bytes)
{
    // A disk that fills up takes part of a block and gives no reason; writing the rest brings
    // the system's ("No space left on device").
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = m_file.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as a failure too, since a write that takes nothing would keep this loop
        // running forever.
        if (n <= 0)
            fail();
        done += n;
    }
}

void PendingFile::writeAt(qint64 offset, const QByteArray &bytes)
{
    // The position is put back afterwards, so a header can be patched in the middle of the output
    // and the next write() still continues where it left off.
    const qint64 end = m_file.pos();
    if (!m_file.seek(offset))
        fail();
    write(bytes);
    if (!m_file.seek(end))
        fail();
}

void PendingFile::commit()
{
    // QSaveFile replaces the final file only here; if the object is destroyed first, the temporary
    // file is discarded and an existing file stays.
    if (!m_file.commit())
        fail();
}

void PendingFile::fail() const
{
    throw TableFileError(
        QStringLiteral("Cannot write file %1: %2")
            .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
}

QString companionFile(const QString &tableFile, const QString &extension)
{
    const QFileInfo info(tableFile);
    const QString base = info.path() + u'/' + info.completeBaseName() + u'.';
    const QString suffix = info.suffix();
    // Only an extension wholly in lower case counts as lower; "Dbf" is handled like "DBF".
    const bool lowerCase = !suffix.isEmpty() && suffix == suffix.toLower();
    // The extension in the case of the table's first: "ven.dbf" and "VEN.DBF" may both be there.
    const QString same = base + (lowerCase ? extension.toLower() : extension.toUpper());
    const QString other = base + (lowerCase ? extension.toUpper() : extension.toLower());
    if (!QFileInfo::exists(same) && QFileInfo::exists(other))
        return other;
    // Also the answer when neither file exists, which gives a writer the name for a new memo file.
    return same;
}

QStringList fitFieldNames(const QStringList &names, int maxLength)
{
    QStringList fitted;
    QSet<QString> used;
    for (const QString &name : names) {
        QString n = name.left(maxLength);
        for (int i = 1; used.contains(n.toUpper()); ++i) {
            const QString suffix = QString::number(i);
            // Cuts the original name again on each try, so the numbers do not pile up and the
            // length holds. At length 10, "CUSTOMERNAME" and "CUSTOMERNAMES" both start as
            // "CUSTOMERNA", and the second becomes "CUSTOMERN1".
            n = name.left(maxLength - suffix.size()) + suffix;
        }
        used.insert(n.toUpper());
        fitted.append(n);
    }
    return fitted;
}
