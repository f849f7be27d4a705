/*
 * Draws a table shape (a frame, a caption band and lines in one or two columns) and turns mouse,
 * keyboard and drag input into signals. All looks come from a TShapeLook, either the shape's own
 * or one set from outside. Changes mark a cached image dirty; it is rendered again when it is next
 * needed, and painting copies it and adds the focus frame and the selection bar on top. Position
 * and size live both in the look and in the widget, and setBounds() and placementChanged() keep
 * the two equal. Painting and hit testing share the same line measures, so they have to change
 * together.
 */
#include "nxtblsh.h"

#include "dialogsupport.h"
#include "shapeline.h"
#include "ui/qtlook.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QVector>

namespace {
// Delphi's div truncates towards zero; the measures below depend on it.
int idiv(int a, int b)
{
    return b == 0 ? 0 : a / b;
}

// Glyphs stay anti-aliased: small bold captions drawn without it split letters apart and run
// words together.
QFont shapeFont(const FontDesc &desc)
{
    preferMetricCompatibleFonts();
    return toQFont(desc);
}

int textHeight(const QFontMetrics &fm)
{
    return fm.height();
}
int textWidth(const QFontMetrics &fm, const QString &s)
{
    return fm.horizontalAdvance(s);
}

// x of a text of width w by the caption/line alignment rule.
int alignedX(int alignment, int width, int pw, int w)
{
    switch (alignment) {
    case sa_Left:
        return pw + 1;
    case sa_Right:
        return width - pw - w - 1;
    default:
        // With width 100, pen 2 and a text of 30 this gives (100 - 4 - 30) / 2 + 2 = 35. A text
        // wider than the box gives a negative start and is cut on both sides.
        return idiv(width - 2 * pw - w, 2) + pw;
    }
}

// Border fill: every pixel connected to seed that is not of the border colour takes fill.
void floodFill(QImage &img, QPoint seed, QRgb border, QRgb fill)
{
    if (!img.rect().contains(seed))
        return;
    // Reads a scan line as 32-bit pixels, so the image has to be in a 32-bit format, as render()
    // makes it.
    auto at = [&](int x, int y) -> QRgb & { return reinterpret_cast<QRgb *>(img.scanLine(y))[x]; };
    // The fill colour counts as closed too: painted pixels are not visited again, which is what
    // ends the loop. The top byte is forced on both sides because it carries no colour here.
    auto open = [&](int x, int y) {
        const QRgb c = at(x, y) | 0xFF000000;
        return c != (border | 0xFF000000) && c != (fill | 0xFF000000);
    };
    if (!open(seed.x(), seed.y()))
        return;
    QVector<QPoint> stack { seed };
    while (!stack.isEmpty()) {
        const QPoint s = stack.takeLast();
        // A seed may have been painted by another span since it was put on the stack.
        if (!open(s.x(), s.y()))
            continue;
        int x0 = s.x();
        while (x0 > 0 && open(x0 - 1, s.y()))
            --x0;
        int x1 = s.x();
        while (x1 + 1 < img.width() && open(x1 + 1, s.y()))
            ++x1;
        for (int x = x0; x <= x1; ++x)
            at(x, s.y()) = fill;
        for (int dy : { -1, 1 }) {
            const int y = s.y() + dy;
            if (y < 0 || y >= img.height())
                continue;
            // Puts one seed on the stack for each open run next to the span, not one for each
            // pixel. For a span from 2 to 10 with open pixels 3 to 5 and 8 to 9 in the next row,
            // the seeds are 3 and 8.
            for (int x = x0; x <= x1; ++x) {
                if (open(x, y) && (x == x0 || !open(x - 1, y)))
                    stack.append(QPoint(x, y));
            }
        }
    }
}

QColor codeColor(QChar code, const QColor &previous, const TShapeLook &look)
{
    // A missing or unknown code keeps the previous colour, so a colour set in one column carries
    // on into the next column and the lines below until another code changes it.
    switch (code.unicode()) {
    case u'0':
        return toQColor(look.linesFont.color);
    case u'1':
        return toQColor(look.AltColor1);
    case u'2':
        return toQColor(look.AltColor2);
    default:
        return previous;
    }
}
} // namespace

