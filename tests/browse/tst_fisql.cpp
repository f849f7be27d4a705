// The interactive SQL window on the demo's databases: connecting, statements with and without
// rows, the log with the database's errors and the time statistic, the table list.
#include "browse/dbgrid.h"
#include "browse/fisql.h"
#include "browsefixture.h"
#include "dataview/datasetview.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {
// The log's lines from the one of the last command on: the empty line that opens it first.
QStringList lastEntry(const TFISQL &w)
{
    const QStringList log = w.log();
    // A statement of several lines is a single item of the log, so its line breaks do not split an
    // entry. An error opens with an empty line of its own, so after a failure this would return
    // the error's part without the command before it.
    return log.mid(log.lastIndexOf(QString(), log.size() - 1));
}
} // namespace

// All tests share one engine session, so a table made in one of them is there for the next; the
// statement that changes data therefore goes to SCRATCH. The prompt is reset before each test,
// which lets a test check that no message box was asked for.
class TestFISQL : public QObject
{
    Q_OBJECT

    DemoSession m_demo;

    // A window connected to the alias through its "Connect to database" button.
    std::unique_ptr<TFISQL> connected(const QString &alias)
    {
        // The last argument is the window's way to ask for an alias. It is called when the button
        // is clicked, after this line is done, so the lambda holds its own copy of the name. An
        // empty answer means that the user cancelled.
        auto w = std::make_unique<TFISQL>(m_demo.engine.get(), m_demo.prompt, [alias] { return alias; });
        w->SpeedButton1->click();
        return w;
    }

private Q_SLOTS:
    void init() { m_demo.prompt.reset(); }
    void connectAndSelect();
    void failingSelectIsLogged_data();
    void failingSelectIsLogged();
    void statementDetachesTheGrid();
    void listTableNames();
    void cancelledConnectionChangesNothing();
};

