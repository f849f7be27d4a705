// vrzt-report as the built program: definitions saved by the library over the demo data.

#include "reportfixture.h"

#include "report/reportdefinition.h"
#include "report/reportfile.h"
#include "report/reportfonts.h"

#include "base/textlist.h"

#include <QTemporaryDir>

using namespace ReportFixture;

namespace {
// Starts at -1 so that a run that never finished can't pass for one of the exit codes the tests
// expect, 0 or 1.
struct Result
{
    int status = -1;
    QString out;
    QString err;
};

// Runs the program to its end and collects exit code and both output streams. The arguments go
// over as a list with no shell between, so paths with spaces need no quoting.
Result vrztReport(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VRZT_REPORT_EXE), args);
    Result r;
    // False after 120000 ms (two minutes), and also when the program could not be started; the
    // caller then sees status -1 and empty texts.
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
} // namespace

// Each report test designs a definition in this process, saves it to m_dir and hands the file to
// the program, which opens its own data through the same aliases file. The slots share m_dir, so a
// file left by one test or data row is still there for the next.
class TestVrztReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared before m_session, so it is destroyed after the session that was made with it.
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;
    TQtFontMeasure m_measure;
    QString m_aliases;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // A definition over a dataset of the demo, saved as a file.
    QString save(TDataset &ds, const char *name, const std::function<void(TVRReportDefinition &)> &design)
    {
        // The definition lives only for this call; what the program sees of it is the saved file.
        // The design callback runs after the dataset is attached and before saving, and an empty
        // callback saves the definition as attaching left it.
        TVRReportDefinition def(m_measure);
        def.attachDataset(&ds);
        design(def);
        const QString file = path(name);
        VrrFile::save(file, def);
        return file;
    }

