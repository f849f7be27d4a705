/*
 * Reads a text table whose columns are described by a separate schema file. The constructor needs
 * its order: readSchema() fills m_columns and m_fields, countRecords() reads the whole data file
 * once, and rewind() returns to its start. Each next() then loads one line and split() cuts it
 * into m_values, from which value() converts a field on request, so a malformed value is reported
 * only when asked for. Columns, fields and values share one index.
 */
#include "asciitable.h"

#include "base/ansicodec.h"
#include "base/textlist.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

constexpr qint64 kMaxLine = 1 << 20;

// Removes one pair of quotes around a name; a lone quote stays, because the size check keeps it
// from counting as both ends.
QString unquoted(QString s)
{
    s = s.trimmed();
    if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"')
        s = s.mid(1, s.size() - 2);
    return s;
}

int typeOf(const QString &type)
{
    if (type == u"CHAR")
        return ftString;
    if (type == u"FLOAT" || type == u"NUMBER")
        return ftFloat;
    if (type == u"LONGINT")
        return ftInteger;
    if (type == u"SHORTINT")
        return ftSmallint;
    if (type == u"DATE")
        return ftDate;
    if (type == u"TIME")
        return ftTime;
    if (type == u"TIMESTAMP")
        return ftDateTime;
    if (type == u"BOOL" || type == u"LOGICAL")
        return ftBoolean;
    return ftUnknown;
}

