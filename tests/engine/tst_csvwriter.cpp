// The CSV writer of query results, over a dataset held in memory.

#include "engine/csvwriter.h"

#include "base/dbinterface.h"
#include "base/error.h"

#include <QBuffer>
#include <QFile>
#include <QTimeZone>
#include <QtTest>

namespace {
// Rows of values; field types as given.
class MemoryDataset : public TDataset
{
public:
    // Wraps each definition in a field of its own. Every row needs a value for each definition,
    // because value() indexes the row by field number without a check of its own.
    MemoryDataset(QList<TFieldDef> defs, QList<QVariantList> rows)
        : m_rows(std::move(rows))
    {
        for (const TFieldDef &d : defs) {
            TDatasetField f;
            f.def = d;
            m_fields.append(f);
        }
    }
    bool isActive() const override { return true; }
    void close() override { }
    int fieldCount() const override { return int(m_fields.size()); }
    TDatasetField &field(int i) override { return m_fields[i]; }
    const TDatasetField &field(int i) const override { return m_fields.at(i); }
    qint64 recordCount() override { return m_rows.size(); }
    // The cursor is a plain row index that starts at 0, so a new dataset already stands on its
    // first row. It is at the end once the index reaches the row count, and a further next()
    // leaves it there.
    void first() override { m_at = 0; }
    void next() override { ++m_at; }
    bool eof() const override { return m_at >= m_rows.size(); }
    // Past the last row this gives a null value, which keeps m_rows.at() within its range.
    QVariant value(int f) const override { return eof() ? QVariant() : m_rows.at(m_at).at(f); }
    // Texts as UTF-8, as the engine's datasets give the database's own bytes.
    bool utf8Text(int f, QByteArrayView &out, QByteArray &scratch) const override
    {
        // False means that no UTF-8 is on offer and the caller has to get the text another way;
        // nulls, numbers, dates and bytes end here too.
        if (!m_utf8 || value(f).typeId() != QMetaType::QString)
            return false;
        scratch = value(f).toString().toUtf8();
        // The view points into scratch, so it holds only while the caller keeps that buffer alive
        // and unchanged.
        out = scratch;
        return true;
    }
    // Off by default; a test turns it on to send strings through utf8Text().
    bool m_utf8 = false;

private:
    QList<TDatasetField> m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_at = 0;
};
} // namespace

class TestCsvWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addRow("null") << QVariant() << "";
        QTest::addRow("null date") << QVariant(QMetaType(QMetaType::QDate)) << "";
        QTest::addRow("date") << QVariant(QDate(2024, 3, 1)) << "2024-03-01";
        QTest::addRow("date before year 1000") << QVariant(QDate(987, 12, 31)) << "0987-12-31";
        QTest::addRow("time") << QVariant(QTime(7, 5, 9)) << "07:05:09";
        // Milliseconds are padded to three digits, 40 becoming .040, and are left out altogether
        // when zero, as in the row above.
        QTest::addRow("time with milliseconds")
            << QVariant(QTime(23, 59, 58, 40)) << "23:59:58.040";
        // A local time gets no suffix, a UTC one gets Z, and one with an offset gets its sign,
        // hours and minutes: -9000 seconds are -02:30, and 3600 * 5 + 1800 = 19800 seconds are
        // +05:30.
        QTest::addRow("local date-time, no zone")
            << QVariant(QDateTime(QDate(2024, 3, 1), QTime(13, 45))) << "2024-03-01T13:45:00";
        QTest::addRow("UTC date-time")
            << QVariant(QDateTime(QDate(2024, 3, 1), QTime(13, 45), Qt::UTC))
            << "2024-03-01T13:45:00Z";
        QTest::addRow("date-time west of UTC")
            << QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 0, 0, 5), Qt::OffsetFromUTC, -9000))
            << "2024-03-01T08:00:00.005-02:30";
        QTest::addRow("date-time east of UTC")
            << QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 0), QTimeZone(3600 * 5 + 1800)))
            << "2024-03-01T08:00:00+05:30";
        QTest::addRow("Boolean") << QVariant(false) << "False";
        // The length is given because the first byte is zero; without it the array would end
        // before that byte and be empty.
        QTest::addRow("bytes") << QVariant(QByteArray("\x00\xff\x10", 3)) << "\\x00ff10";
        // The sum is 0.30000000000000004 in 17 digits; 15 digits round that tail away.
        QTest::addRow("float in 15 significant digits") << QVariant(0.1 + 0.2) << "0.3";
        // This is -(2^53 + 1), which a double cannot hold: a detour through one would change the
        // last digit.
        QTest::addRow("big integer")
            << QVariant(qint64(-9007199254740993LL)) << "-9007199254740993";
    }
    void valueText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(CsvWriter::valueText(value), text);
    }

    // A field is put in quotes only if it has a comma, a quote, a line feed or a carriage return,
    // and each quote inside is doubled. Blanks, accents and apostrophes alone do not call for it.
    void quoting_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::addRow("plain, blanks and letters kept") << "Café Müller & Co"
                                                        << "Café Müller & Co";
        QTest::addRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::addRow("quotes doubled") << "say \"hi\""
                                        << "\"say \"\"hi\"\"\"";
        QTest::addRow("line feed") << "one\ntwo"
                                   << "\"one\ntwo\"";
        QTest::addRow("carriage return") << "one\rtwo"
                                         << "\"one\rtwo\"";
        QTest::addRow("apostrophe needs none") << "O'Hara"
                                               << "O'Hara";
        QTest::addRow("empty") << ""
                               << "";
    }
    void quoting()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(CsvWriter::quoted(field), written);
    }

    void wholeDataset()
    {
        // The second field's name has a comma, so the header needs quoting as well. In the second
        // row a null text, a null picture and an empty memo all come out as nothing between
        // commas.
        MemoryDataset data({ { "No", ftInteger }, { "Name, full", ftString },
                               { "Picture", ftGraphic }, { "Notes", ftMemo } },
            { { 1, "O'Hara", QByteArray("BM"), "two\r\nlines" },
                { 2, QVariant(), QVariant(), "" } });
        QString text;
        QTextStream out(&text);
        // The count is of data rows, without the header line. Rows end in CRLF, while a line break
        // inside a value is kept as it was, within the quotes; the bytes of "BM" become \x424d.
        QCOMPARE(CsvWriter(out).writeAll(data), 2);
        out.flush();
        QCOMPARE(text,
            QStringLiteral("No,\"Name, full\",Picture,Notes\r\n"
                           "1,O'Hara,\\x424d,\"two\r\nlines\"\r\n"
                           "2,,,\r\n"));
        QVERIFY(data.eof());
    }

    // A stream on a device gets the same bytes, written past the stream, whether the dataset
    // gives UTF-8 itself or not; a value larger than the writer's buffer among them.
    void deviceGetsTheSameBytes_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::addRow("texts from the dataset's UTF-8") << true;
        QTest::addRow("texts from asText") << false;
    }
    void deviceGetsTheSameBytes()
    {
        QFETCH(bool, utf8);
        // Seven characters 30000 times and a three-byte euro sign make 210003 bytes of UTF-8.
        // Doubling the 60000 quotes and adding the outer pair brings the written field to 270005
        // bytes.
        const QString large
            = QStringLiteral("a \"b\", ").repeated(30000) + QStringLiteral("\u20ac");
        MemoryDataset data({ { "N\u00e4me", ftString }, { "No", ftInteger }, { "Day", ftDate },
                               { "Ok", ftBoolean }, { "Raw", ftBlob } },
            { { large, 1, QDate(2024, 3, 1), true, QByteArray("\x01", 1) },
                { QVariant(), QVariant(), QVariant(), false, QVariant() },
                { "x\ny", -5, QVariant(), QVariant(), QByteArray() } });
        data.m_utf8 = utf8;
        // The output to a string serves as the reference for the device output below.
        QString text;
        QTextStream textOut(&text);
        CsvWriter(textOut).writeAll(data);
        textOut.flush();

        // The first pass left the dataset at its end, so the cursor goes back to the first row for
        // the second one.
        data.first();
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QTextStream deviceOut(&buffer);
        deviceOut << "before\n"; // what the stream holds goes first
        QCOMPARE(CsvWriter(deviceOut).writeAll(data), 3);
        deviceOut.flush();
        QCOMPARE(buffer.data(), "before\n" + text.toUtf8());
    }

    // The device path looks for the bytes that need quotes a word at a time: each of them at
    // every place of fields up to past two words is found.
    void deviceQuotesWhereTextDoes()
    {
        QList<QVariantList> rows;
        // Lengths 0 to 17 cover empty fields, parts of an eight-byte word, one and two whole
        // words, and one byte more. Each length n gives one plain field and 4 * n fields with a
        // special character, 18 + 4 * 153 = 630 rows in all.
        for (int n = 0; n <= 17; ++n) {
            rows.append({ QString(n, u'x') });
            for (int at = 0; at < n; ++at) {
                for (const char16_t c : { u',', u'"', u'\n', u'\r' }) {
                    QString field(n, u'x');
                    field[at] = QChar(c);
                    rows.append({ field });
                }
            }
        }
        MemoryDataset data({ { "T", ftString } }, rows);
        // Makes the dataset hand over UTF-8 bytes, so that the search works on those.
        data.m_utf8 = true;
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QTextStream out(&buffer);
        QCOMPARE(CsvWriter(out).writeAll(data), rows.size());
        QString expected = QStringLiteral("T\r\n");
        // The expected text comes from quoted(), whose own results are checked against fixed
        // strings in quoting().
        for (const QVariantList &row : rows)
            expected += CsvWriter::quoted(row.first().toString()) + QStringLiteral("\r\n");
        QCOMPARE(QString::fromUtf8(buffer.data()), expected);
    }

    void fullDevice()
    {
        MemoryDataset data({ { "T", ftString } }, { { QString(100000, u'x') } });
        // On Linux this device can be opened for writing, but each write to it fails as if the
        // disk were full. The test therefore needs a system that has it.
        QFile full(QStringLiteral("/dev/full"));
        QVERIFY(full.open(QIODevice::WriteOnly));
        QTextStream out(&full);
        try {
            CsvWriter(out, QStringLiteral("standard output")).writeAll(data);
            QFAIL("the full device took the rows");
        } catch (const FileError &e) {
            // Only the start is compared, since the reason after the colon depends on the system.
            // The name is the one given to the writer, not the device's path.
            QVERIFY2(e.message().startsWith(QLatin1String("Cannot write standard output: ")),
                qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvWriter)
#include "tst_csvwriter.moc"