private Q_SLOTS:
    // Qt Test calls this once before the other slots, which all rely on m_session or m_aliases.
    void initTestCase()
    {
        m_session = demoSession(m_prompt);
        m_aliases = demoDir() + QStringLiteral("/aliases.ini");
    }

    void listReportOfATable()
    {
        REQUIRE_POPPLER("pdftotext");
        auto ds = m_session->openTable(QStringLiteral("SQLDEMO"), QStringLiteral("ORDERS"));
        const QString vrr = save(*ds, "orders.vrr", [](TVRReportDefinition &def) {
            // ShipVIA is among the hidden fields and AmountPaid is not; the checks on the PDF text
            // below look for exactly that difference.
            for (const char *f : { "SaleDate", "ShipDate", "EmpNo", "ShipToContact", "ShipVIA", "PO",
                     "Terms", "PaymentMethod", "TaxRate", "Freight" })
                def.setFieldVisibleByUser(QLatin1String(f), false);
            def.ReportTitle = QStringLiteral("All orders");
            def.HasTitle = true;
            TVRReportInfoLabel &t = def.TitleBand.Objects.append(TVRReportInfoLabel::create(vrrpot_sysdata));
            t.Data = vrsd_reportTitle;
            t.Caption = QString();
            t.Width = 200;
        });
        const QString pdf = path("orders.pdf");
        const Result r = vrztReport({ vrr, "--table", "SQLDEMO:ORDERS", "-o", pdf, "--aliases", m_aliases });
        QVERIFY2(r.status == 0, qPrintable(QString(r.err).replace(u'\n', u'|')));
        QVERIFY(r.out.contains(QStringLiteral(" pages")));
        const QString text = pdfPages(pdf).join(u'\n');
        QVERIFY(text.contains(QStringLiteral("All orders")));
        QVERIFY(text.contains(QStringLiteral("AmountPaid")));
        QVERIFY(!text.contains(QStringLiteral("ShipVIA")));
        // Wants a line that starts with 1199 followed by a second number: "  1199  25 " matches,
        // "11990 25 " does not.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n\\s*1199\\s+\\d+\\s"))));
    }

    void labelsOfAQueryOnTheParadoxFolder()
    {
        REQUIRE_POPPLER("pdftotext");
        const QString sqlFile = path("customers.sql");
        TextList({ "SELECT Company, City FROM CUSTOMER", "ORDER BY Company" }).saveToFile(sqlFile);
        // The definition is designed over SQLDEMO but printed from DBDEMOS, so both queries must
        // give the same columns in the same order. The sort must agree too, as the expected names
        // are read from this dataset.
        auto ds = m_session->openQuery(QStringLiteral("SQLDEMO"),
            { QStringLiteral("SELECT Company, City FROM CUSTOMER ORDER BY Company") });
        const QString vrr = save(*ds, "labels.vrr", [](TVRReportDefinition &def) {
            def.LabelBand.Height = 60;
            TVRReportInfoLabel &o = def.LabelBand.Objects.append(TVRReportInfoLabel::create(vrrpot_dbtext));
            o.DataField = QStringLiteral("Company");
            o.Width = 200;
            def.Page.Columns = 2;
        });
        const QString pdf = path("labels.pdf");
        const Result r = vrztReport({ vrr, "--sql", "DBDEMOS", sqlFile, "-o", pdf, "--labels",
            "--aliases", m_aliases });
        QVERIFY2(r.status == 0, qPrintable(QString(r.err).replace(u'\n', u'|')));
        QStringList names;
        // Column 0 is Company, the field printed on the labels.
        for (; !ds->eof(); ds->next())
            names << ds->asText(0);
        // Trimming drops the page's leading blank lines and indent, so the first line starts with
        // the first name and the pattern can be anchored at both ends. The names are escaped
        // because a character such as a dot has a meaning in a pattern.
        const QString first = pdfPages(pdf).first().trimmed().section(u'\n', 0, 0);
        // Two labels across: the first two companies side by side.
        QVERIFY2(first.contains(QRegularExpression(QStringLiteral("^%1\\s{2,}%2$")
                     .arg(QRegularExpression::escape(names.at(0)), QRegularExpression::escape(names.at(1))))),
            qPrintable(first));
    }

    void refusedDefinitions_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("badHeader");
        QTest::addColumn<QString>("message");
        // The definition is saved over VENDORS, so CUSTOMER is the mismatch here. The next row
        // keeps VENDORS, which leaves the damaged header as the only reason to refuse.
        QTest::newRow("another dataset") << "SQLDEMO:CUSTOMER" << false
                                         << "This report was designed for another dataset !\n(field counts are different)\n";
        QTest::newRow("not a report file") << "SQLDEMO:VENDORS" << true << "This is not a valid VRR file !\n";
    }

    // A definition that fails its checks writes nothing; a PDF already there stays as it was.
    void refusedDefinitions()
    {
        QFETCH(QString, table);
        QFETCH(bool, badHeader);
        QFETCH(QString, message);
        auto ds = m_session->openTable(QStringLiteral("SQLDEMO"), QStringLiteral("VENDORS"));
        QString vrr = save(*ds, "vendors.vrr", [](TVRReportDefinition &) {});
        if (badHeader) {
            TextList lines = TextList::loadFromFile(vrr);
            // Index 1 is the second line of the file; the rest stays as saved.
            lines.lines()[1] = QStringLiteral("PRODUCTINFO=SOMETHING ELSE");
            lines.saveToFile(vrr);
        }
        const QString pdf = path("refused.pdf");
        // The previous row leaves its "kept" file under this name, which would fail the check that
        // no PDF was written.
        QFile::remove(pdf);
        const Result r = vrztReport({ vrr, "--table", table, "-o", pdf, "--aliases", m_aliases });
        QCOMPARE(r.status, 1);
        // Only the end is compared, so the program may put other text before the message.
        QVERIFY2(r.err.endsWith(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(pdf));

        TextList({ "kept" }).saveToFile(pdf);
        QCOMPARE(vrztReport({ vrr, "--table", table, "-o", pdf, "--aliases", m_aliases }).status, 1);
        QCOMPARE(TextList::loadFromFile(pdf).lines(), QStringList { "kept" });
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no output") << QStringList { "x.vrr", "--table", "SQLDEMO:ORDERS" } << "-o OUT.pdf is missing";
        QTest::newRow("no dataset") << QStringList { "x.vrr", "-o", "x.pdf" } << "either --table or --sql";
        // --sql takes two values, the alias and the SQL file, so "A" and "f.sql" both belong to
        // it.
        QTest::newRow("both datasets") << QStringList { "x.vrr", "--table", "A:B", "--sql", "A", "f.sql", "-o", "x.pdf" }
                                       << "either --table or --sql";
        QTest::newRow("table without alias") << QStringList { "x.vrr", "--table", "ORDERS", "-o", "x.pdf" }
                                             << "ALIAS:TABLE";
        QTest::newRow("unknown option") << QStringList { "x.vrr", "--pdf", "x.pdf" } << "unknown option --pdf";
        // The command line is complete here, so the error has to come from opening the definition,
        // and it must name the file.
        QTest::newRow("missing file") << QStringList { "missing.vrr", "--table", "SQLDEMO:ORDERS", "-o", "x.pdf" }
                                      << "missing.vrr";
    }

    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Appended to every row, so the aliases option is never what is missing. It changes only
        // this row's fetched copy of the list.
        const Result r = vrztReport(args << "--aliases" << m_aliases);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(vrztReport({ "--help" }).status, 0);
    }
};

QTEST_MAIN(TestVrztReport)
#include "tst_vrztreport.moc"
