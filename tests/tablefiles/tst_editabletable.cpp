/*
 * Edits small Paradox and dBase tables through TEditableDataset and compares what the dataset
 * shows with what a separate reader finds in the file. Each table is written afresh, opened for
 * editing by one engine session, changed, and read back from disk. The tests cover posting,
 * cancelling, refused posts, two datasets on one table, navigation, and the storage demo's tables.
 * The session and the folder are shared by all tests, so initTestCase must set them up first.
 */
#include "base/editabledataset.h"
#include "engine/local/localconnection.h"
#include "scriptedprompt.h"
#include "tablefiles/dbase.h"
#include "tablefiles/paradox.h"
#include "tablefiles/tablechange.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes the same three records in either format and gives back the path. The expected texts in
// the tests rest on these values.
QString writePeople(const QString &dir, TableFormat format)
{
    // failedPostKeepsTheChange relies on the width of 12 for Name.
    const QList<TFieldDef> fields { { "Name", ftString, 12 }, { "Score", ftInteger, 0 },
        { "Notes", ftMemo, 0 } };
    // The memos cover a long text, a short one and NULL.
    const QList<QVariantList> rows { { "Ann", 1, QString(400, u'a') }, { "Bob", 2, "short" },
        { "Cy", 3, QVariant() } };
    if (format == TableFormat::Paradox) {
        const QString path = dir + u"/PEOPLE.DB";
        PxWriter w(path, fields);
        for (const QVariantList &r : rows)
            w.append(r);
        w.finish();
        return path;
    }
    const QString path = dir + u"/PEOPLE.DBF";
    DbfWriter w(path, fields);
    for (const QVariantList &r : rows)
        w.append(r);
    w.finish();
    return path;
}

// The records of the file as a reader of its own gives them.
QStringList onDisk(const QString &file)
{
    // Opens the file anew at each call, so the result owes nothing to what a dataset holds in
    // memory.
    auto reader = openTableFile(file);
    QStringList out;
    while (reader->next()) {
        QStringList row;
        for (int i = 0; i < reader->fields().size(); ++i) {
            const QVariant v = reader->value(i);
            const QString s = v.isNull() ? QStringLiteral("NULL") : v.toString();
            // Long texts shrink to three characters and their length: 400 times "a" becomes
            // "aaa~400". shown() must shorten in the same way, or the two lists could not be
            // compared.
            row << (s.size() > 20 ? s.left(3) + u'~' + QString::number(s.size()) : s);
        }
        out << row.join(u'|');
    }
    return out;
}

// The dataset's records from the first on, as the same text.
QStringList shown(TEditableDataset &d)
{
    QStringList out;
    // Moves the dataset and leaves it past its last record; callers that need a position must set
    // it again.
    for (d.first(); !d.eof(); d.next()) {
        QStringList row;
        for (int i = 0; i < d.fieldCount(); ++i) {
            const QVariant v = d.value(i);
            const QString s = v.isNull() ? QStringLiteral("NULL") : v.toString();
            row << (s.size() > 20 ? s.left(3) + u'~' + QString::number(s.size()) : s);
        }
        out << row.join(u'|');
    }
    return out;
}

} // namespace

