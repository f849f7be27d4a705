// Table files as other programs write them: FoxPro, LibreOffice and GIS tools' dBase files,
// Paradox's own ways with BCD digits, blobs and short blocks, and decimals beyond a double.
// The fixtures are made here, byte by byte or by our writers with the bytes changed after.

#include "engine/local/localconnection.h"
#include "tablefiles/dbase.h"
#include "tablefiles/paradox.h"
#include "thirdparty.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Describes one field for dbfFile. The length is the width in bytes that each value takes in the
// record, binary types included.
struct DbfField
{
    QByteArray name;
    char type = 'C';
    int length = 1;
    int decimals = 0;
    quint8 flags = 0; // Visual FoxPro: 0x01 system, 0x02 nullable, 0x04 binary, 0x0C autoinc
};

// For these version bytes dbfFile makes the header 263 bytes longer.
bool isVisualFoxPro(quint8 version)
{
    return version == 0x30 || version == 0x31 || version == 0x32;
}

// A dBase-family table: each record given as the bytes of each of its fields.
QByteArray dbfFile(quint8 version, quint8 driver, const QList<DbfField> &fields,
    const QList<QList<QByteArray>> &records)
{
    // The first byte of a record is its deletion mark; the fields follow it.
    int recordLength = 1;
    for (const DbfField &f : fields)
        recordLength += f.length;
    const int n = int(fields.size());
    // 32 bytes of header, 32 per field and one closing byte: a table with one field has 65, or 328
    // for Visual FoxPro. The buffer starts as zeros, so whatever is not set below stays zero.
    const int headerLength = 32 + 32 * n + 1 + (isVisualFoxPro(version) ? 263 : 0);
    QByteArray out(headerLength, '\0');
    out[0] = char(version);
    out[1] = 124;
    out[2] = 1;
    out[3] = 1;
    // Numbers in the header are little-endian: the record count at 4, the header length at 8 and
    // the record length at 10. Readers find the first record by the header length.
    qToLittleEndian<quint32>(quint32(records.size()), out.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), out.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), out.data() + 10);
    out[29] = char(driver);
    // Offsets start after the deletion mark. Fields of 6, 5 and 10 bytes lie at 1, 7 and 12, in a
    // record of 22 bytes.
    int offset = 1;
    for (int i = 0; i < n; ++i) {
        char *d = out.data() + 32 + 32 * i;
        // At most 10 bytes are copied into the 11 for the name, so a zero byte ends it even for
        // "_NullFlags", which has exactly 10.
        std::memcpy(d, fields[i].name.constData(), qMin<qsizetype>(fields[i].name.size(), 10));
        d[11] = fields[i].type;
        qToLittleEndian<quint32>(quint32(offset), d + 12);
        // One byte in the descriptor, so the widths used here must stay within 255.
        d[16] = char(fields[i].length);
        d[17] = char(fields[i].decimals);
        d[18] = char(fields[i].flags);
        offset += fields[i].length;
    }
    // A carriage return ends the list of fields; in a Visual FoxPro header the extra bytes come
    // after it.
    out[32 + 32 * n] = '\r';
    for (const QList<QByteArray> &record : records) {
        // A space marks a record that is not deleted.
        out += ' ';
        for (int i = 0; i < n; ++i) {
            // Values must come padded to the field's width. A shorter one would shift the fields
            // and records after it.
            Q_ASSERT(record[i].size() == fields[i].length);
            out += record[i];
        }
    }
    // The end-of-file mark of dBase files.
    return out + '\x1a';
}

// Pads text the way C fields hold it. A longer text is not cut, so it would trip the assertion in
// dbfFile.
QByteArray left(const QByteArray &text, int length)
{
    return text.leftJustified(length, ' ');
}
// Pads digits the way N fields and the memo numbers of older versions hold them. An empty text
// becomes all blanks, which the tests expect to read as NULL.
QByteArray right(const QByteArray &text, int length)
{
    return text.rightJustified(length, ' ');
}
QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}
QByteArray le64(qint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian<qint64>(v, b.data());
    return b;
}
QByteArray doubleBytes(double d)
{
    qint64 bits;
    // Copies the bits of the double unchanged; le64 then puts them in file order on any machine.
    std::memcpy(&bits, &d, 8);
    return le64(bits);
}
// A Visual FoxPro date-time: the Julian day and the milliseconds into it.
QByteArray stamp(const QDateTime &dt)
{
    // Two 32-bit numbers: 29 February 2024, 12:30:15.250 is day 2460370 and 45015250 milliseconds.
    return le32(qint32(dt.date().toJulianDay())) + le32(dt.time().msecsSinceStartOfDay());
}

