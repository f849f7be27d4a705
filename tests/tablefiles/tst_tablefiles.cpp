/*
 * Exercises the dBase, Paradox and ASCII table readers and writers by writing small tables to a
 * temporary directory and reading them back. Most checks follow one path: columnsFor picks the
 * fields and values a format and level can hold, writeSample writes them, and openTableFile
 * reopens the result for comparison. Others look at raw bytes, patch a finished file before
 * reading it, or compare this reader's view with that of dbfread, GDAL or pxlib. Tests share no
 * state, since each one that writes has its own QTemporaryDir, but within a test a writer must be
 * finished before its table can be read.
 */
#include "base/ansicodec.h"
#include "tablefiles/asciitable.h"
#include "tablefiles/dbase.h"
#include "tablefiles/paradox.h"
#include "thirdparty.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A list of these serves as both schema and first record: writeSample splits it into definitions
// and values, and roundTrip walks the same list to check what comes back.
struct Column
{
    TFieldDef def;
    QVariant value; // a second record holds NULL in every field
};

// Gives the same bytes for the same n, so a caller can rebuild the expected value instead of
// keeping it. The values run from 0 to 250 and the pattern repeats every 251 bytes. n must be at
// least 2 because of the write to b[1].
QByteArray bytesWithZeros(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char((i * 37 + 1) % 251));
    // The formula first yields a zero at index 156 (156 * 37 + 1 = 23 * 251), so the 11-byte and
    // 300-byte samples would lack an early one. With this zero, code that treats a blob as a C
    // string keeps a single byte and fails.
    b[1] = 0;
    return b;
}

// Must return the same list for the same arguments, because tests call it again to learn what
// writeSample wrote. The order matters too: damagedFiles expects Name to come first and exactly
// nine fields to come before Notes.
QList<Column> columnsFor(TableFormat format, int level)
{
    // 17 characters repeated 400 times make 6800, so the memo runs over several blocks of a memo
    // file. It also carries line breaks and two characters outside ASCII, while Short covers a
    // memo of a few bytes.
    const QString longMemo = QStringLiteral("Line one\r\nCaf\u00e9 \u20ac ").repeated(400);
    QList<Column> c = {
        { { "Name", ftString, 20 }, QStringLiteral("O'Hara \u00e9\u20ac") },
        { { "Small", ftSmallint, 0 }, -1234 },
        { { "Count", ftInteger, 0 }, 2000000001 },
        { { "Flag", ftBoolean, 0 }, true },
        // dBase keeps the 6 decimals of its number field.
        { { "Ratio", ftFloat, 0 }, format == TableFormat::DBase ? -3.0625 : -3.0625e-5 },
        { { "Price", ftCurrency, 0 }, 1234.5 },
        { { "Day", ftDate, 0 }, QDate(1999, 12, 31) },
        { { "AtTime", ftTime, 0 }, QTime(23, 59, 58, 125) },
        { { "Stamp", ftDateTime, 0 }, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 7)) },
        { { "Notes", ftMemo, 0 }, longMemo },
        { { "Short", ftMemo, 0 }, QStringLiteral("tiny") },
    };
    const bool paradoxBlobs = format == TableFormat::Paradox && level >= 4;
    // Paradox has the binary field from level 4 and dBase from level 5, so dBase 3 and 4 keep the
    // eleven fields above.
    if (paradoxBlobs || (format == TableFormat::DBase && level >= 5)) {
        c.append({ { "Data", ftBlob, 0 }, bytesWithZeros(9000) });
    }
    if (paradoxBlobs) {
        c.append({ { "Picture", ftGraphic, 0 }, bytesWithZeros(300) });
        c.append({ { "Rich", ftFmtMemo, 0 }, QStringLiteral("{\\rtf1 formatted}") });
        c.append({ { "Embedded", ftParadoxOle, 0 }, bytesWithZeros(11) });
    }
    if (format == TableFormat::Paradox && level >= 5) {
        c.append({ { "Seq", ftAutoInc, 0 }, 7 });
        c.append({ { "Amount", ftBCD, 2 }, -98765.43 });
        // The explicit length 6 is needed: without it QByteArray would stop at the zero in second
        // place and hold one byte.
        c.append({ { "Raw", ftBytes, 6 }, QByteArray("\x01\x00\x02\x03\x00\x04", 6) });
    }
    if (format == TableFormat::Paradox && level == 3) {
        // Paradox level 3 has no memo type, and PxWriter refuses such a field, as
        // typeTheLevelLacks checks. Removing Notes and Short leaves nine fields.
        c.removeIf([](const Column &col) { return col.def.type == ftMemo; });
    }
    return c;
}

// Whether a value read back stands for the value written, given the format's type mapping.
bool sameValue(const QVariant &written, const QVariant &read)
{
    if (written.isNull() || read.isNull())
        return written.isNull() == read.isNull();
    const int w = written.metaType().id();
    const int r = read.metaType().id();
    // Formats without a time, timestamp or logical type give such values back as text, so the
    // written value is put into the same text first. QTime(23, 59, 58, 125), for example, must
    // come back as "23:59:58.125". Other types fall through to the comparisons below.
    if (r == QMetaType::QString && w != QMetaType::QString) {
        if (w == QMetaType::QTime)
            return read.toString() == written.toTime().toString(u"HH:mm:ss.zzz");
        if (w == QMetaType::QDateTime)
            return read.toString() == written.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz");
        if (w == QMetaType::Bool)
            return read.toString() == (written.toBool() ? u"True" : u"False");
    }
    // An integer may come back as a double, so both sides are compared as doubles. There is no
    // tolerance: a sample value has to survive its field's decimals exactly, which is why
    // columnsFor uses -3.0625 for dBase and not -3.0625e-5.
    if (r == QMetaType::Double || w == QMetaType::Double)
        return read.toDouble() == written.toDouble();
    return read == written;
}

// Builds the value text for failure messages. The type name is put in front so that two values
// which print alike but differ in type can be told apart, and long values are cut to 16 bytes or
// 40 characters.
QString describe(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType().id() == QMetaType::QByteArray)
        return QString::fromLatin1(v.toByteArray().left(16).toHex()) + u"...";
    return QString::fromLatin1(v.metaType().name()) + u':' + v.toString().left(40);
}

// Lets tests drive both formats through the TableWriter interface. A level of 0 asks for the
// format's default. The constructor itself can throw TableFileError, for instance for a field type
// the level lacks.
std::unique_ptr<TableWriter> createWriter(
    TableFormat format, const QString &path, const QList<TFieldDef> &fields, int level)
{
    if (format == TableFormat::DBase)
        return std::make_unique<DbfWriter>(path, fields, level);
    return std::make_unique<PxWriter>(path, fields, level);
}

