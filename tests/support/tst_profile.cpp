/*
 * Checks how single settings are read from and written to ini files through TProfile, and how
 * IniFile lists a section. Each test writes a small file into a temporary folder, points a
 * TProfile at it by file name, section and entry, and compares both the value read and the raw
 * lines left on disk. The raw comparison matters because a write may change its own line and
 * nothing else in a file that people also edit by hand. The later tests settle which folder is
 * used when the file name has no directory.
 */
#include "base/error.h"
#include "base/textlist.h"
#include "support/inifile.h"
#include "support/profile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Reads the lines without going through TProfile, so a mistake in its writing cannot be hidden by
// a matching one in its reading.
QStringList linesOf(const QString &path)
{
    return TextList::loadFromFile(path).lines();
}

void write(const QString &path, const QStringList &lines)
{
    TextList(lines).saveToFile(path);
}

// The expected results below use positions in this list: index 2 has odd blanks around its value,
// and index 4 is the blank line that ends [Main]. Colour occurs in both sections, so a write to
// the wrong one would show.
const QStringList kSample {
    QStringLiteral("; settings kept by hand"),
    QStringLiteral("[Main]"),
    QStringLiteral("Colour = blue "),
    QStringLiteral("Answer=yes"),
    QStringLiteral(""),
    QStringLiteral("[Other]"),
    QStringLiteral("Colour=red"),
};
} // namespace

class TestProfile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Callers pass file names with a full directory, so the folders given here do not decide where
    // the file lies. nameWithoutDirectory() covers the case where they do.
    TProfile profileAt(const QString &file, const QString &section, const QString &entry)
    {
        ProfileFolders folders { m_dir.path(), m_dir.filePath(QStringLiteral("config")), true };
        TProfile pf(folders);
        pf.FileName = file;
        pf.Section = section;
        pf.Entry = entry;
        return pf;
    }

