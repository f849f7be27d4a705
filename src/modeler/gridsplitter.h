#pragma once

#include <QWidget>

// The bar between the diagram and the grid: dragging it proposes a new height for the control
// below it, which the window bounds.
class GridSplitter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinSize = 10;

    explicit GridSplitter(QWidget *below, QWidget *parent = nullptr);

Q_SIGNALS:
    // After a move, with the height the control below asks for (at least kMinSize).
    void moved(int proposedHeight);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_below;
    int m_grabY = 0;
    int m_startHeight = 0;
    bool m_dragging = false;
};
