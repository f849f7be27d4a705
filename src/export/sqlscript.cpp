/*
 * Builds the text of one INSERT statement per record. The constructor prepares the part that is
 * the same for every record, and appendRecord adds the values in the same column order.
 * appendValue chooses the form of each value, by field type for dates and times and by the type of
 * the value otherwise.
 */
#include "sqlscript.h"

#include "exportrules.h"
#include "valuetext.h"

#include "base/dbinterface.h"

InsertLineWriter::InsertLineWriter(const QString &table, const QList<ExportColumn> &columns)
{
    QStringList names;
    for (const ExportColumn &c : columns) {
        // Skipped for the names and the values alike, so that the two lists of a statement match
        // one to one.
        if (!c.exportable)
            continue;
        m_columns.append(c);
        names.append(ExportRules::CleanIdentifier(c.name));
    }
    m_head = QStringLiteral("INSERT INTO ") + table + u'(' + names.join(u',')
        + QStringLiteral(") VALUES (");
}

void InsertLineWriter::appendQuoted(QString &out, QStringView text)
{
    out += u'\'';
    qsizetype from = 0;
    for (qsizetype q = text.indexOf(u'\''); q >= 0; q = text.indexOf(u'\'', from)) {
        // The piece copied includes the quote itself, and the next line doubles it: O'Brien
        // becomes 'O''Brien'.
        out += text.mid(from, q - from + 1);
        out += u'\'';
        from = q + 1;
    }
    out += text.mid(from);
    out += u'\'';
}

void InsertLineWriter::appendValue(QString &out, const TDataset &source, const ExportColumn &c) const
{
    if (c.type == ftDate || c.type == ftTime || c.type == ftDateTime) {
        // The ISO text, with a blank between date and time; a text that is no date as it is.
        // Read as text only: a date object a value would cost more than the rest of the line.
        QString text = source.asText(c.source);
        if (text.isEmpty()) {
            out += QLatin1String("NULL");
            return;
        }
        ValueText::DateParts parts;
        // Index 10 follows the ten characters of the date: 1999-12-31T08:30:00 becomes 1999-12-31
        // 08:30:00.
        if (ValueText::parseIso(text, parts) && parts.hasDate && parts.hasTime)
            text[10] = u' ';
        appendQuoted(out, text);
        return;
    }
    const QVariant v = source.value(c.source);
    // Tested before the type, because a null QVariant can still carry one. An empty text that is
    // not null is written as ''.
    if (v.isNull()) {
        out += QLatin1String("NULL");
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        out += v.toBool() ? QLatin1String("'True'") : QLatin1String("'False'");
        return;
    case QMetaType::Double:
        out += u'\'';
        ValueText::appendPlainDecimal(out, v.toDouble());
        out += u'\'';
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
        out += u'\'';
        ValueText::appendInteger(out, v.toLongLong());
        out += u'\'';
        return;
    case QMetaType::QString:
        appendQuoted(out, v.toString());
        return;
    default:
        appendQuoted(out, source.asText(c.source));
        return;
    }
}

void InsertLineWriter::appendRecord(QString &line, const TDataset &source) const
{
    // Appends without clearing, so the caller empties line between records.
    line += m_head;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            line += u',';
        appendValue(line, source, m_columns.at(i));
    }
    line += QLatin1String(");\r\n");
}
