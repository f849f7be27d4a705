/*
 * Drives TVRZT, the component that opens a TFDataModeler window, and checks what Execute() leaves
 * in its public fields. Modal cases go through runModal, which queues a lambda to act on the
 * window while Execute() blocks and then closes it; modeless cases set ModalRun to false and use
 * the window once Execute() has returned. A fake engine and dataset stand in for the database, so
 * that opening a query can be counted, recorded or made to fail. A running modeler is known
 * process-wide, so cleanup() deletes left-over windows before the next case starts.
 */
#include "modeler/finputvar.h"
#include "modeler/vrztcomp.h"
#include "modelerfixture.h"
#include "querymodel/sqlgenerator.h"

#include <QAction>
#include <QTest>
#include <QTimer>

namespace {
using Names = QStringList;

// An opened result without fields or rows. It counts as active from construction until close(),
// and eof() is true at once, so a loop over the rows ends before its first turn.
class FakeDataset : public TDataset
{
public:
    bool isActive() const override { return m_active; }
    void close() override { m_active = false; }
    int fieldCount() const override { return 0; }
    // A reference has to be returned whatever the index, so both overloads share one default
    // field. With fieldCount() at 0, a caller that keeps to the range does not ask for it.
    TDatasetField &field(int) override { return m_field; }
    const TDatasetField &field(int) const override { return m_field; }
    qint64 recordCount() override { return 0; }
    void first() override { }
    void next() override { }
    bool eof() const override { return true; }
    QVariant value(int) const override { return {}; }

private:
    bool m_active = true;
    TDatasetField m_field;
};

// Records the statements it is asked to open; fails them when told to.
class FakeEngine : public TDatabaseEngine
{
public:
    // Set it before the query is opened; the flag is read at the moment of opening.
    bool fail = false;
    QString openedAlias;
    QStringList openedSql;
    // Counts attempts, failed ones included, so 0 means that the engine was not asked at all.
    int opens = 0;

    QStringList aliasNames(bool) const override { return {}; }
    QStringList aliasParams(const QString &) const override { return {}; }
    QStringList tableNames(const QString &, bool) override { return {}; }
    QList<TFieldDef> fieldDefs(const QString &, const QString &) override
    {
        throw EngineError(QStringLiteral("no tables"));
    }
    std::unique_ptr<TDataset> openTable(const QString &, const QString &) override
    {
        throw EngineError(QStringLiteral("no tables"));
    }
    std::unique_ptr<TDataset> openQuery(const QString &alias, const QStringList &sql) override
    {
        // Counted ahead of the failure check, so the failing row of autoSQL still sees 1. Alias
        // and SQL are recorded on success alone and keep their old values when the opening throws.
        ++opens;
        if (fail)
            throw EngineError(QStringLiteral("syntax error"));
        openedAlias = alias;
        openedSql = sql;
        return std::make_unique<FakeDataset>();
    }
    void execSql(const QString &, const QStringList &) override { }
    qint64 copyTable(TDataset &, const TCopyRequest &, const TProgressCallback &) override
    {
        return 0;
    }
};

// Runs the component modally; `during` acts on the open window, which is then closed unless
// it already is.
void runModal(TVRZT &c, const std::function<void(TFDataModeler &)> &during = {})
{
    // Execute() blocks in a modal run, so the work is queued first and fires from the event loop
    // inside it. The references captured here stay good because this frame waits in Execute()
    // below. A failed QVERIFY in the lambda or in `during` returns from that function alone; the
    // test goes on after Execute().
    QTimer::singleShot(0, [&] {
        TFDataModeler *w = c.window();
        QVERIFY(w);
        if (during)
            during(*w);
        // A run that hands back SQL has closed the window by itself. In the other cases the
        // confirmation is switched off first, so that close() is not held up by a question and
        // Execute() can return.
        if (!w->isClosed()) {
            w->setConfirmOnExit(false);
            w->close();
        }
    });
    c.Execute();
}

// Field indexes count from 0 and query columns from 1: index 1 of the sample's first table is
// NAME, and it lands in column(1) of an empty query.
void addColumn(TFDataModeler &w)
{
    w.model().Query.AddFieldColumn(w.model().Tables.front().get(), 1);
}

// An object given to deleteLater() goes when an event loop gets to it. Sending the DeferredDelete
// events by hand, with nullptr for all receivers, lets a test check its QPointer right after
// close().
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The SQL the window's model makes, generated apart.
QStringList expectedSql(ModelerFixture &f)
{
    // Has to repeat what the window went through: the sample model, then the same field that
    // addColumn() adds. If the two drift apart, returnSQL and autoSQL fail although the generator
    // is right.
    TDataModel m(f.prompt);
    ModelerFixture::fillSample(m);
    m.Query.AddFieldColumn(m.Tables.front().get(), 1);
    return GenerateSQL(m, m.Query, m.Options, f.prompt).lines;
}
} // namespace

