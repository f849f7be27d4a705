/*
 * Writes a dataset as comma-separated text: one line of field names, then one line for each
 * record. writeAll drives the dataset's cursor from where it stands to the end and does not rewind
 * it. Each value is turned into text by valueText, then quoted where needed as writeField puts it
 * on the stream.
 */
#include "csvwriter.h"

#include "base/dbinterface.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {
const QString kLineEnd = QStringLiteral("\r\n");

bool needsQuotes(const QString &field)
{
    for (QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

QString timeText(const QTime &t)
{
    // Milliseconds are written only when they are not zero: 08:30:00 stays so, a quarter second
    // more gives 08:30:00.250.
    return t.toString(t.msec() ? Qt::ISODateWithMs : Qt::ISODate);
}
} // namespace

QString CsvWriter::quoted(const QString &field)
{
    // Quotes are added only where a reader would otherwise split the field or misread it. Inner
    // quotes are doubled first, so a"b becomes "a""b".
    if (!needsQuotes(field))
        return field;
    QString q = field;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString CsvWriter::valueText(const QVariant &value)
{
    // A null and an empty string both give an empty field, so the output does not tell them apart.
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.toString(dt.time().msec() ? Qt::ISODateWithMs : Qt::ISODate);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        // Bytes become lower-case hex after a \x mark: the two bytes 1 and 255 give \x01ff.
        return QStringLiteral("\\x") + QString::fromLatin1(value.toByteArray().toHex());
    default:
        return value.toString();
    }
}

void CsvWriter::writeField(int index, const QString &text)
{
    if (index > 0)
        m_out << u',';
    m_out << quoted(text);
}

void CsvWriter::writeHeader(const TDataset &data)
{
    for (int i = 0; i < data.fieldCount(); ++i)
        writeField(i, data.field(i).def.name);
    m_out << kLineEnd;
}

void CsvWriter::writeRecord(const TDataset &data)
{
    for (int i = 0; i < data.fieldCount(); ++i)
        writeField(i, valueText(data.value(i)));
    m_out << kLineEnd;
}

qint64 CsvWriter::writeAll(TDataset &data)
{
    writeHeader(data);
    qint64 n = 0;
    for (; !data.eof(); data.next()) {
        writeRecord(data);
        ++n;
    }
    return n;
}