void TestFISQL::connectAndSelect()
{
    const auto w = connected(QStringLiteral("SQLDEMO"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Integrated Interactive SQL"));
    // Connecting writes its line and no time statistic or record count.
    QCOMPARE(w->log(), QStringList({ "", "CONNECT TO DATABASE: SQLDEMO" }));
    w->Memo1->setPlainText(QStringLiteral("SELECT \"Company\"\nFROM CUSTOMER"));
    w->SpeedButton3->click();
    const QStringList entry = lastEntry(*w);
    // Five items: the empty line, the heading, the statement, the time and the number of records.
    QCOMPARE(entry.size(), 5);
    QCOMPARE(entry.mid(0, 3),
        QStringList({ "", "VIEW SQL DATA:", "<< SELECT \"Company\"\nFROM CUSTOMER >>" }));
    // The time differs from run to run, so its form alone is checked; the pattern also lets an
    // exponent such as 1e-05 through.
    QVERIFY2(QRegularExpression(QStringLiteral("^Time statistic: [0-9.e-]+ s$"))
                 .match(entry.at(3))
                 .hasMatch(),
        qPrintable(entry.at(3)));
    QCOMPARE(entry.at(4), QStringLiteral("Records: 55"));
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
    QVERIFY(w->view());
    QCOMPARE(w->DBGrid1->view(), w->view());
    QCOMPARE(w->view()->rowCount(), 55);
    QVERIFY(w->Memo2->toPlainText().endsWith(QLatin1String("Records: 55")));

    // Clearing must empty both the list of lines and the memo that displays them.
    w->SpeedButton5->click();
    QVERIFY(w->log().isEmpty());
    QVERIFY(w->Memo2->toPlainText().isEmpty());
    w->SpeedButton6->click();
    QCOMPARE(w->result(), int(QDialog::Accepted));
}

void TestFISQL::failingSelectIsLogged_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("message");
    QTest::addRow("SQLite") << "SQLDEMO" << "no such table: NOWHERE";
    // PostgreSQL folds unquoted names to lower case, so its message has "nowhere" where SQLite
    // repeats the name as typed.
    QTest::addRow("PostgreSQL") << "PGDEMO" << "relation \"nowhere\" does not exist";
    QTest::addRow("Paradox folder") << "DBDEMOS" << "NOWHERE";
}

void TestFISQL::failingSelectIsLogged()
{
    QFETCH(QString, alias);
    QFETCH(QString, message);
    // This row needs the test server; the other two work on the demo's own files.
    if (alias == QLatin1String("PGDEMO"))
        VRZT_REQUIRE_POSTGRES(m_demo.pg);
    const auto w = connected(alias);
    w->Memo1->setPlainText(QStringLiteral("SELECT * FROM NOWHERE"));
    w->executeSelect();
    // The whole log is taken here, not lastEntry(), because the statement and the error stand in
    // separate parts of it.
    const QStringList log = w->log();
    const qsizetype error = log.indexOf(QStringLiteral("SQL ERROR :"));
    // The position must be above 0, not just found, since the line before it is read next: an
    // error is an empty line, the heading, then the database's message.
    QVERIFY2(error > 0, qPrintable(log.join(u'\n')));
    QCOMPARE(log.at(error - 1), QString());
    QVERIFY2(log.at(error + 1).contains(message), qPrintable(log.at(error + 1)));
    QVERIFY(log.contains(QStringLiteral("Statement: SELECT * FROM NOWHERE")));
    QVERIFY(!log.join(u'\n').contains(QLatin1String("Time statistic")));
    // A failure brings the log's page to the front, where a successful select shows the grid's
    // page.
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
    QVERIFY(!w->query());
    QVERIFY(m_demo.prompt.calls.isEmpty()); // the log, not a message box

    // The window stays usable.
    w->Memo1->setPlainText(QStringLiteral("SELECT 1 AS One"));
    // The select has no FROM, so the same text can run on each of the three kinds of database.
    w->executeSelect();
    QCOMPARE(lastEntry(*w).last(), QStringLiteral("Records: 1"));
}

// A select is opened first, so that there is a view and a query for the statement to let go of. If
// the grid kept its model, it would go on pointing at a view that is gone.
void TestFISQL::statementDetachesTheGrid()
{
    const auto w = connected(QStringLiteral("SCRATCH"));
    w->Memo1->setPlainText(QStringLiteral("SELECT * FROM PLANTS"));
    w->executeSelect();
    QVERIFY(w->view());
    w->Memo1->setPlainText(QStringLiteral("CREATE TABLE NOTES (\"Line\" VARCHAR(20))"));
    w->SpeedButton2->click();
    const QStringList entry = lastEntry(*w);
    QCOMPARE(entry.mid(0, 3),
        QStringList({ "", "EXECUTE SQL STATEMENT:",
            "<< CREATE TABLE NOTES (\"Line\" VARCHAR(20)) >>" }));
    QCOMPARE(entry.size(), 4); // the time statistic; no records: nothing is open
    QVERIFY(entry.at(3).startsWith(QLatin1String("Time statistic: ")));
    QVERIFY(!w->view() && !w->query());
    QVERIFY(!w->DBGrid1->model());
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
    // The engine is asked directly: the log shows that the statement was sent, this shows that the
    // table exists.
    QVERIFY(m_demo.engine->tableNames(QStringLiteral("SCRATCH")).contains(QStringLiteral("NOTES")));
}

void TestFISQL::listTableNames()
{
    const auto w = connected(QStringLiteral("DBDEMOS"));
    w->SpeedButton4->click();
    // The whole entry is compared, so the order of the names counts as well; tables of the Paradox
    // folder are listed with their file extension.
    QCOMPARE(lastEntry(*w),
        QStringList({ "", "Database: DBDEMOS", "CUSTOMER.DB", "EMPLOYEE.DB", "ITEMS.DB",
            "ORDERS.DB", "PARTS.DB", "PLANTS.DB", "VENDORS.DB" }));
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
}

// Two windows work on one engine. The second one's chooser returns an empty name, which must leave
// it without a log line or a database, and must not disturb the first one's connection.
void TestFISQL::cancelledConnectionChangesNothing()
{
    const auto w = connected(QStringLiteral("SQLDEMO"));
    TFISQL other(m_demo.engine.get(), m_demo.prompt, [] { return QString(); });
    other.connectDatabase();
    QVERIFY(other.log().isEmpty());
    QVERIFY(other.databaseName().isEmpty());
    QCOMPARE(w->databaseName(), QStringLiteral("SQLDEMO"));
}

QTEST_MAIN(TestFISQL)
#include "tst_fisql.moc"
