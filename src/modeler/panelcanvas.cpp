/*
 * Fills its exposed area, draws a one-pixel sunken edge, then passes the still open painter out
 * through OnPaint; mouse presses and double clicks leave as signals in whole widget coordinates.
 */
#include "panelcanvas.h"

#include <QMouseEvent>
#include <QPainter>

TPanelCanvas::TPanelCanvas(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
    // Qt no longer clears the background, so paintEvent must fill the whole exposed rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanelCanvas::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    // A lowered bevel, as the panel was designed.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.setPen(QPen(Qt::black, 1));
    p.setClipRect(event->rect());
    // The painter lives on this stack frame, so a slot must be connected directly.
    Q_EMIT OnPaint(this, &p);
}

void TPanelCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    Q_EMIT OnMouseDown(this, event->button(), pos.x(), pos.y());
}

void TPanelCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    Q_EMIT OnDblClick(this, event->button(), pos.x(), pos.y());
}