TNXTblSh::TNXTblSh(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAcceptDrops(true);
    // Tab reaches every shape, so the diagram can be used without a mouse.
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent() must cover the whole widget; the image
    // it draws does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Goes straight to QWidget, not through setBounds(), so that construction emits no
    // OnPosChange.
    QWidget::setGeometry(m_look->left, m_look->top, m_look->width, m_look->height);
}

TNXTblSh::~TNXTblSh() = default;

// The look is used in place, not copied: it has to stay alive while it is set, and the setters of
// this class write into it. Null returns to the shape's own look.
void TNXTblSh::setLook(TShapeLook *look)
{
    m_look = look ? look : &m_ownLook;
    lookChanged();
}

// To be called after the look was changed from outside. It compares the look with the copy taken
// by the last invalidate() and does nothing when neither look nor place differs.
void TNXTblSh::lookChanged()
{
    const QRect place(m_look->left, m_look->top, m_look->width, m_look->height);
    if (*m_look == m_applied && place == geometry())
        return;
    setToolTip(m_look->showHint ? m_hint : QString());
    // setBounds() may correct the look's position, so it runs before invalidate() takes its copy;
    // the other way round the next call would see a difference again.
    setBounds(m_look->top, m_look->left, m_look->width, m_look->height);
    invalidate();
}

const QFontMetrics &TNXTblSh::metricsOf(FontCache &cache, const FontDesc &desc) const
{
    // Each cache holds one font. The returned reference stays good until the same cache is asked
    // for another description.
    if (!cache.desc || *cache.desc != desc) {
        cache.desc = desc;
        cache.font = shapeFont(desc);
        cache.metrics.emplace(cache.font);
    }
    return *cache.metrics;
}

// Mind the order: top comes before left. The look is corrected first, even when the widget does
// not move; OnPosChange follows only when the geometry really changes.
void TNXTblSh::setBounds(int top, int left, int width, int height)
{
    // A negative position becomes 1, not 0.
    m_look->top = top < 0 ? 1 : top;
    m_look->left = left < 0 ? 1 : left;
    m_look->width = qMax(0, width);
    m_look->height = qMax(0, height);
    const QRect r(m_look->left, m_look->top, m_look->width, m_look->height);
    if (r == geometry())
        return;
    // setGeometry() on a visible widget calls moveEvent() and resizeEvent() before it returns. The
    // flag keeps placementChanged() out meanwhile, as this method reports the change itself.
    m_placing = true;
    QWidget::setGeometry(r);
    m_placing = false;
    if (r.size() != m_buffer.size())
        invalidate();
    Q_EMIT OnPosChange(this, m_look->top, m_look->left);
}

// Moves and sizes made through QWidget (layouts, the move gesture) land here.
void TNXTblSh::placementChanged()
{
    if (m_placing)
        return;
    const QRect g = geometry();
    // setBounds() moves the shape back into view, updates the look and emits the signal, so
    // nothing is left to do here.
    if (g.top() < 0 || g.left() < 0) {
        setBounds(g.top(), g.left(), g.width(), g.height());
        return;
    }
    if (g == QRect(m_look->left, m_look->top, m_look->width, m_look->height))
        return;
    m_look->top = g.top();
    m_look->left = g.left();
    m_look->width = g.width();
    m_look->height = g.height();
    Q_EMIT OnPosChange(this, m_look->top, m_look->left);
}

void TNXTblSh::moveEvent(QMoveEvent *)
{
    placementChanged();
}

void TNXTblSh::resizeEvent(QResizeEvent *)
{
    placementChanged();
    invalidate();
}

