/*
 * Checks how modeller settings and database profiles are stored, by writing real files into a
 * temporary folder and reading them back through TSettingsFile. Expected file texts come from
 * reference files, or from a second file written with default values. Settings go to the name last
 * given to setFileName, so that call has to come before ReadSettings or WriteSettings, while the
 * profile calls take their path as an argument. The slots share one folder and stay apart by using
 * different file names. The last slot leaves files aside and applies settings to a model in
 * memory.
 */
#include "base/textlist.h"
#include "querymodel/settings.h"
#include "scriptedprompt.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Reads through the same TextList class that write() uses, so comparisons work on lists of lines
// and a mismatch is reported by index.
QStringList linesOf(const QString &path)
{
    return TextList::loadFromFile(path).lines();
}

// VRZT_TEST_DATA has to expand to a string literal, since it is joined with the slash at compile
// time. A run-time path would not build here.
QString refFile(const char *name)
{
    return QStringLiteral(VRZT_TEST_DATA "/") + QLatin1String(name);
}
} // namespace

// The temporary folder lives as long as the test object, so files written by one slot are still
// there for the next. A new slot needs file names of its own, because writing settings keeps old
// entries of an existing file.
class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns a new object at each call, so no file name set by another slot is carried over. Bare
    // names given to setFileName end up in the temporary folder, which is why path() finds them
    // afterwards.
    TSettingsFile settingsFile()
    {
        return TSettingsFile(ProfileFolders { m_dir.path(), QString(), true });
    }
    QString path(const QString &name) { return m_dir.filePath(name); }
    void write(const QString &name, const QStringList &lines)
    {
        TextList(lines).saveToFile(path(name));
    }

