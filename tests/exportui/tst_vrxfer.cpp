// The export wizard driven through its controls and the prompt interface: opening, the field
// choice, navigation and the parameter pages, the record count box, and exports that end in
// success, abort and failure, with every button but "Abort" disabled while they run.

#include "browsefixture.h"
#include "fakelink.h"
#include "memorydataset.h"
#include "scriptedprompt.h"

#include "browse/openbrowse.h"
#include "export/calc/excel.h"
#include "exportui/f_vrxfer1.h"
#include "exportui/fxfwait.h"
#include "exportui/vrxfer.h"
#include "support/langserver.h"
#include "supportui/tanimation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

using Destination = ExportRules::Destination;

// The text of a full success. Aborted and failed transfers end with other words, so an exact
// comparison with this one also rules those out.
const QString kComplete = QStringLiteral("Transfer complete.\rRead statistics and click Ok...");

// A prompt that lets the test look at the wizard when a message or a question comes.
class WatchingPrompt : public ScriptedPrompt
{
public:
    // Optional; an empty function is skipped. It is called for messages and questions, not for the
    // file and input prompts, and it must not outlive the wizard or the locals it captures.
    std::function<void(const QString &text)> onCall;
    void message(const QString &text, const QString &title, Icon icon) override
    {
        // The hook runs before the scripted prompt handles the call, so it sees the wizard as the
        // user would with the message just coming up.
        if (onCall)
            onCall(text);
        ScriptedPrompt::message(text, title, icon);
    }
    Button ask(const QString &text, const QString &title, Buttons b, Button d, Icon icon) override
    {
        if (onCall)
            onCall(text);
        return ScriptedPrompt::ask(text, title, b, d, icon);
    }
};

// Records of a name, an amount and a hidden memo; a hook runs when the loop moves past a row.
class PeopleDataset : public MemoryDataset
{
public:
    // Row i holds "P" and i, i times 1.5 and a memo: row 2 is P2 with 3. The tests' expected file
    // contents and spreadsheet cells are worked out from these values.
    explicit PeopleDataset(int rows)
        : MemoryDataset(
            { { QStringLiteral("NAME"), ftString, 10 }, { QStringLiteral("AMOUNT"), ftFloat, 0 },
                { QStringLiteral("NOTES"), ftMemo, 0 } },
            rowsOf(rows))
    {
        // Hides the memo from the default field list. A wizard on this dataset therefore offers
        // two fields, or three when invisible fields are included.
        field(2).visible = false;
    }
    // Static because it is called for the base class constructor's argument, before this object's
    // own members exist. For n = 0 the loop does not run and the dataset is empty.
    static QList<QVariantList> rowsOf(int n)
    {
        QList<QVariantList> rows;
        for (int i = 1; i <= n; ++i)
            rows.append({ QStringLiteral("P%1").arg(i), i * 1.5, QStringLiteral("memo") });
        return rows;
    }
    // The argument counts the moves made so far, starting at 1. When it arrives, the dataset
    // already stands on the following row, or past the end after the last one.
    std::function<void(int row)> atRow;
    void next() override
    {
        MemoryDataset::next();
        // The count goes up only while a hook is set, and it is never set back. A second pass over
        // the same dataset goes on from the number the first one reached.
        if (atRow)
            atRow(++m_moved);
    }

private:
    int m_moved = 0;
};

// A file that cannot be opened gives an empty array, so a missing file fails the content
// comparisons instead of stopping the test earlier.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The buttons that are enabled, other than the radio and check boxes.
QStringList enabledButtons(const TF_VRXFER1 &w)
{
    QStringList names;
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>()) {
        // QCheckBox is left out by type, and buttons without an object name by the name test.
        // isEnabled() is also false for a button inside a disabled parent, so a disabled page
        // counts as disabled buttons.
        if (b->isEnabled() && !b->objectName().isEmpty() && !qobject_cast<QCheckBox *>(b))
            names << b->objectName();
    }
    // Makes exact list comparisons independent of the order in which the buttons were created.
    names.sort();
    return names;
}

} // namespace

// Drives the wizard through its button handlers and controls, while a scripted prompt answers and
// records the texts. wizard() makes one without an engine session; tests that need aliases or a
// real table copy take engine and prompt from a DemoSession. BitBtn4Click() returns when the
// export is over, so what happens in between is seen from hooks on the dataset, the prompt and the
// spreadsheet link. Steps count from 0 to 3.
class TestVRXfer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The wizard refers to the prompt and the dataset without owning them. Declare both before it
    // in a test, so that they are destroyed after it.
    std::unique_ptr<TF_VRXFER1> wizard(
        WatchingPrompt &prompt, TDataset *data, bool invisible = false)
    {
        auto w = std::make_unique<TF_VRXFER1>(prompt, nullptr);
        w->initialise(data, invisible);
        return w;
    }
    // Every field chosen, the type picked, on to the last step.
    static void toLastStep(TF_VRXFER1 &w, Destination type)
    {
        // Must start on step 0. Choosing the fields comes first because "Next" stays disabled
        // while the destination list is empty.
        w.SpeedButton4Click();
        w.sbNextClick();
        w.rgType->setItemIndex(int(type));
        w.sbNextClick();
        // The spreadsheet destination has no parameter page and is on step 3 by now; the others
        // stand on step 2 and need one more move.
        if (w.step() == 2)
            w.sbNextClick();
        // On a mismatch this returns from the helper alone. The failure is recorded, but the
        // calling test runs on.
        QCOMPARE(w.step(), 3);
    }