QDate parseDate(const QString &s)
{
    for (const char16_t *format : { u"yyyy-MM-dd", u"M/d/yyyy", u"M/d/yy" }) {
        QDate d = QDate::fromString(s, QStringView(format));
        if (d.isValid()) {
            // Qt reads two-digit years as 19xx; moving those before 1950 up makes 3/5/49 the year
            // 2049 and leaves 3/5/50 in 1950.
            if (QStringView(format) == u"M/d/yy" && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QTime parseTime(const QString &s)
{
    for (const char16_t *format : { u"H:mm:ss.zzz", u"H:mm:ss", u"H:mm" }) {
        const QTime t = QTime::fromString(s, QStringView(format));
        if (t.isValid())
            return t;
    }
    return {};
}

} // namespace

AsciiReader::AsciiReader(const QString &fileName)
    : TableReader(fileName)
    , m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        fail(m_file.errorString());
    readSchema();
    countRecords();
    rewind();
}

void AsciiReader::readSchema()
{
    const QString schema = companionFile(fileName(), QStringLiteral("SCH"));
    TextList lines;
    try {
        lines = TextList::loadFromFile(schema);
    } catch (const FileError &) {
        fail(QStringLiteral("its schema file %1 cannot be read").arg(schema));
    }
    for (const QString &raw : lines.lines()) {
        const QString line = raw.trimmed();
        const int eq = line.indexOf(u'=');
        if (line.startsWith(u'[') || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        const QString val = line.mid(eq + 1).trimmed();
        if (key == u"FILETYPE") {
            m_fixed = val.compare(u"FIXED", Qt::CaseInsensitive) == 0;
        } else if (key == u"DELIMITER") {
            // A null delimiter turns quoting off in split().
            m_delimiter = val.isEmpty() ? QChar() : val.front();
        } else if (key == u"SEPARATOR") {
            m_separator = val.isEmpty() ? u',' : val.front();
        } else if (key.startsWith(u"FIELD")) {
            const QStringList parts = val.split(u',');
            if (parts.size() < 3)
                fail(QStringLiteral("the schema line \"%1\" is damaged").arg(line));
            const QString type = parts[1].trimmed().toUpper();
            const int t = typeOf(type);
            bool ok = false;
            const int width = parts[2].trimmed().toInt(&ok);
            if (t == ftUnknown || !ok || width < 0)
                fail(QStringLiteral("the schema line \"%1\" is damaged").arg(line));
            // The fourth part is not read; NAME,CHAR,20,00,35 gives a column of 20 characters from
            // offset 35.
            const int offset = parts.size() > 4 ? parts[4].trimmed().toInt() : 0;
            // Appended together, so the same index finds a column and its field; the order is that
            // of the schema lines, whatever number follows FIELD.
            m_columns.append({ type, width, offset });
            m_fields.append({ unquoted(parts[0]), t, t == ftString ? width : 0 });
        }
    }
    if (m_fields.isEmpty())
        fail(QStringLiteral("its schema file %1 names no fields").arg(schema));
}

void AsciiReader::countRecords()
{
    m_recordCount = 0;
    m_file.seek(0);
    while (!m_file.atEnd()) {
        const QByteArray line = m_file.readLine(kMaxLine);
        // Checked for the whole file here, so next() can read with the same limit and not meet a
        // line cut in two.
        if (line.size() >= kMaxLine - 1)
            fail(QStringLiteral("a line is longer than %1 bytes").arg(kMaxLine));
        // Blank lines are skipped here as in next(), so that the count matches the records
        // delivered.
        if (!line.trimmed().isEmpty())
            ++m_recordCount;
    }
}

void AsciiReader::rewind()
{
    m_file.seek(0);
    m_onRecord = false;
    m_values.clear();
}

bool AsciiReader::next()
{
    while (!m_file.atEnd()) {
        QByteArray raw = m_file.readLine(kMaxLine);
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        if (raw.trimmed().isEmpty())
            continue;
        // Decoded before splitting, so the offsets and widths of a fixed file count characters,
        // not bytes.
        const QString line = AnsiCodec::decode(raw);
        m_values = split(line);
        m_onRecord = true;
        return true;
    }
    // From here value() gives null, though m_values still holds the last record.
    m_onRecord = false;
    return false;
}

QStringList AsciiReader::split(const QString &line) const
{
    QStringList values;
    if (m_fixed) {
        for (const Column &c : m_columns)
            values.append(line.mid(c.offset, c.width).trimmed());
        return values;
    }
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!m_delimiter.isNull() && c == m_delimiter) {
            // Inside quotes a doubled delimiter stands for one: with quote and comma, "a ""b""",,5
            // gives a "b", an empty value and 5.
            if (quoted && i + 1 < line.size() && line[i + 1] == m_delimiter) {
                current += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == m_separator && !quoted) {
            values.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    values.append(current);
    return values;
}

QVariant AsciiReader::value(int field) const
{
    // A record with fewer values than the schema has fields gives null for the rest.
    if (!m_onRecord || field < 0 || field >= m_fields.size() || field >= m_values.size())
        return {};
    const QString s = m_values[field].trimmed();
    if (s.isEmpty())
        return {};
    bool ok = true;
    QVariant v;
    switch (m_fields[field].type) {
    case ftString:
        // Text is returned as split() left it; the test for emptiness and the other types use the
        // trimmed copy.
        return m_values[field];
    case ftFloat:
        v = s.toDouble(&ok);
        break;
    case ftInteger:
    case ftSmallint:
        v = s.toInt(&ok);
        break;
    case ftDate:
        v = parseDate(s);
        ok = v.toDate().isValid();
        break;
    case ftTime:
        v = parseTime(s);
        ok = v.toTime().isValid();
        break;
    case ftDateTime: {
        const int blank = s.indexOf(u' ');
        const QDate d = parseDate(blank < 0 ? s : s.left(blank));
        // A date alone means midnight; the trim allows several blanks before the time.
        const QTime t = blank < 0 ? QTime(0, 0) : parseTime(s.mid(blank + 1).trimmed());
        ok = d.isValid() && t.isValid();
        v = QDateTime(d, t);
        break;
    }
    case ftBoolean: {
        const QString u = s.toUpper();
        if (u == u"T" || u == u"TRUE" || u == u"Y" || u == u"YES" || u == u"1")
            v = true;
        else if (u == u"F" || u == u"FALSE" || u == u"N" || u == u"NO" || u == u"0")
            v = false;
        else
            ok = false;
        break;
    }
    default:
        return {};
    }
    // One arg() call fills both places, so a "%2" inside the value is not taken for the field
    // name's place.
    if (!ok)
        fail(QStringLiteral("the value \"%1\" of field %2 is not valid")
                 .arg(s, m_fields[field].name));
    return v;
}
