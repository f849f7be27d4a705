#include "base/textlist.h"
#include "querymodel/settings.h"
#include "scriptedprompt.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
QStringList linesOf(const QString &path)
{
    return TextList::loadFromFile(path).lines();
}

QString refFile(const char *name)
{
    return QStringLiteral(VRZT_TEST_DATA "/") + QLatin1String(name);
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompt m_prompt;

    TSettingsFile settingsFile()
    {
        return TSettingsFile(m_prompt, ProfileFolders { m_dir.path(), QString(), true });
    }
    QString path(const QString &name) { return m_dir.filePath(name); }
    void write(const QString &name, const QStringList &lines)
    {
        TextList(lines).saveToFile(path(name));
    }

private Q_SLOTS:
    void init() { m_prompt.reset(); }

    void noFileGivesDefaultsAndFirstWriteCreatesEveryKey()
    {
        TSettingsFile file = settingsFile();
        file.setFileName(QStringLiteral("fresh.ini"));
        TModelerSettings s;
        s.Options.SQLFunctions.clear();
        s.ShowToolBar = false;
        file.ReadSettings(s);
        QCOMPARE(s, TModelerSettings());
        QCOMPARE(s.Options.SQLFunctions.size(), 17);
        QVERIFY(file.WriteSettings(s));
        QCOMPARE(linesOf(path(QStringLiteral("fresh.ini"))), linesOf(refFile("defaults.ini")));
        QCOMPARE(m_prompt.texts(), QStringList());
    }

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
        QTest::addRow("lower-case letters set nothing")
            << QStringList { "[FONTS]", "TitleFontStyle=biUs" } << "title"
            << "--U-";
        QTest::addRow("FUNCCOUNT=2 with SQLF1 empty") << QStringList { "[SQLFUNCS]", "FUNCCOUNT=2",
            "SQLF1=", "SQLF2=ABS( _Fieldname_ )", "SQLF3=left over" }
                                                      << "funcs"
                                                      << "ABS( _Fieldname_ )";
        QTest::addRow("a damaged FUNCCOUNT reads the entries there are")
            << QStringList { "[SQLFUNCS]", "FUNCCOUNT=2000000000", "SQLF1=ONE", "SQLF3=THREE" }
            << "funcs"
            << "ONE;THREE";
        QTest::addRow("no usable function gives the built-in ones") << QStringList { "[SQLFUNCS]",
            "FUNCCOUNT=1", "SQLF1=" } << "funcs" << TSQLOptions::builtInFunctions().join(u';');
        QTest::addRow("unknown alignment keeps the current one")
            << QStringList { "[FONTS]", "TitleAlignment=X" } << "align"
            << "0";
        QTest::addRow("alignment R") << QStringList { "[FONTS]", "TitleAlignment=R" } << "align"
                                     << "1";
        QTest::addRow("missing AlphaQuote keeps the double quote")
            << QStringList { "[SQL]", "Quote='" } << "quotes"
            << "'\"";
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
        write(QStringLiteral("q.ini"), lines);
        TSettingsFile file = settingsFile();
        file.setFileName(path(QStringLiteral("q.ini")));
        TModelerSettings s;
        s.TitleAlignment = sa_Left;
        file.ReadSettings(s);
        QString got;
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
        s.Options.AsOperator = QStringLiteral(" AS ");
        s.Options.FullANSIAlias = false;
        s.Options.FORCEQUOTETN = true;
        s.Options.SQLFunctions = QStringList { "ABS( _Fieldname_ )",
            "COALESCE( _Fieldname_, _Const_ )", "\"_Const_\"" };
        s.ShowJoinText = s.ShowLogicalTN = true;
        s.ShowToolBar = false;
        s.TitleFont
            = FontDesc { QStringLiteral("Times"), 12, Colors::clYellow, false, true, true, false };
        s.TitleAlignment = sa_Right;
        s.PenWidth = 3;
        s.Rounded = false;
        s.Alternate1 = -16777211;
        s.JoinFullOuter = Colors::clLime;
        TSettingsFile file = settingsFile();
        file.setFileName(QStringLiteral("round.ini"));
        QVERIFY(file.WriteSettings(s));
        TModelerSettings back;
        file.ReadSettings(back);
        QCOMPARE(back, s);
        // A shorter list later: the old entries stay, FUNCCOUNT bounds the reading.
        s.Options.SQLFunctions = QStringList { "ONE( _Fieldname_ )" };
        QVERIFY(file.WriteSettings(s));
        file.ReadSettings(back);
        QCOMPARE(back.Options.SQLFunctions, s.Options.SQLFunctions);
        QVERIFY(linesOf(path(QStringLiteral("round.ini")))
                    .contains("SQLF2=COALESCE( _Fieldname_, _Const_ )"));
    }

    void failedWriteIsReported()
    {
        write(QStringLiteral("plain"), { QStringLiteral("x") });
        TSettingsFile file = settingsFile();
        file.setFileName(path(QStringLiteral("plain/sub/s.ini")));
        QVERIFY(!file.WriteSettings(TModelerSettings()));
        QCOMPARE(m_prompt.messages().size(), 1);
        QVERIFY(m_prompt.messages().at(0).contains(QStringLiteral("plain/sub/s.ini")));
    }

    void profileRoundTrip()
    {
        TSQLOptions o;
        o.TablePrefix = QStringLiteral("Q");
        o.Quote = QString();
        o.AlphaQuote = QStringLiteral("'");
        o.AsOperator = QStringLiteral(" AS ");
        o.AgregateOncalcFields = false;
        o.FullANSIAlias = true;
        o.INNERinWhere = false;
        o.SQLFunctions = QStringList { "LENGTH( _Fieldname_ )" };
        TSettingsFile file = settingsFile();
        const QString p = path(QStringLiteral("db.DBM"));
        QVERIFY(file.WriteProfile(p, o, QStringLiteral("SQLite 3")));
        QCOMPARE(linesOf(p), linesOf(refFile("sample.DBM")));
        TSQLOptions back;
        QVERIFY(file.ReadProfile(p, back));
        QCOMPARE(back, o);
        QCOMPARE(m_prompt.messages(), QStringList { "Loading DB model for: SQLite 3" });
        QCOMPARE(file.profileDatabase(), QStringLiteral("SQLite 3"));
    }

    void profileQuirks_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QString>("as");
        QTest::addRow("no SQLFUNCCOUNT reads SQLF1 only") << QStringList { "[VRZT]",
            "VERSION=V 2.02a", "[SQLFUNCTIONS]", "SQLF1=ONE", "SQLF2=TWO" }
                                                          << true << QStringList { "ONE" } << " ";
        QTest::addRow("VERSION V 2.02 refused")
            << QStringList { "[VRZT]", "VERSION=V 2.02", "[SQLOPTIONS]", "AS= AS " } << false
            << QStringList { "KEEP" } << "~";
        QTest::addRow("a damaged SQLFUNCCOUNT reads the entries there are") << QStringList {
            "[VRZT]", "VERSION=V 2.02a", "[SQLFUNCTIONS]", "SQLFUNCCOUNT=2000000000", "SQLF2=TWO"
        } << true << QStringList { "TWO" } << " ";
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
        o.SQLFunctions = QStringList { "KEEP" };
        o.AsOperator = QStringLiteral("~");
        TSettingsFile file = settingsFile();
        QCOMPARE(file.ReadProfile(path(QStringLiteral("p.DBM")), o), accepted);
        QCOMPARE(o.SQLFunctions, functions);
        QCOMPARE(o.AsOperator, as);
        QCOMPARE(m_prompt.messages().value(0),
            accepted ? QStringLiteral("Loading DB model for: ")
                     : QStringLiteral("This is not a valid VRZT DB Model file !"));
    }

    void applyingSettingsRefreshesNames()
    {
        ScriptedPrompt prompt;
        TDataModel model(prompt);
        TTableMem *t = model.AddTableFromDefs(
            QStringLiteral("A"), QStringLiteral("T"), { { QStringLiteral("F"), ftInteger, 0 } });
        t->LogicaltableName = QStringLiteral("Logical");
        TModelerSettings s;
        s.ShowLogicalTN = true;
        s.Options.TablePrefix = QStringLiteral("Z");
        ApplySettings(model, s);
        QCOMPARE(model.Options.TablePrefix, QStringLiteral("Z"));
        QCOMPARE(t->Shape.caption, QStringLiteral("Logical"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
