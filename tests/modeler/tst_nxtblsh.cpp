/*
 * Checks the table shape of the modeler, both as a bare widget and inside a parent. The painting
 * tests render the shape with image() and look for colours at places computed from lineY(),
 * captionHeight() and the shape's size, so they lean on the geometry that the measuring tests pin
 * down. The mouse tests send synthetic events and read the outcome from signal spies, from the
 * selection and from the look record. Expected text sizes are rebuilt from QFontMetrics, because
 * fonts differ between machines. Each test makes its own shape, so no state passes from one to the
 * next.
 */
#include "modeler/nxtblsh.h"
#include "modeler/shapeline.h"
#include "ui/qtlook.h"

#include <QDrag>
#include <QSignalSpy>
#include <QTest>

namespace {
// A shape whose line drag ends at once on a chosen target, recording what the drag saw.
class DragShape : public TNXTblSh
{
public:
    QObject *target = nullptr;
    // -2 is neither a line index nor the -1 of "no line", so a value still at -2 tells that
    // execDrag() did not run.
    int selectedDuringDrag = -2;
    int followsDuringDrag = -2;

protected:
    QObject *execDrag(QDrag &) override
    {
        // Read before the move is sent, so that the two recorded values show the selection before
        // and after it.
        selectedDuringDrag = SelectedItem();
        // The bar must not follow the mouse while a line is carried.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, lineY(0, LineMiddle)), QPointF(),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent() returns after the handler has run, so the next line already sees any change
        // the move made.
        QCoreApplication::sendEvent(this, &move);
        followsDuringDrag = SelectedItem();
        return target;
    }
};

// Builds n lines that differ in their number: fieldLines(2, "01") gives FIELD0|Int32|01 and
// FIELD1|Int32|01.
QStringList fieldLines(int n, const QString &code)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("FIELD%1|Int32|%2").arg(i).arg(code);
    return lines;
}

// A pixel of the colour, or near it: anti-aliased text rarely covers a pixel whole.
bool regionHasColor(const QImage &img, QRect r, QColor c)
{
    // The limit is a squared distance, which spares the square root. It must stay below 128 * 128
    // = 16384, the squared distance between black and navy (0, 0, 128), or the column colour
    // checks could no longer tell these two apart.
    constexpr int kNear = 100 * 100;
    // Clipping keeps pixelColor() inside the image. A rectangle wholly outside becomes empty, the
    // loops do not run and the answer is false.
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            const int dr = p.red() - c.red();
            const int dg = p.green() - c.green();
            const int db = p.blue() - c.blue();
            if (dr * dr + dg * dg + db * db <= kNear)
                return true;
        }
    return false;
}

// Sends one event straight to the widget, with no real pointer involved. The position is in the
// widget's own coordinates, and the global one is worked out at the moment of the call, so it
// depends on where the widget then stands.
void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt reports the buttons still down after the event: none on a release, the given one on a
    // press. A move gets it too, so by default it looks like a move with the left button held.
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // A move is caused by no button, so its button() must be NoButton although buttons() may hold
    // one.
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)),
        type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

// Qt Test runs the private slots as tests in the order of declaration. A slot ending in _data is
// not a test: it fills the table whose rows the slot of the same name is run with.
class TestNXTblSh : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineFormat_data();
    void lineFormat();
    void defaults();
    void lineMeasures_data();
    void lineMeasures();
    void naturalSize();
    void linesThatDoNotFitAreNotDrawnUntilFitted();
    void paintsBandColumnsAndFrame();
    void zeroPenWidthStillFramesTheBand();
    void colourCodeOtherDigitKeepsPreviousColour();
    void disabledIsHatched();
    void negativePlaceBecomesOneAndRecordFollows();
    void flyingBarFollowsMouse();
    void captionBandMovesTheShape();
    void captionBandKeepsTheShapeReachable();
    void lineClickCountsTheLowerPixels();
    void lineDragFreezesSelection();
    void lineOfFieldSkipsHiddenAndCalculated();
};

