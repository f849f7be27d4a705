#pragma once

#include "querymodel/model.h"

#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <optional>

class QDrag;

// One table drawn as a box: a caption band and a list of lines in one or two coloured columns.
// It knows nothing of databases: it paints and reports. Its look and place live in a
// TShapeLook record (the table's, when bound), so what is saved is what the user sees.
class TNXTblSh : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Shapecaption READ Shapecaption WRITE setShapecaption)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool Rounded READ Rounded WRITE setRounded)
    Q_PROPERTY(int CaptionColor READ CaptionColor WRITE setCaptionColor)
    Q_PROPERTY(QStringList Lines READ Lines WRITE setLines)
    Q_PROPERTY(int AltColor1 READ AltColor1 WRITE setAltColor1)
    Q_PROPERTY(int AltColor2 READ AltColor2 WRITE setAltColor2)
    Q_PROPERTY(bool TwoColumns READ TwoColumns WRITE setTwoColumns)
    Q_PROPERTY(int LinesAlignment READ LinesAlignment WRITE setLinesAlignment)
    Q_PROPERTY(bool VertLine READ VertLine WRITE setVertLine)
    Q_PROPERTY(int VertLineAl READ VertLineAl WRITE setVertLineAl)
    Q_PROPERTY(bool AutoDrag READ AutoDrag WRITE setAutoDrag)
    Q_PROPERTY(bool FlyingBar READ FlyingBar WRITE setFlyingBar)
    Q_PROPERTY(int SelectedItem READ SelectedItem)
    Q_PROPERTY(bool AllowDragDrop READ AllowDragDrop WRITE setAllowDragDrop)

public:
    enum LinePart { LineTop = 0, LineMiddle = 1, LineBottom = 2 };
    static constexpr const char *kLineMimeType = "application/x-vrzt-shape-line";

    explicit TNXTblSh(QWidget *parent = nullptr);
    ~TNXTblSh() override;

    // The record the shape shows and writes; none binds the shape's own record.
    void setLook(TShapeLook *look);
    TShapeLook &look() { return *m_look; }
    const TShapeLook &look() const { return *m_look; }
    // Call after writing the record directly: takes its place and size, repaints.
    void lookChanged();

    // Place and size; a negative top or left becomes 1.
    int Top() const { return m_look->top; }
    int left() const { return m_look->left; }
    void setTop(int top) { setBounds(top, m_look->left, width(), height()); }
    void setLeft(int left) { setBounds(m_look->top, left, width(), height()); }
    void setBounds(int top, int left, int width, int height);

    QString Shapecaption() const;
    void setShapecaption(const QString &caption);
    FontDesc Font() const { return m_look->captionFont; }
    void setFont(const FontDesc &font);
    FontDesc LinesFont() const { return m_look->linesFont; }
    void setLinesFont(const FontDesc &font);
    TColor BrushColor() const { return m_look->brushColor; }
    void setBrushColor(TColor c);
    TColor PenColor() const { return m_look->penColor; }
    void setPenColor(TColor c);
    int PenWidth() const { return m_look->penWidth; }
    void setPenWidth(int w);
    int Alignment() const { return m_look->Alignment; }
    void setAlignment(int a);
    bool Rounded() const { return m_look->Rounded; }
    void setRounded(bool on);
    TColor CaptionColor() const { return m_look->CaptionColor; }
    void setCaptionColor(TColor c);
    TColor AltColor1() const { return m_look->AltColor1; }
    void setAltColor1(TColor c);
    TColor AltColor2() const { return m_look->AltColor2; }
    void setAltColor2(TColor c);
    bool TwoColumns() const { return m_look->TwoColumns; }
    void setTwoColumns(bool on);
    int LinesAlignment() const { return m_look->LinesAlignment; }
    void setLinesAlignment(int a);
    bool VertLine() const { return m_look->VertLine; }
    void setVertLine(bool on);
    int VertLineAl() const { return m_look->VertLineAl; }
    void setVertLineAl(int a);
    bool AutoDrag() const { return m_look->AutoDrag; }
    void setAutoDrag(bool on) { m_look->AutoDrag = on; }
    bool ShowHint() const { return m_look->showHint; }
    void setShowHint(bool on);
    QString Hint() const { return m_hint; }
    void setHint(const QString &hint);

    QStringList Lines() const;
    void setLines(const QStringList &lines);
    // Lines with what they stand for (field or calculated field).
    const QList<TShapeLine> &shapeLines() const { return m_look->lines; }
    void setShapeLines(const QList<TShapeLine> &lines);
    // The line standing for field `field` of the table; -1 when none shows it.
    int lineOfField(int field) const;

    bool FlyingBar() const { return m_flyingBar; }
    void setFlyingBar(bool on);
    bool AllowDragDrop() const { return m_allowDragDrop; }
    void setAllowDragDrop(bool on) { m_allowDragDrop = on; }
    int SelectedItem() const { return m_selected; }
    QMenu *PopupMenu() const { return m_popup; }
    void setPopupMenu(QMenu *menu) { m_popup = menu; }
    Qt::CursorShape DragCursor() const { return m_dragCursor; }
    void setDragCursor(Qt::CursorShape shape) { m_dragCursor = shape; }

    QString column1(int i) const;
    QString column2(int i) const;
    // Top, middle or bottom of line i inside the shape; -1 when i is out of range.
    int lineY(int i, int where) const;
    // The line under y; -1 in the caption band or beyond the last line.
    int lineAt(int y) const;
    int captionHeight() const;
    int lineHeight() const;
    QSize naturalSize() const;
    void fitSize();

    // The off-screen image of the shape as the next paint shows it (without the bar).
    const QImage &image();
    bool barDrawn() const { return m_barDrawn; }
    // The mouse left the shape: the bar goes (the pop-up menu tells the shape so).
    void mouseLeft();
    // The keyboard's line: selected and under the bar, as the mouse would leave it.
    void selectLine(int line);
    // Opens the pop-up menu at the selected line (or the caption), as the Menu key does.
    void popupAtSelection();

