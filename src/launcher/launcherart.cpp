/*
 * Draws the launcher's decorations in code instead of loading images. The widgets keep their text,
 * and their paint handlers work out positions from the font or the current size each time, so a
 * resize leaves no stored geometry to update. Where there is a shadow, it is painted first and the
 * text over it.
 */
#include "launcherart.h"

#include <QPainter>
#include <QPainterPath>

TTitleBanner::TTitleBanner(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
{
    QFont f = font();
    f.setPointSize(22);
    f.setBold(true);
    setFont(f);
}

void TTitleBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetrics fm(font());
    // Drawing text at a point places its baseline there, so the ascent is added to keep the
    // letters inside the top edge.
    const int base = fm.ascent() + 2;
    p.setPen(Qt::gray);
    p.drawText(4, base + 3, m_title);
    p.setPen(Qt::black);
    p.drawText(1, base, m_title);
    // The shadow starts at 4 and the bars at 1, so the four extra pixels carry the bars just past
    // the shadow's end.
    const int width = fm.horizontalAdvance(m_title) + 4;
    p.fillRect(1, base + fm.descent() + 1, width, 2, Qt::red);
    p.fillRect(1, base + fm.descent() + 5, width, 2, Qt::red);
}

TShadowLabel::TShadowLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

void TShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Two pixels are given up at the right and bottom, exactly the shadow's offset, so the shifted
    // copy still fits the contents rectangle.
    const QRect r = contentsRect().adjusted(0, 0, -2, -2);
    p.setPen(Qt::gray);
    p.drawText(r.translated(2, 2), int(alignment()), text());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, int(alignment()), text());
}

TSpeechBubble::TSpeechBubble(const QStringList &lines, QWidget *parent)
    : QWidget(parent)
    , m_lines(lines)
{ }

void TSpeechBubble::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    // The figure: a head and shoulders in the lower left corner.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 220, 170));
    // In a widget of 200 by 160 the head is 40 wide with its top left corner at (6, 74), and the
    // bubble starts at x 51, 145 wide and 108 high.
    const int headSize = qMin(w, h) / 4;
    const QRect head(6, h - headSize * 2 - 6, headSize, headSize);
    p.drawEllipse(head);
    p.setBrush(QColor(0, 0, 128));
    // Angles count in sixteenths of a degree, so 180 * 16 is a half turn and leaves the upper half
    // of the ellipse as shoulders.
    p.drawChord(QRect(head.left() - headSize / 2, head.bottom() + 2, headSize * 2, headSize * 2), 0,
        180 * 16);
    // The bubble: one large ellipse and two small ones leading to the head.
    const QRect bubble(head.right() + 6, 2, w - head.right() - 10, h - headSize - 12);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(head.right() - 2, head.top() - 10, 8, 6));
    p.drawEllipse(QRect(head.right() + 4, head.top() - 22, 12, 9));
    p.drawEllipse(bubble);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 128));
    // An eighth of the width is cut from each side to keep wrapped lines away from the curved
    // edge.
    p.drawText(bubble.adjusted(bubble.width() / 8, 0, -bubble.width() / 8, 0),
        Qt::AlignCenter | Qt::TextWordWrap, m_lines.join(u'\n'));
}

QPixmap suiteIcon(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below belong to a square of 64 units; at size 32 they are halved.
    p.scale(size / 64.0, size / 64.0);
    const auto table = [&p](const QRectF &r) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(0, 255, 255));
        p.drawRoundedRect(r, 4, 4);
        p.setBrush(QColor(0, 0, 128));
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), 9), 4, 4);
        p.setPen(QPen(QColor(0, 0, 128), 2));
        // For the first table y takes 22, 29 and 36, which gives three lines below the header.
        for (qreal y = r.top() + 16; y < r.bottom() - 3; y += 7)
            p.drawLine(QPointF(r.left() + 5, y), QPointF(r.right() - 5, y));
    };
    table(QRectF(4, 6, 26, 34));
    table(QRectF(34, 24, 26, 34));
    p.setPen(QPen(Qt::red, 3));
    p.drawLine(QPointF(30, 23), QPointF(34, 41));
    return pixmap;
}
