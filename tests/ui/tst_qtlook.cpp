/*
 * Checks the conversions between the program's stored colours, fonts and file names and their Qt
 * counterparts, and the keyboard handling of the message box. Most tests are table driven: a _data
 * function fills the rows and the test of the same name fetches them by column name. Colours and
 * fonts are converted there and back, so a loss in either direction shows. The palette test
 * changes the application's palette for a moment and puts it back, and the prompt test presses a
 * key in a real modal box from a timer.
 */
#include "ui/qtlook.h"
#include "ui/qtprompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <QTest>
#include <QTimer>

class TestQtLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void colorRoundTrip_data();
    void colorRoundTrip();
    void alphaIsDropped();
    void systemColoursComeFromThePalette_data();
    void systemColoursComeFromThePalette();
    void fontRoundTrip_data();
    void fontRoundTrip();
    void defaultSuffix_data();
    void defaultSuffix();
    void askKeysPickTheDefaultButton_data();
    void askKeysPickTheDefaultButton();
};

void TestQtLook::colorRoundTrip_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QColor>("qt");
    QTest::addRow("red is the low byte") << int(Colors::clRed) << QColor(255, 0, 0);
    QTest::addRow("navy") << int(Colors::clNavy) << QColor(0, 0, 128);
    // Three different parts, so swapped bytes show; white would pass in any order.
    QTest::addRow("mixed") << int(Colors::rgb(1, 2, 3)) << QColor(1, 2, 3);
    QTest::addRow("white") << int(Colors::clWhite) << QColor(255, 255, 255);
}

void TestQtLook::colorRoundTrip()
{
    QFETCH(int, stored);
    QFETCH(QColor, qt);
    QCOMPARE(toQColor(stored), qt);
    QCOMPARE(fromQColor(qt), stored);
}

void TestQtLook::alphaIsDropped()
{
    // The alpha of 40 must leave no trace in the stored number, whose high byte marks system
    // colours.
    QCOMPARE(fromQColor(QColor(10, 20, 30, 40)), Colors::rgb(10, 20, 30));
    // A system colour is shown by the palette, never as garbage from its high byte.
    QVERIFY(toQColor(TColor(0x8000000F)).isValid());
}

void TestQtLook::systemColoursComeFromThePalette_data()
{
    QTest::addColumn<int>("index"); // of the Windows system colour 0x80000000 | index
    QTest::addColumn<int>("role");
    QTest::addRow("window background") << 5 << int(QPalette::Base);
    QTest::addRow("window text") << 8 << int(QPalette::Text);
    QTest::addRow("highlight") << 13 << int(QPalette::Highlight);
    QTest::addRow("highlighted text") << 14 << int(QPalette::HighlightedText);
    QTest::addRow("button face") << 15 << int(QPalette::Button);
    QTest::addRow("button text") << 18 << int(QPalette::ButtonText);
    // Index 1 stands for the indexes without a row of their own, which fall back to the window's
    // colour.
    QTest::addRow("any other: the window's colour") << 1 << int(QPalette::Window);
}

void TestQtLook::systemColoursComeFromThePalette()
{
    QFETCH(int, index);
    QFETCH(int, role);
    // Every role its own colour, so a role mixed up shows.
    const QPalette saved = QGuiApplication::palette();
    QPalette distinct;
    const QList<QPalette::ColorRole> roles { QPalette::Base, QPalette::Text, QPalette::Highlight,
        QPalette::HighlightedText, QPalette::Button, QPalette::ButtonText, QPalette::Window };
    // Base gets (10, 20, 30), Text (11, 21, 31) and so on up to Window with (16, 26, 36).
    for (int i = 0; i < roles.size(); ++i)
        distinct.setColor(roles[i], QColor(10 + i, 20 + i, 30 + i));
    QGuiApplication::setPalette(distinct);
    // Index 5 gives 0x80000005. The bits are joined as unsigned because the top one does not fit a
    // positive int.
    const QColor shown = toQColor(TColor(0x80000000u | unsigned(index)));
    // Restored before the comparison, since a failing QCOMPARE returns at once and would leave the
    // test palette to later tests.
    QGuiApplication::setPalette(saved);
    QCOMPARE(shown, distinct.color(QPalette::ColorRole(role)));
}