// Writes two records per copy, the sample values and then a record of NULLs, so copies = 1500
// gives 3000 records with values and NULLs alternating. The table is complete on return, and the
// path returned can be opened or patched at once.
QString writeSample(const QString &dir, TableFormat format, int level, int copies = 1)
{
    const QString path = dir + (format == TableFormat::DBase ? u"/sample.dbf" : u"/SAMPLE.DB");
    const QList<Column> columns = columnsFor(format, level);
    QList<TFieldDef> defs;
    QVariantList values;
    for (const Column &c : columns) {
        defs.append(c.def);
        values.append(c.value);
    }
    auto writer = createWriter(format, path, defs, level);
    for (int i = 0; i < copies; ++i) {
        writer->append(values);
        // A QVariantList built from a size holds that many invalid QVariants, which the writer
        // takes as NULL. The size has to match the number of fields.
        writer->append(QVariantList(values.size()));
    }
    // The table appears under its own name only through finish(). A writer destroyed without it
    // leaves nothing behind, which unfinishedWriteLeavesNoFile relies on.
    writer->finish();
    return path;
}

// Fetches each value of each record and drops it, so that damage in a data block or behind a memo
// reference gets its chance to throw, not just damage in the header.
void readAll(const QString &path)
{
    auto reader = openTableFile(path);
    while (reader->next())
        for (int i = 0; i < reader->fields().size(); ++i)
            reader->value(i);
}

} // namespace

// Qt Test runs each slot as a test and calls the slot of the same name ending in _data first, then
// runs the test once per row. QFETCH finds a column by name and type, so both have to match the
// addColumn call. The class holds no fields, so tests can run in any order or singly.
class TstTableFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void manyRecordsSpanBlocks_data();
    void manyRecordsSpanBlocks();
    void fieldNamesAndTypes();
    void paradoxIntegerEnds_data();
    void paradoxIntegerEnds();
    void valueThatDoesNotFit_data();
    void valueThatDoesNotFit();
    void dbaseNumberText_data();
    void dbaseNumberText();
    void paradoxBcdDigits_data();
    void paradoxBcdDigits();
    void timeTexts_data();
    void timeTexts();
    void typeTheLevelLacks();
    void unfinishedWriteLeavesNoFile();
    void replacesExistingTable();
    void damagedFiles_data();
    void damagedFiles();
    void dbfreadReadsOurFiles_data();
    void dbfreadReadsOurFiles();
    void gdalReadsOurFiles_data();
    void gdalReadsOurFiles();
    void pxlibReadsOurFiles_data();
    void pxlibReadsOurFiles();
    void asciiTables();
    void codePageInHeader();
    void deletedRecordsAreSkipped();
    void foreignCodePages_data();
    void foreignCodePages();
};

// The levels cover each shape columnsFor can give: 11 fields for dBase 3 and 4, 12 for dBase 5 and
// 25, and 9, 15, 18 and 18 for Paradox 3, 4, 5 and 7.
void TstTableFiles::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("level");
    for (int level : { 3, 4, 5, 25 })
        QTest::addRow("dBase level %d", level) << int(TableFormat::DBase) << level;
    for (int level : { 3, 4, 5, 7 })
        QTest::addRow("Paradox level %d", level) << int(TableFormat::Paradox) << level;
}

void TstTableFiles::roundTrip()
{
    QFETCH(int, format);
    QFETCH(int, level);
    QTemporaryDir dir;
    const auto f = TableFormat(format);
    const QString path = writeSample(dir.path(), f, level);
    const QList<Column> columns = columnsFor(f, level);

    auto reader = openTableFile(path);
    QCOMPARE(reader->recordCount(), 2);
    QCOMPARE(reader->fields().size(), columns.size());
    QVERIFY(reader->next());
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant read = reader->value(i);
        // sameValue is used in place of QCOMPARE because a format may return another type than was
        // written. The message names the field, which a bare comparison inside the loop would not
        // show.
        if (!sameValue(columns[i].value, read))
            QFAIL(qPrintable(
                QStringLiteral("field %1: wrote %2, read %3")
                    .arg(columns[i].def.name, describe(columns[i].value), describe(read))));
    }
    QVERIFY(reader->next());
    // The second record checks that each field type has a NULL of its own which reads back as NULL
    // and not as zero, false or empty text.
    for (int i = 0; i < columns.size(); ++i)
        QVERIFY2(reader->value(i).isNull(), qPrintable(columns[i].def.name));
    QVERIFY(!reader->next());
    // Rewinding after next() has returned false must clear the end state and lead back to the
    // first record, not just step back by one.
    reader->rewind();
    QVERIFY(reader->next());
    QCOMPARE(reader->value(0), columns[0].value);
}

void TstTableFiles::manyRecordsSpanBlocks_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("level");
    QTest::addRow("dBase") << int(TableFormat::DBase) << 4;
    QTest::addRow("Paradox 4") << int(TableFormat::Paradox) << 4;
    QTest::addRow("Paradox 7") << int(TableFormat::Paradox) << 7;
}

// 3000 records are too many for one data block, so the reader has to follow the blocks to the end
// without losing or repeating a record. The count announced by the header and the count of records
// actually walked are checked separately.
void TstTableFiles::manyRecordsSpanBlocks()
{
    QFETCH(int, format);
    QFETCH(int, level);
    QTemporaryDir dir;
    const QString path = writeSample(dir.path(), TableFormat(format), level, 1500);
    auto reader = openTableFile(path);
    QCOMPARE(reader->recordCount(), 3000);
    qint64 rows = 0, withMemo = 0;
    // indexOf compares whole definitions, so Notes is found only if its type and size also came
    // back unchanged. Otherwise the result is -1 and the memo checks are passed over.
    const int notes = reader->fields().indexOf(TFieldDef { "Notes", ftMemo, 0 });
    while (reader->next()) {
        ++rows;
        // Only the first record of each pair has a memo, so 1500 of 3000 must be non-null. Reading
        // them also exercises memo references late in the memo file.
        if (notes >= 0 && !reader->value(notes).isNull())
            ++withMemo;
    }
    QCOMPARE(rows, 3000);
    if (notes >= 0)
        QCOMPARE(withMemo, 1500);
}

// Checks how a writer adapts the definitions it is given. Only the constructors run here: fields()
// already holds the adapted list before a record is appended, which is what callers have to use
// for names and sizes.
void TstTableFiles::fieldNamesAndTypes()
{
    QTemporaryDir dir;
    const QList<TFieldDef> defs = { { "Customer Number", ftInteger, 0 },
        { "Customer Name", ftString, 300 }, { "Amount", ftBCD, 2 } };
    DbfWriter dbf(dir.filePath("names.dbf"), defs, 5);
    // dBase names hold ten characters and no space. "Customer Number" becomes "Customer_N";
    // "Customer Name" would give the same, so its end is replaced by a number to make
    // "Customer_1". The string length of 300 is cut to 254.
    const QList<TFieldDef> dbfFields = { { "Customer_N", ftInteger, 0 },
        { "Customer_1", ftString, 254 }, { "Amount", ftBCD, 2 } };
    QCOMPARE(dbf.fields(), dbfFields);

    PxWriter px(dir.filePath("NAMES.DB"), defs, 7);
    // Paradox keeps both long names, spaces included, and cuts the string length to 255.
    const QList<TFieldDef> pxFields = { { "Customer Number", ftInteger, 0 },
        { "Customer Name", ftString, 255 }, { "Amount", ftBCD, 2 } };
    QCOMPARE(px.fields(), pxFields);
}

