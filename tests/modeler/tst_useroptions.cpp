// "User's options" as the user reaches it from the window: the working copy, the settings file
// written on OK only, the names checked again, database profiles loaded and saved.
#include "base/textlist.h"
#include "dialogscript.h"
#include "modeler/fuseroptions.h"
#include "modeler/nxtblsh.h"
#include "modeler/diagramview.h"
#include "modeler/radiogroup.h"
#include "modelerfixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so a caller that
// compares contents first has to check that there are some.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs "Parameters" with one step for the dialog; the window's runner is reset afterwards, as
// the script does not outlive the call.
bool runOptions(TFDataModeler &w, const std::function<int(TF_UserOptions &)> &step)
{
    DialogScript script;
    script.then<TF_UserOptions>(step);
    w.setDialogRunner(script.runner());
    // The dialog is handled within this click: the step has run and the window has dealt with its
    // result when click() returns.
    w.ui().SpeedButton9->click();
    w.setDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
    // True only if the step was used up and the options dialog was the one dialog shown. A second
    // dialog would make the lists differ.
    return script.done() && script.shown == QStringList { "TF_UserOptions" };
}

// Closes the dialog through its own accept() and returns the result it then holds, which the
// runner passes on to the window as if the user had pressed OK.
int accept(QDialog &d)
{
    d.accept();
    return d.result();
}

int reject(QDialog &d)
{
    d.reject();
    return d.result();
}

// Settings that differ from the defaults wherever the dialog shows them.
TModelerSettings customSettings()
{
    // Starts from the defaults and changes single values. A setting that the dialog drops or
    // resets then shows up as a difference when the whole structure is compared.
    TModelerSettings s;
    // Family, size and colour, then two style flags. LinesFont below leaves the flags out, so they
    // keep their defaults.
    s.TitleFont = { QStringLiteral("Courier New"), 10, Colors::clYellow, true, true };
    s.TitleAlignment = sa_Left;
    s.LinesFont = { QStringLiteral("Times New Roman"), 9, Colors::clMaroon };
    s.LinesBKColor = Colors::clSilver;
    s.PenColor = Colors::clTeal;
    s.PenWidth = 3;
    s.Rounded = false;
    s.CaptionBKColor = Colors::clGreen;
    s.Alternate1 = Colors::clPurple;
    s.Alternate2 = Colors::clOlive;
    s.JoinFullOuter = Colors::clFuchsia;
    s.Options.TablePrefix = QStringLiteral("Q");
    s.Options.Quote = QStringLiteral("`");
    s.Options.AlphaQuote = QStringLiteral("'");
    s.Options.AsOperator = QStringLiteral("AS");
    s.Options.ReplacementChar = QStringLiteral("-");
    s.Options.FullANSIAlias = false;
    s.Options.FORCEQUOTETN = true;
    s.Options.SQLFunctions = QStringList { "AVG( _Fieldname_ )", "ROUND( _Fieldname_ )" };
    return s;
}

// A complete profile with a gap for the version, filled by QString::arg(). AS= is left empty on
// purpose for the tests: on loading it has to turn into a single blank.
const char kProfile[] = "[VRZT]\r\nVERSION=%1\r\nDATABASE=Oracle 8\r\n"
                        "[SQLOPTIONS]\r\nTABLEPREFIX=A\r\nQUOTE=\"\r\nALPHAQUOTE='\r\nAS=\r\n"
                        "REPLACEMENTCHAR=$\r\nALLOWAGRINCALC=True\r\nFULLANSI=False\r\n"
                        "ALLOWLOGFLDINGROUP=True\r\nINNERINWHERE=False\r\nCFASNUMINORDER=False\r\n"
                        "FORCEQUOTEEXT=True\r\n"
                        "[SQLFUNCTIONS]\r\nSQLFUNCCOUNT=1\r\nSQLF1=NVL( _Fieldname_ , _Const_ )\r\n";

QString writeProfile(const ModelerFixture &f, const QString &name, const QString &version)
{
    // The file goes into the fixture's own folder, which is also the folder the dialog is later
    // expected to open on.
    const QString path = f.path(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QString::fromLatin1(kProfile).arg(version).toLatin1());
    // The local file object closes on return, so the contents are on disk by the time the caller
    // has the path.
    return path;
}

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// Each test has its own fixture, and with it its own folder and settings file, so nothing carries
// over between tests. A test opens the dialog through runOptions(), changes its controls in the
// step, closes it with accept() or reject() and then looks at the window, the model and the file.
// Answers for file, colour, font and input prompts are queued before the click that asks for them.
class TestUserOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unchangedOrCancelledLeavesTheSettings_data();
    void unchangedOrCancelledLeavesTheSettings();
    void changesReachTheWindowAndTheFile();
    void strictNamesRenameLogicalFieldsAtOnce();
    void profileLoad_data();
    void profileLoad();
    void profileSave();
    void functionTemplates();
    void shippedProfileStaysTheAliases_data();
    void shippedProfileStaysTheAliases();
};

