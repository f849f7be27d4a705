// The result window on the demo's databases: opening on a statement and on a table (a file
// found on disk too), the count, Find next with its beep, the memo and picture viewers on
// PLANTS, the form view, the wizards' buttons, and closing in any order.
#include "browse/blobviewers.h"
#include "browse/dbgrid.h"
#include "browse/dbimage.h"
#include "browse/dbnavigator.h"
#include "browse/fshowfrm.h"
#include "browse/openbrowse.h"
#include "browsefixture.h"
#include "dataview/datasetview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {
const QString kDemo = QStringLiteral(VRZT_DEMO_DIR);

// Needs an open window: dataset() is null once the window has closed its dataset.
int fieldOf(const TFViewtable &w, const char *name)
{
    return w.dataset()->fieldIndex(QLatin1String(name));
}

// Reads what the grid shows for the current record, formatted by the view, and not the raw value.
QString currentText(const TFViewtable &w, const char *field)
{
    return w.view()->displayText(w.view()->currentRow(), fieldOf(w, field));
}

// The session, noting what the screen shows while a dataset opens: the wait window's text
// (empty: none) and whether the wait cursor is up.
class WatchingEngine : public TDatabaseEngine
{
public:
    // Not owned, and to be set before the first call: the forwarding methods use it without a
    // check.
    TDatabaseEngine *inner = nullptr;
    // One item is added to this list and to the next for each dataset opened, so the two run in
    // step and their length tells how many opens there were.
    QStringList waitTexts;
    QList<bool> busy;

    QStringList aliasNames(bool persistentOnly) const override
    {
        return inner->aliasNames(persistentOnly);
    }
    QStringList aliasParams(const QString &alias) const override
    {
        return inner->aliasParams(alias);
    }
    QStringList tableNames(const QString &alias, bool systemTables) override
    {
        return inner->tableNames(alias, systemTables);
    }
    QList<TFieldDef> fieldDefs(const QString &alias, const QString &table) override
    {
        return inner->fieldDefs(alias, table);
    }
    std::unique_ptr<TDataset> openTable(const QString &alias, const QString &table) override
    {
        // Noted before the call goes on, so the screen is recorded as it stands when the work
        // starts, and an open that throws is recorded too.
        note();
        return inner->openTable(alias, table);
    }
    std::unique_ptr<TDataset> openQuery(const QString &alias, const QStringList &sql) override
    {
        note();
        return inner->openQuery(alias, sql);
    }
    void execSql(const QString &alias, const QStringList &sql) override
    {
        // Passed on without a note, as it opens no dataset.
        inner->execSql(alias, sql);
    }
    qint64 copyTable(TDataset &source, const TCopyRequest &request,
        const TProgressCallback &progress) override
    {
        return inner->copyTable(source, request, progress);
    }

private:
    // Looks through the application's top-level windows, since the engine is handed no window of
    // its own to ask. A wait window that exists but is hidden does not count.
    void note()
    {
        QString text;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *wait = qobject_cast<TFWait *>(w); wait && wait->isVisible())
                text = wait->text();
        }
        waitTexts << text;
        // overrideCursor() returns null when no override is set, so the pointer is tested first.
        // The shape must be BusyCursor; a plain WaitCursor would be noted as false.
        const QCursor *cursor = QApplication::overrideCursor();
        busy << (cursor && cursor->shape() == Qt::BusyCursor);
    }
};
} // namespace

class TestFViewtable : public QObject
{
    Q_OBJECT

    DemoSession m_demo;

    // Each call gives a fresh environment that a test may alter without touching the others. It
    // borrows the engine and the prompt from m_demo and leaves the wizards and the label models
    // empty.
    TBrowseEnvironment env()
    {
        TBrowseEnvironment e;
        e.engine = m_demo.engine.get();
        e.prompt = &m_demo.prompt;
        return e;
    }

private Q_SLOTS:
    void init() { m_demo.prompt.reset(); }
    void opensOnAStatement();
    void failingOpenShowsTheEngineMessage_data();
    void failingOpenShowsTheEngineMessage();
    void waitWindowAndCursorWhileOpening_data();
    void waitWindowAndCursorWhileOpening();
    void opensOnATable_data();
    void opensOnATable();
    void countComesAfterTheFirstRows();
    void findNext();
    void findNextBeyondTheFirstBlock();
    void longWalkShowsProgressAndCancels_data();
    void longWalkShowsProgressAndCancels();
    void fetchFailureIsShown();
    void viewersOnPlants_data();
    void viewersOnPlants();
    void formViewOnPlants();
    void closingInEitherOrder();
    void closingWhileCounting();
    void actionsOnAClosedOrEmptyDataset();
    void wizardButtonsOnlyWhenGiven();
};