// Qt Test runs the private slots as cases. A slot ending in _data supplies the rows for its
// namesake, and cleanup() runs after each case or row, failed ones too.
class TestVRZT : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void defaults();
    void modalRunReleasesWindow();
    void secondInstanceRefused();
    void settingsComeBeforePreload_data();
    void settingsComeBeforePreload();
    void virtualSpaceReplacesModels_data();
    void virtualSpaceReplacesModels();
    void handsBackModelAndQuery();
    void returnSQL();
    void returnSQLSubstitutesVariables();
    void refusedGenerationIsNoHandBack_data();
    void refusedGenerationIsNoHandBack();
    void autoSQL_data();
    void autoSQL();
    void queryObjectDestroyed();
    void loadModelHook_data();
    void loadModelHook();
    void queryHooksInUserMode();
    void componentFreedBeforeModelessWindow();
    void modelessWindowFreedBeforeComponent();
    void readers();
};

// Deletes the windows a case left open, as modeless runs do, and checks that the modeler then no
// longer counts as running. Otherwise the next component would be refused.
void TestVRZT::cleanup()
{
    // Guarded pointers, because deleting one window may take another with it; that entry then
    // reads null, and deleting null does nothing.
    QList<QPointer<TFDataModeler>> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *modeler = qobject_cast<TFDataModeler *>(w))
            windows << modeler;
    }
    qDeleteAll(windows);
    QVERIFY(!TVRZT::IsModelerRunning());
}

// Pins what an application gets when it sets nothing, so a changed default shows up here first.
void TestVRZT::defaults()
{
    ModelerFixture f;
    TVRZT c(f.environment());
    QVERIFY(c.ModalRun);
    QVERIFY(!c.AllowMultipleInstance);
    QCOMPARE(c.MainMode, ztmm_full);
    QCOMPARE(c.SubMode, ztsm_Normal);
    QCOMPARE(c.FormPos, poDefaultPosOnly);
    QCOMPARE(c.WindowState, Qt::WindowNoState);
    QVERIFY(c.ConfirmOnExit);
    QVERIFY(!c.ReturnLastModel);
    QVERIFY(!c.ReturnLastQueryDef);
    QCOMPARE(c.VirtualSpaceWidth, 1000);
    QCOMPARE(c.VirtualSpaceHeight, 1000);
    QVERIFY(!c.LockQueryDesign);
    QVERIFY(c.ZTIniFileName.isEmpty());
    QVERIFY(!c.Query());
    // A prefix check, which leaves room for text after the number.
    QVERIFY(TVRZT::Version().startsWith(QStringLiteral("V 2.02a")));
}

void TestVRZT::modalRunReleasesWindow()
{
    ModelerFixture f;
    TVRZT c(f.environment());
    c.MainMode = ztmm_user;
    c.LockQueryDesign = true;
    // Noted during the run and checked after it, next to the opposite state: once Execute() has
    // returned, the component holds no window and no modeler is running.
    bool running = false;
    runModal(c, [&](TFDataModeler &w) {
        running = TVRZT::IsModelerRunning();
        QVERIFY(w.isVisible());
        QVERIFY(w.modalRun());
        QCOMPARE(w.mainMode(), ztmm_user);
        QVERIFY(w.lockQueryDesign());
        QVERIFY(w.confirmOnExit());
        QVERIFY(!w.returnsSQL());
    });
    QVERIFY(running);
    QVERIFY(!c.window());
    QVERIFY(!TVRZT::IsModelerRunning());
}

