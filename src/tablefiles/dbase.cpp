#include "dbase.h"

#include "base/ansicodec.h"
#include "base/datetext.h"
#include "binio.h"
#include "codepage.h"

#include <QDate>
#include <QFileInfo>
#include <QSet>
#include <cmath>

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr int kMemoBlock = 512;
constexpr int kReadChunk = 1 << 18;
constexpr quint8 kLanguageDriver1252 = 0x03;
constexpr qint64 kMaxMemo = 1 << 30;

bool knownVersion(quint8 v)
{
    switch (v) {
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0x8C:
    case 0x8E:
    case 0xCB:
    case 0xF5:
    case 0xFB:
        return true;
    default:
        return false;
    }
}

QByteArray trimmed(const char *p, int n)
{
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    int start = 0;
    while (start < n && p[start] == ' ')
        ++start;
    return QByteArray(p + start, n - start);
}

QString fieldTime(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime().toString(u"HH:mm:ss.zzz");
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz");
    return v.toString();
}

} // namespace

// ---- reading ----

DbfReader::DbfReader(const QString &fileName)
    : TableReader(fileName)
    , m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        fail(m_file.errorString());
    readHeader();
    rewind();
}

DbfReader::~DbfReader() = default;

void DbfReader::readHeader()
{
    const QByteArray head = m_file.read(kHeaderSize);
    if (head.size() < kHeaderSize)
        fail(QStringLiteral("the file is too short for a dBase header"));
    m_version = quint8(head[0]);
    if (!knownVersion(m_version))
        fail(QStringLiteral("not a dBase table"));
    m_recordCount = BinIo::le32(head.constData() + 4);
    m_headerLength = BinIo::le16(head.constData() + 8);
    m_recordLength = BinIo::le16(head.constData() + 10);
    m_languageDriver = quint8(head[29]);
    m_codec = std::make_unique<CodePage>(CodePage::ofDbaseDriver(m_languageDriver));
    if (m_headerLength < kHeaderSize + 1 || m_recordLength < 1)
        fail(QStringLiteral("the header is damaged"));
    if (m_file.size() < m_headerLength)
        fail(QStringLiteral("the file is truncated"));

    const QByteArray descriptors = m_file.read(m_headerLength - kHeaderSize);
    int offset = 1;
    for (int pos = 0; pos + kDescriptorSize <= descriptors.size() && descriptors[pos] != '\r';
         pos += kDescriptorSize) {
        const char *d = descriptors.constData() + pos;
        const QString name = m_codec->decode(QByteArray(d, qstrnlen(d, 11)));
        DbfFieldDescriptor desc { d[11], quint8(d[16]), quint8(d[17]) };
        const TFieldDef def
            = TableFieldTypes::fromDbase(name, desc.type, desc.length, desc.decimals);
        if (def.type == ftUnknown)
            fail(QStringLiteral("field %1 has the unsupported type '%2'")
                     .arg(name, QString(QLatin1Char(desc.type))));
        if (desc.length < 1 || name.isEmpty())
            fail(QStringLiteral("the field descriptors are damaged"));
        m_descs.append(desc);
        m_offsets.append(offset);
        m_fields.append(def);
        offset += desc.length;
    }
    if (m_fields.isEmpty())
        fail(QStringLiteral("the table has no fields"));
    if (offset > m_recordLength)
        fail(QStringLiteral("the fields do not fit the record length"));
    const qint64 needed = m_headerLength + m_recordCount * qint64(m_recordLength);
    if (m_file.size() < needed)
        fail(QStringLiteral("the file is truncated (%1 records announced)").arg(m_recordCount));
}

void DbfReader::rewind()
{
    m_position = 0;
    m_buffer.clear();
    m_bufferPos = 0;
    m_record = nullptr;
    if (!m_file.seek(m_headerLength))
        fail(m_file.errorString());
}

