/*
 * Checks the line list that holds the program's text files, together with the byte encoding,
 * colour texts and font styles stored in them. The file tests write real files in temporary
 * folders and compare them byte by byte or line by line, because existing files must survive
 * loading and saving unchanged. The data-driven tests pair an input with its expected result, and
 * several convert back again to show that nothing is lost. Failures must arrive as FileError with
 * the path in the message.
 */
#include "base/ansicodec.h"
#include "base/error.h"
#include "base/look.h"
#include "base/textlist.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

class tst_TextList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesByName_data();
    void valuesByName();
    void windowsFileRoundTripsByteForByte();
    void everyByteRoundTrips();
    void lineEndsOfOtherSystems_data();
    void lineEndsOfOtherSystems();
    void missingFileNamesIt();
    void failedSaveKeepsOldFile();
    void colourText_data();
    void colourText();
    void fontStyle_data();
    void fontStyle();
};

void tst_TextList::valuesByName_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("after");

    // PATH and Path differ only in case, so the rows show which of two matching lines is touched.
    const QStringList base { "PATH=/data", "Path=/other", "TYPE=STANDARD" };
    // The line keeps its place but takes the name as the caller spelled it: PATH becomes path.
    QTest::addRow("first match wins, without regard to case")
        << base << "path"
        << "/new" << QStringList { "path=/new", "Path=/other", "TYPE=STANDARD" };
    // Only the first match goes; the second line then answers for the same name.
    QTest::addRow("empty value deletes the first match")
        << base << "PATH"
        << "" << QStringList { "Path=/other", "TYPE=STANDARD" };
    QTest::addRow("unknown name is appended") << base << "USER"
                                              << "bob" << (base + QStringList { "USER=bob" });
    QTest::addRow("empty value for unknown name changes nothing") << base << "USER"
                                                                  << "" << base;
}

void tst_TextList::valuesByName()
{
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QStringList, after);

    TextList list(before);
    list.setValue(name, value);
    QCOMPARE(list.lines(), after);
    // Each row starts with PATH=/data, so the lookup must return that and not /other from the
    // second line.
    QCOMPARE(TextList(before).value(QStringLiteral("path")), QStringLiteral("/data"));
    QCOMPARE(TextList(before).value(QStringLiteral("none")), QString());
}

void tst_TextList::windowsFileRoundTripsByteForByte()
{
    const QByteArray bytes = "V 2.02a\r\n\xAB"
                             "Proprietary File Format for Graphical Query Backup\xBB\r\n"
                             "caf\xE9 \x80 \x93quoted\x94\r\n\r\nlast\r\n";
    QTemporaryDir dir;
    const QString in = dir.filePath("in.DML");
    const QString out = dir.filePath("out.DML");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    const TextList list = TextList::loadFromFile(in);
    // The last line end closes "last" and does not open a sixth, empty line.
    QCOMPARE(list.count(), 5);
    QCOMPARE(list.at(1),
        QStringView(u"\u00ABProprietary File Format for Graphical Query Backup\u00BB").toString());
    // Bytes E9, 80, 93 and 94 must decode to é, the euro sign and the two curly quotes.
    QCOMPARE(list.at(2), QStringView(u"caf\u00E9 \u20AC \u201Cquoted\u201D").toString());
    QCOMPARE(list.at(3), QString());
    list.saveToFile(out);

    QFile g(out);
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), bytes);
}

void tst_TextList::everyByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Covers bytes to which Windows-1252 assigns no character, such as 0x81. Each byte needs a
    // character of its own, or encoding could not restore it.
    QCOMPARE(AnsiCodec::encode(AnsiCodec::decode(all)), all);
    QVERIFY(!AnsiCodec::canEncode(QStringView(u"\u4E2D").toString()));
    // A character outside the code page is written as a question mark, so canEncode() is the way
    // to notice the loss beforehand.
    QCOMPARE(AnsiCodec::encode(QStringView(u"\u4E2D").toString()), QByteArray("?"));
}