// The component that asks decides: second is refused while first has a window, then admitted by
// its own AllowMultipleInstance, although first still has that flag off.
void TestVRZT::secondInstanceRefused()
{
    ModelerFixture f;
    TVRZT first(f.environment());
    first.ModalRun = false;
    first.Execute();
    QVERIFY(first.window());

    TVRZT second(f.environment());
    second.ModalRun = false;
    second.Execute();
    // The refusal is one message to the user; Execute() returns normally and leaves second without
    // a window.
    QCOMPARE(f.prompt.messages(), Names { TVRZT::kAlreadyRunning });
    QVERIFY(!second.window());

    second.AllowMultipleInstance = true;
    second.Execute();
    QVERIFY(second.window());
    QVERIFY(second.window() != first.window());
}

void TestVRZT::settingsComeBeforePreload_data()
{
    QTest::addColumn<bool>("preload");
    QTest::addColumn<bool>("showLogicalTN");
    QTest::newRow("the model's switch wins") << true << false;
    QTest::newRow("without a model the settings count") << false << true;
}

// The settings file says true and the model says false, so the value at the end tells which was
// applied last. With the model preloaded the result is false; without it the true from the
// settings remains.
void TestVRZT::settingsComeBeforePreload()
{
    ModelerFixture f;
    TModelerSettings settings;
    settings.ShowLogicalTN = true;
    TSettingsFile file(ProfileFolders { f.dir.path(), f.dir.path(), true });
    // The file must be written before Execute(), under the name the component is given in
    // ZTIniFileName below.
    file.setFileName(QStringLiteral("app.ini"));
    file.WriteSettings(settings);

    TVRZT c(f.environment());
    c.ModalRun = false;
    c.ZTIniFileName = QStringLiteral("app.ini");
    QFETCH(bool, preload);
    if (preload)
        c.PreloadedModel = f.writeModel(QStringLiteral("m.DML"), 1000, 1000, false);
    c.Execute();
    QCOMPARE(c.window()->settingsFileName(), QStringLiteral("app.ini"));
    QTEST(c.window()->model().ShowLogicalTN, "showLogicalTN");
}

void TestVRZT::virtualSpaceReplacesModels_data()
{
    QTest::addColumn<QSize>("component");
    QTest::newRow("default") << QSize(1000, 1000);
    QTest::newRow("larger") << QSize(3000, 2500);
}

// The model is stored with 2000 by 1500, between the two rows, so the component's size has to win
// both when it is smaller (1000 by 1000) and when it is larger (3000 by 2500).
void TestVRZT::virtualSpaceReplacesModels()
{
    QFETCH(QSize, component);
    ModelerFixture f;
    TVRZT c(f.environment());
    c.ModalRun = false;
    c.PreloadedModel = f.writeModel(QStringLiteral("wide.DML"), 2000, 1500);
    c.VirtualSpaceWidth = component.width();
    c.VirtualSpaceHeight = component.height();
    c.Execute();
    TFDataModeler *w = c.window();
    // Two tables show that the model was really loaded, so that its own size was there to be
    // replaced.
    QCOMPARE(int(w->model().Tables.size()), 2);
    QCOMPARE(w->virtualSpace(), component);
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("pcTbls"))->size(), component);
}

void TestVRZT::handsBackModelAndQuery()
{
    ModelerFixture f;
    TVRZT c(f.environment());
    c.ReturnLastModel = true;
    c.ReturnLastQueryDef = true;
    c.PreloadedTStringsModel = f.modelLines();
    runModal(c, [](TFDataModeler &w) { addColumn(w); });
    // addColumn() changes the query alone, so the model comes back with as many lines as went in.
    QCOMPARE(c.LastModel.size(), f.modelLines().size());
    QCOMPARE(c.LastModel.first(), QStringLiteral("V 2.02a"));
    // A model preloaded as lines brings no file name, hence the default one.
    QCOMPARE(c.LastModelname, QStringLiteral("NONAME.DML"));
    QVERIFY(c.LastQueryDef.contains(QStringLiteral("NAME")));

    // A run that ends with an empty model leaves nothing of the previous one.
    c.PreloadedTStringsModel.clear();
    runModal(c);
    QVERIFY(c.LastModel.isEmpty());
    QVERIFY(c.LastModelname.isEmpty());

    // A model is loaded again, but with both flags off none of it may reach the component's
    // fields.
    c.ReturnLastModel = false;
    c.ReturnLastQueryDef = false;
    c.PreloadedTStringsModel = f.modelLines();
    runModal(c);
    QVERIFY(c.LastModel.isEmpty());
    QVERIFY(c.LastQueryDef.isEmpty());
    QVERIFY(c.LastQueryDefName.isEmpty());
}