void TestNXTblSh::lineFormat_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("col1");
    QTest::addColumn<QString>("col2");
    QTest::addColumn<bool>("hasCol2");
    QTest::addColumn<QString>("codes");
    QTest::addRow("no separator") << "NAME"
                                  << "NAME"
                                  << "" << false << "00";
    // What follows the last separator is the code, even if it is no digit. Here the first code is
    // B and the second, being absent, falls back to 0.
    QTest::addRow("one separator: code from B") << "A|B"
                                                << "A"
                                                << "" << false << "B0";
    QTest::addRow("missing second digit") << "X|Y|2"
                                          << "X"
                                          << "Y" << true << "20";
    QTest::addRow("field type in alt 1") << "NAME|Char 30|01"
                                         << "NAME"
                                         << "Char 30" << true << "01";
    QTest::addRow("both alt 2") << "TOTAL|calc|22"
                                << "TOTAL"
                                << "calc" << true << "22";
    // A second column is expected with exactly two separators. With three, the code still comes
    // from behind the last one, and b and c are in neither column.
    QTest::addRow("three separators: no column 2") << "a|b|c|12"
                                                   << "a"
                                                   << "" << false << "12";
    // Empty text before the first separator is a valid column 1, and an empty code reads as 00, as
    // it does for a line without separators.
    QTest::addRow("empty code") << "|x|"
                                << ""
                                << "x" << true << "00";
}

void TestNXTblSh::lineFormat()
{
    QFETCH(QString, line);
    QFETCH(QString, col1);
    QFETCH(QString, col2);
    QFETCH(bool, hasCol2);
    QFETCH(QString, codes);
    const ShapeLineParts p = ShapeLineParts::parse(line);
    QCOMPARE(p.column1, col1);
    QCOMPARE(p.column2, col2);
    QCOMPARE(p.hasColumn2, hasCol2);
    // The first code is made a QString so that + joins the two into one text, such as "20".
    QCOMPARE(QString(p.code1) + p.code2, codes);

    // The same line must read alike through the shape. Indexes outside the list, here 1 and -1,
    // give an empty text.
    TNXTblSh shape;
    shape.setLines({ line });
    QCOMPARE(shape.column1(0), col1);
    QCOMPARE(shape.column2(0), col2);
    QCOMPARE(shape.column1(1), QString());
    QCOMPARE(shape.column2(-1), QString());
}

void TestNXTblSh::defaults()
{
    TNXTblSh shape;
    QCOMPARE(shape.size(), QSize(80, 100));
    // With no caption set, the class name stands in until the object has a name. The caption then
    // follows the object name.
    QCOMPARE(shape.Shapecaption(), QStringLiteral("TNXTblSh"));
    shape.setObjectName(QStringLiteral("NXTblSh1"));
    QCOMPARE(shape.Shapecaption(), QStringLiteral("NXTblSh1"));
    QCOMPARE(shape.Alignment(), int(sa_Center));
    QCOMPARE(shape.Rounded(), false);
    // Colours are integers with red in the lowest byte: 12632256 is 0xC0C0C0, a grey of 192 in
    // each part, 8388608 is 0x800000, blue 128, and 255 is pure red.
    QCOMPARE(shape.CaptionColor(), 12632256);
    QCOMPARE(shape.AltColor1(), 8388608);
    QCOMPARE(shape.AltColor2(), 255);
    QCOMPARE(shape.LinesFont().name, QStringLiteral("Arial"));
    QCOMPARE(shape.LinesFont().size, 8);
    QCOMPARE(shape.TwoColumns(), false);
    QCOMPARE(shape.LinesAlignment(), int(sa_Center));
    QCOMPARE(shape.VertLine(), false);
    QCOMPARE(shape.VertLineAl(), int(sa_Right));
    QCOMPARE(shape.AutoDrag(), false);
    QCOMPARE(shape.FlyingBar(), false);
    // -1 stands for no selected line, since 0 is the first line.
    QCOMPARE(shape.SelectedItem(), -1);
    QCOMPARE(shape.AllowDragDrop(), false);
    QVERIFY(shape.Lines().isEmpty());
}

void TestNXTblSh::lineMeasures_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addRow("pen 1") << 1;
    QTest::addRow("pen 3") << 3;
}