void TestFViewtable::opensOnAStatement()
{
    const auto w = openQueryWindow(env(),
        { QStringLiteral("SELECT T1.\"CustNo\", T1.\"Company\", T1.\"City\""),
            QStringLiteral("FROM CUSTOMER T1 ORDER BY T1.\"CustNo\"") },
        QStringLiteral("SQLDEMO"), nullptr);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Run generated SQL"));
    // The box for the search field lists the statement's three columns in their order, with the
    // first one chosen.
    QCOMPARE(w->ComboBox1->count(), 3);
    QCOMPARE(w->ComboBox1->itemText(2), QStringLiteral("City"));
    QCOMPARE(w->ComboBox1->currentIndex(), 0);
    // 55 customers come in the first block, which ends the result: the count is known.
    QCOMPARE(w->Label1->text(), QStringLiteral("55 recs"));
    QCOMPARE(w->DBGrid1->currentIndex().row(), 0);
    QVERIFY(w->Label1->font().bold());
    QCOMPARE(w->Label1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QVERIFY(m_demo.prompt.calls.isEmpty());
}

void TestFViewtable::failingOpenShowsTheEngineMessage_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::addRow("statement") << false << "SQLDEMO" << "SELECT * FROM NOWHERE"
                               << "no such table: NOWHERE";
    // "SELECT 1" is a good statement in itself, so the failure comes from the alias.
    QTest::addRow("unknown alias") << false << "NOALIAS" << "SELECT 1" << "NOALIAS";
    QTest::addRow("table") << true << "DBDEMOS" << "NOWHERE.DB" << "NOWHERE";
}

void TestFViewtable::failingOpenShowsTheEngineMessage()
{
    QFETCH(bool, table);
    QFETCH(QString, alias);
    QFETCH(QString, source);
    QFETCH(QString, message);
    const auto w = table ? openTableWindow(env(), alias, source, nullptr)
                         : openQueryWindow(env(), { source }, alias, nullptr);
    // A failed open comes back as a null window plus exactly one message; no exception reaches the
    // caller.
    QVERIFY(!w);
    QCOMPARE(m_demo.prompt.messages().size(), 1);
    QVERIFY2(m_demo.prompt.messages().first().contains(message),
        qPrintable(m_demo.prompt.messages().first()));
}

void TestFViewtable::waitWindowAndCursorWhileOpening_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("waitText");
    QTest::addColumn<bool>("opens");
    QTest::addRow("statement") << false << "SELECT * FROM VENDORS" << "Open Query..." << true;
    QTest::addRow("failing statement") << false << "SELECT * FROM NOWHERE" << "Open Query..."
                                       << false;
    QTest::addRow("table: the cursor only") << true << "VENDORS" << "" << true;
}

// The engine in the environment is replaced by the watching one, which still works on the demo's
// session. What it notes is the screen in the middle of the open, a moment the test could not see
// from outside since the call returns when all is over.
void TestFViewtable::waitWindowAndCursorWhileOpening()
{
    QFETCH(bool, table);
    QFETCH(QString, source);
    QFETCH(bool, opens);
    WatchingEngine engine;
    engine.inner = m_demo.engine.get();
    TBrowseEnvironment e = env();
    e.engine = &engine;
    // Declared before the window it is given to, so it is destroyed after it: the window then
    // leaves its parent by itself, and is not deleted both by the parent and by the unique_ptr.
    QWidget parent;
    parent.show();
    const auto w = table ? openTableWindow(e, QStringLiteral("SQLDEMO"), source, &parent)
                         : openQueryWindow(e, { source }, QStringLiteral("SQLDEMO"), &parent);
    QCOMPARE(bool(w), opens);
    QCOMPARE(engine.waitTexts.size(), 1);
    QTEST(engine.waitTexts.first(), "waitText");
    // A single true: the dataset was opened once, with the busy cursor up.
    QCOMPARE(engine.busy, QList<bool> { true });
    // Afterwards, opened or not: no wait window, the pointer restored.
    QVERIFY(!QApplication::overrideCursor());
    // topLevelWidgets() lists hidden windows as well, so the wait window has to be destroyed, not
    // just hidden, on the failing path too.
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TFWait *>(top));
    QCOMPARE(m_demo.prompt.messages().size(), opens ? 0 : 1);
}

