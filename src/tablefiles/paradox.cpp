/*
 * Reads and writes Paradox tables together with the blob file beside them. Reading checks the
 * header and builds the field list once, then follows the chain of data blocks; next points at a
 * record inside a read buffer, and the value methods decode single fields from it on demand.
 * Writing fixes the record layout and block size in the constructor, gathers encoded records in
 * one block that is written when the next record needs room, and puts the header in place in
 * finish, when the counts are known. Both sides share one rule: a field of zero bytes is null.
 */
#include "paradox.h"

#include "base/ansicodec.h"
#include "base/datetext.h"
#include "binio.h"
#include "codepage.h"
#include "decimaltext.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kBaseHeader = 0x58;
constexpr int kDataHeader = 0x78;
// Each data block starts with three 16-bit numbers: the next block, the previous block, and the
// offset of its last record.
constexpr int kBlockHead = 6;
constexpr int kMbBlock = 4096;
constexpr int kSortOrderLength = 9; // "ANSIINTL" and its terminator
constexpr qint64 kJulianDayOne = 1721425; // Paradox day 1 is 1 January of the year 1
constexpr qint64 kMsPerDay = 86400000;
constexpr quint32 kNoEncryption = 0xFF00FF00;
constexpr int kCodePage1252 = 1252;
// With the largest blocks, 32 KB, one read takes 2 MB.
constexpr qint64 kReadAhead = 64; // data blocks read at once

// The writer's checkLevel lets only 3, 4, 5 and 7 through, so the default stands for level 7.
int fileVersionFor(int level)
{
    switch (level) {
    case 3:
        return 4;
    case 4:
        return 9;
    case 5:
        return 11;
    default:
        return 12;
    }
}

bool allZero(const char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

// Numbers are stored so that their bytes sort in numeric order: a positive one has its sign bit
// set, a negative one has all bits inverted. 1.0 (3FF0...) is stored as BFF0..., -1.0 (BFF0...) as
// 400FFF.... Eight zero bytes are null.
std::optional<double> getDouble(const char *p)
{
    quint64 bits = BinIo::be64(p);
    if (bits & (quint64(1) << 63))
        bits &= ~(quint64(1) << 63);
    else if (bits != 0)
        bits = ~bits;
    else
        return std::nullopt;
    return BinIo::bitsDouble(bits);
}

// The reverse of getDouble. 0.0 becomes 80 followed by zero bytes, so it stays distinct from null.
void putDouble(char *p, double d)
{
    quint64 bits = BinIo::doubleBits(d);
    if (bits & (quint64(1) << 63))
        bits = ~bits;
    else
        bits |= quint64(1) << 63;
    BinIo::putBe64(p, bits);
}

// Big-endian with the sign bit flipped: 5 is stored as 80000005, -1 as 7FFFFFFF. The lowest 32-bit
// number would be stored as zero, which means null, so the writer does not accept it.
std::optional<qint32> getLong(const char *p)
{
    const quint32 v = BinIo::be32(p);
    if (v == 0)
        return std::nullopt;
    return qint32(v ^ 0x80000000u);
}

// The same form in 16 bits, where -32768 is the number that cannot be told from null.
std::optional<qint16> getShort(const char *p)
{
    const quint16 v = BinIo::be16(p);
    if (v == 0)
        return std::nullopt;
    return qint16(v ^ 0x8000u);
}

// A BCD field as its digits, the field's decimals after the point; a null QVariant for a
// field whose digits are damaged. Paradox converts through a double and fills the nibbles
// past the 20 digits that gives with values that are no digits: such a field stands for the
// double of its leading digits. exact: the shortest text of the value instead of the value.
QVariant bcdValue(const char *p, int decimals, bool exact)
{
    // The top bit of the first byte is set for numbers that are not negative. In a negative number
    // the digit nibbles are inverted, which flip undoes.
    const bool negative = !(quint8(p[0]) & 0x80);
    const quint8 flip = negative ? 0x0F : 0x00;
    char text[40];
    int n = 0;
    if (negative)
        text[n++] = '-';
    bool viaDouble = false;
    int i = 2;
    // Nibbles 2 to 33, bytes 1 to 16, hold 32 digits. With 2 decimals the point comes before
    // nibble 32, after 30 whole digits; with none, i never reaches 34 and no point is written.
    // Sign, digits and point take 34 characters at most, within the buffer.
    for (; i < 34; ++i) {
        const quint8 byte = quint8(p[i / 2]);
        const quint8 nibble = ((i % 2) ? byte & 0x0F : byte >> 4) ^ flip;
        if (i == 34 - decimals)
            text[n++] = '.';
        if (nibble > 9) {
            viaDouble = true;
            break;
        }
        text[n++] = char('0' + nibble);
    }
    const QByteArray digits = DecimalText::canonical(QByteArray(text, n));
    // A first nibble that is no digit leaves nothing to read, so the field counts as damaged.
    if (digits.isEmpty() || i == 2)
        return {};
    if (viaDouble) {
        const double d = std::strtod(digits.constData(), nullptr);
        return exact ? QVariant(QString::fromLatin1(DecimalText::ofDouble(d))) : QVariant(d);
    }
    return exact ? QVariant(QString::fromLatin1(digits)) : DecimalText::value(digits);
}

// text: a decimal number, its sign first when negative, at most `decimals` after the point.
bool putBcd(char *p, const QByteArray &text, int decimals)
{
    // Returns false when the number does not fit. With 2 decimals "-12.5" becomes 28 zeros, then
    // 12 and 50; the first byte is 0x42 and each nibble is inverted. The same number without the
    // sign starts with 0xC2.
    const bool minus = text.startsWith('-');
    const QByteArray number = minus || text.startsWith('+') ? text.mid(1) : text;
    const qsizetype point = number.indexOf('.');
    QByteArray whole = point < 0 ? number : number.left(point);
    // "0.5" has no digit before the point to store: a BCD of 32 decimals holds it.
    while (whole.startsWith('0'))
        whole.remove(0, 1);
    const QByteArray fraction = point < 0 ? QByteArray() : number.mid(point + 1);
    if (whole.size() > 32 - decimals || fraction.size() > decimals)
        return false;
    const QByteArray digits
        = whole.rightJustified(32 - decimals, '0') + fraction.leftJustified(decimals, '0');
    // A negative number whose digits are all zero, such as "-0.00", is stored as plain zero.
    const bool negative = minus && digits.count('0') != digits.size();
    const quint8 flip = negative ? 0x0F : 0x00;
    std::memset(p, negative ? 0xFF : 0x00, 17);
    p[0] = char((negative ? 0x40 : 0xC0) + decimals);
    for (int i = 2; i < 34; ++i) {
        const quint8 nibble = quint8(digits[i - 2] - '0') ^ flip;
        quint8 &byte = reinterpret_cast<quint8 &>(p[i / 2]);
        byte = (i % 2) ? (byte & 0xF0) | nibble : (byte & 0x0F) | quint8(nibble << 4);
    }
    return true;
}

QDate dateOfDay(qint64 day)
{
    // The constant is the Julian day before 1 January of the year 1, so day 1 gives 1721426.
    return QDate::fromJulianDay(day + kJulianDayOne);
}

} // namespace

