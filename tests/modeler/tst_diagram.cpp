/*
 * Tests the table diagram from its arithmetic up to its pixels. The first tests feed numbers to
 * the DiagramRules functions for placement, join edges, hit distance and scrolling, without a
 * window. Later ones mostly build a Fixture, in which a model of two tables drives a DiagramView,
 * then change the model or the shapes and read back positions, scroll values, hit points and
 * grabbed images. Hit points follow a moved shape after updateHitPoints(), so tests that move
 * shapes call it before reading them.
 */
#include "modeler/diagramrules.h"
#include "modeler/diagramview.h"
#include "modeler/nxtblsh.h"
#include "modeler/panelcanvas.h"
#include "modeler/touchscroller.h"
#include "modeler/virtualspacedialog.h"
#include "querymodel/modelfile.h"
#include "scriptedprompt.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace DiagramRules;

namespace {
// A window-sized diagram over a model of CUSTOMER and ORDERS.
struct Fixture
{
    // Members are built in this order and destroyed in reverse: the prompt exists before the model
    // constructed with it, and the window, with the view inside, goes before the model.
    ScriptedPrompt prompt;
    TDataModel model { prompt };
    QWidget window;
    DiagramView *view;
    TTableMem *customer;
    TTableMem *orders;

    // Settings go in before the tables because a new shape takes its style from them when it is
    // added, and the box has its 700 pixel width by then, from which placement counts columns.
    Fixture()
    {
        window.resize(800, 600);
        view = new DiagramView(model, &window);
        view->scrollBox()->setGeometry(0, 0, 700, 500);
        TModelerSettings s;
        s.JoinLeftOuter = Colors::clBlue;
        view->setSettings(s);
        customer = model.AddTableFromDefs(QStringLiteral("DBDEMOS"), QStringLiteral("CUSTOMER"),
            { { QStringLiteral("CUSTNO"), ftFloat }, { QStringLiteral("COMPANY"), ftString, 30 },
                { QStringLiteral("CITY"), ftString, 15 } });
        orders = model.AddTableFromDefs(QStringLiteral("DBDEMOS"), QStringLiteral("ORDERS"),
            { { QStringLiteral("ORDERNO"), ftFloat }, { QStringLiteral("CUSTNO"), ftFloat },
                { QStringLiteral("SALEDATE"), ftDate } });
        window.show();
    }
    TNXTblSh *shape(TTableMem *t) const { return view->shapeOf(t); }
    // Moves a shape and keeps its size. Top comes before left, unlike QPoint: place(t, 60, 400)
    // puts the shape at QPoint(400, 60).
    void place(TTableMem *t, int top, int left)
    {
        shape(t)->setBounds(top, left, shape(t)->width(), shape(t)->height());
    }
    // Joins a CUSTOMER field to an ORDERS field by position in the lists above, counted from 0:
    // join(0, 1) links the two CUSTNO fields. Kind 1 is the left outer join, drawn in blue here.
    TJoinObject *join(int leftField, int rightField, int kind = 0)
    {
        TJoinObject *j = model.AddJoin(customer, leftField, orders, rightField);
        j->JoinKind = kind;
        return j;
    }
    QImage panelImage() const { return view->panel()->grab().toImage(); }
};

// Wants an exact colour match. Clipping keeps pixelColor() inside the image, so r may be larger
// than it; if nothing is left, the loops do not run and the answer is false. QRect counts right()
// and bottom() as inside.
bool hasColor(const QImage &img, QRect r, QColor c)
{
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == c)
                return true;
    return false;
}
} // namespace

