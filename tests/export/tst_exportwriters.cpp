// The writers of the file destinations on records held in memory: WK1 cells, ASCII lines, the
// number format and INSERT statements.

#include "memorydataset.h"

#include "export/asciiexport.h"
#include "export/bytecodec.h"
#include "export/exportfields.h"
#include "export/sqlscript.h"
#include "export/valuetext.h"
#include "export/wk1writer.h"

#include <QtTest>

namespace {

// Drives each writer directly on a record held in memory and compares the exact bytes or text it
// produces. The ASCII and INSERT rules live in two tables of cases; a _data slot passes on just
// the index of a case, and its partner builds a one-record dataset from it, turns the field names
// into columns with exportColumns and gives those to the writer. The WK1 tests write into a byte
// array that the writer fills as it goes, so they can empty it between steps and compare one cell
// at a time. Expected bytes are typed in groups, and the blanks between them are dropped before
// conversion.
QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// One record, the options it is written with and the line expected. The values belong to the
// definitions by position, so both lists must have the same length: MemoryDataset reads a value by
// its field's index.
struct LineCase
{
    const char *name;
    QList<TFieldDef> defs;
    QVariantList values;
    QString line;
    // Last and with a default, so a case that tests the default options can leave it out of its
    // braces.
    AsciiOptions options = AsciiOptions();
};

// A date far from any today, so TODAY shows.
const QDate kToday(2031, 5, 4);
// Date and time are handed to the writer instead of being read from the clock, so the expected
// lines hold on any day.
const QTime kNow(9, 8, 7);

// Sets this one flag and leaves the default comma and quotes in place. The expected lines show
// that fixed length overrides both: the values stand unquoted with a blank between them.
AsciiOptions fixedLength()
{
    AsciiOptions o;
    o.fixedLength = true;
    return o;
}

// Lets a case state its options inside the table, as a change to the defaults. The parameter is a
// plain function pointer, so the lambda passed in must not capture anything.
AsciiOptions with(void (*change)(AsciiOptions &))
{
    AsciiOptions o;
    change(o);
    return o;
}

// Built once, on the first call, and returned by reference. Both slots of the pair index this same
// list, so an index from the data slot still names the same case when the test runs.
const QList<LineCase> &lineCases()
{
    const TFieldDef name { QStringLiteral("NAME"), ftString, 20 };
    // The same name as above but a width of 5, which is what fixed length cuts and pads to.
    const TFieldDef name5 { QStringLiteral("NAME"), ftString, 5 };
    const TFieldDef city5 { QStringLiteral("CITY"), ftString, 5 };
    const TFieldDef price { QStringLiteral("PRICE"), ftFloat };
    const TFieldDef sold { QStringLiteral("SOLD"), ftDate };
    const TFieldDef at { QStringLiteral("AT"), ftTime };
    const TFieldDef stamp { QStringLiteral("STAMP"), ftDateTime };
    const TFieldDef memo { QStringLiteral("NOTES"), ftMemo };
    // Day and month are different and both below 10, so a swapped order or a missing zero fill
    // shows in the text.
    const QDate march7(1999, 3, 7);
    // In fixed length a number pads to 10 characters, and so does a date with a one-character
    // separator: 2.5 is followed by seven blanks of padding and one as separator. The replacements
    // for missing data are split at ";" into text, number and date. With "n/a;0;TODAY" the three
    // nulls give "n/a", 0 and the date in kToday. The split needs all three parts: "n/a;0" has
    // two, so the text stays empty instead of becoming n/a.
    static const QList<LineCase> cases = {
        { "defaults: string quoted, number bare", { name, price },
            { QStringLiteral("Smith"), 12.5 }, QStringLiteral("\"Smith\",12.5") },
        { "defaults: date month first, quoted", { sold }, { march7 },
            QStringLiteral("\"3/7/1999\"") },
        { "defaults: time and date-time", { at, stamp },
            { QTime(8, 5, 0), QDateTime(march7, QTime(13, 45, 9)) },
            QStringLiteral("\"8:5:0\",\"3/7/1999 13:45:9\"") },
        { "a memo is left out of the line", { name, memo, price },
            { QStringLiteral("Smith"), QStringLiteral("long text"), 3.0 },
            QStringLiteral("\"Smith\",3") },
        { "fixed length cuts a string", { name5 }, { QStringLiteral("ABCDEFG") },
            QStringLiteral("ABCDE"), fixedLength() },
        { "fixed length pads a string; blank separator", { name5, city5 },
            { QStringLiteral("AB"), QStringLiteral("C") }, QStringLiteral("AB    C    "),
            fixedLength() },
        { "fixed length never cuts a number", { price }, { 12345678901.5 },
            QStringLiteral("12345678901.5"), fixedLength() },
        { "fixed length pads a number and a date", { price, sold }, { 2.5, march7 },
            QStringLiteral("2.5        3/7/1999  "), fixedLength() },
        { "missing data: the three replacements", { name, price, sold },
            { QVariant(), QVariant(), QVariant() },
            QStringLiteral("\"n/a\",0,\"5/4/2031\""),
            with([](AsciiOptions &o) { o.missingData = QStringLiteral("n/a;0;TODAY"); }) },
        { "missing data: an empty string is missing too", { name, price },
            { QString(QLatin1String("")), 1.0 }, QStringLiteral("\"n/a\",1"),
            with([](AsciiOptions &o) { o.missingData = QStringLiteral("n/a;7;"); }) },
        { "missing data: one ';' replaces nothing, null date empty", { name, price, sold },
            { QVariant(), QVariant(), QVariant() }, QStringLiteral("\"\",0,\"\""),
            with([](AsciiOptions &o) { o.missingData = QStringLiteral("n/a;0"); }) },
        { "missing data: MIN and MAX keywords", { sold, stamp }, { QVariant(), QVariant() },
            QStringLiteral("\"1/1/1900\",\"1/1/1900 0:0:0\""),
            with([](AsciiOptions &o) { o.missingData = QStringLiteral(";;min"); }) },
        { "missing data: a number that is no number gives 0", { price }, { QVariant() },
            QStringLiteral("0"),
            with([](AsciiOptions &o) { o.missingData = QStringLiteral(";abc;MAX"); }) },
        { "date format 2 with zero fill", { sold }, { march7 },
            QStringLiteral("\"1999/03/07\""), with([](AsciiOptions &o) {
                // Order and zero fill change while the separator keeps its default, which gives
                // 1999/03/07.
                o.dateOrder = AsciiOptions::YearMonthDay;
                o.dateZeroFill = true;
            }) },
        { "date format 1, separators typed are text", { sold, at },
            { march7, QTime(8, 5, 4) }, QStringLiteral("\"07-03-1999\",\"08h05\""),
            with([](AsciiOptions &o) {
                o.dateOrder = AsciiOptions::DayMonthYear;
                o.dateSeparator = QStringLiteral("-");
                o.dateZeroFill = true;
                // The seconds are dropped, not rounded: 8:05:04 gives 08h05.
                o.timeForm = AsciiOptions::HoursMinutes;
                // A letter that Qt's time patterns read as the hour. It must reach the line as
                // typed, so the separator cannot simply be pasted into a pattern.
                o.timeSeparator = QStringLiteral("h");
                o.timeZeroFill = true;
            }) },
        { "dates not delimited, numbers delimited", { sold, price }, { march7, 1.25 },
            QStringLiteral("3/7/1999,\"1.25\""), with([](AsciiOptions &o) {
                // Both flags are turned against their defaults, under which the date is quoted and
                // the number bare.
                o.delimitDates = false;
                o.delimitNumbers = true;
            }) },
        { "empty first value with no delimiter keeps its separator", { name, price },
            { QString(QLatin1String("")), 12.5 }, QStringLiteral(";12.5"),
            with([](AsciiOptions &o) {
                // With no delimiter the first value adds nothing to the line. A writer that put a
                // separator only after a non-empty line would lose the ";" and shift the columns.
                o.delimiter.clear();
                o.separator = QStringLiteral(";");
            }) },
        { "strip delimiter and separator from strings", { name, city5 },
            { QStringLiteral("say \"hi\""), QStringLiteral("a,b") },
            QStringLiteral("\"say hi\",\"ab\""), with([](AsciiOptions &o) {
                // Stripping works on the value before it is delimited, so the quotes inside go and
                // those around it stay.
                o.stripDelimiter = true;
                o.stripSeparator = true;
            }) },
        { "decimal char", { price }, { 12.5 }, QStringLiteral("12,5"),
            with([](AsciiOptions &o) { o.decimalChar = QStringLiteral(","); }) },
    };
    return cases;
}

// The same idea as LineCase without options, since a script has a single form. The line is given
// without its line end, which the test adds.
struct InsertCase
{
    const char *name;
    QList<TFieldDef> defs;
    QVariantList values;
    QString line;
};

// Numbers are quoted like text, and NULL is the one value written bare, which keeps it apart from
// the quoted empty string. In 'end''' the first two quotes are the doubled one of the value and
// the third closes the literal. The BCD value is supplied as text because its 19 digits are more
// than a double can carry.
const QList<InsertCase> &insertCases()
{
    const TFieldDef custNo { QStringLiteral("CustNo"), ftInteger };
    const TFieldDef company { QStringLiteral("Company"), ftString, 30 };
    const TFieldDef contact { QStringLiteral("Contact"), ftString, 20 };
    static const QList<InsertCase> cases = {
        { "the Part's example", { custNo, company }, { 1221, QStringLiteral("Harbour Supplies") },
            QStringLiteral("INSERT INTO T(CUSTNO,COMPANY) VALUES ('1221','Harbour Supplies');") },
        { "quotes doubled, also a last one", { company, contact },
            { QStringLiteral("O'Hara"), QStringLiteral("end'") },
            QStringLiteral("INSERT INTO T(COMPANY,CONTACT) VALUES ('O''Hara','end''');") },
        { "null unquoted, empty text quoted", { company, custNo, contact },
            { QVariant(), QVariant(), QString(QLatin1String("")) },
            QStringLiteral("INSERT INTO T(COMPANY,CUSTNO,CONTACT) VALUES (NULL,NULL,'');") },
        { "numbers with a point, never an exponent",
            { { QStringLiteral("Rate"), ftFloat }, { QStringLiteral("Big"), ftFloat },
                { QStringLiteral("Small"), ftFloat }, { QStringLiteral("Paid"), ftBCD } },
            { 6.3, 1e20, -1e-7, QStringLiteral("12345678901234567.89") },
            QStringLiteral("INSERT INTO T(RATE,BIG,SMALL,PAID) VALUES "
                           "('6.3','100000000000000000000','-0.0000001','12345678901234567.89');") },
        { "dates, times and Booleans",
            { { QStringLiteral("Sold"), ftDate }, { QStringLiteral("At"), ftTime },
                { QStringLiteral("Stamp"), ftDateTime }, { QStringLiteral("Paid"), ftBoolean } },
            { QDate(1999, 3, 7), QTime(13, 45, 10), QDateTime(QDate(1999, 3, 7), QTime(8, 0)),
                false },
            QStringLiteral("INSERT INTO T(SOLD,AT,STAMP,PAID) VALUES "
                           "('1999-03-07','13:45:10','1999-03-07 08:00:00','False');") },
        { "memo and graphic left out of both lists",
            { { QStringLiteral("Notes"), ftMemo }, custNo, { QStringLiteral("Pic"), ftGraphic } },
            { QStringLiteral("text"), 7, QByteArray("BM") },
            QStringLiteral("INSERT INTO T(CUSTNO) VALUES ('7');") },
    };
    return cases;
}

} // namespace

