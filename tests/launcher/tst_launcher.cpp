// The launcher: its tree of demonstrations and their explanations, what a double click on each
// node runs, its four preset query builders, the order form and the program's start.
#include "demofixture.h"
#include "launcher/demoprogram.h"
#include "launcher/fmain.h"
#include "supportui/tanimation.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

// Tests that only need the main window build TFMain; those that need the demonstration windows
// behind the nodes build TDemoProgram. Replacing the env's execute, showModal and openDocument
// hooks lets a test note what would have been started without anything waiting for a user.
class TestLauncher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void treeIndicesAndExplanations_data();
    void treeIndicesAndExplanations();
    void explanationListShorterThanTheTree();
    void dispatch_data();
    void dispatch();
    void doubleClickWithoutSelection();
    void presetComponents();
    void presetRunOpensTheSample_data();
    void presetRunOpensTheSample();
    void orderForm();
    void animationOnlyWithTheClip();
    void closeEndsTheLauncher();
    void startOrder();
    void startWithoutStorageTables();
};

void TestLauncher::treeIndicesAndExplanations_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("theme");
    // Indices count the nodes from top to bottom, themes included: the first theme is 0 and its
    // first demonstration 1, so 16 nodes end at 15.
    QTest::addRow("first theme") << 0 << "User mode" << true;
    QTest::addRow("first demo, below its theme")
        << 1 << "Normal mode with preloaded model" << false;
    QTest::addRow("parents are counted") << 6 << "Display mode" << false;
    QTest::addRow("data mining theme") << 11 << "Data mining" << true;
    QTest::addRow("last node") << 15 << "Export and Report" << false;
}

void TestLauncher::treeIndicesAndExplanations()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(bool, theme);
    DemoFixture f;
    TFMain w(f.env);
    // Before anything is selected the label holds the general prompt.
    QCOMPARE(w.LExplic->text(), DemoCatalog::kChooseText);
    w.selectIndex(index);
    QCOMPARE(w.selectedIndex(), index);
    QTreeWidgetItem *item = w.TV1->currentItem();
    QCOMPARE(item->text(0), text);
    QCOMPARE(item->parent() == nullptr, theme);
    // A demonstration's theme must have been opened by the selection, or the current item would
    // lie hidden in a closed branch.
    QVERIFY(item->parent() == nullptr || item->parent()->isExpanded());
    QCOMPARE(w.LExplic->text(), w.SH1.at(index));
    // One explanation for each node, since the list is indexed by the node's number.
    QCOMPARE(w.SH1.size(), 16);
}

void TestLauncher::explanationListShorterThanTheTree()
{
    DemoFixture f;
    TFMain w(f.env);
    // Keeps entries 0 to 11, so node 11 is the last one with a text and node 12 the first without.
    w.SH1 = w.SH1.mid(0, 12);
    w.selectIndex(11);
    QCOMPARE(w.LExplic->text(), w.SH1.at(11));
    w.selectIndex(12);
    QCOMPARE(w.LExplic->text(), DemoCatalog::kChooseText);
    // An index of -1 stands for no node and brings back the general prompt too.
    w.selectIndex(-1);
    QCOMPARE(w.LExplic->text(), DemoCatalog::kChooseText);
}

void TestLauncher::dispatch_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("target"); // a component's or a window's object name; "" none
    // Listed by node index. The empty names, at 0, 5, 8, 11 and 14, are nodes that must run
    // nothing. A node added to the catalog or moved within it shifts the entries after it, so this
    // list has to change along with it.
    const char *targets[] = { "", "VRZTUserNormal", "VRZTUserAllPreload", "FRetSQL", "FAutoSQL", "",
        "VRZTDisplayMode", "VRZTFullMode", "", "FAutoRecall", "FStoreMain", "", "FAutoSQL2",
        "Fmining", "", "FWizPrint" };
    for (int i = 0; i < int(std::size(targets)); ++i)
        QTest::addRow("%d %s", i, DemoCatalog::nodes()[i].text)
            << i << QString::fromLatin1(targets[i]);
    QTest::addRow("beyond the tree") << 16 << "";
    QTest::addRow("no node") << -1 << "";
}