// The last values inside the range read back as themselves, not as NULL.
void TstTableFiles::paradoxIntegerEnds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("value");
    QTest::addRow("short lowest") << int(ftSmallint) << qint64(-32767);
    QTest::addRow("short highest") << int(ftSmallint) << qint64(32767);
    QTest::addRow("long lowest") << int(ftInteger) << qint64(-2147483647);
    QTest::addRow("long highest") << int(ftInteger) << qint64(2147483647);
}

// Puts the value and a NULL into the same column, so the lowest value has to stay distinct from
// the null pattern beside it. For a short that is -32767 next to -32768; valueThatDoesNotFit
// checks that -32768 itself is refused.
void TstTableFiles::paradoxIntegerEnds()
{
    QFETCH(int, type);
    QFETCH(qint64, value);
    QTemporaryDir dir;
    const QString path = dir.filePath("ENDS.DB");
    PxWriter writer(path, { { "N", type, 0 } }, 7);
    writer.append({ value });
    writer.append({ QVariant() });
    writer.finish();
    auto reader = openTableFile(path);
    QVERIFY(reader->next());
    QCOMPARE(reader->value(0).toLongLong(), value);
    QVERIFY(!reader->value(0).isNull());
    QVERIFY(reader->next());
    QVERIFY(reader->value(0).isNull());
}

// Each row gives one field, one value it cannot hold, and the end of the message expected. A value
// must be refused, never cut or rounded into the field, unless only decimals are lost.
void TstTableFiles::valueThatDoesNotFit_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<TFieldDef>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("level"); // 0: the format's default
    const int dbf = int(TableFormat::DBase);
    const int px = int(TableFormat::Paradox);
    QTest::addRow("dBase string too long")
        << dbf << TFieldDef { "NAME", ftString, 5 } << QVariant("abcdef")
        << "is longer than 5 characters" << 0;
    QTest::addRow("dBase integer too wide")
        << dbf << TFieldDef { "N", ftSmallint, 0 } << QVariant(12345678)
        << "12345678 does not fit 6 digits" << 0;
    QTest::addRow("dBase fraction in a whole number")
        << dbf << TFieldDef { "N", ftInteger, 0 } << QVariant(2.5) << "2.5 is not a whole number"
        << 0;
    QTest::addRow("dBase text in a number")
        << dbf << TFieldDef { "N", ftFloat, 0 } << QVariant("abc") << "is not a number" << 0;
    QTest::addRow("dBase character outside the code page")
        << dbf << TFieldDef { "NAME", ftString, 5 } << QVariant(QStringLiteral("\u0416"))
        << "has characters outside the Windows-1252 code page" << 0;
    QTest::addRow("Paradox short out of range") << px << TFieldDef { "N", ftSmallint, 0 }
                                                << QVariant(40000) << "40000 is out of range" << 0;
    // A short's and a long's lowest value is the field's null pattern: one past each end.
    QTest::addRow("Paradox short at its null pattern")
        << px << TFieldDef { "N", ftSmallint, 0 } << QVariant(-32768) << "-32768 is out of range"
        << 0;
    QTest::addRow("Paradox short one past the top")
        << px << TFieldDef { "N", ftSmallint, 0 } << QVariant(32768) << "32768 is out of range"
        << 0;
    QTest::addRow("Paradox long at its null pattern")
        << px << TFieldDef { "N", ftInteger, 0 } << QVariant(qint64(-2147483648LL))
        << "-2147483648 is out of range" << 0;
    QTest::addRow("Paradox long out of range")
        << px << TFieldDef { "N", ftInteger, 0 } << QVariant(qint64(1) << 33)
        << "8589934592 is out of range" << 0;
    // 2^53 + 1 is the first whole number a double cannot hold. Level 4 stores a wide integer in a
    // number field, so it must refuse the value, while paradoxBcdDigits shows level 7 storing the
    // very same number as BCD.
    QTest::addRow("Paradox 4 number beyond 2^53")
        << px << TFieldDef { "N", ftInteger, 0, TFieldDef::kWideInteger }
        << QVariant((qint64(1) << 53) + 1)
        << "9007199254740993 has more digits than a number field holds" << 4;
    QTest::addRow("Paradox alpha too long")
        << px << TFieldDef { "S", ftString, 3 } << QVariant("abcd") << "is longer than 3 characters"
        << 0;
    // A BCD field holds 32 digits in all. With 30 of them after the point, 2 remain before it, and
    // 1234 needs 4.
    QTest::addRow("Paradox BCD too wide")
        << px << TFieldDef { "B", ftBCD, 30 } << QVariant(1234.0) << "does not fit 2 digits" << 0;
    QTest::addRow("Paradox not a date")
        << px << TFieldDef { "D", ftDate, 0 } << QVariant("soon") << "is not a date" << 0;
}

void TstTableFiles::valueThatDoesNotFit()
{
    QFETCH(int, format);
    QFETCH(TFieldDef, field);
    QFETCH(QVariant, value);
    QFETCH(QString, detail);
    QFETCH(int, level);
    QTemporaryDir dir;
    const QString path
        = dir.filePath(TableFormat(format) == TableFormat::DBase ? "fit.dbf" : "FIT.DB");
    auto writer = createWriter(TableFormat(format), path, { field }, level);
    // This NULL has to be accepted. It makes the refused value record 2, so the message proves
    // that records are counted from 1 and that the failing one is named.
    writer->append({ QVariant() });
    try {
        writer->append({ value });
        QFAIL("no error");
    } catch (const TableFileError &e) {
        // The field name is taken from the writer, since the writer may have changed it. The arg()
        // call with several arguments fills the places in one pass, so a percent sign in the path
        // cannot be taken for a place to fill.
        QCOMPARE(e.message(),
            QStringLiteral("Cannot write table %1: the value of field %2 in "
                           "record 2 %3")
                .arg(QDir::toNativeSeparators(path), writer->fields()[0].name, detail));
    }
    // Destroying the writer without finish() after a failed append must discard what was written
    // so far, including the good first record.
    writer.reset();
    QVERIFY(!QFile::exists(path));
}

