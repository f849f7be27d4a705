// The wizard's rules without a window: band geometry, the stretch handle's grips, snapping and
// sizing, and the expression builder's texts.

#include "report/exprfunctions.h"
#include "report/pagesettings.h"
#include "reportwizard/wizardrules.h"

#include <QtTest>

using namespace WizardRules;

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the rows for
// the slot of the same name without it. QFETCH finds a value by column name and type, so a renamed
// or retyped addColumn has to be matched in the test that reads it. The class has no fields: each
// test builds its own input, so they can run singly or in any order.
class TestWizardRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pixels are mm / 25.4 x ppi, rounded: 190 / 25.4 x 96 = 718.1 gives 718.
    void bandPixels_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<double>("ppi");
        QTest::addColumn<int>("pixels");
        QTest::addRow("an inch is 96 pixels") << 25.4 << 96.0 << 96;
        QTest::addRow("a 38,1 mm label is 144 pixels") << 38.1 << 96.0 << 144;
        QTest::addRow("190 mm of A4 between margins") << 190.0 << 96.0 << 718;
        // 1.5 px and 2.5 px: halves go to the even neighbour.
        QTest::addRow("half up to even") << 1.5 / (96 * 0.039370078740157480314) << 96.0 << 2;
        // This row tells the rounding rules apart: 2.5 px becomes 2 here, while rounding halves
        // away from zero would give 3. The 1.5 px row gives 2 under both.
        QTest::addRow("half down to even") << 2.5 / (96 * 0.039370078740157480314) << 96.0 << 2;
        QTest::addRow("zero") << 0.0 << 96.0 << 0;
    }
    void bandPixels()
    {
        QFETCH(double, mm);
        QFETCH(double, ppi);
        QFETCH(int, pixels);
        QCOMPARE(mmToPixels(mm, ppi), pixels);
    }

    void gridEveryFiveMillimetres()
    {
        const QList<GridLine> lines = gridLines(1400, 96);
        QCOMPARE(lines.size(), 74); // 1400 x 5.08 / 96 = 74.08
        // A step of 5 mm is 18.9 px at 96 ppi, and each line is rounded from its own multiple of
        // that step: 18.9 gives 19, 37.8 gives 38.
        QCOMPARE(lines.at(0).position, 19); // 18.9
        QVERIFY(!lines.at(0).numbered);
        QCOMPARE(lines.at(1).position, 38);
        // The second line, at 10 mm, carries a number and the first, at 5 mm, does not.
        QVERIFY(lines.at(1).numbered);
        // Adding up the rounded step of 19 would put the tenth line at 190 instead of 189.
        QCOMPARE(lines.at(9).position, 189); // ten steps of 18.9 do not drift
    }

    // The band is the report page as it lies, less its margins: never the edit's text.
    void bandWidthFollowsThePage_data()
    {
        // Widths are the paper's side less 20 mm of margins in all: 210 - 20 = 190 upright, 297 -
        // 20 = 277 on its side, and 279.4 - 20 = 259.4 for paper 1, Letter.
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("width");
        QTest::addRow("A4 portrait") << PaperSizes::kA4 << false << 190.0;
        QTest::addRow("A4 landscape") << PaperSizes::kA4 << true << 277.0;
        QTest::addRow("Letter landscape") << 1 << true << 259.4;
    }
    void bandWidthFollowsThePage()
    {
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        QFETCH(double, width);
        TVRPrinterOptions o;
        TQRPageSettings page;
        // Options and page settings are passed together to both calls, but only the page is
        // measured afterwards. The paper goes in by name, so the row's number is turned into one
        // first.
        PageOptions::selectPaperSize(o, page, PaperSizes::nameOf(paper));
        PageOptions::setOrientation(
            o, page, landscape ? TQROrientation::Landscape : TQROrientation::Portrait);
        QCOMPARE(bandWidthMm(page), width);
    }

    // The handle starts 2 px left of and above its control and is 5 px larger each way, so 65 x 17
    // becomes 70 x 22. The two functions must stay exact inverses, or a control would shift or
    // change size on each round trip.
    void handleAndControlRects()
    {
        const QRect control(10, 20, 65, 17);
        const QRect handle = handleRectFor(control);
        QCOMPARE(handle, QRect(8, 18, 70, 22));
        QCOMPARE(controlRectFor(handle), control);
    }

    // A handle coordinate drops to the grid step at or below it, then goes back 2 px: 21 gives 16
    // - 2 = 14. As the control sits 2 px inside its handle, the control itself lands on the grid.
    // Below the first step the result is negative, 0 - 2 = -2, and a grid of 1 leaves the value
    // alone.
    void snapping_data()
    {
        QTest::addColumn<int>("coordinate");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("snapped");
        QTest::addRow("x = 21 on the 8 grid") << 21 << 8 << 14;
        QTest::addRow("x = 16 on the 8 grid") << 16 << 8 << 14;
        QTest::addRow("x = 24 on the 8 grid") << 24 << 8 << 22;
        QTest::addRow("below a step") << 5 << 8 << -2;
        QTest::addRow("no grid") << 21 << 1 << 21;
    }
    void snapping()
    {
        QFETCH(int, coordinate);
        QFETCH(int, grid);
        QFETCH(int, snapped);
        QCOMPARE(snap(coordinate, grid), snapped);
    }

    // Modes 1 to 4 are the corners, 5 to 8 the top, left, bottom and right middles, and 0 is a
    // move. Points a pixel or two off the exact corner or middle still hit, such as x = 33 where
    // half the width is 35.
    void hitModes_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("mode");
        // A 70 x 22 handle: corners, side middles, inside.
        QTest::addRow("top-left") << QPoint(2, 2) << 1;
        QTest::addRow("top-right") << QPoint(67, 1) << 2;
        QTest::addRow("bottom-left") << QPoint(0, 20) << 3;
        QTest::addRow("bottom-right") << QPoint(69, 21) << 4;
        QTest::addRow("top middle") << QPoint(35, 0) << 5;
        QTest::addRow("left middle") << QPoint(1, 11) << 6;
        QTest::addRow("bottom middle") << QPoint(33, 21) << 7;
        QTest::addRow("right middle") << QPoint(68, 10) << 8;
        QTest::addRow("inside moves") << QPoint(20, 11) << 0;
    }
    void hitModes()
    {
        QFETCH(QPoint, at);
        QFETCH(int, mode);
        QCOMPARE(hitMode(at.x(), at.y(), 70, 22), mode);
    }

    // Results are worked from the start rectangle (8, 18, 70, 22) that dragging() passes in. A
    // side's grip ignores travel along the other axis, so 40 px down leaves the height at 22.
    void dragging_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<QRect>("result");
        const QRect start(8, 18, 70, 22);
        Q_UNUSED(start);
        QTest::addRow("move") << 0 << QPoint(8, 16) << QRect(16, 34, 70, 22);
        QTest::addRow("bottom-right grows") << 4 << QPoint(8, 8) << QRect(8, 18, 78, 30);
        QTest::addRow("top-left shrinks") << 1 << QPoint(8, 8) << QRect(16, 26, 62, 14);
        QTest::addRow("right side only") << 8 << QPoint(8, 40) << QRect(8, 18, 78, 22);
        QTest::addRow("bottom-right below zero keeps 5 x 5")
            << 4 << QPoint(-200, -200) << QRect(8, 18, 5, 5);
        // The opposite corner stays put when the size is held at the minimum: right edge 8 + 70 =
        // 78 less 5 gives 73, bottom edge 18 + 22 = 40 less 5 gives 35.
        QTest::addRow("top-left past the far corner keeps 5 x 5")
            << 1 << QPoint(200, 200) << QRect(73, 35, 5, 5);
    }
    void dragging()
    {
        QFETCH(int, mode);
        QFETCH(QPoint, travel);
        QFETCH(QRect, result);
        const QRect r = dragRect(mode, QRect(8, 18, 70, 22), travel.x(), travel.y());
        QCOMPARE(r, result);
        QVERIFY(r.width() >= kMinHandle && r.height() >= kMinHandle);
        // The smallest handle, 5 x 5, stands for a control of no size; anything smaller would give
        // the control a negative width or height.
        if (r.width() == kMinHandle && r.height() == kMinHandle)
            QCOMPARE(controlRectFor(r).size(), QSize(0, 0));
    }

    void undoRestoresTheTextBeforeEachAppend()
    {
        ExprHistory h;
        h.setText(QStringLiteral("A"));
        // setText gives the starting text and stores no undo step; only append does, by keeping
        // the text it is about to extend.
        QVERIFY(!h.canUndo());
        h.append(operatorText(QStringLiteral("+")));
        h.append(QStringLiteral("1"));
        QCOMPARE(h.text(), QStringLiteral("A + 1"));
        QVERIFY(h.undo());
        QCOMPARE(h.text(), QStringLiteral("A + "));
        QVERIFY(h.undo());
        QCOMPARE(h.text(), QStringLiteral("A"));
        QVERIFY(!h.canUndo());
        QVERIFY(!h.undo());
        // "Clear" is not undoable: the stack stays as it was.
        h.append(QStringLiteral(" AND B"));
        h.clear();
        QCOMPARE(h.text(), QString());
        // The stack holds just "A", kept by the last append, so undo returns there and not to the
        // "A AND B" that was cleared.
        QVERIFY(h.undo());
        QCOMPARE(h.text(), QStringLiteral("A"));
    }

    void constantsAndOperators()
    {
        QCOMPARE(constantText(QStringLiteral("O'Brien"), true), QStringLiteral("'O'Brien'"));
        QCOMPARE(constantText(QStringLiteral("12.5"), false), QStringLiteral("12.5"));
        // The spaces on both sides let an operator be appended straight between operands: "A", " +
        // " and "1" make "A + 1". Word operators are also put in upper case.
        QCOMPARE(operatorText(QStringLiteral("<>")), QStringLiteral(" <> "));
        QCOMPARE(operatorText(QStringLiteral("And")), QStringLiteral(" AND "));
        QCOMPARE(operatorText(QStringLiteral("Not")), QStringLiteral(" NOT "));
    }

    void categories()
    {
        // The second text starts with the category digit, followed by one letter for each
        // argument. The entries are out of alphabetical order on purpose, so the sorted result
        // below proves something.
        const QList<TQRFunctionEntry> library = {
            { QStringLiteral("UPPER"), QStringLiteral("7S"), QStringLiteral("UPPER(S)|upper") },
            { QStringLiteral("DATE"), QStringLiteral("1"), QStringLiteral("DATE|today") },
            { QStringLiteral("COPY"), QStringLiteral("7SNN"), QStringLiteral("COPY(S,N,N)|part") },
        };
        QStringList all;
        // Category 0 means all functions, whatever their digit.
        for (const TQRFunctionEntry &e : functionsOf(library, 0))
            all << e.name;
        QCOMPARE(all, QStringList({ "COPY", "DATE", "UPPER" }));
        QStringList other;
        for (const TQRFunctionEntry &e : functionsOf(library, ExprFunctions::catOther))
            other << e.name;
        QCOMPARE(other, QStringList({ "COPY", "UPPER" }));
        QVERIFY(functionsOf(library, ExprFunctions::catDatabase).isEmpty());
        // The third text is split at the bar: the call's form before it, the explanation after it.
        QCOMPARE(descriptionName(library.at(0)), QStringLiteral("UPPER(S)"));
        QCOMPARE(descriptionText(library.at(0)), QStringLiteral("upper"));
        // The shipped library has an entry in every category but "Database".
        QVERIFY(!functionsOf(ExprFunctions::library(), ExprFunctions::catOther).isEmpty());
    }

    void functionCalls()
    {
        const TQRFunctionEntry twoArgs { QStringLiteral("IF2"), QStringLiteral("5XX"), {} };
        QStringList prompts;
        const QStringList answers = { QStringLiteral("a"), QStringLiteral("b") };
        // Each argument letter, here two X, causes one prompt showing the call as built so far.
        // The prompt is stored before the answer is looked up, so size() - 1 is the current
        // argument; a third prompt would run past the two answers.
        const std::optional<QString> call = functionCall(twoArgs, [&](const QString &prompt) {
            prompts << prompt;
            return std::optional<QString>(answers.at(prompts.size() - 1));
        });
        QCOMPARE(call, std::optional<QString>(QStringLiteral("IF2(a, b)")));
        QCOMPARE(prompts, QStringList({ "IF2(<Expr>", "IF2(a, <Expr>" }));

        const TQRFunctionEntry bare { QStringLiteral("DATE"), QStringLiteral("1"), {} };
        int asked = 0;
        // With no argument letters the name comes back without brackets. The callback would cancel
        // if it were asked, so a needless prompt would fail both checks.
        QCOMPARE(functionCall(bare,
                     [&](const QString &) {
                         ++asked;
                         return std::optional<QString>();
                     }),
            std::optional<QString>(QStringLiteral("DATE")));
        QCOMPARE(asked, 0);

        // Cancel on the second argument drops the whole call.
        int n = 0;
        const std::optional<QString> dropped = functionCall(twoArgs, [&](const QString &) {
            return ++n == 1 ? std::optional<QString>(QStringLiteral("a")) : std::nullopt;
        });
        QVERIFY(!dropped);
    }
};

// The guiless main creates a QCoreApplication only, so the rules tested here must not need
// widgets, fonts or pixmaps. The moc include below is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(TestWizardRules)
#include "tst_wizardrules.moc"