QString TNXTblSh::Shapecaption() const
{
    // A table's look carries the caption the model made, empty included; only a free shape
    // falls back on its name.
    if (!m_look->caption.isEmpty() || m_look != &m_ownLook)
        return m_look->caption;
    return objectName().isEmpty() ? QStringLiteral("TNXTblSh") : objectName();
}

void TNXTblSh::setShapecaption(const QString &caption)
{
    if (caption == m_look->caption)
        return;
    m_look->caption = caption;
    invalidate();
}

// Each setter stores the value and asks for a new image only if it differs. None of them resizes
// the shape: after a change of font, pen width or columns the caller has to run fitSize() if the
// box is to follow.
#define VRZT_LOOK_SETTER(name, member, type)                                                       \
    void TNXTblSh::name(type value)                                                                \
    {                                                                                              \
        if (m_look->member == value)                                                               \
            return;                                                                                \
        m_look->member = value;                                                                    \
        invalidate();                                                                              \
    }
VRZT_LOOK_SETTER(setFont, captionFont, const FontDesc &)
VRZT_LOOK_SETTER(setLinesFont, linesFont, const FontDesc &)
VRZT_LOOK_SETTER(setBrushColor, brushColor, TColor)
VRZT_LOOK_SETTER(setPenColor, penColor, TColor)
VRZT_LOOK_SETTER(setPenWidth, penWidth, int)
VRZT_LOOK_SETTER(setAlignment, Alignment, int)
VRZT_LOOK_SETTER(setRounded, Rounded, bool)
VRZT_LOOK_SETTER(setCaptionColor, CaptionColor, TColor)
VRZT_LOOK_SETTER(setAltColor1, AltColor1, TColor)
VRZT_LOOK_SETTER(setAltColor2, AltColor2, TColor)
VRZT_LOOK_SETTER(setTwoColumns, TwoColumns, bool)
VRZT_LOOK_SETTER(setLinesAlignment, LinesAlignment, int)
VRZT_LOOK_SETTER(setVertLine, VertLine, bool)
VRZT_LOOK_SETTER(setVertLineAl, VertLineAl, int)
#undef VRZT_LOOK_SETTER

void TNXTblSh::setShowHint(bool on)
{
    m_look->showHint = on;
    setToolTip(on ? m_hint : QString());
}

void TNXTblSh::setHint(const QString &hint)
{
    // The text is kept even while hints are off, so that setShowHint(true) can bring it up later.
    m_hint = hint;
    setToolTip(m_look->showHint ? hint : QString());
}

QStringList TNXTblSh::Lines() const
{
    QStringList texts;
    texts.reserve(m_look->lines.size());
    for (const TShapeLine &l : m_look->lines)
        texts.append(l.text);
    return texts;
}

void TNXTblSh::setLines(const QStringList &lines)
{
    QList<TShapeLine> shapeLines;
    shapeLines.reserve(lines.size());
    // Only the text is given, so the field index and the other members of the line take their
    // defaults. Use setShapeLines() to keep the link between lines and fields.
    for (const QString &t : lines)
        shapeLines.append(TShapeLine { t });
    setShapeLines(shapeLines);
}

void TNXTblSh::setShapeLines(const QList<TShapeLine> &lines)
{
    m_look->lines = lines;
    invalidate();
}

int TNXTblSh::lineOfField(int field) const
{
    if (field < 0)
        return -1;
    for (int i = 0; i < m_look->lines.size(); ++i) {
        const TShapeLine &l = m_look->lines.at(i);
        // A user field may carry the same index as a table field, so it is skipped; the first
        // matching line wins.
        if (l.fieldIndex == field && !l.userField)
            return i;
    }
    return -1;
}

void TNXTblSh::setFlyingBar(bool on)
{
    if (!on)
        eraseBar();
    m_flyingBar = on;
}

QString TNXTblSh::column1(int i) const
{
    if (i < 0 || i >= m_look->lines.size())
        return QString();
    return ShapeLineParts::parse(m_look->lines.at(i).text).column1;
}

