/*
 * Computes positions, distances and scroll values from plain numbers, without widgets or state, so
 * that the diagram view can apply the results. Join lines get their ends from the edge choice, and
 * a click is matched to a line by comparing squared distances, which avoids square roots.
 */
#include "diagramrules.h"

#include <cmath>

namespace DiagramRules {

JoinEdges chooseJoinEdges(const QRect &left, const QRect &right)
{
    const int lLeft = left.left();
    const int lRight = left.left() + left.width() - 1;
    const int rLeft = right.left();
    const int rRight = right.left() + right.width() - 1;
    // With the left box on columns 0 to 99 and the right one on 150 to 249, the gaps are 150, 249,
    // 51 and 150: the third pair wins, giving 99 and 150 with the stubs pointing at each other.
    const JoinEdges candidates[] = {
        { lLeft, rLeft, -1, -1 },
        { lLeft, rRight, -1, +1 },
        { lRight, rLeft, +1, -1 },
        { lRight, rRight, +1, +1 },
    };
    JoinEdges best = candidates[0];
    int bestGap = std::abs(best.xL - best.xR);
    for (const JoinEdges &c : candidates) {
        const int gap = std::abs(c.xL - c.xR);
        if (gap < bestGap) {
            best = c;
            bestGap = gap;
        }
    }
    return best;
}

QPoint placeNewShape(const QList<QSize> &placed, int scrollBoxWidth)
{
    const int n = int(placed.size());
    if (n == 0)
        return QPoint(5, 5);
    // The second shape goes beside the first whatever the box width; from the third on the grid
    // below applies.
    if (n == 1)
        return QPoint(placed.first().width() + 10, 5);
    int w = 0;
    int h = 0;
    for (const QSize &s : placed) {
        w = qMax(w, s.width());
        h = qMax(h, s.height());
    }
    // At least one column remains when the box is narrower than a shape. With four shapes of 150
    // by 100 and a box of 500, c is 3 and the fifth goes to (160, 110).
    const int c = qMax(1, scrollBoxWidth / (w + 5));
    return QPoint((n % c) * (w + 5) + 5, (n / c) * (h + 5) + 5);
}

qint64 squaredDistanceToSegment(QPoint p, QPoint a, QPoint b)
{
    const qint64 dx = qint64(b.x()) - a.x();
    const qint64 dy = qint64(b.y()) - a.y();
    const qint64 px = qint64(p.x()) - a.x();
    const qint64 py = qint64(p.y()) - a.y();
    const qint64 len2 = dx * dx + dy * dy;
    // A segment of no length is a point; leaving here also prevents the division by zero below.
    if (len2 == 0)
        return px * px + py * py;
    // The projection of p on the segment, scaled by len2 so no division is needed: 0 or less lies
    // before a, len2 or more beyond b. For p (3, 4) and a segment from (0, 0) to (10, 0), t is 30
    // of 100 and the result 1600 / 100 = 16.
    const qint64 t = px * dx + py * dy;
    if (t <= 0)
        return px * px + py * py;
    if (t >= len2) {
        const qint64 qx = qint64(p.x()) - b.x();
        const qint64 qy = qint64(p.y()) - b.y();
        return qx * qx + qy * qy;
    }
    // Distance to the line, squared: cross^2 / len2, exact enough in long double for the
    // coordinates a screen holds.
    const long double cross = (long double)px * dy - (long double)py * dx;
    return qint64(std::llround(cross * cross / (long double)len2));
}

int segmentAt(const QList<QPair<QPoint, QPoint>> &segments, QPoint p, int maxDistance)
{
    // Both sides are squared; a distance of exactly maxDistance still counts as a hit.
    const qint64 limit = qint64(maxDistance) * maxDistance;
    int best = -1;
    qint64 bestDistance = 0;
    for (int i = 0; i < segments.size(); ++i) {
        const qint64 d = squaredDistanceToSegment(p, segments[i].first, segments[i].second);
        if (d > limit)
            continue;
        if (best < 0 || d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// A box 100 wide at 400 in a client area of 300 gives 300. Near the origin the result can be
// negative.
QPoint centredScrollPosition(const QRect &box, QSize client)
{
    return QPoint(box.left() - (client.width() - box.width()) / 2,
        box.top() - (client.height() - box.height()) / 2);
}

std::optional<QPoint> originShift(const QList<QRect> &visible)
{
    if (visible.isEmpty())
        return std::nullopt;
    int top = visible.first().top();
    int left = visible.first().left();
    for (const QRect &r : visible) {
        top = qMin(top, r.top());
        left = qMin(left, r.left());
    }
    // The caller subtracts this: with the left-most shape at 31 and the top-most at 11 it is (30,
    // 10). A shape at 0 gives -1, which moves the shapes right or down.
    return QPoint(left - 1, top - 1);
}

int touchScrollPosition(int mouse, double scale, int viewExtent, int range)
{
    const int pos = int(std::trunc(mouse * scale)) - viewExtent;
    // Mouse 120, scale 2.5 and extent 200 give 100. A negative range is raised to 0, because
    // qBound needs its lower bound not to exceed the upper.
    return qBound(0, pos, qMax(0, range));
}

} // namespace DiagramRules