Q_SIGNALS:
    void OnLineClick(TNXTblSh *sender, int x, int y, int item);
    void OnFlyingSel(TNXTblSh *sender, int item);
    void OnPosChange(TNXTblSh *sender, int top, int left);
    void OnTblEndDrag(TNXTblSh *sender, QObject *target, int x, int y);
    // A drag hovers the shape: a slot accepts the event to allow the drop.
    void OnDragOver(TNXTblSh *sender, QObject *source, QDragMoveEvent *event);
    void OnDragDrop(TNXTblSh *sender, QObject *source, int x, int y);
    void OnMouseDown(TNXTblSh *sender, Qt::MouseButton button, int x, int y);
    void OnMouseMove(TNXTblSh *sender, int x, int y);
    void OnMouseUp(TNXTblSh *sender, Qt::MouseButton button, int x, int y);
    void OnClick(TNXTblSh *sender);
    void OnDblClick(TNXTblSh *sender, int x, int y);
    // Before the pop-up menu opens.
    void OnPopup(TNXTblSh *sender);
    // Enter on the selected line: what a double click on it does.
    void OnLineActivated(TNXTblSh *sender, int line);
    void OnFocusIn(TNXTblSh *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // Runs the line drag and returns its target; tests replace it, since a real drag needs a
    // person at the mouse.
    virtual QObject *execDrag(QDrag &drag);

private:
    // Fonts are measured often (every join line asks for line positions): keep the metrics of
    // the fonts in use.
    struct FontCache
    {
        std::optional<FontDesc> desc;
        QFont font;
        std::optional<QFontMetrics> metrics;
    };
    const QFontMetrics &metricsOf(FontCache &cache, const FontDesc &desc) const;
    const QFontMetrics &captionMetrics() const
    {
        return metricsOf(m_captionFont, m_look->captionFont);
    }
    const QFontMetrics &linesMetrics() const { return metricsOf(m_linesFont, m_look->linesFont); }
    bool fitKeyChanged() const;

    void invalidate();
    void render();
    void paintFrame(class QPainter &p, int pw, int ch);
    void paintCaption(class QPainter &p, int pw, int ch);
    void paintLines(class QPainter &p, int pw, int ch);
    void updateBar();
    void eraseBar();
    void startLineDrag(const QPoint &pos);
    void placementChanged();

    TShapeLook m_ownLook;
    TShapeLook *m_look = &m_ownLook;
    QString m_hint;
    bool m_flyingBar = false;
    bool m_allowDragDrop = false;
    int m_selected = -1;
    QPointer<QMenu> m_popup;
    Qt::CursorShape m_dragCursor = Qt::DragMoveCursor;

    QImage m_buffer;
    bool m_dirty = true;
    bool m_mouseInside = false;
    bool m_followMouse = true;
    bool m_barDrawn = false;
    int m_barTop = -1;
    int m_barBottom = -1;
    bool m_moving = false;
    QPoint m_moveGrab;
    bool m_placing = false;
    mutable FontCache m_captionFont;
    mutable FontCache m_linesFont;
    // What the shape last painted and was fitted to, so that refreshing an unchanged record
    // costs nothing.
    TShapeLook m_applied;
    TShapeLook m_fittedTo;
    QString m_fittedCaption;
    bool m_fitted = false;
};