// ---- reading ----

PxReader::PxReader(const QString &fileName)
    : TableReader(fileName)
    , m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        fail(m_file.errorString());
    readHeader();
    // The blob file is opened with the table, so that both are of one version when a change
    // replaces them later (it leaves open files as they were).
    const bool blobs = std::any_of(m_descs.cbegin(), m_descs.cend(),
        [](const PxFieldDescriptor &d) { return TableFieldTypes::isParadoxBlob(d.type); });
    // A missing blob file is no error yet. mbBytes tries again when a value really lies there, so
    // a table whose blobs all fit in their records can be read without it.
    if (blobs && QFileInfo::exists(companionFile(fileName, QStringLiteral("MB"))))
        openBlobFile();
    rewind();
}

PxReader::~PxReader() = default;

void PxReader::openBlobFile() const
{
    auto mb = std::make_unique<QFile>(companionFile(fileName(), QStringLiteral("MB")));
    if (!mb->open(QIODevice::ReadOnly))
        fail(QStringLiteral("its blob file %1 cannot be opened").arg(mb->fileName()));
    // Set only after the file is open, so m_mb is either null or ready to read.
    m_mb = std::move(mb);
}

void PxReader::readHeader()
{
    const QByteArray head = m_file.read(kBaseHeader);
    if (head.size() < kBaseHeader)
        fail(QStringLiteral("the file is too short for a Paradox header"));
    const char *h = head.constData();
    m_recordSize = BinIo::le16(h);
    m_headerSize = BinIo::le16(h + 2);
    const quint8 fileType = quint8(h[4]);
    const int maxTableSize = quint8(h[5]);
    m_recordCount = BinIo::le32(h + 6);
    m_fileBlocks = BinIo::le16(h + 0x0C);
    m_firstBlock = BinIo::le16(h + 0x0E);
    // Read as signed, so a count above 32767 turns negative and fails the range check below.
    const int fieldCount = qint16(BinIo::le16(h + 0x21));
    const int keyFields = qint16(BinIo::le16(h + 0x23));
    m_fileVersion = quint8(h[0x39]);
    m_fileType = fileType;
    m_autoIncrement = qint32(BinIo::le32(h + 0x49));
    const quint32 encryption = BinIo::le32(h + 0x25);

    if ((fileType != 0 && fileType != 2) || m_fileVersion < 3 || m_fileVersion > 12)
        fail(QStringLiteral("not a Paradox table"));
    // A record count above 2147483647 is negative as a qint32 and is refused too. The block size
    // is given in units of 1 KB.
    if (maxTableSize < 1 || maxTableSize > 32 || m_recordSize < 1 || fieldCount < 1
        || fieldCount > 255 || m_headerSize < kBaseHeader || qint32(m_recordCount) < 0)
        fail(QStringLiteral("the header is damaged"));
    m_blockSize = maxTableSize * 1024;
    // A block must hold at least one record, which loadBlock counts on.
    if (m_recordSize + kBlockHead > m_blockSize)
        fail(QStringLiteral("the header is damaged"));
    if (m_file.size() < m_headerSize)
        fail(QStringLiteral("the file is truncated"));

    const bool dataHeader = m_fileVersion >= 5;
    const QByteArray rest = m_file.read(m_headerSize - kBaseHeader);
    const QByteArray all = head + rest;
    // The longer header has a second encryption field. When the first holds kNoEncryption, the
    // second decides, and it must be zero.
    if (dataHeader && all.size() >= kDataHeader) {
        m_codePage = BinIo::le16(all.constData() + 0x6A);
        if (encryption == kNoEncryption && BinIo::le32(all.constData() + 0x5C) != 0)
            fail(QStringLiteral("the table is encrypted"));
    }
    if (encryption != 0 && encryption != kNoEncryption)
        fail(QStringLiteral("the table is encrypted"));
    m_codec = std::make_unique<CodePage>(m_codePage);

    int pos = dataHeader ? kDataHeader : kBaseHeader;
    const int tableNameLength = m_fileVersion >= 12 ? 261 : 79;
    // The part of the field list with a length known beforehand: type and size in 2 bytes for each
    // field, one pointer, a pointer for each field, and the table name. For 10 fields in version
    // 12 that is 20 + 4 + 40 + 261 = 325 bytes; the field names follow.
    const int fixed = fieldCount * 2 + 4 + fieldCount * 4 + tableNameLength;
    if (pos + fixed > all.size())
        fail(QStringLiteral("the field list is damaged"));
    const char *info = all.constData() + pos;
    int namePos = pos + fixed;
    int offset = 0;
    for (int i = 0; i < fieldCount; ++i) {
        // Names stand one after another, each ended by a zero byte; one without an end would run
        // past the header.
        const int end = all.indexOf('\0', namePos);
        if (end < 0)
            fail(QStringLiteral("the field list is damaged"));
        const QString name = m_codec->decode(all.mid(namePos, end - namePos));
        namePos = end + 1;
        const PxFieldDescriptor desc { quint8(info[i * 2]), quint8(info[i * 2 + 1]) };
        const auto def = TableFieldTypes::fromParadox(name, desc.type, desc.size);
        if (!def)
            fail(QStringLiteral("field %1 has the unknown type %2").arg(name).arg(desc.type));
        // These checks protect later decoding: blob takes 10 from the length to find its
        // reference, and bcdValue has room for 32 decimals.
        const int length = TableFieldTypes::paradoxLength(desc);
        // A blob field of size 10 keeps none of its data in the record.
        if (length < 1 || (TableFieldTypes::isParadoxBlob(desc.type) && length < 10)
            || (desc.type == pxBcd && desc.size > 32))
            fail(QStringLiteral("field %1 has a damaged size").arg(name));
        m_descs.append(desc);
        m_offsets.append(offset);
        m_fields.append(*def);
        offset += length;
    }
    // When the lengths add up to the record size, each field's offset and length stay inside the
    // record, so the value methods need no further bounds check.
    if (offset != m_recordSize)
        fail(QStringLiteral("the fields do not match the record size"));
    // A key count beyond the fields is not trusted to give an order.
    m_keyFields = fileType == 0 && keyFields >= 1 && keyFields <= fieldCount ? keyFields : 0;
    // Paradox ends the file where the last block's records end, short of a whole block.
    m_physicalBlocks = (m_file.size() - m_headerSize + m_blockSize - 1) / m_blockSize;
}

