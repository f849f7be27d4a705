/*
 * Lets the user move and size a control through a frame laid round it. attach places the frame and
 * shows it; a press then records the start point, moves change only an outline, and the release
 * applies the result through setBounds, which carries the control along. Handles attached under
 * the same parent form a group: they find one another among the parent's children and move
 * together. A locked handle ignores presses and refuses new bounds.
 */
#include "stretchhandle.h"

#include "base/error.h"
#include "wizardrules.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TStretchHandle::TStretchHandle(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StretchHandle1"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is down, and the cursor could not
    // change over the grips.
    setMouseTracking(true);
    resize(24, 24);
    setEnabled(false);
    hide();
}

void TStretchHandle::setSnapToGrid(bool on)
{
    m_gridX = m_gridY = on ? 8 : 1;
}

QList<TStretchHandle *> TStretchHandle::siblings() const
{
    QList<TStretchHandle *> out;
    if (!parentWidget())
        return out;
    for (TStretchHandle *h :
        parentWidget()->findChildren<TStretchHandle *>(Qt::FindDirectChildrenOnly)) {
        if (h != this && h->attached())
            out << h;
    }
    return out;
}

void TStretchHandle::attach(QWidget *control)
{
    // Checked before anything changes, so a refused control leaves the present attachment as it
    // was.
    if (!control || control->isWindow())
        throw VrError(QStringLiteral("Handles can not be attached to this component"));
    if (m_control)
        detach();
    m_control = control;
    // siblings() searches under the parent and setParent hides the widget, so this must come
    // before the colouring and show().
    if (parentWidget() != control->parentWidget())
        setParent(control->parentWidget());
    setGeometry(WizardRules::handleRectFor(control->geometry()));
    m_color = m_primary;
    const QList<TStretchHandle *> others = siblings();
    if (!others.isEmpty()) {
        m_color = m_secondary;
        for (TStretchHandle *h : others) {
            h->m_color = h->m_secondary;
            h->update();
        }
    }
    m_outline = QRect();
    setEnabled(true);
    show();
    raise();
    setFocus();
    update();
}

void TStretchHandle::detach()
{
    m_control = nullptr;
    m_locked = false;
    m_dragging = false;
    setEnabled(false);
    hide();
    setOutline(QRect());
}