private Q_SLOTS:
    // The folders are static and serve every wait window opened later, so setting them once before
    // the tests is enough.
    void initTestCase() { TFXFwait::clipFolders = { QStringLiteral(VRZT_DEMO_DIR "/clips") }; }

    void captionsAndOpening()
    {
        WatchingPrompt prompt;
        TF_VRXFER1 w(prompt, nullptr);
        const QStringList lines = w.defaultCaptions();
        // One line per caption in the form name=caption, the form itself first. A control with a
        // new caption changes this count and may change the last line checked below.
        QCOMPARE(lines.size(), 47);
        QCOMPARE(lines.first(), QStringLiteral("TF_VRXFER1=VR X'Fer"));
        QVERIFY(lines.contains(QStringLiteral("Panel1=Step #1 : Field selection")));
        QVERIFY(lines.contains(QStringLiteral("rgdatefmt=Date format")));
        QCOMPARE(lines.last(), QStringLiteral("BitBtn1=Cancel"));
        QCOMPARE(w.langServer()->Captions(), lines);
        QCOMPARE(w.windowTitle(), QStringLiteral("VR X'Fer"));

        // No dataset, or a closed one: the component raises, no window is shown.
        TVRXfer xfer(prompt, nullptr);
        bool shown = false;
        // Takes the place of showing the dialog. Its return value becomes the result of Execute(),
        // so a test can inspect the wizard without an event loop.
        xfer.runDialog = [&](QDialog &) {
            shown = true;
            return 0;
        };
        QVERIFY_THROWS_EXCEPTION(ExportError, xfer.Execute());
        try {
            // The call above proved that Execute() throws; this second one is there to get hold of
            // the exception and compare its text.
            xfer.Execute();
        } catch (const ExportError &e) {
            QCOMPARE(e.message(), TF_VRXFER1::kNoDataset);
        }
        QVERIFY(!shown);

        PeopleDataset data(3);
        xfer.setSourceDataSet(&data);
        xfer.runDialog = [&](QDialog &d) {
            auto &x = static_cast<TF_VRXFER1 &>(d);
            shown = true;
            // Visible fields only; the defaults of the opening.
            [&] {
                // These checks sit in a void lambda of their own: QCOMPARE and QVERIFY contain a
                // plain return, which would not compile in the outer lambda, since that returns an
                // int.
                QCOMPARE(x.lbSource->count(), 2);
                QCOMPARE(x.lbDestination->count(), 0);
                QCOMPARE(x.rgType->itemIndex(), int(Destination::Paradox));
                QCOMPARE(x.Edit12->text(), QStringLiteral("3"));
                QCOMPARE(x.Label23->text(), QStringLiteral("3"));
                QCOMPARE(x.Edit5->text(), QStringLiteral("\""));
                QCOMPARE(x.Edit6->text(), QStringLiteral(","));
                QVERIFY(x.CheckBox5->isChecked());
                QVERIFY(!x.CheckBox1->isChecked());
                QCOMPARE(x.Edit9->text(), QStringLiteral("."));
                QCOMPARE(x.step(), 0);
                // Step 0 has nothing before it, and "Next" waits for the first chosen field.
                QVERIFY(!x.sbPrior->isEnabled());
                QVERIFY(!x.sbNext->isEnabled());
            }();
            return int(QDialog::Rejected);
        };
        QCOMPARE(xfer.Execute(), int(QDialog::Rejected));
        QVERIFY(shown);

        xfer.IncludeInvisibleFields = true;
        // The field count is handed out as the dialog result: three, now that the hidden memo is
        // included.
        xfer.runDialog = [](QDialog &d) { return static_cast<TF_VRXFER1 &>(d).lbSource->count(); };
        QCOMPARE(xfer.Execute(), 3);
    }

    void fieldChoice()
    {
        WatchingPrompt prompt;
        PeopleDataset data(3);
        auto w = wizard(prompt, &data, true);
        w->SpeedButton3Click(); // nothing selected
        QCOMPARE(w->lbDestination->count(), 0);
        QVERIFY(!w->sbNext->isEnabled());
        // Row 1 is AMOUNT, the second field. Taking it before NAME lets the order check below tell
        // choice order from dataset order.
        w->lbSource->setCurrentRow(1);
        w->SpeedButton3Click();
        QCOMPARE(w->lbDestination->item(0)->text(), QStringLiteral("AMOUNT"));
        QVERIFY(w->sbNext->isEnabled());
        w->SpeedButton4Click();
        QCOMPARE(w->lbSource->count(), 0);
        QStringList order;
        for (int i = 0; i < w->lbDestination->count(); ++i)
            order << w->lbDestination->item(i)->text();
        // "All" appends what is left behind the fields already chosen: AMOUNT keeps its first
        // place, then NAME and NOTES follow in source order. This is the order a user gets in the
        // export.
        QCOMPARE(order, (QStringList { "AMOUNT", "NAME", "NOTES" }));
        w->lbDestination->setCurrentRow(0);
        w->SpeedButton6Click();
        QCOMPARE(w->lbSource->item(0)->text(), QStringLiteral("AMOUNT"));
        w->SpeedButton5Click();
        QCOMPARE(w->lbSource->count(), 3);
        QCOMPARE(w->lbSource->item(2)->text(), QStringLiteral("NOTES"));
        // Emptying the destination list must disable "Next" again, or the wizard could go on
        // without fields.
        QVERIFY(!w->sbNext->isEnabled());
    }

    // An empty label, level list or filter means that the check is skipped for that row. Type 5,
    // the spreadsheet, is absent because it has no such page; spreadsheetSkipsStepThree() covers
    // it.
    void destinationPages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("label8");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("filter");
        QTest::newRow("dBase") << 0 << "nb2Local"
                               << "" << QStringList { "3", "4", "5", "25" } << "5"
                               << "dBase table (*.DBF)";
        QTest::newRow("Paradox") << 1 << "nb2Local"
                                 << "" << QStringList { "3", "4", "5", "7" } << "7"
                                 << "Paradox table (*.DB)";
        QTest::newRow("SQL table") << 2 << "nb2SQLDB"
                                   << "" << QStringList() << ""
                                   << "";
        QTest::newRow("script") << 3 << "nb2SQLScript"
                                << "Complete SQL Script file name" << QStringList() << ""
                                << "SQL SCRIPT (*.SQL)";
        QTest::newRow("Lotus") << 4 << "nb2SQLScript"
                               << "Complete Lotus 123 or Excel file name" << QStringList() << ""
                               << "Lotus 123 (*.WK1)";
        QTest::newRow("ASCII") << 6 << "nb2ASCII"
                               << "" << QStringList() << ""
                               << "Text File (*.TXT)";
    }
    void destinationPages()
    {
        QFETCH(int, type);
        QFETCH(QString, page);
        QFETCH(QString, label8);
        QFETCH(QStringList, levels);
        QFETCH(QString, level);
        QFETCH(QString, filter);
        WatchingPrompt prompt;
        PeopleDataset data(3);
        auto w = wizard(prompt, &data);
        w->SpeedButton4Click();
        w->sbNextClick();
        QCOMPARE(w->step(), 1);
        QVERIFY(w->sbPrior->isEnabled());
        w->rgType->setItemIndex(type);
        w->sbNextClick();
        QCOMPARE(w->step(), 2);
        QCOMPARE(w->Label3->text(),
            QStringLiteral("Destination type: ")
                + ExportRules::destinationCaption(Destination(type)));
        QCOMPARE(w->nb2->currentWidget()->objectName(), page);
        if (!label8.isEmpty())
            QCOMPARE(w->Label8->text(), label8);
        if (!levels.isEmpty()) {
            QStringList items;
            for (int i = 0; i < w->ComboBox3->count(); ++i)
                items << w->ComboBox3->itemText(i);
            QCOMPARE(items, levels);
            QCOMPARE(w->ComboBox3->currentText(), level);
            // The level list is filled for dBase as well, with 5 preselected, but shown for
            // Paradox alone. isVisibleTo() is used because the wizard is never shown here, and
            // isVisible() would be false for both.
            QCOMPARE(w->ComboBox3->isVisibleTo(w.get()), type == 1);
        }
        if (!filter.isEmpty()) {
            // The answer of the save dialog has to be queued before the button is pressed, since
            // the handler asks and fills the edit field within the same call.
            prompt.files.enqueue({ m_dir.filePath(QStringLiteral("chosen")) });
            if (type <= 1)
                w->SpeedButton1Click();
            else if (type == 6)
                w->SpeedButton7Click();
            else
                w->SpeedButton2Click();
            QCOMPARE(prompt.calls.last().kind, QStringLiteral("save"));
            QCOMPARE(prompt.calls.last().title,
                type <= 1 ? QStringLiteral("Destination table name")
                          : QStringLiteral("Destination file name"));
            // Tables use Edit1, ASCII Edit13, and script and Lotus share Edit4, just as they share
            // their page.
            QLineEdit *filled = type <= 1 ? w->Edit1 : type == 6 ? w->Edit13 : w->Edit4;
            QCOMPARE(filled->text(), m_dir.filePath(QStringLiteral("chosen")));
        }
        // The SQL row gets here with neither alias nor table given: moving on does not check the
        // parameters. They are checked when the export is started.
        w->sbNextClick();
        QCOMPARE(w->step(), 3);
        QVERIFY(!w->sbNext->isEnabled());
        QVERIFY(w->BitBtn4->isEnabled());
        w->sbPriorClick();
        QCOMPARE(w->step(), 2);
    }

    void spreadsheetSkipsStepThree()
    {
        WatchingPrompt prompt;
        PeopleDataset data(3);
        auto w = wizard(prompt, &data);
        w->SpeedButton4Click();
        w->sbNextClick();
        w->rgType->setItemIndex(int(Destination::Spreadsheet));
        w->sbNextClick();
        QCOMPARE(w->step(), 3);
        w->sbPriorClick();
        // Going back skips the parameter page as well, from step 3 straight to step 1.
        QCOMPARE(w->step(), 1);
    }

    void recordCountBox()
    {
        WatchingPrompt prompt;
        PeopleDataset data(12);
        auto w = wizard(prompt, &data);
        int beeps = 0;
        // Replaces the sound by a counter, so that refused keys can be checked.
        w->beep = [&] { ++beeps; };
        // The window has to be shown for the edit field to take the focus and the simulated keys.
        w->show();
        w->nb1->setCurrentIndex(3);
        w->Edit11->setFocus();
        QTest::keyClicks(w->Edit11, QStringLiteral("1a-"));
        QCOMPARE(w->Edit11->text(), QStringLiteral("1"));
        // One beep for the letter and one for the minus sign; the digit is accepted silently.
        QCOMPARE(beeps, 2);
        QCOMPARE(w->Label23->text(), QStringLiteral("1"));
        QTest::keyClick(w->Edit11, Qt::Key_Backspace);
        // An empty box means all records, hence 12. A typed 0, just below, means none and must not
        // be treated like an empty box.
        QCOMPARE(w->Label23->text(), QStringLiteral("12"));
        QTest::keyClicks(w->Edit11, QStringLiteral("0"));
        QCOMPARE(w->Label23->text(), QStringLiteral("0"));
        w->Edit11->setText(QStringLiteral("99"));
        // setText() goes past the key filter, yet the figure follows: 99 is cut to the 12 records
        // there are.
        QCOMPARE(w->Label23->text(), QStringLiteral("12"));

        // An empty dataset opens the wizard, but "Export !" stays disabled.
        PeopleDataset none(0);
        auto e = wizard(prompt, &none);
        toLastStep(*e, Destination::Ascii);
        QVERIFY(!e->BitBtn4->isEnabled());
    }

    // The ASCII destination from "Export !" to the closed wizard, its checks and questions in
    // order, with only "Abort" enabled while the records are written.
    void asciiExport()
    {
        WatchingPrompt prompt;
        PeopleDataset data(10);
        auto w = wizard(prompt, &data);
        toLastStep(*w, Destination::Ascii);
        w->BitBtn4Click();
        QCOMPARE(
            prompt.messages(), QStringList { QStringLiteral("ASCII file name is undefined !") });
        QVERIFY(w->result() != QDialog::Accepted);
        QVERIFY(!w->exporting());

        const QString file = m_dir.filePath(QStringLiteral("people.txt"));
        QFile::remove(file);
        // Goes back one page to give the missing name and forward again: a failed check leaves the
        // wizard usable without starting over.
        w->sbPriorClick();
        w->Edit13->setText(file);
        w->sbNextClick();
        QStringList during;
        int updates = 0;
        // Counts the records at which Label21 holds a figure; "?" and an empty text stand for no
        // statistics yet. With ten records and a step of 1, that is ten times.
        data.atRow = [&](int) {
            if (w->Label21->text() != QStringLiteral("?") && !w->Label21->text().isEmpty())
                ++updates;
        };
        prompt.reset();
        prompt.onCall = [&](const QString &) {
            // Taken when the closing message comes up. The export has not handed the controls back
            // by then, so "Abort" is still the one enabled button.
            during = enabledButtons(*w);
            QVERIFY(TFXFwait::current() == nullptr); // closed before the message
        };
        w->BitBtn4Click();
        QCOMPARE(prompt.messages(), QStringList { kComplete });
        QCOMPARE(during, QStringList { QStringLiteral("BitBtn2") });
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(updates, 10); // S = 1 for N = 10
        // Once the export is over, the statistics return to their resting texts and the abort
        // button disappears.
        QCOMPARE(w->Label21->text(), QStringLiteral("?"));
        QCOMPARE(w->Label27->text(), QStringLiteral("00:00:00"));
        QVERIFY(!w->BitBtn2->isVisibleTo(w.get()));
        // Text is quoted, numbers are bare, and lines end in CR LF. The second amount is 2 times
        // 1.5, written as 3 without decimals.
        QVERIFY(fileBytes(file).startsWith("\"P1\",1.5\r\n\"P2\",3\r\n"));

        // The file is there now: No to the question ends silently, the wizard stays.
        auto again = wizard(prompt, &data);
        again->Edit13->setText(file);
        toLastStep(*again, Destination::Ascii);
        prompt.reset();
        // The hook looks at the first wizard, so it is removed before the second one exports.
        prompt.onCall = nullptr;
        prompt.buttons.enqueue(TPrompt::No);
        again->BitBtn4Click();
        QCOMPARE(prompt.texts(),
            QStringList { QStringLiteral(
                "Destination file exists, it will be REPLACED !\n\rErase destination file ?") });
        QVERIFY(again->result() != QDialog::Accepted);
        QCOMPARE(enabledButtons(*again).contains(QStringLiteral("BitBtn1")), true);
    }

    void abortAndFailure()
    {
        WatchingPrompt prompt;
        PeopleDataset data(100);
        const QString file = m_dir.filePath(QStringLiteral("aborted.sql"));
        auto w = wizard(prompt, &data);
        w->Edit4->setText(file);
        toLastStep(*w, Destination::SqlScript);
        // Label21 holds "?" when there are no statistics, and toInt() makes that 0. Starting from
        // 0 keeps it out of the list of updates.
        int updatedAt = 0;
        QList<int> updates;
        data.atRow = [&](int row) {
            if (w->Label21->text().toInt() != updatedAt) {
                updatedAt = w->Label21->text().toInt();
                updates << updatedAt;
            }
            // Row 40 lies well past the updates at 5, 10 and 15, so the three checked below have
            // been collected before the abort.
            if (row == 40) {
                QVERIFY(w->BitBtn2->isEnabled());
                w->BitBtn2->click();
                QVERIFY(!w->BitBtn2->isEnabled());
                // "Cancel" and Escape do not leave a running export.
                w->reject();
                QVERIFY(w->exporting());
            }
        };
        // A script export asks for its table name first. That prompt is call 0, which makes the
        // abort question call 1.
        prompt.inputs.enqueue(QStringLiteral("PEOPLE"));
        prompt.buttons.enqueue(TPrompt::Yes); // the abort question: the request of the reject
        w->BitBtn4Click();
        QCOMPARE(prompt.calls.at(1).text,
            QStringLiteral("DO YOU REALLY WANT TO ABORT CURRENT TRANSFER?"));
        QCOMPARE(prompt.calls.at(1).title, QStringLiteral("ABORT REQUESTED !"));
        QVERIFY(prompt.messages().last().startsWith(QStringLiteral("Transfer aborted")));
        // An abort closes the wizard just like a success; a failed check or an error while writing
        // leaves it open, as the second half of this test shows.
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(updates.mid(0, 3), (QList<int> { 5, 10, 15 })); // S = 5 for N = 100

        // A failure while the records are written: the end-of-transfer message, then the
        // error, and the wizard stays open for another try.
        PeopleDataset failing(10);
        // The error comes from the dataset in the middle of the loop, after the file name check
        // has passed.
        failing.failAtRow = 4;
        auto f = wizard(prompt, &failing);
        f->Edit13->setText(m_dir.filePath(QStringLiteral("failing.txt")));
        toLastStep(*f, Destination::Ascii);
        prompt.reset();
        f->BitBtn4Click();
        const QStringList m = prompt.messages();
        QCOMPARE(m.size(), 2);
        QVERIFY(m.at(0).startsWith(QStringLiteral("Transfer")));
        QVERIFY(m.at(0) != kComplete);
        QCOMPARE(m.at(1), QStringLiteral("The connection was lost"));
        QVERIFY(f->result() != QDialog::Accepted);
        QVERIFY(f->sbPrior->isEnabled());
        QVERIFY(f->BitBtn1->isEnabled());
    }

    // Each destination's checks, in the order the pages are read, shown as the wizard's
    // message; the wizard stays open on its last step for another try.
    void destinationChecks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("texts");
        const QString undefined = QStringLiteral("Table name is undefined !");
        // The two kinds of table destination check in a different order. SQL asks for the alias
        // first, while Paradox with both left empty, two rows below, complains about the table
        // name.
        QTest::newRow("SQL, no alias") << 2 << ""
                                       << "T" << QStringList { "You must select an Alias !" };
        QTest::newRow("SQL, no table") << 2 << "SQLDEMO"
                                       << "" << QStringList { undefined };
        QTest::newRow("SQL, a folder alias")
            << 2 << "DBDEMOS"
            << "T" << QStringList { "Selected Alias is Local, not SQL based !" };
        QTest::newRow("Paradox, nothing") << 1 << ""
                                          << "" << QStringList { undefined };
        QTest::newRow("dBase, an SQL alias")
            << 0 << "SQLDEMO"
            << "T" << QStringList { "Selected destination Alias is not a LOCAL database !" };
        QTest::newRow("script") << 3 << ""
                                << "" << QStringList { "Script file name is undefined !" };
        QTest::newRow("Lotus") << 4 << ""
                               << "" << QStringList { "Spreadsheet file name is undefined !" };
        QTest::newRow("ASCII") << 6 << ""
                               << "" << QStringList { "ASCII file name is undefined !" };
        QTest::newRow("spreadsheet unreachable")
            << 5 << ""
            << "" << QStringList { "Excel could not be launched" };
    }
    void destinationChecks()
    {
        QFETCH(int, type);
        QFETCH(QString, alias);
        QFETCH(QString, table);
        QFETCH(QStringList, texts);
        DemoSession demo;
        PeopleDataset data(3);
        TF_VRXFER1 w(demo.prompt, demo.engine.get());
        w.initialise(&data, false);
        // Makes sure the alias list was filled from the session. Without it, the rows that name an
        // alias would select nothing and test another case.
        QVERIFY(w.ComboBox1->findText(QStringLiteral("SQLDEMO")) >= 0);
        w.excelFactory = [] {
            auto link = std::make_unique<FakeLink>();
            // With nothing left to open, the link cannot reach a program, which is how the
            // spreadsheet row gets its launch error.
            link->openable.clear();
            return std::make_unique<TAdvExcel>(std::move(link));
        };
        toLastStep(w, Destination(type));
        // SQL tables have their own alias and table controls. For destinations that are not
        // tables, the ones set here play no part in the expected message.
        QComboBox *aliasBox = type == 2 ? w.ComboBox2 : w.ComboBox1;
        // For an empty alias findText() gives -1 when there is no empty entry, and
        // setCurrentIndex(-1) leaves nothing selected.
        aliasBox->setCurrentIndex(aliasBox->findText(alias));
        (type == 2 ? w.Edit3 : w.Edit2)->setText(table);
        demo.prompt.inputs.enqueue(QStringLiteral("PEOPLE")); // the script's table name
        w.BitBtn4Click();
        QCOMPARE(demo.prompt.texts(), texts);
        if (type == 5) {
            QCOMPARE(demo.prompt.calls.first().title, QStringLiteral("Excel not found"));
            // The starting notice must be taken away again when the launch fails, or it would
            // remain on the page.
            QVERIFY(!w.Label33->isVisibleTo(&w));
        }
        QVERIFY(w.result() != QDialog::Accepted);
        QCOMPARE(w.step(), 3);
        QVERIFY(!w.exporting());
        QVERIFY(w.BitBtn1->isEnabled() && w.sbPrior->isEnabled() && w.BitBtn4->isEnabled());
    }

    // A table copy from the wizard: the engine's reports reach the statistics, and the file is
    // there at the end.
    void tableCopy()
    {
        DemoSession demo;
        PeopleDataset data(5);
        TF_VRXFER1 w(demo.prompt, demo.engine.get());
        w.initialise(&data, false);
        const QString file = QDir(demo.dir.path()).filePath(QStringLiteral("PEOPLE.DBF"));
        w.SpeedButton4Click();
        w.sbNextClick();
        w.rgType->setItemIndex(int(Destination::DBase));
        w.sbNextClick();
        // A complete file path makes an alias unnecessary, so both alias boxes stay as they
        // opened.
        w.Edit1->setText(file);
        w.sbNextClick();
        w.BitBtn4Click();
        // A single message also shows that no question was asked: the file did not exist in the
        // demo folder before.
        QCOMPARE(demo.prompt.messages(), QStringList { kComplete });
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(file));
    }

    void spreadsheetThroughTheLink()
    {
        WatchingPrompt prompt;
        PeopleDataset data(2);
        auto w = wizard(prompt, &data);
        // The link goes with the export; what it was sent stays here.
        struct KeptLink : FakeLink
        {
            QStringList *kept = nullptr;
            // Copies the commands out at the last possible moment, when the link is destroyed with
            // its owner. The target has to be set right after construction, because the destructor
            // writes through it unconditionally.
            ~KeptLink() override { *kept = commands(); }
        };
        QStringList sent;
        w->excelFactory = [&] {
            auto l = std::make_unique<KeptLink>();
            l->kept = &sent;
            return std::make_unique<TAdvExcel>(std::move(l));
        };
        toLastStep(*w, Destination::Spreadsheet);
        w->BitBtn4Click();
        QCOMPARE(prompt.messages(), QStringList { kComplete });
        QCOMPARE(w->result(), int(QDialog::Accepted));
        const QString sheet = QStringLiteral("Transfer_")
            + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        // The order matters to the receiving program: new workbook, inserted sheet, selection of
        // that sheet, and only then cells. Row 1 takes the field names, so record n goes to row n
        // + 1.
        QCOMPARE(sent.mid(0, 6),
            (QStringList { QStringLiteral("[NEW(1)]"), QStringLiteral("[WORKBOOK.INSERT(1)]"),
                QStringLiteral("[WORKBOOK.SELECT(\"[VRXFER]%1\")]").arg(sheet),
                QStringLiteral("[FORMULA(\"NAME\", \"R1C1\")]"),
                QStringLiteral("[FORMULA(\"AMOUNT\", \"R1C2\")]"),
                QStringLiteral("[FORMULA(\"P1\", \"R2C1\")]") }));
        // Record 2 has 2 times 1.5, sent with four decimals to row 3, column 2.
        QVERIFY(sent.contains(QStringLiteral("[FORMULA(3.0000, \"R3C2\")]")));
    }

    // "Abort" while the spreadsheet program starts, and while it carries out what it was
    // sent: the abort question, then the transfer ends as an abort (or goes on after No).
    void spreadsheetAbort_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        const QString question = QStringLiteral("DO YOU REALLY WANT TO ABORT CURRENT TRANSFER?");
        const QString sheet = QStringLiteral("Transfer_")
            + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QTest::newRow("start, yes") << true << int(TPrompt::Yes)
                                    << QStringList { question,
                                           "Transfer aborted after 0 of 2 records.\r"
                                           "Read statistics and click Ok..." };
        QTest::newRow("start, no")
            << true << int(TPrompt::No) << QStringList { question, kComplete };
        // Both records have been sent when the abort comes, so the message says 2 of 2. It is
        // still an abort, and it names the sheet because what was sent remains there.
        QTest::newRow("backlog, yes")
            << false << int(TPrompt::Yes)
            << QStringList { question,
                   QStringLiteral("Transfer aborted after 2 of 2 records.\rThe records written so "
                                  "far are in the sheet %1.\rRead statistics and click Ok...")
                       .arg(sheet) };
    }
    void spreadsheetAbort()
    {
        QFETCH(bool, atStart);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        WatchingPrompt prompt;
        PeopleDataset data(2);
        auto w = wizard(prompt, &data);
        QStringList sent;
        struct KeptLink : FakeLink
        {
            QStringList *kept = nullptr;
            ~KeptLink() override { *kept = commands(); }
        };
        TF_VRXFER1 *wp = w.get();
        // Checks the state around the click as well: "Abort" must be visible and the sole enabled
        // button before it, and disabled after it, so that a second click cannot raise another
        // question.
        auto clickAbort = [wp] {
            QVERIFY(wp->BitBtn2->isVisibleTo(wp));
            QCOMPARE(enabledButtons(*wp), QStringList { QStringLiteral("BitBtn2") });
            wp->BitBtn2->click();
            QVERIFY(!wp->BitBtn2->isEnabled());
        };
        bool enabledAgain = false;
        w->excelFactory = [&] {
            auto l = std::make_unique<KeptLink>();
            l->kept = &sent;
            if (atStart) {
                // The link takes several rounds to open. Round 0 checks the notice, round 2
                // presses "Abort", and round 5 comes late enough to see whether the button works
                // again after No.
                l->openRounds = 6;
                // This runs after the factory has returned. It may therefore refer to the test's
                // own locals, but not to the link variable of the factory.
                l->atOpenRound = [&, wp](int round) {
                    if (round == 0)
                        QCOMPARE(wp->Label33->text(),
                            QStringLiteral("Starting the spreadsheet program..."));
                    if (round == 2)
                        clickAbort();
                    if (round == 5)
                        enabledAgain = wp->BitBtn2->isEnabled();
                };
            } else {
                // Ten busy answers keep the program occupied after the records were sent, so the
                // abort at request 1 falls into the wait for the backlog.
                for (int i = 0; i < 10; ++i)
                    l->status.enqueue(QStringLiteral("Busy %1").arg(i));
                l->atRequest = [&](int request) {
                    if (request == 1)
                        clickAbort();
                };
            }
            return std::make_unique<TAdvExcel>(std::move(l));
        };
        toLastStep(*w, Destination::Spreadsheet);
        prompt.buttons.enqueue(TPrompt::Button(answer));
        w->BitBtn4Click();
        QCOMPARE(prompt.texts(), texts);
        // Yes and No both close the wizard: an aborted transfer counts as finished, and after No
        // it runs to its end.
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QVERIFY(!w->exporting());
        // Aborted at the start: nothing reached the program; after No the export ran on.
        QCOMPARE(sent.isEmpty(), atStart && answer == TPrompt::Yes);
        if (atStart && answer == TPrompt::No)
            QVERIFY(enabledAgain);
    }

    // The engine's reports during a table copy: a message alone shows the purple label and
    // the record number after its colon; a percentage shows the bar.
    void engineReports()
    {
        WatchingPrompt prompt;
        PeopleDataset data(20);
        auto w = wizard(prompt, &data);
        w->show();
        toLastStep(*w, Destination::DBase);
        // Starts the frame by hand for 20 records. No copy runs, so the reports below can be given
        // one at a time and the labels read in between.
        w->frame().start(20);
        QVERIFY(w->BitBtn2->isVisibleTo(w.get()));
        // The value -1 means that there is no percentage and the text alone counts. The returned
        // true tells the sender to go on.
        QVERIFY(w->frame().engineProgress(-1, QStringLiteral("Records copied: 12")));
        QVERIFY(w->Label33->isVisibleTo(w.get()));
        QVERIFY(!w->ProgressBar1->isVisibleTo(w.get()));
        QCOMPARE(w->Label33->text(), QStringLiteral("Records copied: 12"));
        QCOMPARE(w->Label21->text(), QStringLiteral("12"));
        // Records left: 20 minus the 12 read from the text.
        QCOMPARE(w->Label32->text(), QStringLiteral("8"));
        QVERIFY(w->frame().engineProgress(75, QString()));
        QVERIFY(!w->Label33->isVisibleTo(w.get()));
        QVERIFY(w->ProgressBar1->isVisibleTo(w.get()));
        QCOMPARE(w->ProgressBar1->value(), 75);
        // No end of transfer follows start() here, so the wait window is closed by hand and is not
        // carried into the following tests.
        TFXFwait::closeWindow();
    }

    // "0" records: the header line alone, and the end-of-transfer message all the same. A
    // component whose dataset's owner goes away forgets the dataset.
    void zeroRecordsAndAVanishedSource()
    {
        WatchingPrompt prompt;
        PeopleDataset data(5);
        auto w = wizard(prompt, &data);
        const QString file = m_dir.filePath(QStringLiteral("none.txt"));
        QFile::remove(file);
        w->Edit13->setText(file);
        w->CheckBox2->setChecked(true);
        toLastStep(*w, Destination::Ascii);
        w->Edit11->setText(QStringLiteral("0"));
        QCOMPARE(w->Label23->text(), QStringLiteral("0"));
        w->BitBtn4Click();
        QCOMPARE(prompt.messages().size(), 1);
        QVERIFY(
            prompt.messages().first().contains(QStringLiteral("Read statistics and click Ok...")));
        // The header names the two visible fields; NOTES is hidden and was never offered. Zero
        // records is a valid choice that still writes the file.
        QCOMPARE(fileBytes(file), QByteArray("\"NAME\",\"AMOUNT\"\r\n"));

        TVRXfer xfer(prompt, nullptr);
        // The owner stands for whatever keeps the dataset alive. The dataset itself still exists
        // after the delete, so it is the owner's end that clears the pointer.
        auto *owner = new QObject;
        xfer.setSourceDataSet(&data, owner);
        QCOMPARE(xfer.SourceDataSet(), &data);
        delete owner;
        QVERIFY(xfer.SourceDataSet() == nullptr);
    }

    void waitWindow()
    {
        WatchingPrompt prompt;
        QWidget wizard;
        // Leaves 400 pixels above the wizard, room for the wait window to be placed there.
        wizard.setGeometry(300, 400, 400, 302);
        wizard.show();
        TFXFwait *first = TFXFwait::showAbove(&wizard, prompt);
        // A second request returns the window that is already open, so at most one exists at a
        // time.
        QCOMPARE(TFXFwait::showAbove(&wizard, prompt), first);
        QCOMPARE(first->windowTitle(), QStringLiteral("Exporting..."));
        QVERIFY(first->Animate1->Playing());
        QCOMPARE(first->Animate1->AVIStandard(), asCopyFiles);
        // QRect::bottom() is the last row inside the rectangle. One more is the first row below
        // it, so equality means the two windows touch without a gap or an overlap.
        QCOMPARE(first->frameGeometry().bottom() + 1, wizard.frameGeometry().top());
        TFXFwait::closeWindow();
        QVERIFY(TFXFwait::current() == nullptr);
    }

    // From the result window: "Export data" on a query's result, the ASCII destination, the file.
    void fromTheResultWindow()
    {
        DemoSession demo;
        TBrowseEnvironment env;
        env.engine = demo.engine.get();
        env.prompt = &demo.prompt;
        const QString file = m_dir.filePath(QStringLiteral("customers.txt"));
        env.wizards.exportData = [&](TDataset &dataset, QWidget *parent) {
            TVRXfer xfer(demo.prompt, demo.engine.get());
            xfer.setSourceDataSet(&dataset);
            xfer.runDialog = [&](QDialog &d) {
                auto &x = static_cast<TF_VRXFER1 &>(d);
                x.Edit13->setText(file);
                toLastStep(x, Destination::Ascii);
                // The click runs the whole export before it returns, so the result read on the
                // next line is final.
                x.BitBtn4->click();
                return x.result();
            };
            QCOMPARE(xfer.Execute(parent), int(QDialog::Accepted));
        };
        // The fixed sort order makes the first line of the file predictable: it has to begin with
        // customer 1000.
        const auto w = openQueryWindow(env,
            { QStringLiteral("SELECT \"CustNo\", \"Company\" FROM CUSTOMER ORDER BY \"CustNo\"") },
            QStringLiteral("SQLDEMO"), nullptr);
        QVERIFY(w);
        QVERIFY(w->sbExport->isVisibleTo(w.get()));
        w->sbExport->click();
        const QList<QByteArray> lines = fileBytes(file).split('\n');
        QCOMPARE(lines.size(), 56); // 55 customers and the end of the last line
        QCOMPARE(lines.first().left(6), QByteArray("1000,\""));
    }
};

// Creates a full QApplication, which the widgets in these tests need.
QTEST_MAIN(TestVRXfer)
#include "tst_vrxfer.moc"