// The key is the leading fields of the record, in their order. The list is empty for a table
// without a usable key.
QStringList PxReader::keyFieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_keyFields; ++i)
        names.append(m_fields.at(i).name);
    return names;
}

void PxReader::rewind()
{
    // A table without blocks starts at 0, the end of the chain, so next returns false at once.
    m_nextBlock = m_fileBlocks > 0 ? m_firstBlock : 0;
    // Must start again with the pass; otherwise a second reading would be taken for a loop.
    m_blocksVisited = 0;
    m_block = nullptr;
    m_inBlock = 0;
    m_index = 0;
    m_record = nullptr;
}

// Makes the given block current and notes its successor; false means the end of the chain. m_block
// and m_record point into m_run, so they hold only until another block is loaded.
bool PxReader::loadBlock(quint16 block)
{
    if (block == 0)
        return false;
    if (block > m_physicalBlocks)
        fail(QStringLiteral("the file is truncated (data block %1 is missing)").arg(block));
    // A chain that takes more steps than the file has blocks must have come back to one of them.
    if (++m_blocksVisited > m_physicalBlocks)
        fail(QStringLiteral("the data blocks form a loop"));
    // Blocks are read in runs: a table written in one go chains them in file order.
    if (block < m_runFirst
        || block >= m_runFirst + (m_run.size() + m_blockSize - 1) / m_blockSize) {
        const qint64 count = qMin<qint64>(kReadAhead, m_physicalBlocks - block + 1);
        // Block numbers start at 1. With a header of 2048 bytes and blocks of 4096, block 3 begins
        // at 2048 + 2 * 4096 = 10240.
        if (!m_file.seek(m_headerSize + qint64(block - 1) * m_blockSize))
            fail(m_file.errorString());
        // One buffer for every run: a fresh allocation of this size costs page faults each time.
        m_run.resize(count * m_blockSize);
        const qint64 got = m_file.read(m_run.data(), m_run.size());
        // Cut to what was read, so that a short last block can be seen below; a failed read, -1,
        // leaves an empty run.
        m_run.resize(qMax<qint64>(got, 0));
        m_runFirst = block;
    }
    const qint64 at = qint64(block - m_runFirst) * m_blockSize;
    // The bytes of this block that are really in the run, fewer than a whole block where the file
    // ends early.
    const qint64 present = qMin<qint64>(m_blockSize, m_run.size() - at);
    if (present < kBlockHead)
        fail(QStringLiteral("the file is truncated (data block %1 is missing)").arg(block));
    m_block = m_run.constData() + at;
    m_nextBlock = BinIo::le16(m_block);
    // The number is the offset of the last record, not a length: with records of 100 bytes, 300
    // means 4 records. A negative number marks an empty block.
    const int used = qint16(BinIo::le16(m_block + 4));
    if (used < 0) {
        m_inBlock = 0;
    } else {
        m_inBlock = used / m_recordSize + 1;
        if (used % m_recordSize || kBlockHead + m_inBlock * m_recordSize > m_blockSize)
            fail(QStringLiteral("data block %1 is damaged").arg(block));
        // Missing bytes after the last record do no harm; missing record bytes do.
        if (kBlockHead + m_inBlock * m_recordSize > present)
            fail(QStringLiteral("the file is truncated (data block %1 is cut short)").arg(block));
    }
    m_index = 0;
    return true;
}

bool PxReader::next()
{
    // A loop, since empty blocks may stand in the chain. The blocks decide where the table ends,
    // not the header's record count. After the end the next block stays 0, so further calls return
    // false as well.
    while (m_index >= m_inBlock) {
        if (!loadBlock(m_nextBlock)) {
            m_record = nullptr;
            return false;
        }
    }
    m_record = m_block + kBlockHead + m_index * m_recordSize;
    ++m_index;
    return true;
}