class TestDiagram : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placement_data();
    void placement();
    void edgeChoice_data();
    void edgeChoice();
    void segmentDistance_data();
    void segmentDistance();
    void segmentAtThresholdAndTies();
    void touchScrollClamps();

    void newShapesArePlacedStyledAndFitted();
    void emptyLogicalNameIsAnEmptyCaption();
    void readShapesKeepTheirStoredLookAndPlace();
    void joinIsDrawnBetweenFieldLinesInItsColour();
    void joinFollowsTheFieldLineWhenFieldsAreHidden();
    void joinToAFieldWithoutLineIsNotDrawn();
    void hiddenTableJoinIsOutOfReach();
    void joinBelowTheShapesHeightIsNotDrawn();
    void doubleClickFindsJoinsOnlyNearTheirLine();
    void dropOfALineMakesAJoinOrSaysWhyNot();
    void panelFollowsTheVirtualSpace();
    void virtualSpaceDialogReadsItsFields();
    void zoomOnTableWithoutChoiceDoesNothing();
    void adjustModelOrigin();
    void touchScrollerRescalesAtEachPress();
    void shapeMenuShowFieldTypeAndHide();
    void removeTableFromItsMenu();
};

// The expected points lie on a grid of equal cells: the largest width and height so far, plus 5
// each, starting at (5, 5). For 150 x 100 shapes a cell is 155 x 105, and shape n, counted from 0,
// goes to column n mod c and row n div c.
void TestDiagram::placement_data()
{
    QTest::addColumn<QList<QSize>>("placed");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<QPoint>("expected"); // (left, top)
    const QSize s(150, 100);
    QTest::addRow("first") << QList<QSize> {} << 700 << QPoint(5, 5);
    QTest::addRow("second beside the first") << QList<QSize> { s } << 700 << QPoint(160, 5);
    QTest::addRow("third: c = 700 div 155 = 4") << QList<QSize> { s, s } << 700 << QPoint(315, 5);
    QTest::addRow("sixth wraps to row 2")
        << QList<QSize> { s, s, s, s, s } << 700 << QPoint(160, 110);
    // The 200 wide shape makes cells 205 wide and leaves 700 div 205 = 3 columns; n = 2 lands at 5
    // + 2 * 205 = 415.
    QTest::addRow("largest sizes count")
        << QList<QSize> { s, QSize(200, 300) } << 700 << QPoint(415, 5);
    // 100 div 155 is 0, which has to count as one column; n = 2 then goes to row 2, at 5 + 2 * 105
    // = 215.
    QTest::addRow("narrow box: one column") << QList<QSize> { s, s } << 100 << QPoint(5, 215);
}

void TestDiagram::placement()
{
    QFETCH(QList<QSize>, placed);
    QFETCH(int, boxWidth);
    QFETCH(QPoint, expected);
    QCOMPARE(placeNewShape(placed, boxWidth), expected);
}

// The pair of edges with the smallest horizontal gap is chosen. A QRect's right edge is left +
// width - 1, so 0 with width 150 gives 149. In the result, -1 stands for a left edge and 1 for a
// right edge.
void TestDiagram::edgeChoice_data()
{
    QTest::addColumn<QRect>("left");
    QTest::addColumn<QRect>("right");
    QTest::addColumn<QList<int>>("edges"); // xL, xR, dL, dR
    QTest::addRow("R to the right: right/left")
        << QRect(0, 0, 150, 100) << QRect(400, 0, 150, 100) << QList<int> { 149, 400, 1, -1 };
    QTest::addRow("R moved past L's left: left/right")
        << QRect(300, 0, 150, 100) << QRect(0, 0, 150, 100) << QList<int> { 300, 149, -1, 1 };
    // Here and in the next row left/left and right/right tie, with gaps of 0 and then 10;
    // left/left comes first and wins.
    QTest::addRow("same column: left/left kept")
        << QRect(10, 0, 150, 100) << QRect(10, 300, 150, 100) << QList<int> { 10, 10, -1, -1 };
    QTest::addRow("equal gaps: earlier pair kept")
        << QRect(0, 0, 150, 100) << QRect(10, 200, 150, 100) << QList<int> { 0, 10, -1, -1 };
    QTest::addRow("wider R over L: right/right")
        << QRect(100, 0, 100, 50) << QRect(0, 200, 205, 50) << QList<int> { 199, 204, 1, 1 };
}