void TestFViewtable::opensOnATable_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("records");
    QTest::addRow("SQLite") << "SQLDEMO" << "CUSTOMER" << ":SQLDEMO:CUSTOMER" << 55;
    QTest::addRow("Paradox") << "DBDEMOS" << "PLANTS.DB" << ":DBDEMOS:PLANTS.DB" << 12;
    const QString file = kDemo + QStringLiteral("/DBDEMOS/VENDORS.DB");
    // Without an alias the table is a full path, and the caption keeps the empty place of the
    // alias, hence the two colons. The -1 leaves the count unchecked; that some rows were read is
    // still tested.
    QTest::addRow("file found on disk") << "" << file << "::" + file << -1;
}

void TestFViewtable::opensOnATable()
{
    QFETCH(QString, alias);
    QFETCH(QString, table);
    QFETCH(int, records);
    const auto w = openTableWindow(env(), alias, table, nullptr);
    // When no window comes back, the prompt's texts are printed with the failure, as they hold the
    // engine's reason.
    QVERIFY2(w, qPrintable(m_demo.prompt.texts().join(u'\n')));
    QTEST(w->windowTitle(), "caption");
    QVERIFY(w->view()->rowCount() > 0);
    if (records >= 0)
        QCOMPARE(w->Label1->text(), QString::number(records) + QStringLiteral(" recs"));
}

// ORDERS has 200 records and the first block brings 100 of them, so the end is not yet seen and
// the label starts with a plus. The exact count begins once the window is shown.
void TestFViewtable::countComesAfterTheFirstRows()
{
    const auto w = openQueryWindow(env(), { QStringLiteral("SELECT * FROM ORDERS") },
        QStringLiteral("SQLDEMO"), nullptr);
    QVERIFY(w);
    QCOMPARE(w->Label1->text(), QStringLiteral("100+ recs"));
    w->show();
    // The count arrives through the event loop, which this macro keeps running until the text
    // matches or its time is up.
    QTRY_COMPARE(w->Label1->text(), QStringLiteral("200 recs"));
    // Counting must not fetch: the view still holds its first block.
    QCOMPARE(w->view()->rowCount(), 100);
}

void TestFViewtable::findNext()
{
    // On a table of the Paradox folder, through the window's own controls.
    const auto w = openTableWindow(env(), QStringLiteral("DBDEMOS"), QStringLiteral("CUSTOMER.DB"), nullptr);
    QVERIFY(w);
    int beeps = 0;
    // The window calls this function in place of sounding the beep itself, so the test can count
    // the failed searches.
    w->beep = [&] { ++beeps; };
    w->ComboBox1->setCurrentIndex(fieldOf(*w, "City"));
    w->Edit1->setText(QStringLiteral("nassau"));
    // Enter in the edit box has to start the search just as the button does.
    QTest::keyClick(w->Edit1, Qt::Key_Return);
    const int first = w->view()->currentRow();
    QCOMPARE(currentText(*w, "City"), QStringLiteral("Nassau"));
    QCOMPARE(w->DBGrid1->currentIndex().row(), first);
    w->SpeedButton1->click(); // the current record matches: on to the next Nassau
    // The row must grow: a search that began at the current record would find the same Nassau
    // again and stay there.
    QVERIFY(w->view()->currentRow() > first);
    QCOMPARE(currentText(*w, "City"), QStringLiteral("Nassau"));
    QCOMPARE(beeps, 0);
    QVERIFY(w->dataset()); // Enter went to the search, not to the Close button

    const int at = w->view()->currentRow();
    w->Edit1->setText(QStringLiteral("Atlantis"));
    w->SpeedButton1->click();
    QCOMPARE(beeps, 1);
    QCOMPARE(w->view()->currentRow(), at);
    // An empty text counts as a failed search: it beeps and leaves the current record where it is.
    w->Edit1->clear();
    w->SpeedButton1->click();
    QCOMPARE(beeps, 2);
    QCOMPARE(w->view()->currentRow(), at);
    QCOMPARE(w->DBGrid1->currentIndex().row(), at);
}

