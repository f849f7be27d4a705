// Generated statements run on a SQLite database and must return the rows of a statement
// written by hand.

#include "sqlruncases.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The test finds its database by this name alone and keeps no QSqlDatabase member, since a handle
// still alive would hold the connection open when it is removed.
const char *const kConnection = "sqlrun";

} // namespace

class TstSqlRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sameRows_data();
    void sameRows();

private:
    // The rows of sql as "value|value" texts; an error message when it does not run.
    static QString rowsOf(const QString &sql, QStringList &rows);

    // Holds demo.db and deletes it with the test object, which is after cleanupTestCase has closed
    // the connection.
    QTemporaryDir m_dir;
};

void TstSqlRun::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(m_dir.filePath(QStringLiteral("demo.db")));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    for (const QString &statement : SqlRunCases::schema()) {
        QSqlQuery q(db);
        QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
    }
}

void TstSqlRun::cleanupTestCase()
{
    // The handle here is a temporary that is gone at the end of the statement. Qt warns that a
    // connection is still in use if removeDatabase runs while a handle to it lives.
    QSqlDatabase::database(kConnection).close();
    QSqlDatabase::removeDatabase(kConnection);
}

QString TstSqlRun::rowsOf(const QString &sql, QStringList &rows)
{
    QSqlQuery q(QSqlDatabase::database(kConnection));
    // The error text follows the statement that caused it, so a failing case shows its SQL. An
    // empty return means success, even when there are no rows.
    if (!q.exec(sql))
        return sql + u'\n' + q.lastError().text();
    while (q.next()) {
        QStringList values;
        // NULL gets its own marker so that it differs from an empty text: 7, NULL and '' become
        // "7|<null>|".
        for (int i = 0; i < q.record().count(); ++i)
            values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        rows << values.join(u'|');
    }
    return QString();
}

void TstSqlRun::sameRows_data()
{
    SqlRunCases::addRows();
}

void TstSqlRun::sameRows()
{
    QFETCH(SqlRunCases::RunCase, c);

    SqlSample s;
    TSQLOptions options;
    // SQLite reads single quotes as text and double quotes as identifiers.
    options.AlphaQuote = QStringLiteral("'");
    const QStringList lines = SqlRunCases::statement(c, s, options);
    // As many prompts must have been raised as the case has answers, so a leftover answer fails
    // the case.
    QCOMPARE(s.prompt.calls.size(), c.answers.size());

    QStringList generated;
    QStringList expected;
    const QString generatedError = rowsOf(lines.join(u'\n'), generated);
    QVERIFY2(generatedError.isEmpty(), qPrintable(generatedError));
    const QString handError = rowsOf(c.handSql, expected);
    QVERIFY2(handError.isEmpty(), qPrintable(handError));
    // Pinning the count of the handwritten statement keeps two empty results from passing as equal
    // when rows were expected.
    QCOMPARE(expected.size(), c.rows);
    // Sorting both sides drops the order but keeps duplicates, so a row returned twice must still
    // appear twice in the other list.
    if (!c.ordered) {
        generated.sort();
        expected.sort();
    }
    QCOMPARE(generated, expected);
}

QTEST_GUILESS_MAIN(TstSqlRun)
#include "tst_sqlrun.moc"