// Holds no members: each slot builds its own dataset, buffer and writer, so nothing carries over
// from one to the next.
class TestExportWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wk1Cells()
    {
        // The writer keeps filling this array after construction, so it is declared first and
        // outlives the writer.
        QByteArray out;
        Wk1Writer w(out);
        w.labelCell(0, 0, QStringLiteral("before open"));
        QVERIFY(out.isEmpty()); // cells go nowhere until the file is open
        w.open();
        w.integerCell(1, 2, -5);
        // 70000 is beyond a signed 16-bit integer, so it goes in as a number cell.
        w.numberCell(0, 1, 70000);
        w.close();
        // A second close must add nothing, since the comparison expects the closing bytes once.
        w.close();
        QCOMPARE(out,
            hex("00 00 02 00 06 04"
                "0D 00 07 00 FF 01 00 02 00 FB FF"
                "0E 00 0D 00 82 00 00 01 00 00 00 00 00 00 17 F1 40"
                "01 00 00 00"));
    }

    void wk1Labels()
    {
        QByteArray out;
        Wk1Writer w(out);
        w.open();
        // Drops what open() wrote, so the comparison covers the label alone.
        out.clear();
        // Code page 437 is how the readers decode labels: é is 82 there, € is not in it.
        w.labelCell(0, 0, QStringLiteral("Pré€"));
        QCOMPARE(out, hex("0F 00 0B 00 FF 00 00 00 00 27 50 72 82 3F 00"));
        // The é has a place in the code page and is not counted; the € is replaced and counted.
        QCOMPARE(w.unmappedCharacters(), 1);
        out.clear();
        w.labelCell(0, 0, QString(300, u'x'));
        // A label that is too long is cut, not refused: 11 fixed bytes plus the longest text
        // allowed, whatever the 300 characters asked for.
        QCOMPARE(out.size(), 11 + Wk1Writer::kMaxLabelBytes);
        // The length stored in the cell must be that of the cut text, or a reader would lose its
        // place in the bytes that follow.
        QCOMPARE(out.mid(2, 2), hex("05 01")); // 254 + 7
    }

    void wk1Sheet()
    {
        // A memo in the middle leaves its column empty; smallint is an integer cell, integer a
        // number cell whatever its value; a null gives 0 or an empty label.
        MemoryDataset data({ { QStringLiteral("S"), ftSmallint },
                               { QStringLiteral("NOTES"), ftMemo },
                               { QStringLiteral("I"), ftInteger },
                               { QStringLiteral("T"), ftString, 5 } },
            { { -5, QStringLiteral("memo"), 70000, QVariant() } });
        // The memo is asked for by name like the others. The columns that come back must remember
        // their places, or the integer after it would move one cell to the left.
        const QList<ExportColumn> columns = exportColumns(
            data, { QStringLiteral("S"), QStringLiteral("NOTES"), QStringLiteral("I"),
                      QStringLiteral("T") });
        QByteArray out;
        Wk1Writer w(out);
        // The sheet writes through this writer, and cells sent before open() are dropped.
        w.open();
        out.clear();
        Wk1Sheet sheet(w, columns);
        // The caller chooses the row, and the values come from the record the dataset stands on,
        // which is the first one after construction.
        sheet.writeRecord(data, 1);
        QCOMPARE(out,
            hex("0D 00 07 00 FF 00 00 01 00 FB FF"
                "0E 00 0D 00 82 02 00 01 00 00 00 00 00 00 17 F1 40"
                "0F 00 07 00 FF 03 00 01 00 27 00"));
    }

    void asciiLine_data()
    {
        // An index is enough because the table outlives both slots, and it spares registering
        // LineCase as a type for QFETCH.
        QTest::addColumn<int>("index");
        for (qsizetype i = 0; i < lineCases().size(); ++i)
            QTest::addRow("%s", lineCases().at(i).name) << int(i);
    }
    void asciiLine()
    {
        QFETCH(int, index);
        const LineCase &c = lineCases().at(index);
        MemoryDataset data(c.defs, { c.values });
        QStringList fields;
        // Asks for every field, memos included, so leaving them out is the work of exportColumns
        // and the writer.
        for (const TFieldDef &d : c.defs)
            fields << d.name;
        AsciiLineWriter writer(c.options, exportColumns(data, fields), kToday, kNow);
        // The line comes back without a line end, unlike that of InsertLineWriter.
        QCOMPARE(writer.recordLine(data), c.line);
    }

    void asciiHeader()
    {
        MemoryDataset data({ { QStringLiteral("NAME"), ftString, 6 },
                               { QStringLiteral("SOLD"), ftDate },
                               { QStringLiteral("NOTES"), ftMemo } },
            {});
        // Set before exportColumns runs. The header must show this label and not the field's name.
        data.field(0).displayLabel = QStringLiteral("Customer");
        const QList<ExportColumn> columns
            = exportColumns(data, { QStringLiteral("NAME"), QStringLiteral("SOLD"), QStringLiteral("NOTES") });
        // The memo gets no heading, just as it gets no value in a record's line, so headings and
        // values stay in step.
        QCOMPARE(AsciiLineWriter(AsciiOptions(), columns).headerLine(),
            QStringLiteral("\"Customer\",\"SOLD\""));
        // A date column is as wide as its pattern: 2 x separator + 8.
        QCOMPARE(AsciiLineWriter(fixedLength(), columns).headerLine(),
            QStringLiteral("Custom SOLD      "));
    }

    void oemTranslation()
    {
        // The count is added to, not set: it stays 1 after the second text, which Windows-1252
        // holds in full, and reaches 2 after the third.
        qint64 unmapped = 0;
        QCOMPARE(ByteCodec::cp850().encode(QStringLiteral("Prénom Ø €"), &unmapped),
            hex("50 72 82 6E 6F 6D 20 9D 20 3F"));
        QCOMPARE(unmapped, 1);
        QCOMPARE(ByteCodec::windows1252().encode(QStringLiteral("Prénom €"), &unmapped),
            hex("50 72 E9 6E 6F 6D 20 80"));
        QCOMPARE(unmapped, 1);
        // One character beyond the 16-bit plane is one "?".
        QCOMPARE(ByteCodec::windows1252().encode(QString::fromUtf8("a\xF0\x9F\x8C\xB1"), &unmapped),
            QByteArray("a?"));
        QCOMPARE(unmapped, 2);
    }

    void numberFormat_data()
    {
        // The column is a QVariant because the type inside decides the treatment: a double is
        // rounded to six decimals, while integers and decimal text keep their digits.
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("text");
        QTest::addRow("12.5") << QVariant(12.5) << "." << "12.5";
        QTest::addRow("3.0 loses its point") << QVariant(3.0) << "." << "3";
        QTest::addRow("a third: six decimals") << QVariant(1.0 / 3) << "." << "0.333333";
        QTest::addRow("decimal comma") << QVariant(12.5) << "," << "12,5";
        QTest::addRow("empty decimal char") << QVariant(12.5) << "" << "125";
        QTest::addRow("two-character decimal") << QVariant(0.5) << "<>" << "0<>5";
        // Rounding leaves zero, and the minus sign must go with it.
        QTest::addRow("rounds to zero") << QVariant(-0.0000001) << "." << "0";
        QTest::addRow("binary noise rounded away") << QVariant(0.1 + 0.2) << "." << "0.3";
        // The value is 2^33 + 2^-19. The fraction is about 0.0000019, so six decimals give
        // 0.000002.
        QTest::addRow("past 2^32 the sixth decimal is rounded")
            << QVariant(8589934592.0 + 1.0 / 524288) << "." << "8589934592.000002";
        // This is 2^53 + 1, which a double cannot hold; a detour through one would end in 2.
        QTest::addRow("integer keeps every digit")
            << QVariant(qlonglong(9007199254740993)) << "." << "9007199254740993";
        // Nineteen digits survive because the text is not parsed as a double. The last zero is
        // dropped and the point becomes the decimal character, as for other numbers.
        QTest::addRow("exact decimal text")
            << QVariant(QStringLiteral("12345678901234567.50")) << "," << "12345678901234567,5";
    }
    void numberFormat()
    {
        QFETCH(QVariant, number);
        QFETCH(QString, decimal);
        QFETCH(QString, text);
        QCOMPARE(ValueText::sixDecimals(number, decimal), text);
    }

    void insertLine_data()
    {
        QTest::addColumn<int>("index");
        for (qsizetype i = 0; i < insertCases().size(); ++i)
            QTest::addRow("%s", insertCases().at(i).name) << int(i);
    }
    void insertLine()
    {
        QFETCH(int, index);
        const InsertCase &c = insertCases().at(index);
        MemoryDataset data(c.defs, { c.values });
        QStringList fields;
        for (const TFieldDef &d : c.defs)
            fields << d.name;
        // appendRecord adds to the string it is given, so the test starts from an empty one.
        QString line;
        InsertLineWriter(QStringLiteral("T"), exportColumns(data, fields)).appendRecord(line, data);
        QCOMPARE(line, c.line + QStringLiteral("\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestExportWriters)
#include "tst_exportwriters.moc"