// A FoxPro memo file of 64-byte blocks holding the texts; blocks: where each one starts.
QByteArray fptFile(const QList<QByteArray> &memos, QList<quint32> &blocks)
{
    // The header fills 512 bytes, or 8 blocks of 64, so the first memo starts at block 8. Numbers
    // in this file are big-endian, unlike those of the table. The starts are appended to blocks,
    // so pass an empty list if its indexes are to match the memos.
    constexpr int kBlock = 64;
    QByteArray out(512, '\0');
    for (const QByteArray &memo : memos) {
        // Taken before the memo is added. The size is a multiple of 64 here, as each chunk is
        // padded.
        blocks.append(quint32(out.size() / kBlock));
        QByteArray chunk(8, '\0');
        qToBigEndian<quint32>(1, chunk.data()); // a text memo
        qToBigEndian<quint32>(quint32(memo.size()), chunk.data() + 4);
        chunk += memo;
        // Fills up the last block: 8 + 10 bytes get 46 more, 8 + 200 get 48. The outer remainder
        // adds nothing when the chunk already ends on a block.
        chunk.append(QByteArray((kBlock - chunk.size() % kBlock) % kBlock, '\0'));
        out += chunk;
    }
    // The header can be completed once the memos are in, because it holds the next free block.
    // With the two memos of foxProTables_data that is (512 + 64 + 256) / 64 = 13.
    qToBigEndian<quint32>(quint32(out.size() / kBlock), out.data());
    qToBigEndian<quint16>(kBlock, out.data() + 6);
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // A failed QVERIFY returns from this helper alone; the test counts as failed, but its caller
    // carries on. The file is closed when f goes out of scope.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A value with its type, so that a double and the same digits as text differ.
QString describe(const QVariant &v)
{
    // Asked before the type, since a NULL variant may still carry one.
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::QByteArray:
        return u"bytes:" + QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::QDateTime:
        return u"date-time:" + v.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return u"date:" + v.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
        // The shortest digits that give the same double back, so -123.40 shows as -123.4 with no
        // binary noise.
        return u"double:" + QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Int:
        return u"int:" + v.toString();
    case QMetaType::LongLong:
        return u"int64:" + v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return u"text:" + v.toString();
    }
}

// Every record, its values described and joined by "|".
QStringList readRecords(TableReader &reader, bool exact = false)
{
    // Reads from where the reader stands to its end. A second pass over the same reader needs
    // rewind() first.
    QStringList out;
    while (reader.next()) {
        QStringList row;
        for (int i = 0; i < reader.fields().size(); ++i)
            row << describe(exact ? reader.exactValue(i) : reader.value(i));
        out << row.join(u'|');
    }
    return out;
}

QString fieldList(const TableReader &reader)
{
    // Types appear as their numbers: a text field NAME of 6 characters gives "NAME:1:6".
    QStringList out;
    for (const TFieldDef &f : reader.fields())
        out << QStringLiteral("%1:%2:%3").arg(f.name).arg(f.type).arg(f.size);
    return out.join(u' ');
}

// dBase digits as another program writes them: one N field per row.
QByteArray numberTable(int length, int decimals, const QByteArray &digits)
{
    // The version and driver bytes stay the same throughout, so the rows of a test differ in
    // width, decimals and digits alone.
    return dbfFile(0x03, 0x03, { { "N", 'N', length, decimals } }, { { right(digits, length) } });
}

// The leaders of a Paradox table's blob fields taken out, so that the fields keep nothing of
// their data in the record (size 10), as Paradox writes them when asked to.
QByteArray withoutBlobLeaders(const QByteArray &db)
{
    // Reads from the bytes passed in and writes to a copy, so the old sizes stay readable while
    // the new ones go in. It expects all records in the first block, without gaps.
    const char *h = db.constData();
    const int recordSize = qFromLittleEndian<quint16>(h);
    const int headerSize = qFromLittleEndian<quint16>(h + 2);
    // The header gives the block size in units of 1024 bytes.
    const int blockSize = quint8(h[5]) * 1024;
    const int fieldCount = qFromLittleEndian<qint16>(h + 0x21);
    const int records = qFromLittleEndian<qint32>(h + 6);
    QByteArray out = db;
    QList<int> keep; // byte ranges of the record that stay: start, length
    int offset = 0;
    int newSize = 0;
    for (int i = 0; i < fieldCount; ++i) {
        char *desc = out.data() + 0x78 + i * 2;
        const int type = quint8(desc[0]);
        // The size byte of a BCD field is not its width in the record, which is 17 bytes for any
        // number of decimals.
        const int size = type == pxBcd ? 17 : quint8(desc[1]);
        const bool blob = TableFieldTypes::isParadoxBlob(quint8(type));
        // Drops the first 10 bytes of a blob field and keeps the rest. The descriptor then says
        // 10, which is true just for fields that were 20 wide: 10 of leader and 10 of blob
        // reference.
        keep << offset + (blob ? 10 : 0) << size - (blob ? 10 : 0);
        if (blob)
            desc[1] = 10;
        offset += size;
        newSize += size - (blob ? 10 : 0);
    }
    // The record size in the header has to shrink with the fields, or a reader would step past the
    // second record.
    qToLittleEndian<quint16>(quint16(newSize), out.data());
    // All records go back into a single block, after its head of 6 bytes.
    Q_ASSERT(records * newSize + 6 <= blockSize);
    QByteArray block(blockSize, '\0');
    std::memcpy(block.data(), db.constData() + headerSize, 4);
    // The block's head ends with the offset of its last record, not with a count: 0 for one
    // record, 2 * newSize for three.
    qToLittleEndian<quint16>(quint16((records - 1) * newSize), block.data() + 4);
    for (int r = 0; r < records; ++r) {
        const char *record = db.constData() + headerSize + 6 + r * recordSize;
        char *to = block.data() + 6 + r * newSize;
        // Copies the ranges one after another, closing the gaps where the leaders were.
        for (int k = 0; k < keep.size(); k += 2) {
            std::memcpy(to, record + keep[k], keep[k + 1]);
            to += keep[k + 1];
        }
    }
    // The header keeps its length, and one rebuilt block takes the place of whatever followed it.
    return out.left(headerSize) + block;
}

} // namespace

