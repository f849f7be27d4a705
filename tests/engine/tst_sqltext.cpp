/*
 * Checks the text helpers that work on SQL without a database: numbering the "?" marks as $1, $2
 * and so on, trimming the end of a statement, and quoting a name. Each row for the marks gives the
 * input, the expected text and the number of marks, and one test function runs them all.
 */
#include "engine/connection.h"

#include <QtTest>

class TestSqlText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberedMarks_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<int>("count");
        QTest::addRow("plain") << "a = ? AND b = ?"
                               << "a = $1 AND b = $2" << 2;
        QTest::addRow("literal with a doubled quote") << "x = 'it''s ?' AND y = ?"
                                                      << "x = 'it''s ?' AND y = $1" << 1;
        QTest::addRow("quoted name") << "\"wh?\"\"t\" = ?"
                                     << "\"wh?\"\"t\" = $1" << 1;
        QTest::addRow("line comment") << "? -- why?\n, ?"
                                      << "$1 -- why?\n, $2" << 2;
        QTest::addRow("block comment") << "/* ? */ ?"
                                       << "/* ? */ $1" << 1;
        // The quote never closes, so everything after it counts as literal and only the first mark
        // is numbered.
        QTest::addRow("unterminated literal") << "? 'open ?"
                                              << "$1 'open ?" << 1;
        // The backslash keeps the second quote from ending the E constant, so the "?" after it is
        // still inside; only the last one is a mark.
        QTest::addRow("PostgreSQL's dollar-quoted and escape constants")
            << "$$ ? $$ || E'\\' ?' || ?"
            << "$$ ? $$ || E'\\' ?' || $1" << 1;
        QTest::addRow("none") << "SELECT 1"
                              << "SELECT 1" << 0;
    }

    void numberedMarks()
    {
        QFETCH(QString, sql);
        QFETCH(QString, numbered);
        QFETCH(int, count);
        // Starting at -1 makes a count that was never set fail even where 0 is expected.
        int n = -1;
        QCOMPARE(SqlText::numberedMarks(sql, &n), numbered);
        QCOMPARE(n, count);
    }

    void trimStatement()
    {
        QCOMPARE(
            SqlText::trimStatement(QStringLiteral("SELECT 1 ; \n;\t")), QStringLiteral("SELECT 1"));
        QCOMPARE(SqlText::quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