// Most tests run once per table format. The session is handed m_prompt, and members are destroyed
// in reverse order, so the prompt and the folders declared before the session outlast it.
class TestEditableTable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;
    QString m_folder;

    // Deletes the folder and writes the table again, so each test starts from the three known
    // records. A second call pulls the file away from a dataset opened before; a second dataset on
    // the same table has to come from the session directly.
    std::unique_ptr<TEditableDataset> open(TableFormat format)
    {
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        const QString file = writePeople(m_folder, format);
        return m_session->openTableForEdit(QString(), file);
    }
    // The names must match those in writePeople.
    QString file(TableFormat format) const
    {
        return m_folder + (format == TableFormat::Paradox ? u"/PEOPLE.DB" : u"/PEOPLE.DBF");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The folder itself is made later, by open(); here its path just goes into the alias file.
        m_folder = m_dir.filePath(QStringLiteral("folder"));
        const QString catalog = m_dir.filePath(QStringLiteral("aliases.ini"));
        QFile f(catalog);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // FOLDER leads to the tables under test. LITE is a database alias, there to be refused by
        // tablesThatCannotBeEdited.
        f.write("[FOLDER]\nTYPE=STANDARD\nPATH=" + m_folder.toUtf8() + "\n[LITE]\nTYPE=SQLITE\n"
                "DATABASE=" + m_dir.filePath("lite.db").toUtf8() + "\n");
        // Closing flushes the buffered text before the session is given the path.
        f.close();
        m_session = std::make_unique<TEngineSession>(catalog, m_prompt);
        installLocalTables(*m_session);
    }

    // Shared by the tests that run for both formats. Its name ends in _data, so Qt Test does not
    // run it as a test. The enum travels as int, a type the data table knows already.
    void formats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addRow("Paradox") << int(TableFormat::Paradox);
        QTest::addRow("dBase") << int(TableFormat::DBase);
    }

    void insertEditCancelDelete_data() { formats_data(); }
    // One dataset goes through the whole life of a record, with handlers filling fields on insert
    // and before each post. The steps build on each other: the file's content after one is the
    // start of the next.
    void insertEditCancelDelete()
    {
        QFETCH(int, format);
        auto d = open(TableFormat(format));
        const QString path = file(TableFormat(format));
        int changes = 0;
        // Score comes from the insert, Notes from the post. So a record named Di reaches the file
        // as "Di|100|Di posted".
        d->onNewRecord = [](TEditableDataset &ds) { ds.setValue("Score", 100); };
        d->beforePost = [](TEditableDataset &ds) { ds.setValue("Notes", QString(ds.value(0).toString() + u" posted")); };
        d->afterChange = [&changes](TEditableDataset &) { ++changes; };
        QCOMPARE(d->recordCount(), 3);
        QCOMPARE(d->value(0), QVariant("Ann"));

        d->insert();
        QCOMPARE(d->state(), TEditableDataset::State::Insert);
        // A record being inserted has no number until it is posted; the value from onNewRecord is
        // there already.
        QCOMPARE(d->recordNumber(), -1);
        QCOMPARE(d->value(1).toInt(), 100);
        d->setValue("Name", "Di");
        d->post();
        QCOMPARE(d->state(), TEditableDataset::State::Browse);
        // Numbers count from 0, so the new record went after the three old ones and stays current.
        QCOMPARE(d->recordNumber(), 3);
        QCOMPARE(d->value(0), QVariant("Di"));
        QCOMPARE(onDisk(path),
            QStringList({ "Ann|1|aaa~400", "Bob|2|short", "Cy|3|NULL", "Di|100|Di posted" }));

        QVERIFY(d->moveTo(1));
        d->edit();
        d->setValue("Name", "Robert");
        QCOMPARE(d->value(0), QVariant("Robert"));
        d->cancel();
        QCOMPARE(d->value(0), QVariant("Bob"));

        d->edit();
        d->setValue(0, "Bobby");
        d->next(); // moving posts the change
        QCOMPARE(d->recordNumber(), 2);
        QCOMPARE(onDisk(path),
            QStringList({ "Ann|1|aaa~400", "Bobby|2|Bobby posted", "Cy|3|NULL", "Di|100|Di posted" }));

        // Cy, number 2, goes; Di moves up into the same number and becomes current.
        d->remove();
        QCOMPARE(d->recordCount(), 3);
        QCOMPARE(d->value(0), QVariant("Di"));
        d->last();
        d->remove();
        QCOMPARE(d->value(0), QVariant("Bobby")); // the last record is current again
        QCOMPARE(onDisk(path), QStringList({ "Ann|1|aaa~400", "Bobby|2|Bobby posted" }));
        QCOMPARE(shown(*d), onDisk(path));
        // The post of Di, the post made by next() and the two removals make four. The cancelled
        // edit does not count.
        QCOMPARE(changes, 4);
        // No staging folder may be left beside the table once the changes are through.
        QVERIFY(!QFileInfo::exists(TableChanges::stagingFolder(path)));
    }

    // A post the engine refuses raises its message; the change stays pending and the file as
    // it was, until it is cancelled or mended.
    void failedPostKeepsTheChange_data() { formats_data(); }
    void failedPostKeepsTheChange()
    {
        QFETCH(int, format);
        auto d = open(TableFormat(format));
        const QString path = file(TableFormat(format));
        const QStringList before = onDisk(path);
        d->edit();
        // 25 characters for a field of 12. setValue takes them; the refusal comes with post().
        d->setValue("Name", "a name longer than twelve");
        try {
            d->post();
            // Reached when post() raises nothing; QFAIL then leaves the test.
            QFAIL("posted");
        } catch (const EngineError &e) {
            QVERIFY2(e.message().contains(u"is longer than 12 characters"), qPrintable(e.message()));
        }
        QCOMPARE(d->state(), TEditableDataset::State::Edit);
        QCOMPARE(d->value(0), QVariant("a name longer than twelve"));
        QCOMPARE(onDisk(path), before);
        // The dataset is still in its Edit state, so the value can be mended and posted without a
        // second edit().
        d->setValue("Name", "Annie");
        d->post();
        QCOMPARE(onDisk(path).first(), QStringLiteral("Annie|1|aaa~400"));

        d->insert();
        // Text for an integer field is likewise refused at post(). Cancelling drops the pending
        // insert and returns to the record that was current before it.
        d->setValue("Score", "many");
        QVERIFY_THROWS_EXCEPTION(EngineError, d->post());
        d->cancel();
        QCOMPARE(d->state(), TEditableDataset::State::Browse);
        QCOMPARE(d->recordCount(), 3);
        QCOMPARE(d->value(0), QVariant("Annie"));

        // A handler that raises stops the post before anything is written.
        d->beforePost = [](TEditableDataset &) { throw EngineError("no posting now"); };
        d->edit();
        d->setValue("Score", 5);
        QVERIFY_THROWS_EXCEPTION(EngineError, d->post());
        QCOMPARE(onDisk(path).first(), QStringLiteral("Annie|1|aaa~400"));
    }

    // Two datasets on one table: an edit of a record the other has changed or deleted since
    // is refused, and nothing of it is written.
    void recordsChangedByAnother_data() { formats_data(); }
    // Dataset a keeps the records as it read them while b changes the file, once by an edit and
    // once by a removal.
    void recordsChangedByAnother()
    {
        QFETCH(int, format);
        auto a = open(TableFormat(format));
        // Opened through the alias, because open() would delete the table under a. For Paradox the
        // lower-case name also has to find PEOPLE.DB.
        auto b = m_session->openTableForEdit(QStringLiteral("FOLDER"),
            format == int(TableFormat::Paradox) ? QStringLiteral("people.db") : QStringLiteral("PEOPLE.DBF"));
        const QString path = file(TableFormat(format));
        b->edit();
        b->setValue("Score", 10);
        b->post();
        // a still holds Ann with Score 1, while the file has 10 since the post of b.
        a->edit();
        a->setValue("Name", "Anne");
        try {
            a->post();
            QFAIL("posted over another change");
        } catch (const EngineError &e) {
            QCOMPARE(e.message(), TableChange::changedRecordMessage());
        }
        // Removing is held to the same rule as posting: a record that is out of date is refused.
        // After refresh() a sees the new score.
        a->cancel();
        QVERIFY_THROWS_EXCEPTION(EngineError, a->remove());
        a->refresh();
        QCOMPARE(a->value(1).toInt(), 10);
        b->moveTo(1);
        b->remove(); // the record after moves up into its place
        // For a, record 1 is still Bob, but in the file Cy now stands there. Going by position
        // alone would write "Bo" over Cy.
        a->moveTo(1);
        a->edit();
        a->setValue("Name", "Bo");
        QVERIFY_THROWS_EXCEPTION(EngineError, a->post());
        QCOMPARE(onDisk(path), QStringList({ "Ann|10|aaa~400", "Cy|3|NULL" }));
    }

    void navigationAndLocate()
    {
        auto d = open(TableFormat::Paradox);
        QVERIFY(d->bof());
        // The third argument makes the search ignore case. Without it "BOB" is not found, and the
        // current record stays where it was.
        QVERIFY(d->locate("Name", "BOB", true));
        QCOMPARE(d->recordNumber(), 1);
        QVERIFY(!d->locate("Name", "BOB"));
        QCOMPARE(d->recordNumber(), 1);
        QVERIFY(d->locate("Score", 3));
        QCOMPARE(d->value(0), QVariant("Cy"));
        d->next();
        // Past the last record there is no current one: values read as NULL, and edit() and
        // setValue() raise an error. prior() goes back to the last record.
        QVERIFY(d->eof());
        QVERIFY(d->value(0).isNull());
        QVERIFY_THROWS_EXCEPTION(EngineError, d->edit());
        QVERIFY_THROWS_EXCEPTION(EngineError, d->setValue(0, "x"));
        QVERIFY_THROWS_EXCEPTION(EngineError, d->locate("Age", 3));
        d->prior();
        QCOMPARE(d->value(0), QVariant("Cy"));
        // The three records are numbered 0 to 2.
        QVERIFY(!d->moveTo(3));

        // Fields moved for a grid: values and changes follow the names.
        d->setFieldIndex(2, 0);
        QCOMPARE(d->field(0).def.name, QStringLiteral("Notes"));
        d->first();
        d->edit();
        // With Notes moved to the front, index 1 is Name. The file keeps its own field order, and
        // reopen() hands the moved order on.
        d->setValue(1, "Anna");
        d->post();
        QCOMPARE(onDisk(file(TableFormat::Paradox)).first(), QStringLiteral("Anna|1|aaa~400"));
        QCOMPARE(d->reopen()->field(0).def.name, QStringLiteral("Notes"));
    }

    void tablesThatCannotBeEdited()
    {
        // Three refusals, in this order: an alias for a database, a folder that does not exist,
        // and a table missing from a folder alias.
        QVERIFY_THROWS_EXCEPTION(EngineError,
            m_session->openTableForEdit(QStringLiteral("LITE"), QStringLiteral("T")));
        QVERIFY_THROWS_EXCEPTION(EngineError,
            m_session->openTableForEdit(QString(), m_dir.filePath("nowhere/X.DB")));
        QVERIFY_THROWS_EXCEPTION(EngineError,
            m_session->openTableForEdit(QStringLiteral("FOLDER"), QStringLiteral("NONE.DB")));
    }

    // The storage demo's tables as the build makes them, used as the demo uses them: a query
    // saved twice under one name is one record holding the second version.
    void storageTables()
    {
        const QString demo = QStringLiteral(VRZT_DEMO_DIR);
        // The test works on copies, so the demo's files stay as built. Each .db is copied with its
        // .mb, as the memo texts are kept outside the .db.
        QTemporaryDir dir;
        for (const QString name : { "VRZTMODELS.db", "VRZTMODELS.mb", "VRZTUserStorage.db",
                 "VRZTUserStorage.mb" })
            QVERIFY2(QFile::copy(QDir(demo).filePath(name), dir.filePath(name)), qPrintable(name));
        auto models = m_session->openTableForEdit(QString(), dir.filePath("VRZTMODELS.db"));
        QStringList fields;
        for (int i = 0; i < models->fieldCount(); ++i)
            fields << models->field(i).def.name + u':' + fieldTypeWord(models->field(i).def.type);
        QCOMPARE(fields,
            QStringList({ "ModelName:string", "ModelText:memo", "CreatedOn:date-time",
                "ModifiedOn:date-time" }));
        QCOMPARE(models->field(0).def.size, 40);
        const QDateTime added(QDate(2024, 3, 7), QTime(13, 45, 10));
        // As in an application, the creation time is set once on insert and the modification time
        // at each post.
        models->onNewRecord = [&](TEditableDataset &d) { d.setValue("CreatedOn", added); };
        models->beforePost = [&](TEditableDataset &d) { d.setValue("ModifiedOn", added.addSecs(60)); };
        const QString model = QStringLiteral("VRZT MODEL FILE V2\r\nline two\r\n");
        models->insert();
        models->setValue("ModelName", "simple1.DML");
        models->setValue("ModelText", model);
        models->post();
        QCOMPARE(models->value(models->fieldIndex("ModelText")), QVariant(model));
        QCOMPARE(models->value(models->fieldIndex("CreatedOn")).toDateTime(), added);

        auto queries = m_session->openTableForEdit(QString(), dir.filePath("VRZTUserStorage.db"));
        // Locating the name first is what keeps one record per query: a hit is edited, a miss
        // inserted.
        auto save = [&](const QString &name, const QString &text) {
            if (queries->locate("QueryName", name))
                queries->edit();
            else
                queries->insert();
            queries->setValue("QueryName", name);
            queries->setValue("ModelName", "simple1.DML");
            queries->setValue("Modeltext", model);
            queries->setValue("QueryText", text);
            queries->post();
        };
        // Three saves leave two records. The third finds Customers again and replaces a text of a
        // few characters with one of 5000.
        save("Customers", "first version");
        save("Orders", "other");
        save("Customers", QString(5000, u'2'));
        // A second dataset reads the result from the file instead of asking the one that wrote it.
        auto again = m_session->openTableForEdit(QString(), dir.filePath("VRZTUserStorage.db"));
        QCOMPARE(again->recordCount(), 2);
        QVERIFY(again->locate("QueryName", "Customers"));
        QCOMPARE(again->value(again->fieldIndex("QueryText")), QVariant(QString(5000, u'2')));
    }
};

QTEST_GUILESS_MAIN(TestEditableTable)
#include "tst_editabletable.moc"