// The tests that write files use a temporary folder of their own, so they can run singly and in
// any order. Most take their rows from the function with the same name and _data.
class TstForeignFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decimalsKeepTheirDigits_data();
    void decimalsKeepTheirDigits();
    void decimalsThroughSql();
    void paradoxAsParadoxWritesIt_data();
    void paradoxAsParadoxWritesIt();
    void foxProTables_data();
    void foxProTables();
    void foxProMatchesDbfread();
    void refusedFormatsAndMissingMemos_data();
    void refusedFormatsAndMissingMemos();
    void codePages_data();
    void codePages();
    void unknownAliasCodePage();
    void exactFileNameWins_data();
    void exactFileNameWins();
};

// A decimal that a double cannot give back is its text; one that it can is a double; a copy
// takes the shortest text of every one.
void TstForeignFiles::decimalsKeepTheirDigits_data()
{
    // Each row fills in either bytes or written, depending on the format. "value" is what a
    // program gets, "exact" what a copy takes.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // a dBase file; empty: a Paradox BCD table
    QTest::addColumn<int>("decimals"); // of the Paradox BCD field
    QTest::addColumn<QString>("written"); // the Paradox BCD value
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("exact");
    // 19 digits are more than a double can carry, so both ways of reading give text.
    QTest::addRow("dBase N(20,2) beyond a double")
        << "N.DBF" << numberTable(20, 2, "12345678901234567.89") << 0 << ""
        << "text:12345678901234567.89"
        << "text:12345678901234567.89";
    // The written form is not kept: the leading zero and the last decimal go, and the exact text
    // is "-123.4".
    QTest::addRow("dBase N(20,2) that a double holds")
        << "N.DBF" << numberTable(20, 2, "-0123.40") << 0 << ""
        << "double:-123.4"
        << "text:-123.4";
    // 2 to the power 53, plus 1: the first whole number a double cannot hold. Without decimals it
    // still fits a 64-bit integer.
    QTest::addRow("dBase N(20,0) beyond 53 bits")
        << "N.DBF" << numberTable(20, 0, "9007199254740993") << 0 << ""
        << "int64:9007199254740993"
        << "int64:9007199254740993";
    // Larger than 9223372036854775807, the highest signed 64-bit number, so text is what remains.
    QTest::addRow("dBase N(20,0) beyond 64 bits")
        << "N.DBF" << numberTable(20, 0, "12345678901234567890") << 0 << ""
        << "text:12345678901234567890"
        << "text:12345678901234567890";
    // The comma is read as a decimal point. 17 decimals are kept although the field declares 8, so
    // the digits in the record count and not the declaration.
    QTest::addRow("dBase N(19,8) with a decimal comma")
        << "N.DBF" << numberTable(19, 8, "3,14159265358979324") << 0 << ""
        << "text:3.14159265358979324"
        << "text:3.14159265358979324";
    QTest::addRow("Paradox BCD(2) beyond a double")
        << "B.DB" << QByteArray() << 2 << "12345678901234567.89"
        << "text:12345678901234567.89"
        << "text:12345678901234567.89";
    // All 32 decimals and the sign have to come back.
    QTest::addRow("Paradox BCD(32), every digit")
        << "B.DB" << QByteArray() << 32 << "-0.12345678901234567890123456789012"
        << "text:-0.12345678901234567890123456789012"
        << "text:-0.12345678901234567890123456789012";
    // Written with four decimals, read without the two zeros at the end.
    QTest::addRow("Paradox BCD(4) that a double holds")
        << "B.DB" << QByteArray() << 4 << "98765.4300"
        << "double:98765.43"
        << "text:98765.43";
}

void TstForeignFiles::decimalsKeepTheirDigits()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, decimals);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // No bytes means that the row describes a Paradox table, which PxWriter makes here.
    if (bytes.isEmpty()) {
        PxWriter writer(path, { { "B", ftBCD, decimals } }, 7);
        writer.append({ written });
        writer.finish();
    } else {
        writeFile(path, bytes);
    }
    auto reader = openTableFile(path);
    // value(0) of the list gives an empty text when there is no record, so an unread table fails
    // the comparison instead of crashing.
    QTEST(readRecords(*reader).value(0), "value");
    // The first pass ran to the end; without this the second would find no records.
    reader->rewind();
    QTEST(readRecords(*reader, true).value(0), "exact");
}