void TestUserOptions::unchangedOrCancelledLeavesTheSettings_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addRow("OK without a change") << true;
    QTest::addRow("Cancel after changes") << false;
}

void TestUserOptions::unchangedOrCancelledLeavesTheSettings()
{
    QFETCH(bool, confirm);
    ModelerFixture f;
    const TModelerEnvironment env = f.environment();
    const TModelerSettings custom = customSettings();
    // Written before the window is built, because the window takes its settings from the file on
    // construction.
    TSettingsFile(env.folders).WriteSettings(custom);
    const QString file = f.path(TSettingsFile::kDefaultName);
    const QByteArray before = fileBytes(file);
    // fileBytes() gives an empty array on failure, so without this check two failed reads would
    // compare as equal at the end.
    QVERIFY(!before.isEmpty());

    TFDataModeler w(env);
    QCOMPARE(w.settings(), custom);
    QVERIFY(runOptions(w, [&](TF_UserOptions &d) {
        if (confirm)
            return accept(d);
        // The colour prompt is answered during the click below, so the answer has to be waiting.
        f.prompt.colors.enqueue(Colors::clRed);
        d.SpeedButton3->click();
        // These edits differ from the custom settings: prefix X against Q, CheckBox2 on against
        // FullANSIAlias off, and pen width 7 against 3. If Cancel let one through, the comparisons
        // after the dialog would fail.
        d.Edit1->setText(QStringLiteral("X"));
        d.CheckBox2->setChecked(true);
        d.NXScale1->setValue(7);
        return reject(d);
    }));
    QCOMPARE(w.settings(), custom);
    QCOMPARE(w.model().Options, custom.Options);
    // Compared byte for byte. In the OK row this also means that the dialog has taken the settings
    // in and given them back without a change.
    QCOMPARE(fileBytes(file), before);
}

void TestUserOptions::changesReachTheWindowAndTheFile()
{
    ModelerFixture f;
    const TModelerEnvironment env = f.environment();
    TFDataModeler w(env);
    // Used twice: as the answer to the font prompt and as the value expected in the settings and
    // on the new shape.
    const FontDesc courier { QStringLiteral("Courier New"), 9, Colors::clNavy };
    QVERIFY(runOptions(w, [&](TF_UserOptions &d) {
        f.prompt.colors.enqueue(Colors::clGreen);
        d.SpeedButton3->click(); // title background
        f.prompt.fonts.enqueue(courier);
        d.SpeedButton2->click(); // lines font
        f.prompt.colors.enqueue(Colors::clFuchsia);
        d.joinButtons.at(1)->click(); // left outer joins
        d.NXScale1->setValue(4);
        // The second button of the group stands for sa_Right, which the settings are checked for
        // below.
        d.rg1->item(1)->click();
        d.cb1->setChecked(false);
        d.Edit1->setText(QStringLiteral("X"));
        d.Edit3->clear();
        d.CheckBox6->setChecked(true);
        // The previews show what OK takes.
        [&] {
            // A failed Qt Test check runs a plain return, which does not compile in a step that
            // has to return int. The checks therefore sit in an inner lambda without a result, and
            // the step goes on to close the dialog even if one fails.
            QCOMPARE(d.Edit5->palette().color(QPalette::Base), QColor(0, 128, 0));
            QCOMPARE(d.Edit7->font().family(), QStringLiteral("Courier New"));
            QCOMPARE(d.Label8->text(), QStringLiteral("4"));
        }();
        return accept(d);
    }));
    // A reference to the window's own settings, taken after the dialog has closed and so showing
    // what OK stored.
    const TModelerSettings &s = w.settings();
    QCOMPARE(s.CaptionBKColor, Colors::clGreen);
    QCOMPARE(s.LinesFont, courier);
    QCOMPARE(s.JoinLeftOuter, Colors::clFuchsia);
    QCOMPARE(s.PenWidth, 4);
    QCOMPARE(s.TitleAlignment, int(sa_Right));
    QVERIFY(!s.Rounded);
    QCOMPARE(w.model().Options.TablePrefix, QStringLiteral("X"));
    QVERIFY(w.model().Options.FORCEQUOTETN);
    // Taken as typed; only reading the file again makes the empty operator a blank.
    QCOMPARE(w.model().Options.AsOperator, QString());
    // The diagram is asked for its settings as well, since it has to follow the window's without
    // being built again.
    QCOMPARE(w.diagram().settings().JoinLeftOuter, Colors::clFuchsia);

    // The file is looked at as plain lines first, because reading it through TSettingsFile turns
    // the empty operator into a blank and would hide what was written.
    const TextList sql = TextList::loadFromFile(f.path(TSettingsFile::kDefaultName));
    QVERIFY(sql.lines().contains(QStringLiteral("AsOperator=")));
    QVERIFY(sql.lines().contains(QStringLiteral("TablePrefix=X")));
    TModelerSettings reread;
    TSettingsFile(env.folders).ReadSettings(reread);
    QCOMPARE(reread.Options.AsOperator, QStringLiteral(" "));
    QCOMPARE(reread.CaptionBKColor, Colors::clGreen);

    // New shapes take the new look; the tables already there keep theirs.
    TTableMem *t = w.model().AddTableFromDefs(
        QStringLiteral("DEMO"), QStringLiteral("ITEMS"), { { QStringLiteral("ID"), ftInteger, 0 } });
    // The alias is the prefix typed in the dialog followed by a number: X and 1 give X1.
    QCOMPARE(t->LocalAlias, QStringLiteral("X1"));
    QCOMPARE(t->Shape.CaptionColor, Colors::clGreen);
    QCOMPARE(t->Shape.linesFont, courier);
    QCOMPARE(t->Shape.penWidth, 4);
}