QVariant PxReader::value(int field) const
{
    if (!m_record || field < 0 || field >= m_descs.size())
        return {};
    const PxFieldDescriptor &desc = m_descs[field];
    const char *p = m_record + m_offsets[field];
    const int length = TableFieldTypes::paradoxLength(desc);
    switch (desc.type) {
    case pxAlpha: {
        // The text ends at the first zero byte or at the full field length, as a text that fills
        // the field has no terminator.
        const int n = qstrnlen(p, length);
        if (n == 0)
            return {};
        return m_codec->decode(QByteArray(p, n));
    }
    case pxDate: {
        const auto days = getLong(p);
        if (!days)
            return {};
        return dateOfDay(*days);
    }
    case pxShort: {
        const auto v = getShort(p);
        return v ? QVariant(int(*v)) : QVariant();
    }
    case pxLong:
    case pxAutoInc: {
        const auto v = getLong(p);
        return v ? QVariant(int(*v)) : QVariant();
    }
    case pxTime: {
        const auto v = getLong(p);
        if (!v)
            return {};
        // The remainder keeps a stored 24:00 within the day: 86400000 becomes 00:00.
        return QTime::fromMSecsSinceStartOfDay(int(*v % kMsPerDay));
    }
    case pxMoney:
    case pxNumber: {
        const auto v = getDouble(p);
        return v ? QVariant(*v) : QVariant();
    }
    case pxTimestamp: {
        const auto v = getDouble(p);
        // The limit, about 12,600 years in milliseconds, is tested before rounding, so that the
        // value fits an integer and the day number stays reasonable.
        if (!v || !std::isfinite(*v) || *v < 0 || *v > 4e14)
            return {};
        // Milliseconds split into days and the time of day: 172801000 is day 2 and 1000 ms, so 2
        // January of the year 1, 00:00:01.
        const qint64 ms = qint64(std::llround(*v));
        return QDateTime(
            dateOfDay(ms / kMsPerDay), QTime::fromMSecsSinceStartOfDay(int(ms % kMsPerDay)));
    }
    case pxLogical:
        // Zero is null, 0x80 false and 0x81 true: the top bit only says that there is a value.
        if (*p == 0)
            return {};
        return bool(quint8(*p) & 0x7F);
    case pxBcd:
        return *p == 0 ? QVariant() : bcdValue(p, desc.size, false);
    case pxBytes:
        if (allZero(p, length))
            return {};
        return QByteArray(p, length);
    default:
        // The types left over keep their data behind a blob reference; readHeader has refused
        // unknown ones.
        return blob(field, p, length);
    }
}

// Only BCD fields differ from value here: their digits come as text, so none are lost in a double.
QVariant PxReader::exactValue(int field) const
{
    if (m_record && field >= 0 && field < m_descs.size() && m_descs[field].type == pxBcd) {
        const char *p = m_record + m_offsets[field];
        return *p == 0 ? QVariant() : bcdValue(p, m_descs[field].size, true);
    }
    return value(field);
}

// Dates and times become ISO text straight from the stored numbers, with no QDate or QTime in
// between. The null and range rules must stay those of value.
QVariant PxReader::sqlValue(int field) const
{
    if (!m_record || field < 0 || field >= m_descs.size())
        return {};
    const char *p = m_record + m_offsets[field];
    switch (m_descs[field].type) {
    case pxDate: {
        const auto days = getLong(p);
        return days ? QVariant(isoDateText(*days + kJulianDayOne)) : QVariant();
    }
    case pxTime: {
        const auto v = getLong(p);
        return v ? QVariant(isoTimeText(*v % kMsPerDay)) : QVariant();
    }
    case pxTimestamp: {
        const auto v = getDouble(p);
        if (!v || !std::isfinite(*v) || *v < 0 || *v > 4e14)
            return {};
        const qint64 ms = qint64(std::llround(*v));
        return QString(
            isoDateText(ms / kMsPerDay + kJulianDayOne) + u' ' + isoTimeText(ms % kMsPerDay));
    }
    default:
        return value(field);
    }
}

// A blob field ends with 10 bytes: a 4-byte offset, a 4-byte size and a 2-byte count. The leader
// before them holds the first bytes of the data.
QVariant PxReader::blob(int field, const char *p, int length) const
{
    const int leader = length - 10;
    const quint32 offset = BinIo::le32(p + leader);
    const quint32 size = BinIo::le32(p + leader + 4);
    const quint8 type = m_descs[field].type;
    if (size == 0)
        return {};
    QByteArray data;
    // An offset with nothing above its low byte points to no block of the blob file: the whole
    // value is in the leader, so its size cannot exceed that.
    if ((offset & 0xFFFFFF00u) == 0) {
        if (size > quint32(leader))
            fail(QStringLiteral("a blob reference of field %1 is damaged")
                     .arg(m_fields[field].name));
        data = QByteArray(p, int(size));
    } else {
        data = mbBytes(offset, size, type == pxGraphic);
    }
    if (type == pxMemo || type == pxFmtMemo)
        return m_codec->decode(data);
    return data;
}