// A statement hands on the digits, from a streamed table and from a joined table's copy.
void TstForeignFiles::decimalsThroughSql()
{
    // Also checks that a decimal handed on as text still compares as a number:
    // 12345678901234567.89 > 1 gives 1, and 0.5 > 1 gives 0.
    QTemporaryDir dir;
    writeFile(dir.filePath("AMOUNTS.DBF"),
        dbfFile(0x03, 0x03, { { "ID", 'N', 4 }, { "AMOUNT", 'N', 20, 2 } },
            { { right("1", 4), right("12345678901234567.89", 20) },
                { right("2", 4), right("0.50", 20) } }));
    writeFile(dir.filePath("NAMES.DBF"),
        dbfFile(0x03, 0x03, { { "ID", 'N', 4 }, { "NAME", 'C', 5 } },
            { { right("1", 4), left("one", 5) }, { right("2", 4), left("two", 5) },
                { right("3", 4), left("three", 5) } }));
    LocalFolderConnection folder(dir.path());
    // Runs a statement and describes its exact values. Unlike the exact values of a table reader,
    // a decimal that fits comes out as a double here: 0.50 gives "double:0.5".
    auto rows = [&folder](const QString &sql) {
        QStringList out;
        auto cursor = folder.openQuery(sql);
        while (cursor->next()) {
            QStringList row;
            for (int i = 0; i < cursor->fields().size(); ++i)
                row << describe(cursor->exactValue(i));
            out << row.join(u'|');
        }
        return out;
    };
    // A decimal field, not a double's: a copy creates a column of its digits and scale.
    const TFieldDef amount = folder.openQuery("SELECT AMOUNT FROM AMOUNTS")->fields().at(0);
    QCOMPARE(amount.type, int(ftBCD));
    QCOMPARE(amount.size, 2);
    // Of the 20 characters of N(20,2) the decimal point takes one, which leaves 19 digits.
    QCOMPARE(amount.precision, 19);
    QCOMPARE(rows("SELECT AMOUNT FROM AMOUNTS ORDER BY ID"),
        QStringList({ "text:12345678901234567.89", "double:0.5" }));
    // NAMES is larger: AMOUNTS is the copied one.
    QCOMPARE(rows("SELECT N.NAME, A.AMOUNT, A.AMOUNT > 1 FROM NAMES N JOIN AMOUNTS A ON "
                  "A.ID = N.ID ORDER BY N.ID"),
        QStringList(
            { "text:one|text:12345678901234567.89|int64:1", "text:two|double:0.5|int64:0" }));
}

// Files as Paradox writes them, made from ours with the bytes Paradox would hold.
void TstForeignFiles::paradoxAsParadoxWritesIt_data()
{
    // "variant" chooses how the test builds its file.
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QStringList>("expected");
    // Paradox converts through a double: 20 digits of its expansion, then nibbles that are no
    // digits.
    QTest::addRow("BCD of 32 decimals filled past a double")
        << "bcd" << QStringList({ "double:0.123", "double:-0.123", "double:0.9999" });
    // One record with three kinds of blob field; each value must come back whole from the memo
    // file.
    QTest::addRow("blob fields that keep nothing in the record")
        << "leaderless"
        << QStringList({ QString::fromLatin1("text:formatted text of some length|bytes:"
               + QByteArray(40, 'G').toHex() + "|bytes:" + QByteArray(30, 'O').toHex()) });
    // The expected records are left empty here, because the test adds them as it writes the table.
    QTest::addRow("last block shorter than a block") << "short" << QStringList();
}