void TestDiagram::edgeChoice()
{
    QFETCH(QRect, left);
    QFETCH(QRect, right);
    QFETCH(QList<int>, edges);
    const JoinEdges e = chooseJoinEdges(left, right);
    // The outer parentheses keep the commas of the braced list from being read as further macro
    // arguments.
    QCOMPARE((QList<int> { e.xL, e.xR, e.dL, e.dR }), edges);
}

void TestDiagram::segmentDistance_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<qint64>("expected");
    QTest::addRow("on the segment") << QPoint(5, 0) << QPoint(0, 0) << QPoint(10, 0) << qint64(0);
    QTest::addRow("beside it") << QPoint(5, 3) << QPoint(0, 0) << QPoint(10, 0) << qint64(9);
    // On the endless line p itself would be nearest, at 0; held to the segment, the nearest point
    // is the end (10, 0), 20 away, hence 400.
    QTest::addRow("on the line beyond the end: clamped")
        << QPoint(30, 0) << QPoint(0, 0) << QPoint(10, 0) << qint64(400);
    QTest::addRow("before the start")
        << QPoint(-3, 4) << QPoint(0, 0) << QPoint(10, 0) << qint64(25);
    QTest::addRow("degenerate segment")
        << QPoint(103, 104) << QPoint(100, 100) << QPoint(100, 100) << qint64(25);
    // Twice 99999 squared is 19999600002, which does not fit in 32 bits; hence the qint64.
    QTest::addRow("far apart in a large space")
        << QPoint(99999, 0) << QPoint(0, 99999) << QPoint(0, 99999) << qint64(19999600002);
}

void TestDiagram::segmentDistance()
{
    QFETCH(QPoint, p);
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(qint64, expected);
    QCOMPARE(squaredDistanceToSegment(p, a, b), expected);
}

// segmentAt() gives the index of a segment within reach of the point, or -1. The default reach
// takes in a distance of 4 but not 5, above the line as well as below it.
void TestDiagram::segmentAtThresholdAndTies()
{
    const QList<QPair<QPoint, QPoint>> segments {
        { QPoint(0, 0), QPoint(100, 0) },
        { QPoint(0, 10), QPoint(100, 10) },
        { TJoinObject::kNotDrawn, TJoinObject::kNotDrawn },
    };
    QCOMPARE(segmentAt(segments, QPoint(50, 4)), 0);
    // This point is 5 from both lines: outside the default reach, but inside an explicit reach of
    // 5, whose limit is included.
    QCOMPARE(segmentAt(segments, QPoint(50, 5)), -1);
    QCOMPARE(segmentAt(segments, QPoint(50, 5), 5), 1); // a tie: the later one
    QCOMPARE(segmentAt(segments, QPoint(50, -4)), 0);
    QCOMPARE(segmentAt(segments, QPoint(50, -5)), -1);
    // The cross product of a point on the line far past the end is 0; the distance is not.
    QCOMPARE(segmentAt(segments, QPoint(400, 0)), -1);
    // A large space: the diagonal's cross product overflows 32 bits.
    const QList<QPair<QPoint, QPoint>> diagonal { { QPoint(0, 0), QPoint(99999, 99999) } };
    QCOMPARE(segmentAt(diagonal, QPoint(99999, 0)), -1);
    QCOMPARE(segmentAt(diagonal, QPoint(50001, 50000)), 0);
}

// The position is the touch coordinate times the scale, less the box width, cut to the range from
// 0 to the maximum: 100 * 10.9 - 700 = 390, while 500 * 10 - 700 = 4300 ends at 1000.
void TestDiagram::touchScrollClamps()
{
    QCOMPARE(touchScrollPosition(0, 10.0, 700, 1000), 0);
    QCOMPARE(touchScrollPosition(100, 10.0, 700, 1000), 300);
    QCOMPARE(touchScrollPosition(100, 10.9, 700, 2000), 390);
    QCOMPARE(touchScrollPosition(500, 10.0, 700, 1000), 1000);
    // No rectangles gives no value, which differs from a shift of zero. Otherwise the smallest
    // left and smallest top, even from different rectangles, are taken less 1: 100 gives 99 and 50
    // gives 49.
    QVERIFY(!originShift({}).has_value());
    QCOMPARE(*originShift({ QRect(100, 200, 10, 10), QRect(300, 50, 10, 10) }), QPoint(99, 49));
}