void TestUserOptions::strictNamesRenameLogicalFieldsAtOnce()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    TDataModel &m = w.model();
    TTableMem *t = m.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("ITEMS"),
        { { QStringLiteral("PRICE"), ftCurrency, 0 }, { QStringLiteral("SIZE"), ftInteger, 0 } });
    m.SetLogicalFieldName(t, 0, QString::fromUtf8("Prix unité"));
    // With the default options the space is replaced but the accented letter is kept. That letter
    // is what the stricter rule changes later.
    QCOMPARE(t->LogicalFieldNames.at(0), QString::fromUtf8("Prix_unité"));
    m.Query.AddFieldColumn(t, 0);
    w.ui().Logicalfieldnames2->trigger();
    // Clears what the steps so far have left in the prompt, so the check for messages at the end
    // concerns the dialog alone.
    f.prompt.reset();

    QVERIFY(runOptions(w, [](TF_UserOptions &d) {
        // Turns FullANSIAlias off. OK then runs the existing logical names through the stricter
        // check, and Prix_unité becomes Prix_unit_.
        d.CheckBox2->setChecked(false);
        return accept(d);
    }));
    // An untouched reserved word stays a name: only the characters are checked again.
    QCOMPARE(t->LogicalFieldNames, (QStringList { "Prix_unit_", "SIZE" }));
    QCOMPARE(t->Shape.lineTexts(), (QStringList { "Prix_unit_|$|01", "SIZE|Int32|01" }));
    // The new name has to arrive in the model, in the shape on the diagram and in the query
    // column. One place left behind would still use a name the model no longer has.
    QCOMPARE(w.diagram().shapeOf(t)->column1(0), QStringLiteral("Prix_unit_"));
    QCOMPARE(m.Query.column(1).FieldName, QStringLiteral("Prix_unit_"));
    QVERIFY(f.prompt.messages().isEmpty());
}

void TestUserOptions::profileLoad_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("prefixShown");
    QTest::addColumn<QStringList>("functions");

    QTest::addRow("valid profile")
        << "V 2.02a" << "Loading DB model for: Oracle 8" << "A"
        << QStringList { "NVL( _Fieldname_ , _Const_ )" };
    // The version differs from the accepted one only by the missing last letter, so a comparison
    // of the start alone would let it through. The dialog must keep its prefix T and the built-in
    // templates.
    QTest::addRow("another version") << "V 2.02" << "This is not a valid VRZT DB Model file !"
                                     << "T" << TSQLOptions::builtInFunctions();
}