// A dBase number is its digits, sign and point: no exponent, and a decimal's every digit.
void TstTableFiles::dbaseNumberText_data()
{
    QTest::addColumn<TFieldDef>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::addRow("small float") << TFieldDef { "F", ftFloat, 0 } << QVariant(-3.0625e-4)
                                 << QByteArray("-0.000306");
    // A float field has six decimals: 0.1234567890123456 becomes 0.123457, rounded in the last
    // place and not cut.
    QTest::addRow("float beyond the field's decimals rounds")
        << TFieldDef { "F", ftFloat, 0 } << QVariant(0.1234567890123456) << QByteArray("0.123457");
    QTest::addRow("float rounding to zero has no sign")
        << TFieldDef { "F", ftFloat, 0 } << QVariant(-1e-9) << QByteArray("0.000000");
    // 1e17 is written without a point or decimals, unlike the smaller floats above, and must not
    // turn into exponent form.
    QTest::addRow("large float") << TFieldDef { "F", ftFloat, 0 } << QVariant(1e17)
                                 << QByteArray("100000000000000000");
    // The text has 19 significant digits and a double keeps about 17, so the writer has to work on
    // the digits themselves. Passing through a double would change the last ones.
    QTest::addRow("decimal text beyond a double") << TFieldDef { "B", ftBCD,
        2 } << QVariant("12345678901234567.89") << QByteArray("12345678901234567.89");
    QTest::addRow("decimal text with a sign")
        << TFieldDef { "B", ftBCD, 6 } << QVariant("-0.000001") << QByteArray("-0.000001");
    QTest::addRow("decimal text of a whole number")
        << TFieldDef { "N", ftBCD, 0, 10 } << QVariant("120.00") << QByteArray("120");
    QTest::addRow("decimal text rounds in its digits") << TFieldDef { "B", ftBCD,
        2 } << QVariant("12345678901234567.895") << QByteArray("12345678901234567.90");
    // The carry runs through every digit: 99.995 rounds to 100.00, which needs one place more
    // before the point than the text given.
    QTest::addRow("decimal text rounds up a digit")
        << TFieldDef { "B", ftBCD, 2, 5 } << QVariant("-99.995") << QByteArray("-100.00");
    // The lowest 64-bit integer has no positive counterpart in its type, so negating it to write
    // sign and digits apart would overflow.
    QTest::addRow("64-bit integer")
        << TFieldDef { "I", ftInteger, 0, TFieldDef::kWideInteger }
        << QVariant(std::numeric_limits<qint64>::min()) << QByteArray("-9223372036854775808");
}

// Compares the characters stored in the file, because reading the value back as a number would
// hide an exponent, a signed zero or lost decimals.
void TstTableFiles::dbaseNumberText()
{
    QFETCH(TFieldDef, field);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("numbers.dbf");
    DbfWriter writer(path, { field }, 4);
    writer.append({ value });
    writer.finish();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Bytes 8 and 9 hold the header length, low byte first: 0x41 0x01 gives 0x0141 = 321. The
    // quint8 casts matter because char may be signed, and a byte above 0x7F would otherwise spoil
    // the sum.
    const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    const int length = writer.descs()[0].length;
    // The 1 skips the deletion flag that begins each record. Trimming removes the blanks that fill
    // the field to its width.
    QCOMPARE(bytes.mid(headerLength + 1, length).trimmed(), text);
}

// A decimal given as text keeps all 32 digits a BCD field holds.
void TstTableFiles::paradoxBcdDigits_data()
{
    QTest::addColumn<TFieldDef>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("digits");
    // With two decimals the expected text has 30 digits before the point and 2 after, 32 in all,
    // so the leading zeros are part of the check.
    const TFieldDef two { "B", ftBCD, 2 };
    QTest::addRow("beyond a double") << two << QVariant("12345678901234567.89")
                                     << QByteArray("000000000000012345678901234567.89");
    QTest::addRow("every digit") << two << QVariant("1234567890123456789012345678.99")
                                 << QByteArray("001234567890123456789012345678.99");
    QTest::addRow("fewer decimals than the field") << TFieldDef { "B", ftBCD,
        4 } << QVariant("+7.5") << QByteArray("0000000000000000000000000007.5000");
    QTest::addRow("more decimals than the field round in the digits")
        << two << QVariant("12345678901234567.895")
        << QByteArray("000000000000012345678901234567.90");
    // A wide integer becomes a BCD field without decimals at this level. The expected text has 29
    // digits, and the test compares just that many from the end.
    QTest::addRow("64-bit integer beyond a double")
        << TFieldDef { "B", ftInteger, 0, TFieldDef::kWideInteger }
        << QVariant(qint64(9007199254740993)) << QByteArray("00000000000009007199254740993");
}

void TstTableFiles::paradoxBcdDigits()
{
    QFETCH(TFieldDef, field);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, digits);
    QTemporaryDir dir;
    const QString path = dir.filePath("BCD.DB");
    PxWriter writer(path, { field }, 7);
    QCOMPARE(writer.fields().at(0).type, int(ftBCD));
    // Decimals come from the writer's field and not from the row, because for a wide integer the
    // writer has chosen the BCD type itself.
    const int decimals = writer.fields().at(0).size;
    writer.append({ value });
    writer.finish();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const int headerSize = quint8(bytes[2]) | quint8(bytes[3]) << 8;
    // The 6 skips the header of the data block. The 17 bytes are one byte for sign and decimals,
    // followed by 16 bytes with two digits each.
    const QByteArray bcd = bytes.mid(headerSize + 6, 17); // the first record of block 1
    QCOMPARE(quint8(bcd[0]), quint8(0xC0 + decimals)); // positive, with its decimals
    QByteArray read;
    // i counts half bytes and starts at 2 to pass over the first byte. An even i takes the high
    // half and an odd one the low half, so 0x78 gives "78". With 2 decimals the point goes in at i
    // = 32, after 30 digits; with none, i never reaches 34 and no point is added.
    for (int i = 2; i < 34; ++i) {
        if (i == 34 - decimals)
            read += '.';
        const quint8 byte = quint8(bcd[i / 2]);
        read += char('0' + ((i % 2) ? byte & 0x0F : byte >> 4));
    }
    QCOMPARE(read.mid(read.size() - digits.size()), digits);
}