void TestFViewtable::findNextBeyondTheFirstBlock()
{
    const QStringList sql { QStringLiteral("SELECT * FROM ORDERS ORDER BY \"OrderNo\"") };
    // The order the 151st record holds, read apart.
    const std::unique_ptr<TDataset> apart = m_demo.engine->openQuery(QStringLiteral("SQLDEMO"), sql);
    // A dataset opens on its first record, so 150 moves lead to the 151st, which the view calls
    // row 150.
    for (int i = 0; i < 150; ++i)
        apart->next();
    const QString wanted = apart->asText(apart->fieldIndex(QStringLiteral("OrderNo")));

    const auto w = openQueryWindow(env(), sql, QStringLiteral("SQLDEMO"), nullptr);
    QVERIFY(w);
    const int blockRows = w->view()->rowCount();
    // Makes sure that the wanted row lies outside the first block, which holds rows 0 to 149 at
    // most; otherwise the search would succeed without fetching.
    QVERIFY(blockRows <= 150);
    int beeps = 0;
    w->beep = [&] { ++beeps; };
    w->ComboBox1->setCurrentIndex(fieldOf(*w, "OrderNo"));
    w->Edit1->setText(wanted);
    w->SpeedButton1->click();
    QCOMPARE(beeps, 0);
    // The text is matched anywhere in the value, so this also relies on no earlier order number
    // containing the wanted one.
    QCOMPARE(w->view()->currentRow(), 150);
    QCOMPARE(w->DBGrid1->currentIndex().row(), 150);
    QCOMPARE(currentText(*w, "OrderNo"), wanted);
    QVERIFY(w->view()->rowCount() > blockRows);
}

void TestFViewtable::longWalkShowsProgressAndCancels_data()
{
    QTest::addColumn<bool>("find");
    QTest::addColumn<QString>("title");
    QTest::addRow("Find next") << true << "Find next";
    QTest::addRow("the last record") << false << "Last record";
}

void TestFViewtable::longWalkShowsProgressAndCancels()
{
    // A slow result: reading it all would take seconds; the walk is cancelled from its window.
    QFETCH(bool, find);
    // 5000 records at 1 ms or more each make a walk of at least five seconds, long enough for the
    // progress window to come up. The delay is set before the dataset is moved into the window, as
    // the pointer is empty afterwards.
    auto data = std::make_unique<RowsDataset>(QStringList(5000, QStringLiteral("x")));
    data->delayUs = 1000;
    TFViewtable w(std::move(data), QStringLiteral("t"), m_demo.prompt);
    int beeps = 0;
    w.beep = [&] { ++beeps; };
    w.show();
    w.view()->setCurrentRow(3);
    QString title;
    // findNext() and last() return when the walk is over, so nothing after the call could cancel
    // it. The timer fires from the events handled during the walk and presses cancel from there.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, &w, [&] {
        auto *progress = w.findChild<QProgressDialog *>();
        // The dialog must be visible before it counts as shown to the user. Once it is cancelled
        // it is left alone, so the title is taken from the first sight of it.
        if (progress && progress->isVisible() && !progress->wasCanceled()) {
            title = progress->windowTitle();
            progress->cancel();
        }
    });
    poll.start();
    if (find) {
        // Each record holds "x", so this text matches none and the search would run to the end.
        w.Edit1->setText(QStringLiteral("absent"));
        w.findNext();
    } else {
        w.DBNavigator1->last();
    }
    poll.stop();
    QTEST(title, "title");
    // Some records have been fetched by now, yet a cancelled walk returns to the record it started
    // from, for the search and for the move to the last record alike.
    QCOMPARE(w.view()->currentRow(), 3);
    QVERIFY(w.view()->rowCount() < 5000);
    QCOMPARE(beeps, 0); // a cancelled search is no failed one
    QVERIFY(!w.findChild<QProgressDialog *>()); // gone with its walk
    QVERIFY(m_demo.prompt.calls.isEmpty());
}

void TestFViewtable::fetchFailureIsShown()
{
    auto data = std::make_unique<RowsDataset>(QStringList(300, QStringLiteral("x")));
    // The move from the record at index 149 to 150 throws. The first block of 100 loads without
    // trouble, and the failure waits for a later fetch.
    data->failAt = 150;
    TFViewtable w(std::move(data), QStringLiteral("t"), m_demo.prompt);
    QCOMPARE(w.view()->rowCount(), 100);
    w.DBNavigator1->last();
    QCOMPARE(m_demo.prompt.messages(), QStringList { "The connection was lost" });
    // Records read before the failure are kept: rows 0 to 149 make 150, and the move to the last
    // record ends on the last one that did arrive. The error becomes a message and does not leave
    // last() as an exception.
    QCOMPARE(w.view()->rowCount(), 150);
    QCOMPARE(w.view()->currentRow(), 149);
}

