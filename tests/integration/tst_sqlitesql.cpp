// The generator's example queries run on the SQLite sample database through the engine and must
// return the rows of the statements written by hand.

#include "engine/session.h"
#include "samplequeries.h"

#include <QtTest>

class TstSqliteSql : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void examples_data();
    void examples();

private:
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;
    TSQLOptions m_options;
};

void TstSqliteSql::initTestCase()
{
    m_session
        = std::make_unique<TEngineSession>(QStringLiteral(VRZT_DEMO_DIR "/aliases.ini"), m_prompt);
    // A double-quoted constant would be taken for a column of that name.
    m_options.AlphaQuote = QStringLiteral("'");
    const QString error = SampleQueries::readProfile(QStringLiteral("SQLITE.DBM"), m_options);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TstSqliteSql::examples_data()
{
    SampleQueries::addExampleRows();
}

void TstSqliteSql::examples()
{
    QFETCH(SampleQueries::Example, example);
    QStringList lines;
    QStringList rows;
    SampleQueries::checkExample(
        *m_session, QStringLiteral("SQLDEMO"), m_options, example, lines, rows);
}

QTEST_GUILESS_MAIN(TstSqliteSql)
#include "tst_sqlitesql.moc"