void TestUserOptions::profileLoad()
{
    QFETCH(QString, version);
    QFETCH(QString, message);
    QFETCH(QString, prefixShown);
    QFETCH(QStringList, functions);
    ModelerFixture f;
    TFDataModeler w(f.environment());
    // A copy and not a reference, since loading a profile changes the model's templates while the
    // dialog is open.
    const TSQLOptions before = w.model().Options;
    const QString profile = writeProfile(f, QStringLiteral("ORACLE.DBM"), version);
    // One file for two clicks on the load button. The second click finds no answer queued and
    // serves only to record how the prompt was opened.
    f.prompt.files.enqueue({ profile });

    QVERIFY(runOptions(w, [&](TF_UserOptions &d) {
        d.BitBtn3->click();
        // Runs while the dialog is still open, as the loaded values have to show before OK or
        // Cancel is chosen.
        [&] {
            QCOMPARE(f.prompt.messages(), QStringList { message });
            QCOMPARE(d.Edit1->text(), prefixShown);
            QCOMPARE(items(d.lbSQLFuncs), functions);
            // The window's templates change at once.
            QCOMPARE(w.model().Options.SQLFunctions, functions);
            // Holds for the accepted profile only. AS= shows as a blank, REPLACEMENTCHAR=$ as the
            // dollar sign, and FULLANSI=False clears CheckBox2.
            if (version == QLatin1String("V 2.02a")) {
                QCOMPARE(d.Edit3->text(), QStringLiteral(" "));
                QCOMPARE(d.Edit4->text(), QStringLiteral("$"));
                QVERIFY(!d.CheckBox2->isChecked());
                QVERIFY(!d.CheckBox3->isChecked());
                QVERIFY(d.CheckBox4->isChecked());
            }
            // The open dialog starts where the profile was, on its name.
            d.BitBtn3->click();
            const ScriptedPrompt::Call &open = f.prompt.calls.last();
            QCOMPARE(open.title, QStringLiteral("Choose a DB option file"));
            QCOMPARE(open.directory, f.dir.path());
            QCOMPARE(open.text, QStringLiteral("ORACLE.DBM"));
        }();
        return reject(d);
    }));
    // Cancelled: the options stay, the profile's templates too.
    TSQLOptions expected = before;
    // For the refused profile the functions are the built-in ones, so the expected options are
    // then simply the old ones.
    expected.SQLFunctions = functions;
    QCOMPARE(w.model().Options, expected);
}

void TestUserOptions::profileSave()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    // Files and typed texts wait in separate queues, each used in order. The files serve the load,
    // the first save and the second save. The texts serve the two database names, where the empty
    // optional stands for Cancel.
    f.prompt.files.enqueue({ writeProfile(f, QStringLiteral("ORACLE.DBM"), "V 2.02a") });
    const QString saved = f.path(QStringLiteral("MINE.DBM"));
    f.prompt.files.enqueue({ saved });
    f.prompt.inputs.enqueue(QStringLiteral("Oracle 9i"));
    f.prompt.files.enqueue({ saved });
    f.prompt.inputs.enqueue(std::nullopt);

    QVERIFY(runOptions(w, [&](TF_UserOptions &d) {
        d.BitBtn3->click();
        d.Edit1->setText(QStringLiteral("Z"));
        d.CheckBox2->setChecked(true);
        d.eSQLFuncs->setText(QStringLiteral("DECODE( _Fieldname_ )"));
        // Adds the template typed above to the list, behind the one that came from the profile.
        d.SpeedButton13->click();
        d.BitBtn4->click();
        d.BitBtn4->click(); // the name cancelled: nothing written
        return reject(d);
    }));
    QList<ScriptedPrompt::Call> asked;
    for (const ScriptedPrompt::Call &c : f.prompt.calls) {
        // Leaves out the prompt that opened the profile. Two saves, each with a file and then a
        // name, give the four calls checked below.
        if (c.kind == QLatin1String("save") || c.kind == QLatin1String("input"))
            asked << c;
    }
    // Also guards the indexes that follow: if the count is wrong, the test ends here.
    QCOMPARE(asked.size(), 4);
    QCOMPARE(asked[0].title, QStringLiteral("Save a DB options file"));
    QCOMPARE(asked[0].directory, f.dir.path());
    QCOMPARE(asked[0].text, QStringLiteral("ORACLE.DBM"));
    QCOMPARE(asked[1].title, QStringLiteral("Database name"));
    QCOMPARE(asked[1].text, QStringLiteral("Enter the name and version of targer DB"));
    QCOMPARE(asked[1].initial, QStringLiteral("Oracle 8"));
    // The second save suggests the file written by the first one and no longer the profile that
    // was loaded. The database name follows in the same way.
    QCOMPARE(asked[2].text, QStringLiteral("MINE.DBM"));
    QCOMPARE(asked[3].initial, QStringLiteral("Oracle 9i"));

    TSettingsFile reader(f.environment().folders);
    TSQLOptions read;
    reader.ReadProfile(saved, read);
    // The database name is not part of the options. The reader keeps it from the last
    // ReadProfile(), so it must be asked on the same object and after that call.
    QCOMPARE(reader.profileDatabase(), QStringLiteral("Oracle 9i"));
    QCOMPARE(read.TablePrefix, QStringLiteral("Z"));
    QCOMPARE(read.ReplacementChar, QStringLiteral("$"));
    // The loaded profile had FULLANSI=False, so a true value here comes from the check box set in
    // the dialog.
    QVERIFY(read.FullANSIAlias);
    QCOMPARE(read.SQLFunctions,
        (QStringList { "NVL( _Fieldname_ , _Const_ )", "DECODE( _Fieldname_ )" }));
}