QByteArray PxReader::mbBytes(quint32 offset, quint32 size, bool graphic) const
{
    if (!m_mb)
        openBlobFile();
    // The offset holds two things: the low byte is an index within the block, the rest is the
    // block's position in the file.
    const qint64 block = offset & 0xFFFFFF00u;
    const int index = int(offset & 0xFF);
    auto damaged
        = [this] { fail(QStringLiteral("the blob file %1 is damaged").arg(m_mb->fileName())); };
    if (block + 12 > m_mb->size() || !m_mb->seek(block))
        damaged();
    const QByteArray head = m_mb->read(12);
    if (head.size() < 12)
        damaged();
    // A block with one blob, marked by index 0xFF. A graphic has 8 more header bytes that its size
    // includes: size 1008 means 1000 bytes of data, starting 17 bytes into the block.
    if (head[0] == 2) {
        const int headerSize = graphic ? 17 : 9;
        if (index != 0xFF || BinIo::le32(head.constData() + 3) != size || (graphic && size < 8)
            || block + headerSize + size - (graphic ? 8 : 0) > m_mb->size())
            damaged();
        m_mb->seek(block + headerSize);
        const QByteArray data = m_mb->read(size - (graphic ? 8 : 0));
        return data;
    }
    // A block shared by several small blobs. Up to 64 entries of 5 bytes start at byte 12; an
    // entry gives the start and the length in units of 16 bytes, and the bytes used in the last
    // unit. A blob of 40 bytes has 3 units with 8 in the last: 2 * 16 + 8.
    if (head[0] == 3) {
        if (index > 63 || !m_mb->seek(block + 12 + index * 5))
            damaged();
        const QByteArray entry = m_mb->read(5);
        if (entry.size() < 5 || quint8(entry[1]) == 0
            || (quint8(entry[1]) - 1) * 16 + quint8(entry[4]) != int(size))
            damaged();
        const qint64 start = block + quint8(entry[0]) * 16;
        // The blob must end inside the file and within 64 blob blocks of 4 KB from the start of
        // its block.
        if (start + size > m_mb->size() || start + size > block + kMbBlock * 64)
            damaged();
        m_mb->seek(start);
        return m_mb->read(size);
    }
    damaged();
    return {};
}

// ---- writing ----

PxWriter::PxWriter(const QString &fileName, const QList<TFieldDef> &fields, int level)
    : TableWriter(fileName)
    , m_level(level == 0 ? 7 : level)
{
    // Level 0 has already become 7 in m_level; the number as given is passed for the message only.
    checkLevel(level);
    if (fields.size() > 255)
        fail(QStringLiteral("a Paradox table holds at most 255 fields"));
    QStringList names;
    for (const TFieldDef &f : fields)
        names.append(f.name);
    // The fitted names keep the order of the fields, so one index serves both lists. Messages
    // still use the name the caller gave.
    names = fitFieldNames(names, 25);
    for (int i = 0; i < fields.size(); ++i) {
        const auto desc = TableFieldTypes::toParadox(fields[i], m_level);
        if (!desc)
            fail(QStringLiteral("field %1 of type %2 cannot be stored in a Paradox level %3 table")
                     .arg(fields[i].name, fieldTypeWord(fields[i].type))
                     .arg(m_level));
        addField(names[i], *desc, fields[i].type);
    }
    layOut();
}

PxWriter::PxWriter(const QString &fileName, const QStringList &names,
    const QList<PxFieldDescriptor> &descs, int level)
    : TableWriter(fileName)
    , m_level(level == 0 ? 7 : level)
{
    checkLevel(level);
    if (descs.size() > 255 || names.size() != descs.size())
        fail(QStringLiteral("a Paradox table holds at most 255 fields"));
    for (int i = 0; i < descs.size(); ++i) {
        const auto def = TableFieldTypes::fromParadox(names[i], descs[i].type, descs[i].size);
        if (!def)
            fail(QStringLiteral("field %1 has the unknown type %2").arg(names[i]).arg(descs[i].type));
        // No source fields exist here, so the type each descriptor reads back as decides how text
        // values are converted.
        addField(names[i], descs[i], def->type);
    }
    layOut();
}

void PxWriter::checkLevel(int given)
{
    if (m_level != 3 && m_level != 4 && m_level != 5 && m_level != 7)
        fail(QStringLiteral("%1 is not a Paradox table level").arg(given));
}

// Each field starts where the record ended so far, so fields must be added in their final order
// and before layOut, which needs the finished record size.
void PxWriter::addField(const QString &name, const PxFieldDescriptor &desc, int sourceType)
{
    if (!AnsiCodec::canEncode(name) || name.isEmpty())
        fail(QStringLiteral("field name \"%1\" cannot be stored in a Paradox table").arg(name));
    m_descs.append(desc);
    m_offsets.append(m_recordSize);
    m_sourceTypes.append(sourceType);
    m_names.append(AnsiCodec::encode(name));
    m_recordSize += TableFieldTypes::paradoxLength(desc);
    // The field is derived back from the descriptor, so m_fields describes what the file will hold
    // rather than what was asked for.
    m_fields.append(*TableFieldTypes::fromParadox(name, desc.type, desc.size));
}