// SQL sources give times and timestamps as text, with microseconds where the server keeps them:
// they are stored as the same value given as a QTime or QDateTime would be.
void TstTableFiles::timeTexts_data()
{
    // The type expected back depends on the format: dBase and Paradox 4 return the time as text
    // with three decimals, Paradox 7 as a QTime or QDateTime. Microseconds do not survive in any
    // of them, so .125456 reads back as .125.
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("level");
    QTest::addColumn<TFieldDef>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("read");
    const int dbf = int(TableFormat::DBase);
    const int px = int(TableFormat::Paradox);
    const TFieldDef time { "T", ftTime, 0 };
    const TFieldDef stamp { "S", ftDateTime, 0 };
    const QDateTime at(QDate(2001, 2, 3), QTime(4, 5, 6, 7));
    QTest::addRow("dBase time with microseconds")
        << dbf << 5 << time << "23:59:58.125456" << QVariant("23:59:58.125");
    QTest::addRow("dBase timestamp with microseconds")
        << dbf << 5 << stamp << "2001-02-03 04:05:06.007123" << QVariant("2001-02-03 04:05:06.007");
    // The separator T is accepted but not kept, and a missing fraction reads back as .000.
    QTest::addRow("dBase timestamp with a T")
        << dbf << 5 << stamp << "2001-02-03T04:05:06" << QVariant("2001-02-03 04:05:06.000");
    QTest::addRow("Paradox 4 time with microseconds")
        << px << 4 << time << "23:59:58.125456" << QVariant("23:59:58.125");
    QTest::addRow("Paradox 4 timestamp with microseconds")
        << px << 4 << stamp << "2001-02-03 04:05:06.007123" << QVariant("2001-02-03 04:05:06.007");
    QTest::addRow("Paradox 7 time with microseconds")
        << px << 7 << time << "23:59:58.125456" << QVariant(QTime(23, 59, 58, 125));
    QTest::addRow("Paradox 7 timestamp with microseconds")
        << px << 7 << stamp << "2001-02-03 04:05:06.007123" << QVariant(at);
}

void TstTableFiles::timeTexts()
{
    QFETCH(int, format);
    QFETCH(int, level);
    QFETCH(TFieldDef, field);
    QFETCH(QString, text);
    QFETCH(QVariant, read);
    QTemporaryDir dir;
    const QString path
        = dir.filePath(TableFormat(format) == TableFormat::DBase ? "times.dbf" : "TIMES.DB");
    auto writer = createWriter(TableFormat(format), path, { field }, level);
    writer->append({ text });
    writer->finish();
    auto reader = openTableFile(path);
    QVERIFY(reader->next());
    QCOMPARE(reader->value(0), read);
}