void TestFViewtable::viewersOnPlants_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("table");
    QTest::addRow("SQLite") << "SQLDEMO" << "PLANTS";
    QTest::addRow("Paradox") << "DBDEMOS" << "PLANTS.DB";
}

void TestFViewtable::viewersOnPlants()
{
    QFETCH(QString, alias);
    QFETCH(QString, table);
    const auto w = openTableWindow(env(), alias, table, nullptr);
    QVERIFY(w);
    // A known position away from the corner, as the viewers are expected to line up with the
    // window's frame.
    w->move(100, 80);
    w->show();
    const int notes = fieldOf(*w, "Notes");
    const int picture = fieldOf(*w, "Picture");
    w->openViewerAt(0, fieldOf(*w, "CommonName")); // a text field opens nothing
    QVERIFY(!w->memoViewer() && !w->pictureViewer());

    // Opening a viewer on a cell also makes its row the current one, which is why the navigator's
    // next step further down leads to row 2.
    w->openViewerAt(1, notes);
    TFMemoViewer *memo = w->memoViewer();
    QVERIFY(memo && memo->isVisible());
    QCOMPARE(memo->windowTitle(), QStringLiteral("Notes"));
    QCOMPARE(memo->text(), w->view()->value(1, notes).toString());
    // The sample text has several lines, so a viewer that lost the line breaks would be noticed by
    // the comparison with the raw value.
    QVERIFY(memo->text().contains(u'\n'));
    QCOMPARE(memo->pos(), w->frameGeometry().topLeft());
    // Its navigator moves the window's record, and the memo follows.
    memo->DBNavigator1->next();
    QCOMPARE(w->view()->currentRow(), 2);
    QCOMPARE(w->DBGrid1->currentIndex().row(), 2);
    QCOMPARE(memo->text(), w->view()->value(2, notes).toString());
    // A second memo cell reuses the open viewer: the pointer stays the same and the viewer moves
    // to row 3.
    w->openViewerAt(3, notes);
    QCOMPARE(w->memoViewer(), memo); // one per window

    // The memo viewer is still open while the picture is asked for. The record moves to row 0 for
    // both, and the memo's text is checked against that row below.
    w->openViewerAt(0, picture);
    TFPictureViewer *pic = w->pictureViewer();
    QVERIFY(pic && pic->isVisible());
    QCOMPARE(pic->windowTitle(), QStringLiteral("Picture"));
    QCOMPARE(pic->DBImage1->image().size(), QSize(32, 32));
    // The memo sits at the window's top left corner and the picture at its top right, each
    // measured with the frame.
    QCOMPARE(pic->frameGeometry().right(), w->frameGeometry().right());
    QCOMPARE(pic->frameGeometry().top(), w->frameGeometry().top());
    QCOMPARE(memo->text(), w->view()->value(0, notes).toString());
    // Each check box is named after the property of the image that it switches. It must start with
    // the property's present value, and one click must turn that value round.
    const struct
    {
        QCheckBox *box;
        const char *property;
    } switches[] = { { pic->CheckBox1, "Stretch" }, { pic->CheckBox2, "QuickDraw" },
        { pic->CheckBox3, "Center" } };
    for (const auto &s : switches) {
        QCOMPARE(s.box->text(), QLatin1String(s.property));
        const bool before = pic->DBImage1->property(s.property).toBool();
        QCOMPARE(s.box->isChecked(), before);
        s.box->click();
        QCOMPARE(pic->DBImage1->property(s.property).toBool(), !before);
    }
    // Each box was clicked once, so Stretch, off at the start, is on here and the picture fills
    // the whole image widget.
    QCOMPARE(pic->DBImage1->pictureRect(), pic->DBImage1->rect()); // stretched now
}