void PxWriter::layOut()
{
    if (m_descs.isEmpty())
        fail(QStringLiteral("a table needs at least one field"));
    const bool blobs = std::any_of(m_descs.cbegin(), m_descs.cend(),
        [](const PxFieldDescriptor &d) { return TableFieldTypes::isParadoxBlob(d.type); });
    // The smallest block that holds one record is taken. At level 7 a record of 5000 bytes needs
    // 5006 with the block head, so 4 KB is too small and 8 KB is used, with one record in each
    // block.
    const QList<int> sizes = m_level >= 4 ? QList<int> { 2, 4, 8, 16, 32 } : QList<int> { 2, 4 };
    for (int kb : sizes) {
        if (kb < (m_level >= 5 ? 4 : 2))
            continue;
        if (m_recordSize + kBlockHead <= kb * 1024) {
            m_blockSize = kb * 1024;
            break;
        }
    }
    if (m_blockSize == 0)
        fail(QStringLiteral("the record of %1 bytes is too long for a Paradox level %2 table")
                 .arg(m_recordSize)
                 .arg(m_level));
    m_perBlock = (m_blockSize - kBlockHead) / m_recordSize;
    // Rounded up to a multiple of 2048: 2100 bytes take 4096. The largest multiple that the 16-bit
    // size in the header can hold is 0xF800.
    m_headerSize = (headerLength() + 0x7FF) / 0x800 * 0x800;
    if (m_headerSize > 0xF800)
        fail(QStringLiteral("the field list is too long"));
    m_block = QByteArray(m_blockSize, '\0');

    m_db = std::make_unique<PendingFile>(m_fileName);
    // Keeps the header's place. Data blocks are written straight after it, and finish overwrites
    // the zeros.
    m_db->write(QByteArray(m_headerSize, '\0'));
    if (blobs) {
        m_mbName = companionFile(m_fileName, QStringLiteral("MB"));
        m_mb = std::make_unique<PendingFile>(m_mbName);
        QByteArray mbHead(kMbBlock, '\0');
        char *m = mbHead.data();
        BinIo::putLe16(m + 1, 1); // size of this block in 4 KB units
        BinIo::putLe16(m + 3, 1); // modification count
        BinIo::putLe16(m + 0x0B, 0x1000);
        BinIo::putLe16(m + 0x0D, 0x1000);
        m[0x10] = 0x10;
        BinIo::putLe16(m + 0x11, 0x0040);
        BinIo::putLe16(m + 0x13, 0x0800);
        m_mb->write(mbHead);
        // Blobs start after this first block, so their offsets are at least 4096 and cannot be
        // mistaken for the offset of data kept in the record.
        m_mbSize = kMbBlock;
    }
}

PxWriter::~PxWriter() = default;

// Must add up the same parts as header writes, in the same sizes; header fills a buffer sized from
// this sum and does not check its position.
int PxWriter::headerLength() const
{
    const int n = m_descs.size();
    int names = 0;
    for (const QByteArray &name : m_names)
        names += name.size() + 1;
    const int start = m_level >= 4 ? kDataHeader : kBaseHeader;
    return start + n * 2 + 4 + n * 4 + tableNameLength() + names + n * 2 + kSortOrderLength;
}

// Built from the final counts, so it may be called only after the last block is written. Bytes not
// set here stay zero.
QByteArray PxWriter::header() const
{
    QByteArray head(m_headerSize, '\0');
    char *h = head.data();
    const int n = m_descs.size();
    const bool dataHeader = m_level >= 4;
    const int start = dataHeader ? kDataHeader : kBaseHeader;
    BinIo::putLe16(h, quint16(m_recordSize));
    BinIo::putLe16(h + 2, quint16(m_headerSize));
    h[4] = 2; // a table without a primary index
    h[5] = char(m_blockSize / 1024);
    BinIo::putLe32(h + 6, quint32(m_written));
    BinIo::putLe16(h + 0x0A, m_blocks);
    BinIo::putLe16(h + 0x0C, m_blocks);
    // Blocks are written in file order without gaps, so the first is number 1, or 0 for an empty
    // table.
    BinIo::putLe16(h + 0x0E, m_blocks > 0 ? 1 : 0);
    BinIo::putLe16(h + 0x10, m_blocks);
    BinIo::putLe16(h + 0x21, quint16(n));
    // Level 3 has no second encryption field to refer to and takes 0; the reader accepts both
    // values.
    BinIo::putLe32(h + 0x25, dataHeader ? kNoEncryption : 0);
    h[0x2D] = 2;
    h[0x2E] = 1;
    BinIo::putLe32(h + 0x30, quint32(start + n * 2)); // pointers as a loaded header would hold
    BinIo::putLe32(h + 0x34, quint32(start));
    h[0x39] = char(fileVersionFor(m_level));
    BinIo::putLe16(h + 0x3A, m_blocks);
    h[0x3E] = 0x1F;
    h[0x3F] = 0x0F;
    BinIo::putLe32(h + 0x49, quint32(m_autoInc));
    BinIo::putLe16(h + 0x4D, m_blocks > 0 ? m_blocks + 1 : 0);
    BinIo::putLe16(h + 0x51, quint16(headerLength()));
    h[0x56] = 0x20;
    if (dataHeader) {
        const quint16 id = quint16(0x0100 | fileVersionFor(m_level));
        BinIo::putLe16(h + 0x58, id);
        BinIo::putLe16(h + 0x5A, id);
        BinIo::putLe32(h + 0x60, quint32(QDateTime::currentSecsSinceEpoch()));
        BinIo::putLe16(h + 0x64, quint16(n + 1));
        BinIo::putLe16(h + 0x6A, kCodePage1252);
        h[0x6C] = 1;
        h[0x6D] = 1;
    }
    int pos = start;
    for (const PxFieldDescriptor &desc : m_descs) {
        h[pos++] = char(desc.type);
        h[pos++] = char(desc.size);
    }
    pos += 4 + n * 4; // table name pointer and field name pointers: rebuilt by readers
    // Cut one byte short of its space, so that a zero byte remains to end it.
    const QByteArray table
        = AnsiCodec::encode(QFileInfo(m_fileName).fileName()).left(tableNameLength() - 1);
    std::memcpy(h + pos, table.constData(), table.size());
    pos += tableNameLength();
    for (const QByteArray &name : m_names) {
        std::memcpy(h + pos, name.constData(), name.size());
        // The extra byte is the name's terminator, already zero in the buffer.
        pos += name.size() + 1;
    }
    for (int i = 0; i < n; ++i, pos += 2)
        BinIo::putLe16(h + pos, quint16(i + 1));
    // Eight letters are copied; the ninth byte of kSortOrderLength is the zero already there.
    std::memcpy(h + pos, "ANSIINTL", 8);
    return head;
}