// An unsuitable field must be refused by the constructor, before a record is written. Id could be
// stored at this level, so the message has to single out Notes.
void TstTableFiles::typeTheLevelLacks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("T.DB");
    try {
        PxWriter writer(path, { { "Id", ftInteger, 0 }, { "Notes", ftMemo, 0 } }, 3);
        QFAIL("no error");
    } catch (const TableFileError &e) {
        QCOMPARE(e.message(),
            QStringLiteral("Cannot write table %1: field Notes of type memo "
                           "cannot be stored in a Paradox level 3 table")
                .arg(QDir::toNativeSeparators(path)));
    }
    // Lists the whole directory and not just the table's name, so a leftover temporary or blob
    // file would be noticed as well.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TstTableFiles::unfinishedWriteLeavesNoFile()
{
    // Both tables have a memo field, so each writer has a companion file to clear away in addition
    // to the table. The inner block ends the writers' lives before the directory is listed.
    QTemporaryDir dir;
    {
        DbfWriter dbf(dir.filePath("part.dbf"), { { "M", ftMemo, 0 } }, 4);
        dbf.append({ QStringLiteral("text") });
        PxWriter px(dir.filePath("PART.DB"), { { "M", ftMemo, 0 } }, 7);
        px.append({ QString(100, u'x') });
        // Tested while the writers are still alive: the table must not show under its final name
        // before finish(), or another program could open it half written.
        QVERIFY(!QFile::exists(dir.filePath("part.dbf")));
        QVERIFY(!QFile::exists(dir.filePath("PART.DB")));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// Replaces a table that has a blob file with one that needs none. SAMPLE.MB must vanish with the
// old table, since nothing refers to it any more.
void TstTableFiles::replacesExistingTable()
{
    QTemporaryDir dir;
    const QString path = writeSample(dir.path(), TableFormat::Paradox, 7);
    QVERIFY(QFile::exists(dir.filePath("SAMPLE.MB")));
    PxWriter writer(path, { { "Only", ftString, 4 } }, 7);
    writer.append({ QStringLiteral("new") });
    // Before finish() the path must still open as the old table with its 18 fields, even though
    // the new writer has already taken a record.
    QCOMPARE(openTableFile(path)->fields().size(), columnsFor(TableFormat::Paradox, 7).size());
    writer.finish();
    auto reader = openTableFile(path);
    QCOMPARE(reader->fields().size(), 1);
    QVERIFY(reader->next());
    QCOMPARE(reader->value(0), QVariant("new"));
    QVERIFY(!QFile::exists(dir.filePath("SAMPLE.MB")));
}

// A damage is a word with arguments set off by colons. "truncate:100" keeps 100 bytes,
// "truncate:-40" cuts 40 from the end, and "poke:10:00,00" writes hex bytes from offset 10 on. In
// a detail, %1 stands for the path of the memo or blob file.
void TstTableFiles::damagedFiles_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("detail");
    const int dbf = int(TableFormat::DBase);
    const int px = int(TableFormat::Paradox);
    QTest::addRow("dBase empty file") << dbf << "truncate:0"
                                      << "the file is too short for a dBase header";
    QTest::addRow("dBase text file") << dbf << "foreign"
                                     << "not a dBase table";
    QTest::addRow("dBase cut in the header") << dbf << "truncate:100"
                                             << "the file is truncated";
    QTest::addRow("dBase cut in the records") << dbf << "truncate:-40"
                                              << "the file is truncated (2 records announced)";
    // Byte 4 is the lowest byte of the record count. Changing it from 2 to 0xFF announces 255
    // records where the file has room for two.
    QTest::addRow("dBase huge record count") << dbf << "poke:4:ff"
                                             << "the file is truncated (255 records announced)";
    QTest::addRow("dBase zero record length") << dbf << "poke:10:00,00"
                                              << "the header is damaged";
    QTest::addRow("dBase memo file missing") << dbf << "nomemo"
                                             << "its memo file %1 cannot be opened";
    QTest::addRow("dBase memo reference beyond the memo file")
        << dbf << "memoref"
        << "a memo lies beyond the end of the memo file";
    QTest::addRow("Paradox empty file") << px << "truncate:0"
                                        << "the file is too short for a Paradox header";
    QTest::addRow("Paradox text file") << px << "foreign"
                                       << "not a Paradox table";
    QTest::addRow("Paradox cut in the header") << px << "truncate:1000"
                                               << "the file is truncated";
    QTest::addRow("Paradox cut in the data") << px << "truncate:-4000"
                                             << "the file is truncated (data block 1 is cut short)";
    QTest::addRow("Paradox block loop") << px << "loop"
                                        << "the data blocks form a loop";
    QTest::addRow("Paradox record size mismatch") << px << "poke:0:07,00"
                                                  << "the fields do not match the record size";
    QTest::addRow("Paradox bad block size") << px << "poke:5:00"
                                            << "the header is damaged";
    // Offset 120 holds the type of the first field, hence Name in the message, and 0x63 is 99.
    QTest::addRow("Paradox unknown field type") << px << "poke:120:63"
                                                << "field Name has the unknown type 99";
    QTest::addRow("Paradox encrypted") << px << "poke:37:01,02,03,04"
                                       << "the table is encrypted";
    QTest::addRow("Paradox damaged block header") << px << "blockused"
                                                  << "data block 1 is damaged";
    QTest::addRow("Paradox blob file missing") << px << "nomemo"
                                               << "its blob file %1 cannot be opened";
}

void TstTableFiles::damagedFiles()
{
    QFETCH(int, format);
    QFETCH(QString, damage);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    const auto f = TableFormat(format);
    // dBase 4 and Paradox 7 are used because at these levels the sample has memos, so the cases
    // that need a memo or blob file have one to work on.
    const QString path = writeSample(dir.path(), f, f == TableFormat::DBase ? 4 : 7);
    const QString memoPath = companionFile(
        path, f == TableFormat::DBase ? QStringLiteral("DBT") : QStringLiteral("MB"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const QStringList parts = damage.split(u':');
    if (parts[0] == u"truncate") {
        const int n = parts[1].toInt();
        // A negative n is added to the size, so a file of 1000 bytes with -40 keeps 960.
        bytes.truncate(n >= 0 ? n : bytes.size() + n);
    } else if (parts[0] == u"foreign") {
        bytes = "Hello, this is a letter and not a table at all.\r\n";
        // 49 characters repeated 200 times give 9800 bytes, long enough that the file is refused
        // for its content and not for being too short.
        bytes = bytes.repeated(200);
    } else if (parts[0] == u"poke") {
        int at = parts[1].toInt();
        for (const QString &hex : parts[2].split(u','))
            bytes[at++] = char(hex.toInt(nullptr, 16));
    } else if (parts[0] == u"nomemo") {
        QFile::remove(memoPath);
    } else if (parts[0] == u"memoref") {
        const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
        // Finds the Notes reference in the first record: one byte of deletion flag plus the
        // lengths of the nine fields before it. mid() returns a list of its own, so the loop may
        // outlive the temporary DbfReader.
        int offset = 1;
        for (const DbfFieldDescriptor &desc : DbfReader(path).descs().mid(0, 9))
            offset += desc.length;
        // Confirms that the computed offset really hits the reference, a block number set right in
        // ten characters. If columnsFor changes its order, the test stops here instead of damaging
        // some other field.
        QCOMPARE(bytes.mid(headerLength + offset, 10), QByteArray("         1"));
        // The new number also fills ten characters, so the record keeps its length and only the
        // reference is wrong.
        bytes.replace(headerLength + offset, 10, "    999999");
    } else if (parts[0] == u"loop") {
        const int headerSize = quint8(bytes[2]) | quint8(bytes[3]) << 8;
        bytes[headerSize] = 1; // the only block names itself as the next one
    } else if (parts[0] == u"blockused") {
        const int headerSize = quint8(bytes[2]) | quint8(bytes[3]) << 8;
        // Bytes 4 and 5 of the block's six-byte header get 0x3F7F, low byte first, while the link
        // to the next block in front of them stays as it was.
        bytes[headerSize + 4] = 0x7F;
        bytes[headerSize + 5] = 0x3F;
    }
    // The file has to be emptied first, since writing fewer bytes over the old ones would leave
    // the old tail and undo a truncation. The seek is needed because readAll() left the position
    // at the old end.
    file.resize(0);
    file.seek(0);
    file.write(bytes);
    // Closing flushes the bytes to disk, so the reader that opens the path next sees the damaged
    // content.
    file.close();

    try {
        readAll(path);
        QFAIL("no error");
    } catch (const TableFileError &e) {
        const QString expected = detail.contains(u"%1") ? detail.arg(memoPath) : detail;
        QCOMPARE(e.message(),
            QStringLiteral("Cannot read table %1: %2")
                .arg(QDir::toNativeSeparators(path), expected));
    }
}

void TstTableFiles::dbfreadReadsOurFiles_data()
{
    QTest::addColumn<int>("level");
    for (int level : { 3, 4, 5 })
        QTest::addRow("level %d", level) << level;
}

// Reads one table with this reader and with Python's dbfread, turns both into lines of text and
// compares those. The script passes no encoding, so dbfread has to find cp1252 through the header,
// which checks the language byte as well.
void TstTableFiles::dbfreadReadsOurFiles()
{
    QFETCH(int, level);
    const QString python = ThirdParty::python({ QStringLiteral("dbfread") });
    VRZT_REQUIRE_READER(!python.isEmpty(), "python3-dbfread");
    QTemporaryDir dir;
    const QString path = dir.filePath("CHECK.DBF");
    const QList<TFieldDef> defs = { { "NAME", ftString, 24 }, { "QTY", ftInteger, 0 },
        { "SMALL", ftSmallint, 0 }, { "PRICE", ftFloat, 0 }, { "DAY", ftDate, 0 },
        { "PAID", ftBoolean, 0 }, { "NOTES", ftMemo, 0 } };
    const QList<QVariantList> rows = {
        { QStringLiteral("Caf\u00e9 \u20ac O'Hara"), -42, 7, 3.25, QDate(2024, 2, 29), true,
            QStringLiteral("first\r\nsecond line") },
        { QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant() },
        { QStringLiteral("x"), 2000000000, -999, -0.001, QDate(1900, 1, 1), false,
            QString(700, u'm') },
    };
    DbfWriter writer(path, defs, level);
    for (const QVariantList &row : rows)
        writer.append(row);
    writer.finish();

    QStringList ours;
    auto reader = openTableFile(path);
    while (reader->next()) {
        QStringList line;
        // The texts follow Python's own forms: None, True, False, ISO dates and the shortest
        // digits that identify a double. The sample prices have a fraction, because repr() writes
        // 3.0 where QString::number writes 3.
        for (int i = 0; i < defs.size(); ++i) {
            const QVariant v = reader->value(i);
            if (v.isNull())
                line << "None";
            else if (v.metaType().id() == QMetaType::QDate)
                line << v.toDate().toString(Qt::ISODate);
            else if (v.metaType().id() == QMetaType::Bool)
                line << (v.toBool() ? "True" : "False");
            else if (v.metaType().id() == QMetaType::Double)
                line << QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
            else
                line << v.toString();
        }
        ours << line.join(u'|');
    }

    // dBase has no NULL text: a blank character field is NULL to us and '' to dbfread.
    const QString script = QStringLiteral(
        "import sys, dbfread, datetime\n"
        "t = dbfread.DBF(sys.argv[1], encoding=None, char_decode_errors='strict')\n"
        "assert t.encoding == 'cp1252', t.encoding\n"
        "for r in t:\n"
        "    out = []\n"
        "    for v in r.values():\n"
        "        if isinstance(v, datetime.date): out.append(v.isoformat())\n"
        "        elif isinstance(v, float): out.append(repr(v))\n"
        "        elif v == '': out.append('None')\n"
        "        else: out.append(str(v))\n"
        "    sys.stdout.buffer.write(('|'.join(out) + '\\x1e').encode('utf-8'))\n");
    QProcess p;
    p.start(python, { "-c", script, path });
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    // Records are parted by the character 0x1E and not by a line break, since a memo in the sample
    // contains line breaks itself. Skipping empty parts drops the piece after the last separator.
    const QStringList theirs
        = QString::fromUtf8(p.readAllStandardOutput()).split(u'\x1e', Qt::SkipEmptyParts);
    QCOMPARE(theirs, ours);
    // The comparison above only shows that both readers agree. Checking the first record against
    // fixed text also catches a value that was written wrong and is read the same way by both.
    QCOMPARE(theirs[0],
        QStringLiteral("Caf\u00e9 \u20ac O'Hara|-42|7|3.25|2024-02-29|True|"
                       u"first\r\nsecond line"));
}

void TstTableFiles::gdalReadsOurFiles_data()
{
    QTest::addColumn<int>("level");
    for (int level : { 3, 4, 5 })
        QTest::addRow("level %d", level) << level;
}

void TstTableFiles::gdalReadsOurFiles()
{
    QFETCH(int, level);
    const QString ogrinfo = ThirdParty::program(QStringLiteral("ogrinfo"));
    VRZT_REQUIRE_READER(!ogrinfo.isEmpty(), "ogrinfo (gdal-bin)");
    QTemporaryDir dir;
    const QString path = dir.filePath("CHECK.DBF");
    DbfWriter writer(path,
        { { "NAME", ftString, 24 }, { "QTY", ftInteger, 0 }, { "SMALL", ftSmallint, 0 },
            { "PRICE", ftFloat, 0 }, { "CASH", ftCurrency, 0 }, { "DAY", ftDate, 0 },
            { "PAID", ftBoolean, 0 } },
        level);
    writer.append({ QStringLiteral("Caf\u00e9 \u20ac O'Hara"), -42, 7, 3.25, 1234.5,
        QDate(2024, 2, 29), true });
    // One NULL for each of the seven columns; the number has to follow the field list above.
    writer.append(QVariantList(7));
    writer.append({ "x", 2000000000, -999, -0.001, 0.1, QDate(1900, 1, 1), false });
    writer.finish();

    // GDAL's text of each value: reals with the declared decimals, dates with slashes,
    // logicals as T or F; a NULL date is left out.
    DbfReader reader(path);
    QStringList ours;
    while (reader.next()) {
        for (int i = 0; i < reader.fields().size(); ++i) {
            const QVariant v = reader.value(i);
            const DbfFieldDescriptor &desc = reader.descs()[i];
            QString text;
            if (v.isNull())
                text = QStringLiteral("(null)");
            else if (desc.type == 'D')
                text = v.toDate().toString(u"yyyy/MM/dd");
            else if (desc.type == 'L')
                text = v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
            else if (v.metaType().id() == QMetaType::Double)
                text = QString::number(v.toDouble(), 'f', desc.decimals);
            else
                text = v.toString();
            if (!(desc.type == 'D' && v.isNull()))
                ours << reader.fields()[i].name + u" = " + text;
        }
    }
    QProcess p;
    p.start(ogrinfo, { "-ro", "-al", "-q", path });
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QStringList theirs;
    // Takes the name and value from lines such as "  NAME (String) = x", where the trimmed line
    // has " (" at 4 and ") = " at 12, so the value starts at 16. Other lines of the output lack
    // the two leading blanks or one of the marks and are passed over.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QString t = line.trimmed();
        const qsizetype type = t.indexOf(u" (");
        const qsizetype eq = t.indexOf(u") = ");
        if (line.startsWith(u"  ") && type > 0 && eq > type)
            theirs << t.left(type) + u" = " + t.mid(eq + 4);
    }
    QCOMPARE(theirs, ours);
}

void TstTableFiles::pxlibReadsOurFiles_data()
{
    QTest::addColumn<int>("level");
    for (int level : { 3, 4, 5, 7 })
        QTest::addRow("level %d", level) << level;
}

// pxlib's view of a value we wrote: text, BCD and blobs as hex bytes, dates as day numbers,
// times and timestamps in milliseconds.
static QString pxlibText(const QVariant &v, const PxFieldDescriptor &desc)
{
    // This comes before the NULL test, so a blob field gives BLOB whether it is filled or not.
    // Blob contents are therefore not compared here; roundTrip covers them.
    if (TableFieldTypes::isParadoxBlob(desc.type))
        return QStringLiteral("BLOB");
    if (v.isNull()) {
        // pxlib shows the all-zero NULL of a floating field as 0 and of a 32-bit one raw.
        if (desc.type == 0x05 || desc.type == 0x06 || desc.type == 0x15)
            return QStringLiteral("0");
        if (desc.type == 0x02 || desc.type == 0x04 || desc.type == 0x14 || desc.type == 0x16)
            return QStringLiteral("-2147483648");
        return QStringLiteral("NULL");
    }
    auto hex = [](const QByteArray &b) { return QString::fromLatin1(b.toHex()); };
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return hex(AnsiCodec::encode(v.toString()));
    case QMetaType::QByteArray:
        return hex(v.toByteArray());
    case QMetaType::QDate:
        // The offset makes 1 January of year 1 day 1. The sample's 31 December 1999 is Julian day
        // 2451544, which gives 730119.
        return QString::number(v.toDate().toJulianDay() - 1721425);
    case QMetaType::QTime:
        return QString::number(v.toTime().msecsSinceStartOfDay());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Days are turned into milliseconds at 86400000 a day and the time of day is added. The
        // product is computed in 64 bits, and the result stays below 2^53, so the double made from
        // it is exact.
        const qint64 ms
            = (dt.date().toJulianDay() - 1721425) * 86400000 + dt.time().msecsSinceStartOfDay();
        return QString::number(double(ms), 'g', 17);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        // A BCD value is compared as text with the field's own number of decimals: -98765.43 gives
        // "-98765.43" and then its bytes in hex.
        if (desc.type == 0x17)
            return hex(QString::number(v.toDouble(), 'f', desc.size).toLatin1());
        // 17 significant digits are enough to tell any two doubles apart, so equal texts mean
        // equal stored values.
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return v.toString();
    }
}

void TstTableFiles::pxlibReadsOurFiles()
{
#ifndef VRZT_PXDUMP
    VRZT_REQUIRE_READER(false, "pxlib (pxlib-dev)");
#else
    QFETCH(int, level);
    QTemporaryDir dir;
    const QString path = writeSample(dir.path(), TableFormat::Paradox, level);
    QProcess p;
    p.start(QStringLiteral(VRZT_PXDUMP), { path });
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    // Splitting at line breaks works although a memo contains some, because the dump shows text as
    // hex and blobs as a single word.
    const QStringList lines
        = QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

    // The concrete PxReader is needed for descs(), since pxlibText chooses its form by the stored
    // field type.
    PxReader *reader = new PxReader(path);
    std::unique_ptr<PxReader> owner(reader);
    QStringList expected;
    QStringList header;
    for (const TFieldDef &def : reader->fields())
        header << def.name;
    while (reader->next()) {
        QStringList row;
        for (int i = 0; i < reader->fields().size(); ++i)
            row << pxlibText(reader->value(i), reader->descs()[i]);
        expected << row.join(u'|');
    }
    // One line of field names and one for each of the two sample records. Checking this first
    // keeps the access to lines[0] valid.
    QCOMPARE(lines.size(), 3);
    QStringList names;
    // A name is followed by a colon and further details in the dump, and only the part before the
    // first colon is compared.
    for (const QString &f : lines[0].split(u'|'))
        names << f.section(u':', 0, 0);
    QCOMPARE(names, header);
    QCOMPARE(lines.mid(1), expected);
#endif
}

// Reads tables kept with the tests instead of writing them. The second country has quotes and a
// comma inside its values, and empty entries must come back as NULL, not as 0 or false.
void TstTableFiles::asciiTables()
{
    auto reader = openTableFile(QStringLiteral(VRZT_TEST_DATA "/COUNTRY.TXT"));
    const QList<TFieldDef> fields
        = { { "Name", ftString, 24 }, { "Capital", ftString, 24 }, { "Area", ftFloat, 0 },
              { "Founded", ftDate, 0 }, { "Member", ftBoolean, 0 }, { "Rank", ftInteger, 0 } };
    QCOMPARE(reader->fields(), fields);
    QCOMPARE(reader->recordCount(), 3);
    QStringList rows;
    while (reader->next()) {
        QStringList row;
        for (int i = 0; i < fields.size(); ++i)
            row << (reader->value(i).isNull() ? QStringLiteral("NULL")
                                              : reader->value(i).toString());
        rows << row.join(u'|');
    }
    const QStringList expected = {
        "Argentina|Buenos Aires|2777815|1816-07-09|true|8",
        "C\u00f4te \"d'Ivoire\"|Yamoussoukro, YK|NULL|1960-08-07|false|NULL",
        "Chile|Santiago|756943|NULL|NULL|38",
    };
    QCOMPARE(rows, expected);

    // The second file covers the fixed-width layout. The text is expected without padding, and the
    // number as an integer and not as text.
    auto fixed = openTableFile(QStringLiteral(VRZT_TEST_DATA "/FIXED.ASC"));
    QVERIFY(fixed->next());
    QCOMPARE(fixed->value(0), QVariant("ABC"));
    QCOMPARE(fixed->value(1), QVariant(42));
}

void TstTableFiles::codePageInHeader()
{
    QTemporaryDir dir;
    const QString dbf = writeSample(dir.path(), TableFormat::DBase, 5);
    QCOMPARE(DbfReader(dbf).languageDriver(), 0x03);
    const QString px = writeSample(dir.path(), TableFormat::Paradox, 7);
    QCOMPARE(PxReader(px).codePage(), 1252);
    QCOMPARE(PxReader(px).fileVersion(), 12);
}

// Marks the middle one of three records as deleted directly in the file, then checks that reading
// passes over it and goes on to the third.
void TstTableFiles::deletedRecordsAreSkipped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("del.dbf");
    DbfWriter writer(path, { { "N", ftInteger, 0 } }, 3);
    for (int i = 1; i <= 3; ++i)
        writer.append({ i });
    writer.finish();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray head = file.read(10);
    const int headerLength = quint8(head[8]) | quint8(head[9]) << 8;
    file.seek(headerLength + 12); // the deletion flag of the second record (length 1 + 11)
    file.write("*");
    file.close();

    DbfReader reader(path);
    // recordCount() repeats the header's number, deleted records included, so it can exceed the
    // number of times next() succeeds. liveRecordCount() gives the latter.
    QCOMPARE(reader.recordCount(), 3);
    QCOMPARE(reader.liveRecordCount(), 2);
    QList<int> values;
    while (reader.next())
        values.append(reader.value(0).toInt());
    QCOMPARE(values, (QList<int> { 1, 3 }));
}