void TestNXTblSh::lineMeasures()
{
    QFETCH(int, penWidth);
    TNXTblSh shape;
    shape.setPenWidth(penWidth);
    shape.setLines(fieldLines(4, QStringLiteral("01")));
    const int capText = QFontMetrics(toQFont(shape.Font())).height();
    const int lh = QFontMetrics(toQFont(shape.LinesFont())).height();
    const int ch = capText + penWidth + 2;
    QCOMPARE(shape.captionHeight(), ch);
    QCOMPARE(shape.lineHeight(), lh);
    for (int i = 0; i < 4; ++i) {
        const int top = capText + 2 * penWidth + i * lh + 2;
        QCOMPARE(shape.lineY(i, TNXTblSh::LineTop), top);
        QCOMPARE(shape.lineY(i, TNXTblSh::LineMiddle), top + lh / 2);
        // The bottom is exclusive: it equals the top of the next line, so lineAt() on it gives the
        // next line, or -1 after the last.
        QCOMPARE(shape.lineY(i, TNXTblSh::LineBottom), top + lh);
        QCOMPARE(shape.lineAt(top), i);
        // The last pixel row of a line is still that line, not the next one.
        QCOMPARE(shape.lineAt(top + lh - 1), i);
    }
    QCOMPARE(shape.lineY(4, 0), -1);
    QCOMPARE(shape.lineY(-1, 0), -1);
    // Row captionHeight() holds the separator. The first line starts a pen width further down, so
    // this row belongs to no line.
    QCOMPARE(shape.lineAt(ch), -1);
    QCOMPARE(shape.lineAt(0), -1);
    QCOMPARE(shape.lineAt(shape.lineY(3, TNXTblSh::LineBottom)), -1);
}

// Rebuilds the size formula. With pen 2, caption height 16 and line height 14, two lines need 16 +
// 4 * 2 + 2 * 14 + 2 = 54 pixels, while the last line ends at 50. The other 4 are two pen widths
// below it.
void TestNXTblSh::naturalSize()
{
    TNXTblSh shape;
    shape.setShapecaption(QStringLiteral("[T1] CUSTOMER"));
    shape.setPenWidth(2);
    shape.setLines({ QStringLiteral("CUSTNO|Float|01"), QStringLiteral("COMPANY|Char 30|01") });
    const QFontMetrics cfm(toQFont(shape.Font()));
    const QFontMetrics lfm(toQFont(shape.LinesFont()));
    const int a = cfm.horizontalAdvance(shape.Shapecaption()) + 2 * 2 + 2;
    const int widest1 = lfm.horizontalAdvance(QStringLiteral("COMPANY"));
    // The second column is measured with a leading blank, which keeps it apart from the first.
    const int widest2 = lfm.horizontalAdvance(QStringLiteral(" Char 30"));
    const int half = lfm.horizontalAdvance(QStringLiteral("w")) / 2;
    const int h = cfm.height() + 4 * 2 + lfm.height() * 2 + 2;
    QCOMPARE(shape.naturalSize(), QSize(qMax(a, widest1 + 4) + half, h));

    shape.setTwoColumns(true);
    shape.setVertLine(true);
    // The second column is added to the one-column width as it was before the half "w". With a =
    // 100, widest1 = 50, widest2 = 45 and half = 5, the width goes from 105 to 100 + 45 + 2 + 5 =
    // 152.
    QCOMPARE(shape.naturalSize().width(), qMax(a, qMax(a, widest1 + 4) + widest2) + 2 + half);
    // Starts from bounds far too small, so that fitSize() has to change both sides. The look
    // record must get the same size as the widget.
    shape.setBounds(-5, 10, 10, 10);
    shape.fitSize();
    QCOMPARE(shape.size(), shape.naturalSize());
    QCOMPARE(shape.look().width, shape.width());
    QCOMPARE(shape.look().height, shape.height());
}

void TestNXTblSh::linesThatDoNotFitAreNotDrawnUntilFitted()
{
    TNXTblSh shape;
    shape.setAltColor2(Colors::clRed);
    shape.setLines(fieldLines(12, QStringLiteral("22")));
    shape.setBounds(0, 0, 150, 100);
    const QColor red(255, 0, 0);
    // Captures the shape by reference, so each call measures it as it is then, before or after
    // fitSize().
    const auto lineBand
        = [&](int i) { return QRect(0, shape.lineY(i, 0), shape.width(), shape.lineHeight()); };
    QImage img = shape.image();
    QVERIFY(regionHasColor(img, lineBand(0), red));
    QVERIFY(!regionHasColor(img, lineBand(11), red));
    QCOMPARE(shape.height(), 100); // it does not grow by itself

    shape.fitSize();
    img = shape.image();
    for (int i = 0; i < 12; ++i)
        QVERIFY2(regionHasColor(img, lineBand(i), red), qPrintable(QString::number(i)));
}

