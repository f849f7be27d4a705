/*
 * A left-button drag on this thin bar resizes the widget below it: the press stores the pointer
 * position and starting height, moves recompute from those two, and the release reports the result
 * through moved.
 */
#include "gridsplitter.h"

#include <QMouseEvent>

GridSplitter::GridSplitter(QWidget *below, QWidget *parent)
    : QWidget(parent)
    , m_below(below)
{
    setFixedHeight(3);
    setCursor(Qt::SizeVerCursor);
}

void GridSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_grabY = event->globalPosition().toPoint().y();
    m_startHeight = m_below->height();
}

void GridSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Global coordinates, because the bar itself shifts as the height changes; from 200, 30 pixels
    // down gives 170.
    const int dy = event->globalPosition().toPoint().y() - m_grabY;
    m_below->setFixedHeight(qMax(kMinSize, m_startHeight - dy));
}

void GridSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    Q_EMIT moved(m_below->height());
}
