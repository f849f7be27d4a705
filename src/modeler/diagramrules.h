#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// The diagram's rules as plain functions of positions and sizes.
namespace DiagramRules {

// The vertical edges a join line runs between and where its stubs point (-1 left, +1 right).
struct JoinEdges
{
    int xL = 0;
    int xR = 0;
    int dL = -1;
    int dR = -1;
    bool operator==(const JoinEdges &) const = default;
};
// The pair of edges with the smallest horizontal gap, tested left/left, left/right,
// right/left, right/right; a later pair wins only when strictly closer.
JoinEdges chooseJoinEdges(const QRect &left, const QRect &right);

// Where the next shape goes, given the sizes of the shapes already placed.
QPoint placeNewShape(const QList<QSize> &placed, int scrollBoxWidth);

// Squared distance from p to the segment a-b, clamped to its ends, in 64 bits so that points
// far out on a large virtual space do not overflow.
qint64 squaredDistanceToSegment(QPoint p, QPoint a, QPoint b);
// A double click within this many pixels of a join line opens the join.
constexpr int kJoinHitDistance = 4;
// The index of the segment nearest to p within the hit distance (a later one wins a tie); -1
// when none is that near.
int segmentAt(
    const QList<QPair<QPoint, QPoint>> &segments, QPoint p, int maxDistance = kJoinHitDistance);

// Scroll position that centres a box in a client area (the scroll bars clamp it).
QPoint centredScrollPosition(const QRect &box, QSize client);

// How far every shape moves up and left so the top-most and left-most of the visible ones
// touch row 1 and column 1; none when no shape is visible.
std::optional<QPoint> originShift(const QList<QRect> &visible);

// Scroll position of the touch scroller for a mouse coordinate: trunc(x * f) - extent,
// clamped to 0 ... range.
int touchScrollPosition(int mouse, double scale, int viewExtent, int range);

} // namespace DiagramRules