// Each branch writes a table with PxWriter, changes its bytes on disk and leaves the result at
// path. The common end then reads it like any other table.
void TstForeignFiles::paradoxAsParadoxWritesIt()
{
    QFETCH(QString, variant);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("PX.DB");
    if (variant == u"bcd") {
        PxWriter writer(path, { { "C", ftBCD, 32 } }, 7);
        for (const char *v : { "0.123", "-0.123", "0.9999" })
            writer.append({ QString::fromLatin1(v) });
        writer.finish();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // Two bytes, the low one first; the shift binds tighter than the "or".
        const int headerSize = quint8(bytes[2]) | quint8(bytes[3]) << 8;
        const double values[] = { 0.123, -0.123, 0.9999 };
        // Twelve nibbles for the 12 of the 32 decimal places that the double's 20 digits leave
        // over.
        const quint8 noise[] = { 0xB, 0x0, 0x0, 0xE, 0x0, 0x0, 0x0, 0x0, 0xB, 0xF, 0x4, 0xA };
        for (int r = 0; r < 3; ++r) {
            // The first block starts with 6 bytes of its own, and a record is one BCD field of 17
            // bytes.
            char *p = bytes.data() + headerSize + 6 + r * 17;
            // The double's first 20 digits after the point, then nibbles that are no digits.
            const QByteArray digits = QByteArray::number(std::abs(values[r]), 'f', 20).mid(2);
            // 17 bytes are 34 nibbles. The first two stay as PxWriter wrote them; the 32 decimals
            // follow. For 0.123 the digits are 12299999999999999822, and the reader has to return
            // 0.123.
            for (int i = 2; i < 34; ++i) {
                quint8 nibble = i < 22 ? quint8(digits[i - 2] - '0') : noise[i - 22];
                // The digits of a negative number are stored inverted: 1 becomes 0xE. The noise is
                // inverted along with them.
                if (values[r] < 0)
                    nibble ^= 0x0F;
                quint8 &byte = reinterpret_cast<quint8 &>(p[i / 2]);
                // Even positions are the high half of a byte, odd ones the low half, and the other
                // half must be left as it is.
                byte = (i % 2) ? (byte & 0xF0) | nibble : (byte & 0x0F) | quint8(nibble << 4);
            }
        }
        // Reading left the position at the end. The length is unchanged, so writing from the start
        // replaces the file in place.
        f.seek(0);
        f.write(bytes);
    } else if (variant == u"leaderless") {
        {
            // The writer has a scope of its own, so it is gone before the file is read back.
            PxWriter writer(path,
                { { "Rich", ftFmtMemo, 0 }, { "Picture", ftGraphic, 0 },
                    { "Embedded", ftParadoxOle, 0 } },
                7);
            writer.append({ QStringLiteral("formatted text of some length"), QByteArray(40, 'G'),
                QByteArray(30, 'O') });
            writer.finish();
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray changed = withoutBlobLeaders(f.readAll());
        // Closed before writeFile opens the same path again and truncates it.
        f.close();
        writeFile(path, changed);
    } else {
        // A record takes 4 + 200 = 204 bytes, wide enough for 50 of them to need several blocks.
        PxWriter writer(path, { { "N", ftInteger, 0 }, { "Pad", ftString, 200 } }, 7);
        for (int i = 1; i <= 50; ++i) {
            writer.append({ i, QString(200, u'x') });
            expected << QStringLiteral("int:%1|text:%2").arg(i).arg(QString(200, u'x'));
        }
        writer.finish();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray head = f.read(6);
        const int headerSize = quint8(head[2]) | quint8(head[3]) << 8;
        const int blockSize = quint8(head[5]) * 1024;
        // With blocks of 4096 bytes, 4090 / 204 gives 20 records to a block, so 50 records fill
        // two blocks and put 10 into a third.
        const int perBlock = (blockSize - 6) / 204;
        const int inLast = 50 % perBlock;
        // Makes sure that there is a partly filled last block to shorten, and that it is the
        // third. Otherwise the new size below would cut off records or cut nothing.
        QVERIFY(inLast > 0 && f.size() == headerSize + 3 * blockSize);
        // Paradox ends the file after the last record.
        QVERIFY(f.resize(headerSize + 2 * blockSize + 6 + inLast * 204));
    }
    // Whatever the variant, the reader must show no trace of the changed bytes.
    auto reader = openTableFile(path);
    QCOMPARE(readRecords(*reader), expected);
}

// FoxPro's memo file and Visual FoxPro's types: names, ordinals and values.
void TstForeignFiles::foxProTables_data()
{
    // In the varchar rows a set length bit means that the field's last byte tells how many bytes
    // count. V has length bit 1 and null bit 2, Q has length bit 4. Flags 1 with a last byte of 2
    // give "ab"; flags 4 give Q one byte, 01, while V uses all six for "sixsix"; flags 2 make V
    // NULL.
    QTest::addColumn<QByteArray>("dbf");
    QTest::addColumn<QByteArray>("fpt");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QStringList>("expected");

    QList<quint32> blocks;
    // Must run before the rows are built, since it fills blocks with 8 and 9, the numbers the
    // records point to.
    const QByteArray fpt = fptFile({ "first memo", QByteArray(200, 'm') }, blocks);
    // This version writes the block number as digits in a field of 10, where Visual FoxPro uses 4
    // binary bytes. Blanks in a number or memo field mean NULL.
    QTest::addRow("FoxPro 2 with its .FPT memo file")
        << dbfFile(0xF5, 0x03, { { "NAME", 'C', 6 }, { "QTY", 'N', 5 }, { "NOTES", 'M', 10 } },
               { { left("one", 6), right("12", 5), right(QByteArray::number(blocks[0]), 10) },
                   { left("two", 6), right("-3", 5), right(QByteArray::number(blocks[1]), 10) },
                   { left("three", 6), right("", 5), right("", 10) } })
        << fpt << "NAME:1:6 QTY:3:0 NOTES:16:0"
        << QStringList({ "text:one|int:12|text:first memo",
               "text:two|int:-3|text:" + QString(200, u'm'), "text:three|NULL|NULL" });

    const QDateTime noon(QDate(2024, 2, 29), QTime(12, 30, 15, 250));
    // Currency is a whole number of ten-thousandths: 12345678 is 1234.5678, and the large negative
    // one stays text because a double would lose digits. In the second record zeros make the
    // date-time and the memo NULL, and the bit in _NullFlags does so for NICK. _NullFlags itself
    // is not among the fields a reader shows.
    QTest::addRow("Visual FoxPro integer, double, date-time, currency, memo and NULL")
        << dbfFile(0x30, 0x03,
               { { "ID", 'I', 4 }, { "RATIO", 'B', 8, 2 }, { "AT", 'T', 8 }, { "PRICE", 'Y', 8, 4 },
                   { "NOTES", 'M', 4 }, { "NICK", 'C', 4, 0, 0x02 },
                   { "_NullFlags", '0', 1, 0, 0x05 } },
               { { le32(-7), doubleBytes(-0.25), stamp(noon), le64(12345678), le32(blocks[0]),
                     left("abc", 4), QByteArray(1, '\0') },
                   { le32(2000000000), doubleBytes(1e300), QByteArray(8, '\0'),
                       le64(-123456789012345678), le32(0), QByteArray(4, ' '),
                       QByteArray(1, '\x01') } })
        << fpt << "ID:3:0 RATIO:6:0 AT:11:0 PRICE:7:0 NOTES:16:0 NICK:1:4"
        << QStringList({ "int:-7|double:-0.25|date-time:2024-02-29T12:30:15.250|double:1234.5678|"
                         "text:first memo|text:abc",
               "int:2000000000|double:1e+300|NULL|"
               "text:-12345678901234.5678|NULL|NULL" });

    // The length bit of a varchar comes before its null bit.
    QTest::addRow("Visual FoxPro varchar and varbinary") << dbfFile(0x32, 0x03,
        { { "V", 'V', 6, 0, 0x02 }, { "Q", 'Q', 4, 0, 0x04 }, { "_NullFlags", '0', 1, 0, 0x05 } },
        { { QByteArray("ab\0\0\0\x02", 6), QByteArray("\x01\x02\x00\x03", 4),
              QByteArray(1, '\x01') },
            { QByteArray("sixsix"), QByteArray("\x01\x00\x00\x01", 4), QByteArray(1, '\x04') },
            { QByteArray(6, '\0'), QByteArray("\xff\xff\xff\xff", 4), QByteArray(1, '\x02') } })
                                                         << QByteArray() << "V:1:6 Q:13:4"
                                                         << QStringList({ "text:ab|bytes:01020003",
                                                                "text:sixsix|bytes:01",
                                                                "NULL|bytes:ffffffff" });

    // The flags 0x0C turn an integer field, type 3 above, into type 14. Its values still read as
    // int.
    QTest::addRow("Visual FoxPro autoincrement")
        << dbfFile(0x31, 0x03, { { "SEQ", 'I', 4, 0, 0x0C } }, { { le32(41) }, { le32(42) } })
        << QByteArray() << "SEQ:14:0" << QStringList({ "int:41", "int:42" });
}

void TstForeignFiles::foxProTables()
{
    QFETCH(QByteArray, dbf);
    QFETCH(QByteArray, fpt);
    QTemporaryDir dir;
    // The table ends in lower case and the memo file in upper case, so on a case-sensitive system
    // the memo file must be found whatever its spelling.
    writeFile(dir.filePath("fox.dbf"), dbf);
    if (!fpt.isEmpty())
        writeFile(dir.filePath("fox.FPT"), fpt);
    // Uses DbfReader itself and not openTableFile, because isFoxPro() is asked of it.
    DbfReader reader(dir.filePath("fox.dbf"));
    QVERIFY(reader.isFoxPro());
    QTEST(fieldList(reader), "fields");
    QTEST(readRecords(reader), "expected");
}

// The fixtures are FoxPro files: an independent reader reads them the same way.
void TstForeignFiles::foxProMatchesDbfread()
{
    // Guards against fixtures and reader sharing one mistake: if dbfFile and DbfReader misread the
    // format alike, the other tests would still pass.
    const QString py = ThirdParty::python({ QStringLiteral("dbfread") });
    VRZT_REQUIRE_READER(!py.isEmpty(), "python3-dbfread");
    QList<quint32> blocks;
    QTemporaryDir dir;
    writeFile(dir.filePath("fox.FPT"), fptFile({ "memo text" }, blocks));
    const QDateTime at(QDate(1999, 12, 31), QTime(23, 59, 59));
    writeFile(dir.filePath("fox.dbf"),
        dbfFile(0x30, 0x03,
            { { "ID", 'I', 4 }, { "RATIO", 'B', 8 }, { "AT", 'T', 8 }, { "PRICE", 'Y', 8 },
                { "NOTES", 'M', 4 }, { "NAME", 'C', 5 } },
            { { le32(5), doubleBytes(2.5), stamp(at), le64(15000), le32(blocks[0]),
                left("five", 5) } }));
    QProcess p;
    // The script prints one line per record, its values joined by "|", from the path given as its
    // argument.
    p.start(py,
        { "-c",
            "import sys, dbfread\n"
            "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
            "    print('|'.join(str(v) for v in r.values()))\n",
            dir.filePath("fox.dbf") });
    // Also fails when Python could not be started; the exit code means something once the process
    // has finished.
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    // 15000 ten-thousandths are 1.5. trimmed() removes the line end that print adds.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
        QStringLiteral("5|2.5|1999-12-31 23:59:59|1.5|memo text|five"));
    // The same file through our reader: same values, now with their types.
    DbfReader reader(dir.filePath("fox.dbf"));
    QCOMPARE(readRecords(reader),
        QStringList({ "int:5|double:2.5|date-time:1999-12-31T23:59:59.000|double:1.5|"
                      "text:memo text|text:five" }));
}