void PxWriter::append(const QVariantList &values)
{
    if (m_finished)
        fail(QStringLiteral("the table is already complete"));
    if (values.size() != m_descs.size())
        fail(QStringLiteral("a record has %1 values for %2 fields")
                 .arg(values.size())
                 .arg(m_descs.size()));
    // The reader takes the record count as a signed number, so it must not pass 2147483647.
    if (m_written >= 0x7FFFFFFF)
        fail(QStringLiteral("the table is full"));
    // The record is encoded apart from the block, so a value that fails leaves the block and the
    // record count as they were. It must start as zeros, since encode leaves null fields
    // untouched.
    QByteArray record(m_recordSize, '\0');
    for (int i = 0; i < m_descs.size(); ++i)
        encode(i, values[i], record.data() + m_offsets[i]);
    // A full block waits until another record comes. That way finish still holds the last block
    // and can end the chain there, also when the records fill it exactly: with 10 in a block, 20
    // records leave the second one waiting.
    if (m_inBlock == m_perBlock)
        writeBlock(false);
    std::memcpy(
        m_block.data() + kBlockHead + m_inBlock * m_recordSize, record.constData(), m_recordSize);
    ++m_inBlock;
    ++m_written;
}

// Needs at least one record in the block, as the offset of the last one is stored.
void PxWriter::writeBlock(bool last)
{
    if (m_blocks == 0xFFFF)
        fail(QStringLiteral("the table is full (65,535 data blocks)"));
    ++m_blocks;
    // Counted up first, so m_blocks is this block's own number: the first gets next 2 and previous
    // 0. The last one gets next 0, where loadBlock stops.
    BinIo::putLe16(m_block.data(), last ? 0 : m_blocks + 1);
    BinIo::putLe16(m_block.data() + 2, m_blocks - 1);
    BinIo::putLe16(m_block.data() + 4, quint16((m_inBlock - 1) * m_recordSize));
    m_db->write(m_block);
    // Clears old records, which would otherwise remain behind those of a last block that is not
    // full.
    m_block.fill('\0');
    m_inBlock = 0;
}

// Writes one value in its stored form. out must point to zero bytes: a null writes nothing, and
// shorter texts and byte strings rely on the zeros after them.
void PxWriter::encode(int field, const QVariant &given, char *out)
{
    if (given.isNull())
        return;
    // Dates and times that SQL sources give as text.
    const QVariant value = TableFieldTypes::timeFromText(given, m_sourceTypes[field]);
    if (TableFieldTypes::isBeforeYearOne(value))
        failValue(field,
            QStringLiteral("%1 is before the year 1, which a Paradox table cannot hold")
                .arg(DateText::valueText(value)));
    const PxFieldDescriptor &desc = m_descs[field];
    const int length = TableFieldTypes::paradoxLength(desc);
    auto number = [&]() {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            failValue(field, QStringLiteral("is not a number"));
        return d;
    };
    auto whole = [&](qint64 lo, qint64 hi) {
        bool ok = false;
        qint64 v = value.toLongLong(&ok);
        if (!ok) {
            const double d = number();
            if (d != std::floor(d))
                failValue(field, QStringLiteral("is not a whole number"));
            // Tested as a double before the cast, because converting a double outside the
            // integer's range is undefined.
            if (d < double(lo) || d > double(hi))
                failValue(field, QStringLiteral("is out of range"));
            v = qint64(d);
        }
        if (v < lo || v > hi)
            failValue(field, QStringLiteral("%1 is out of range").arg(v));
        return v;
    };
    switch (desc.type) {
    case pxAlpha: {
        QString s;
        const QVariant v = TableFieldTypes::timeFromText(value, m_sourceTypes[field]);
        const int id = v.metaType().id();
        if (id == QMetaType::QTime)
            s = v.toTime().toString(u"HH:mm:ss.zzz");
        else if (id == QMetaType::QDateTime)
            s = v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz");
        else if (id == QMetaType::Bool)
            s = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else
            s = v.toString();
        if (!AnsiCodec::canEncode(s))
            failValue(field, QStringLiteral("has characters outside the Windows-1252 code page"));
        const QByteArray t = AnsiCodec::encode(s);
        // The length counts encoded bytes. A text that fills the field gets no terminator, and an
        // empty one leaves zeros and so reads back as null.
        if (t.size() > length)
            failValue(field, QStringLiteral("is longer than %1 characters").arg(length));
        std::memcpy(out, t.constData(), t.size());
        return;
    }
    case pxDate: {
        const QDate d = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date()
                                                                      : value.toDate();
        if (!d.isValid())
            failValue(field, QStringLiteral("is not a date"));
        // 1 January of the year 1 is day 1 and is stored as 80000001.
        BinIo::putBe32(out, quint32(qint32(d.toJulianDay() - kJulianDayOne)) ^ 0x80000000u);
        return;
    }
    case pxShort:
        // The range stops at -32767 because -32768 would be stored as zero bytes, which is null.
        BinIo::putBe16(out, quint16(qint16(whole(-32767, 32767))) ^ 0x8000u);
        return;
    case pxLong:
    case pxAutoInc: {
        const qint64 v = whole(-2147483647LL, 2147483647LL);
        // The header carries the highest number stored, so it is followed while records are
        // written.
        if (desc.type == pxAutoInc)
            m_autoInc = qMax<qint32>(m_autoInc, qint32(v));
        BinIo::putBe32(out, quint32(qint32(v)) ^ 0x80000000u);
        return;
    }
    case pxTime: {
        const QTime t = value.toTime();
        if (!t.isValid())
            failValue(field, QStringLiteral("is not a time"));
        // Midnight becomes 80000000, so it differs from null.
        BinIo::putBe32(out, quint32(t.msecsSinceStartOfDay()) ^ 0x80000000u);
        return;
    }
    case pxMoney:
    case pxNumber: {
        // A double holds every integer up to 2^53; one beyond it would change.
        const int id = value.metaType().id();
        if (id == QMetaType::LongLong || id == QMetaType::ULongLong) {
            const qint64 v = value.toLongLong();
            if (v > (qint64(1) << 53) || v < -(qint64(1) << 53))
                failValue(
                    field, QStringLiteral("%1 has more digits than a number field holds").arg(v));
        }
        putDouble(out, number());
        return;
    }
    case pxTimestamp: {
        // A plain date is taken as the start of that day.
        const QDateTime dt = value.metaType().id() == QMetaType::QDate ? value.toDate().startOfDay()
                                                                       : value.toDateTime();
        if (!dt.isValid())
            failValue(field, QStringLiteral("is not a date and time"));
        const qint64 days = dt.date().toJulianDay() - kJulianDayOne;
        putDouble(out, double(days * kMsPerDay + dt.time().msecsSinceStartOfDay()));
        return;
    }
    // The top bit keeps false, 0x80, apart from null, 0.
    case pxLogical:
        *out = char(0x80 | (value.toBool() ? 1 : 0));
        return;
    case pxBcd: {
        // A decimal's own digits where it has no more decimals than the field: a double would
        // round the 16th digit on.
        const int id = value.metaType().id();
        QByteArray text = TableFieldTypes::isDecimalText(value)
            ? value.toString().trimmed().toLatin1()
            : (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::UInt
                  || id == QMetaType::ULongLong)
            ? QByteArray::number(value.toLongLong())
            : QByteArray();
        if (text.isEmpty())
            text = QByteArray::number(number(), 'f', QLocale::FloatingPointShortest);
        // Rounding comes before putBcd, which refuses a number with more decimals than the field
        // has.
        text = TableFieldTypes::roundedDecimal(text, desc.size);
        if (!putBcd(out, text, desc.size))
            failValue(field, QStringLiteral("does not fit %1 digits").arg(32 - desc.size));
        return;
    }
    case pxBytes: {
        const QByteArray b = value.toByteArray();
        if (b.size() > length)
            failValue(field, QStringLiteral("is longer than %1 bytes").arg(length));
        // A shorter value is followed by zeros, and the reader returns the full field length, so
        // it comes back padded; one of zeros alone comes back as null.
        std::memcpy(out, b.constData(), b.size());
        return;
    }
    default: {
        QByteArray data;
        if (desc.type == pxMemo || desc.type == pxFmtMemo) {
            const QString s = value.toString();
            if (!AnsiCodec::canEncode(s))
                failValue(
                    field, QStringLiteral("has characters outside the Windows-1252 code page"));
            data = AnsiCodec::encode(s);
        } else {
            data = value.toByteArray();
        }
        encodeBlob(field, data, out);
        return;
    }
    }
}

