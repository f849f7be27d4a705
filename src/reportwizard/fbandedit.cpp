/*
 * Edits one report band graphically: objects are dragged from a palette onto a canvas, then moved,
 * sized and given properties in a side panel. Each view refers to its object's record and writes
 * geometry straight into it, while the band's own height, colours and frame stay on the canvas
 * until writeBack copies them to the band. Selection ties the parts together: select attaches the
 * stretch handle, showSelected fills the panel, and edits that change an object's look go through
 * withDetached, which alters the record and refreshes the view. The band must outlive the window.
 */
#include "fbandedit.h"

#include "base/dbinterface.h"
#include "base/prompt.h"
#include "fexprbuilder.h"
#include "fsmalldialogs.h"
#include "stretchhandle.h"
#include "support/langserver.h"
#include "ui/qtlook.h"
#include "wizardrules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Returns its argument, so a widget can be created, named and stored in one expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Text is centred vertically whatever the value; a value that is neither right nor center is shown
// as left.
Qt::Alignment qtAlignment(int a)
{
    switch (a) {
    case vral_right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case vral_center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The position in this list is what an object's Data holds: picking "Page Number" stores 3, and
// Data 3 selects that entry again. Reordering the names would make existing objects show a
// different entry.
const char *const kSysData[]
    = { "Time", "Date", "DateTime", "Page Number", "Report Title", "Detail count", "Detail No" };

// The tags are the ones buildPanel gives the palette items, 1 to 4. Tag 1 has no case of its own
// and shares the default, so an unknown tag, such as the 0 that toInt gives for unreadable drop
// data, also makes a label.
TVRReportPrintObjectType typeOfTag(int tag)
{
    switch (tag) {
    case 2:
        return vrrpot_dbtext;
    case 3:
        return vrrpot_sysdata;
    case 4:
        return vrrpot_expression;
    default:
        return vrrpot_label;
    }
}

// The earlier blocking state is put back rather than simply cleared, so a caller that has already
// blocked the box keeps it blocked.
void setCheckedQuiet(QCheckBox *b, bool on)
{
    const bool blocked = b->blockSignals(true);
    b->setChecked(on);
    b->blockSignals(blocked);
}
} // namespace

// ---- object view ------------------------------------------------------------------------------

TBandObjectView::TBandObjectView(TVRReportInfoLabel &object, QWidget *parent)
    : QLabel(parent)
    , m_object(object)
{
    setAutoFillBackground(true);
    refresh();
}

// Carries the record over to the widget. The geometry calls raise move and resize events, whose
// handlers would write back into the record; m_applying holds them off until all values have been
// applied.
void TBandObjectView::refresh()
{
    m_applying = true;
    setText(m_object.Caption);
    setFont(toQFont(m_object.Font));
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(m_object.Color));
    p.setColor(QPalette::WindowText, toQColor(m_object.Font.color));
    setPalette(p);
    setAutoFillBackground(!m_object.Transparent);
    setAlignment(qtAlignment(m_object.Alignment));
    setGeometry(m_object.Left, m_object.Top, m_object.Width, m_object.Height);
    // With AutoSize the label's own size hint decides, and the record takes over the result. This
    // has to come after the text and font are set, since the hint depends on both. It also means
    // that a width or height put into the record of such an object is replaced at the next
    // refresh.
    if (m_object.AutoSize) {
        adjustSize();
        m_object.Width = width();
        m_object.Height = height();
    }
    m_applying = false;
    update();
}

void TBandObjectView::setBounds(const QRect &r)
{
    setGeometry(r);
    takeGeometry();
}

// Copies the geometry without waiting for events. Qt holds back move and resize events for a
// widget that is not shown yet, so setBounds would otherwise leave the record behind until the
// view appears.
void TBandObjectView::takeGeometry()
{
    m_object.Left = x();
    m_object.Top = y();
    m_object.Width = width();
    m_object.Height = height();
}

// A move from outside refresh, such as one made by dragging, reaches the record here; resizeEvent
// does the same for the size.
void TBandObjectView::moveEvent(QMoveEvent *event)
{
    QLabel::moveEvent(event);
    if (!m_applying) {
        m_object.Left = x();
        m_object.Top = y();
    }
}

void TBandObjectView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!m_applying) {
        m_object.Width = width();
        m_object.Height = height();
    }
}

void TBandObjectView::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT clicked(this);
    QLabel::mousePressEvent(event);
}

void TBandObjectView::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(toQColor(m_object.FrameColor), 1));
    // QRect's right and bottom are the last pixels inside the rectangle, so the frame lines stay
    // within the widget: a view 50 wide draws its right line at x 49. They are drawn after the
    // label, on top of its text and background.
    const QRect r = rect();
    if (m_object.FrameTop)
        p.drawLine(r.left(), r.top(), r.right(), r.top());
    if (m_object.FrameBottom)
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    if (m_object.FrameLeft)
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    if (m_object.FrameRight)
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

// ---- canvas -----------------------------------------------------------------------------------

