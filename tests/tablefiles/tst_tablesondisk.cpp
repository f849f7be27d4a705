/*
 * Builds a small setting in a temporary folder: an alias catalog with the single alias DBDEMOS, a
 * session over it, and a two-row DBF file in a folder outside that alias. The tests share this
 * session and pass an empty alias with a full path to fieldDefs, openTable or AddTable. They
 * compare the result with the same table read through its alias, with the rows written during
 * setup, or with an exact error text. The last test takes such a table through a saved model and
 * back.
 */
#include "engine/local/localconnection.h"
#include "querymodel/model.h"
#include "querymodel/modelfile.h"
#include "scriptedprompt.h"
#include "tablefiles/dbase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Table files found on disk: named by their full path, without an alias, and stored so in
// models.
class TestTablesOnDisk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    // Members are destroyed in reverse order, so the session goes before the prompt it was given
    // and before the temporary folder is deleted.
    std::unique_ptr<TEngineSession> m_session;
    const QString m_demo = QStringLiteral(VRZT_DEMO_DIR "/DBDEMOS");
    QString m_dbf;

    // Reads from the cursor's current position and leaves it at the end without rewinding, so
    // reading the rows again takes another cursor.
    static QList<QVariantList> readAll(TDataset &ds)
    {
        QList<QVariantList> rows;
        for (; !ds.eof(); ds.next()) {
            QVariantList row;
            for (int i = 0; i < ds.fieldCount(); ++i)
                row << ds.value(i);
            rows << row;
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString catalog = m_dir.filePath(QStringLiteral("aliases.ini"));
        QFile f(catalog);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[DBDEMOS]\nTYPE=STANDARD\nPATH=" + m_demo.toUtf8() + "\n");
        // Closing flushes the catalog, so its text is complete before the session is given the
        // path.
        f.close();
        m_session = std::make_unique<TEngineSession>(catalog, m_prompt);
        installLocalTables(*m_session);

        // A dBase file in a folder no alias names.
        QDir().mkpath(m_dir.filePath(QStringLiteral("loose")));
        m_dbf = m_dir.filePath(QStringLiteral("loose/Shippers.dbf"));
        DbfWriter w(m_dbf, { { "NAME", ftString, 20 }, { "RATE", ftFloat, 0 } }, 3);
        w.append({ "FedEx", 1.5 });
        w.append({ "UPS", 2.25 });
        w.finish();
    }

    void aFileByItsPathReadsAsThroughItsAlias()
    {
        const QString path = m_demo + QStringLiteral("/CUSTOMER.DB");
        auto byPath = m_session->openTable(QString(), path);
        auto byAlias
            = m_session->openTable(QStringLiteral("DBDEMOS"), QStringLiteral("CUSTOMER.DB"));
        QCOMPARE(m_session->fieldDefs(QString(), path),
            m_session->fieldDefs(QStringLiteral("DBDEMOS"), QStringLiteral("CUSTOMER.DB")));
        QCOMPARE(byPath->tableName(), path);
        QCOMPARE(byPath->recordCount(), byAlias->recordCount());
        const QList<QVariantList> rows = readAll(*byPath);
        // Without this check, two empty results would compare equal below and prove nothing.
        QVERIFY(rows.size() > 10);
        QCOMPARE(rows, readAll(*byAlias));
        // A second cursor over the file, as an export takes it.
        QCOMPARE(readAll(*byPath->reopen()), rows);
    }

    void aDbaseFileOutsideEveryAlias()
    {
        auto ds = m_session->openTable(QString(), m_dbf);
        QCOMPARE(readAll(*ds), (QList<QVariantList> { { "FedEx", 1.5 }, { "UPS", 2.25 } }));
        // The file's name in another case, as a model saved elsewhere may hold it.
        const QString upper = QFileInfo(m_dbf).absolutePath() + QStringLiteral("/SHIPPERS.DBF");
        // Only the file name changes case; the folder part stays as it was. Two fields, NAME and
        // RATE, show that the file was still found.
        QCOMPARE(m_session->fieldDefs(QString(), upper).size(), 2);
    }

    void pathsThatNameNoTable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::addRow("relative") << "DBDEMOS/CUSTOMER.DB"
                                  << "A table without an alias is named by its full path: "
                                     "DBDEMOS/CUSTOMER.DB";
        QTest::addRow("no such folder") << "/no/such/folder/CUSTOMER.DB"
                                        << "Table does not exist: /no/such/folder/CUSTOMER.DB";
        // Here the folder exists and the expected message gives just the file name, while the
        // missing folder above is reported with the whole path.
        QTest::addRow("no such file") << m_demo + "/NOTHERE.DB"
                                      << "Table does not exist: NOTHERE.DB";
    }
    void pathsThatNameNoTable()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        try {
            m_session->fieldDefs(QString(), path);
            QFAIL("no error");
        } catch (const EngineError &e) {
            QCOMPARE(e.message(), message);
        }
        // Opening must refuse the same path too, but here only the exception type is checked, not
        // its text.
        QVERIFY_THROWS_EXCEPTION(EngineError, m_session->openTable(QString(), path));
    }

    // A model that holds a table found on disk (empty alias, full path) loads and is checked
    // against the file like any other.
    void modelWithATableFoundOnDisk()
    {
        QStringList lines;
        {
            ScriptedPrompt prompt;
            TDataModel model(prompt, m_session.get());
            TTableMem *t = model.AddTable(QString(), m_dbf);
            QVERIFY(t);
            QCOMPARE(t->Fields, (QStringList { "NAME", "RATE" }));
            // Index 1 is RATE, so the saved lines describe a table with NAME alone, while the file
            // still has both fields.
            t->removeField(1); // as if the file had gained a field since
            lines = WriteModel(model, QDateTime(QDate(2026, 12, 30), QTime(4, 5, 6)));
        }
        // A fresh prompt and model keep the first model's state out, so the messages compared
        // below come from this load alone.
        ScriptedPrompt prompt;
        TDataModel model(prompt, m_session.get());
        ReadModel(model, lines);
        QCOMPARE(model.Tables.size(), size_t(1));
        const TTableMem &t = *model.Tables[0];
        QCOMPARE(t.Alias, QString());
        QCOMPARE(t.Table, m_dbf);
        QCOMPARE(
            prompt.messages(), QStringList { "New fields detected and added in table , " + m_dbf });
        QCOMPARE(t.Fields, (QStringList { "NAME", "RATE" }));
    }
};

QTEST_GUILESS_MAIN(TestTablesOnDisk)
#include "tst_tablesondisk.moc"