// Running the query ends the modal run: the window closes with kHandBackResult, and the component
// then holds the statement and alias and has raised OnSQLReady once.
void TestVRZT::returnSQL()
{
    ModelerFixture f;
    TVRZT c(f.environment());
    c.SubMode = ztsm_ReturnSQL;
    c.PreloadedTStringsModel = f.modelLines();
    int ready = 0;
    c.OnSQLReady = [&](TVRZT *sender) {
        QCOMPARE(sender, &c);
        ++ready;
    };
    bool closedByRun = false;
    runModal(c, [&](TFDataModeler &w) {
        QVERIFY(w.returnsSQL());
        addColumn(w);
        w.ui().Runquery1->trigger();
        // Read here because runModal closes whatever is still open after this lambda; later on the
        // window would be closed in either case.
        closedByRun = w.isClosed();
        QCOMPARE(w.modalResult(), TFDataModeler::kHandBackResult);
    });
    QVERIFY(closedByRun);
    QCOMPARE(ready, 1);
    const QStringList expected = expectedSql(f);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(c.LastSQLQuery, expected);
    QCOMPARE(c.LastAlias, QStringLiteral("DEMO"));

    // Closed any other way: no event.
    runModal(c);
    QCOMPARE(ready, 1);
}

void TestVRZT::returnSQLSubstitutesVariables()
{
    // The application gets the statement as it would run: the value typed, quoted.
    ModelerFixture f;
    TVRZT c(f.environment());
    c.SubMode = ztsm_ReturnSQL;
    c.PreloadedTStringsModel = f.modelLines();
    QStringList asked;
    runModal(c, [&](TFDataModeler &w) {
        addColumn(w);
        // Column 1 is the NAME just added. Generating the statement meets $Who, asks for its value
        // through the dialog runner and puts "Smith", with the quotes, in its place.
        w.model().Query.SetCondition(1, QStringLiteral("= $Who"));
        w.setDialogRunner([&](QDialog &d) {
            // A cast to a reference throws std::bad_cast for another kind of dialog, so an
            // unexpected one cannot pass as the variable's input.
            auto &input = dynamic_cast<TFinputVar &>(d);
            asked << input.prompt();
            input.setValue(QStringLiteral("Smith"));
            return int(QDialog::Accepted);
        });
        w.runQuery();
        QVERIFY(w.isClosed());
    });
    // One entry: the variable is asked for once, by its name without the $.
    QCOMPARE(asked, Names { QStringLiteral("Enter value for variable: Who") });
    const QString sql = c.LastSQLQuery.join(u' ');
    QVERIFY2(sql.contains(QLatin1String("= \"Smith\"")), qPrintable(sql));
    QVERIFY2(!sql.contains(u'$'), qPrintable(sql));
    QCOMPARE(c.LastAlias, QStringLiteral("DEMO"));
}

void TestVRZT::refusedGenerationIsNoHandBack_data()
{
    QTest::addColumn<int>("subMode");
    QTest::newRow("return SQL") << int(ztsm_ReturnSQL);
    QTest::newRow("auto SQL") << int(ztsm_AutoSQL);
}

// The model is empty, so generation stops with a message in both SQL modes. The window stays open,
// and neither the component nor the query object may change.
void TestVRZT::refusedGenerationIsNoHandBack()
{
    QFETCH(int, subMode);
    ModelerFixture f;
    FakeEngine engine;
    TEngineQuery query(&engine);
    query.SQL = { QStringLiteral("SELECT 1") };
    TVRZT c(f.environment());
    c.SubMode = TVRZTSubMode(subMode);
    c.setQuery(&query);
    // Seeded, like query.SQL above, so that overwriting it with an empty result would be noticed.
    c.LastSQLQuery = { QStringLiteral("kept") };
    int ready = 0;
    c.OnSQLReady = [&](TVRZT *) { ++ready; };
    bool stayedOpen = false;
    // Differs from the expected 0, so the check also shows that the lambda ran.
    int result = -1;
    runModal(c, [&](TFDataModeler &w) {
        w.runQuery();
        stayedOpen = !w.isClosed();
        result = w.modalResult();
    });
    QVERIFY(stayedOpen);
    QCOMPARE(result, 0);
    QCOMPARE(f.prompt.messages(), Names { QStringLiteral("No table to process !") });
    QCOMPARE(ready, 0);
    QCOMPARE(c.LastSQLQuery, Names { QStringLiteral("kept") });
    QCOMPARE(query.SQL, Names { QStringLiteral("SELECT 1") });
    QCOMPARE(engine.opens, 0);
}

