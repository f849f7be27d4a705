// Generated SQL on PostgreSQL through the engine, with the shipped PostgreSQL profile: the
// generator's example queries on the sample database, and the join, HAVING and ORDER BY cases on
// a small fixture database, each against statements written by hand.

#include "engine/session.h"
#include "pgfixture.h"
#include "samplequeries.h"
#include "sqlruncases.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The three aliases live in the one catalogue that initTestCase() writes, so a single session
// reaches both PostgreSQL databases and the SQLite sample.
const QString kSample = QStringLiteral("PGDEMO");
const QString kJoins = QStringLiteral("PGJOINS");
const QString kSqlite = QStringLiteral("SQLDEMO");
// Lower case matters: the CREATE and DROP statements paste the name unquoted, which PostgreSQL
// folds to lower case, and DATABASE= must name the same database.
const QString kJoinsDatabase = QStringLiteral("vrzt_joins");

} // namespace

class TstPgSql : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void examples_data();
    void examples();
    void examplesAgreeWithSqlite_data();
    void examplesAgreeWithSqlite();
    void joins_data();
    void joins();

private:
    // Members are destroyed in reverse order, so the session goes before the prompt it was given,
    // the folder of its catalogue and the server fixture.
    PgFixture m_pg;
    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;
    TSQLOptions m_options;
    TSQLOptions m_sqliteOptions;
};