void TstForeignFiles::refusedFormatsAndMissingMemos_data()
{
    QTest::addColumn<QByteArray>("dbf");
    QTest::addColumn<QString>("message"); // %1: the table, %2: its folder
    // The memo number is not empty, so reading the record needs the missing file.
    QTest::addRow("FoxPro memo file missing: its .FPT is named")
        << dbfFile(0x30, 0x03, { { "NOTES", 'M', 4 } }, { { le32(8) } })
        << "Cannot read table %1: its memo file %2/t.fpt cannot be opened";
    QTest::addRow("dBase memo file missing: its .DBT is named")
        << dbfFile(0x83, 0x03, { { "NOTES", 'M', 10 } }, { { right("1", 10) } })
        << "Cannot read table %1: its memo file %2/t.dbt cannot be opened";
    // Just the version byte is exchanged; the rest remains a plain table. So the refusal must come
    // from that byte.
    QTest::addRow("dBase level 7")
        << QByteArray(1, '\x04') + dbfFile(0x03, 0x03, { { "A", 'C', 1 } }, { { "a" } }).mid(1)
        << "Cannot read table %1: dBase level 7 tables are not supported";
}

void TstForeignFiles::refusedFormatsAndMissingMemos()
{
    QFETCH(QByteArray, dbf);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("t.dbf");
    writeFile(path, dbf);
    // Opening and reading are both inside, as the error may come from either. The message names
    // the full path of the table and the memo file expected beside it.
    try {
        auto reader = openTableFile(path);
        readRecords(*reader);
        QFAIL("no error");
    } catch (const TableFileError &e) {
        QCOMPARE(e.message(),
            QString(message)
                .replace(QStringLiteral("%2"), dir.path())
                .replace(QStringLiteral("%1"), path));
    }
}