void TestVRZT::autoSQL_data()
{
    QTest::addColumn<bool>("withQuery");
    QTest::addColumn<bool>("fail");
    QTest::newRow("opens the query") << true << false;
    QTest::newRow("an opening error is swallowed") << true << true;
    QTest::newRow("without a query object") << false << false;
}

// The statement and alias reach the component in all three rows, and OnSQLReady stays silent. With
// a query object the engine is asked once, and the query is active only if that worked; without
// one there are 0 openings.
void TestVRZT::autoSQL()
{
    QFETCH(bool, withQuery);
    QFETCH(bool, fail);
    ModelerFixture f;
    FakeEngine engine;
    engine.fail = fail;
    TEngineQuery query(&engine);
    TVRZT c(f.environment());
    c.SubMode = ztsm_AutoSQL;
    c.PreloadedTStringsModel = f.modelLines();
    if (withQuery)
        c.setQuery(&query);
    int ready = 0;
    c.OnSQLReady = [&](TVRZT *) { ++ready; };
    runModal(c, [](TFDataModeler &w) {
        addColumn(w);
        w.runQuery();
    });
    const QStringList expected = expectedSql(f);
    QCOMPARE(c.LastSQLQuery, expected);
    QCOMPARE(c.LastAlias, QStringLiteral("DEMO"));
    QCOMPARE(ready, 0);
    QCOMPARE(engine.opens, withQuery ? 1 : 0);
    QCOMPARE(query.Active(), withQuery && !fail);
    // Holds for the failing row as well: the query keeps its new SQL and DatabaseName although it
    // could not be opened.
    if (withQuery) {
        QCOMPARE(query.SQL, expected);
        QCOMPARE(query.DatabaseName, QStringLiteral("DEMO"));
    }
    if (withQuery && !fail)
        QCOMPARE(engine.openedSql, expected);
}

// The query belongs to the caller. Deleting it must clear the component's pointer, or a later run
// would write through a dangling one. The null engine does no harm here, as nothing is opened.
void TestVRZT::queryObjectDestroyed()
{
    ModelerFixture f;
    TVRZT c(f.environment());
    auto *query = new TEngineQuery(nullptr);
    c.setQuery(query);
    QCOMPARE(c.Query(), query);
    delete query;
    QVERIFY(!c.Query());
}

void TestVRZT::loadModelHook_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hookCalled");
    QTest::newRow("full mode: the dialog") << int(ztmm_full) << false;
    QTest::newRow("design mode: the dialog") << int(ztmm_design) << false;
    QTest::newRow("user mode: the application") << int(ztmm_user) << true;
    QTest::newRow("display mode: the application") << int(ztmm_display) << true;
}

void TestVRZT::loadModelHook()
{
    QFETCH(int, mode);
    QFETCH(bool, hookCalled);
    ModelerFixture f;
    TVRZT c(f.environment());
    c.ModalRun = false;
    c.MainMode = TVRZTMainMode(mode);
    int calls = 0;
    // Model and name arrive empty and are filled by the application; the name then stands as
    // ModelFileName, though it is no path.
    c.OnLoadModel = [&](TVRZT *sender, QStringList &model, QString &name) {
        QCOMPARE(sender, &c);
        QVERIFY(model.isEmpty());
        QVERIFY(name.isEmpty());
        ++calls;
        model = f.modelLines();
        name = QStringLiteral("stored model");
    };
    c.Execute();
    c.window()->openModel();
    QCOMPARE(calls, hookCalled ? 1 : 0);
    // The empty check must come first, as last() may not be called on an empty list. In the modes
    // that use the hook there may be no call at all.
    const bool dialog = !f.prompt.calls.isEmpty() && f.prompt.calls.last().kind == "open";
    QCOMPARE(dialog, !hookCalled);
    if (hookCalled) {
        QCOMPARE(int(c.window()->model().Tables.size()), 2);
        QCOMPARE(c.window()->model().ModelFileName, QStringLiteral("stored model"));
    }
}