void TestUserOptions::functionTemplates()
{
    ModelerFixture f;
    TFDataModeler w(f.environment());
    const QStringList builtIn = TSQLOptions::builtInFunctions();
    QVERIFY(runOptions(w, [&](TF_UserOptions &d) {
        [&] {
            QCOMPARE(items(d.lbSQLFuncs), builtIn);
            d.functionClicked(1);
            QCOMPARE(d.eSQLFuncs->text(), builtIn.at(1));
            // An index past the end of the list must be ignored, leaving the text of the earlier
            // click in the edit line.
            d.functionClicked(99);
            QCOMPARE(d.eSQLFuncs->text(), builtIn.at(1));
            d.eSQLFuncs->clear();
            d.addFunctionClicked(); // nothing typed: nothing added
            d.deleteFunctionClicked(); // nothing selected: nothing removed
            QCOMPARE(d.lbSQLFuncs->count(), builtIn.size());
            d.eSQLFuncs->setText(QStringLiteral("ROUND( _Fieldname_ )"));
            d.addFunctionClicked();
            QVERIFY(d.eSQLFuncs->text().isEmpty());
            // Selects the first built-in template, so the delete below has a target, unlike the
            // one tried before.
            d.lbSQLFuncs->setCurrentRow(0);
            d.deleteFunctionClicked();
        }();
        return accept(d);
    }));
    // The first built-in entry is gone and the new one stands last, so the order of the rest is
    // checked too.
    QCOMPARE(w.model().Options.SQLFunctions, builtIn.mid(1) + QStringList { "ROUND( _Fieldname_ )" });
    TModelerSettings reread;
    TSettingsFile(f.environment().folders).ReadSettings(reread);
    QCOMPARE(reread.Options.SQLFunctions, w.model().Options.SQLFunctions);
}

void TestUserOptions::shippedProfileStaysTheAliases_data()
{
    QTest::addColumn<QString>("prefix"); // typed on page SQL; empty: no change
    QTest::addColumn<QString>("savedAlphaQuote");
    // The two rows differ in what reaches the settings file. Without a change it keeps the double
    // quote of the defaults. After a change of prefix it holds the profile's single quote too.
    QTest::addRow("confirmed unchanged") << "" << "\"";
    QTest::addRow("changed: the user's now") << "P" << "'";
}

void TestUserOptions::shippedProfileStaysTheAliases()
{
    QFETCH(QString, prefix);
    QFETCH(QString, savedAlphaQuote);
    ModelerFixture f;
    TSQLOptions sqlite;
    sqlite.AlphaQuote = QStringLiteral("'");
    const QString profile = f.path(QStringLiteral("SQLITE.DBM"));
    TSettingsFile(f.environment().folders).WriteProfile(profile, sqlite, QStringLiteral("SQLITE"));
    TModelerEnvironment env = f.environment();
    // Captures the path by reference, so the string has to live as long as the window may ask for
    // a profile. It is declared before the window for that reason.
    env.shippedProfile = [&](const QString &) { return profile; };
    TFDataModeler w(env);
    // Loading a model makes the window take up the alias's profile, which the check below sees as
    // the single quote replacing the default.
    w.loadModelFile(f.writeModel(QStringLiteral("sample.DML")));
    QCOMPARE(w.model().Options.AlphaQuote, QStringLiteral("'"));
    QVERIFY(runOptions(w, [&](TF_UserOptions &d) {
        if (!prefix.isEmpty())
            d.Edit1->setText(prefix);
        return accept(d);
    }));
    // In both rows the window goes on working with the profile's quote. Only the saved value
    // depends on whether the user changed something.
    QCOMPARE(w.model().Options.AlphaQuote, QStringLiteral("'"));
    TModelerSettings saved;
    TSettingsFile(f.environment().folders).ReadSettings(saved);
    // Read into fresh settings from the file, so the profile that is active in the window cannot
    // influence the result.
    QCOMPARE(saved.Options.AlphaQuote, savedAlphaQuote);
}

QTEST_MAIN(TestUserOptions)
#include "tst_useroptions.moc"