TBandCanvas::TBandCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintBox1"));
    // The canvas has a fixed size and the scroll box moves over it. Its height of 600 is also the
    // upper limit of the band height spin, so a height set there still fits.
    setFixedSize(1400, 600);
    setAcceptDrops(true);
}

// Paints from back to front: white ground, band area, grid, size markers, band frame, drag
// outline. The object views are child widgets, which Qt paints after this, so they cover the grid.
void TBandCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, bandWidth, bandHeight), toQColor(bandColor));
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSize(7);
    p.setFont(small);
    for (const WizardRules::GridLine &l : WizardRules::gridLines(width(), ppi)) {
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawLine(l.position, 0, l.position, height());
        if (l.numbered) {
            p.setPen(Qt::gray);
            // Integer division numbers the lines by pairs: the line with index 4 is labelled 2.
            // The ascent is added because drawText takes the baseline, not the top of the text.
            p.drawText(
                QPoint(l.position + 2, 2 + p.fontMetrics().ascent()), QString::number(l.index / 2));
        }
    }
    for (const WizardRules::GridLine &l : WizardRules::gridLines(height(), ppi)) {
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawLine(0, l.position, width(), l.position);
        if (l.numbered) {
            p.setPen(Qt::gray);
            p.drawText(
                QPoint(2, l.position + 2 + p.fontMetrics().ascent()), QString::number(l.index / 2));
        }
    }
    p.save();
    // Drawing white in XOR mode inverts the pixels underneath, so the markers stand out on both
    // dark and light colours; over the white ground they come out black. The save and restore
    // around it bring back the normal mode for the frame lines that follow.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(0, bandHeight, bandWidth, bandHeight);
    if (widthMarker)
        p.drawLine(bandWidth, 0, bandWidth, bandHeight);
    p.restore();
    p.setPen(QPen(toQColor(frameColor), 1));
    // The frame runs along the band's outermost pixels, hence the minus one: a band 80 high has
    // its bottom line at y 79, while the marker above is centred on 80.
    if (frameTop)
        p.drawLine(0, 0, bandWidth - 1, 0);
    if (frameBottom)
        p.drawLine(0, bandHeight - 1, bandWidth - 1, bandHeight - 1);
    if (frameLeft)
        p.drawLine(0, 0, 0, bandHeight - 1);
    if (frameRight)
        p.drawLine(bandWidth - 1, 0, bandWidth - 1, bandHeight - 1);
    if (!outline.isNull()) {
        // The drag outline, inset 2 at the top left and 3 at the bottom right.
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A one-pixel pen makes drawRect reach one pixel beyond the rectangle's width and height,
        // so 3 at the far side leaves the same gap as 2 at the near side. For an outline 100 wide
        // starting at 0, the dotted sides fall in columns 2 and 97 of 0 to 99.
        p.drawRect(outline.adjusted(2, 2, -3, -3));
    }
}

void TBandCanvas::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT bareClicked();
    QWidget::mousePressEvent(event);
}

// Looks at the format alone. Qt sends move events only after the enter event was accepted, so the
// position has to be left to dragMoveEvent; a drag may well enter at a point where a drop is
// refused and go on to one where it is taken.
void TBandCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kMime)))
        event->acceptProposedAction();
}

void TBandCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kMime))
        && acceptsDropAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TBandCanvas::dropEvent(QDropEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Format and position are tested again here, so that nothing is emitted for a point outside
    // the droppable area, whatever the last move event answered.
    if (!event->mimeData()->hasFormat(QLatin1String(kMime)) || !acceptsDropAt(at)) {
        event->ignore();
        return;
    }
    const int tag = event->mimeData()->data(QLatin1String(kMime)).toInt();
    event->acceptProposedAction();
    Q_EMIT dropped(tag, at);
}

TPaletteItem::TPaletteItem(int tag, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
    , m_tag(tag)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(72, 28);
    setCursor(Qt::OpenHandCursor);
}

// Starts the drag on the press itself. The data is the tag as decimal text, "3" for Sys Data,
// which dropEvent turns back into a number. exec returns when the drag has ended, so the object
// has already been added by then if the drop was taken.
void TPaletteItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(TBandCanvas::kMime), QByteArray::number(m_tag));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    drag->exec(Qt::CopyAction);
}

// ---- the window -------------------------------------------------------------------------------