void TestNXTblSh::paintsBandColumnsAndFrame()
{
    TNXTblSh shape;
    shape.setShapecaption(QStringLiteral("[T1] ORDERS"));
    shape.setCaptionColor(Colors::rgb(0, 128, 128));
    shape.setBrushColor(Colors::clWhite);
    shape.setPenColor(Colors::clBlack);
    shape.setTwoColumns(true);
    shape.setLines({ QStringLiteral("ORDERNO|Float|01"), QStringLiteral("SALEDATE|Date|01") });
    shape.fitSize();
    const QImage img = shape.image();
    // Serves as a y position below: the separator lies in row ch, and ch - 1 is the last row of
    // the band.
    const int ch = shape.captionHeight();
    // The caption band takes the caption colour from frame to separator.
    QCOMPARE(img.pixelColor(2, ch / 2), QColor(0, 128, 128));
    QCOMPARE(img.pixelColor(shape.width() - 3, ch - 1), QColor(0, 128, 128));
    // Frame and separator in the pen colour; the lines area in the brush colour.
    QCOMPARE(img.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(img.pixelColor(shape.width() - 1, shape.height() - 1), QColor(Qt::black));
    QCOMPARE(img.pixelColor(shape.width() / 2, ch), QColor(Qt::black));
    QCOMPARE(img.pixelColor(shape.width() / 2, shape.height() - 3), QColor(Qt::white));
    // Column 1 in the lines font colour, column 2 (right half) in AltColor1 (navy).
    const QRect line0(0, shape.lineY(0, 0), shape.width() / 2, shape.lineHeight());
    const QRect right0(shape.width() / 2, shape.lineY(0, 0), shape.width() / 2, shape.lineHeight());
    QVERIFY(regionHasColor(img, line0, Qt::black));
    QVERIFY(regionHasColor(img, right0, QColor(0, 0, 128)));
    // Leaves out the two leftmost pixels, where the frame is, and checks that the navy of column 2
    // does not reach into column 1.
    QVERIFY(!regionHasColor(img, line0.adjusted(2, 0, 0, 0), QColor(0, 0, 128)));

    shape.setRounded(true);
    const QImage rounded = shape.image();
    // With rounded corners the outline no longer passes through the corner pixel, so the pen
    // colour must be gone from it.
    QVERIFY(rounded.pixelColor(0, 0) != QColor(Qt::black));
}

// A pen of width 0 draws one pixel, as the platform's pens do: without a frame and separator
// the caption colour would flood the whole box.
void TestNXTblSh::zeroPenWidthStillFramesTheBand()
{
    TNXTblSh shape;
    shape.setPenWidth(0);
    shape.setCaptionColor(Colors::rgb(0, 128, 128));
    shape.setBrushColor(Colors::clWhite);
    shape.setPenColor(Colors::clBlack);
    shape.setLines({ QStringLiteral("ORDERNO|Float|01") });
    shape.fitSize();
    const QImage img = shape.image();
    const int ch = shape.captionHeight();
    // Four samples tell the parts apart: the separator, the left frame, the lines area below the
    // band and the band itself. If the separator were missing, the white sample would turn teal as
    // well.
    QCOMPARE(img.pixelColor(shape.width() / 2, ch), QColor(Qt::black));
    QCOMPARE(img.pixelColor(0, shape.height() / 2), QColor(Qt::black));
    QCOMPARE(img.pixelColor(2, shape.height() - 3), QColor(Qt::white));
    QCOMPARE(img.pixelColor(2, ch / 2), QColor(0, 128, 128));
}

void TestNXTblSh::colourCodeOtherDigitKeepsPreviousColour()
{
    TNXTblSh shape;
    shape.setTwoColumns(true);
    shape.setLines({ QStringLiteral("AAAA|BBBB|22"), QStringLiteral("CCCC|DDDD|99") });
    shape.fitSize();
    const QImage img = shape.image();
    // Two pixels are cut off at each side, so that the frame cannot count as black text.
    const QRect line1(2, shape.lineY(1, 0), shape.width() - 4, shape.lineHeight());
    QVERIFY(regionHasColor(img, line1, QColor(255, 0, 0)));
    QVERIFY(!regionHasColor(img, line1, Qt::black));
}

void TestNXTblSh::disabledIsHatched()
{
    TNXTblSh shape;
    shape.setBrushColor(Colors::clWhite);
    shape.setBounds(0, 0, 100, 60);
    shape.setEnabled(false);
    const QImage img = shape.image();
    // The height is 60, so y is 54. The hatch colours the even rows grey and leaves the odd ones,
    // such as 55, in the brush colour.
    const int y = shape.height() - 6; // an even row in the lines area
    QCOMPARE(img.pixelColor(50, y), QColor(192, 192, 192));
    QCOMPARE(img.pixelColor(50, y + 1), QColor(Qt::white));
    shape.setEnabled(true);
    QCOMPARE(shape.image().pixelColor(50, y), QColor(Qt::white));
}

void TestNXTblSh::negativePlaceBecomesOneAndRecordFollows()
{
    QWidget parent;
    parent.resize(400, 400);
    TShapeLook record;
    record.top = 30;
    record.left = 40;
    record.width = 120;
    // The parent owns the shape and deletes it, so the test must not.
    auto *shape = new TNXTblSh(&parent);
    shape->setLook(&record);
    // The record sets no height, and the shape comes out 100 high, the default that defaults()
    // checks.
    QCOMPARE(shape->geometry(), QRect(40, 30, 120, 100));
    parent.show();
    // The spy is made after the look is set and the parent shown, so that the one signal counted
    // below comes from setBounds().
    QSignalSpy moved(shape, &TNXTblSh::OnPosChange);
    shape->setBounds(-4, -9, 120, 100);
    QCOMPARE(shape->pos(), QPoint(1, 1));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.at(0).at(1).toInt(), 1);
    QCOMPARE(moved.at(0).at(2).toInt(), 1);
    QCOMPARE(record.top, 1);
    QCOMPARE(record.left, 1);

    // Moved through QWidget, the record still follows.
    shape->move(-3, 70);
    // Each coordinate is corrected by itself: -3 becomes 1, while 70 is kept.
    QCOMPARE(shape->pos(), QPoint(1, 70));
    QCOMPARE(record.top, 70);
    QCOMPARE(record.left, 1);

    // Writing the record and telling the shape moves and repaints it.
    record.top = 200;
    record.height = 50;
    shape->lookChanged();
    QCOMPARE(shape->geometry(), QRect(1, 200, 120, 50));
}

