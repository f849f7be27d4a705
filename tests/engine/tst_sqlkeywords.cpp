// The generator's keyword table against the databases' own lists: a keyword missing from it
// would be written as a bare select alias that the database refuses.

#include "engine/session.h"
#include "pgfixture.h"
#include "querymodel/sqlkeywords.h"
#include "scriptedprompt.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

// The two list tests look one way only: each word a database names must be in the table, while a
// word only the table has goes unreported. The rows on plain names guard the other side.
class TestSqlKeywords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The words come from the SQLite library this test runs with, so a newer library can bring new
    // ones. Each is tried as given and in lower case.
    void everySqliteKeyword()
    {
        QStringList missing;
        for (int i = 0; i < sqlite3_keyword_count(); ++i) {
            const char *name = nullptr;
            int length = 0;
            QCOMPARE(sqlite3_keyword_name(i, &name, &length), SQLITE_OK);
            // SQLite does not end the name with a zero, so the length has to bound it.
            const QString word = QString::fromLatin1(name, length);
            if (!isSqlKeyword(word) || !isSqlKeyword(word.toLower()))
                missing << word;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }

    void everyPostgresReservedWord()
    {
        PgFixture pg;
        VRZT_REQUIRE_POSTGRES(pg);
        QTemporaryDir dir;
        ScriptedPrompt prompt;
        TEngineSession session(pg.writeAliasCatalogue(dir.path()), prompt);
        // R is a reserved word, T one reserved except as a function or type name; words of the
        // other categories are not asked for.
        auto words = session.openQuery(QStringLiteral("PGDEMO"),
            { "SELECT word FROM pg_get_keywords() WHERE catcode IN ('R', 'T')" });
        QStringList missing;
        int n = 0;
        for (; !words->eof(); words->next(), ++n) {
            if (!isSqlKeyword(words->asText(0)))
                missing << words->asText(0);
        }
        // An empty or cut-off result would leave nothing missing and pass.
        QVERIFY(n > 50);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }

    void plainNamesAreNoKeywords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("keyword");
        QTest::addRow("Limit") << "Limit" << true;
        QTest::addRow("offset") << "offset" << true;
        QTest::addRow("Customer") << "Customer" << false;
        QTest::addRow("Paid") << "Paid" << false;
        QTest::addRow("a keyword inside a name") << "Selection" << false;
        QTest::addRow("empty") << "" << false;
    }

    void plainNamesAreNoKeywords()
    {
        QFETCH(QString, name);
        QFETCH(bool, keyword);
        QCOMPARE(isSqlKeyword(name), keyword);
    }
};

QTEST_GUILESS_MAIN(TestSqlKeywords)
#include "tst_sqlkeywords.moc"