TF_BandEdit::TF_BandEdit(
    const TWizardContext &context, const TBandEditRequest &request, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_request(request)
{
    setObjectName(QStringLiteral("F_BandEdit"));
    setWindowTitle(request.second + QStringLiteral(" «") + request.first + QStringLiteral("»"));
    resize(657, 411);

    Canvas = new TBandCanvas;
    ScrollBox1 = named(new QScrollArea(this), "ScrollBox1");
    // The scroll area becomes the canvas's parent and owner, which is why the canvas is created
    // without one.
    ScrollBox1->setWidget(Canvas);
    StretchHandle1 = new TStretchHandle(Canvas);
    StretchHandle1->setSnapToGrid(true);
    pmHandle = new QMenu(this);
    pmHandle->setObjectName(QStringLiteral("pmHandle"));
    PositionWizard1 = pmHandle->addAction(QStringLiteral("Position Wizard"));
    PositionWizard1->setObjectName(QStringLiteral("PositionWizard1"));
    Delete1 = pmHandle->addAction(QStringLiteral("Delete"));
    Delete1->setObjectName(QStringLiteral("Delete1"));
    pmHandle->addSeparator();
    pmHandle->addAction(QStringLiteral("cancel"))->setObjectName(QStringLiteral("cancel1"));
    StretchHandle1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StretchHandle1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &p) { pmHandle->popup(StretchHandle1->mapToGlobal(p)); });

    auto *top = new QHBoxLayout;
    top->addWidget(ScrollBox1, 1);
    top->addWidget(buildPanel());
    auto *v = new QVBoxLayout(this);
    v->addLayout(top, 1);
    v->addWidget(buildBandBar());
    // Has to follow buildPanel and buildBandBar, because it connects the widgets they create. The
    // handlers are therefore live while the values below are loaded, and the loading must not look
    // like user input.
    connectPanel();

    m_lang = registerLanguage(this);
    m_lang->setCaptions(m_lang->Captions()
        << QStringLiteral("alleft=Left") << QStringLiteral("alright=Right")
        << QStringLiteral("alcenter=Center"));

    // The band's look from its record.
    const TVRReportBandSettings &band = *m_request.band;
    // From here on the canvas holds the working copy of the band's look; the bar's controls change
    // the copy, and the record keeps its old values until writeBack.
    Canvas->bandColor = band.Color;
    Canvas->bandHeight = band.Height;
    Canvas->frameTop = band.FrameTop;
    Canvas->frameLeft = band.FrameLeft;
    Canvas->frameRight = band.FrameRight;
    Canvas->frameBottom = band.FrameBottom;
    Canvas->frameColor = band.FrameColor;
    setCheckedQuiet(cbBandTop, band.FrameTop);
    setCheckedQuiet(cbBandLeft, band.FrameLeft);
    setCheckedQuiet(cbBandRight, band.FrameRight);
    setCheckedQuiet(cbBandBottom, band.FrameBottom);

    // Without a dataset the combo stays empty. Invisible fields are left out, and the names are
    // sorted without regard to case, whereas labelWizard offers them in dataset order.
    if (m_context.dataset) {
        QStringList names;
        for (int i = 0; i < m_context.dataset->fieldCount(); ++i) {
            if (m_context.dataset->field(i).visible)
                names << m_context.dataset->field(i).def.name;
        }
        names.sort(Qt::CaseInsensitive);
        cbDataField->addItems(names);
    }
    // Comes after the band height was copied to the canvas, since it loads the height spin from
    // there and may replace the height with the label's.
    setPixelsPerInch(logicalDpiX());
    // The two wizards exclude each other: a request with positions offers the position wizard in
    // the handle's menu, one without offers the label wizard in the bar.
    PositionWizard1->setVisible(m_request.positions.has_value());
    sbLabelWizard->setVisible(!m_request.positions.has_value());

    for (qsizetype i = 0; i < band.Objects.count(); ++i)
        putOnCanvas(m_request.band->Objects.at(i));
    showSelected();
}

TF_BandEdit::~TF_BandEdit()
{
    // The objects outlive the window: only their views go.
    StretchHandle1->detach();
    // Deleting a view also takes it off the canvas, so the canvas does not delete it again later.
    // The handle was detached first so that it is not left holding a deleted view.
    qDeleteAll(m_views);
}

void TF_BandEdit::setPixelsPerInch(double ppi)
{
    Canvas->ppi = ppi;
    // A label height in the request overrides the band's own height and locks the spin. Zero or
    // less means no fixed height, and the record's value stays. The converted height is what
    // writeBack later stores in the band.
    if (m_request.labelHeightMm > 0) {
        Canvas->bandHeight = WizardRules::mmToPixels(m_request.labelHeightMm, ppi);
        seBandHeight->setEnabled(false);
    }
    // The spin holds 1 to 600 and its valueChanged handler writes to the canvas. With signals
    // blocked, a band of 700 shows as 600 in the spin but keeps its 700 on the canvas; unblocked,
    // merely opening the window would shorten it.
    seBandHeight->blockSignals(true);
    seBandHeight->setValue(Canvas->bandHeight);
    seBandHeight->blockSignals(false);
    Canvas->bandWidth = WizardRules::mmToPixels(m_request.bandWidthMm, ppi);
    Canvas->widthMarker = true;
    Canvas->update();
}

// Copies only the band's own look. The objects need no copying, as they are edited in place in the
// band's list, and the band width is not stored because it comes from the request.
void TF_BandEdit::writeBack()
{
    TVRReportBandSettings &band = *m_request.band;
    band.Height = Canvas->bandHeight;
    band.Color = Canvas->bandColor;
    band.FrameTop = Canvas->frameTop;
    band.FrameLeft = Canvas->frameLeft;
    band.FrameRight = Canvas->frameRight;
    band.FrameBottom = Canvas->frameBottom;
    band.FrameColor = Canvas->frameColor;
}