QString TNXTblSh::column2(int i) const
{
    if (i < 0 || i >= m_look->lines.size())
        return QString();
    return ShapeLineParts::parse(m_look->lines.at(i).text).column2;
}

int TNXTblSh::captionHeight() const
{
    return textHeight(captionMetrics()) + m_look->penWidth + 2;
}

int TNXTblSh::lineHeight() const
{
    return textHeight(linesMetrics());
}

int TNXTblSh::lineY(int i, int where) const
{
    if (i < 0 || i >= m_look->lines.size())
        return -1;
    const int lh = lineHeight();
    int y = textHeight(captionMetrics()) + 2 * m_look->penWidth + i * lh + 2;
    if (where == LineMiddle)
        y += idiv(lh, 2);
    else if (where == LineBottom)
        y += lh;
    return y;
}

// The reverse of lineY(). With the same measures, y = 47 gives (47 - 18 - 1) / 14 = 2, and so does
// every y up to 60. The caption and the space below the last line give -1.
int TNXTblSh::lineAt(int y) const
{
    const int ch = captionHeight();
    if (y <= ch)
        return -1;
    // Lines are painted pw below the caption separator; counting from there keeps the lower
    // pixels of a line on that line.
    const int offset = y - ch - m_look->penWidth;
    const int lh = lineHeight();
    if (offset < 0 || lh <= 0)
        return -1;
    const int i = offset / lh;
    return i < m_look->lines.size() ? i : -1;
}

// Caption width 60, widest columns 50 and 30, pen 1: a is 64, b is 64 + 30 = 94 with two columns,
// the vertical line adds 1, and half a "w" of 10 makes it 100. Three lines of 14 under a caption
// of 15 need 15 + 4 + 42 + 2 = 63 in height, which is just enough for paintLines() to draw the
// third.
QSize TNXTblSh::naturalSize() const
{
    const int pw = m_look->penWidth;
    const QFontMetrics &cfm = captionMetrics();
    const QFontMetrics &lfm = linesMetrics();
    const int lh = textHeight(lfm);
    const int h = textHeight(cfm) + 4 * pw + lh * int(m_look->lines.size()) + 2;
    const int a = textWidth(cfm, Shapecaption()) + 2 * pw + 2;
    int widest1 = 0;
    int widest2 = 0;
    for (const TShapeLine &l : m_look->lines) {
        const ShapeLineParts parts = ShapeLineParts::parse(l.text);
        widest1 = qMax(widest1, textWidth(lfm, parts.column1));
        // The leading blank is measured along to keep a gap between the columns.
        widest2 = qMax(widest2, textWidth(lfm, u' ' + parts.column2));
    }
    int b = qMax(a, widest1 + 2 * pw);
    if (m_look->TwoColumns)
        b += widest2;
    int w = qMax(a, b);
    if (m_look->VertLine)
        w += pw;
    w += idiv(textWidth(lfm, QStringLiteral("w")), 2);
    return QSize(w, h);
}

// The natural size depends on the texts, fonts, pen and column switches only.
bool TNXTblSh::fitKeyChanged() const
{
    const TShapeLook &a = *m_look;
    const TShapeLook &b = m_fittedTo;
    // The caption is compared through Shapecaption(), because a free shape may show its object
    // name, which can change while the look stays the same.
    return !m_fitted || a.lines != b.lines || Shapecaption() != m_fittedCaption
        || a.captionFont != b.captionFont || a.linesFont != b.linesFont || a.penWidth != b.penWidth
        || a.TwoColumns != b.TwoColumns || a.VertLine != b.VertLine;
}

void TNXTblSh::fitSize()
{
    // Measuring is skipped only if the box still has the fitted size; a shape resized by hand is
    // fitted again.
    if (!fitKeyChanged() && size() == QSize(m_fittedTo.width, m_fittedTo.height))
        return;
    const QSize s = naturalSize();
    setBounds(m_look->top, m_look->left, s.width(), s.height());
    // Copied after setBounds(), so that the copy holds the fitted width and height the test above
    // compares with.
    m_fittedTo = *m_look;
    m_fittedCaption = Shapecaption();
    m_fitted = true;
}

