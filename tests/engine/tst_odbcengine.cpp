/*
 * Runs the engine's ODBC access on a SQLite file and checks the outcome through a plain SQLite
 * alias on that same file. initTestCase writes the alias catalogue, opens the one session that the
 * slots share and creates the same CUSTOMER table in two files. The slots then read tables and
 * field types, provoke errors, and copy from SOURCE into the ODBC aliases, both to the end and
 * aborted on the way. Tables made by one slot stay in the file for those that run after it.
 */
#include "engine/session.h"
#include "scriptedprompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// An ODBC alias through the SQLite ODBC driver, on a file that a SQLite alias fills. Copies
// read from another file: a SQLite file being read cannot be written by a second connection.
class TestOdbcEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;

    // Valid only after initTestCase has built m_session.
    TEngineSession &session() { return *m_session; }

private Q_SLOTS:
    void initTestCase()
    {
        const QString catalog = m_dir.filePath(QStringLiteral("aliases.ini"));
        QFile f(catalog);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // LITE gives a bare file name, ODBC and ODBCAUTO the full path below m_dir; the tests rely
        // on all three meaning one file. ODBCAUTO differs from ODBC by NoTXN=1 alone.
        f.write(("[LITE]\nTYPE=SQLITE\nDATABASE=odbc.db\nCREATE=TRUE\n"
                 "[SOURCE]\nTYPE=SQLITE\nDATABASE=source.db\nCREATE=TRUE\n"
                 "[ODBC]\nTYPE=ODBC\nDATABASE=DRIVER=SQLite3;Database="
            + m_dir.filePath(QStringLiteral("odbc.db")) + "\n"
            + "[ODBCAUTO]\nTYPE=ODBC\nDATABASE=DRIVER=SQLite3;NoTXN=1;Database="
            + m_dir.filePath(QStringLiteral("odbc.db")) + "\n"
            + "[BROKEN]\nTYPE=ODBC\nDATABASE=DSN=NoSuchSource\n")
                    .toUtf8());
        // Closing writes out the buffered text before the session reads the catalogue.
        f.close();
        m_session = std::make_unique<TEngineSession>(catalog, m_prompt);
        // Both files get the same three records. Number 2 is NULL in all fields but its key.
        for (const char *alias : { "LITE", "SOURCE" })
            session().execSql(QLatin1String(alias),
                { "CREATE TABLE CUSTOMER (CustNo INTEGER, Company VARCHAR(30), Rate DOUBLE,",
                    " Since DATE);",
                    "INSERT INTO CUSTOMER VALUES (1, 'Kauri Divers', 2.5, '1994-03-07'),",
                    " (2, NULL, NULL, NULL), (3, 'Reef Shop', 1, '2001-12-31');" });
    }

    void tablesFieldsAndRecords()
    {
        QVERIFY(session().tableNames(QStringLiteral("ODBC")).contains(QStringLiteral("CUSTOMER")));
        // The third value is the declared length of a string, here 30 from VARCHAR(30), and 0 for
        // the other types.
        QCOMPARE(session().fieldDefs(QStringLiteral("ODBC"), QStringLiteral("CUSTOMER")),
            QList<TFieldDef>({ { "CustNo", ftInteger, 0 }, { "Company", ftString, 30 },
                { "Rate", ftFloat, 0 }, { "Since", ftDate, 0 } }));
        auto ds = session().openTable(QStringLiteral("ODBC"), QStringLiteral("CUSTOMER"));
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(ds->asText(1), QStringLiteral("Kauri Divers"));
        QCOMPARE(ds->value(3), QVariant(QDate(1994, 3, 7)));
        ds->next();
        for (int i = 1; i < 4; ++i)
            QVERIFY(ds->isNull(i));
        ds->next();
        // This step goes past the third and last record.
        ds->next();
        QVERIFY(ds->eof());
    }

    void errors()
    {
        // One error comes from a table that does not exist, the other from an alias whose data
        // source does not. The broken alias did not stop the session from being built; it fails
        // when it is used.
        QVERIFY_THROWS_EXCEPTION(
            EngineError, session().fieldDefs(QStringLiteral("ODBC"), QStringLiteral("MISSING")));
        QVERIFY_THROWS_EXCEPTION(EngineError, session().tableNames(QStringLiteral("BROKEN")));
    }

    void copyIntoOdbcAndAbort()
    {
        auto src = session().openTable(QStringLiteral("SOURCE"), QStringLiteral("CUSTOMER"));
        TCopyRequest req;
        req.database = QStringLiteral("ODBC");
        req.tableName = QStringLiteral("CUST2");
        // An entry reads destination=source, or one name for both. The order of the entries is the
        // order of the new fields, so Name comes before CustNo.
        req.mapping = { "Name=Company", "CustNo" };
        req.recordLimit = 2;
        QCOMPARE(session().copyTable(*src, req), 2);
        // Read through LITE, the table is seen by another connection, so the copy has to be
        // committed by now.
        QCOMPARE(session().fieldDefs(QStringLiteral("LITE"), QStringLiteral("CUST2")),
            QList<TFieldDef>({ { "Name", ftString, 30 }, { "CustNo", ftInteger, 0 } }));
        auto back = session().openTable(QStringLiteral("ODBC"), QStringLiteral("CUST2"));
        QCOMPARE(back->recordCount(), 2);
        QCOMPARE(back->asText(0), QStringLiteral("Kauri Divers"));
        QCOMPARE(back->asInteger(1), 1);
        back->next();
        QVERIFY(back->isNull(0));
        // An open reader on the file would block the next copy from writing to it.
        back.reset();

        src->first();
        req.tableName = QStringLiteral("HALF");
        // The callback gets the progress messages, and returning false aborts the copy. Here that
        // happens at the message for record 2, after the table has been started.
        QVERIFY_THROWS_EXCEPTION(EngineAborted,
            session().copyTable(*src, req,
                [](qint16, const QString &m) { return !m.endsWith(QLatin1String(": 2")); }));
        QVERIFY(!session().tableNames(QStringLiteral("ODBC")).contains(QStringLiteral("HALF")));
    }

    // The old table stays whole until the new one is complete, and nothing is left beside it,
    // also where the driver commits every statement at once (as many servers do with DDL).
    void abortedReplaceKeepsOldTable()
    {
        session().execSql(QStringLiteral("LITE"),
            { "CREATE TABLE KEPT (Old INTEGER);", "INSERT INTO KEPT VALUES (7), (8);" });
        auto src = session().openTable(QStringLiteral("SOURCE"), QStringLiteral("CUSTOMER"));
        TCopyRequest req;
        req.database = QStringLiteral("ODBCAUTO");
        req.tableName = QStringLiteral("KEPT");
        // SOURCE holds three records, so the abort comes at the last of them, as late as the
        // progress messages allow.
        QVERIFY_THROWS_EXCEPTION(EngineAborted,
            session().copyTable(*src, req,
                [](qint16, const QString &m) { return !m.endsWith(QLatin1String(": 3")); }));
        QCOMPARE(session().fieldDefs(QStringLiteral("LITE"), QStringLiteral("KEPT")),
            QList<TFieldDef>({ { "Old", ftInteger, 0 } }));
        QCOMPARE(
            session().openTable(QStringLiteral("LITE"), QStringLiteral("KEPT"))->recordCount(), 2);
        // Tables used while a replacement is being built would show up by vrzt_ in their names.
        QCOMPARE(session().tableNames(QStringLiteral("LITE")).filter(QStringLiteral("vrzt_")),
            QStringList());

        // The same request without a callback runs to the end. With no mapping all four fields are
        // copied, so four fields and three records take the place of one field and two records.
        src->first();
        QCOMPARE(session().copyTable(*src, req), 3);
        QCOMPARE(session().fieldDefs(QStringLiteral("LITE"), QStringLiteral("KEPT")).size(), 4);
        QCOMPARE(
            session().openTable(QStringLiteral("LITE"), QStringLiteral("KEPT"))->recordCount(), 3);
    }
};

QTEST_GUILESS_MAIN(TestOdbcEngine)
#include "tst_odbcengine.moc"