void TestDiagram::newShapesArePlacedStyledAndFitted()
{
    Fixture f;
    TNXTblSh *c = f.shape(f.customer);
    TNXTblSh *o = f.shape(f.orders);
    QVERIFY(c && o);
    QCOMPARE(c->pos(), QPoint(5, 5));
    QCOMPARE(o->pos(), QPoint(c->width() + 10, 5));
    QCOMPARE(c->Shapecaption(), QStringLiteral("[T1] CUSTOMER"));
    QVERIFY(
        c->TwoColumns() && c->VertLine() && c->AutoDrag() && c->FlyingBar() && c->AllowDragDrop());
    QCOMPARE(c->VertLineAl(), int(sa_Right));
    QCOMPARE(c->CaptionColor(), f.view->settings().CaptionBKColor);
    QCOMPARE(c->size(), c->naturalSize());
    QCOMPARE(c->Lines().size(), 3);
    QVERIFY(c->isVisible());
    QCOMPARE(c->PopupMenu(), f.view->shapeMenu());
    // The record is the shape's: what is saved is what is shown.
    QCOMPARE(f.customer->Shape.width, c->width());
}

// A table's caption is what the model makes of it, even empty; the shape's own name never
// stands in for it.
void TestDiagram::emptyLogicalNameIsAnEmptyCaption()
{
    Fixture f;
    f.customer->LogicaltableName.clear();
    f.model.ShowLogicalTN = true;
    f.model.RefreshNames();
    QCOMPARE(f.shape(f.customer)->Shapecaption(), QString());
    QCOMPARE(f.shape(f.orders)->Shapecaption(), f.orders->LogicaltableName);
}

void TestDiagram::readShapesKeepTheirStoredLookAndPlace()
{
    // A model written elsewhere, with looks unlike the new-shape style and places unlike the
    // placement rule.
    ScriptedPrompt quiet;
    TDataModel stored(quiet);
    TTableMem *t = stored.AddTableFromDefs(QStringLiteral("DBDEMOS"), QStringLiteral("ITEMS"),
        { { QStringLiteral("ORDERNO"), ftFloat }, { QStringLiteral("QTY"), ftInteger } });
    t->Shape.top = 140;
    t->Shape.left = 420;
    t->Shape.CaptionColor = Colors::clGreen;
    t->Shape.brushColor = Colors::clYellow;
    t->Shape.Rounded = false;
    t->Shape.TwoColumns = false;

    Fixture f;
    // Scrolled away from the start first, so that the 0 expected below has to come from the read.
    f.view->scrollBox()->verticalScrollBar()->setValue(200);
    ReadModel(f.model, WriteModel(stored));
    TNXTblSh *s = f.shape(f.model.Tables.front().get());
    QVERIFY(s);
    QCOMPARE(s->pos(), QPoint(420, 140));
    QCOMPARE(s->CaptionColor(), Colors::clGreen);
    QCOMPARE(s->BrushColor(), Colors::clYellow);
    QVERIFY(!s->Rounded());
    QVERIFY(!s->TwoColumns());
    QCOMPARE(s->size(), s->naturalSize());
    QVERIFY(s->isVisible());
    QVERIFY(f.view->panel()->isVisible());
    QCOMPARE(f.view->scrollBox()->verticalScrollBar()->value(), 0);

    // Once the read is over, a table added by the user is styled and placed again.
    TTableMem *added = f.model.AddTableFromDefs(QStringLiteral("DBDEMOS"), QStringLiteral("PARTS"),
        { { QStringLiteral("PARTNO"), ftFloat } });
    QVERIFY(f.shape(added)->TwoColumns());
    QCOMPARE(f.shape(added)->CaptionColor(), f.view->settings().CaptionBKColor);
}

