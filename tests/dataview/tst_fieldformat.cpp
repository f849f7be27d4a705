/*
 * Checks how numbers, dates, times and field values become display text, using tables of inputs
 * and expected strings. Each function ending in _data fills the rows that Qt Test feeds, one at a
 * time, to the slot of the same name without the suffix. The mask tables call the number and date
 * formatters directly, while the display table goes through a whole field, so there the field's
 * type decides whether its mask or its value texts apply. The remaining slots loop or compare
 * inline, taking expected texts from Qt itself or from literals. The tests share no state, so they
 * can run alone and in any order.
 */
#include "base/dbinterface.h"
#include "base/numbertext.h"
#include "dataview/fieldformat.h"

#include <QtTest>
#include <limits>

// Lets a whole field be a column of a test table. The macro has to stand at global scope, ahead of
// the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(TDatasetField)

class TestFieldFormat : public QObject
{
    Q_OBJECT

    static TDatasetField field(int type, const QString &format = {}, const QString &values = {})
    {
        // Left at their defaults, the mask and the value texts are empty, which selects the
        // default text of the type.
        TDatasetField f;
        f.def = { QStringLiteral("F"), type, 0 };
        f.displayFormat = format;
        f.displayValues = values;
        return f;
    }

private Q_SLOTS:
    void numberMasks_data()
    {
        QTest::addColumn<QString>("mask");
        // A QVariant column lets doubles, integers and decimal strings share one table. Rows must
        // wrap their value in QVariant(...), because Qt Test checks the streamed type against the
        // column's.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");

        // The classic table of the mask language, over 1234, -1234, 0.5 and 0.
        const QList<QVariant> values { 1234.0, -1234.0, 0.5, 0.0 };
        // Each list holds one text per entry of values, in the same order. An empty negative group
        // falls back on the first group with a minus sign, so "#,##0.00;;Zero" gives "-1,234.00"
        // for -1234, while its third group replaces 0 by "Zero".
        const QList<QPair<QString, QStringList>> classic {
            { "0", { "1234", "-1234", "1", "0" } },
            { "0.00", { "1234.00", "-1234.00", "0.50", "0.00" } },
            { "#.##", { "1234", "-1234", ".5", "" } },
            { "#,##0.00", { "1,234.00", "-1,234.00", "0.50", "0.00" } },
            { "#,##0.00;(#,##0.00)", { "1,234.00", "(1,234.00)", "0.50", "0.00" } },
            { "#,##0.00;;Zero", { "1,234.00", "-1,234.00", "0.50", "Zero" } },
            { "0.000E+00", { "1.234E+03", "-1.234E+03", "5.000E-01", "0.000E+00" } },
            { "#.###E-0", { "1.234E3", "-1.234E3", "5E-1", "0E0" } },
        };
        // Every mask is crossed with every value by index, so a new entry in values needs a
        // further text in each list above, or texts[i] runs past the end.
        for (const auto &[mask, texts] : classic)
            for (int i = 0; i < values.size(); ++i)
                QTest::addRow("%s on %s", qPrintable(mask), qPrintable(values[i].toString()))
                    << mask << values[i] << texts[i];

        // The mask help's samples.
        const QString money = "\"$ \"#,###,##0.00;\"($ \"#,###,##0.00\")\"";
        const QString nulls = "#,###,##0;\"(\"#,###,##0\")\";\"<null>\"";
        QTest::addRow("sample grouped")
            << "##,###,##0.00" << QVariant(1234567.891) << "1,234,567.89";
        QTest::addRow("sample money positive") << money << QVariant(1234.5) << "$ 1,234.50";
        QTest::addRow("sample money negative") << money << QVariant(-1234.5) << "($ 1,234.50)";
        // The third group answers to zero and not to a null value, whatever its text says; a null
        // gives an empty string, as the display table shows.
        QTest::addRow("sample null text, zero") << nulls << QVariant(0) << "<null>";
        QTest::addRow("sample null text, negative") << nulls << QVariant(-7) << "(7)";

        // Rounding is decimal, half away from zero, after 15 significant digits.
        QTest::addRow("2.675 rounds up") << "0.00" << QVariant(2.675) << "2.68";
        // Rounding half to even would give -2 here.
        QTest::addRow("-2.5 rounds away") << "0" << QVariant(-2.5) << "-3";
        // Grouping has to follow rounding: 999.96 becomes 1000.0 and only then needs a separator.
        QTest::addRow("carry into a new digit") << "#,##0.0" << QVariant(999.96) << "1,000.0";
        QTest::addRow("a negative rounding to zero is zero")
            << "0.00;(0.00)" << QVariant(-0.004) << "0.00";
        // The group is chosen by the rounded value: 0.04 at one decimal is 0.0, so the third group
        // is used although the value is positive.
        QTest::addRow("rounding to zero takes the zero group")
            << "0.0;-0.0;nil" << QVariant(0.04) << "nil";
        // The mantissa 9.999 rounds to 10.00, which must be scaled back to 1.00 with the exponent
        // raised by one.
        QTest::addRow("scientific carry") << "0.00E+00" << QVariant(9.999) << "1.00E+01";
        QTest::addRow("small exponent padded") << "0.0E+000" << QVariant(0.00012) << "1.2E-004";

        // Integers and exact decimals keep every digit.
        QTest::addRow("int64 max") << "#,##0" << QVariant(std::numeric_limits<qint64>::max())
                                   << "9,223,372,036,854,775,807";
        // The magnitude 9223372036854775808 does not fit in a qint64, so negating the value before
        // writing its digits would overflow.
        QTest::addRow("int64 min")
            << "0" << QVariant(std::numeric_limits<qint64>::min()) << "-9223372036854775808";
        // A double keeps about 17 significant digits at most, so this text must be rounded as
        // decimal digits: .125 becomes .13.
        QTest::addRow("decimal text beyond a double")
            << "#,##0.00" << QVariant("12345678901234567890.125")
            << "12,345,678,901,234,567,890.13";
        QTest::addRow("decimal text with exponent") << "0.0" << QVariant("1.25e2") << "125.0";

        // Places and literals.
        QTest::addRow("zeros pad the integer part") << "00000" << QVariant(42) << "00042";
        QTest::addRow("extra digits go to the first place") << "0" << QVariant(98765) << "98765";
        // Digits fill the places from the right and step over the literal, so 1234 splits into 12
        // and 34.
        QTest::addRow("placeholders between literals") << "00-00" << QVariant(1234) << "12-34";
        QTest::addRow("quoted text stays as written") << "'#'0 \"0.0\"" << QVariant(5) << "#5 0.0";
        QTest::addRow("fraction only") << ".00" << QVariant(3.14159) << "3.14";
        QTest::addRow("optional decimals trimmed") << "0.0##" << QVariant(1.5) << "1.5";
        // Unquoted, the semicolon would begin the negative group.
        QTest::addRow("semicolon in quotes is text") << "0\";\"" << QVariant(1) << "1;";
        // The sum is 0.30000000000000004 as a double; 15 significant digits reduce it to 0.3.
        QTest::addRow("empty positive group: default text")
            << ";(0)" << QVariant(0.1 + 0.2) << "0.3";
        QTest::addRow("text that is no number") << "0.00" << QVariant("n/a") << "n/a";
        QTest::addRow("infinity") << "0.00" << QVariant(std::numeric_limits<double>::infinity())
                                  << "INF";
    }
    void numberMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(FieldFormat::formatNumber(mask, value), text);
    }

    void dateMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("text");
        // A Saturday; a morning and an afternoon.
        const QDateTime morning(QDate(2024, 3, 2), QTime(9, 5, 7, 45));
        const QDateTime afternoon(QDate(1997, 11, 23), QTime(23, 59, 0));
        QTest::addRow("dd/mm/yyyy") << "dd/mm/yyyy" << morning << "02/03/2024";
        QTest::addRow("ddd d/m/yy") << "ddd d/m/yy" << morning << "Sat 2/3/24";
        QTest::addRow("hh:mm:ss is minutes after hours") << "hh:mm:ss" << morning << "09:05:07";
        QTest::addRow("h:m:s") << "h:m:s" << morning << "9:5:7";
        // The marker switches the hour to the 12-hour clock even when it comes before the hour: 23
        // is written as 11.
        QTest::addRow("ampm h:m:s afternoon") << "ampm h:m:s" << afternoon << "PM 11:59:0";
        // Hour 0 reads as 12 on the 12-hour clock.
        QTest::addRow("ampm at midnight")
            << "h ampm" << QDateTime(QDate(2024, 1, 1), QTime(0, 30)) << "12 AM";
        QTest::addRow("am/pm keeps its case") << "hh:nn am/pm" << afternoon << "11:59 pm";
        QTest::addRow("A/P") << "h A/P" << morning << "9 A";
        QTest::addRow("long names") << "dddd d mmmm yyyy" << afternoon << "Sunday 23 November 1997";
        QTest::addRow("short month") << "mmm-yy" << afternoon << "Nov-97";
        // The same letter means month here and minutes in "hh:mm:ss": what precedes it decides.
        QTest::addRow("m after the day is the month") << "d/m hh:nn" << afternoon << "23/11 23:59";
        QTest::addRow("milliseconds") << "ss.zzz" << morning << "07.045";
        // Quoted text between the two does not break the link: m still follows d and gives month
        // 3.
        QTest::addRow("quoted letters are text") << "'day' d \"of\" m" << morning << "day 2 of 3";
        QTest::addRow("other characters stay") << "yyyy-mm-dd[x]" << morning << "2024-03-02[x]";
    }
    void dateMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QDateTime, value);
        QFETCH(QString, text);
        QCOMPARE(FieldFormat::formatDateTime(mask, value.date(), value.time()), text);
    }

    // What a grid shows for a field without a format, and how the field's type picks the mask.
    void displayText_data()
    {
        QTest::addColumn<TDatasetField>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // Null is settled before the mask, otherwise "0.00" would show a number where there is
        // none.
        QTest::addRow("null") << field(ftFloat, "0.00") << QVariant() << "";
        QTest::addRow("float: 15 significant digits")
            << field(ftFloat) << QVariant(1759.3799999999999) << "1759.38";
        QTest::addRow("float: sum of tenths") << field(ftFloat) << QVariant(0.1 + 0.2) << "0.3";
        QTest::addRow("float: whole") << field(ftFloat) << QVariant(3.0) << "3";
        // With 15 significant digits, an exponent of 20 is too large for plain notation, so the
        // text turns scientific.
        QTest::addRow("float: large") << field(ftFloat) << QVariant(1e20) << "1e+20";
        QTest::addRow("currency with its format")
            << field(ftCurrency, "#,##0.00") << QVariant(1234.5) << "1,234.50";
        QTest::addRow("BCD text is never rounded")
            << field(ftBCD) << QVariant("1234567890123456789.123456789")
            << "1234567890123456789.123456789";
        QTest::addRow("BCD text keeps its zeros") << field(ftBCD) << QVariant("120.00") << "120.00";
        QTest::addRow("integer in full")
            << field(ftInteger) << QVariant(qint64(1234567890123456789)) << "1234567890123456789";
        QTest::addRow("integer with a mask")
            << field(ftInteger, "#,##0") << QVariant(1234567) << "1,234,567";
        QTest::addRow("boolean default") << field(ftBoolean) << QVariant(true) << "True";
        QTest::addRow("boolean Yes;No false")
            << field(ftBoolean, {}, "Yes;No") << QVariant(false) << "No";
        QTest::addRow("boolean stored as 1") << field(ftBoolean, {}, "T;F") << QVariant(1) << "T";
        // Only the true text is given, so false shows as empty and does not fall back on a default
        // word.
        QTest::addRow("boolean without a false text")
            << field(ftBoolean, {}, "Yes") << QVariant(false) << "";
        QTest::addRow("date default ISO")
            << field(ftDate) << QVariant(QDate(2024, 3, 7)) << "2024-03-07";
        QTest::addRow("date with a mask")
            << field(ftDate, "dd/mm/yyyy") << QVariant(QDate(2024, 3, 7)) << "07/03/2024";
        // The 250 milliseconds are dropped.
        QTest::addRow("time default ISO")
            << field(ftTime) << QVariant(QTime(13, 45, 10, 250)) << "13:45:10";
        QTest::addRow("date-time default ISO")
            << field(ftDateTime) << QVariant(QDateTime(QDate(2024, 3, 7), QTime(13, 45, 10)))
            << "2024-03-07T13:45:10";
        QTest::addRow("date-time with a mask")
            << field(ftDateTime, "d/m/yy h:nn ampm")
            << QVariant(QDateTime(QDate(2024, 3, 7), QTime(13, 45, 10))) << "7/3/24 1:45 PM";
        // The value is a string and 31 February does not exist, so it passes through unchanged and
        // the mask is not applied.
        QTest::addRow("a date the database left as text")
            << field(ftDate, "dd/mm/yyyy") << QVariant("31/02/2024") << "31/02/2024";
        QTest::addRow("string ignores a format")
            << field(ftString, "0.00") << QVariant("12") << "12";
        // The bytes are not shown; a fixed word stands for the picture.
        QTest::addRow("graphic") << field(ftGraphic) << QVariant(QByteArray("\x89PNG"))
                                 << "(Graphic)";
        QTest::addRow("memo text") << field(ftMemo) << QVariant("a\r\nb") << "a\r\nb";
    }
    void displayText()
    {
        // This local hides the static helper field() for the rest of the function.
        QFETCH(TDatasetField, field);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(FieldFormat::displayText(field, value), text);
    }

    // The default texts of dates and times are Qt's ISO texts, at the ends of the range and
    // with fractions and zones too.
    void defaultTextsAsQt()
    {
        // Besides ordinary dates the list has years before 1 and after 9999 and an invalid date.
        // The expected text is asked of Qt in each case, so these must match whatever Qt returns,
        // an empty string included.
        const QList<QDate> dates { QDate(2024, 3, 7), QDate(1, 1, 1), QDate(9999, 12, 31),
            QDate(-44, 3, 15), QDate(10000, 1, 1), QDate() };
        const QList<QTime> times { QTime(0, 0), QTime(23, 59, 59, 999), QTime(7, 5, 3), QTime() };
        for (const QDate &d : dates) {
            QCOMPARE(FieldFormat::displayText(field(ftDate), d), d.toString(Qt::ISODate));
            for (const QTime &t : times) {
                // Local time, UTC and a fixed offset each end differently in ISO text; 19800
                // seconds is +05:30.
                for (const QDateTime &dt : { QDateTime(d, t), QDateTime(d, t, Qt::UTC),
                         QDateTime(d, t, Qt::OffsetFromUTC, 19800) })
                    QCOMPARE(
                        FieldFormat::displayText(field(ftDateTime), dt), dt.toString(Qt::ISODate));
            }
        }
        // For 23:59:59.999 the fraction is cut, not rounded up to the next day.
        for (const QTime &t : times)
            QCOMPARE(
                FieldFormat::displayText(field(ftTime), t), t.toString(QStringLiteral("HH:mm:ss")));
    }

    void formatValueByType()
    {
        // No field is passed here, so the type held by the value alone decides how the second
        // argument is read: as a number mask, a date or time mask, or a pair of true and false
        // texts.
        QCOMPARE(FieldFormat::formatValue(12.5, "0.00"), QStringLiteral("12.50"));
        QCOMPARE(
            FieldFormat::formatValue(QDate(2024, 3, 7), "d/m/yyyy"), QStringLiteral("7/3/2024"));
        QCOMPARE(FieldFormat::formatValue(QTime(8, 0), "hh:nn"), QStringLiteral("08:00"));
        QCOMPARE(FieldFormat::formatValue(true, "Positive;Negative"), QStringLiteral("Positive"));
        QCOMPARE(FieldFormat::formatValue(QVariant(), "0.00"), QString());
    }

    // The dataset's own text, which vrzt-sql writes, follows the same rule for doubles.
    void datasetTextOfDoubles()
    {
        QCOMPARE(NumberText::general(1759.3799999999999), QStringLiteral("1759.38"));
        // Negative zero loses its sign, which plain printf formatting would keep as "-0".
        QCOMPARE(NumberText::general(-0.0), QStringLiteral("0"));
        QCOMPARE(NumberText::general(123456789012345678.0), QStringLiteral("1.23456789012346e+17"));
        // Small values turn scientific too: the exponent here is -5, below the -4 at which general
        // notation stops writing leading zeros.
        QCOMPARE(NumberText::general(0.000012345), QStringLiteral("1.2345e-05"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFieldFormat)
#include "tst_fieldformat.moc"