// Which code page reads a dBase table's text, and what tables --alias says of it.
void TstForeignFiles::codePages_data()
{
    // Together the rows fix an order: the header's driver byte comes first, then the .CPG file,
    // then the alias, and last a look at the text itself. The note says which one decided.
    QTest::addColumn<int>("driver"); // the language driver byte
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("cpg"); // null: no .CPG file
    QTest::addColumn<QString>("aliasCodePage");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("note");
    const QByteArray utf8 = QStringLiteral("Rechtschreibpr\u00fcfung").toUtf8();
    // Split in two because a hex escape takes as many hex digits as follow, and the "f" of "fung"
    // is one. The literals with 0x81 below are split for the same reason.
    const QByteArray ansi("Pr\xfc"
                          "fung");
    QTest::addRow("UTF-8 text, no code page named (LibreOffice)") << 0 << utf8 << QByteArray() << ""
                                                                  << "Rechtschreibpr\u00fcfung"
                                                                  << "UTF-8, as its text is";
    // The byte 0xFC cannot occur in UTF-8, so the default code page reads this text.
    QTest::addRow("Windows text, no code page named")
        << 0 << ansi << QByteArray() << ""
        << "Pr\u00fcfung"
        << "code page 1252, the default: its text is not UTF-8";
    QTest::addRow("plain ASCII, no code page named")
        << 0 << QByteArray("plain") << QByteArray() << ""
        << "plain"
        << "code page 1252, the default; text in UTF-8 reads as UTF-8";
    // The line end in the .CPG file must not become part of the name.
    QTest::addRow(".CPG file names 1251")
        << 0 << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2") << QByteArray("ANSI 1251\r\n") << ""
        << "\u041f\u0440\u0438\u0432\u0435\u0442"
        << "code page 1251, named by t.cpg";
    // The alias says 850 and loses to the .CPG file.
    QTest::addRow(".CPG file names UTF-8") << 0 << utf8 << QByteArray("UTF-8") << "850"
                                           << "Rechtschreibpr\u00fcfung"
                                           << "code page UTF-8, named by t.cpg";
    QTest::addRow(".CPG file names ISO-8859-2 as GIS tools write it")
        << 0 << QByteArray("\xb1") << QByteArray("88592") << ""
        << "\u0105"
        << "code page ISO-8859-2, named by t.cpg";
    QTest::addRow("the alias names 850") << 0
                                         << QByteArray("Pr\x81"
                                                       "fung")
                                         << QByteArray() << "850"
                                         << "Pr\u00fcfung"
                                         << "code page 850, named by the alias";
    // Both the .CPG file and the alias name something else, and neither is used. The note is empty
    // when the header decides.
    QTest::addRow("the header's code page wins") << 0x02
                                                 << QByteArray("Pr\x81"
                                                               "fung")
                                                 << QByteArray("UTF-8") << "1251"
                                                 << "Pr\u00fcfung"
                                                 << "";
}