void TestDiagram::joinIsDrawnBetweenFieldLinesInItsColour()
{
    Fixture f;
    f.place(f.customer, 20, 20);
    f.place(f.orders, 60, 400);
    f.join(0, 1, 1); // left outer: blue
    TNXTblSh *c = f.shape(f.customer);
    TNXTblSh *o = f.shape(f.orders);
    f.view->updateHitPoints();
    const TJoinObject &j = *f.model.Joins.front();
    // A join meets the middle of the field's line, and xL is the last pixel column of CUSTOMER. A
    // level stub of 8 pixels runs outwards from both shapes; the hit segment connects the far ends
    // of the stubs.
    const int yL = 20 + c->lineY(0, TNXTblSh::LineMiddle) - 1;
    const int yR = 60 + o->lineY(1, TNXTblSh::LineMiddle) - 1;
    const int xL = 20 + c->width() - 1;
    QCOMPARE(j.HitStart, QPoint(xL + 8, yL));
    QCOMPARE(j.HitEnd, QPoint(400 - 8, yR));

    const QImage img = f.panelImage();
    const QColor blue(0, 0, 255);
    QCOMPARE(img.pixelColor(xL + 4, yL), blue);
    QCOMPARE(img.pixelColor(400 - 4, yR), blue);
    // The arrowhead at the right table.
    QCOMPARE(img.pixelColor(400 - 4, yR - 4), blue);
    QCOMPARE(img.pixelColor(400 - 4, yR + 4), blue);
    // The left end has no arrowhead: rows yL - 6 to yL - 2 above its stub must hold no blue.
    QVERIFY(!hasColor(img, QRect(xL + 1, yL - 6, 6, 5), blue));

    // A level line, so that only the text can take the band under it.
    f.place(f.orders, 20, 400);
    // The reference j points to the join deleted here and must not be read from now on.
    f.model.DeleteJoin(f.model.Joins.front().get());
    f.join(0, 0, 1);
    const QImage noText = f.panelImage();
    f.model.ShowJoinText = true;
    const QImage withText = f.panelImage();
    // The band lies between the stubs, from column xL + 10 to column 389, and starts one row below
    // the line.
    const QRect textBand(xL + 10, yL + 1, 400 - xL - 20, 12);
    QVERIFY(!hasColor(noText, textBand, blue));
    QVERIFY(hasColor(withText, textBand, blue));
}

void TestDiagram::joinFollowsTheFieldLineWhenFieldsAreHidden()
{
    Fixture f;
    f.place(f.orders, 60, 400);
    f.join(0, 1); // CUSTOMER.CUSTNO = ORDERS.CUSTNO
    f.model.ShowLogicalFN = true;
    f.model.SetFieldHidden(f.orders, 0, true); // ORDERNO has no line now
    TNXTblSh *o = f.shape(f.orders);
    QCOMPARE(o->Lines().size(), 2);
    f.view->updateHitPoints();
    const TJoinObject &j = *f.model.Joins.front();
    QCOMPARE(j.HitEnd.y(), 60 + o->lineY(0, TNXTblSh::LineMiddle) - 1);
}

void TestDiagram::joinToAFieldWithoutLineIsNotDrawn()
{
    Fixture f;
    f.place(f.orders, 60, 400);
    f.join(0, 1, 1);
    f.model.ShowLogicalFN = true;
    // This time the joined field itself loses its line. Both ends are then marked as not drawn,
    // not just the one at ORDERS.
    f.model.SetFieldHidden(f.orders, 1, true);
    f.view->updateHitPoints();
    const TJoinObject &j = *f.model.Joins.front();
    QCOMPARE(j.HitStart, TJoinObject::kNotDrawn);
    QCOMPARE(j.HitEnd, TJoinObject::kNotDrawn);
    QVERIFY(!hasColor(f.panelImage(), QRect(0, 0, 1000, 1000), QColor(0, 0, 255)));
}