void PxWriter::encodeBlob(int field, const QByteArray &data, char *out)
{
    const PxFieldDescriptor &desc = m_descs[field];
    const int leader = desc.size - 10;
    // The reference stays zero, so an empty blob reads back as null.
    if (data.isEmpty())
        return;
    const bool graphic = desc.type == pxGraphic;
    // The leader gets the first bytes of the data even when the whole value goes to the blob file.
    std::memcpy(out, data.constData(), qMin<qsizetype>(data.size(), leader));
    // Data that fits stays in the record, with the offset left zero. Graphics go to the blob file
    // whatever their size.
    if (data.size() <= leader && !graphic) {
        BinIo::putLe32(out + leader + 4, quint32(data.size()));
        BinIo::putLe16(out + leader + 8, 1);
        return;
    }
    // Graphics carry eight more bytes before their data, counted in the size.
    const quint32 size = quint32(data.size() + (graphic ? 8 : 0));
    QByteArray block(graphic ? 17 : 9, '\0');
    block[0] = 2;
    BinIo::putLe32(block.data() + 3, size);
    BinIo::putLe16(block.data() + 7, 1);
    if (graphic)
        BinIo::putLe32(block.data() + 13, quint32(data.size()));
    block += data;
    // Header and data are rounded up to whole blocks: 5000 bytes of memo and 9 of header take 2
    // blocks of 4096.
    const qsizetype chunks = (block.size() + kMbBlock - 1) / kMbBlock;
    // The position must fit 32 bits with the low byte free, and the number of blocks must fit its
    // 16-bit field.
    if (m_mbSize + chunks * kMbBlock > 0xFFFFFF00LL || chunks > 0xFFFF)
        failValue(field, QStringLiteral("does not fit the blob file"));
    BinIo::putLe16(block.data() + 1, quint16(chunks));
    // Filled up to whole blocks, so the next blob starts at a multiple of 4096, whose low byte is
    // zero.
    block.append(QByteArray(chunks * kMbBlock - block.size(), '\0'));
    m_mb->write(block);
    // Index 0xFF marks a block with one blob: the first, at 4096, is referred to as 0x10FF.
    BinIo::putLe32(out + leader, quint32(m_mbSize) | 0xFF);
    BinIo::putLe32(out + leader + 4, size);
    BinIo::putLe16(out + leader + 8, 1);
    m_mbSize += chunks * kMbBlock;
}

// A further call does nothing. The last block comes first, since it still changes the block count
// in the header.
void PxWriter::finish()
{
    if (m_finished)
        return;
    if (m_inBlock > 0)
        writeBlock(true);
    m_db->writeAt(0, header());
    // The blob file is put in place before the table that points into it.
    if (m_mb)
        m_mb->commit();
    m_db->commit();
    m_finished = true;
    // The new table has no blobs, so a blob file of the same name belonged to a table it replaced.
    // It is removed only once the new table is in place.
    if (!m_mb) {
        const QString stale = companionFile(m_fileName, QStringLiteral("MB"));
        if (QFileInfo::exists(stale))
            QFile::remove(stale);
    }
}
