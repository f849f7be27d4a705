#pragma once

#include <QWidget>

class QPainter;

// The drawing panel of the diagram: paints itself, then lets its owner draw on top (the joins,
// under the shapes, which are its children).
class TPanelCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit TPanelCanvas(QWidget *parent = nullptr);

Q_SIGNALS:
    void OnPaint(TPanelCanvas *sender, QPainter *painter);
    void OnMouseDown(TPanelCanvas *sender, Qt::MouseButton button, int x, int y);
    void OnDblClick(TPanelCanvas *sender, Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