void TestNXTblSh::flyingBarFollowsMouse()
{
    TNXTblSh shape;
    shape.setLines(fieldLines(3, QStringLiteral("01")));
    shape.fitSize();
    shape.show();
    QSignalSpy flying(&shape, &TNXTblSh::OnFlyingSel);
    // The selection follows the mouse even with FlyingBar off. What the property adds is the drawn
    // bar and the OnFlyingSel signal.
    mouse(&shape, QEvent::MouseMove, QPoint(10, shape.lineY(1, 1)));
    QCOMPARE(shape.SelectedItem(), 1);
    QVERIFY(!shape.barDrawn());
    QCOMPARE(flying.size(), 0);

    shape.setFlyingBar(true);
    mouse(&shape, QEvent::MouseMove, QPoint(10, shape.lineY(2, 1)));
    QCOMPARE(shape.SelectedItem(), 2);
    QVERIFY(shape.barDrawn());
    QCOMPARE(flying.size(), 1);
    QCOMPARE(flying.at(0).at(1).toInt(), 2);
    const QImage withBar = shape.grab().toImage();
    QCOMPARE(withBar.pixelColor(shape.width() / 2, shape.lineY(2, 0)),
        QColor(0, 0, 0)); // white brush inverted

    mouse(&shape, QEvent::MouseMove, QPoint(10, 2)); // the caption band
    QCOMPARE(shape.SelectedItem(), -1);
    QVERIFY(!shape.barDrawn());
    // Brings the bar back first, so that mouseLeft() has one to remove.
    mouse(&shape, QEvent::MouseMove, QPoint(10, shape.lineY(0, 1)));
    shape.mouseLeft();
    QVERIFY(!shape.barDrawn());
}

void TestNXTblSh::captionBandMovesTheShape()
{
    QWidget parent;
    parent.resize(400, 400);
    auto *shape = new TNXTblSh(&parent);
    shape->setLines(fieldLines(2, QStringLiteral("01")));
    shape->setBounds(50, 50, 100, 80);
    shape->setAutoDrag(true);
    // It covers (70, 70) as the first shape does, so childAt() there tells which of the two is on
    // top.
    auto *later = new TNXTblSh(&parent); // created after it, so above it
    later->setBounds(60, 60, 100, 80);
    parent.show();
    QSignalSpy clicks(shape, &TNXTblSh::OnLineClick);
    mouse(shape, QEvent::MouseButtonPress, QPoint(20, 3));
    // The shape in the user's hand goes over the others.
    QCOMPARE(parent.childAt(QPoint(70, 70)), shape);
    mouse(shape, QEvent::MouseMove, QPoint(50, 13));
    mouse(shape, QEvent::MouseButtonRelease, QPoint(50, 13));
    // The mouse went from (20, 3) to (50, 13), that is 30 right and 10 down, which takes the shape
    // from (50, 50) to (80, 60). The release, mapped from the place already reached, must not
    // shift it again.
    QCOMPARE(shape->pos(), QPoint(80, 60));
    QCOMPARE(shape->look().left, 80);
    QCOMPARE(shape->look().top, 60);
    QCOMPARE(clicks.size(), 0);
}

