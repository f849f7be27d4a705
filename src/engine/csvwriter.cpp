#include "csvwriter.h"

#include "base/dbinterface.h"
#include "base/error.h"
#include "base/numbertext.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QTime>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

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

// Hand-made ISO 8601: QDate::toString goes through a printf and costs more than reading the
// row from the database.
void putDigits(char16_t *&at, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        at[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    at += width;
}

QString dateText(const QDate &d)
{
    if (!d.isValid())
        return QString();
    int y, m, day;
    d.getDate(&y, &m, &day);
    if (y < 0 || y > 9999)
        return d.toString(Qt::ISODate);
    char16_t buf[10];
    char16_t *at = buf;
    putDigits(at, y, 4);
    *at++ = u'-';
    putDigits(at, m, 2);
    *at++ = u'-';
    putDigits(at, day, 2);
    return QString(reinterpret_cast<const QChar *>(buf), at - buf);
}

bool isBinary(int type)
{
    switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
        return true;
    default:
        return false;
    }
}

QString timeText(const QTime &t)
{
    if (!t.isValid())
        return QString();
    char16_t buf[12];
    char16_t *at = buf;
    putDigits(at, t.hour(), 2);
    *at++ = u':';
    putDigits(at, t.minute(), 2);
    *at++ = u':';
    putDigits(at, t.second(), 2);
    if (t.msec()) {
        *at++ = u'.';
        putDigits(at, t.msec(), 3);
    }
    return QString(reinterpret_cast<const QChar *>(buf), at - buf);
}

QString dateTimeText(const QDateTime &dt)
{
    if (!dt.isValid())
        return QString();
    QString s = dateText(dt.date()) + u'T' + timeText(dt.time());
    switch (dt.timeSpec()) {
    case Qt::LocalTime:
        return s; // a time without a zone, as the database holds it
    case Qt::UTC:
        return s + u'Z';
    default: {
        const int offset = dt.offsetFromUtc();
        const int minutes = qAbs(offset) / 60;
        char16_t buf[6];
        char16_t *at = buf;
        *at++ = offset < 0 ? u'-' : u'+';
        putDigits(at, minutes / 60, 2);
        *at++ = u':';
        putDigits(at, minutes % 60, 2);
        return s + QString(reinterpret_cast<const QChar *>(buf), at - buf);
    }
    }
}
} // namespace

QString CsvWriter::quoted(const QString &field)
{
    if (!needsQuotes(field))
        return field;
    QString q = field;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString CsvWriter::valueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return NumberText::general(value.toDouble());
    case QMetaType::QByteArray:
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
    // The dataset's own text where it has one: it can skip building a value per field.
    for (int i = 0; i < data.fieldCount(); ++i)
        writeField(i, isBinary(data.field(i).def.type) ? valueText(data.value(i)) : data.asText(i));
    m_out << kLineEnd;
}

void CsvWriter::check() const
{
    if (m_out.status() == QTextStream::Ok)
        return;
    const QIODevice *device = m_out.device();
    const QString reason = device && !device->errorString().isEmpty()
        ? device->errorString()
        : QStringLiteral("the write failed");
    throw FileError(QStringLiteral("Cannot write %1: %2").arg(m_target, reason));
}

namespace {

// CSV straight to a device as UTF-8, from the dataset's own bytes where it has them: a value
// goes from the database's buffer to the device without a QString, and one too large for the
// buffer goes in its own writes instead of growing it.
// The bytes that make a CSV field quoted.
constexpr auto kQuoted = [] {
    std::array<bool, 256> t {};
    t[quint8(',')] = t[quint8('"')] = t[quint8('\n')] = t[quint8('\r')] = true;
    return t;
}();

// Whether a field holds a byte that makes it quoted: words of eight bytes, and for the short
// fields of most rows two overlapping words of four instead of a loop over the bytes.
bool needsQuotes(const char *s, qsizetype n)
{
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    auto has = [](quint64 w, char c) {
        const quint64 x = w ^ (kOnes * quint8(c));
        return (x - kOnes) & ~x & (kOnes << 7);
    };
    auto special = [&](quint64 w) {
        return (has(w, ',') | has(w, '"') | has(w, '\n') | has(w, '\r')) != 0;
    };
    if (n >= 8) {
        quint64 w;
        for (qsizetype i = 0; n - i >= 8; i += 8) {
            std::memcpy(&w, s + i, 8);
            if (special(w))
                return true;
        }
        if (n % 8 == 0)
            return false;
        std::memcpy(&w, s + n - 8, 8); // the last bytes, again with some already seen
        return special(w);
    }
    if (n >= 4) {
        quint32 head, tail;
        std::memcpy(&head, s, 4);
        std::memcpy(&tail, s + n - 4, 4);
        return special(quint64(head) | quint64(tail) << 32);
    }
    for (qsizetype i = 0; i < n; ++i) {
        if (kQuoted[quint8(s[i])])
            return true;
    }
    return false;
}

class Utf8Out
{
public:
    Utf8Out(QIODevice &device, const QString &target)
        : m_device(device)
        , m_target(target)
        , m_buffer(new char[kBuffer])
    { }