void tst_TextList::lineEndsOfOtherSystems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addRow("bare LF") << "a\nb\n" << QStringList { "a", "b" };
    QTest::addRow("bare CR") << "a\rb" << QStringList { "a", "b" };
    QTest::addRow("no final line end") << "a\r\nb" << QStringList { "a", "b" };
    // The first two line ends each close an empty line; the third closes x.
    QTest::addRow("empty lines kept") << "\r\n\r\nx\r\n" << QStringList { "", "", "x" };
    // An empty text has no lines, not one empty line.
    QTest::addRow("empty text") << "" << QStringList {};
}

void tst_TextList::lineEndsOfOtherSystems()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    TextList list;
    list.setText(text);
    QCOMPARE(list.lines(), lines);
}

void tst_TextList::missingFileNamesIt()
{
    try {
        TextList::loadFromFile(QStringLiteral("/nonexistent/x.QRY"));
        // Reached only if loading did not throw.
        QFAIL("no error");
    } catch (const FileError &e) {
        QVERIFY(e.message().contains(QStringLiteral("/nonexistent/x.QRY")));
    }
}

void tst_TextList::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.INI");
    TextList({ "[A]", "k=v" }).saveToFile(path);
    // Lock the folder against writing: permissions stop a user; root needs the immutable flag.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // True only when running as root and chattr succeeded, so the flag is removed later only if it
    // was set here.
    const bool immutable = geteuid() == 0 && QProcess::execute("chattr", { "+i", dir.path() }) == 0;
    bool failed = false;
    try {
        TextList({ "other" }).saveToFile(path);
    } catch (const FileError &e) {
        failed = true;
        QVERIFY(e.message().contains(path));
    }
    if (immutable)
        QProcess::execute("chattr", { "-i", dir.path() });
    // Write access returns before the final checks, so that the temporary folder can be deleted.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Where neither lock took hold, the save succeeded and has replaced the file, so there is
    // nothing left to check.
    if (!failed)
        QSKIP("the folder could not be locked against writing");
    QCOMPARE(TextList::loadFromFile(path).lines(), (QStringList { "[A]", "k=v" }));
    // A save that fails must not leave a temporary file beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "keep.INI" });
}

void tst_TextList::colourText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // 8388608 is 0x800000. Blue sits in the high byte of 0x00BBGGRR, so this is half-strength
    // blue.
    QTest::addRow("name") << "clNavy" << 8388608;
    QTest::addRow("name any case") << "CLWHITE" << 16777215;
    QTest::addRow("decimal") << "255" << 255;
    // As 32 bits this is 0xFF00000F: the sign marks a system colour and the low byte holds index
    // 15.
    QTest::addRow("system colour stays negative") << "-16777201" << -16777201;
    QTest::addRow("hex as Delphi writes it") << "$00FF0000" << 0xFF0000;
}

void tst_TextList::colourText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(Colors::fromText(text), std::optional<TColor>(value));
    // The value must survive the round trip, though its text may change: "255" may come back in
    // another notation.
    QCOMPARE(Colors::fromText(Colors::toText(value)), std::optional<TColor>(value));
}

void tst_TextList::fontStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("written");
    QTest::addRow("bold") << "B---"
                          << "B---";
    // Positions beyond the end of the text count as unset.
    QTest::addRow("short text sets what it holds") << "BI"
                                                   << "BI--";
    QTest::addRow("empty is plain") << ""
                                    << "----";
    // Each letter is checked at its fixed position in BIUS; here all four stand in another's
    // place.
    QTest::addRow("letters only in their own place") << "IBSU"
                                                     << "----";
    QTest::addRow("lower case sets nothing") << "bi--"
                                             << "----";
    QTest::addRow("all") << "BIUS"
                         << "BIUS";
}

void tst_TextList::fontStyle()
{
    QFETCH(QString, style);
    QFETCH(QString, written);
    FontDesc f;
    // Starts bold so that a text without B in first place must clear it, not merely leave it
    // alone.
    f.bold = true;
    f.setStyleText(style);
    QCOMPARE(f.styleText(), written);
}

QTEST_GUILESS_MAIN(tst_TextList)
#include "tst_textlist.moc"