bool DbfReader::next()
{
    for (;;) {
        if (m_position >= m_recordCount) {
            m_record = nullptr;
            return false;
        }
        if (m_bufferPos + m_recordLength > m_buffer.size()) {
            const qint64 left = (m_recordCount - m_position) * m_recordLength;
            const qint64 want = qMin<qint64>(left, qMax(kReadChunk, m_recordLength));
            m_buffer.resize(want - want % m_recordLength);
            const qint64 got = m_file.read(m_buffer.data(), m_buffer.size());
            m_buffer.resize(qMax<qint64>(got, 0));
            m_bufferPos = 0;
            if (m_buffer.size() < m_recordLength)
                fail(QStringLiteral("the file is truncated"));
        }
        m_record = m_buffer.constData() + m_bufferPos;
        m_bufferPos += m_recordLength;
        ++m_position;
        if (*m_record != '*')
            return true;
    }
}

qint64 DbfReader::liveRecordCount()
{
    rewind();
    qint64 live = 0;
    while (next())
        ++live;
    rewind();
    return live;
}

QVariant DbfReader::value(int field) const
{
    if (!m_record || field < 0 || field >= m_descs.size())
        return {};
    const DbfFieldDescriptor &desc = m_descs[field];
    const char *p = m_record + m_offsets[field];
    switch (desc.type) {
    case 'C': {
        QByteArray raw(p, desc.length);
        int n = raw.size();
        while (n > 0 && (raw[n - 1] == ' ' || raw[n - 1] == '\0'))
            --n;
        if (n == 0)
            return {};
        return m_codec->decode(raw.left(n));
    }
    case 'N':
    case 'F': {
        const QByteArray t = trimmed(p, desc.length);
        if (t.isEmpty() || t.startsWith('*'))
            return {};
        bool ok = false;
        if (m_fields[field].type == ftFloat) {
            const double d = QByteArray(t).replace(',', '.').toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        const qint64 i = t.toLongLong(&ok);
        if (!ok)
            return {};
        if (i >= INT_MIN && i <= INT_MAX)
            return int(i);
        return i;
    }
    case 'D': {
        const QByteArray t = trimmed(p, desc.length);
        const QDate d = QDate::fromString(QString::fromLatin1(t), u"yyyyMMdd");
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'L':
        switch (*p) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return false;
        default:
            return {};
        }
    default:
        return memo(QByteArray(p, desc.length), desc.type);
    }
}

QVariant DbfReader::sqlValue(int field) const
{
    if (m_record && field >= 0 && field < m_descs.size() && m_descs[field].type == 'D') {
        const QVariant d = value(field);
        return d.isNull() ? d : QVariant(isoDateText(d.toDate().toJulianDay()));
    }
    return value(field);
}

QVariant DbfReader::memo(const QByteArray &pointer, char type) const
{
    quint32 block = 0;
    if (pointer.size() == 4) {
        block = BinIo::le32(pointer.constData());
    } else {
        bool ok = false;
        const QByteArray t = trimmed(pointer.constData(), pointer.size());
        if (t.isEmpty())
            return {};
        block = t.toUInt(&ok);
        if (!ok)
            fail(QStringLiteral("a memo reference is damaged"));
    }
    if (block == 0)
        return {};
    const QByteArray data = memoBytes(block);
    if (type == 'M')
        return m_codec->decode(data);
    return data;
}

QByteArray DbfReader::memoBytes(quint32 block) const
{
    if (!m_memo) {
        auto memo = std::make_unique<QFile>(companionFile(fileName(), QStringLiteral("DBT")));
        if (!memo->open(QIODevice::ReadOnly))
            fail(QStringLiteral("its memo file %1 cannot be opened").arg(memo->fileName()));
        m_memo = std::move(memo);
        m_memoBlockSize = kMemoBlock;
        if (m_version != 0x83) {
            m_memo->seek(20);
            const QByteArray b = m_memo->read(2);
            if (b.size() == 2 && BinIo::le16(b.constData()) >= 32)
                m_memoBlockSize = BinIo::le16(b.constData());
        }
    }
    const int blockSize = m_memoBlockSize;
    const qint64 start = qint64(block) * blockSize;
    if (start >= m_memo->size() || !m_memo->seek(start))
        fail(QStringLiteral("a memo lies beyond the end of the memo file"));
    const QByteArray head = m_memo->read(8);
    if (head.size() == 8 && quint8(head[0]) == 0xFF && quint8(head[1]) == 0xFF && head[2] == 0x08
        && head[3] == 0x00) {
        const qint64 length = qint64(BinIo::le32(head.constData() + 4)) - 8;
        if (length < 0 || length > kMaxMemo || start + 8 + length > m_memo->size())
            fail(QStringLiteral("a memo in the memo file is damaged"));
        return m_memo->read(length);
    }
    // dBase III: the text runs to the first end-of-file mark.
    m_memo->seek(start);
    QByteArray data;
    while (data.size() < kMaxMemo) {
        const QByteArray chunk = m_memo->read(kMemoBlock);
        if (chunk.isEmpty())
            break;
        const int end = chunk.indexOf('\x1a');
        if (end >= 0)
            return data + chunk.left(end);
        data += chunk;
    }
    return data;
}

// ---- writing ----

DbfWriter::DbfWriter(const QString &fileName, const QList<TFieldDef> &fields, int level)
    : TableWriter(fileName)
    , m_level(level == 0 ? 5 : level)
{
    if (m_level != 3 && m_level != 4 && m_level != 5 && m_level != 25)
        fail(QStringLiteral("%1 is not a dBase table level").arg(level));
    if (fields.isEmpty())
        fail(QStringLiteral("a table needs at least one field"));
    if (fields.size() > 255)
        fail(QStringLiteral("a dBase table holds at most 255 fields"));
    QStringList names;
    for (const TFieldDef &f : fields)
        names.append(f.name);
    names = fitFieldNames(names, 10);
    for (int i = 0; i < fields.size(); ++i) {
        const auto desc = TableFieldTypes::toDbase(fields[i], m_level);
        if (!desc)
            fail(QStringLiteral("field %1 of type %2 cannot be stored in a dBase level %3 table")
                     .arg(fields[i].name, fieldTypeWord(fields[i].type))
                     .arg(m_level));
        if (!AnsiCodec::canEncode(names[i]))
            fail(QStringLiteral("field name %1 has characters outside the Windows-1252 code page")
                     .arg(names[i]));
        m_descs.append(*desc);
        m_offsets.append(m_recordLength);
        m_timeTypes.append(
            fields[i].type == ftDate || fields[i].type == ftTime || fields[i].type == ftDateTime
                ? fields[i].type
                : 0);
        m_recordLength += desc->length;
        m_fields.append(
            TableFieldTypes::fromDbase(names[i], desc->type, desc->length, desc->decimals));
        m_hasMemo = m_hasMemo || desc->type == 'M' || desc->type == 'B' || desc->type == 'G';
    }
    if (m_recordLength > 65535)
        fail(QStringLiteral("the record is longer than 65,535 bytes"));

    m_dbf = std::make_unique<PendingFile>(fileName);
    m_dbf->write(header());
    if (m_hasMemo) {
        m_dbtName = companionFile(fileName, QStringLiteral("DBT"));
        m_dbt = std::make_unique<PendingFile>(m_dbtName);
        m_dbt->write(QByteArray(kMemoBlock, '\0'));
    }
}

DbfWriter::~DbfWriter() = default;

QByteArray DbfWriter::header() const
{
    const int headerLength = kHeaderSize + kDescriptorSize * m_descs.size() + 1;
    QByteArray h(headerLength, '\0');
    char *p = h.data();
    p[0] = char(m_hasMemo ? (m_level == 3 ? 0x83 : 0x8B) : 0x03);
    const QDate today = QDate::currentDate();
    p[1] = char(today.year() - 1900);
    p[2] = char(today.month());
    p[3] = char(today.day());
    BinIo::putLe32(p + 4, quint32(m_written));
    BinIo::putLe16(p + 8, quint16(headerLength));
    BinIo::putLe16(p + 10, quint16(m_recordLength));
    p[29] = char(kLanguageDriver1252);
    for (int i = 0; i < m_descs.size(); ++i) {
        char *d = p + kHeaderSize + i * kDescriptorSize;
        const QByteArray name = AnsiCodec::encode(m_fields[i].name);
        std::memcpy(d, name.constData(), qMin<qsizetype>(name.size(), 10));
        d[11] = m_descs[i].type;
        d[16] = char(m_descs[i].length);
        d[17] = char(m_descs[i].decimals);
    }
    p[headerLength - 1] = '\r';
    return h;
}

void DbfWriter::append(const QVariantList &values)
{
    if (m_finished)
        fail(QStringLiteral("the table is already complete"));
    if (values.size() != m_descs.size())
        fail(QStringLiteral("a record has %1 values for %2 fields")
                 .arg(values.size())
                 .arg(m_descs.size()));
    const qsizetype at = m_buffer.size();
    m_buffer.resize(at + m_recordLength);
    char *record = m_buffer.data() + at;
    std::memset(record, ' ', m_recordLength);
    try {
        for (int i = 0; i < m_descs.size(); ++i)
            encode(i, values[i], record + m_offsets[i]);
    } catch (...) {
        m_buffer.resize(at);
        throw;
    }
    ++m_written;
    if (m_written >= 0xFFFFFFFFLL)
        fail(QStringLiteral("a dBase table holds at most 4,294,967,294 records"));
    if (m_buffer.size() >= kReadChunk)
        flush();
}

void DbfWriter::flush()
{
    m_dbf->write(m_buffer);
    m_buffer.clear();
}

QByteArray DbfWriter::text(int field, const QVariant &value) const
{
    const QString s = fieldTime(value);
    if (!AnsiCodec::canEncode(s))
        failValue(field, QStringLiteral("has characters outside the Windows-1252 code page"));
    return AnsiCodec::encode(s);
}

void DbfWriter::encode(int field, const QVariant &value, char *out)
{
    const DbfFieldDescriptor &desc = m_descs[field];
    if (value.isNull())
        return;
    const QVariant v = TableFieldTypes::timeFromText(value, m_timeTypes[field]);
    if (TableFieldTypes::isBeforeYearOne(v))
        failValue(field,
            QStringLiteral("%1 is before the year 1, which a dBase table cannot hold")
                .arg(DateText::valueText(v)));
    switch (desc.type) {
    case 'C': {
        const QByteArray t = text(field, v);
        if (t.size() > desc.length)
            failValue(field, QStringLiteral("is longer than %1 characters").arg(desc.length));
        std::memcpy(out, t.constData(), t.size());
        return;
    }
    case 'N':
        encodeNumber(field, value, out);
        return;
    case 'D': {
        const QDate d
            = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (!d.isValid() || d.year() > 9999)
            failValue(field, QStringLiteral("is not a date"));
        std::memcpy(out, d.toString(u"yyyyMMdd").toLatin1().constData(), 8);
        return;
    }
    case 'L':
        *out = value.toBool() ? 'T' : 'F';
        return;
    default: {
        const QByteArray data = desc.type == 'M' ? text(field, value) : value.toByteArray();
        if (data.isEmpty())
            return;
        const QByteArray block = QByteArray::number(writeMemo(data)).rightJustified(10, ' ');
        std::memcpy(out, block.constData(), 10);
        return;
    }
    }
}

void DbfWriter::encodeNumber(int field, const QVariant &value, char *out)
{
    const DbfFieldDescriptor &desc = m_descs[field];
    QByteArray t;
    const int id = value.metaType().id();
    if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt
        || id == QMetaType::ULongLong || id == QMetaType::Short || id == QMetaType::UShort) {
        t = QByteArray::number(value.toLongLong());
    } else if (id == QMetaType::Bool) {
        t = value.toBool() ? "1" : "0";
    } else if (TableFieldTypes::isDecimalText(value)) {
        // A decimal's own digits (numeric values of SQL sources): a double would round them.
        t = value.toString().trimmed().toLatin1();
        if (t.startsWith('+'))
            t.remove(0, 1);
        if (desc.decimals == 0 && t.contains('.')) {
            while (t.endsWith('0'))
                t.chop(1);
            if (t.endsWith('.'))
                t.chop(1);
        }
        if (desc.decimals == 0 && t.contains('.'))
            failValue(
                field, QStringLiteral("%1 is not a whole number").arg(QString::fromLatin1(t)));
        t = TableFieldTypes::roundedDecimal(t, desc.decimals);
    } else {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            failValue(field, QStringLiteral("is not a number"));
        if (desc.decimals == 0 && d == std::floor(d) && std::fabs(d) < 1e18)
            t = QByteArray::number(qint64(d));
        else
            t = QByteArray::number(d, 'f', QLocale::FloatingPointShortest); // no exponent
        if (desc.decimals == 0 && t.contains('.'))
            failValue(
                field, QStringLiteral("%1 is not a whole number").arg(QString::fromLatin1(t)));
        t = TableFieldTypes::roundedDecimal(t, desc.decimals);
    }
    if (t.size() > desc.length)
        failValue(field,
            QStringLiteral("%1 does not fit %2 digits")
                .arg(QString::fromLatin1(t))
                .arg(desc.length));
    std::memcpy(out + desc.length - t.size(), t.constData(), t.size());
}

