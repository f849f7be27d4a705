/*
 * Turns a drag on a small picture into scroll bar positions. A press works out how much of the
 * space one picture pixel stands for, moves use those scales until the release, and DiagramRules
 * turns the point into a position. The scroll area is held by a guarded pointer, so it may be
 * destroyed first.
 */
#include "touchscroller.h"

#include "diagramrules.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

TTouchScroller::TTouchScroller(QWidget *parent)
    : QLabel(parent)
{
    setScaledContents(true);
    // Without tracking, move events arrive only while a button is held.
    setMouseTracking(false);
    setPixmap(defaultPicture());
}

QPixmap TTouchScroller::defaultPicture()
{
    QPixmap picture(40, 25);
    picture.fill(Qt::white);
    QPainter p(&picture);
    const QRect shapes[] = { { 3, 3, 10, 12 }, { 17, 9, 10, 13 }, { 30, 3, 8, 8 } };
    p.setPen(Qt::black);
    p.drawLine(13, 6, 17, 12);
    p.drawLine(27, 12, 30, 6);
    for (const QRect &r : shapes) {
        p.fillRect(r, QColor(0, 255, 255));
        p.fillRect(r.x(), r.y(), r.width(), 3, QColor(0, 0, 128));
        p.drawRect(r);
    }
    return picture;
}

void TTouchScroller::setScrollBox(QScrollArea *box)
{
    m_scrollBox = box;
    // The old box's scales mean nothing for the new one; they stay 0 until the next press.
    m_fx = m_fy = 0;
}

// The ranges change with the virtual space and the box with the window: take them afresh at
// every press.
void TTouchScroller::computeScales()
{
    m_fx = m_fy = 0;
    if (!m_scrollBox || !m_scrollBox->widget() || width() <= 0 || height() <= 0)
        return;
    const QSize range = m_scrollBox->widget()->size();
    // A 1000 wide widget in a 300 wide box, under a 40 wide picture, gives 1300 / 40 = 32.5 per
    // pixel.
    m_fx = double(range.width() + m_scrollBox->width()) / width();
    m_fy = double(range.height() + m_scrollBox->height()) / height();
}

void TTouchScroller::mousePressEvent(QMouseEvent *event)
{
    m_mouse = event->position().toPoint();
    computeScales();
    m_tracking = true;
}

void TTouchScroller::mouseMoveEvent(QMouseEvent *event)
{
    m_mouse = event->position().toPoint();
    if (!m_tracking || !m_scrollBox || !m_scrollBox->widget())
        return;
    // The extent is read again at each move, while the scales stay those of the press.
    const QSize range = m_scrollBox->widget()->size();
    m_scrollBox->horizontalScrollBar()->setValue(
        DiagramRules::touchScrollPosition(m_mouse.x(), m_fx, m_scrollBox->width(), range.width()));
    m_scrollBox->verticalScrollBar()->setValue(DiagramRules::touchScrollPosition(
        m_mouse.y(), m_fy, m_scrollBox->height(), range.height()));
}

void TTouchScroller::mouseReleaseEvent(QMouseEvent *event)
{
    m_mouse = event->position().toPoint();
    m_tracking = false;
}
