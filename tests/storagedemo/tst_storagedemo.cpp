/*
 * Exercises the storage demo by calling its windows' handlers directly, then checks the records,
 * prompts and window fields that result. Apart from the case of missing tables, tests get their
 * demo from makeDemo, which lays out fresh tables, empties the scripted queues and logs, and
 * routes modal windows and builder runs to lambdas of the test object. A test queues the answers a
 * handler will ask for, calls the handler, and compares the dataset, the logs or a second reader
 * of the table file. The session and the temporary folder last for the whole run, while a demo
 * lives within one test.
 */
#include "base/textlist.h"
#include "engine/local/localconnection.h"
#include "engine/session.h"
#include "storagedemo/fstoredm3.h"
#include "storagedemo/fstoremain.h"
#include "modeler/vrztcomp.h"
#include "querymodel/modelfile.h"
#include "querymodel/queryfile.h"
#include "scriptedprompt.h"
#include "storagedemo/storagedemo.h"
#include "support/langserver.h"
#include "thirdparty.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The build passes this folder in as a macro. Its simple1.DML and simple1.QRY serve both as input
// of the tests and as the source of the expected lines.
const QString kModels = QStringLiteral(VRZT_DEMO_MODELS);

// One call of env.execute. The component's preloaded lists are copied at the moment of the call,
// because the demo empties them afterwards and a later look would find nothing.
struct Run
{
    QStringList model;
    QStringList query;
};

} // namespace

// Qt Test runs the private slots on one object, with initTestCase before the others, so the
// members carry over from test to test until makeDemo resets them. m_session is declared after
// m_dir and m_prompt and is therefore destroyed before both: it was given a reference to the
// prompt and the path of a catalog inside the folder.
class TestStorageDemo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Stands in for the user: files, inputs and buttons are queues of coming answers, and calls
    // records what was asked. An answer has to be queued before the handler that asks for it is
    // called.
    ScriptedPrompt m_prompt;
    std::unique_ptr<TEngineSession> m_session;
    // What each modal window and each run answers and saw.
    QQueue<int> m_answers;
    // Object names of the modal windows in the order they were asked for, whether the answer was
    // OK or Cancel.
    QStringList m_shown;
    QList<Run> m_runs;

    // The path is the same for each demo, so making a new one replaces the tables of the one
    // before.
    QString folder() const { return m_dir.filePath(QStringLiteral("program")); }

    // A demo over fresh copies of the tables the build makes.
    std::unique_ptr<TStorageDemo> makeDemo(bool realBuilder = false)
    {
        // The old folder has to go first: QFile::copy does not overwrite an existing file, so
        // tables left by an earlier test would make the copy fail and makeDemo return null.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        const QDir demo(QStringLiteral(VRZT_DEMO_DIR));
        for (const QString &name : demo.entryList({ "VRZT*" }, QDir::Files)) {
            if (!QFile::copy(demo.filePath(name), QDir(folder()).filePath(name)))
                return nullptr;
        }
        // Answers that an earlier test queued and did not use would otherwise be taken by this
        // demo, and old log entries would upset the counts.
        m_prompt.reset();
        m_answers.clear();
        m_shown.clear();
        m_runs.clear();
        // The session and the prompt are handed over as plain pointers and both lambdas capture
        // this, so a demo must not outlive the test object. The tests hold it in a local variable.
        TStorageEnvironment env;
        env.modeler.prompt = &m_prompt;
        env.modeler.engine = m_session.get();
        env.modeler.folders = ProfileFolders { m_dir.path(), m_dir.path(), true };
        env.modeler.programDir = folder();
        env.folder = folder();
        // The dialog is not executed, so no test blocks on it. An empty queue counts as Cancel; a
        // test that wants OK queues one QDialog::Accepted for each window it expects.
        env.showModal = [this](QDialog &d) {
            m_shown << d.objectName();
            return m_answers.isEmpty() ? int(QDialog::Rejected) : m_answers.dequeue();
        };
        // The lists are logged before the builder starts, so a run is recorded with realBuilder or
        // without it. Without it the component is not executed at all and no builder window
        // appears.
        env.execute = [this, realBuilder](TVRZT &c) {
            m_runs.append({ c.PreloadedTStringsModel, c.PreloadedTStringsQuery });
            if (realBuilder) {
                // Modeless, so that the test drives the builder's window.
                c.ModalRun = false;
                c.Execute();
            }
        };
        return std::make_unique<TStorageDemo>(env);
    }

    // Read from disk at each call, so an expected value cannot have been changed by the demo or by
    // an earlier step of a test.
    static QStringList modelFile() { return TextList::loadFromFile(kModels + u"/simple1.DML").lines(); }
    static QStringList queryFile() { return TextList::loadFromFile(kModels + u"/simple1.QRY").lines(); }