void TestDiagram::hiddenTableJoinIsOutOfReach()
{
    Fixture f;
    f.place(f.orders, 60, 400);
    f.join(0, 1, 1);
    f.view->updateHitPoints();
    const QPoint onLine = (f.model.Joins.front()->HitStart + f.model.Joins.front()->HitEnd) / 2;
    QCOMPARE(f.view->joinAt(onLine), 0);
    f.model.HideTable(f.orders);
    QVERIFY(!f.shape(f.orders)->isVisible());
    // The point that hit a moment ago must miss, without the test calling updateHitPoints() in
    // between.
    QCOMPARE(f.view->joinAt(onLine), -1);
    QCOMPARE(f.model.Joins.front()->HitStart, TJoinObject::kNotDrawn);
    QVERIFY(!hasColor(f.panelImage(), QRect(0, 0, 1000, 1000), QColor(0, 0, 255)));
}

void TestDiagram::joinBelowTheShapesHeightIsNotDrawn()
{
    Fixture f;
    f.place(f.orders, 60, 400);
    f.join(0, 1, 1); // ORDERS.CUSTNO, the second line
    TNXTblSh *o = f.shape(f.orders);
    // The join would end at row lineY - 1 inside the shape, counted from 0; with this height that
    // is the first row below it.
    o->setBounds(60, 400, o->width(), o->lineY(1, TNXTblSh::LineMiddle) - 1);
    f.view->updateHitPoints();
    QCOMPARE(f.model.Joins.front()->HitEnd, TJoinObject::kNotDrawn);
    o->fitSize();
    f.view->updateHitPoints();
    QVERIFY(f.model.Joins.front()->HitEnd != TJoinObject::kNotDrawn);
}

void TestDiagram::doubleClickFindsJoinsOnlyNearTheirLine()
{
    Fixture f;
    // Shapes that nearly touch: the join's hit segment is a few pixels long.
    f.place(f.customer, 20, 20);
    f.place(f.orders, 20, 20 + f.shape(f.customer)->width() + 2);
    f.join(0, 0);
    QSignalSpy opened(f.view, &DiagramView::joinDoubleClicked);
    // With CUSTOMER w wide, its right edge is at w + 19 and ORDERS starts at w + 22. The 8 pixel
    // stubs overshoot each other: HitStart is at w + 27 and HitEnd at w + 14.
    f.view->updateHitPoints();
    const TJoinObject &j = *f.model.Joins.front();
    QCOMPARE(f.view->joinAt((j.HitStart + j.HitEnd) / 2), 0);
    QCOMPARE(f.view->joinAt(QPoint(900, 900)), -1);
    QTest::mouseDClick(f.view->panel(), Qt::LeftButton, {}, QPoint(900, 900));
    QCOMPARE(opened.size(), 0);
    QTest::mouseDClick(f.view->panel(), Qt::LeftButton, {}, j.HitStart + QPoint(0, 2));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).at(0).value<TJoinObject *>(), &j);
}

void TestDiagram::dropOfALineMakesAJoinOrSaysWhyNot()
{
    Fixture f;
    TNXTblSh *c = f.shape(f.customer);
    TNXTblSh *o = f.shape(f.orders);
    // The line under the mouse on the source: CUSTNO.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, c->lineY(0, TNXTblSh::LineMiddle)), QPointF(),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // dropLine() takes the source field from the source shape's selected item, so the mouse has to
    // pass over that line first. sendEvent() delivers at once.
    QCoreApplication::sendEvent(c, &move);
    QCOMPARE(c->SelectedItem(), 0);
    QCOMPARE(f.view->dropLine(o, c, o->lineY(2, TNXTblSh::LineBottom) - 1), nullptr);
    QCOMPARE(f.prompt.messages(),
        QStringList {
            QStringLiteral("Field types does not match or join not allowed on this couple !") });
    QVERIFY(f.model.Joins.empty());

    TJoinObject *j = f.view->dropLine(o, c, o->lineY(1, TNXTblSh::LineTop));
    QVERIFY(j);
    QCOMPARE(j->LeftTable, f.customer);
    QCOMPARE(j->LeftFieldIndex, 0);
    QCOMPARE(j->RightTable, f.orders);
    QCOMPARE(j->RightFieldIndex, 1);
    // Onto itself or onto the caption band: nothing.
    QCOMPARE(f.view->dropLine(c, c, c->lineY(1, 1)), nullptr);
    QCOMPARE(f.view->dropLine(o, c, 2), nullptr);
    QCOMPARE(f.model.Joins.size(), size_t(1));
}