void TStretchHandle::setLocked(bool locked)
{
    m_locked = locked;
    setCursor(locked ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

void TStretchHandle::setBounds(const QRect &bounds)
{
    if (m_locked)
        return;
    setGeometry(bounds);
    // The QPointer reads null once the control has been destroyed elsewhere.
    if (m_control)
        m_control->setGeometry(WizardRules::controlRectFor(bounds));
    Q_EMIT boundsChanged();
}

void TStretchHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width() - 1;
    const int h = height() - 1;
    const int mx = w / 2;
    const int my = h / 2;
    // The four corners, then the middles of the sides. At 24 by 24, w is 23 and mx is 11, so the
    // top grips cover x 0 to 4, 9 to 13 and 19 to 23.
    const QRect squares[] = {
        QRect(0, 0, 5, 5),
        QRect(w - 4, 0, 5, 5),
        QRect(0, h - 4, 5, 5),
        QRect(w - 4, h - 4, 5, 5),
        QRect(mx - 2, 0, 5, 5),
        QRect(mx - 2, h - 4, 5, 5),
        QRect(0, my - 2, 5, 5),
        QRect(w - 4, my - 2, 5, 5),
    };
    for (const QRect &r : squares)
        p.fillRect(r, m_color);
}

QPoint TStretchHandle::snapped(const QPoint &p) const
{
    return QPoint(WizardRules::snap(p.x(), m_gridX), WizardRules::snap(p.y(), m_gridY));
}

QPoint TStretchHandle::clamped(const QPoint &p) const
{
    if (!parentWidget())
        return p;
    // Limits the pointer, not the frame, to the parent, then returns to handle coordinates: x()
    // 90, p.x() 30 and a parent 100 wide give 100 - 90 = 10.
    const int cx = qBound(0, x() + p.x(), parentWidget()->width()) - x();
    const int cy = qBound(0, y() + p.y(), parentWidget()->height()) - y();
    return QPoint(cx, cy);
}

void TStretchHandle::setOutline(const QRect &r)
{
    m_outline = r;
    // The outline is in the parent's coordinates and can reach beyond this widget, so the parent
    // is repainted.
    if (parentWidget())
        parentWidget()->update();
}

void TStretchHandle::updateCursor(int mode)
{
    // Indexed by the mode from WizardRules::hitMode, so the order must match its values, 0 to 8.
    static const Qt::CursorShape kShapes[] = { Qt::ArrowCursor, Qt::SizeFDiagCursor,
        Qt::SizeBDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
        Qt::SizeHorCursor, Qt::SizeVerCursor, Qt::SizeHorCursor };
    setCursor(m_locked ? Qt::ForbiddenCursor : kShapes[mode]);
}

void TStretchHandle::pressAt(const QPoint &point)
{
    if (m_locked)
        return;
    if (siblings().isEmpty())
        m_mode = WizardRules::hitMode(point.x(), point.y(), width(), height());
    m_start = snapped(point);
    m_dragging = true;
    setOutline(geometry());
}

void TStretchHandle::moveTo(const QPoint &point)
{
    if (!m_dragging) {
        if (siblings().isEmpty()) {
            m_mode = WizardRules::hitMode(point.x(), point.y(), width(), height());
            updateCursor(m_mode);
        }
        return;
    }
    // The handle stays where it is until the release, so point and m_start share one origin: from
    // x 8 to x 24 is a travel of 16.
    const QPoint p = clamped(snapped(point));
    setOutline(WizardRules::dragRect(m_mode, geometry(), p.x() - m_start.x(), p.y() - m_start.y()));
}

void TStretchHandle::releaseAt(const QPoint &point)
{
    if (!m_dragging)
        return;
    // Worked out before setBounds moves the frame, since both the clamping and dragRect start from
    // the present geometry.
    const QPoint p = clamped(snapped(point));
    const QPoint travel = p - m_start;
    const QRect r = WizardRules::dragRect(m_mode, geometry(), travel.x(), travel.y());
    setOutline(QRect());
    // Only in mode 0 do the siblings follow, by the same travel; a drag in another mode changes
    // this handle alone.
    if (m_mode == 0) {
        for (TStretchHandle *h : siblings())
            h->setBounds(h->geometry().translated(travel));
    }
    setBounds(r);
    m_dragging = false;
    setFocus();
}

void TStretchHandle::nudge(int dx, int dy)
{
    // The step ignores the grid. A locked handle stays behind while the others move, because its
    // setBounds refuses.
    for (TStretchHandle *h : siblings())
        h->setBounds(h->geometry().translated(dx, dy));
    setBounds(geometry().translated(dx, dy));
}

void TStretchHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressAt(event->position().toPoint());
    Q_EMIT touched();
    QWidget::mousePressEvent(event);
}

void TStretchHandle::mouseMoveEvent(QMouseEvent *event)
{
    moveTo(event->position().toPoint());
    Q_EMIT touched();
}

void TStretchHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        releaseAt(event->position().toPoint());
    Q_EMIT touched();
}

void TStretchHandle::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        nudge(-1, 0);
        break;
    case Qt::Key_Right:
        nudge(1, 0);
        break;
    case Qt::Key_Up:
        nudge(0, -1);
        break;
    case Qt::Key_Down:
        nudge(0, 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrow keys send touched() as the mouse does; other keys have returned above.
    Q_EMIT touched();
}

bool TStretchHandle::event(QEvent *event)
{
    // The arrow keys are the handle's own, not the dialog's focus moves.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
            || key == Qt::Key_Down) {
            // Returning true ends the event here; other keys, Tab among them, take the base
            // class's route.
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QWidget::event(event);
}
