// The table destinations on a real engine session: a SQLite alias, a folder alias and table
// files named by their path.

#include "scriptedprompt.h"

#include "engine/local/opensession.h"
#include "export/tableexport.h"
#include "tablefiles/tablefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using ExportRules::Destination;

namespace {

// Compared letter by letter with what the export asks, so the space before the question mark
// counts.
const QString kReplace = QStringLiteral("Destination table exists, REPLACE IT ?");
// Customer Number and Customer Name share their first ten characters, so they clash when names are
// cut for dBase. The memo stays last so that mid(0, 3) can leave it out.
const QStringList kFields { QStringLiteral("Prénom"), QStringLiteral("Customer Number"),
    QStringLiteral("Customer Name"), QStringLiteral("Notes") };

class Monitor : public TransferMonitor
{
public:
    // Not owned. It points to the local frame of copy() and may be used only while that call runs.
    ExportFrame *frame = nullptr;
    bool abortAtFirstReport = false;
    QList<qint64> records;
    void engineReport(qint16, const QString &) override
    {
        if (abortAtFirstReport && frame)
            frame->requestAbort();
    }
    void statisticsUpdated(const TransferStats &s) override { records << s.current; }
};

} // namespace

// Tests exports from one source table, opened once in initTestCase() and shared by the test
// functions. copy() runs a whole export with a frame of its own; the tests then compare what the
// prompt was asked, what ExportResult says, and what is on disk or in the database when read back.
// init() renews prompt and monitor, but tables and files written earlier stay, so a new test needs
// table or file names that no other test uses.
class TestTableExport : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order: the dataset goes first, then the session, and the
    // folder with their files last. Keep that order when adding members.
    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    Monitor m_monitor;
    std::unique_ptr<TEngineSession> m_engine;
    std::unique_ptr<TDataset> m_people;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // An empty count box copies all three records, "1" just one. Errors are not caught here: an
    // ExportError from the checks or an EngineError from the copy reaches the calling test.
    ExportResult copy(const TableDestination &d, const QString &countBox = QString(),
        const QStringList &fields = kFields)
    {
        ExportFrame frame(m_prompt, &m_monitor);
        m_monitor.frame = &frame;
        return exportTable(frame, *m_engine, { m_people.get(), fields, countBox }, d);
    }

    // Reads the count back through the engine, independently of the export's own figure. The
    // opened table is a temporary that is gone on return, before a following copy replaces it.
    qint64 countOf(const QString &alias, const QString &table)
    {
        return m_engine->openTable(alias, table)->recordCount();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The FOLDER alias gives a relative path, which is resolved beside the catalogue;
        // probeKnowsTheKind() finds its files there.
        QVERIFY(QDir().mkpath(path(QStringLiteral("folder"))));
        QFile catalogue(path(QStringLiteral("aliases.ini")));
        QVERIFY(catalogue.open(QIODevice::WriteOnly));
        catalogue.write("[LITE]\nTYPE=SQLITE\nDATABASE=lite.db\nCREATE=TRUE\n\n"
                        "[FOLDER]\nTYPE=STANDARD\nPATH=folder\n");
        catalogue.close();
        m_engine = openEngineSession(catalogue.fileName(), m_prompt);
        m_engine->execSql(QStringLiteral("LITE"),
            { QStringLiteral("CREATE TABLE people (\"Prénom\" VARCHAR(20), \"Customer Number\" "
                             "INTEGER, \"Customer Name\" VARCHAR(30), \"Notes\" CLOB)") });
        // Three records, the figure behind written == 3 and "0 of 3". They bring accents, a
        // doubled quote that stands for O'Hara's apostrophe, and NULL in both a text and a memo
        // column.
        m_engine->execSql(QStringLiteral("LITE"),
            { QStringLiteral("INSERT INTO people VALUES ('Zoé', 1, 'Café Müller', 'long'), "
                             "('Ann', 2, 'O''Hara', NULL), ('Bo', 3, NULL, 'x')") });
        m_people = m_engine->openTable(QStringLiteral("LITE"), QStringLiteral("people"));
    }

    // Qt Test calls this before each test function and again for each data row, so the abort flag
    // of one test does not reach the next.
    void init()
    {
        m_prompt.reset();
        m_monitor = Monitor();
    }

    void checksInTheirOrder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("physical");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message"); // empty: the checks pass
        const int dbase = int(Destination::DBase);
        const int paradox = int(Destination::Paradox);
        const int sql = int(Destination::SqlDatabase);
        // Alias and table are both empty here, so the message tells which check comes first.
        QTest::addRow("SQL: the alias is missed before the table")
            << sql << "" << "" << "" << "You must select an Alias !";
        QTest::addRow("SQL: no table") << sql << "" << "LITE" << "" << "Table name is undefined !";
        QTest::addRow("SQL: a folder alias")
            << sql << "" << "FOLDER" << "T" << "Selected Alias is Local, not SQL based !";
        QTest::addRow("SQL: passes") << sql << "" << "LITE" << "T" << "";
        QTest::addRow("dBase by alias: no table")
            << dbase << "" << "FOLDER" << "" << "Table name is undefined !";
        QTest::addRow("dBase: an SQL alias")
            << dbase << "" << "LITE" << "T"
            << "Selected destination Alias is not a LOCAL database !";
        QTest::addRow("Paradox: no alias")
            << paradox << "" << "" << "T" << "Selected destination Alias is not a LOCAL database !";
        // An SQL alias and an empty table name would each fail a dBase destination, but a physical
        // file name takes the place of both.
        QTest::addRow("dBase: a file name makes the alias checks void")
            << dbase << "/tmp/x.dbf" << "LITE" << "" << "";
    }
    void checksInTheirOrder()
    {
        QFETCH(int, type);
        QFETCH(QString, physical);
        QFETCH(QString, alias);
        QFETCH(QString, table);
        QFETCH(QString, message);
        const TableDestination d { Destination(type), physical, alias, table, QString() };
        try {
            const TCopyRequest r
                = tableCopyRequest(*m_engine, { m_people.get(), kFields, QString() }, d);
            // Reached when no check threw, which is wrong for a row that expects a message. A row
            // that expects none fails in the handler below if an error comes.
            QVERIFY2(message.isEmpty(), "the checks passed");
            // With a physical file the database stays empty and the whole path travels as the
            // table name.
            QCOMPARE(r.database, physical.isEmpty() ? alias : QString());
            QCOMPARE(r.tableName, physical.isEmpty() ? table : physical);
        } catch (const ExportError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void dbaseFileWithCleanedNames()
    {
        const QString file = path(QStringLiteral("people.dbf"));
        m_people->first();
        m_people->next(); // where a grid showing the dataset stands
        const ExportResult r = copy({ Destination::DBase, file, QString(), QString(), QString() });
        QVERIFY(r.complete());
        QCOMPARE(m_people->value(0).toString(), QStringLiteral("Ann")); // still there
        QCOMPARE(r.written, 3);
        QCOMPARE(m_prompt.messages(),
            QStringList { QStringLiteral("Transfer complete.\rRead statistics and click Ok...") });
        QVERIFY(m_prompt.calls.size() == 1); // nothing was there to replace
        QCOMPARE(m_monitor.records.last(), 3); // from the engine's "Records copied: 3"
        std::unique_ptr<TableReader> dbf = openTableFile(file);
        QStringList names;
        for (const TFieldDef &f : dbf->fields())
            names << f.name;
        // Names are upper-cased, lose their accents and are cut to ten characters. Customer Number
        // gives CUSTOMER_N; Customer Name would give the same, so its last character becomes a
        // digit: CUSTOMER_1.
        QCOMPARE(names, QStringList({ "PRENOM", "CUSTOMER_N", "CUSTOMER_1", "NOTES" }));
        QVERIFY(dbf->next());
        QCOMPARE(dbf->value(0).toString(), QStringLiteral("Zoé"));
        QCOMPARE(dbf->value(2).toString(), QStringLiteral("Café Müller"));
        QCOMPARE(dbf->value(3).toString(), QStringLiteral("long"));
    }

    void existenceProbeAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("table");
        QTest::addRow("Paradox in a folder alias") << int(Destination::Paradox) << "FOLDER" << "P1";
        QTest::addRow("dBase in a folder alias") << int(Destination::DBase) << "FOLDER" << "D1";
        QTest::addRow("SQL table") << int(Destination::SqlDatabase) << "LITE" << "S1";
    }
    void existenceProbeAsksBeforeReplacing()
    {
        QFETCH(int, type);
        QFETCH(QString, alias);
        QFETCH(QString, table);
        const TableDestination d { Destination(type), QString(), alias, table, QString() };
        // countOf() needs the stored name: a table in a folder alias is a file with the suffix of
        // its kind, while an SQL table has none.
        const QString stored = type == int(Destination::Paradox) ? table + u".DB"
            : type == int(Destination::DBase)                      ? table + u".DBF"
                                                                   : table;
        // Copying a single record first makes the later counts readable: 1 means the old table is
        // intact, 3 that it was replaced, and 4 would mean that records were appended.
        QVERIFY(copy(d, QStringLiteral("1")).complete());
        QCOMPARE(countOf(alias, stored), 1);
        QVERIFY(!m_prompt.texts().contains(kReplace));

        m_prompt.reset();
        QCOMPARE(copy(d).outcome, ExportResult::Outcome::Refused); // No is the default
        QCOMPARE(m_prompt.texts(), QStringList { kReplace });
        QCOMPARE(m_prompt.calls.first().title, QStringLiteral("Warning !"));
        QCOMPARE(countOf(alias, stored), 1);

        m_prompt.reset();
        m_prompt.buttons << TPrompt::Yes;
        QVERIFY(copy(d).complete());
        QCOMPARE(countOf(alias, stored), 3);
    }

    void probeKnowsTheKind()
    {
        // A Paradox table of that name is no dBase table: nothing to ask.
        const TableDestination paradox { Destination::Paradox, QString(), QStringLiteral("FOLDER"),
            QStringLiteral("K"), QString() };
        QVERIFY(copy(paradox).complete());
        m_prompt.reset();
        TableDestination dbase = paradox;
        dbase.type = Destination::DBase;
        QVERIFY(copy(dbase).complete());
        QVERIFY(!m_prompt.texts().contains(kReplace));
        QVERIFY(QFile::exists(path(QStringLiteral("folder/K.DB"))));
        QVERIFY(QFile::exists(path(QStringLiteral("folder/K.DBF"))));
    }

    void paradoxLevel_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("version"); // the header's file version byte
        QTest::addRow("3") << "3" << 4;
        QTest::addRow("4") << "4" << 9;
        QTest::addRow("5") << "5" << 11;
        QTest::addRow("7") << "7" << 12;
    }
    void paradoxLevel()
    {
        QFETCH(QString, level);
        QFETCH(int, version);
        const QString file = path(QStringLiteral("level%1.db").arg(level));
        // Level 3 has no memo fields.
        QVERIFY(copy({ Destination::Paradox, file, QString(), QString(), level }, QString(),
            kFields.mid(0, 3))
                    .complete());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file needs at least 58 bytes for offset 0x39 to exist. The cast to quint8 keeps a
        // high byte from turning negative where char is signed.
        QCOMPARE(int(quint8(f.readAll().at(0x39))), version);
    }

    void abortKeepsNothing()
    {
        m_monitor.abortAtFirstReport = true;
        m_prompt.buttons << TPrompt::Yes;
        const QString file = path(QStringLiteral("aborted.dbf"));
        const ExportResult r = copy({ Destination::DBase, file, QString(), QString(), QString() });
        QCOMPARE(r.outcome, ExportResult::Outcome::Aborted);
        QVERIFY(!QFile::exists(file));
        // The question comes before the closing message. The count is 0 because the abort is
        // requested from an engine report, before a record has been counted.
        QCOMPARE(m_prompt.texts(),
            QStringList({ QStringLiteral("DO YOU REALLY WANT TO ABORT CURRENT TRANSFER?"),
                QStringLiteral("Transfer aborted after 0 of 3 records.\rNothing was kept: the "
                               "destination table is as it was.\rRead statistics and click "
                               "Ok...") }));
    }

    void failureShowsTheEndFirst()
    {
        // Level 3 Paradox tables have no memo fields: the copy fails in the engine.
        const QString file = path(QStringLiteral("bad.db"));
        try {
            copy({ Destination::Paradox, file, QString(), QString(), QStringLiteral("3") });
            QFAIL("the copy succeeded");
        } catch (const EngineError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        // The engine's error goes on to the caller, yet the closing message has been shown by
        // then, and just once.
        QCOMPARE(m_prompt.messages().size(), 1);
        QVERIFY(m_prompt.messages().first().startsWith(
            QStringLiteral("Transfer stopped by an error after")));
        QVERIFY(!QFile::exists(file));
        // The dataset outlives the failed export and serves other tests, so its controls must be
        // enabled again on this path too.
        QVERIFY(!m_people->controlsDisabled());
    }
};

// Creates an application object without a GUI, so nothing here may build a widget.
QTEST_GUILESS_MAIN(TestTableExport)
#include "tst_tableexport.moc"