void TstForeignFiles::codePages()
{
    QFETCH(int, driver);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, cpg);
    QFETCH(QString, aliasCodePage);
    QTemporaryDir dir;
    // The field is 24 bytes wide, enough for the longest text here: 19 letters, of which the
    // umlaut takes two bytes in UTF-8.
    writeFile(dir.filePath("t.dbf"),
        dbfFile(0x03, quint8(driver), { { "NAME", 'C', 24 } }, { { left(text, 24) } }));
    // A null array, not merely an empty one, means that no file is written.
    if (!cpg.isNull())
        writeFile(dir.filePath("t.cpg"), cpg);
    DbfReader reader(dir.filePath("t.dbf"), { aliasCodePage });
    QVERIFY(reader.next());
    QTEST(reader.value(0).toString(), "expected");
    QTEST(reader.codePageNote(), "note");
    // The same through the folder, as tables --alias asks.
    TableReadOptions options;
    // The alias's code page reaches the folder through its options, where the reader above got it
    // directly. Text and note must come out the same by both ways.
    options.codePage = aliasCodePage;
    LocalFolderConnection folder(dir.path(), {}, options);
    QTEST(folder.codePageNote("T.DBF"), "note");
    auto cursor = folder.openTable("T.DBF");
    QVERIFY(cursor->next());
    QTEST(cursor->value(0).toString(), "expected");
}

void TstForeignFiles::unknownAliasCodePage()
{
    AliasDef def;
    def.name = QStringLiteral("FILES");
    def.type = AliasType::Standard;
    // No table is opened: the name is checked when the alias is turned into read options. The code
    // page is the second parameter, which the last step replaces.
    def.params = { { "PATH", "." }, { "CODEPAGE", "klingon" } };
    try {
        folderReadOptions(def);
        QFAIL("no error");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(),
            QStringLiteral("Alias FILES names the code page \"klingon\", which is unknown"));
    }
    def.params[1].value = QStringLiteral("cp850");
    // A known name is handed on as the alias spells it.
    QCOMPARE(folderReadOptions(def).codePage, QStringLiteral("cp850"));
}

// Two tables whose names differ in case only, each with its own memo file.
void TstForeignFiles::exactFileNameWins_data()
{
    // An empty "expected" means that no exact match exists and either table will do.
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");
    QTest::addRow("upper case") << "VEN.DBF"
                                << "text:upper|text:upper memo";
    QTest::addRow("lower case") << "ven.dbf"
                                << "text:lower|text:lower memo";
    QTest::addRow("another spelling takes one of them") << "Ven.Dbf"
                                                        << "";
}

void TstForeignFiles::exactFileNameWins()
{
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // The two names are two files on a case-sensitive file system; elsewhere the second would
    // replace the first. Each table's text and memo say which file they came from.
    for (const QString &name : { QStringLiteral("VEN.DBF"), QStringLiteral("ven.dbf") }) {
        const QString which
            = name == u"VEN.DBF" ? QStringLiteral("upper") : QStringLiteral("lower");
        DbfWriter writer(
            dir.filePath(name), { { "NAME", ftString, 8 }, { "NOTES", ftMemo, 0 } }, 4);
        writer.append({ which, QString(which + u" memo") });
        writer.finish();
    }
    // Each memo file follows the case of its table's name. Were there one for both, a mixed-up
    // memo could not be told apart.
    QVERIFY(QFile::exists(dir.filePath("VEN.DBT")) && QFile::exists(dir.filePath("ven.dbt")));
    LocalFolderConnection folder(dir.path());
    auto cursor = folder.openTable(reference);
    QVERIFY(cursor->next());
    // Text and memo are compared as one string, so a table paired with the other's memo file fails
    // as well.
    const QString got = describe(cursor->value(0)) + u'|' + describe(cursor->value(1));
    if (expected.isEmpty())
        QVERIFY2(got == u"text:upper|text:upper memo" || got == u"text:lower|text:lower memo",
            qPrintable(got));
    else
        QCOMPARE(got, expected);
    // The SQL side finds the same file.
    auto rows = folder.openQuery(QStringLiteral("SELECT NAME FROM \"%1\"").arg(reference));
    QVERIFY(rows->next());
    // Compared with what openTable found and not with "expected", so the third spelling is covered
    // too: whichever file is taken, both sides must take the same one.
    QCOMPARE(u"text:" + rows->value(0).toString(), got.section(u'|', 0, 0));
}

QTEST_GUILESS_MAIN(TstForeignFiles)
#include "tst_foreignfiles.moc"
