#pragma once

#include <QLabel>
#include <QPointer>

#include <QScrollArea>

// A small picture of the diagram: dragging on it scrolls the scroll box over the whole
// virtual space.
class TTouchScroller : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(int MouseX READ MouseX)
    Q_PROPERTY(int MouseY READ MouseY)
public:
    explicit TTouchScroller(QWidget *parent = nullptr);

    // What it shows until the application gives it a picture: a miniature diagram, so the
    // control does not sit in the tool bar as an empty box.
    static QPixmap defaultPicture();

    QScrollArea *ScrollBox() const { return m_scrollBox; }
    void setScrollBox(QScrollArea *box);
    int MouseX() const { return m_mouse.x(); }
    int MouseY() const { return m_mouse.y(); }
    double scaleX() const { return m_fx; }
    double scaleY() const { return m_fy; }
    bool tracking() const { return m_tracking; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void computeScales();

    QPointer<QScrollArea> m_scrollBox;
    QPoint m_mouse;
    double m_fx = 0;
    double m_fy = 0;
    bool m_tracking = false;
};