// Nothing is drawn here: several changes in a row cost one rendering, done by the next image().
void TNXTblSh::invalidate()
{
    m_applied = *m_look;
    m_dirty = true;
    update();
}

const QImage &TNXTblSh::image()
{
    // The scale is checked as well, since the widget may have moved to a screen with another one.
    if (m_dirty || m_buffer.deviceIndependentSize().toSize() != size()
        || m_buffer.devicePixelRatio() != devicePixelRatioF())
        render();
    return m_buffer;
}

void TNXTblSh::render()
{
    m_dirty = false;
    // The new image has no bar.
    m_barDrawn = false;
    // At the screen's scale, so text and lines are drawn at its resolution, not enlarged.
    const qreal dpr = devicePixelRatioF();
    // A shape of 120 by 80 at scale 1.5 gets 180 by 120 pixels, while painting goes on in units of
    // 120 by 80. The minimum of 1 by 1 keeps the image valid for a painter when the shape has no
    // size.
    m_buffer = QImage((QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1)),
        QImage::Format_RGB32);
    m_buffer.setDevicePixelRatio(dpr);
    m_buffer.fill(palette().color(backgroundRole()));
    const int pw = m_look->penWidth;
    const int ch = captionHeight();
    {
        // The frame goes first, because its outline and separator are the borders that hold the
        // caption fill.
        QPainter p(&m_buffer);
        paintFrame(p, pw, ch);
    }
    {
        QPainter p(&m_buffer);
        paintCaption(p, pw, ch);
        paintLines(p, pw, ch);
        // A disabled shape is dimmed: every second row is combined with silver by a bitwise AND,
        // which turns white to silver and leaves black as it is.
        if (!isEnabled()) {
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            p.setPen(QPen(toQColor(Colors::clSilver), 1));
            for (int y = 0; y <= height(); y += 2)
                p.drawLine(0, y, width() - 1, y);
        }
    }
}

void TNXTblSh::paintFrame(QPainter &p, int pw, int ch)
{
    // Half the pen is drawn outside the path, so the path is moved in by that much. For a width of
    // 100 and a pen of 3 it runs from 1 to 98 and the ink covers 0 to 99.
    const int a = pw / 2;
    const int w = width() - pw + 1;
    const int h = height() - pw + 1;
    // Width 0 is a one-pixel (cosmetic) pen: the frame and the separator must still bound the
    // caption fill.
    p.setPen(QPen(toQColor(m_look->penColor), pw));
    p.setBrush(toQColor(m_look->brushColor));
    // Right and bottom ends are exclusive, as the box's measures count them.
    const QRect frame(a, a, w - 1, h - 1);
    if (m_look->Rounded) {
        // The first division is between integers: a shorter side of 64 gives 10, and so a radius
        // of 5.
        const qreal r = (qMin(w, h) / 6) / 2.0;
        p.drawRoundedRect(frame, r, r);
    } else {
        p.drawRect(frame);
    }
    p.drawLine(a, a + ch, a + w - 1, a + ch);
}

void TNXTblSh::paintCaption(QPainter &p, int pw, int ch)
{
    // captionMetrics() brings the cached font up to date, so it has to be called before
    // m_captionFont.font is used.
    const QFontMetrics &fm = captionMetrics();
    const QFont &font = m_captionFont.font;
    const QString caption = Shapecaption();
    const int cw = textWidth(fm, caption);
    const int x = alignedX(m_look->Alignment, width(), pw, cw);
    const int y = pw + 1;
    // floodFill() writes to the pixels directly, so the painter is closed meanwhile. begin()
    // resets its state, which is why font and pen are set only afterwards. The text comes after
    // the fill, or its glyphs would get in the way.
    p.end();
    // The fill counts in real pixels, hence the scale: a seed at (50, 11) becomes (75, 17) at 1.5.
    const QPointF seed = QPointF(x + cw / 2, y + ch / 2) * m_buffer.devicePixelRatio();
    floodFill(m_buffer, seed.toPoint(), toQColor(m_look->penColor).rgb(),
        toQColor(m_look->CaptionColor).rgb());
    p.begin(&m_buffer);
    p.setFont(font);
    p.setPen(toQColor(m_look->captionFont.color));
    p.drawText(x, y + fm.ascent(), caption);
}