void TstPgSql::initTestCase()
{
    VRZT_REQUIRE_POSTGRES(m_pg);
    QVERIFY(m_dir.isValid());
    // Two more sections for the catalogue, parted by an empty line: the join database on the
    // fixture's server, and the build's SQLite sample file.
    const QStringList extra { u'[' + kJoins + u']', QStringLiteral("TYPE=POSTGRESQL"),
        QStringLiteral("HOST=") + m_pg.host(),
        QStringLiteral("PORT=") + QString::number(m_pg.port()),
        QStringLiteral("DATABASE=") + kJoinsDatabase, QStringLiteral("USER=") + m_pg.user(),
        QString(), u'[' + kSqlite + u']', QStringLiteral("TYPE=SQLITE"),
        QStringLiteral("DATABASE=" VRZT_DEMO_DIR "/sample.db") };
    m_session = std::make_unique<TEngineSession>(
        m_pg.writeAliasCatalogue(m_dir.path(), kSample, false, extra), m_prompt);

    try {
        // Sent through the sample alias, since the join database may not exist yet and cannot be
        // dropped from a connection to itself. The DROP clears what an interrupted run left, so
        // that CREATE does not fail on a duplicate; the schema needs the new database and comes
        // last.
        m_session->execSql(kSample, { "DROP DATABASE IF EXISTS " + kJoinsDatabase });
        m_session->execSql(kSample, { "CREATE DATABASE " + kJoinsDatabase });
        for (const QString &statement : SqlRunCases::schema())
            m_session->execSql(kJoins, { statement });
    } catch (const EngineError &e) {
        QFAIL(qPrintable(e.message()));
    }

    // A double-quoted constant is an identifier on both; some keywords are column labels on
    // PostgreSQL only after AS.
    m_options.AlphaQuote = QStringLiteral("'");
    m_options.AsOperator = QStringLiteral("AS");
    m_sqliteOptions.AlphaQuote = QStringLiteral("'");
    // An empty string means the profile was read; otherwise the text tells what failed.
    QString error = SampleQueries::readProfile(QStringLiteral("POSTGRESQL.DBM"), m_options);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = SampleQueries::readProfile(QStringLiteral("SQLITE.DBM"), m_sqliteOptions);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TstPgSql::cleanupTestCase()
{
    // Qt Test calls this even when initTestCase() stopped early, so the session may be null. FORCE
    // ends connections still open on the join database, which would otherwise make the DROP fail.
    if (m_session)
        m_session->execSql(
            kSample, { "DROP DATABASE IF EXISTS " + kJoinsDatabase + " WITH (FORCE)" });
}

void TstPgSql::examples_data()
{
    SampleQueries::addExampleRows();
}

void TstPgSql::examples()
{
    QFETCH(SampleQueries::Example, example);
    QStringList lines;
    QStringList rows;
    SampleQueries::checkExample(*m_session, kSample, m_options, example, lines, rows);
}

void TstPgSql::examplesAgreeWithSqlite_data()
{
    SampleQueries::addExampleRows();
}

// The same model over the same data gives the same rows on both engines.
void TstPgSql::examplesAgreeWithSqlite()
{
    QFETCH(SampleQueries::Example, example);
    // Builds the example anew with the engine's own options, so the SQL may differ while the rows
    // must not. The checks stay outside the lambda because a failing QVERIFY or QCOMPARE does a
    // plain return, which does not fit a lambda that returns rows.
    auto rowsOn = [&](const QString &alias, const TSQLOptions &options) {
        SampleQueries::Builder b(*m_session, alias, options);
        example.build(b);
        QStringList rows = SampleQueries::rowsOf(
            *m_session, alias, b.generate().lines, SampleQueries::Numbers::TwoDecimals);
        // The engines may order text differently, and in ascending order PostgreSQL puts NULL last
        // where SQLite puts it first. Only the set of rows is compared here, not their order.
        rows.sort();
        return rows;
    };
    try {
        const QStringList pg = rowsOn(kSample, m_options);
        // Two empty results would compare equal and prove nothing.
        QVERIFY(!pg.isEmpty());
        QCOMPARE(pg, rowsOn(kSqlite, m_sqliteOptions));
    } catch (const EngineError &e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TstPgSql::joins_data()
{
    // Comes first, as a row can only be added once the table has its columns.
    SqlRunCases::addRows();
    // The model takes these names; PostgreSQL takes them as column labels only after AS.
    QTest::addRow("aliases that are keywords of PostgreSQL") << SqlRunCases::runCase(
        [](SqlSample &s) {
            s.addSampleTable(1);
            TQueryColumn &company = s.column("T1.Company");
            company.FieldName = "Over";
            company.Sort = "ASC(1)";
            s.column("T1.City").FieldName = "Within";
        },
        R"(SELECT "Company", "City" FROM CUSTOMER ORDER BY "Company")", 5, true);
}

void TstPgSql::joins()
{
    QFETCH(SqlRunCases::RunCase, c);

    SqlSample s;
    const QStringList lines = SqlRunCases::statement(c, s, m_options);
    // The generator must have asked exactly as many questions as the case has answers for.
    QCOMPARE(s.prompt.calls.size(), c.answers.size());

    QStringList generated;
    QStringList expected;
    // No result has -1 rows, so a count left unset fails the comparison below.
    qint64 count = -1;
    try {
        generated = SampleQueries::rowsOf(
            *m_session, kJoins, lines, SampleQueries::Numbers::AsGiven, &count);
    } catch (const EngineError &e) {
        QFAIL(qPrintable(lines.join(u'\n') + u'\n' + e.message()));
    }
    // A try block of its own, so that a failure shows the statement that caused it.
    try {
        expected = SampleQueries::rowsOf(*m_session, kJoins, { c.handSql });
    } catch (const EngineError &e) {
        QFAIL(qPrintable(c.handSql + u'\n' + e.message()));
    }
    // Holds the handwritten statement to the case's own row count, so two results that are wrong
    // in the same way, such as both empty, do not pass.
    QCOMPARE(expected.size(), c.rows);
    QCOMPARE(count, qint64(generated.size()));
    // Without ORDER BY the server may return rows in any order; an ordered case keeps its order so
    // that the sorting itself is tested.
    if (!c.ordered) {
        generated.sort();
        expected.sort();
    }
    QCOMPARE(generated, expected);
}

QTEST_GUILESS_MAIN(TstPgSql)
#include "tst_pgsql.moc"