void TestDiagram::panelFollowsTheVirtualSpace()
{
    Fixture f;
    QCOMPARE(f.view->panel()->size(), QSize(1000, 1000));
    f.view->setVirtualSpace(3000, 2000);
    QCOMPARE(f.view->panel()->size(), QSize(3000, 2000));
    QCOMPARE(f.model.VirtualWidth, 3000);
    f.place(f.orders, 1800, 2700);
    f.view->centerOnTable(*f.orders);
    // The viewport is at most 700 wide, so centring a shape at 2700 wants a position of at least
    // 2350, and the bar reaches at least 2300. More than 2000 therefore holds whatever the shape's
    // width.
    QVERIFY(f.view->scrollBox()->horizontalScrollBar()->value() > 2000);
    // A model that brings its own space (a loaded file) resizes the panel on refresh.
    f.model.VirtualWidth = 1500;
    f.model.VirtualHeight = 1200;
    f.model.RefreshNames();
    QCOMPARE(f.view->panel()->size(), QSize(1500, 1200));
    // A space of no size, from a damaged file or the component, keeps the shapes reachable.
    f.model.VirtualWidth = 0;
    f.model.VirtualHeight = -5;
    f.model.RefreshNames();
    QCOMPARE(f.view->panel()->size(), QSize(1000, 1000));
    // The extents are checked separately: the bad width falls back to 1000 while the height of
    // 2000 stands, and the model stores the corrected width.
    f.view->setVirtualSpace(0, 2000);
    QCOMPARE(f.view->panel()->size(), QSize(1000, 2000));
    QCOMPARE(f.model.VirtualWidth, 1000);
}

void TestDiagram::virtualSpaceDialogReadsItsFields()
{
    VirtualSpaceDialog dialog(QSize(1000, 1000));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Model Virtual Space"));
    dialog.widthEdit()->setText(QStringLiteral("2500"));
    dialog.heightEdit()->setText(QString());
    QCOMPARE(dialog.value(), QSize(2500, 1000));
    dialog.widthEdit()->setText(QStringLiteral("1234567"));
    QCOMPARE(dialog.widthEdit()->text(), QStringLiteral("12345"));
    // The second argument is the fallback. Blanks around the number are ignored, and 0 is not a
    // usable extent.
    QCOMPARE(VirtualSpaceDialog::readExtent(QStringLiteral(" 42 "), 7), 42);
    QCOMPARE(VirtualSpaceDialog::readExtent(QStringLiteral("0"), 7), 7);
}

void TestDiagram::zoomOnTableWithoutChoiceDoesNothing()
{
    Fixture f;
    f.view->setVirtualSpace(3000, 3000);
    f.place(f.orders, 2000, 2000);
    f.view->scrollBox()->horizontalScrollBar()->setValue(100);
    int asked = 0;
    f.view->zoomOnTable([&] {
        ++asked;
        return QString();
    });
    f.view->zoomOnTable([] { return QStringLiteral("T99"); });
    QCOMPARE(f.view->scrollBox()->horizontalScrollBar()->value(), 100);
    QCOMPARE(asked, 1);
    f.view->zoomOnTable([] { return QStringLiteral("T2"); });
    const QSize client = f.view->scrollBox()->viewport()->size();
    // Half of the free width goes to the left of the shape. The space of 3000 is wide enough that
    // the bar's range does not cut this position.
    QCOMPARE(f.view->scrollBox()->horizontalScrollBar()->value(),
        2000 - (client.width() - f.shape(f.orders)->width()) / 2);

    ScriptedPrompt prompt;
    TDataModel empty(prompt);
    QWidget w;
    DiagramView emptyView(empty, &w);
    emptyView.zoomOnTable([&] {
        ++asked;
        return QString();
    });
    QCOMPARE(asked, 1); // an empty model asks nothing
}