void TNXTblSh::paintLines(QPainter &p, int pw, int ch)
{
    const QFontMetrics &fm = linesMetrics();
    const QFont &font = m_linesFont.font;
    const int lh = textHeight(fm);
    p.setFont(font);
    // Declared outside the loop so that a colour code stays in force for the lines that follow.
    QColor color = toQColor(m_look->linesFont.color);
    int widest1 = -1;
    int widest2 = -1;
    for (int i = 0; i < m_look->lines.size(); ++i) {
        const int y = pw + i * lh + ch;
        // Stops at the first line without enough room. For a height of 63, lines of 14 and a pen
        // of 1 the limit is 48, so a line starting at 47 is still drawn.
        if (y >= height() - lh - pw)
            break;
        const ShapeLineParts parts = ShapeLineParts::parse(m_look->lines.at(i).text);
        const int w1 = textWidth(fm, parts.column1);
        color = codeColor(parts.code1, color, *m_look);
        p.setPen(color);
        if (m_look->TwoColumns) {
            p.drawText(pw + 1, y + fm.ascent(), parts.column1);
            const int w2 = textWidth(fm, parts.column2);
            color = codeColor(parts.code2, color, *m_look);
            p.setPen(color);
            p.drawText(width() - pw - w2 - 1, y + fm.ascent(), parts.column2);
            widest1 = qMax(widest1, w1);
            widest2 = qMax(widest2, w2);
        } else {
            p.drawText(
                alignedX(m_look->LinesAlignment, width(), pw, w1), y + fm.ascent(), parts.column1);
        }
    }
    if (!m_look->TwoColumns || !m_look->VertLine)
        return;
    // Stays -1, and no line is drawn, if no row of text was painted to measure a side from. On the
    // left with a pen of 2 and a widest text of 50, x is 2 + 1 + 50 + 2 = 55.
    int x = -1;
    if (m_look->VertLineAl == sa_Left && widest1 >= 0)
        x = pw + pw / 2 + widest1 + 2;
    else if (m_look->VertLineAl == sa_Right && widest2 >= 0)
        x = width() - pw / 2 - widest2 - pw - 4;
    else if (m_look->VertLineAl == sa_Center)
        x = width() / 2;
    if (x < 0)
        return;
    p.setPen(QPen(toQColor(m_look->penColor), pw));
    p.drawLine(x, pw / 2 + ch, x, height() - 1);
}

void TNXTblSh::paintEvent(QPaintEvent *)
{
    image(); // a new image forgets the bar
    QPainter p(this);
    p.drawImage(0, 0, m_buffer);
    if (hasFocus()) {
        // The keyboard's place: a dotted frame inside the caption band.
        const int pw = m_look->penWidth;
        p.setPen(QPen(toQColor(m_look->captionFont.color), 1, Qt::DotLine));
        p.drawRect(QRect(pw + 1, pw + 1, width() - 2 * pw - 3, captionHeight() - pw - 3));
    }
    if (!m_barDrawn)
        return;
    // The bar is drawn in inversion over the image, never into it.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    // The pen's colour does not show: the operation inverts the pixels already there.
    p.setPen(QPen(Qt::black, 1));
    const int pw = m_look->penWidth;
    p.drawLine(pw + 1, m_barBottom, width() - pw - 1, m_barBottom);
    p.drawLine(pw + 1, m_barTop, width() - pw - 1, m_barTop);
}