void TestFViewtable::formViewOnPlants()
{
    const auto w = openTableWindow(env(), QStringLiteral("SQLDEMO"), QStringLiteral("PLANTS"), nullptr);
    QVERIFY(w);
    QCOMPARE(w->SpeedButton2->shortcut(), QKeySequence(Qt::Key_F7));
    w->SpeedButton2->click();
    TFShowFrm *form = w->formWindow();
    QVERIFY(form && form->isVisible());
    // Asking for the form view again brings back the same window and makes no second one.
    w->formView();
    QCOMPARE(w->formWindow(), form);

    const QList<QLabel *> labels = form->labels();
    const QList<QWidget *> editors = form->editors();
    QCOMPARE(labels.size(), w->dataset()->fieldCount());
    int widest = 0;
    // Labels and editors stand in the order of the dataset's fields, one of each per field, so one
    // index serves all three. The loop checks on real widgets the rules that layoutForm() follows.
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const TDatasetField &f = w->dataset()->field(int(i));
        QCOMPARE(labels.at(i)->text(), f.def.name);
        QCOMPARE(labels.at(i)->x(), 5);
        QCOMPARE(editors.at(i)->x(), 5);
        // bottom() is the last row of pixels of the label, so adding 2 leaves one free pixel
        // between label and editor. A label at 5 that is 15 high has its bottom at 19 and its
        // editor at 21.
        QCOMPARE(editors.at(i)->y(), labels.at(i)->geometry().bottom() + 2);
        // The first label has no editor above it. For the others adding 5 to the bottom leaves
        // four free pixels: an editor at 21 that is 20 high ends at 40 and the next label starts
        // at 45.
        if (i > 0)
            QCOMPARE(labels.at(i)->y(), editors.at(i - 1)->geometry().bottom() + 5);
        widest = qMax(widest, qMax(labels.at(i)->width(), editors.at(i)->width()));
        if (f.def.type == ftGraphic) {
            QVERIFY(qobject_cast<TDBImage *>(editors.at(i)));
            QCOMPARE(editors.at(i)->size(), QSize(270, 170));
        } else if (f.def.type == ftMemo) {
            QVERIFY(qobject_cast<QTextEdit *>(editors.at(i)));
            QCOMPARE(editors.at(i)->size(), QSize(320, 85));
        } else {
            QVERIFY(qobject_cast<QLineEdit *>(editors.at(i)));
            // An edit box is as wide as its display width in letters "W" of the form's font, with
            // two letters as the least.
            QCOMPARE(editors.at(i)->width(),
                qMax(f.displayWidth, 2) * form->fontMetrics().horizontalAdvance(u'W'));
        }
    }
    // The widest label or editor sets the width with 24 pixels added, limited to what the screen
    // has to give.
    QCOMPARE(form->width(), qMin(widest + 24, form->screen()->availableGeometry().width()));

    QCOMPARE(form->windowTitle(), QStringLiteral("1 / Sunset Marigold"));
    // The form's navigator moves the record of the result window, and the caption follows the new
    // record.
    form->DBNavigator1->next();
    QCOMPARE(form->windowTitle(), QStringLiteral("2 / Blue Bell Creeper"));
    QCOMPARE(w->view()->currentRow(), 1);
    // The editors are in field order, so the index of the field also finds its editor.
    auto *image = qobject_cast<TDBImage *>(editors.at(fieldOf(*w, "Picture")));
    QCOMPARE(image->image().size(), QSize(32, 32));
    const QList<QAction *> menu = image->actions();
    QCOMPARE(menu.size(), 3);
    QCOMPARE(menu.at(0)->text(), QStringLiteral("Stretch"));
    QVERIFY(!menu.at(0)->isChecked());
    QVERIFY(menu.at(1)->isChecked() && menu.at(2)->isChecked()); // QuickDraw, Center
    menu.at(0)->trigger();
    QVERIFY(image->stretch());
}