void TestLauncher::dispatch()
{
    QFETCH(int, index);
    QFETCH(QString, target);
    DemoFixture f;
    QStringList ran;
    // Stays true when nothing runs, so the one comparison at the end covers both cases: still true
    // for an empty target, false for a node that ran something.
    bool launcherEnabled = true;
    // The hooks have to exist before the program is built, but the launcher only exists
    // afterwards. They capture this pointer by reference and it is filled in below, before the
    // first double click.
    TFMain *launcher = nullptr;
    // Preset builders arrive here and windows in showModal. Both add to the same list, so the
    // comparison also proves that only one thing ran, and only once.
    f.env.execute = [&](TVRZT &c) {
        ran << c.objectName();
        launcherEnabled = launcher->isEnabled();
    };
    f.env.showModal = [&](QDialog &d) {
        ran << d.objectName();
        launcherEnabled = launcher->isEnabled();
        return int(QDialog::Accepted);
    };
    TDemoProgram program(f.env);
    launcher = &program.main();
    launcher->selectIndex(index);
    launcher->TV1DblClick();
    QCOMPARE(ran, target.isEmpty() ? QStringList() : QStringList { target });
    // Disabled while the demonstration runs, enabled again once it ended.
    QCOMPARE(launcherEnabled, target.isEmpty());
    QVERIFY(launcher->isEnabled());
}

void TestLauncher::doubleClickWithoutSelection()
{
    DemoFixture f;
    int runs = 0;
    f.env.execute = [&](TVRZT &) { ++runs; };
    // Both hooks raise the same counter, so a run of either kind is noticed.
    f.env.showModal = [&](QDialog &) { return ++runs; };
    TDemoProgram program(f.env);
    program.main().TV1DblClick();
    QCOMPARE(runs, 0);
}

void TestLauncher::presetComponents()
{
    DemoFixture f;
    TFMain w(f.env);
    struct Expected
    {
        TVRZT *c;
        TVRZTMainMode mode;
        const char *model;
        const char *query;
        bool confirm;
        TFormPosition pos;
    };
    // Each preset has its own trait: full mode alone is centred on the screen, the normal user
    // mode alone asks before closing, and the last one alone preloads a query. The names are
    // compared with their case, so "Simple1.DML" must stay as spelt.
    const Expected rows[] = {
        { w.VRZTDisplayMode, ztmm_display, "simple1.DML", "", false, poDefaultPosOnly },
        { w.VRZTFullMode, ztmm_full, "", "", false, poScreenCenter },
        { w.VRZTUserNormal, ztmm_user, "Simple1.DML", "", true, poDefaultPosOnly },
        { w.VRZTUserAllPreload, ztmm_user, "simple1.DML", "simple1.QRY", false, poDefaultPosOnly },
    };
    for (const Expected &e : rows) {
        QVERIFY(e.c);
        QCOMPARE(e.c->MainMode, e.mode);
        QCOMPARE(e.c->PreloadedModel, QLatin1String(e.model));
        QCOMPARE(e.c->PreloadedQuery, QLatin1String(e.query));
        QCOMPARE(e.c->ConfirmOnExit, e.confirm);
        QCOMPARE(e.c->FormPos, e.pos);
        // From here on the values are the same for all four presets.
        QCOMPARE(e.c->SubMode, ztsm_Normal);
        QCOMPARE(e.c->WindowState, Qt::WindowMaximized);
        QCOMPARE(e.c->ZTIniFileName, QStringLiteral("DATAMODELER.INI"));
    }
}

// The relative names are found in the program's current folder, where the build puts the
// samples, also when a name is spelt otherwise than the file ("Simple1.DML" for simple1.DML).
void TestLauncher::presetRunOpensTheSample_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("mode"); // TVRZTMainMode
    QTest::addColumn<int>("columns");
    // The columns value is a minimum when it isn't 0: 6 accepts six or more. With 0 there is no
    // query and at most one column may be seen.
    QTest::addRow("model spelt otherwise") << 1 << int(ztmm_user) << 0;
    QTest::addRow("model and query") << 2 << int(ztmm_user) << 6;
    QTest::addRow("display mode") << 6 << int(ztmm_display) << 0;
}

void TestLauncher::presetRunOpensTheSample()
{
    QFETCH(int, index);
    QFETCH(int, mode);
    QFETCH(int, columns);
    DemoFixture f;
    TFMain w(f.env);
    int tables = 0;
    int seenColumns = -1;
    // No data row uses full mode, so this value can't pass for a real result. If the callback
    // never ran, the mode and the table count of 0 would both fail.
    TVRZTMainMode seenMode = ztmm_full;
    // The callback must be attached to the very component that runDemo will execute, so it is
    // found through the same node index. The pointer is checked before it is dereferenced.
    TVRZT *c = w.presetComponent(DemoCatalog::actionAt(index));
    QVERIFY(c);
    duringNextRun(*c, [&](TFDataModeler &m) {
        tables = int(m.model().Tables.size());
        seenColumns = m.model().Query.columnCount();
        seenMode = m.mainMode();
    });
    w.runDemo(index);
    QCOMPARE(f.prompt.texts(), QStringList());
    QCOMPARE(int(seenMode), mode);
    // All three rows load the same sample model, spelt one way or the other.
    QCOMPARE(tables, 3);
    // Without a query the grid holds its one blank column.
    QVERIFY2(columns ? seenColumns >= columns : seenColumns <= 1,
        qPrintable(QString::number(seenColumns)));
}

