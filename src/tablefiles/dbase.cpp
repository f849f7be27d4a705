/*
 * Reads dBase and FoxPro tables record by record and writes dBase ones, with memos in a file
 * beside the table. The reader checks the header, picks the code page and lays out the fields when
 * it is built; next() then moves m_record through a buffer of whole records, and the value methods
 * decode fields from it on demand. The writer settles its layout first, append() encodes records
 * into a buffer, and finish() must come last, since it writes the real record count and commits
 * the files. Memo fields hold a block number, which memoBytes() turns into a place in the memo
 * file.
 */
#include "dbase.h"

#include "base/ansicodec.h"
#include "base/datetext.h"
#include "binio.h"
#include "codepage.h"
#include "decimaltext.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <charconv>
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
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0x8E:
    case 0xCB:
    case 0xF5:
    case 0xFB:
        return true;
    default:
        return false;
    }
}

// FoxPro and FoxBASE keep their memos in .FPT files; Visual FoxPro has field types of its own.
bool foxProVersion(quint8 v)
{
    return v == 0x30 || v == 0x31 || v == 0x32 || v == 0xF5 || v == 0xFB;
}

bool visualFoxProVersion(quint8 v)
{
    return v == 0x30 || v == 0x31 || v == 0x32;
}

// Bits of byte 18 of a Visual FoxPro field descriptor; for other versions readHeader() takes the
// byte as 0.
constexpr quint8 kFoxSystemField = 0x01;
constexpr quint8 kFoxNullable = 0x02;
constexpr quint8 kFoxBinary = 0x04;
constexpr qint64 kCodePageSample = 1 << 20;

// Cuts spaces and NULs at the end but only spaces in front; a field of blanks gives an empty
// array, which callers take as no value.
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

// A double's shortest digits that read back as it, in plain decimal form.
QByteArray shortestFixed(double d)
{
    char buf[400]; // the longest fixed form of a double: 309 digits and a sign
    const auto end = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    return QByteArray(buf, end.ptr - buf);
}

// A dBase field name holds letters, digits and "_": accents go, anything else becomes "_".
QString dbaseName(const QString &name)
{
    QString out;
    // Decomposing splits an accented letter into its base letter and a mark, and the mark is
    // dropped: "Größe" becomes "Gro_e", as the sharp s has no base letter.
    for (const QChar c : name.trimmed().normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const bool plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
            || (c >= u'0' && c <= u'9') || c == u'_';
        out.append(plain ? c : QChar(u'_'));
    }
    return out.isEmpty() ? QStringLiteral("FIELD") : out;
}

} // namespace

// ---- reading ----

DbfReader::DbfReader(const QString &fileName, const TableReadOptions &options)
    : TableReader(fileName)
    , m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        fail(m_file.errorString());
    readHeader(options);
    // The memo file is opened with the table, so that both are of one version when a change
    // replaces them later (it leaves open files as they were).
    const bool memos = std::any_of(m_descs.cbegin(), m_descs.cend(), [](const DbfFieldDescriptor &d) {
        return d.type == 'M' || d.type == 'B' || d.type == 'G' || d.type == 'P' || d.type == 'W';
    });
    // With no memo file there the table still opens; openMemo() then fails at the first memo value
    // that names a block.
    if (memos && (QFileInfo::exists(companionFile(fileName, QStringLiteral("DBT")))
                     || QFileInfo::exists(companionFile(fileName, QStringLiteral("FPT")))))
        openMemo();
    rewind();
}

DbfReader::~DbfReader() = default;

