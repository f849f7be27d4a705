#pragma once

#include <QImage>
#include <QWidget>

// A picture of a graphic field, with the switches of the class library's data-aware image:
// Stretch fills the control (ignoring the picture's proportions), QuickDraw scales without
// smoothing, Center puts an unstretched picture in the middle instead of the top-left corner.
class TDBImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
    Q_PROPERTY(bool QuickDraw READ quickDraw WRITE setQuickDraw)
    Q_PROPERTY(bool Center READ center WRITE setCenter)
public:
    explicit TDBImage(QWidget *parent = nullptr);

    // The field's bytes (BMP, PNG, JPEG, GIF...); empty, NULL or unreadable data show nothing.
    void setData(const QByteArray &data);
    const QImage &image() const { return m_image; }

    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool quickDraw() const { return m_quickDraw; }
    void setQuickDraw(bool on);
    bool center() const { return m_center; }
    void setCenter(bool on);

    // Where the picture is drawn inside the control.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    bool m_stretch = false;
    bool m_quickDraw = true;
    bool m_center = true;
};