private Q_SLOTS:
    // Reading a file that does not exist is no error: it yields the defaults. Writing then creates
    // the file with the full set of keys, compared line by line with defaults.ini, so the order of
    // the keys counts too.
    void noFileGivesDefaultsAndFirstWriteCreatesEveryKey()
    {
        TSettingsFile file = settingsFile();
        file.setFileName(QStringLiteral("fresh.ini"));
        TModelerSettings s;
        // These two members are moved away from their defaults first. Without that, a ReadSettings
        // that did nothing at all would pass the comparison below.
        s.Options.SQLFunctions.clear();
        s.ShowToolBar = false;
        file.ReadSettings(s);
        QCOMPARE(s, TModelerSettings());
        // Pins the number of built-in functions. The comparison above sets two default objects
        // side by side and would not notice if the built-in list itself grew or shrank.
        QCOMPARE(s.Options.SQLFunctions.size(), 17);
        file.WriteSettings(s);
        QCOMPARE(linesOf(path(QStringLiteral("fresh.ini"))), linesOf(refFile("defaults.ini")));
    }

    // A row gives the file's lines, a word telling readingQuirks which member to turn into text,
    // and the text expected.
    void readingQuirks_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        QTest::addRow("empty AsOperator is one blank")
            << QStringList { "[SQL]", "AsOperator=" } << "as"
            << " ";
        QTest::addRow("title style BI") << QStringList { "[FONTS]", "TitleFontStyle=BI" } << "title"
                                        << "BI--";
        QTest::addRow("empty title style")
            << QStringList { "[FONTS]", "TitleFontStyle=" } << "title"
            << "----";
        // Letters are matched by case. Of b, i, U and s just the U counts, which gives --U-.
        QTest::addRow("lower-case letters set nothing")
            << QStringList { "[FONTS]", "TitleFontStyle=biUs" } << "title"
            << "--U-";
        // FUNCCOUNT=2 limits reading to SQLF1 and SQLF2. The empty SQLF1 is skipped rather than
        // kept as an empty entry, and SQLF3 lies beyond the count, so one function is left.
        QTest::addRow("FUNCCOUNT=2 with SQLF1 empty") << QStringList { "[SQLFUNCS]", "FUNCCOUNT=2",
            "SQLF1=", "SQLF2=ABS( _Fieldname_ )", "SQLF3=left over" }
                                                      << "funcs"
                                                      << "ABS( _Fieldname_ )";
        // The result must come from the entries present, not from counting up to two billion. The
        // gap at SQLF2 does not end the reading either, so SQLF3 is still found.
        QTest::addRow("a damaged FUNCCOUNT reads the entries there are")
            << QStringList { "[SQLFUNCS]", "FUNCCOUNT=2000000000", "SQLF1=ONE", "SQLF3=THREE" }
            << "funcs"
            << "ONE;THREE";
        // An empty result falls back to the built-in list here. Profiles differ: there an empty
        // list stays empty, see profileQuirks_data.
        QTest::addRow("no usable function gives the built-in ones") << QStringList { "[SQLFUNCS]",
            "FUNCCOUNT=1", "SQLF1=" } << "funcs" << TSQLOptions::builtInFunctions().join(u';');
        // The expected 0 is sa_Left as a number, which readingQuirks sets before reading. X
        // matches no alignment, so that value has to survive.
        QTest::addRow("unknown alignment keeps the current one")
            << QStringList { "[FONTS]", "TitleAlignment=X" } << "align"
            << "0";
        QTest::addRow("alignment R") << QStringList { "[FONTS]", "TitleAlignment=R" } << "align"
                                     << "1";
        // The expected text is Quote followed by AlphaQuote: the apostrophe from the file, then
        // the double quote that stays because its key is absent.
        QTest::addRow("missing AlphaQuote keeps the double quote")
            << QStringList { "[SQL]", "Quote='" } << "quotes"
            << "'\"";
        // The three digits are ShowLogicalTN, FORCEQUOTETN and INNERinWhere in that order, as
        // QString::arg writes a bool as 1 or 0.
        QTest::addRow("Booleans read yes and 1")
            << QStringList { "[SQL]", "ShowLogicalTN=yes", "FORCEQUOTETN=1", "INNERinWhere=no" }
            << "flags"
            << "1 1 0";
    }
    void readingQuirks()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        // The same file is used for all rows. That works because write() saves the row's lines as
        // the whole content, unlike WriteSettings, which keeps old entries.
        write(QStringLiteral("q.ini"), lines);
        TSettingsFile file = settingsFile();
        file.setFileName(path(QStringLiteral("q.ini")));
        TModelerSettings s;
        // Gives the alignment rows a known starting value; the row with the unknown letter X
        // expects to find it again.
        s.TitleAlignment = sa_Left;
        file.ReadSettings(s);
        QString got;
        // Turns the member named by the row into one string. A word not listed here ends in the
        // last branch and is compared as the three flags, so a new kind of row needs its own
        // branch.
        if (what == QLatin1String("as"))
            got = s.Options.AsOperator;
        else if (what == QLatin1String("title"))
            got = s.TitleFont.styleText();
        else if (what == QLatin1String("funcs"))
            got = s.Options.SQLFunctions.join(u';');
        else if (what == QLatin1String("align"))
            got = QString::number(s.TitleAlignment);
        else if (what == QLatin1String("quotes"))
            got = s.Options.Quote + s.Options.AlphaQuote;
        else
            got = QStringLiteral("%1 %2 %3")
                      .arg(s.ShowLogicalTN)
                      .arg(s.Options.FORCEQUOTETN)
                      .arg(s.Options.INNERinWhere);
        QCOMPARE(got, expected);
    }

    void settingsRoundTrip()
    {
        TModelerSettings s;
        s.Options.TablePrefix = QStringLiteral("X");
        s.Options.Quote = QStringLiteral("`");
        s.Options.AlphaQuote = QStringLiteral("'");
        // The blanks at both ends are part of the value and must survive writing and reading, so
        // the reader may not trim it.
        s.Options.AsOperator = QStringLiteral(" AS ");
        s.Options.FullANSIAlias = false;
        s.Options.FORCEQUOTETN = true;
        // The last entry begins and ends with a double quote. A reader that strips surrounding
        // quotes would return a different function.
        s.Options.SQLFunctions = QStringList { "ABS( _Fieldname_ )",
            "COALESCE( _Fieldname_, _Const_ )", "\"_Const_\"" };
        s.ShowJoinText = s.ShowLogicalTN = true;
        s.ShowToolBar = false;
        s.TitleFont
            = FontDesc { QStringLiteral("Times"), 12, Colors::clYellow, false, true, true, false };
        s.TitleAlignment = sa_Right;
        s.PenWidth = 3;
        s.Rounded = false;
        // A negative colour number has to come back with its sign, so it must be read as a signed
        // integer.
        s.Alternate1 = -16777211;
        s.JoinFullOuter = Colors::clLime;
        TSettingsFile file = settingsFile();
        file.setFileName(QStringLiteral("round.ini"));
        file.WriteSettings(s);
        // Starts from the defaults, so a member that was changed above can match only if its value
        // really came from the file.
        TModelerSettings back;
        file.ReadSettings(back);
        QCOMPARE(back, s);
        // A shorter list later: the old entries stay, FUNCCOUNT bounds the reading.
        s.Options.SQLFunctions = QStringList { "ONE( _Fieldname_ )" };
        file.WriteSettings(s);
        // back still holds the three functions of the first reading. Reading has to replace the
        // list, not append to it, to end with one.
        file.ReadSettings(back);
        QCOMPARE(back.Options.SQLFunctions, s.Options.SQLFunctions);
        // Proves that the second write went into the existing file instead of replacing it, since
        // the entry comes from the longer list.
        QVERIFY(linesOf(path(QStringLiteral("round.ini")))
                    .contains("SQLF2=COALESCE( _Fieldname_, _Const_ )"));
    }

    // Failures are the caller's to show: raised, naming the file, and nothing changed.
    void failuresNameTheFile()
    {
        // An ordinary file called plain stands where the path below needs a folder, so plain/sub
        // cannot be created and the write has to fail.
        write(QStringLiteral("plain"), { QStringLiteral("x") });
        TSettingsFile file = settingsFile();
        file.setFileName(path(QStringLiteral("plain/sub/s.ini")));
        try {
            file.WriteSettings(TModelerSettings());
            QFAIL("no error");
        } catch (const FileError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("plain/sub/s.ini")), qPrintable(e.message()));
        }
        // A folder where the file should be cannot be read.
        QDir(m_dir.path()).mkpath(QStringLiteral("folder.ini"));
        file.setFileName(path(QStringLiteral("folder.ini")));
        TModelerSettings s;
        // A value to recognise afterwards: if the failed read had reset or partly filled the
        // object, 7 would be gone.
        s.PenWidth = 7;
        QVERIFY_THROWS_EXCEPTION(FileError, file.ReadSettings(s));
        QCOMPARE(s.PenWidth, 7);
    }

    // Writes a profile, compares it with sample.DBM and reads it back. No setFileName is needed,
    // as both calls get the path.
    void profileRoundTrip()
    {
        TSQLOptions o;
        o.TablePrefix = QStringLiteral("Q");
        // A null string is written and an empty one may come back. QString treats the two as
        // equal, so the comparison below still holds.
        o.Quote = QString();
        o.AlphaQuote = QStringLiteral("'");
        o.AsOperator = QStringLiteral(" AS ");
        o.AgregateOncalcFields = false;
        o.FullANSIAlias = true;
        o.INNERinWhere = false;
        o.SQLFunctions = QStringList { "LENGTH( _Fieldname_ )" };
        TSettingsFile file = settingsFile();
        const QString p = path(QStringLiteral("db.DBM"));
        file.WriteProfile(p, o, QStringLiteral("SQLite 3"));
        QCOMPARE(linesOf(p), linesOf(refFile("sample.DBM")));
        TSQLOptions back;
        file.ReadProfile(p, back);
        QCOMPARE(back, o);
        // The database name passed to WriteProfile is available after ReadProfile, both alone and
        // inside the message meant for display.
        QCOMPARE(file.profileLoadedMessage(), QStringLiteral("Loading DB model for: SQLite 3"));
        QCOMPARE(file.profileDatabase(), QStringLiteral("SQLite 3"));
    }

    // The columns after the lines are whether the file is accepted, and the function list and
    // AsOperator expected afterwards. A refused file expects the values set before reading.
    void profileQuirks_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QString>("as");
        // Without a count a single entry is read, so TWO is left out. The missing AS key turns the
        // earlier ~ into one blank.
        QTest::addRow("no SQLFUNCCOUNT reads SQLF1 only") << QStringList { "[VRZT]",
            "VERSION=V 2.02a", "[SQLFUNCTIONS]", "SQLF1=ONE", "SQLF2=TWO" }
                                                          << true << QStringList { "ONE" } << " ";
        // The version text has to match to the last letter: V 2.02 lacks the final a. The AS line
        // in the file must then have no effect, so KEEP and ~ remain.
        QTest::addRow("VERSION V 2.02 refused")
            << QStringList { "[VRZT]", "VERSION=V 2.02", "[SQLOPTIONS]", "AS= AS " } << false
            << QStringList { "KEEP" } << "~";
        QTest::addRow("a damaged SQLFUNCCOUNT reads the entries there are") << QStringList {
            "[VRZT]", "VERSION=V 2.02a", "[SQLFUNCTIONS]", "SQLFUNCCOUNT=2000000000", "SQLF2=TWO"
        } << true << QStringList { "TWO" } << " ";
        // Unlike the settings file, a profile without functions does not bring back the built-in
        // ones; KEEP is removed and nothing takes its place.
        QTest::addRow("no function entries clear the list")
            << QStringList { "[VRZT]", "VERSION=V 2.02a", "[SQLFUNCTIONS]", "SQLFUNCCOUNT=0" }
            << true << QStringList() << " ";
    }
    void profileQuirks()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, accepted);
        QFETCH(QStringList, functions);
        QFETCH(QString, as);
        write(QStringLiteral("p.DBM"), lines);
        TSQLOptions o;
        // KEEP and ~ are markers that no accepted row expects, so one look tells whether reading
        // replaced the options or left them alone.
        o.SQLFunctions = QStringList { "KEEP" };
        o.AsOperator = QStringLiteral("~");
        TSettingsFile file = settingsFile();
        // Stays empty when nothing is thrown. One comparison therefore covers both an unexpected
        // refusal and a missing one.
        QString refusal;
        try {
            file.ReadProfile(path(QStringLiteral("p.DBM")), o);
        } catch (const VrError &e) {
            refusal = e.message();
        }
        QCOMPARE(refusal,
            accepted ? QString() : QStringLiteral("This is not a valid VRZT DB Model file !"));
        QCOMPARE(o.SQLFunctions, functions);
        QCOMPARE(o.AsOperator, as);
    }

    // Each row holds a member of its own: changing that member alone changes only the row's
    // line(s), and the change reads back. A row pointing at another row's member fails here.
    void everyKeyRowHoldsItsOwnMember_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::addColumn<int>("row");
        // Rows are made from the key tables themselves, so a key added there is tested without a
        // change here. The key is part of the row name and shows up in a failure.
        for (int i = 0; i < int(settingsFileKeys().size()); ++i)
            QTest::addRow("settings %s", settingsFileKeys()[i].key) << false << i;
        for (int i = 0; i < int(profileKeys().size()); ++i)
            QTest::addRow("profile %s", profileKeys()[i].key) << true << i;
    }
    void everyKeyRowHoldsItsOwnMember()
    {
        QFETCH(bool, profile);
        QFETCH(int, row);
        // key refers into the table, so the table has to outlive this function.
        const TSettingsKey &key = (profile ? profileKeys() : settingsFileKeys())[row];
        TModelerSettings changed;
        // The variant holds a pointer into changed, so assigning through it alters that object. If
        // the row's kind does not fit the pointer type, std::get throws and the row fails.
        const TSettingsKey::Member m = key.member(changed);
        switch (key.kind) {
        case TSettingsKey::Text:
        case TSettingsKey::BlankText:
            *std::get<QString *>(m) = QStringLiteral("x") + QLatin1String(key.key);
            break;
        case TSettingsKey::Integer:
            *std::get<int *>(m) = 4242;
            break;
        // Works as long as sa_Left is not the default alignment; otherwise no line would differ
        // and the row would fail.
        case TSettingsKey::Alignment:
            *std::get<int *>(m) = sa_Left;
            break;
        case TSettingsKey::Boolean:
            *std::get<bool *>(m) = !*std::get<bool *>(m);
            break;
        case TSettingsKey::FontStyle: {
            FontDesc &f = *std::get<FontDesc *>(m);
            f.bold = !f.bold;
            f.strikeOut = !f.strikeOut;
            break;
        }
        case TSettingsKey::Functions:
            std::get<QStringList *>(m)->append(QStringLiteral("ONE( _Fieldname_ )"));
            break;
        }
        // A new folder for each row, because writing keeps old entries: a function added by one
        // row would remain in the next row's changed.ini.
        QTemporaryDir dir;
        TSettingsFile file(ProfileFolders { dir.path(), QString(), true });
        auto written = [&](const TModelerSettings &s, const QString &name) {
            if (profile)
                file.WriteProfile(dir.filePath(name), s.Options, QStringLiteral("db"));
            file.setFileName(name);
            if (!profile)
                file.WriteSettings(s);
            return linesOf(dir.filePath(name));
        };
        // The order matters: ReadSettings below takes the name set last, which must be
        // changed.ini.
        const QStringList plain = written(TModelerSettings(), QStringLiteral("plain.ini"));
        const QStringList lines = written(changed, QStringLiteral("changed.ini"));
        QCOMPARE(lines.size(), plain.size() + (key.kind == TSettingsKey::Functions ? 1 : 0));
        QStringList differing;
        // Lines are compared by position. An added function must therefore be the last line of the
        // file, or all lines behind it would shift and count as different.
        for (int i = 0; i < lines.size(); ++i) {
            if (i >= plain.size() || lines[i] != plain[i])
                differing << lines[i].section(u'=', 0, 0);
        }
        // A function list touches two lines, its count and the new entry: 17 built-in functions
        // and one more give SQLF18.
        QStringList expected { QLatin1String(key.key) };
        if (key.kind == TSettingsKey::Functions)
            expected << QStringLiteral("SQLF%1").arg(changed.Options.SQLFunctions.size());
        QCOMPARE(differing, expected);
        TModelerSettings back;
        if (profile)
            file.ReadProfile(dir.filePath(QStringLiteral("changed.ini")), back.Options);
        else
            file.ReadSettings(back);
        // A profile holds the SQL options alone, so the whole object is compared for settings rows
        // only.
        QCOMPARE(back.Options, changed.Options);
        if (!profile)
            QCOMPARE(back, changed);
    }

    void applyingSettingsRefreshesNames()
    {
        ScriptedPrompt prompt;
        TDataModel model(prompt);
        TTableMem *t = model.AddTableFromDefs(
            QStringLiteral("A"), QStringLiteral("T"), { { QStringLiteral("F"), ftInteger, 0 } });
        // Setting the logical name comes before ApplySettings, which has to recompute the caption
        // from it because ShowLogicalTN is on.
        t->LogicaltableName = QStringLiteral("Logical");
        TModelerSettings s;
        s.ShowLogicalTN = true;
        s.Options.TablePrefix = QStringLiteral("Z");
        ApplySettings(model, s);
        QCOMPARE(model.Options.TablePrefix, QStringLiteral("Z"));
        QCOMPARE(t->Shape.caption, QStringLiteral("Logical"));
    }
};

// Runs with a core application object instead of a GUI one, so no display is needed.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