void TestFViewtable::closingInEitherOrder()
{
    // A viewer closed first, then the window; and a window closed with its viewers open.
    for (const bool viewerFirst : { true, false }) {
        auto w = openTableWindow(env(), QStringLiteral("SQLDEMO"), QStringLiteral("PLANTS"), nullptr);
        QVERIFY(w);
        w->openViewerAt(0, fieldOf(*w, "Notes"));
        w->openViewerAt(0, fieldOf(*w, "Picture"));
        w->formView();
        // A QPointer turns null when its widget is destroyed, so the test can ask after the close
        // whether the viewers are gone without touching freed memory.
        QPointer<QWidget> memo = w->memoViewer();
        QPointer<QWidget> picture = w->pictureViewer();
        QPointer<QWidget> form = w->formWindow();
        if (viewerFirst) {
            // The viewers are deleted directly, not through the window, which therefore has to
            // notice by itself that they are gone.
            delete memo.data();
            delete form.data();
            w->DBNavigator1->next(); // nothing is left pointing at the deleted viewers
            // The viewer that was left open still works on the window's view after the other two
            // have gone.
            QCOMPARE(w->pictureViewer()->view(), w->view());
        }
        // The button closes the dataset and takes the open viewers with it. They read from its
        // view, so they must not outlive it; the checks follow at once, with no event handling by
        // the test in between.
        w->bbtn1->click();
        QVERIFY(!w->dataset());
        QVERIFY(!memo && !picture && !form);
        w.reset();
    }
}

void TestFViewtable::closingWhileCounting()
{
    // The count of a statement runs on a thread of its own once the first rows are painted:
    // closing the window then stops it before the dataset goes, and its late answer is dropped.
    auto w = openQueryWindow(env(), { QStringLiteral("SELECT * FROM ORDERS") },
        QStringLiteral("SQLDEMO"), nullptr);
    QVERIFY(w);
    w->show();
    // The count waits for the first rows to be painted, so the window must really be on the screen
    // before the events are handled; closing earlier would test nothing.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents(); // the count starts
    w->bbtn1->click();
    QVERIFY(!w->dataset() && !w->view());
    // Runs the event loop for a while, so that an answer posted before the close would be
    // delivered now and could show itself by filling the empty label again.
    QTest::qWait(50); // whatever the thread had queued
    QCOMPARE(w->Label1->text(), QString());
    w.reset();
    QVERIFY(m_demo.prompt.calls.isEmpty());
}

// The same actions run on a closed dataset and on an open one without records. None may fail or
// show a message, but the results differ: the open one says "0 recs", beeps for the failed search
// and has a form view, while the closed one has an empty label, no beep and no form.
void TestFViewtable::actionsOnAClosedOrEmptyDataset()
{
    for (const bool closed : { true, false }) {
        auto data = std::make_unique<RowsDataset>(QStringList {});
        TFViewtable w(std::move(data), QStringLiteral("t"), m_demo.prompt);
        int beeps = 0;
        w.beep = [&] { ++beeps; };
        if (closed)
            w.closeDataset();
        QCOMPARE(w.Label1->text(), closed ? QString() : QStringLiteral("0 recs"));
        w.Edit1->setText(QStringLiteral("x"));
        w.findNext();
        w.openViewerAt(0, 0);
        w.DBNavigator1->next();
        w.DBNavigator1->last();
        w.DBNavigator1->first();
        // No wizard was given to this window, so the call must find nothing to run and return.
        w.exportData();
        w.formView();
        QCOMPARE(beeps, closed ? 0 : 1);
        QCOMPARE(w.formWindow() != nullptr, !closed);
        QVERIFY(!w.memoViewer());
        QVERIFY(m_demo.prompt.calls.isEmpty());
    }
}

void TestFViewtable::wizardButtonsOnlyWhenGiven()
{
    TBrowseEnvironment e = env();
    // The environment has label models but no wizards: the buttons depend on the wizards alone.
    // The models are kept and reach the report wizard that is set later.
    e.labelModels = QStringList { "Avery 5160" };
    auto w = openTableWindow(e, QStringLiteral("SQLDEMO"), QStringLiteral("CUSTOMER"), nullptr);
    QVERIFY(w);
    // The window is not shown in this test, so isVisible() would be false for the buttons in
    // either case; isHidden() tells the state of the button itself.
    QVERIFY(w->sbExport->isHidden() && w->sbReport->isHidden());
    TDataset *exported = nullptr;
    QStringList models;
    w->setWizards({ [&](TDataset &d, QWidget *) { exported = &d; },
        [&](TDataset &, const QStringList &labelModels, QWidget *) { models = labelModels; } });
    QVERIFY(!w->sbExport->isHidden() && !w->sbReport->isHidden());
    w->sbExport->click();
    w->sbReport->click();
    // The wizard is handed the window's own dataset, not a copy or a second opening of the table.
    QCOMPARE(exported, w->dataset());
    QCOMPARE(models, QStringList { "Avery 5160" });
}

QTEST_MAIN(TestFViewtable)
#include "tst_fviewtable.moc"