    void put(const char *bytes, qsizetype size)
    {
        // An empty value's view may carry no pointer at all, which memcpy must not be given.
        if (size <= 0)
            return;
        if (m_used + size > kBuffer) {
            flush();
            if (size > kBuffer) {
                write(bytes, size);
                return;
            }
        }
        std::memcpy(m_buffer.get() + m_used, bytes, size_t(size));
        m_used += size;
    }
    void put(char c)
    {
        if (m_used == kBuffer)
            flush();
        m_buffer[m_used++] = c;
    }

    void field(int index, QByteArrayView text)
    {
        if (index > 0)
            put(',');
        const char *s = text.data();
        const qsizetype n = text.size();
        if (!needsQuotes(s, n)) {
            put(s, n);
            return;
        }
        put('"');
        for (qsizetype from = 0;;) {
            const char *quote
                = static_cast<const char *>(std::memchr(s + from, '"', size_t(n - from)));
            if (!quote) {
                put(s + from, n - from);
                break;
            }
            const qsizetype at = quote - s;
            put(s + from, at + 1 - from); // the quote, then one more
            put('"');
            from = at + 1;
        }
        put('"');
    }

    void flush()
    {
        write(m_buffer.get(), m_used);
        m_used = 0;
    }

private:
    static constexpr qsizetype kBuffer = 64 * 1024;

    void write(const char *bytes, qsizetype size)
    {
        if (size > 0 && m_device.write(bytes, size) != size)
            throw FileError(
                QStringLiteral("Cannot write %1: %2")
                    .arg(m_target,
                        m_device.errorString().isEmpty() ? QStringLiteral("the write failed")
                                                         : m_device.errorString()));
    }

    QIODevice &m_device;
    const QString &m_target;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
};

} // namespace

qint64 CsvWriter::writeAllUtf8(TDataset &data, QIODevice &device)
{
    Utf8Out out(device, m_target);
    QByteArray scratch;
    std::vector<bool> binary;
    const int count = data.fieldCount();
    for (int i = 0; i < count; ++i) {
        scratch = data.field(i).def.name.toUtf8();
        out.field(i, scratch);
        binary.push_back(isBinary(data.field(i).def.type));
    }
    out.put("\r\n", 2);
    qint64 n = 0;
    for (; !data.eof(); data.next()) {
        for (int i = 0; i < count; ++i) {
            QByteArrayView text;
            if (binary[size_t(i)]) {
                scratch = valueText(data.value(i)).toUtf8();
                text = scratch;
            } else if (!data.utf8Text(i, text, scratch)) {
                scratch = data.asText(i).toUtf8();
                text = scratch;
            }
            out.field(i, text);
        }
        out.put("\r\n", 2);
        ++n;
    }
    out.flush();
    return n;
}

qint64 CsvWriter::writeAll(TDataset &data)
{
    // UTF-8 bytes go to the device themselves: the stream would take every value through a
    // QString and its own buffer.
    if (QIODevice *device = m_out.device(); device && m_out.encoding() == QStringConverter::Utf8) {
        m_out.flush();
        check();
        return writeAllUtf8(data, *device);
    }
    // The stream passes its text on every 16 KB or so; a look every few records finds a full
    // disk without reading the rest of a large result for nothing.
    constexpr qint64 kCheckEvery = 64;
    writeHeader(data);
    qint64 n = 0;
    for (; !data.eof(); data.next()) {
        writeRecord(data);
        if (++n % kCheckEvery == 0)
            check();
    }
    m_out.flush();
    check();
    return n;
}