void TF_BandEdit::editBand(
    const TWizardContext &context, const TBandEditRequest &request, QWidget *parent)
{
    TF_BandEdit editor(context, request, parent);
    // The result of exec is not consulted: the band's look is written back once the window closes,
    // whichever way that happened.
    context.exec(editor);
    editor.writeBack();
}

void TF_BandEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs for the first show event only; later ones, for instance after the window was hidden,
    // leave the views as they are.
    if (!m_shownOnce) {
        m_shownOnce = true;
        for (TBandObjectView *v : m_views)
            v->show();
    }
}

QWidget *TF_BandEdit::buildPanel()
{
    auto *panel = named(new QWidget(this), "Panel2");
    auto *v = new QVBoxLayout(panel);
    v->addWidget(named(new QLabel(QStringLiteral("Drag'n drop a..."), panel), "Label1"));
    auto *palette = new QGridLayout;
    const char *const kinds[] = { "Label", "DB Text", "Sys Data", "Expression" };
    // The tags must agree with typeOfTag, and kinds is indexed one lower. The items fill a grid of
    // two columns: tag 3 gives index 2, so row 1, column 0.
    for (int tag = 1; tag <= 4; ++tag) {
        auto *item = new TPaletteItem(tag, QLatin1String(kinds[tag - 1]), panel);
        item->setObjectName(QStringLiteral("Image%1").arg(tag));
        palette->addWidget(item, (tag - 1) / 2, (tag - 1) % 2);
    }
    v->addLayout(palette);

    auto *form = new QFormLayout;
    auto spin = [panel](const char *name) {
        auto *s = named(new QSpinBox(panel), name);
        // All four spins share this range, so none of them can show 0; showSelected deals with
        // records that lie outside it.
        s->setRange(1, 1600);
        return s;
    };
    seLeft = spin("seLeft");
    seTop = spin("seTop");
    seWidth = spin("seWidth");
    seHeight = spin("seHeight");
    form->addRow(QStringLiteral("Left:"), seLeft);
    form->addRow(QStringLiteral("Top:"), seTop);
    form->addRow(QStringLiteral("Width:"), seWidth);
    form->addRow(QStringLiteral("Height:"), seHeight);
    eType = named(new QLineEdit(panel), "eType");
    eType->setReadOnly(true);
    form->addRow(QStringLiteral("Type:"), eType);
    eCaption = named(new QLineEdit(panel), "eCaption");
    form->addRow(QStringLiteral("Caption:"), eCaption);
    auto *look = new QHBoxLayout;
    bDelete = named(new QPushButton(QStringLiteral("Delete"), panel), "bDelete");
    // Push buttons in a QDialog are auto-default, so Enter in one of the line edits could press
    // Delete and remove the object being edited.
    bDelete->setAutoDefault(false);
    sbColor = named(new QToolButton(panel), "sbColor");
    sbColor->setText(QStringLiteral("Color"));
    sbFont = named(new QToolButton(panel), "sbFont");
    sbFont->setText(QStringLiteral("Font"));
    look->addWidget(bDelete);
    look->addWidget(sbColor);
    look->addWidget(sbFont);
    form->addRow(look);
    lDataField = named(new QLabel(QStringLiteral("Data field:"), panel), "lDataField");
    cbDataField = named(new QComboBox(panel), "cbDataField");
    form->addRow(lDataField, cbDataField);
    lMask = named(new QLabel(QStringLiteral("Mask:"), panel), "lMask");
    auto *mask = new QHBoxLayout;
    eMask = named(new QLineEdit(panel), "eMask");
    sbMask = named(new QToolButton(panel), "sbMask");
    sbMask->setText(QStringLiteral("..."));
    mask->addWidget(eMask);
    mask->addWidget(sbMask);
    form->addRow(lMask, mask);
    cbResetAfterPrint
        = named(new QCheckBox(QStringLiteral("Reset after print"), panel), "cbResetAfterPrint");
    form->addRow(cbResetAfterPrint);
    lData = named(new QLabel(QStringLiteral("Data:"), panel), "lData");
    cbData = named(new QComboBox(panel), "cbData");
    for (const char *d : kSysData)
        cbData->addItem(QLatin1String(d));
    form->addRow(lData, cbData);
    lExpr = named(new QLabel(QStringLiteral("Expr:"), panel), "lExpr");
    auto *expr = new QHBoxLayout;
    eExpr = named(new QLineEdit(panel), "eExpr");
    sbExpr = named(new QToolButton(panel), "sbExpr");
    sbExpr->setText(QStringLiteral("..."));
    expr->addWidget(eExpr);
    expr->addWidget(sbExpr);
    form->addRow(lExpr, expr);
    rgAlignment = named(new QComboBox(panel), "rgAlignment");
    // The index is stored as the object's Alignment and read back from it, so the order of the
    // entries has to match the vral_ constants.
    rgAlignment->addItems(
        { QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center") });
    form->addRow(QStringLiteral("Alignment"), rgAlignment);
    cbAlignToBand = named(new QCheckBox(QStringLiteral("Align to band:"), panel), "cbAlignToBand");
    cbAutoStretch = named(new QCheckBox(QStringLiteral("Auto Stretch"), panel), "cbAutoStretch");
    cbAutoSize = named(new QCheckBox(QStringLiteral("Auto size"), panel), "cbAutoSize");
    cbTransparent = named(new QCheckBox(QStringLiteral("Transparent"), panel), "cbTransparent");
    auto *flags = new QGridLayout;
    flags->addWidget(cbAlignToBand, 0, 0);
    flags->addWidget(cbAutoStretch, 0, 1);
    flags->addWidget(cbAutoSize, 1, 0);
    flags->addWidget(cbTransparent, 1, 1);
    form->addRow(flags);
    auto *frame = named(new QGroupBox(QStringLiteral("Frame"), panel), "gbFrame");
    auto *fh = new QHBoxLayout(frame);
    cbFrameTop = named(new QCheckBox(QStringLiteral("Top"), frame), "cbFrameTop");
    cbFrameLeft = named(new QCheckBox(QStringLiteral("Left"), frame), "cbFrameLeft");
    cbFrameRight = named(new QCheckBox(QStringLiteral("Right"), frame), "cbFrameRight");
    cbFrameBottom = named(new QCheckBox(QStringLiteral("Bottom"), frame), "cbFrameBottom");
    sbFrameColor = named(new QToolButton(frame), "sbFrameColor");
    sbFrameColor->setText(QStringLiteral("Color"));
    for (QWidget *w : std::initializer_list<QWidget *> {
             cbFrameTop, cbFrameLeft, cbFrameRight, cbFrameBottom, sbFrameColor })
        fh->addWidget(w);
    form->addRow(frame);
    v->addLayout(form);
    v->addStretch();
    return panel;
}

// Only OK is connected here; the other controls of the bar get their handlers in connectPanel.
QWidget *TF_BandEdit::buildBandBar()
{
    auto *bar = named(new QWidget(this), "Panel3");
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    auto *frame = named(new QGroupBox(QStringLiteral("Band Frame"), bar), "gbBandFrame");
    auto *fh = new QHBoxLayout(frame);
    cbBandTop = named(new QCheckBox(QStringLiteral("Top"), frame), "cbBandTop");
    cbBandLeft = named(new QCheckBox(QStringLiteral("Left"), frame), "cbBandLeft");
    cbBandRight = named(new QCheckBox(QStringLiteral("Right"), frame), "cbBandRight");
    cbBandBottom = named(new QCheckBox(QStringLiteral("Bottom"), frame), "cbBandBottom");
    sbBandFrameColor = named(new QToolButton(frame), "sbBandFrameColor");
    sbBandFrameColor->setText(QStringLiteral("Color"));
    for (QWidget *w : std::initializer_list<QWidget *> {
             cbBandTop, cbBandLeft, cbBandRight, cbBandBottom, sbBandFrameColor })
        fh->addWidget(w);
    h->addWidget(frame);
    sbBandColor = named(new QToolButton(bar), "sbBandColor");
    sbBandColor->setText(QStringLiteral("Band color"));
    h->addWidget(sbBandColor);
    h->addWidget(named(new QLabel(QStringLiteral("Height:"), bar), "lBandHeight"));
    seBandHeight = named(new QSpinBox(bar), "seBandHeight");
    seBandHeight->setRange(1, 600);
    h->addWidget(seBandHeight);
    sbLabelWizard = named(new QToolButton(bar), "sbLabelWizard");
    sbLabelWizard->setText(QStringLiteral("Label wizard"));
    h->addWidget(sbLabelWizard);
    h->addStretch();
    bOK = named(new QPushButton(QStringLiteral("OK"), bar), "bOK");
    h->addWidget(bOK);
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    return bar;
}

// The view keeps a reference to the object, so the object must already be in its final place in
// the band's list and stay there until the view is deleted.
TBandObjectView *TF_BandEdit::putOnCanvas(TVRReportInfoLabel &object)
{
    auto *view = new TBandObjectView(object, Canvas);
    connect(view, &TBandObjectView::clicked, this, &TF_BandEdit::select);
    m_views << view;
    view->show();
    // A new child widget is placed on top of its siblings, so the handle is raised again to remain
    // above the views.
    StretchHandle1->raise();
    return view;
}

// Returns null and adds nothing if the canvas refuses the point; otherwise the point becomes the
// object's top left corner. The list takes ownership first, and the view is built on the reference
// that append returns, not on the emptied pointer.
TBandObjectView *TF_BandEdit::addObject(int tag, const QPoint &at)
{
    if (!Canvas->acceptsDropAt(at))
        return nullptr;
    std::unique_ptr<TVRReportInfoLabel> object = TVRReportInfoLabel::create(typeOfTag(tag));
    object->Left = at.x();
    object->Top = at.y();
    TVRReportInfoLabel &added = m_request.band->Objects.append(std::move(object));
    TBandObjectView *view = putOnCanvas(added);
    select(view);
    return view;
}

void TF_BandEdit::select(TBandObjectView *view)
{
    // Set before the handle is touched, because the handlers of the handle's signals work on
    // m_selected and have to find the new view there. A null view clears the selection.
    m_selected = view;
    if (view)
        StretchHandle1->attach(view);
    else
        StretchHandle1->detach();
    showSelected();
}

// The order matters. The handle lets go and the selection is cleared while the view still exists,
// the object's index is looked up through the view, and the view is deleted before the record it
// refers to.
void TF_BandEdit::deleteSelected()
{
    if (!m_selected)
        return;
    TBandObjectView *view = m_selected;
    StretchHandle1->detach();
    m_selected = nullptr;
    const qsizetype i = m_request.band->Objects.indexOf(&view->object());
    m_views.removeOne(view);
    delete view;
    if (i >= 0)
        m_request.band->Objects.removeAt(i);
    showSelected();
}

// The common path for edits that change how an object looks: change the record, refresh the view
// from it, and attach the handle again so that it meets the new bounds. Nothing happens without a
// selection, or while showSelected fills the panel, when a change does not come from the user.
void TF_BandEdit::withDetached(const std::function<void(TVRReportInfoLabel &)> &edit)
{
    if (!m_selected || m_refreshing)
        return;
    TBandObjectView *view = m_selected;
    StretchHandle1->detach();
    edit(view->object());
    view->refresh();
    StretchHandle1->attach(view);
}

void TF_BandEdit::spinChanged(QSpinBox *spin, int value)
{
    if (!m_selected)
        return;
    int TVRReportInfoLabel::*member = spin == seLeft ? &TVRReportInfoLabel::Left
        : spin == seTop                              ? &TVRReportInfoLabel::Top
        : spin == seWidth                            ? &TVRReportInfoLabel::Width
                                                     : &TVRReportInfoLabel::Height;
    // An unchanged value ends here, which also stops the round trip between this method and
    // showSelected once record and spin agree.
    if (m_selected->object().*member == value)
        return;
    // withDetached returns at once while m_refreshing is set. Lowering the flag for this one call
    // lets the spin's value through even during a refill, and the earlier state is restored
    // afterwards.
    const bool refreshing = m_refreshing;
    m_refreshing = false;
    withDetached([member, value](TVRReportInfoLabel &o) { o.*member = value; });
    m_refreshing = refreshing;
    // Asks for the focus again so that typing can go on in the spin after the handle was detached
    // and reattached.
    spin->setFocus();
}

void TF_BandEdit::showSelected()
{
    TBandObjectView *view = m_selected;
    const bool on = view != nullptr;
    // Setting the text of eMask and eExpr fires textChanged, whose handlers write to the selected
    // record. The flag keeps them from taking the fill for an edit.
    m_refreshing = true;
    // With nothing selected only the rows that depend on the object's kind are hidden; the common
    // fields keep their last contents, and their handlers do nothing without a selection.
    if (!on) {
        for (QWidget *w : std::initializer_list<QWidget *> { lDataField, cbDataField, lMask, eMask,
                 sbMask, cbResetAfterPrint, lData, cbData, lExpr, eExpr, sbExpr })
            w->setVisible(false);
        m_refreshing = false;
        return;
    }
    const TVRReportInfoLabel &o = view->object();
    const TVRReportPrintObjectType kind = o.PrintType;
    eType->setText(TVRReportInfoLabel::kindName(kind));
    eCaption->setText(o.Caption);
    rgAlignment->setCurrentIndex(o.Alignment);
    setCheckedQuiet(cbAlignToBand, o.AlignToband);
    setCheckedQuiet(cbAutoStretch, o.AutoStretch);
    cbAutoStretch->setVisible(kind != vrrpot_sysdata);
    setCheckedQuiet(cbAutoSize, o.AutoSize);
    setCheckedQuiet(cbFrameTop, o.FrameTop);
    setCheckedQuiet(cbFrameLeft, o.FrameLeft);
    setCheckedQuiet(cbFrameRight, o.FrameRight);
    setCheckedQuiet(cbFrameBottom, o.FrameBottom);
    setCheckedQuiet(cbTransparent, o.Transparent);
    const bool field = kind == vrrpot_dbtext;
    const bool expression = kind == vrrpot_expression;
    lDataField->setVisible(field);
    cbDataField->setVisible(field);
    // The match ignores case. A field that is not in the list, for example an invisible one, gives
    // index -1 and an empty combo, but the record keeps its DataField, since the handler reacts to
    // a choice by the user and not to setCurrentIndex.
    cbDataField->setCurrentIndex(cbDataField->findText(o.DataField, Qt::MatchFixedString));
    lMask->setVisible(field || expression);
    eMask->setVisible(field || expression);
    sbMask->setVisible(field || expression);
    eMask->setText(o.Mask);
    cbResetAfterPrint->setVisible(expression);
    setCheckedQuiet(cbResetAfterPrint, o.ResetAfterPrint);
    lData->setVisible(kind == vrrpot_sysdata);
    cbData->setVisible(kind == vrrpot_sysdata);
    cbData->setCurrentIndex(o.Data);
    lExpr->setVisible(expression);
    eExpr->setVisible(expression);
    sbExpr->setVisible(expression);
    eExpr->setText(o.Expression);
    m_refreshing = false;
    // The spins hold 1..1600: an object at 0 shows 1, and the spin's change moves it there.
    const int left = o.Left, top = o.Top, width = o.Width, height = o.Height;
    // The four values were copied beforehand because spinChanged alters the record during the
    // loop. Signals are blocked so that the comparison alone decides: a width of 1700 becomes 1600
    // in the spin, the two differ, and spinChanged writes 1600 to the record, while a value in
    // range leaves it untouched.
    for (auto [spin, value] :
        { std::pair { seLeft, left }, { seTop, top }, { seWidth, width }, { seHeight, height } }) {
        spin->blockSignals(true);
        spin->setValue(value);
        spin->blockSignals(false);
        if (spin->value() != value)
            spinChanged(spin, spin->value());
    }
}

void TF_BandEdit::positionWizard()
{
    if (!m_selected || !m_request.positions)
        return;
    const std::optional<TVRReportFieldPos> pos
        = TFWizPos::choose(m_context, *m_request.positions, this);
    if (!pos)
        return;
    withDetached([&pos](TVRReportInfoLabel &o) {
        o.Left = pos->Left;
        // With AutoSize left on, the refresh after this edit would replace the chosen width by the
        // one the text needs.
        o.AutoSize = false;
        o.Width = pos->Width;
    });
    showSelected();
}

void TF_BandEdit::labelWizard()
{
    QStringList names;
    if (m_context.dataset) {
        for (int i = 0; i < m_context.dataset->fieldCount(); ++i) {
            if (m_context.dataset->field(i).visible)
                names << m_context.dataset->field(i).def.name;
        }
    }
    const std::optional<QStringList> chosen = TFWizLab::choose(m_context, names, this);
    if (!chosen)
        return;
    // Stacks the chosen fields in one column, two pixels apart. The height is read after
    // putOnCanvas because the view's refresh sets it for an object with AutoSize. With heights of
    // 17, the tops are 4, 23 and 42.
    int y = 4;
    for (const QString &name : *chosen) {
        std::unique_ptr<TVRReportInfoLabel> object = TVRReportInfoLabel::create(vrrpot_dbtext);
        object->Left = 4;
        object->Top = y;
        object->DataField = name;
        object->Caption = name;
        TVRReportInfoLabel &added = m_request.band->Objects.append(std::move(object));
        putOnCanvas(added);
        y += added.Height + 2;
    }
}

void TF_BandEdit::connectPanel()
{
    connect(Canvas, &TBandCanvas::dropped, this,
        [this](int tag, const QPoint &at) { addObject(tag, at); });
    connect(Canvas, &TBandCanvas::bareClicked, this, [this] { select(nullptr); });
    // The handle moves or sizes the view, and the record follows through takeGeometry. The touched
    // signal below then brings the outline and the panel's numbers up to date.
    connect(StretchHandle1, &TStretchHandle::boundsChanged, this, [this] {
        if (m_selected)
            m_selected->takeGeometry();
    });
    connect(StretchHandle1, &TStretchHandle::touched, this, [this] {
        Canvas->outline = StretchHandle1->outline();
        Canvas->update();
        showSelected();
    });
    for (QSpinBox *spin : { seLeft, seTop, seWidth, seHeight })
        connect(spin, &QSpinBox::valueChanged, this,
            [this, spin](int value) { spinChanged(spin, value); });
    // textEdited fires for typing but not for setText, so filling the panel does not come back
    // here as an edit.
    connect(eCaption, &QLineEdit::textEdited, this, [this](const QString &text) {
        withDetached([&text](TVRReportInfoLabel &o) { o.Caption = text; });
        eCaption->setFocus();
        eCaption->end(false);
    });
    connect(rgAlignment, &QComboBox::activated, this, [this](int index) {
        withDetached([index](TVRReportInfoLabel &o) { o.Alignment = index; });
    });
    // One helper serves all the flags by way of a pointer to member. clicked is not emitted by
    // setChecked, so only the user's clicks arrive. The inner lambda copies member, so it remains
    // valid after connectPanel has returned.
    auto flag = [this](QCheckBox *box, bool TVRReportInfoLabel::*member) {
        connect(box, &QCheckBox::clicked, this, [this, member](bool on) {
            withDetached([member, on](TVRReportInfoLabel &o) { o.*member = on; });
        });
    };
    flag(cbAlignToBand, &TVRReportInfoLabel::AlignToband);
    flag(cbAutoStretch, &TVRReportInfoLabel::AutoStretch);
    flag(cbResetAfterPrint, &TVRReportInfoLabel::ResetAfterPrint);
    flag(cbAutoSize, &TVRReportInfoLabel::AutoSize);
    flag(cbTransparent, &TVRReportInfoLabel::Transparent);
    flag(cbFrameTop, &TVRReportInfoLabel::FrameTop);
    flag(cbFrameLeft, &TVRReportInfoLabel::FrameLeft);
    flag(cbFrameRight, &TVRReportInfoLabel::FrameRight);
    flag(cbFrameBottom, &TVRReportInfoLabel::FrameBottom);
    // The selection is tested before the chooser opens, because the object's present colour is its
    // starting value. An empty answer leaves the object as it was; font and frame colour work the
    // same way.
    connect(sbColor, &QToolButton::clicked, this, [this] {
        if (!m_selected)
            return;
        if (const auto c = m_context.prompt->chooseColor(m_selected->object().Color))
            withDetached([&c](TVRReportInfoLabel &o) { o.Color = *c; });
    });
    connect(sbFont, &QToolButton::clicked, this, [this] {
        if (!m_selected)
            return;
        if (const auto f = m_context.prompt->chooseFont(m_selected->object().Font))
            withDetached([&f](TVRReportInfoLabel &o) { o.Font = *f; });
    });
    connect(sbFrameColor, &QToolButton::clicked, this, [this] {
        if (!m_selected)
            return;
        if (const auto c = m_context.prompt->chooseColor(m_selected->object().FrameColor))
            withDetached([&c](TVRReportInfoLabel &o) { o.FrameColor = *c; });
    });
    // Choosing a field also replaces the caption with the field's name, so the panel is filled
    // again to show it in eCaption.
    connect(cbDataField, &QComboBox::textActivated, this, [this](const QString &name) {
        if (name.isEmpty())
            return;
        withDetached([&name](TVRReportInfoLabel &o) {
            o.DataField = name;
            o.Caption = name;
        });
        showSelected();
    });
    // Writes to the record directly, without withDetached, because the view does not draw the
    // mask. textChanged is used so that a text set by the program arrives too: the sample chosen
    // through sbMask is stored by way of this handler.
    connect(eMask, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_selected && !m_refreshing)
            m_selected->object().Mask = text;
    });
    connect(sbMask, &QToolButton::clicked, this, [this] {
        if (!m_selected)
            return;
        if (const auto sample = TFhelpMask::chooseSample(m_context, this))
            eMask->setText(*sample);
    });
    connect(cbData, &QComboBox::activated, this, [this](int index) {
        if (m_selected)
            m_selected->object().Data = index;
    });
    connect(eExpr, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_selected && !m_refreshing)
            m_selected->object().Expression = text;
    });
    connect(sbExpr, &QToolButton::clicked, this, [this] {
        if (!m_selected)
            return;
        const TVRReportInfoLabel &o = m_selected->object();
        // The edited expression goes into the line edit, whose textChanged handler stores it in
        // the record; an empty answer changes nothing.
        if (const auto text = TVRR_QRExprBuilder::editExpression(
                m_context, o.Caption + QStringLiteral(" Expression"), o.Expression, this))
            eExpr->setText(*text);
    });
    connect(bDelete, &QPushButton::clicked, this, &TF_BandEdit::deleteSelected);
    connect(Delete1, &QAction::triggered, this, &TF_BandEdit::deleteSelected);
    connect(PositionWizard1, &QAction::triggered, this, &TF_BandEdit::positionWizard);
    connect(sbLabelWizard, &QToolButton::clicked, this, &TF_BandEdit::labelWizard);

    // Band colour and frame act on the canvas's working copy, so a repaint is enough to show them.
    connect(sbBandColor, &QToolButton::clicked, this, [this] {
        if (const auto c = m_context.prompt->chooseColor(Canvas->bandColor)) {
            Canvas->bandColor = *c;
            Canvas->update();
        }
    });
    const std::pair<QCheckBox *, bool TBandCanvas::*> sides[] = {
        { cbBandTop, &TBandCanvas::frameTop },
        { cbBandLeft, &TBandCanvas::frameLeft },
        { cbBandRight, &TBandCanvas::frameRight },
        { cbBandBottom, &TBandCanvas::frameBottom },
    };
    for (const auto &[box, side] : sides)
        connect(box, &QCheckBox::clicked, this, [this, side](bool on) {
            Canvas->*side = on;
            Canvas->update();
        });
    connect(sbBandFrameColor, &QToolButton::clicked, this, [this] {
        if (const auto c = m_context.prompt->chooseColor(Canvas->frameColor)) {
            Canvas->frameColor = *c;
            Canvas->update();
        }
    });
    // Reached by the user's changes but not by the loading in setPixelsPerInch, which blocks the
    // spin's signals.
    connect(seBandHeight, &QSpinBox::valueChanged, this, [this](int h) {
        Canvas->bandHeight = h;
        Canvas->update();
    });
}