void TstTableFiles::foreignCodePages_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("codePage"); // dBase: language driver byte; Paradox: code page
    QTest::addColumn<QString>("expected");
    QTest::addRow("dBase DOS Latin-1 (850)") << int(TableFormat::DBase) << 0x02 << "\u00e9\u00a3";
    QTest::addRow("dBase without a driver reads as 1252")
        << int(TableFormat::DBase) << 0x00 << "\u201a\u0153";
    QTest::addRow("Paradox DOS US (437)") << int(TableFormat::Paradox) << 437 << "\u00e9\u00a3";
    QTest::addRow("Paradox Windows 1252") << int(TableFormat::Paradox) << 1252 << "\u201a\u0153";
}

void TstTableFiles::foreignCodePages()
{
    QFETCH(int, format);
    QFETCH(int, codePage);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const bool dbase = TableFormat(format) == TableFormat::DBase;
    const QString path = dir.filePath(dbase ? "CP.DBF" : "CP.DB");
    auto writer = createWriter(TableFormat(format), path, { { "S", ftString, 2 } }, 0);
    writer->append({ "AB" });
    writer->finish();
    // Releases the writer before the file is opened for patching, so the two never hold it at
    // once.
    writer.reset();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Searches from the end, because the records follow the header and the same two letters could
    // also occur earlier in the file.
    const qsizetype at = bytes.lastIndexOf("AB");
    bytes[at] = char(0x82);
    bytes[at + 1] = char(0x9C);
    if (dbase) {
        // Byte 29 of a dBase header is the language driver.
        bytes[29] = char(codePage);
    } else {
        // Paradox keeps the code page number itself, low byte first: 437 is 0x01B5 and is stored
        // as B5 01.
        bytes[0x6A] = char(codePage & 0xFF);
        bytes[0x6B] = char(codePage >> 8);
    }
    // The patches leave the size unchanged, so writing over the old bytes is enough and the file
    // need not be emptied as in damagedFiles.
    file.seek(0);
    file.write(bytes);
    file.close();
    auto reader = openTableFile(path);
    QVERIFY(reader->next());
    QCOMPARE(reader->value(0).toString(), expected);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstTableFiles)
#include "tst_tablefiles.moc"