void TNXTblSh::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The dimming is part of the image, so a change of the enabled state needs a new one.
    if (event->type() == QEvent::EnabledChange) {
        invalidate();
        repaint();
    }
}

void TNXTblSh::eraseBar()
{
    if (!m_barDrawn)
        return;
    // The cached image never holds the bar, so repainting without it is enough.
    m_barDrawn = false;
    update();
}

void TNXTblSh::updateBar()
{
    if (!m_flyingBar)
        return;
    if (m_selected < 0) {
        eraseBar();
        return;
    }
    // Has to come before the flag is set: rendering clears m_barDrawn, and a rendering left to the
    // next paint would lose the bar.
    image(); // the bar goes over the current image
    const int top = lineY(m_selected, LineTop);
    const int bottom = lineY(m_selected, LineBottom);
    if (!m_barDrawn || top != m_barTop || bottom != m_barBottom) {
        m_barTop = top;
        m_barBottom = bottom;
        m_barDrawn = true;
        update();
    }
    // Emitted on each call with a selected line, even if the bar has not moved.
    Q_EMIT OnFlyingSel(this, m_selected);
}

void TNXTblSh::mouseLeft()
{
    // The selected line is kept, so the keyboard can go on from it.
    m_mouseInside = false;
    eraseBar();
}

void TNXTblSh::enterEvent(QEnterEvent *)
{
    m_mouseInside = true;
}

void TNXTblSh::leaveEvent(QEvent *)
{
    mouseLeft();
}

void TNXTblSh::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    Q_EMIT OnMouseDown(this, event->button(), pos.x(), pos.y());
    const int ch = captionHeight();
    // A left press on the caption starts a move and ends here, so it yields neither a line click
    // nor a line drag.
    if (m_look->AutoDrag && pos.y() <= ch && event->button() == Qt::LeftButton) {
        m_moving = true;
        m_moveGrab = pos;
        // The shape in the user's hand goes over the others, whatever their order of creation.
        raise();
        return;
    }
    const int item = lineAt(pos.y());
    if (event->button() == Qt::LeftButton && item >= 0)
        Q_EMIT OnLineClick(this, pos.x(), pos.y(), item);
    if (m_allowDragDrop && item >= 0 && event->button() == Qt::LeftButton)
        startLineDrag(pos);
}

void TNXTblSh::startLineDrag(const QPoint &pos)
{
    m_selected = lineAt(pos.y());
    // Holds the selection on the dragged line until the drag is over.
    m_followMouse = false;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kLineMimeType), QByteArray::number(m_selected));
    drag->setMimeData(mime);
    // Returns when the drag has ended. The target is null if nothing took the drop, and
    // OnTblEndDrag is emitted in that case too, with screen coordinates instead of the target's
    // own.
    QObject *target = execDrag(*drag);
    drag->deleteLater();
    m_followMouse = true;
    QPoint at = QCursor::pos();
    if (auto *w = qobject_cast<QWidget *>(target))
        at = w->mapFromGlobal(at);
    Q_EMIT OnTblEndDrag(this, target, at.x(), at.y());
}

QObject *TNXTblSh::execDrag(QDrag &drag)
{
    drag.exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    return drag.target();
}

void TNXTblSh::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_moving) {
        // Keeps the grabbed point under the pointer: grabbed at (10, 5) and now at (25, 9), a
        // shape at (100, 50) goes to (115, 54).
        QPoint to = mapToParent(pos - m_moveGrab);
        // Past the far edges the shape would leave the drawing area for good: its caption band
        // stays inside, where it can be taken again.
        if (const QWidget *area = parentWidget()) {
            // In an area 800 wide, a shape of 120 gets no further than 680; one wider than the
            // area stops at 0. Negative positions are left to setBounds().
            to.setX(qMin(to.x(), qMax(0, area->width() - width())));
            to.setY(qMin(to.y(), qMax(0, area->height() - captionHeight())));
        }
        setBounds(to.y(), to.x(), width(), height());
        return;
    }
    Q_EMIT OnMouseMove(this, pos.x(), pos.y());
    // While a button is held, moves arrive from outside the shape as well; without this test they
    // would bring back the bar that leaving has erased.
    if (!m_mouseInside && !rect().contains(pos))
        return;
    m_mouseInside = true;
    if (m_followMouse)
        m_selected = lineAt(pos.y());
    updateBar();
}