quint32 DbfWriter::writeMemo(const QByteArray &data)
{
    const quint32 block = m_nextBlock;
    QByteArray bytes;
    if (m_level == 3) {
        bytes = data + "\x1a\x1a";
    } else {
        // Readers that take the length as the text's own stop at the unit separator.
        QByteArray head(8, '\0');
        head[0] = char(0xFF);
        head[1] = char(0xFF);
        head[2] = 0x08;
        BinIo::putLe32(head.data() + 4, quint32(data.size() + 8));
        bytes = head + data + '\x1f';
    }
    const qsizetype blocks = (bytes.size() + kMemoBlock - 1) / kMemoBlock;
    bytes.append(QByteArray(blocks * kMemoBlock - bytes.size(), '\0'));
    if (qint64(m_nextBlock) + blocks > 0x7FFFFFFF)
        fail(QStringLiteral("the memo file is full"));
    m_dbt->write(bytes);
    m_nextBlock += quint32(blocks);
    return block;
}

void DbfWriter::finish()
{
    if (m_finished)
        return;
    flush();
    m_dbf->write(QByteArray(1, '\x1a'));
    m_dbf->writeAt(0, header());
    if (m_dbt) {
        QByteArray memoHead(24, '\0');
        BinIo::putLe32(memoHead.data(), m_nextBlock);
        if (m_level == 3) {
            memoHead[16] = 0x03;
        } else {
            const QByteArray base = AnsiCodec::encode(QFileInfo(m_fileName).completeBaseName());
            std::memcpy(memoHead.data() + 8, base.constData(), qMin<qsizetype>(base.size(), 8));
            BinIo::putLe16(memoHead.data() + 20, kMemoBlock);
        }
        m_dbt->writeAt(0, memoHead);
        m_dbt->commit();
    }
    m_dbf->commit();
    m_finished = true;
    if (!m_dbt) {
        const QString stale = companionFile(m_fileName, QStringLiteral("DBT"));
        if (QFileInfo::exists(stale))
            QFile::remove(stale);
    }
}