// The style text has a fixed place for each of B, I, U and S, with a dash where the style is off.
void TestQtLook::fontRoundTrip_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("size");
    QTest::addRow("plain") << "----" << 8;
    QTest::addRow("bold italic") << "BI--" << 10;
    QTest::addRow("all four") << "BIUS" << 12;
    QTest::addRow("underline only") << "--U-" << 7;
}

void TestQtLook::fontRoundTrip()
{
    QFETCH(QString, style);
    QFETCH(int, size);
    FontDesc d;
    d.name = QStringLiteral("Courier New");
    d.size = size;
    d.color = Colors::clMaroon;
    d.setStyleText(style);
    const QFont f = toQFont(d);
    QCOMPARE(f.pointSize(), size);
    QCOMPARE(f.bold(), d.bold);
    // A QFont holds no colour, so it is handed over separately; without it the comparison with d
    // could not hold.
    const FontDesc back = fromQFont(f, d.color);
    QCOMPARE(back, d);
    QCOMPARE(back.styleText(), style);
}

void TestQtLook::defaultSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");
    QTest::addRow("added") << "/tmp/m"
                           << "dml"
                           << "/tmp/m.dml";
    QTest::addRow("dot form") << "/tmp/m"
                              << ".dml"
                              << "/tmp/m.dml";
    QTest::addRow("kept") << "/tmp/m.qry"
                          << "dml"
                          << "/tmp/m.qry";
    QTest::addRow("no suffix asked") << "/tmp/m"
                                     << ""
                                     << "/tmp/m";
    QTest::addRow("cancelled stays empty") << ""
                                           << "dml"
                                           << "";
    // The dot belongs to the folder, so the name still counts as having no suffix.
    QTest::addRow("dotted folder") << "/tmp/a.b/m"
                                   << "dml"
                                   << "/tmp/a.b/m.dml";
}

void TestQtLook::defaultSuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    QCOMPARE(withDefaultSuffix(name, suffix), expected);
}

// Buttons travel as int so that the columns need no metatype for the prompt's own types; the test
// casts them back.
void TestQtLook::askKeysPickTheDefaultButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("expected");
    const int yesNo = int(TPrompt::Yes | TPrompt::No);
    const int okCancel = int(TPrompt::Ok | TPrompt::Cancel);
    QTest::addRow("Return takes No")
        << int(Qt::Key_Return) << yesNo << int(TPrompt::No) << int(TPrompt::No);
    QTest::addRow("Escape takes No")
        << int(Qt::Key_Escape) << yesNo << int(TPrompt::No) << int(TPrompt::No);
    QTest::addRow("Return takes Yes")
        << int(Qt::Key_Return) << yesNo << int(TPrompt::Yes) << int(TPrompt::Yes);
    // Escape backs out, whatever the default: it never confirms a clear or a replace.
    QTest::addRow("Escape refuses a default Yes")
        << int(Qt::Key_Escape) << yesNo << int(TPrompt::Yes) << int(TPrompt::No);
    QTest::addRow("Escape cancels a default Ok")
        << int(Qt::Key_Escape) << okCancel << int(TPrompt::Ok) << int(TPrompt::Cancel);
    QTest::addRow("Return takes Ok")
        << int(Qt::Key_Return) << okCancel << int(TPrompt::Ok) << int(TPrompt::Ok);
}

void TestQtLook::askKeysPickTheDefaultButton()
{
    QFETCH(int, key);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, expected);
    TQtPrompt qtPrompt;
    TPrompt &prompt = qtPrompt;
    QString seenTitle;
    // Must be set before ask(), which returns only once the box is closed. The timer fires in the
    // box's own event loop, when it is already the active modal widget. Capturing by reference is
    // fine because the locals outlive that call.
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        seenTitle = box->windowTitle();
        QTest::keyClick(box, Qt::Key(key));
    });
    const TPrompt::Button pressed
        = prompt.ask(QStringLiteral("Replace ?"), QStringLiteral("Confirm"),
            TPrompt::Buttons::fromInt(buttons), TPrompt::Button(defaultButton));
    QCOMPARE(int(pressed), expected);
    // The title is read while the box is open and compared here, where a mismatch ends the test
    // itself and not just the lambda.
    QCOMPARE(seenTitle, QStringLiteral("Confirm"));
}

// Creates a full QApplication, which the message box and the palette need.
QTEST_MAIN(TestQtLook)
#include "tst_qtlook.moc"