void TestDiagram::adjustModelOrigin()
{
    Fixture f;
    f.place(f.customer, 200, 100);
    f.place(f.orders, 50, 300);
    f.model.HideTable(f.orders);
    // CUSTOMER, at left 100 and top 200, sets a shift of 99 and 199. ORDERS goes from left 300 to
    // 201; its top of 50 would become -149 and is held at 1.
    f.view->adjustModelOrigin();
    // Only visible shapes set the shift, but every shape moves; one pushed past 0 ends at 1.
    QCOMPARE(f.shape(f.customer)->pos(), QPoint(1, 1));
    QCOMPARE(f.shape(f.orders)->pos(), QPoint(201, 1));

    // With both tables hidden there is no visible shape to measure, so nothing moves.
    f.model.HideTable(f.customer);
    f.place(f.customer, 300, 300);
    f.view->adjustModelOrigin();
    QCOMPARE(f.shape(f.customer)->pos(), QPoint(300, 300));
}

void TestDiagram::touchScrollerRescalesAtEachPress()
{
    Fixture f;
    TTouchScroller scroller;
    scroller.resize(50, 50);
    scroller.setScrollBox(f.view->scrollBox());
    QTest::mousePress(&scroller, Qt::LeftButton, {}, QPoint(10, 10));
    const double first = scroller.scaleX();
    // The scale spreads the panel width plus the box width over the scroller's 50 pixels: 1700 /
    // 50 = 34.
    QCOMPARE(first, double(1000 + 700) / 50);
    QTest::mouseRelease(&scroller, Qt::LeftButton, {}, QPoint(10, 10));
    f.view->setVirtualSpace(5000, 1000);
    QTest::mousePress(&scroller, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(scroller.scaleX(), double(5000 + 700) / 50);
    QMouseEvent move(
        QEvent::MouseMove, QPointF(25, 0), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&scroller, &move);
    QCOMPARE(scroller.MouseX(), 25);
    // 25 * 114 - 700 = 2150, the same rule as touchScrollPosition().
    QCOMPARE(f.view->scrollBox()->horizontalScrollBar()->value(), int(25 * 114.0) - 700);
}

void TestDiagram::shapeMenuShowFieldTypeAndHide()
{
    Fixture f;
    TNXTblSh *c = f.shape(f.customer);
    const int wide = c->width();
    // Tells the menu which shape it works on; the hide command further down needs a new call for
    // ORDERS.
    f.view->preparePopup(c);
    QAction *fieldType = f.view->shapeAction(QStringLiteral("Showfieldtype1"));
    QVERIFY(fieldType->isChecked());
    // Applies to both shapes, not just the one the menu was prepared for, and narrows them.
    f.view->setShowFieldType(false);
    QVERIFY(!c->TwoColumns());
    QVERIFY(!f.shape(f.orders)->TwoColumns());
    QVERIFY(c->width() < wide);
    QCOMPARE(f.customer->Shape.TwoColumns, false);

    f.view->preparePopup(f.shape(f.orders));
    f.view->hidePopupTable();
    QVERIFY(!f.orders->Visible);
    QVERIFY(!f.shape(f.orders)->isVisible());
    QCOMPARE(f.view->shapeAction(QStringLiteral("Removetable2"))->statusTip(),
        QStringLiteral("Suppress Table from model"));
}

void TestDiagram::removeTableFromItsMenu()
{
    Fixture f;
    f.join(0, 1);
    QPointer<TNXTblSh> shape = f.shape(f.orders);
    f.view->preparePopup(shape);
    f.view->removePopupTable();
    QCOMPARE(f.model.Tables.size(), size_t(1));
    QVERIFY(f.model.Joins.empty());
    QVERIFY(!shape->isVisible());
    // The shape is hidden at once but deleted through a posted event. No event loop runs here, so
    // that event is sent by hand before the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shape.isNull());
    f.panelImage(); // paints without the removed table
}

// Supplies main() with the QApplication that widgets need. The moc file is included because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
