#pragma once

#include "wizardcontext.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TStretchHandle;
class TVRLangServer;

// A print object on the band editor's canvas, bound to its record: the record holds the
// place, size and look; the widget shows them and writes moves back.
class TBandObjectView : public QLabel
{
    Q_OBJECT
public:
    TBandObjectView(TVRReportInfoLabel &object, QWidget *parent);
    TVRReportInfoLabel &object() const { return m_object; }
    // The record's look and place again.
    void refresh();
    // The record takes the widget's bounds (a hidden widget gets no move events).
    void setBounds(const QRect &r);
    void takeGeometry();

Q_SIGNALS:
    void clicked(TBandObjectView *view);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TVRReportInfoLabel &m_object;
    bool m_applying = false;
};

// The band drawn to scale on its centimetre grid; it takes drops from the palette.
class TBandCanvas : public QWidget
{
    Q_OBJECT
public:
    static inline const char *kMime = "application/x-vrzt-print-object";
    explicit TBandCanvas(QWidget *parent = nullptr);

    int bandHeight = 38;
    int bandWidth = 0;
    bool widthMarker = false;
    TColor bandColor = Colors::clWhite;
    bool frameTop = false;
    bool frameLeft = false;
    bool frameRight = false;
    bool frameBottom = false;
    TColor frameColor = Colors::clBlack;
    double ppi = 96;
    QRect outline; // the handle's drag outline

    // Whether a drop at this point is taken: not below the band.
    bool acceptsDropAt(const QPoint &p) const { return p.y() <= bandHeight; }

Q_SIGNALS:
    void dropped(int tag, const QPoint &at);
    void bareClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// A palette picture: dragging it drops a new object of its kind on the canvas.
class TPaletteItem : public QLabel
{
    Q_OBJECT
public:
    TPaletteItem(int tag, const QString &caption, QWidget *parent);
    int tag() const { return m_tag; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_tag;
};

// The band editor: one free band's objects laid out on its canvas, with the property panel
// of the selected object and the band's own height, colour and frame.
class TF_BandEdit : public QDialog
{
    Q_OBJECT
public:
    TF_BandEdit(
        const TWizardContext &context, const TBandEditRequest &request, QWidget *parent = nullptr);
    ~TF_BandEdit() override;

    // Edits the band modally and writes its settings back.
    static void editBand(
        const TWizardContext &context, const TBandEditRequest &request, QWidget *parent);

    // The band's geometry at a screen resolution (the window's own at creation).
    void setPixelsPerInch(double ppi);
    double pixelsPerInch() const { return Canvas->ppi; }
    // The band settings into the request's record.
    void writeBack();

    // Objects
    TBandObjectView *addObject(int tag, const QPoint &at);
    void select(TBandObjectView *view);
    TBandObjectView *selected() const { return m_selected; }
    void deleteSelected();
    void positionWizard();
    void labelWizard();
    QList<TBandObjectView *> views() const { return m_views; }
    void showSelected(); // the property panel from the selected object

    TBandCanvas *Canvas;
    QScrollArea *ScrollBox1;
    TStretchHandle *StretchHandle1;
    QMenu *pmHandle;
    QAction *PositionWizard1;
    QAction *Delete1;
    QSpinBox *seLeft;
    QSpinBox *seTop;
    QSpinBox *seWidth;
    QSpinBox *seHeight;
    QLineEdit *eType;
    QLineEdit *eCaption;
    QPushButton *bDelete;
    QToolButton *sbColor;
    QToolButton *sbFont;
    QLabel *lDataField;
    QComboBox *cbDataField;
    QLabel *lMask;
    QLineEdit *eMask;
    QToolButton *sbMask;
    QCheckBox *cbResetAfterPrint;
    QLabel *lData;
    QComboBox *cbData;
    QLabel *lExpr;
    QLineEdit *eExpr;
    QToolButton *sbExpr;
    QComboBox *rgAlignment;
    QCheckBox *cbAlignToBand;
    QCheckBox *cbAutoStretch;
    QCheckBox *cbAutoSize;
    QCheckBox *cbTransparent;
    QCheckBox *cbFrameTop;
    QCheckBox *cbFrameLeft;
    QCheckBox *cbFrameRight;
    QCheckBox *cbFrameBottom;
    QToolButton *sbFrameColor;
    QCheckBox *cbBandTop;
    QCheckBox *cbBandLeft;
    QCheckBox *cbBandRight;
    QCheckBox *cbBandBottom;
    QToolButton *sbBandFrameColor;
    QToolButton *sbBandColor;
    QSpinBox *seBandHeight;
    QToolButton *sbLabelWizard;
    QPushButton *bOK;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPanel();
    QWidget *buildBandBar();
    void connectPanel();
    TBandObjectView *putOnCanvas(TVRReportInfoLabel &object);
    // Applies an edit to the selected object with the handle off it, then on it again.
    void withDetached(const std::function<void(TVRReportInfoLabel &)> &edit);
    void spinChanged(QSpinBox *spin, int value);

    TWizardContext m_context;
    TBandEditRequest m_request;
    TVRLangServer *m_lang = nullptr;
    QList<TBandObjectView *> m_views;
    QPointer<TBandObjectView> m_selected;
    bool m_shownOnce = false;
    bool m_refreshing = false;
};