// Dragged past the right or lower edge of the drawing area, the shape stops with its caption
// band still inside, so it can be taken again.
void TestNXTblSh::captionBandKeepsTheShapeReachable()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *shape = new TNXTblSh(&parent);
    shape->setLines(fieldLines(2, QStringLiteral("01")));
    shape->setBounds(50, 50, 100, 80);
    shape->setAutoDrag(true);
    parent.show();
    mouse(shape, QEvent::MouseButtonPress, QPoint(20, 3));
    mouse(shape, QEvent::MouseMove, QPoint(900, 700));
    mouse(shape, QEvent::MouseButtonRelease, QPoint(900, 700));
    // Unlimited, the move would end at 50 + 880 = 930 and 50 + 697 = 747. Across, the whole width
    // of 100 stays inside the 400. Down, the lines may leave the area, but the caption band may
    // not.
    QCOMPARE(shape->pos(), QPoint(400 - 100, 300 - shape->captionHeight()));
    QCOMPARE(shape->look().left, shape->x());
    QCOMPARE(shape->look().top, shape->y());
}

void TestNXTblSh::lineClickCountsTheLowerPixels()
{
    TNXTblSh shape;
    shape.setPenWidth(3);
    shape.setLines(fieldLines(3, QStringLiteral("01")));
    shape.fitSize();
    shape.show();
    QSignalSpy clicks(&shape, &TNXTblSh::OnLineClick);
    mouse(&shape, QEvent::MouseButtonPress, QPoint(5, shape.lineY(0, 2) - 1));
    mouse(&shape, QEvent::MouseButtonRelease, QPoint(5, shape.lineY(0, 2) - 1));
    // Without AutoDrag a press in the caption band is no line click.
    mouse(&shape, QEvent::MouseButtonPress, QPoint(5, shape.captionHeight() - 1));
    mouse(&shape, QEvent::MouseButtonRelease, QPoint(5, shape.captionHeight() - 1));
    mouse(&shape, QEvent::MouseButtonPress, QPoint(5, shape.lineY(1, 1)), Qt::RightButton);
    // Of the three presses, the one in the caption band and the one with the right button are not
    // counted.
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.at(0).at(3).toInt(), 0);
}

void TestNXTblSh::lineDragFreezesSelection()
{
    DragShape shape;
    QObject target;
    shape.target = &target;
    shape.setLines(fieldLines(3, QStringLiteral("01")));
    shape.fitSize();
    shape.show();
    QSignalSpy ended(&shape, &TNXTblSh::OnTblEndDrag);
    // Without AllowDragDrop a press starts no drag.
    mouse(&shape, QEvent::MouseButtonPress, QPoint(5, shape.lineY(2, 1)));
    QCOMPARE(ended.size(), 0);

    shape.setAllowDragDrop(true);
    mouse(&shape, QEvent::MouseButtonPress, QPoint(5, shape.lineY(2, 1)));
    QCOMPARE(shape.selectedDuringDrag, 2);
    QCOMPARE(shape.followsDuringDrag, 2);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.at(0).at(1).value<QObject *>(), &target);
    // Once the drag has ended, the same kind of move changes the selection again.
    mouse(&shape, QEvent::MouseMove, QPoint(5, shape.lineY(0, 1)));
    QCOMPARE(shape.SelectedItem(), 0);
}

void TestNXTblSh::lineOfFieldSkipsHiddenAndCalculated()
{
    TuserField calc;
    TNXTblSh shape;
    // Field 1 is hidden: it has no line, and the calculated field's line is no field's.
    shape.setShapeLines({ TShapeLine { QStringLiteral("ID|Int32|01"), 0 },
        TShapeLine { QStringLiteral("NAME|Char 20|01"), 2 },
        TShapeLine { QStringLiteral("TOTAL|calc|22"), 0, &calc } });
    QCOMPARE(shape.lineOfField(0), 0);
    QCOMPARE(shape.lineOfField(1), -1);
    QCOMPARE(shape.lineOfField(2), 1);
    QCOMPARE(shape.lineOfField(-1), -1);
    QCOMPARE(shape.Lines().size(), 3);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestNXTblSh)
#include "tst_nxtblsh.moc"
