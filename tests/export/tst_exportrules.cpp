// The export's rules: identifiers, exportable types, the record count box, the statistics and
// the field mapping of the table copies.

#include "export/exportframe.h"
#include "export/exportrules.h"

#include <QtTest>

using namespace ExportRules;

// Feeds the rule functions of the export fixed input and compares what they return, with no
// dataset, file or prompt involved. Most rules are a pair of slots: the one ending in _data fills
// a table, and Qt Test runs its partner once for each row, where QFETCH reads the columns by name
// and type. A column's name and type must therefore agree in both slots. The slots share no state,
// so they can run in any order.
class TestExportRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanIdentifier_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        // The trim comes before the replacement of blanks; otherwise the outer blanks would come
        // out as underscores.
        QTest::addRow("blanks trimmed, accent dropped") << "  Prénom " << "PRENOM";
        QTest::addRow("blank inside") << "Customer Number" << "CUSTOMER_NUMBER";
        QTest::addRow("every accented letter with a plain capital")
            << QString::fromUtf8("àâäçèéêëîïôöùûü") << "AAACEEEEIIOOUUU";
        // Ten characters in, ten out: ñ, Æ, ø, É and both blanks each give one underscore.
        // Lower-case é becomes E in the row above, but capital É does not.
        QTest::addRow("other accents and capitals become _")
            << QString::fromUtf8("Peña Ærø É") << "PE_A__R___";
        QTest::addRow("punctuation, digits kept") << "a-b.c 1$" << "A_B_C_1_";
        QTest::addRow("empty") << "" << "";
    }
    void cleanIdentifier()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QCOMPARE(CleanIdentifier(text), id);
    }

    void exportableTypes()
    {
        // The loop compares in both directions, so a type that becomes exportable without leaving
        // this list fails as surely as one that stops being exportable.
        const QList<int> left = { ftUnknown, ftBytes, ftVarBytes, ftBlob, ftMemo, ftGraphic,
            ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor };
        for (int t = 0; t < kFieldTypeCount; ++t)
            QVERIFY2(isExportableType(t) == !left.contains(t), qPrintable(QString::number(t)));
    }

    void recordCount_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("n");     // a file destination's records
        QTest::addColumn<qint64>("limit"); // a table copy's limit
        QTest::addRow("empty: all records") << "" << 10ll << "10" << 10ll << 0ll;
        // The two results part here: 0 means no record for a file destination, while a table copy
        // reads limit 0 as no limit, the same value an empty box gives.
        QTest::addRow("zero: no record, a copy of all") << "0" << 10ll << "0" << 0ll << 0ll;
        QTest::addRow("below the count") << "3" << 10ll << "3" << 3ll << 3ll;
        QTest::addRow("the count itself") << "10" << 10ll << "10" << 10ll << 10ll;
        QTest::addRow("one above the count is capped") << "11" << 10ll << "10" << 10ll << 10ll;
        // Twenty digits do not fit a qint64. The text must still count as more than 10 and be
        // capped, not fall back to 0 as a failed conversion would.
        QTest::addRow("beyond 64 bits is capped")
            << "99999999999999999999" << 10ll << "10" << 10ll << 10ll;
        QTest::addRow("no records") << "" << 0ll << "0" << 0ll << 0ll;
    }
    void recordCount()
    {
        QFETCH(QString, box);
        QFETCH(qint64, count);
        QFETCH(QString, label);
        QFETCH(qint64, n);
        QFETCH(qint64, limit);
        QCOMPARE(recordCountLabel(box, count), label);
        QCOMPARE(recordsToExport(box, count), n);
        QCOMPARE(tableCopyLimit(box, count), limit);
    }

    void recordCountKeys()
    {
        QVERIFY(acceptsRecordCountKey(u'0'));
        QVERIFY(acceptsRecordCountKey(u'9'));
        // Backspace arrives as a character too, and refusing it would leave the user unable to
        // correct the box.
        QVERIFY(acceptsRecordCountKey(u'\b'));
        QVERIFY(!acceptsRecordCountKey(u'-'));
        QVERIFY(!acceptsRecordCountKey(u'a'));
        QVERIFY(!acceptsRecordCountKey(u' '));
    }

    void progressStep_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("step");
        // The step is a twentieth of the records and at least 1: 10 / 20 = 0.5 goes to 0 and is
        // raised to 1.
        QTest::addRow("10: one half rounds to 0, so every record") << 10ll << 1ll;
        QTest::addRow("100: every fifth") << 100ll << 5ll;
        QTest::addRow("30: one and a half rounds to 2") << 30ll << 2ll;
        // Halves go to the even neighbour: 2.5 gives 2, where rounding halves up would give 3. The
        // row for 30 cannot tell the two apart, since 1.5 gives 2 either way.
        QTest::addRow("50: two and a half rounds to 2") << 50ll << 2ll;
        QTest::addRow("31: above the half") << 31ll << 2ll;
        QTest::addRow("no record") << 0ll << 1ll;
        QTest::addRow("a million") << 1000000ll << 50000ll;
    }
    void progressStep()
    {
        QFETCH(qint64, n);
        QFETCH(qint64, step);
        // The qualification is needed: inside the class the plain name finds this slot and not the
        // function under test.
        QCOMPARE(ExportRules::progressStep(n), step);
    }

    void durationText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addRow("zero") << 0ll << "00:00:00";
        QTest::addRow("one of each") << 3661ll << "01:01:01";
        QTest::addRow("last second of a day") << 86399ll << "23:59:59";
        // 360000 / 3600 = 100. Hours are neither wrapped into days nor held to two digits.
        QTest::addRow("hours past 99") << 360000ll << "100:00:00";
    }
    void durationText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(ExportRules::durationText(seconds), text);
    }

    void statistics()
    {
        TransferStats s;
        s.total = 100;
        QCOMPARE(s.secondsLeft(), std::nullopt); // nothing to estimate from yet
        QCOMPARE(s.recordsLeft(), 100);
        s.current = 25;
        s.elapsedMs = 10499; // 10 seconds
        QCOMPARE(s.elapsedSeconds(), 10);
        QCOMPARE(s.recordsLeft(), 75);
        // Worked out from whole seconds: 75 records left * 10 s / 25 done = 30. With 10.499 s it
        // would be about 31.5.
        QCOMPARE(s.secondsLeft(), 30);
        // The rate is not taken from the whole seconds: 25 / 10 = 2.5 would round to 3 here, while
        // 25 / 10.499 = 2.38 gives 2.
        QCOMPARE(qRound(*s.recordsPerSecond()), 2);
    }

    void mappingLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("lines");
        // The destinations travel as int, which QFETCH can read without a registered type, and are
        // cast back for the call.
        const int dbase = int(Destination::DBase);
        const int paradox = int(Destination::Paradox);
        const int sql = int(Destination::SqlDatabase);
        QTest::addRow("dBase cuts to 10")
            << dbase << QStringList { "Customer Number" }
            << QStringList { "CUSTOMER_N=Customer Number" };
        QTest::addRow("dBase cleans an accent")
            << dbase << QStringList { "Prénom" } << QStringList { "PRENOM=Prénom" };
        QTest::addRow("dBase: a clean name stands alone")
            << dbase << QStringList { "CUSTNO", "City" } << QStringList { "CUSTNO", "CITY=City" };
        // Both names are cut to CUSTOMER_N. The second gives up its last character for a digit, so
        // it stays within 10.
        QTest::addRow("dBase keeps names unique after the cut")
            << dbase << QStringList { "Customer Number", "Customer Name" }
            << QStringList { "CUSTOMER_N=Customer Number", "CUSTOMER_1=Customer Name" };
        QTest::addRow("Paradox keeps names")
            << paradox << QStringList { "Prénom", "Customer Number" }
            << QStringList { "Prénom", "Customer Number" };
        QTest::addRow("SQL cleans without a cut")
            << sql << QStringList { "Prénom", "Customer Number" }
            << QStringList { "PRENOM=Prénom", "CUSTOMER_NUMBER=Customer Number" };
        // With no length limit the digit is appended. The second field needs its "=" although its
        // own name was clean, because the name it gets differs.
        QTest::addRow("SQL keeps cleaned names unique")
            << sql << QStringList { "Prénom", "PRENOM" } << QStringList { "PRENOM=Prénom", "PRENOM1=PRENOM" };
    }
    void mappingLines()
    {
        QFETCH(int, type);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, lines);
        QCOMPARE(ExportRules::mappingLines(Destination(type), fields), lines);
    }

    void names()
    {
        QCOMPARE(defaultScriptTable(QStringLiteral("customer.db")), QStringLiteral("CUSTOMER"));
        // The name ends at the first dot; cutting at the last one would leave a cleaned ".tar" in
        // the table name.
        QCOMPARE(defaultScriptTable(QStringLiteral("Order Lines.tar.gz")),
            QStringLiteral("ORDER_LINES"));
        QCOMPARE(defaultScriptTable(QString()), QString()); // a query proposes nothing
        QCOMPARE(lotusFileName(QStringLiteral("report")), QStringLiteral("report.WK1"));
        QCOMPARE(lotusFileName(QStringLiteral("report.xls")), QStringLiteral("report.xls"));
        // A dot in a folder's name is no extension, so the suffix is still added.
        QCOMPARE(lotusFileName(QStringLiteral("/tmp/my.sheets/report")),
            QStringLiteral("/tmp/my.sheets/report.WK1"));
        QCOMPARE(destinationCaption(Destination::Spreadsheet), QStringLiteral("Excel (DDE) "));
        QCOMPARE(destinationCaption(Destination::Ascii), QStringLiteral("ASCII"));
    }
};

QTEST_GUILESS_MAIN(TestExportRules)
#include "tst_exportrules.moc"