// Takes the 32-byte header, then the field descriptors, and checks that the layout fits before a
// record is read; next() and value() rely on these checks and use the offsets as they are.
void DbfReader::readHeader(const TableReadOptions &options)
{
    const QByteArray head = m_file.read(kHeaderSize);
    if (head.size() < kHeaderSize)
        fail(QStringLiteral("the file is too short for a dBase header"));
    m_version = quint8(head[0]);
    if (m_version == 0x04 || m_version == 0x8C)
        fail(QStringLiteral("dBase level 7 tables are not supported"));
    if (!knownVersion(m_version))
        fail(QStringLiteral("not a dBase table"));
    m_fox = foxProVersion(m_version);
    m_visualFox = visualFoxProVersion(m_version);
    m_recordCount = BinIo::le32(head.constData() + 4);
    m_headerLength = BinIo::le16(head.constData() + 8);
    m_recordLength = BinIo::le16(head.constData() + 10);
    m_languageDriver = quint8(head[29]);
    if (m_headerLength < kHeaderSize + 1 || m_recordLength < 1)
        fail(QStringLiteral("the header is damaged"));
    if (m_file.size() < m_headerLength)
        fail(QStringLiteral("the file is truncated"));
    // Needed before the loop, which decodes the field names with m_codec.
    chooseCodePage(options);

    const QByteArray descriptors = m_file.read(m_headerLength - kHeaderSize);
    // Offset 0 of a record is its deletion mark, so the first field begins at 1.
    int offset = 1;
    int bit = 0;
    // A carriage return ends the descriptors; the header may go on after it, so its length alone
    // does not give the number of fields.
    for (int pos = 0; pos + kDescriptorSize <= descriptors.size() && descriptors[pos] != '\r';
         pos += kDescriptorSize) {
        const char *d = descriptors.constData() + pos;
        const QString name = m_codec->decode(QByteArray(d, qstrnlen(d, 11)));
        const DbfFieldDescriptor desc { d[11], quint8(d[16]), quint8(d[17]) };
        const quint8 flags = m_visualFox ? quint8(d[18]) : 0;
        if (desc.length < 1 || name.isEmpty())
            fail(QStringLiteral("the field descriptors are damaged"));
        // System fields are hidden from callers but still take their width in the record, so the
        // offset moves on.
        if (flags & kFoxSystemField) {
            if (desc.type == '0') { // the null flags of the fields that take NULL
                m_nullFlagsOffset = offset;
                m_nullFlagsLength = desc.length;
            }
            offset += desc.length;
            continue;
        }
        const TFieldDef def = m_fox
            ? TableFieldTypes::fromFoxPro(name, desc.type, desc.length, desc.decimals, flags)
            : TableFieldTypes::fromDbase(name, desc.type, desc.length, desc.decimals);
        if (def.type == ftUnknown)
            fail(QStringLiteral("field %1 has the unsupported type '%2'")
                     .arg(name, QString(QLatin1Char(desc.type))));
        Layout layout { offset };
        layout.binary = flags & kFoxBinary;
        // A varchar's length bit comes before its null bit.
        if (m_visualFox && (desc.type == 'V' || desc.type == 'Q'))
            layout.lengthBit = bit++;
        // Bits are handed out in field order: a nullable varchar that comes first gets 0 for its
        // length and 1 for NULL, and a nullable number after it gets 2.
        if (flags & kFoxNullable)
            layout.nullBit = bit++;
        m_descs.append(desc);
        m_layout.append(layout);
        m_fields.append(def);
        offset += desc.length;
    }
    if (m_fields.isEmpty())
        fail(QStringLiteral("the table has no fields"));
    // The offset now equals the bytes used, deletion mark included: fields of 10 and 8 bytes need
    // a record of at least 19.
    if (offset > m_recordLength)
        fail(QStringLiteral("the fields do not fit the record length"));
    // Each bit must have its place in the null flags column. Without such a column its length is
    // 0, so a single bit is too many.
    if (bit > m_nullFlagsLength * 8 || m_nullFlagsOffset + m_nullFlagsLength > m_recordLength)
        fail(QStringLiteral("the field descriptors are damaged"));
    const qint64 needed = m_headerLength + m_recordCount * qint64(m_recordLength);
    if (m_file.size() < needed)
        fail(QStringLiteral("the file is truncated (%1 records announced)").arg(m_recordCount));
}

// The first source that gives a usable answer wins: the driver byte of the header, the .CPG file,
// the alias option, then a decision for each text. A .CPG or alias name that CodePage cannot
// convert is passed over and the next source is tried.
void DbfReader::chooseCodePage(const TableReadOptions &options)
{
    if (const int named = CodePage::ofDbaseDriver(m_languageDriver)) {
        m_codec = std::make_unique<CodePage>(named);
        m_codePageRule = CodePageRule::Header;
        return;
    }
    // GIS tools write the code page into a .CPG file beside the table.
    const QString cpg = companionFile(fileName(), QStringLiteral("CPG"));
    QFile file(cpg);
    if (file.open(QIODevice::ReadOnly)) {
        if (auto codec = CodePage::named(QString::fromLatin1(file.read(64)))) {
            m_codec = std::move(codec);
            m_codePageRule = CodePageRule::CpgFile;
            m_codePageFile = cpg;
            return;
        }
    }
    if (!options.codePage.isEmpty()) {
        if (auto codec = CodePage::named(options.codePage)) {
            m_codec = std::move(codec);
            m_codePageRule = CodePageRule::Alias;
            return;
        }
    }
    // LibreOffice writes UTF-8 and names no code page.
    m_codec = CodePage::utf8OrAnsi();
    m_codePageRule = CodePageRule::Unnamed;
}

