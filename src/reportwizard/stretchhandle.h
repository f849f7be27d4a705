#pragma once

#include <QPointer>
#include <QWidget>

// The sizing handle of the band editor: a transparent frame with eight grips round the object
// it is attached to, which moves and sizes that object with the mouse and the arrow keys.
class TStretchHandle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool SnapToGrid READ snapToGrid WRITE setSnapToGrid)
public:
    explicit TStretchHandle(QWidget *parent = nullptr);

    bool snapToGrid() const { return m_gridX > 1 || m_gridY > 1; }
    void setSnapToGrid(bool on);
    int gridX() const { return m_gridX; }
    int gridY() const { return m_gridY; }

    // Raises VrError "Handles can not be attached to this component" for a window.
    void attach(QWidget *control);
    void detach();
    QWidget *attached() const { return m_control; }
    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    QColor color() const { return m_color; }
    int mode() const { return m_mode; }

    // The handle's bounds; the control follows, 2 pixels in and 5 smaller. Refused while locked.
    void setBounds(const QRect &bounds);
    // The drag as the mouse would do it, in the handle's coordinates (tests drive it).
    void pressAt(const QPoint &point);
    void moveTo(const QPoint &point);
    void releaseAt(const QPoint &point);
    // One pixel in a direction, with the control and the other handles on the parent.
    void nudge(int dx, int dy);
    // The outline shown while dragging (parent coordinates); empty when none.
    QRect outline() const { return m_outline; }

Q_SIGNALS:
    // After a mouse press, move or release over the handle (the panel shows the object).
    void touched();
    // After the control's bounds changed.
    void boundsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    QList<TStretchHandle *> siblings() const; // other attached handles on the parent
    QPoint snapped(const QPoint &p) const;
    QPoint clamped(const QPoint &p) const;
    void setOutline(const QRect &r);
    void updateCursor(int mode);

    QPointer<QWidget> m_control;
    bool m_locked = false;
    bool m_dragging = false;
    int m_mode = 0;
    QPoint m_start;
    QRect m_outline;
    QColor m_primary = Qt::black;
    QColor m_secondary = Qt::gray;
    QColor m_color = Qt::black;
    int m_gridX = 1;
    int m_gridY = 1;
};