private Q_SLOTS:
    // The session is given an empty catalog file, so it starts without aliases, and the tests
    // address tables by full path instead. The local tables are installed here because makeDemo
    // passes this session on to each demo, which opens its tables while it is being made.
    void initTestCase()
    {
        const QString catalog = m_dir.filePath(QStringLiteral("aliases.ini"));
        QFile f(catalog);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        m_session = std::make_unique<TEngineSession>(catalog, m_prompt);
        installLocalTables(*m_session);
    }

    // The data module has to come first, ahead of the windows that show its tables. The rest
    // checks the settings of the main window's component before any handler has run.
    void dataModuleFirstThenWindows()
    {
        auto demo = makeDemo();
        QVERIFY(demo);
        QCOMPARE(demo->creationOrder(),
            QStringList({ "DataModule3", "FStore2", "FStore4", "FStore5", "FStore6", "FStoreMain" }));
        TFStoreMain &w = demo->main();
        QCOMPARE(w.windowTitle(), QStringLiteral("Database Stored Models and Queries"));
        QCOMPARE(w.VRZT1->MainMode, ztmm_user);
        QCOMPARE(w.VRZT1->WindowState, Qt::WindowMaximized);
        QVERIFY(!w.VRZT1->ConfirmOnExit);
        QCOMPARE(w.VRZT1->ZTIniFileName, QStringLiteral("DATAMODELER.INI"));
        QVERIFY(w.VRZT1->OnLoadModel && w.VRZT1->OnLoadQuery && w.VRZT1->OnSaveQuery);
        QCOMPARE(w.Button1->toolTip(), QStringLiteral("User mode\r\nDatabase managing is transparent"));
        // No answer is queued, so the showModal lambda returns Rejected, and open() is expected to
        // hand that result back after asking for the main window alone.
        QCOMPARE(demo->open(), int(QDialog::Rejected));
        QCOMPARE(m_shown, QStringList({ "FStoreMain" }));
    }

    // The environment is built by hand, because makeDemo would copy the tables whose absence is
    // the point here. The folder itself exists and is empty.
    void missingTablesFailWithTheEnginesMessage()
    {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        TStorageEnvironment env;
        env.modeler.prompt = &m_prompt;
        env.modeler.engine = m_session.get();
        env.folder = folder();
        // QFAIL returns from the test when the constructor succeeds. An exception of another type
        // is not caught here and so fails the test too.
        try {
            TStorageDemo demo(env);
            QFAIL("made without its tables");
        } catch (const EngineError &e) {
            QVERIFY2(e.message().contains(u"VRZTMODELS"), qPrintable(e.message()));
        }
    }

    // The window is not shown in this test, so isVisible() would be false for its children in both
    // states. isHidden() tells whether a button or label was itself hidden, which is what the two
    // speed buttons switch.
    void heightShowsTheDeveloperPart()
    {
        auto demo = makeDemo();
        TFStoreMain &w = demo->main();
        QCOMPARE(w.height(), 99);
        QVERIFY(!w.SpeedButton1->isHidden());
        QVERIFY(!w.Label2->isHidden());
        w.SpeedButton1->click();
        QCOMPARE(w.height(), 396);
        QVERIFY(w.SpeedButton1->isHidden());
        QVERIFY(w.Label2->isHidden());
        QVERIFY(!w.SpeedButton2->isHidden());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Each change of height centres the window vertically again. On a screen 1080 high the top
        // goes to (1080 - 396) / 2 = 342 when tall and to (1080 - 99) / 2 = 490, rounded down,
        // when low.
        QCOMPARE(w.y(), (screen.height() - 396) / 2);
        w.SpeedButton2->click();
        QCOMPARE(w.height(), 99);
        QVERIFY(!w.SpeedButton1->isHidden());
        QCOMPARE(w.y(), (screen.height() - 99) / 2);
    }

    // A model file added twice is two records of its name, each with the file's lines and
    // both dates; a file that cannot be read adds nothing and says why.
    void addModel()
    {
        auto demo = makeDemo();
        TFStoreMain &w = demo->main();
        TEditableDataset &t = demo->dataModule().Tblmodels();
        // Taken one second early, so that a stored time that has lost its fraction of a second
        // still does not compare as earlier.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // One entry is the answer to one file dialog and is itself a list of paths, so two clicks
        // need two entries.
        m_prompt.files.enqueue({ kModels + u"/simple1.DML" });
        m_prompt.files.enqueue({ kModels + u"/simple1.DML" });
        w.Button2Click();
        w.Button2Click();
        QCOMPARE(m_prompt.calls.first().title, QStringLiteral("Choose a model to add"));
        QCOMPARE(t.recordCount(), 2);
        for (qint64 r = 0; r < 2; ++r) {
            QVERIFY(t.moveTo(r));
            QCOMPARE(TFstoreDM3::text(t, "ModelName"), QStringLiteral("simple1.DML"));
            QCOMPARE(TFstoreDM3::lines(t, "ModelText"), modelFile());
            QVERIFY(t.value(t.fieldIndex("CreatedOn")).toDateTime() >= before);
            QVERIFY(t.value(t.fieldIndex("ModifiedOn")).toDateTime() >= before);
        }
        QCOMPARE(w.DBGrid1->model()->rowCount(), 2);

        // The unreadable file must leave the dataset in Browse with its two records. A state other
        // than Browse would mean that a half-made record was still pending.
        m_prompt.files.enqueue({ m_dir.filePath("absent.DML") });
        w.Button2Click();
        QCOMPARE(m_prompt.messages().size(), 1);
        QCOMPARE(t.recordCount(), 2);
        QCOMPARE(t.state(), TEditableDataset::State::Browse);

        // What the engine wrote, read by a reader of its own.
        auto again = m_session->openTableForEdit(QString(), QDir(folder()).filePath("VRZTMODELS.db"));
        // The demo's own dataset is still open at this point. The count and the text are taken
        // from a second dataset on the same file, so they show that the records were written and
        // not just held in memory.
        QCOMPARE(again->recordCount(), 2);
        QCOMPARE(TFstoreDM3::lines(*again, "ModelText"), modelFile());
    }

    // Saving twice under one name keeps one record with the second version; Cancel saves
    // nothing; a failed post is cancelled and its message shown.
    void saveQuery()
    {
        auto demo = makeDemo();
        TFStoreMain &w = demo->main();
        TEditableDataset &t = demo->dataModule().TblUserStorage();
        const QStringList model = modelFile();
        QStringList second = queryFile();
        // One added line makes the second version differ from the first, so the comparison below
        // can tell which of them was kept.
        second.append(QStringLiteral("second"));
        m_prompt.inputs.enqueue(QStringLiteral("Customers"));
        // "Given" is just the text the question starts with. The scripted answer "Customers" is
        // the name the record gets, as locate shows further down.
        w.VRZT1SaveQuery(w.VRZT1, model, "simple1.DML", queryFile(), "Given");
        QCOMPARE(m_prompt.calls.last().title, QStringLiteral("Save Query"));
        QCOMPARE(m_prompt.calls.last().text, QStringLiteral("Input the Query name:"));
        QCOMPARE(m_prompt.calls.last().initial, QStringLiteral("Given"));
        m_prompt.inputs.enqueue(QStringLiteral("Orders"));
        w.VRZT1SaveQuery(w.VRZT1, model, "simple1.DML", queryFile(), "Orders");
        // The same name comes back with another model name and another query text. The record has
        // to be replaced in all its fields, so the table ends with two records and not three.
        m_prompt.inputs.enqueue(QStringLiteral("Customers"));
        w.VRZT1SaveQuery(w.VRZT1, model, "other.DML", second, "Customers");
        // An empty optional is the Cancel of the name question, as opposed to an empty name.
        m_prompt.inputs.enqueue(std::nullopt);
        w.VRZT1SaveQuery(w.VRZT1, model, "simple1.DML", queryFile(), "Cancelled");
        QVERIFY(m_prompt.messages().isEmpty());

        auto again = m_session->openTableForEdit(QString(), QDir(folder()).filePath("VRZTUserStorage.db"));
        QCOMPARE(again->recordCount(), 2);
        QVERIFY(again->locate("QueryName", QStringLiteral("Customers")));
        QCOMPARE(TFstoreDM3::lines(*again, "QueryText"), second);
        QCOMPARE(TFstoreDM3::text(*again, "ModelName"), QStringLiteral("other.DML"));
        QCOMPARE(TFstoreDM3::lines(*again, "Modeltext"), model);

        // Another reader of Paradox files finds the two records (it cannot read memo files).
#ifndef VRZT_PXDUMP
        VRZT_REQUIRE_READER(false, "pxlib (pxlib-dev)");
#else
        // The dump program prints one line for the fields and one for each record, hence three
        // lines for two records. Its error output becomes the failure text if it exits with
        // another code than 0.
        QProcess px;
        px.start(QStringLiteral(VRZT_PXDUMP), { QDir(folder()).filePath("VRZTUserStorage.db") });
        QVERIFY(px.waitForFinished(30000));
        QVERIFY2(px.exitCode() == 0, px.readAllStandardError().constData());
        const QStringList lines = QString::fromLatin1(px.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("QueryName:1:40|ModelName:1:40|Modeltext:12:20|QueryText:12:20"));
        // Text fields are printed as the hex of their bytes, so "Orders" appears as 4f7264657273.
        // Memo fields appear just as BLOB, which is why their contents were compared through the
        // engine above.
        QCOMPARE(lines.mid(1), QStringList({
            QString::fromLatin1(QByteArray("Customers").toHex()) + u'|' + QString::fromLatin1(QByteArray("other.DML").toHex()) + u"|BLOB|BLOB",
            QString::fromLatin1(QByteArray("Orders").toHex()) + u'|' + QString::fromLatin1(QByteArray("simple1.DML").toHex()) + u"|BLOB|BLOB" }));
#endif

        // A name longer than the field: the post fails, and so with the table gone.
        m_prompt.inputs.enqueue(QString(41, u'n'));
        w.VRZT1SaveQuery(w.VRZT1, model, "simple1.DML", queryFile(), "Long");
        QCOMPARE(m_prompt.messages().size(), 1);
        QVERIFY2(m_prompt.messages().first().contains(u"40"), qPrintable(m_prompt.messages().first()));
        // Browse shows that the refused record was cancelled. Had it stayed pending, the next save
        // would start from a dataset still in the middle of an insertion or edit.
        QCOMPARE(t.state(), TEditableDataset::State::Browse);
        QCOMPARE(t.recordCount(), 2);
        // The table gone from under the demo: the post fails.
        QVERIFY(QFile::remove(QDir(folder()).filePath("VRZTUserStorage.db")));
        m_prompt.inputs.enqueue(QStringLiteral("Lost"));
        w.VRZT1SaveQuery(w.VRZT1, model, "simple1.DML", queryFile(), "Lost");
        // The messages add up over the test: one for the long name and one for the missing file.
        // The count of records is still 2, because the demo's dataset keeps what it had before the
        // failed post.
        QCOMPARE(m_prompt.messages().size(), 2);
        QCOMPARE(t.state(), TEditableDataset::State::Browse);
        QCOMPARE(t.recordCount(), 2);
    }

    // The load events: OK gives the chosen record's texts, the query with the model stored
    // beside it; Cancel changes nothing.
    void loadEvents()
    {
        auto demo = makeDemo();
        TFStoreMain &w = demo->main();
        m_prompt.files.enqueue({ kModels + u"/simple1.DML" });
        w.Button2Click();
        // The model stored beside the query gets an extra line, so it differs from the one in the
        // models table and the check after loading can tell which copy came back.
        QStringList stored = modelFile();
        stored.append(QStringLiteral("beside the query"));
        m_prompt.inputs.enqueue(QStringLiteral("Q1"));
        w.VRZT1SaveQuery(w.VRZT1, stored, "mine.DML", queryFile(), "Q1");

        QStringList model { "unchanged" };
        QString modelName = "name";
        // Nothing is queued, so the window answers Cancel and both variables, passed by reference,
        // must keep their values. The second call, with an Accepted queued, fills the same
        // variables.
        w.VRZT1LoadModel(w.VRZT1, model, modelName);
        QCOMPARE(model, QStringList({ "unchanged" }));
        QCOMPARE(modelName, QStringLiteral("name"));
        m_answers.enqueue(QDialog::Accepted);
        w.VRZT1LoadModel(w.VRZT1, model, modelName);
        QCOMPARE(model, modelFile());
        QCOMPARE(modelName, QStringLiteral("simple1.DML"));

        QStringList query { "q" };
        QString queryName = "qn";
        // Starts as true, because the handler is expected to set it to false on OK. Starting from
        // false, the check could not tell a handler that left it alone.
        bool check = true;
        model = { "m" };
        modelName = "mn";
        w.VRZT1LoadQuery(w.VRZT1, query, queryName, check, model, modelName);
        QCOMPARE(query, QStringList({ "q" }));
        QVERIFY(check);
        QCOMPARE(model, QStringList({ "m" }));
        m_answers.enqueue(QDialog::Accepted);
        w.VRZT1LoadQuery(w.VRZT1, query, queryName, check, model, modelName);
        QCOMPARE(query, queryFile());
        QCOMPARE(queryName, QStringLiteral("Q1"));
        QVERIFY(!check);
        QCOMPARE(model, stored);
        QCOMPARE(modelName, QStringLiteral("mine.DML"));
        // Cancelled windows count as well, so each of the two load events appears twice.
        QCOMPARE(m_shown, QStringList({ "FStore4", "FStore4", "FStore5", "FStore5" }));

        // The component's events are these handlers.
        m_answers.enqueue(QDialog::Accepted);
        // Emptied first, since it still holds the lines of the direct call and would match even if
        // the event did nothing.
        query.clear();
        w.VRZT1->OnLoadQuery(w.VRZT1, query, queryName, check, model, modelName);
        QCOMPARE(query, queryFile());
        m_prompt.inputs.enqueue(QStringLiteral("Q2"));
        // Saves what the load event has just returned under a second name, so the user table grows
        // from one record to two.
        w.VRZT1->OnSaveQuery(w.VRZT1, model, modelName, query, queryName);
        QCOMPARE(demo->dataModule().TblUserStorage().recordCount(), 2);
    }

    // A double click runs the builder on the stored texts and empties the lists afterwards.
    void doubleClicksRunTheBuilder()
    {
        auto demo = makeDemo();
        TFStoreMain &w = demo->main();
        w.DBGrid1DblClick(); // no model yet
        QVERIFY(m_runs.isEmpty());
        m_prompt.files.enqueue({ kModels + u"/simple1.DML" });
        w.Button2Click();
        QStringList stored = modelFile();
        stored.append(QStringLiteral("beside the query"));
        m_prompt.inputs.enqueue(QStringLiteral("Q1"));
        w.VRZT1SaveQuery(w.VRZT1, stored, "mine.DML", queryFile(), "Q1");

        // The first grid passes the model alone. The second passes the query with the model of its
        // own record, so the second run has to show the line "beside the query" that the models
        // table does not hold.
        w.DBGrid1DblClick();
        w.DBGrid2DblClick();
        QCOMPARE(m_runs.size(), 2);
        QCOMPARE(m_runs[0].model, modelFile());
        QVERIFY(m_runs[0].query.isEmpty());
        QCOMPARE(m_runs[1].model, stored);
        QCOMPARE(m_runs[1].query, queryFile());
        // The logged runs are copies and keep their lines, while the component itself must be
        // empty again. Otherwise the next start of the builder would open on texts left from this
        // one.
        QVERIFY(w.VRZT1->PreloadedTStringsModel.isEmpty());
        QVERIFY(w.VRZT1->PreloadedTStringsQuery.isEmpty());
        w.Button1Click();
        QCOMPARE(m_runs.size(), 3);
    }

    // The real builder in user mode: its open, save and load commands reach the tables through
    // the events, and a stored query reopens with its own stored model.
    void builderStoresAndReloads()
    {
        // With true the execute lambda starts the component modeless, so Button1Click returns with
        // the window open and the test can call the builder's commands itself.
        auto demo = makeDemo(true);
        TFStoreMain &w = demo->main();
        m_prompt.files.enqueue({ kModels + u"/simple1.DML" });
        w.Button2Click();
        w.Button1Click();
        // A QPointer turns null when its object is deleted, which the end of the test relies on to
        // see that the window is gone.
        QPointer<TFDataModeler> builder = w.VRZT1->window();
        QVERIFY(builder);
        QCOMPARE(builder->model().Mode, ztmm_user);
        m_answers.enqueue(QDialog::Accepted);
        builder->openModel();
        QCOMPARE(m_shown, QStringList({ "FStore4" }));
        QCOMPARE(builder->model().ModelFileName, QStringLiteral("simple1.DML"));
        // Read straight from the file, without the demo or the tables, as a measure for the model
        // that the builder got through the load event.
        TDataModel reference(m_prompt);
        ReadModel(reference, modelFile(), QStringLiteral("simple1.DML"));
        QCOMPARE(builder->model().Tables.size(), reference.Tables.size());
        // Puts a query into the builder's model without going through a load event, so there is
        // something to save. The column count guards against comparing two empty queries later.
        QVERIFY(ReadQuery(builder->model(), queryFile(), false));
        QVERIFY(builder->model().Query.columnCount() > 0);
        // Compared with one date, which the query file holds.
        const QDateTime when(QDate(2024, 1, 1), QTime(12, 0));
        const QStringList query = WriteQuery(builder->model(), when);

        m_prompt.inputs.enqueue(QStringLiteral("Mine"));
        builder->saveQuery();
        // Loading it back through the builder: the stored model comes with it, not the one
        // of the models table.
        TEditableDataset &models = demo->dataModule().Tblmodels();
        // Replaces the text in the models table with a bare version line. If loadQuery took its
        // model from there, the number of tables would no longer match the reference.
        models.edit();
        models.setValue("ModelText", QStringLiteral("V 2.02a\r\n"));
        models.post();
        // What is found in the model after loadQuery must come from the load, so the state left by
        // the save is cleared first.
        builder->model().Clear();
        m_answers.enqueue(QDialog::Accepted);
        builder->loadQuery();
        QCOMPARE(m_shown, QStringList({ "FStore4", "FStore5" }));
        QCOMPARE(builder->model().Tables.size(), reference.Tables.size());
        QCOMPARE(builder->model().Query.QueryFileName, QStringLiteral("Mine"));
        QCOMPARE(WriteQuery(builder->model(), when), query);
        builder->close();
        // Deferred deletions are normally carried out by the event loop, which this test does not
        // run. Sending them by hand lets the closed window be deleted now, so that the next line
        // can check it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!builder);
        TEditableDataset &user = demo->dataModule().TblUserStorage();
        QCOMPARE(user.recordCount(), 1);
        QCOMPARE(TFstoreDM3::text(user, "ModelName"), QStringLiteral("simple1.DML"));
        // A second check without the builder: the model and query are rebuilt from the fields of
        // the stored record. The model's name lives in a field of its own, so it is set by hand
        // before the query is read and written again.
        TDataModel stored(m_prompt);
        ReadModel(stored, TFstoreDM3::lines(user, "Modeltext"));
        stored.ModelFileName = TFstoreDM3::text(user, "ModelName");
        QVERIFY(ReadQuery(stored, TFstoreDM3::lines(user, "QueryText"), false));
        QCOMPARE(WriteQuery(stored, when), query);

        QVERIFY(m_prompt.messages().isEmpty());
    }

    // A double click on a stored query opens the builder on the model stored beside it, even
    // when the models table holds another version of that model.
    void doubleClickedQueryOpensWithItsModel()
    {
        auto demo = makeDemo(true);
        TFStoreMain &w = demo->main();
        TDataModel reference(m_prompt);
        ReadModel(reference, modelFile(), QStringLiteral("simple1.DML"));
        QVERIFY(ReadQuery(reference, queryFile(), false));
        reference.ModelFileName = QStringLiteral("simple1.DML");
        // The date is part of the written text, so a fixed one keeps it the same from run to run.
        const QDateTime when(QDate(2024, 1, 1), QTime(12, 0));
        m_prompt.inputs.enqueue(QStringLiteral("Mine"));
        w.VRZT1SaveQuery(w.VRZT1, modelFile(), "simple1.DML", WriteQuery(reference, when), "Mine");
        w.DBGrid2DblClick();
        QPointer<TFDataModeler> builder = w.VRZT1->window();
        QVERIFY(builder);
        QCOMPARE(builder->model().Tables.size(), reference.Tables.size());
        QCOMPARE(builder->model().Query.columnCount(), reference.Query.columnCount());
        QVERIFY(m_prompt.texts().isEmpty());
        builder->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Both buttons do nothing without a current record. With one, they fill an information window,
    // whose fields are compared with what the Get functions read from the same files.
    void infoWindows()
    {
        auto demo = makeDemo();
        TFStoreMain &w = demo->main();
        w.Button4Click(); // no model: nothing
        w.Button6Click();
        QVERIFY(m_shown.isEmpty());
        m_prompt.files.enqueue({ kModels + u"/simple1.DML" });
        w.Button2Click();
        m_prompt.inputs.enqueue(QStringLiteral("Q1"));
        w.VRZT1SaveQuery(w.VRZT1, modelFile(), "simple1.DML", queryFile(), "Q1");
        w.Button4Click();
        w.Button6Click();
        QCOMPARE(m_shown, QStringList({ "FStore2", "FStore6" }));
        QCOMPARE(demo->store2().Edit1->text(), QStringLiteral("simple1.DML"));
        QStringList comment, tables;
        QString date;
        QVERIFY(GetModelComment(modelFile(), comment, date));
        QVERIFY(GetModelTables(modelFile(), tables));
        QCOMPARE(demo->store2().Memo1->toPlainText(), comment.join(u'\n'));
        QCOMPARE(demo->store2().Memo2->toPlainText(), tables.join(u'\n'));
        // Two empty lists would match as well, so this makes sure that the comparison above had
        // something to compare.
        QVERIFY(!tables.isEmpty());
        QCOMPARE(demo->store6().Edit1->text(), QStringLiteral("Q1"));
        QVERIFY(GetQueryComment(queryFile(), comment, date));
        QCOMPARE(demo->store6().Memo1->toPlainText(), comment.join(u'\n'));

        // A text of another version shows nothing.
        TEditableDataset &t = demo->dataModule().Tblmodels();
        // Only the first line changes, the one that holds the version, and the rest stays a
        // complete model. The log is emptied before the click so that it speaks of this click
        // alone.
        t.edit();
        QStringList old = modelFile();
        old[0] = QStringLiteral("V 1.00");
        t.setValue("ModelText", TFstoreDM3::memoText(old));
        t.post();
        m_shown.clear();
        w.Button4Click();
        QVERIFY(m_shown.isEmpty());
    }

    // Notebook titles are captions like any other: the server holds them by page and
    // a translation reaches the tab the user sees, its own tab only.
    void tabTitlesFollowTheLanguage_data()
    {
        // One row holds the pages of a window and their titles in the same order: entry i of both
        // lists describes tab i.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("titles");
        QTest::addRow("main window") << "FStoreMain" << QStringList { "TabSheet1", "TabSheet2" }
                                     << QStringList { "Models", "Queries" };
    }

    void tabTitlesFollowTheLanguage()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, titles);
        auto demo = makeDemo();
        QVERIFY(demo);
        QWidget *w = nullptr;
        // The window is picked by its object name, since test data holds plain values and the
        // windows exist only once the demo is made.
        for (QWidget *candidate : std::initializer_list<QWidget *> { &demo->main(), &demo->store2(),
                 &demo->store4(), &demo->store5(), &demo->store6() }) {
            if (candidate->objectName() == window)
                w = candidate;
        }
        QVERIFY(w);
        auto *tabs = w->findChild<QTabWidget *>();
        auto *server = w->findChild<TVRLangServer *>();
        QVERIFY(tabs && server);
        QCOMPARE(tabs->count(), int(pages.size()));
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(tabs->widget(i)->objectName(), pages.at(i));
            // The server lists a caption as name=text, so the second page is looked for as
            // "TabSheet2=Queries".
            const QString line = pages.at(i) + u'=' + titles.at(i);
            QVERIFY2(server->Captions().contains(line), qPrintable(line));
        }
        const int last = int(pages.size()) - 1;
        // The ID says which caption the next line sets, so it has to come first. Activating the
        // server then applies the translation, and deactivating it must bring the original title
        // back.
        server->setCurrentID(pages.at(last));
        server->setCurrentCaption(QStringLiteral("Requêtes"));
        server->setActive(true);
        QCOMPARE(tabs->tabText(last), QStringLiteral("Requêtes"));
        QCOMPARE(tabs->tabText(0), titles.at(0));
        server->setActive(false);
        QCOMPARE(tabs->tabText(last), titles.at(last));
    }

    void deleteAsks_data()
    {
        QTest::addColumn<bool>("models");
        QTest::addColumn<int>("answer");
        QTest::addRow("model, No") << true << int(TPrompt::No);
        QTest::addRow("model, Yes") << true << int(TPrompt::Yes);
        QTest::addRow("query, No") << false << int(TPrompt::No);
        QTest::addRow("query, Yes") << false << int(TPrompt::Yes);
    }
    // Both tables get one record, so each row also shows that the other table is left alone.
    void deleteAsks()
    {
        QFETCH(bool, models);
        QFETCH(int, answer);
        auto demo = makeDemo();
        TFStoreMain &w = demo->main();
        m_prompt.files.enqueue({ kModels + u"/simple1.DML" });
        w.Button2Click();
        m_prompt.inputs.enqueue(QStringLiteral("Q1"));
        w.VRZT1SaveQuery(w.VRZT1, modelFile(), "simple1.DML", queryFile(), "Q1");
        // The test data carries the button as an int, so it is turned back into the enum here. It
        // must be queued before the click, which asks at once.
        m_prompt.buttons.enqueue(TPrompt::Button(answer));
        models ? w.Button3Click() : w.Button5Click();
        const ScriptedPrompt::Call &ask = m_prompt.calls.last();
        QCOMPARE(ask.kind, QStringLiteral("ask"));
        // No as the default means that a hasty Enter deletes nothing.
        QCOMPARE(ask.defaultButton, TPrompt::No);
        QCOMPARE(ask.text,
            models ? QStringLiteral("Do you really want to delete this model from the table ?")
                   : QStringLiteral("Do you really want to delete this query from the table ?"));
        QCOMPARE(ask.title,
            models ? QStringLiteral("Delete current Model from the database")
                   : QStringLiteral("Delete current Query from the database"));
        TFstoreDM3 &dm = demo->dataModule();
        // The condition groups as (models && answer == Yes) ? 0 : 1. For "model, Yes" the models
        // table ends with 0 records and the user table with 1; for both No rows each table keeps
        // its 1.
        QCOMPARE(dm.Tblmodels().recordCount(), models && answer == TPrompt::Yes ? 0 : 1);
        QCOMPARE(dm.TblUserStorage().recordCount(), !models && answer == TPrompt::Yes ? 0 : 1);
    }

    // The grids and the navigator move the table; an edit in the grid is posted by the navigator.
    void gridsFollowTheTable()
    {
        auto demo = makeDemo();
        TFStoreMain &w = demo->main();
        for (int i = 0; i < 3; ++i) {
            m_prompt.inputs.enqueue(QStringLiteral("Q%1").arg(i));
            w.VRZT1SaveQuery(w.VRZT1, modelFile(), "simple1.DML", queryFile(), QString());
        }
        TEditableDataset &t = demo->dataModule().TblUserStorage();
        QCOMPARE(w.DBGrid2->model()->rowCount(), 3);
        // Saving leaves the position on a record of its own, so the test goes to a known one
        // first. The grid of the other window follows as well, since it shows the same table.
        w.DBNavigator2->click(TStoreNavigator::nbFirst);
        QCOMPARE(w.DBGrid2->currentIndex().row(), 0);
        QCOMPARE(demo->store5().DBGrid1->currentIndex().row(), 0);
        // Rows and record numbers both count from 0, so row 2 is the last of Q0, Q1 and Q2. That
        // is why Next is disabled below while Prior is not.
        w.DBGrid2->setCurrentIndex(w.DBGrid2->model()->index(2, 0));
        QCOMPARE(t.recordNumber(), 2);
        QCOMPARE(TFstoreDM3::text(t, "QueryName"), QStringLiteral("Q2"));
        QVERIFY(!w.DBNavigator2->button(TStoreNavigator::nbNext)->isEnabled());
        QVERIFY(w.DBNavigator2->button(TStoreNavigator::nbPrior)->isEnabled());
        QVERIFY(!w.DBNavigator2->button(TStoreNavigator::nbPost)->isEnabled());
        // Changing a cell puts the dataset into Edit without posting, so Post becomes available
        // and Edit does not until the navigator posts.
        QVERIFY(w.DBGrid2->model()->setData(w.DBGrid2->model()->index(2, 0), QStringLiteral("Renamed")));
        QCOMPARE(t.state(), TEditableDataset::State::Edit);
        QVERIFY(w.DBNavigator2->button(TStoreNavigator::nbPost)->isEnabled());
        QVERIFY(!w.DBNavigator2->button(TStoreNavigator::nbEdit)->isEnabled());
        w.DBNavigator2->click(TStoreNavigator::nbPost);
        QCOMPARE(t.state(), TEditableDataset::State::Browse);
        QVERIFY(!w.DBNavigator2->button(TStoreNavigator::nbPost)->isEnabled());

        // A change left pending is posted when the window closes.
        QVERIFY(w.DBGrid2->model()->setData(w.DBGrid2->model()->index(0, 0), QStringLiteral("Closed")));
        w.BitBtn1->click();
        QCOMPARE(t.state(), TEditableDataset::State::Browse);
        // Both names are looked up by a fresh reader: "Renamed" was posted by the navigator and
        // "Closed" by the closing window.
        auto again = m_session->openTableForEdit(QString(), QDir(folder()).filePath("VRZTUserStorage.db"));
        QVERIFY(again->locate("QueryName", QStringLiteral("Renamed")));
        QVERIFY(again->locate("QueryName", QStringLiteral("Closed")));
        QVERIFY(m_prompt.messages().isEmpty());
    }
};

// This form of main creates a QApplication, which the widgets need.
QTEST_MAIN(TestStorageDemo)
#include "tst_storagedemo.moc"