void TestLauncher::orderForm()
{
    DemoFixture f;
    QStringList asked;
    // Captured by reference, so changing it later makes the second click fail without building a
    // new window.
    bool succeeds = true;
    f.env.openDocument = [&](const QString &file, const QString &dir) {
        asked << file << dir;
        return succeeds;
    };
    TFMain w(f.env);
    w.BitBtn2->click();
    // The document is asked for by its full path, with the program's folder as the second
    // argument.
    QCOMPARE(
        asked, QStringList({ QDir(f.env.programDir).filePath("ORDERFRM.DOC"), f.env.programDir }));
    // A successful opening says nothing.
    QCOMPARE(f.prompt.texts(), QStringList());
    succeeds = false;
    w.BitBtn2->click();
    QCOMPARE(f.prompt.texts(),
        QStringList { "Can't load ORDERFRM.DOC or can't find associated application\n"
                      "Please contact VRH to get last price list." });
    // The build writes the form there.
    QVERIFY(QFile::exists(asked.first()));
}

void TestLauncher::animationOnlyWithTheClip()
{
    // Shared by both fixtures below, which differ only in whether the clip lies in this folder.
    QTemporaryDir empty;
    {
        // The inner block destroys the first window before the clip is written; the second one is
        // built afterwards and so finds it.
        DemoFixture f(empty.path());
        TFMain w(f.env);
        w.show();
        QVERIFY(!w.Animate1->isVisible());
    }
    QFile clip(QDir(empty.path()).filePath(QStringLiteral("cool.avi")));
    // If the sample clip can't be copied, opening for writing creates an empty file of that name,
    // so the window finds one either way.
    QVERIFY(QFile::copy(DemoFixture::kDemo + QStringLiteral("/cool.avi"), clip.fileName())
        || clip.open(QIODevice::WriteOnly));
    // Only matters after the fallback; a successful copy never opened the file object.
    clip.close();
    DemoFixture f(empty.path());
    TFMain w(f.env);
    w.show();
    QVERIFY(w.Animate1->isVisible());
    QCOMPARE(f.prompt.texts(), QStringList());
}

void TestLauncher::closeEndsTheLauncher()
{
    DemoFixture f;
    TFMain w(f.env);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("VRZT \"Panorama\""));
    QCOMPARE(w.size(), QSize(626, 410));
    QCOMPARE(w.BitBtn1->text(), QStringLiteral("&Close"));
    w.BitBtn1->click();
    QVERIFY(!w.isVisible());
}

void TestLauncher::startOrder()
{
    DemoFixture f;
    TDemoProgram program(f.env);
    // The storage demo's data module comes before the windows that show its tables.
    QCOMPARE(program.creationOrder(),
        QStringList({ "FMain", "FRetSQL", "FAutoSQL2", "FAutoRecall", "DataModule3", "FStore2",
            "FStore4", "FStore5", "FStore6", "FStoreMain", "FAutoSQL", "Fmining", "FWizPrint" }));
    // The seven actions that open a window; the other demonstrations run preset components of the
    // main window and have none.
    for (TDemoAction a : { TDemoAction::RetSQL, TDemoAction::AutoSQL, TDemoAction::AutoRecall,
             TDemoAction::StoreMain, TDemoAction::AutoSQL2, TDemoAction::Mining,
             TDemoAction::WizPrint })
        QVERIFY(program.main().demoWindow(a));
    QCOMPARE(f.prompt.texts(), QStringList());
}

// Without the storage demo's tables the program starts all the same: the reason is shown once
// and the node runs nothing.
void TestLauncher::startWithoutStorageTables()
{
    DemoFixture f;
    QTemporaryDir empty;
    // Must be redirected before the program is built, since its constructor is what looks for the
    // tables.
    f.env.storageDir = empty.path();
    int runs = 0;
    f.env.showModal = [&](QDialog &) { return ++runs; };
    TDemoProgram program(f.env);
    QCOMPARE(f.prompt.messages().size(), 1);
    QVERIFY2(f.prompt.messages().first().contains(QLatin1String("VRZT")),
        qPrintable(f.prompt.messages().first()));
    // The storage part was not created at all, so code that uses it has to expect null.
    QVERIFY(!program.storage());
    // Node 10 is the storage demonstration and must not reach showModal. Its neighbour, node 9,
    // still does, which raises the counter from 0 to 1 and shows that only the storage node is
    // affected.
    program.main().runDemo(10);
    QCOMPARE(runs, 0);
    program.main().runDemo(9);
    QCOMPARE(runs, 1);
}

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