QString DbfReader::codePageName() const
{
    return m_codec->name();
}

// Tells how the code page was found, or gives an empty text where the header names it. For an
// unnamed code page it reads records itself and leaves the reader rewound, so a caller loses its
// place.
QString DbfReader::codePageNote()
{
    switch (m_codePageRule) {
    case CodePageRule::Header:
        return {};
    case CodePageRule::CpgFile:
        return QStringLiteral("code page %1, named by %2")
            .arg(codePageName(), QFileInfo(m_codePageFile).fileName());
    case CodePageRule::Alias:
        return QStringLiteral("code page %1, named by the alias").arg(codePageName());
    case CodePageRule::Unnamed:
        break;
    }
    // The rule that reads such a table decides text by text; this tells what its text is.
    bool utf8 = false;
    rewind();
    // Deleted records count in m_position too. With records of 100 bytes the sample ends at
    // 1048576 / 100 + 1 = 10486 records.
    const qint64 last = qMin<qint64>(m_recordCount, kCodePageSample / m_recordLength + 1);
    while (m_position < last && next()) {
        for (int i = 0; i < m_descs.size(); ++i) {
            const QByteArray text = textBytes(i);
            if (std::all_of(text.begin(), text.end(), [](char c) { return quint8(c) < 0x80; }))
                continue;
            if (!CodePage::isMultibyteUtf8(text.constData(), text.size())) {
                rewind();
                return QStringLiteral("code page 1252, the default: its text is not UTF-8");
            }
            utf8 = true;
        }
    }
    rewind();
    return utf8 ? QStringLiteral("UTF-8, as its text is")
                : QStringLiteral("code page 1252, the default; text in UTF-8 reads as UTF-8");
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

// Moves to the next record that is not marked deleted. m_record points into m_buffer and holds
// until the next refill or rewind(); past the last record it is null, and value(), sqlValue() and
// exactValue() then return NULL.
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
            // Only whole records are asked for, so that none is split between two buffers: with
            // 100-byte records 262144 becomes 262100, or 2621 records.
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

// Counts by reading the whole table, since the header's count includes deleted records. The reader
// is rewound afterwards.
qint64 DbfReader::liveRecordCount()
{
    rewind();
    qint64 live = 0;
    while (next())
        ++live;
    rewind();
    return live;
}

// Gives the stored bytes of a text field, not yet decoded. A C field loses its padding at the end
// but keeps leading spaces; types other than C, V and Q give an empty array. It needs a current
// record and does not test for one.
QByteArray DbfReader::textBytes(int field) const
{
    const DbfFieldDescriptor &desc = m_descs[field];
    const Layout &layout = m_layout[field];
    const char *p = m_record + layout.offset;
    if (desc.type == 'C') {
        int n = desc.length;
        while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
            --n;
        return QByteArray(p, n);
    }
    if (desc.type == 'V' || desc.type == 'Q') {
        // A set length bit means that the last byte of the field holds the length: with a width of
        // 20 and a last byte of 5, five bytes are text. A clear bit means the field is full. The
        // minimum keeps a bad length inside the field.
        const int n = flagSet(layout.lengthBit) ? qMin<int>(quint8(p[desc.length - 1]), desc.length)
                                                : desc.length;
        return QByteArray(p, n);
    }
    return {};
}

bool DbfReader::flagSet(int bit) const
{
    // A negative number means the field has no such bit. Bit 10 is bit 2 of the second flag byte.
    return bit >= 0 && (quint8(m_record[m_nullFlagsOffset + bit / 8]) >> (bit % 8)) & 1;
}

QVariant DbfReader::number(int field, const QByteArray &stored, bool exact) const
{
    const QByteArray t = trimmed(stored.constData(), int(stored.size()));
    // Blanks mean NULL, and so do asterisks, which dBase writes where a number did not fit its
    // field.
    if (t.isEmpty() || t.startsWith('*'))
        return {};
    bool ok = false;
    const int type = m_fields[field].type;
    if (type == ftSmallint || type == ftInteger) {
        const qint64 i = t.toLongLong(&ok);
        // A whole number beyond 32 bits, such as 3000000000, comes back as a 64-bit integer. Text
        // such as "12." fails toLongLong() and goes on to the decimal path below.
        if (ok)
            return i >= INT_MIN && i <= INT_MAX ? QVariant(int(i)) : QVariant(qlonglong(i));
    }
    // A decimal keeps its digits; a number with an exponent (F fields) is a double.
    const QByteArray digits = DecimalText::canonical(QByteArray(t).replace(',', '.'));
    if (digits.isEmpty()) {
        const double d = QByteArray(t).replace(',', '.').toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    return exact ? QVariant(QString::fromLatin1(digits)) : DecimalText::value(digits);
}

QVariant DbfReader::value(int field) const
{
    if (!m_record || field < 0 || field >= m_descs.size())
        return {};
    const DbfFieldDescriptor &desc = m_descs[field];
    const Layout &layout = m_layout[field];
    if (flagSet(layout.nullBit))
        return {};
    const char *p = m_record + layout.offset;
    switch (desc.type) {
    case 'C':
    case 'V':
    case 'Q': {
        const QByteArray bytes = textBytes(field);
        // A C field has no length of its own, so a blank one counts as NULL; an empty V or Q field
        // stays an empty value, as NULL has its own bit there.
        if (desc.type == 'C' && bytes.isEmpty())
            return {};
        // Binary C data keeps its full width, as trailing blanks or NULs cut by textBytes() may
        // belong to it.
        if (desc.type == 'Q' || layout.binary)
            return desc.type == 'C' ? QByteArray(p, desc.length) : bytes;
        return m_codec->decode(bytes);
    }
    case 'N':
    case 'F':
        return number(field, QByteArray::fromRawData(p, desc.length), false);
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
        break;
    }
    // The version and width matter: B is a double in Visual FoxPro but a memo reference elsewhere,
    // so other cases must fall through to memo().
    if (m_visualFox && desc.length == 8
        && (desc.type == 'B' || desc.type == 'Y' || desc.type == 'T')) {
        const quint64 bits = qFromLittleEndian<quint64>(p);
        if (desc.type == 'B')
            return BinIo::bitsDouble(bits);
        // Currency is a 64-bit integer in ten-thousandths: 123456 stands for 12.3456.
        if (desc.type == 'Y')
            return DecimalText::value(DecimalText::ofScaled(qint64(bits), 4));
        // A date-time is two 32-bit numbers, the Julian day and the milliseconds since midnight.
        // Day 0 is an empty value, and 86400000 ms would already be the next day.
        const qint64 day = BinIo::le32(p);
        const qint64 ms = BinIo::le32(p + 4);
        if (day == 0 || ms >= 86400000)
            return {};
        return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
    }
    if (m_visualFox && desc.type == 'I' && desc.length == 4)
        return int(qint32(BinIo::le32(p)));
    return memo(field, QByteArray(p, desc.length));
}

QVariant DbfReader::sqlValue(int field) const
{
    if (!m_record || field < 0 || field >= m_descs.size())
        return {};
    const char type = m_descs[field].type;
    if (type != 'D' && type != 'T')
        return value(field);
    const QVariant v = value(field);
    if (v.isNull())
        return v;
    if (type == 'D')
        return isoDateText(v.toDate().toJulianDay());
    // value() has ruled out NULL and parts out of range, so the raw day and milliseconds can be
    // formatted directly.
    const char *p = m_record + m_layout[field].offset;
    return QString(isoDateText(BinIo::le32(p)) + u' ' + isoTimeText(BinIo::le32(p + 4)));
}

// Differs from value() for decimal N and F fields and for currency, whose digits come back as
// text; whole-number fields still give integers.
QVariant DbfReader::exactValue(int field) const
{
    if (!m_record || field < 0 || field >= m_descs.size() || flagSet(m_layout[field].nullBit))
        return value(field);
    const char type = m_descs[field].type;
    const char *p = m_record + m_layout[field].offset;
    if (type == 'N' || type == 'F')
        return number(field, QByteArray::fromRawData(p, m_descs[field].length), true);
    if (type == 'Y' && m_visualFox)
        return QString::fromLatin1(DecimalText::ofScaled(qint64(qFromLittleEndian<quint64>(p)), 4));
    return value(field);
}

// Follows a memo reference: 4 bytes are a little-endian block number, other widths hold it as
// decimal text. Blank and 0 both mean that there is no memo.
QVariant DbfReader::memo(int field, const QByteArray &pointer) const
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
    if (m_fields[field].type == ftMemo)
        return m_codec->decode(data);
    return data;
}

// Opens the memo file and finds its block size. m_memo is set last, after the checks, so a damaged
// file is not kept and the next memo read tries again.
void DbfReader::openMemo() const
{
    // A table's memo file is the one of its format; the other kind is taken where only it is
    // there (tools that write a dBase version byte beside a FoxPro memo file).
    const QString own
        = companionFile(fileName(), m_fox ? QStringLiteral("FPT") : QStringLiteral("DBT"));
    const QString other
        = companionFile(fileName(), m_fox ? QStringLiteral("DBT") : QStringLiteral("FPT"));
    const QString path = !QFileInfo::exists(own) && QFileInfo::exists(other) ? other : own;
    auto memo = std::make_unique<QFile>(path);
    if (!memo->open(QIODevice::ReadOnly))
        fail(QStringLiteral("its memo file %1 cannot be opened")
                 .arg(QDir::toNativeSeparators(memo->fileName())));
    m_fptMemo = QFileInfo(path).suffix().compare(u"FPT", Qt::CaseInsensitive) == 0;
    m_memoBlockSize = kMemoBlock;
    if (m_fptMemo) {
        // FoxPro: the block size, big-endian, at byte 6 of the header.
        memo->seek(6);
        const QByteArray b = memo->read(2);
        m_memoBlockSize = b.size() == 2 ? qMax<int>(BinIo::be16(b.constData()), 1) : 0;
        if (m_memoBlockSize == 0)
            fail(QStringLiteral("its memo file %1 is damaged")
                     .arg(QDir::toNativeSeparators(memo->fileName())));
    } else if (m_version != 0x83) {
        // Version 0x83 has blocks of 512 bytes; others may name a size at byte 20, low byte first.
        // Values under 32 are ignored and 512 stays.
        memo->seek(20);
        const QByteArray b = memo->read(2);
        if (b.size() == 2 && BinIo::le16(b.constData()) >= 32)
            m_memoBlockSize = BinIo::le16(b.constData());
    }
    m_memo = std::move(memo);
}

// Three memo layouts are told apart here: FoxPro by the kind of file, dBase IV by its marker
// bytes, and dBase III as the rest.
QByteArray DbfReader::memoBytes(quint32 block) const
{
    if (!m_memo)
        openMemo();
    // Block 10 with 64-byte blocks begins at byte 640; the product is taken in 64 bits.
    const qint64 start = qint64(block) * m_memoBlockSize;
    if (start >= m_memo->size() || !m_memo->seek(start))
        fail(QStringLiteral("a memo lies beyond the end of the memo file"));
    const QByteArray head = m_memo->read(8);
    if (m_fptMemo) {
        // A FoxPro memo: its type (picture, text, object) and its length, both big-endian.
        const qint64 length = head.size() == 8 ? qint64(BinIo::be32(head.constData() + 4)) : -1;
        if (length < 0 || length > kMaxMemo || start + 8 + length > m_memo->size())
            fail(QStringLiteral("a memo in the memo file is damaged"));
        return m_memo->read(length);
    }
    if (head.size() == 8 && quint8(head[0]) == 0xFF && quint8(head[1]) == 0xFF && head[2] == 0x08
        && head[3] == 0x00) {
        // Here the stored length counts the 8 bytes of the memo head: 108 means 100 bytes of data.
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
    checkLevel(level);
    if (fields.size() > 255)
        fail(QStringLiteral("a dBase table holds at most 255 fields"));
    QStringList names;
    for (const TFieldDef &f : fields)
        names.append(dbaseName(f.name));
    // Ten characters, as the 11-byte name slot of a descriptor keeps a NUL at its end.
    names = fitFieldNames(names, 10);
    QList<DbfFieldDescriptor> descs;
    QList<int> timeTypes;
    for (const TFieldDef &f : fields) {
        const auto desc = TableFieldTypes::toDbase(f, m_level);
        if (!desc)
            fail(QStringLiteral("field %1 of type %2 cannot be stored in a dBase level %3 table")
                     .arg(f.name, fieldTypeWord(f.type))
                     .arg(m_level));
        descs.append(*desc);
        // Keeps the source type of date and time fields, as a time stored in a C field no longer
        // shows it; 0 marks other fields.
        timeTypes.append(f.type == ftDate || f.type == ftTime || f.type == ftDateTime ? f.type : 0);
    }
    layOut(names, descs, timeTypes);
}

DbfWriter::DbfWriter(const QString &fileName, const QStringList &names,
    const QList<DbfFieldDescriptor> &descs, int level)
    : TableWriter(fileName)
    , m_level(level == 0 ? 5 : level)
{
    checkLevel(level);
    if (descs.size() > 255 || names.size() != descs.size())
        fail(QStringLiteral("a dBase table holds at most 255 fields"));
    QList<int> timeTypes;
    for (const DbfFieldDescriptor &d : descs)
        timeTypes.append(d.type == 'D' ? ftDate : 0);
    layOut(names, descs, timeTypes);
}

void DbfWriter::checkLevel(int given)
{
    if (m_level != 3 && m_level != 4 && m_level != 5 && m_level != 25)
        fail(QStringLiteral("%1 is not a dBase table level").arg(given));
}

// Fixes the offsets and the record length, then opens the output. Both constructors end here, and
// the checks come before the first PendingFile is made.
void DbfWriter::layOut(
    const QStringList &names, const QList<DbfFieldDescriptor> &descs, const QList<int> &timeTypes)
{
    if (descs.isEmpty())
        fail(QStringLiteral("a table needs at least one field"));
    for (int i = 0; i < descs.size(); ++i) {
        const DbfFieldDescriptor &desc = descs[i];
        m_descs.append(desc);
        m_offsets.append(m_recordLength);
        m_timeTypes.append(timeTypes[i]);
        m_recordLength += desc.length;
        m_fields.append(TableFieldTypes::fromDbase(names[i], desc.type, desc.length, desc.decimals));
        m_hasMemo = m_hasMemo || desc.type == 'M' || desc.type == 'B' || desc.type == 'G';
    }
    if (m_recordLength > 65535)
        fail(QStringLiteral("the record is longer than 65,535 bytes"));

    m_dbf = std::make_unique<PendingFile>(m_fileName);
    // A first header to hold the place; finish() writes it again with the final count.
    m_dbf->write(header());
    if (m_hasMemo) {
        m_dbtName = companionFile(m_fileName, QStringLiteral("DBT"));
        m_dbt = std::make_unique<PendingFile>(m_dbtName);
        // Block 0 is kept for the memo header, which lets a reference of 0 mean no memo.
        m_dbt->write(QByteArray(kMemoBlock, '\0'));
    }
}

DbfWriter::~DbfWriter() = default;

// Builds the whole header anew on each call from the current m_written and today's date: for three
// fields 32 + 3 * 32 + 1 = 129 bytes.
QByteArray DbfWriter::header() const
{
    const int headerLength = kHeaderSize + kDescriptorSize * m_descs.size() + 1;
    QByteArray h(headerLength, '\0');
    char *p = h.data();
    // The version byte tells a reader which memo layout to expect: 0x83 for level 3, 0x8B for the
    // later levels, 0x03 for no memo file.
    p[0] = char(m_hasMemo ? (m_level == 3 ? 0x83 : 0x8B) : 0x03);
    const QDate today = QDate::currentDate();
    // The year is one byte counted from 1900, so 2025 is 125.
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
    // Taken after the resize, which may move the buffer.
    char *record = m_buffer.data() + at;
    // Blanks mark the record as live and make the fields that encode() leaves alone read as NULL.
    std::memset(record, ' ', m_recordLength);
    try {
        for (int i = 0; i < m_descs.size(); ++i)
            encode(i, values[i], record + m_offsets[i]);
    } catch (...) {
        // A refused value takes the half-filled record out again, so that later records still line
        // up.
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

// A text of plain ASCII that fits straight into its field: the code page would map it to the
// same bytes, through two passes and a copy.
bool DbfWriter::writeAsciiText(const QVariant &value, int length, char *out)
{
    if (value.metaType().id() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    if (text.size() > length)
        return false;
    const ushort *s = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (s[i] >= 0x80)
            return false;
        out[i] = char(s[i]);
    }
    return true;
}

// A time or date-time text of an SQL source straight into its text field: a date-time built
// per value costs more than the rest of the record.
bool DbfWriter::writeTimeText(int field, const QVariant &value, char *out) const
{
    if (value.metaType().id() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    char latin[48];
    if (text.size() > qsizetype(sizeof latin))
        return false;
    // A character beyond ASCII becomes 0, since cutting it to its low byte could fake a digit:
    // U+0130 would turn into "0".
    for (qsizetype i = 0; i < text.size(); ++i)
        latin[i] = char(text.at(i).unicode() < 0x80 ? text.at(i).unicode() : 0);
    char fixed[32];
    const int n = DateText::fixedText(latin, int(text.size()), m_timeTypes[field], fixed);
    if (n <= 0 || n > m_descs[field].length)
        return false;
    std::memcpy(out, fixed, size_t(n));
    return true;
}

// Writes one value into its blank field at out. The two quick ways come first and give false where
// they do not apply; then the general conversion and its checks run.
void DbfWriter::encode(int field, const QVariant &value, char *out)
{
    const DbfFieldDescriptor &desc = m_descs[field];
    if (value.isNull())
        return;
    if (desc.type == 'C' && m_timeTypes[field] && writeTimeText(field, value, out))
        return;
    if (desc.type == 'C' && !m_timeTypes[field] && writeAsciiText(value, desc.length, out))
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
        // A year of five digits would not fit the eight characters of yyyyMMdd.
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
        // Empty data takes no block, and the blank reference reads as NULL.
        if (data.isEmpty())
            return;
        // The reference is the block number in 10 characters, right-aligned: 27 becomes eight
        // blanks and "27".
        const QByteArray block = QByteArray::number(writeMemo(data)).rightJustified(10, ' ');
        std::memcpy(out, block.constData(), 10);
        return;
    }
    }
}

// Brings the value to plain digits by its type, then right-aligns them. A fraction in a field
// without decimals, or more characters than the field is wide, is refused and not cut.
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
        // Zeros after the point do not count as a fraction: "12.00" becomes "12", while "12.50"
        // becomes "12.5" and is refused below.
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
            t = shortestFixed(d); // no exponent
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

// Appends a memo at a block edge and returns its first block for the field's reference. The end
// marks follow the level, as the version byte in the table header does.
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
        // The length counts these 8 bytes too, as memoBytes() expects, but not the closing 0x1F.
        BinIo::putLe32(head.data() + 4, quint32(data.size() + 8));
        bytes = head + data + '\x1f';
    }
    // Rounded up to whole blocks: 1000 bytes of data with head and end byte make 1009, so 2 blocks
    // and 15 bytes of padding.
    const qsizetype blocks = (bytes.size() + kMemoBlock - 1) / kMemoBlock;
    bytes.append(QByteArray(blocks * kMemoBlock - bytes.size(), '\0'));
    if (qint64(m_nextBlock) + blocks > 0x7FFFFFFF)
        fail(QStringLiteral("the memo file is full"));
    m_dbt->write(bytes);
    m_nextBlock += quint32(blocks);
    return block;
}

// Completes the files; once it has run through, a second call does nothing and append() fails.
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
            // openMemo() looks for the block size at this place.
            BinIo::putLe16(memoHead.data() + 20, kMemoBlock);
        }
        m_dbt->writeAt(0, memoHead);
        // The memo file goes first, so that a new table is not in place before the memos it refers
        // to.
        m_dbt->commit();
    }
    m_dbf->commit();
    m_finished = true;
    // A memo file left by an earlier table of this name no longer belongs to anything; it is
    // removed only after the new table is committed.
    if (!m_dbt) {
        const QString stale = companionFile(m_fileName, QStringLiteral("DBT"));
        if (QFileInfo::exists(stale))
            QFile::remove(stale);
    }
}
