// The sample query, generated with the PostgreSQL profile, returns on the PostgreSQL copy of
// the sample database the rows it returns on SQLite.

#include "engine/session.h"
#include "pgfixture.h"
#include "querymodel/modelfile.h"
#include "querymodel/queryfile.h"
#include "querymodel/settings.h"
#include "querymodel/sqlgenerator.h"
#include "scriptedprompt.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kSamples = QStringLiteral(VRZT_TEST_DATA "/../../../demo");
const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);

// Builds the sample statement for one profile from the same model and query, so the profile is the
// one difference between two calls. Returns an empty list when the query is refused, which the
// caller checks.
QStringList statement(const QString &profile, ScriptedPrompt &prompt)
{
    TDataModel model(prompt);
    model.Mode = ztmm_user;
    TSettingsFile().ReadProfile(kSamples + QStringLiteral("/profiles/") + profile, model.Options);
    LoadModelFromFile(model, kSamples + QStringLiteral("/models/simple1.DML"));
    // The bare name stored in the query, so that loading it raises no question about a copy of the
    // model.
    model.ModelFileName = QStringLiteral("simple1.DML");
    if (!LoadQueryFile(model, kSamples + QStringLiteral("/models/simple1.QRY")))
        return {};
    const TGeneratedSQL sql = GenerateSQL(model, model.Query, model.Options, prompt);
    // The statement has one variable, $MinPaid, so one queued answer is enough. Queuing it inside
    // the function lets both calls share a prompt.
    prompt.inputs.enqueue(QStringLiteral("2000"));
    return SubstituteVariables(sql.lines, model.Options, prompt);
}

// Reads from the current row to the end and leaves the dataset there, so a second call on the same
// data would give no rows.
QList<QStringList> rows(TDataset &data)
{
    QList<QStringList> all;
    for (; !data.eof(); data.next()) {
        QStringList row;
        for (int i = 0; i < data.fieldCount(); ++i)
            row << data.asText(i);
        all << row;
    }
    return all;
}

// Numbers by their value (2.0 and 2 alike), rows in one order: the statement orders by
// customer and order only, so the items of an order may come in any order.
QStringList normalized(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &row : rows) {
        QStringList values;
        for (const QString &v : row) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            // Twelve digits hide rounding differences in the last places: 0.30000000000000004 and
            // 0.3 both become 0.3.
            values << (ok ? QString::number(d, 'g', 12) : v);
        }
        out << values.join(u'|');
    }
    out.sort();
    return out;
}
} // namespace

class TestSamplePg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleQueryRunsOnPostgres()
    {
        PgFixture pg;
        VRZT_REQUIRE_POSTGRES(pg);
        if (!QFile::exists(kDemo + QStringLiteral("/sample.db")))
            QFAIL("the build writes the sample database");
        QTemporaryDir dir;
        // The extra lines add the SQLite alias to the same catalogue, so one engine can open both
        // databases.
        const QString aliases = pg.writeAliasCatalogue(dir.path(), QStringLiteral("PGDEMO"), false,
            { QStringLiteral("[SQLDEMO]"), QStringLiteral("TYPE=SQLITE"),
                QStringLiteral("DATABASE=") + kDemo + QStringLiteral("/sample.db") });
        ScriptedPrompt prompt;
        const QStringList pgSql = statement(QStringLiteral("POSTGRESQL.DBM"), prompt);
        const QStringList liteSql = statement(QStringLiteral("SQLITE.DBM"), prompt);
        QVERIFY(!pgSql.isEmpty() && !liteSql.isEmpty());

        TEngineSession engine(aliases, prompt);
        const auto onPg = engine.openQuery(QStringLiteral("PGDEMO"), pgSql);
        const auto onLite = engine.openQuery(QStringLiteral("SQLDEMO"), liteSql);
        // SQLite sets the expected rows and PostgreSQL is held to them.
        const QList<QStringList> expected = rows(*onLite);
        const QList<QStringList> got = rows(*onPg);
        // Keeps two empty results from passing as equal.
        QVERIFY(expected.size() > 10);
        QCOMPARE(normalized(got), normalized(expected));
    }
};

QTEST_GUILESS_MAIN(TestSamplePg)
#include "tst_samplepg.moc"