void TNXTblSh::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The state is cleared before the signals go out, so a handler already finds the move ended. A
    // release that ends a move is not a click.
    const bool moved = m_moving;
    m_moving = false;
    Q_EMIT OnMouseUp(this, event->button(), pos.x(), pos.y());
    if (!moved && event->button() == Qt::LeftButton && rect().contains(pos))
        Q_EMIT OnClick(this);
}

void TNXTblSh::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Qt sends this in place of the second press, so that press emits no OnMouseDown and starts no
    // drag. The release after it still emits OnClick.
    Q_EMIT OnDblClick(this, pos.x(), pos.y());
}

void TNXTblSh::contextMenuEvent(QContextMenuEvent *event)
{
    // The keys that open the menu are taken in keyPressEvent, at the selected line.
    if (!m_popup || event->reason() == QContextMenuEvent::Keyboard)
        return;
    // Emitted before the menu opens, which gives the handler the chance to prepare its entries.
    Q_EMIT OnPopup(this);
    m_popup->exec(event->globalPos());
}

void TNXTblSh::popupAtSelection()
{
    if (!m_popup)
        return;
    // Opens below the selected line, or below the caption if no line is selected.
    const int y = m_selected >= 0 ? lineY(m_selected, LineBottom) : captionHeight();
    Q_EMIT OnPopup(this);
    m_popup->exec(mapToGlobal(QPoint(width() / 2, y)));
}

void TNXTblSh::selectLine(int line)
{
    // Also covers a shape without lines, where the key handler's last line is -1.
    if (line < 0 || line >= m_look->lines.size())
        return;
    m_selected = line;
    updateBar();
}

void TNXTblSh::keyPressEvent(QKeyEvent *event)
{
    const int last = int(m_look->lines.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Up:
        selectLine(qMax(0, m_selected - 1));
        break;
    case Qt::Key_Down:
        selectLine(qMin(last, m_selected + 1));
        break;
    case Qt::Key_Home:
        selectLine(0);
        break;
    case Qt::Key_End:
        selectLine(last);
        break;
    case Qt::Key_Left:
        focusNextPrevChild(false);
        break;
    case Qt::Key_Right:
        focusNextPrevChild(true);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected >= 0)
            Q_EMIT OnLineActivated(this, m_selected);
        break;
    case Qt::Key_Menu:
        popupAtSelection();
        break;
    case Qt::Key_F10:
        if (event->modifiers() & Qt::ShiftModifier) {
            popupAtSelection();
            break;
        }
        [[fallthrough]];
    default:
        // Keys not handled here go to QWidget, which ignores them so that the parent can have
        // them; plain F10 takes this way too.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TNXTblSh::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // A shape reached for the first time starts at its first line; later it resumes where it was.
    if (m_selected < 0)
        selectLine(0);
    else
        updateBar();
    // Needed for the dotted frame, since the bar may be off or unchanged and then asks for no
    // repaint.
    update();
    Q_EMIT OnFocusIn(this);
}

void TNXTblSh::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TNXTblSh::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TNXTblSh::dragMoveEvent(QDragMoveEvent *event)
{
    // Refused by default: the handler of OnDragOver has to accept the event, during the signal,
    // for a drop to be possible. Entering goes through the same test.
    event->ignore();
    Q_EMIT OnDragOver(this, event->source(), event);
}

void TNXTblSh::dropEvent(QDropEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Accepted before the signal, since dragMoveEvent() has already let the handler decide.
    event->acceptProposedAction();
    Q_EMIT OnDragDrop(this, event->source(), pos.x(), pos.y());
}
