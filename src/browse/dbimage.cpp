/*
 * Draws a picture decoded from a field's bytes; each setter stores its value and asks for a
 * repaint, and paintEvent then takes the place from pictureRect.
 */
#include "dbimage.h"

#include <QPainter>

TDBImage::TDBImage(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TDBImage::setData(const QByteArray &data)
{
    m_image = data.isEmpty() ? QImage() : QImage::fromData(data);
    update();
}

void TDBImage::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void TDBImage::setQuickDraw(bool on)
{
    m_quickDraw = on;
    update();
}

void TDBImage::setCenter(bool on)
{
    m_center = on;
    update();
}

QRect TDBImage::pictureRect() const
{
    if (m_image.isNull())
        return QRect();
    if (m_stretch)
        return rect();
    QRect r(QPoint(), m_image.size());
    // A 40 x 20 picture in a 100 x 100 control lands at 30, 40; a larger one sticks out on both
    // sides and is cut off.
    if (m_center)
        r.moveCenter(rect().center());
    return r;
}

void TDBImage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, !m_quickDraw);
    p.drawImage(pictureRect(), m_image);
}