// A round trip through the application: the query goes out by OnSaveQuery, is wiped by Reset() and
// comes back by OnLoadQuery with its field intact.
void TestVRZT::queryHooksInUserMode()
{
    ModelerFixture f;
    TVRZT c(f.environment());
    c.ModalRun = false;
    c.MainMode = ztmm_user;
    c.PreloadedTStringsModel = f.modelLines();
    QStringList storedQuery;
    QString storedModelName;
    c.OnSaveQuery = [&](TVRZT *, const QStringList &model, const QString &modelName,
                        const QStringList &query, const QString &) {
        QCOMPARE(model.first(), QStringLiteral("V 2.02a"));
        storedModelName = modelName;
        storedQuery = query;
    };
    c.OnLoadQuery = [&](TVRZT *, QStringList &query, QString &queryName, bool &checkModel,
                        QStringList &, QString &) {
        // Arrives as true. Cleared below because this hook leaves the model arguments unfilled, so
        // there is nothing to check the query against.
        QVERIFY(checkModel);
        query = storedQuery;
        queryName = QStringLiteral("stored query");
        checkModel = false;
    };
    c.Execute();
    TFDataModeler *w = c.window();
    addColumn(*w);
    w->saveQuery();
    QVERIFY(!storedQuery.isEmpty());
    QCOMPARE(storedModelName, QStringLiteral("NONAME.DML"));
    w->model().Query.Reset();
    w->loadQuery();
    // The prompt was not used at all: in user mode the hooks take the place of the file dialogs.
    QCOMPARE(f.prompt.calls.size(), 0);
    QCOMPARE(w->model().Query.QueryFileName, QStringLiteral("stored query"));
    QCOMPARE(w->model().Query.column(1).Field, QStringLiteral("NAME"));
}

// A modeless window may outlive its component. Destroying the component has to detach the hooks
// and the hand-back, since both would lead into a deleted object.
void TestVRZT::componentFreedBeforeModelessWindow()
{
    ModelerFixture f;
    auto *c = new TVRZT(f.environment());
    c->ModalRun = false;
    c->MainMode = ztmm_user;
    c->SubMode = ztsm_ReturnSQL;
    c->PreloadedTStringsModel = f.modelLines();
    c->OnLoadModel = [](TVRZT *, QStringList &, QString &) { QFAIL("hook after detach"); };
    c->Execute();
    QPointer<TFDataModeler> w = c->window();
    delete c;
    QVERIFY(w);
    QVERIFY(!w->hooks().loadModel);
    addColumn(*w);
    w->runQuery(); // nothing to write into: the window goes on
    QVERIFY(!w->isClosed());
    QCOMPARE(w->modalResult(), 0);
    w->close();
    // close() leaves the deletion to the event loop; the guarded pointer turns null once that has
    // been carried out.
    flushDeletes();
    QVERIFY(!w);
}

void TestVRZT::modelessWindowFreedBeforeComponent()
{
    ModelerFixture f;
    TVRZT c(f.environment());
    c.ModalRun = false;
    // Without this, close() below could stop at the confirmation.
    c.ConfirmOnExit = false;
    c.Execute();
    QPointer<TFDataModeler> w = c.window();
    QVERIFY(w);
    w->close();
    // Closing is enough to end the running state; the deletion that follows then clears the
    // component's window() too.
    QVERIFY(!TVRZT::IsModelerRunning());
    flushDeletes();
    QVERIFY(!w);
    QVERIFY(!c.window());
    c.Execute(); // a new run is allowed once the window is gone
    QVERIFY(c.window());
}

// Both readers work on plain lines and need no Execute(). Text that is not a query is reported by
// the return value.
void TestVRZT::readers()
{
    ModelerFixture f;
    TVRZT c(f.environment());
    QStringList tables;
    QVERIFY(c.GetModelTables(f.modelLines(), tables));
    QCOMPARE(tables.size(), 2);
    QStringList comment;
    QString date;
    QVERIFY(!c.GetQueryComment({ QStringLiteral("not a query") }, comment, date));
}

QTEST_MAIN(TestVRZT)
#include "tst_vrzt.moc"