private Q_SLOTS:
    void readings_data()
    {
        // A true word or "1" gives state true and value 1. Other numbers keep their value but are
        // not true, so "2" reads as false and 2. Text that is neither, such as "on", gives false
        // and 0.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("state");
        QTest::addColumn<int>("value");
        QTest::addRow("yes") << "yes" << true << 1;
        QTest::addRow("TRUE") << "TRUE" << true << 1;
        QTest::addRow("1") << "1" << true << 1;
        QTest::addRow("2") << "2" << false << 2;
        QTest::addRow("-16777201") << "-16777201" << false << -16777201;
        QTest::addRow("on") << "on" << false << 0;
        QTest::addRow("empty") << "" << false << 0;
    }
    void readings()
    {
        QFETCH(QString, stored);
        QFETCH(bool, state);
        QFETCH(int, value);
        const QString path = m_dir.filePath(QStringLiteral("r.ini"));
        // Stored under S and K but asked for as s and k below, so each row also checks that names
        // match without regard to case.
        write(path, { QStringLiteral("[S]"), QStringLiteral("K=") + stored });
        TProfile pf = profileAt(path, QStringLiteral("s"), QStringLiteral("k"));
        QCOMPARE(pf.Text(), stored);
        QCOMPARE(pf.State(), state);
        QCOMPARE(pf.Value(), value);
    }

    void absentEntriesGiveTheDefault()
    {
        TProfile pf = profileAt(
            m_dir.filePath(QStringLiteral("none.ini")), QStringLiteral("S"), QStringLiteral("K"));
        pf.DefaultText = QStringLiteral("TRUE");
        QCOMPARE(pf.Text(), QStringLiteral("TRUE"));
        // The default text passes through the same conversion as a stored one, so "TRUE" gives 1.
        QCOMPARE(pf.Value(), 1);
        // An empty section name is different from an absent entry: reading gives an empty string
        // instead of the default, and writing does nothing, not even creating the file.
        pf.Section.clear();
        QCOMPARE(pf.Text(), QString());
        pf.setText(QStringLiteral("x"));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("none.ini"))));
    }

    void longValuesAreCut()
    {
        const QString path = m_dir.filePath(QStringLiteral("long.ini"));
        // The file holds 300 characters, of which reading returns the first 255.
        write(path, { QStringLiteral("[S]"), QStringLiteral("K=") + QString(300, u'x') });
        QCOMPARE(
            profileAt(path, QStringLiteral("S"), QStringLiteral("K")).Text(), QString(255, u'x'));
    }

    void writesTouchOnlyTheirLine_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QStringList replaced = kSample;
        // The part before the equals sign stays as the file has it, with its capital and its
        // blank. What follows is replaced whole, including the blanks around "blue".
        replaced[2] = QStringLiteral("Colour =green");
        QTest::addRow("existing key, other case") << "MAIN"
                                                  << "colour"
                                                  << "green" << replaced;
        QStringList added = kSample;
        // Position 4 lies after "Answer=yes" and before the blank line, so the new key stays
        // visually with its section.
        added.insert(4, QStringLiteral("Size=3"));
        QTest::addRow("new key before the blank line") << "Main"
                                                       << "Size"
                                                       << "3" << added;
        QTest::addRow("new section at the end")
            << "New"
            << "Key"
            << "v" << (kSample + QStringList { "[New]", "Key=v" });
        QStringList flat = kSample;
        // The carriage return and the line feed each become one blank, hence two between a and b.
        // Written as they are, they would split the entry into several lines.
        flat.insert(4, QStringLiteral("Note=a  b"));
        QTest::addRow("line breaks cannot add lines") << "Main"
                                                      << "Note"
                                                      << "a\r\nb" << flat;
        QStringList padded = kSample;
        // Quotes protect the outer blanks, which reading would otherwise lose.
        padded.insert(4, QStringLiteral("As=\" AS \""));
        QTest::addRow("outer blanks kept in quotes") << "Main"
                                                     << "As"
                                                     << " AS " << padded;
        QStringList quoted = kSample;
        // The value is itself a pair of quotes. Since reading takes one outer pair off, writing
        // adds another, which makes four.
        quoted.insert(4, QStringLiteral("Q=\"\"\"\""));
        QTest::addRow("outer quotes kept") << "Main"
                                           << "Q"
                                           << "\"\"" << quoted;
    }
    void writesTouchOnlyTheirLine()
    {
        QFETCH(QString, section);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const QString path = m_dir.filePath(QStringLiteral("w.ini"));
        write(path, kSample);
        TProfile pf = profileAt(path, section, entry);
        pf.setText(text);
        QCOMPARE(linesOf(path), expected);
        // Holds the text as it was passed in, before line breaks are replaced or quotes added.
        QCOMPARE(pf.lastText(), text);
        // A text with line breaks is stored with blanks in their place, so it cannot read back
        // equal.
        if (!text.contains(u'\n'))
            QCOMPARE(pf.Text(), text);
    }

    void stateIsWrittenAsText()
    {
        const QString path = m_dir.filePath(QStringLiteral("fresh/s.ini"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("fresh")));
        TProfile pf = profileAt(path, QStringLiteral("S"), QStringLiteral("On"));
        // The file does not exist yet, so this one write has to produce the section header as well
        // as the entry.
        pf.setState(true);
        QCOMPARE(linesOf(path), (QStringList { "[S]", "On=True" }));
        QVERIFY(pf.State());
        pf.setValue(-5);
        QCOMPARE(pf.Value(), -5);
    }

    void nameWithoutDirectory()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("bin"));
        // The test never creates this folder, so the first write for the installed program has to.
        const QString config = dir.filePath(QStringLiteral("config/vrzt"));
        QDir().mkpath(program);
        write(program + QStringLiteral("/P.INI"),
            { QStringLiteral("[S]"), QStringLiteral("A=program"), QStringLiteral("B=kept") });

        // With the last member true the file is looked for in the program folder.
        TProfile writable(ProfileFolders { program, config, true });
        writable.FileName = QStringLiteral("P.INI");
        writable.Section = QStringLiteral("S");
        writable.Entry = QStringLiteral("A");
        QCOMPARE(writable.Text(), QStringLiteral("program"));

        // An installed program: reads the program's copy until the first write.
        TProfile installed(ProfileFolders { program, config, false });
        installed.FileName = QStringLiteral("P.INI");
        installed.Section = QStringLiteral("S");
        installed.Entry = QStringLiteral("A");
        QCOMPARE(installed.Text(), QStringLiteral("program"));
        // The first write carries the whole file over to the config folder, not just the changed
        // entry: B=kept must arrive there too, while the program's copy stays as it was.
        installed.setText(QStringLiteral("user"));
        QCOMPARE(linesOf(config + QStringLiteral("/P.INI")),
            (QStringList { "[S]", "A=user", "B=kept" }));
        QCOMPARE(linesOf(program + QStringLiteral("/P.INI")).at(1), QStringLiteral("A=program"));
        // From now on the config copy is found first.
        QCOMPARE(installed.Text(), QStringLiteral("user"));
    }

    void failedWriteRaisesAndKeepsTheFile()
    {
        // A plain file stands where the path needs a directory. Opening x.ini below it therefore
        // fails whatever rights the user has.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        write(blocker, { QStringLiteral("[S]"), QStringLiteral("K=old") });
        TProfile pf = profileAt(
            blocker + QStringLiteral("/x.ini"), QStringLiteral("S"), QStringLiteral("K"));
        QVERIFY_THROWS_EXCEPTION(FileError, pf.setText(QStringLiteral("new")));
        QCOMPARE(linesOf(blocker), (QStringList { "[S]", "K=old" }));
        // The last text is recorded only once a write has succeeded.
        QCOMPARE(pf.lastText(), QString());
    }

    void iniEntriesInFileOrder()
    {
        const IniFile ini(TextList(
            QStringList { "[Tables]", "; note", "B=2", "a=1", "B=3", "C=\" x \"", "[x]", "B=9" }));
        const auto entries = ini.entries(QStringLiteral("tables"));
        // Counted are B=2, a=1, B=3 and C. The comment is left out, a repeated key is listed each
        // time, and the list ends at the next header, so B=9 is not in it.
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries.at(2), (std::pair<QString, QString> { "B", "3" }));
        // Unquoted as value() reads it, so what setValue() quoted comes back as it was given.
        QCOMPARE(entries.at(3), (std::pair<QString, QString> { "C", " x " }));
        // Of the two B lines the lookup takes the first, whereas entries() returns both.
        QCOMPARE(ini.value(QStringLiteral("TABLES"), QStringLiteral("b")), QStringLiteral("2"));
        QVERIFY(!ini.value(QStringLiteral("Tables"), QStringLiteral("; note")));
    }

    // Root may write into /usr/local/bin; the settings of an installed program go to the
    // user's folder all the same. A build's bin folder is written as the program's own.
    void installedProgramFolder()
    {
        // The two bin folders differ in what lies beside them: just the prefix has
        // share/vrzt/demo, and that marks its bin folder as installed.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("build/bin")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("prefix/bin")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("prefix/share/vrzt/demo")));
        QVERIFY(!ProfileFolders::installedProgram(m_dir.filePath(QStringLiteral("build/bin"))));
        QVERIFY(ProfileFolders::installedProgram(m_dir.filePath(QStringLiteral("prefix/bin"))));
    }
};

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
