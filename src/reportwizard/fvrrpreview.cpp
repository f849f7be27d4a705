/*
 * Shows a report page by page and sends the whole of it to a printer or a PDF file. showPage turns
 * a page number into a picture: it asks m_pages for the page, hands it to the view and then brings
 * the bar up to date. The zoom methods set m_zoom and redraw through refreshView. Printing and PDF
 * output start from the report itself, not from the pages on screen, and poll a progress object
 * for Cancel. A cancelled output comes back as a VrError with the aborted message, which is not
 * shown as an error.
 */
#include "fvrrpreview.h"

#include "base/error.h"
#include "base/prompt.h"
#include "report/qrreport.h"
#include "report/reportoutput.h"
#include "report/reportpages.h"
#include "report/reportpainter.h"
#include "report/reportprinter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Zoom choices; the two fits come first and are computed from the window's size.
constexpr int kFitPage = -1;
// The fits are negative so that they cannot be mistaken for a percentage when both are stored as
// item data.
constexpr int kFitWidth = -2;
// The order here is the order in the combo box. Keep 100 in the list, because buildLayout looks it
// up for the first selection.
const int kZoomSteps[] = { kFitPage, kFitWidth, 25, 50, 75, 100, 125, 150, 200, 300 };

QToolButton *barButton(
    QWidget *parent, const char *name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

// Pixels a point on a screen of this resolution.
double pixelsPerPoint(const QWidget *w)
{
    // A point is 1/72 inch, so at 96 dots per inch the result is 96 / 72 = 1.33 pixels.
    return w->logicalDpiX() / 72.0;
}

// The progress of a long print or PDF: a window with the page number and Cancel, shown only
// once the output has taken half a second; the window's events go on between pages.
class OutputProgress
{
public:
    // Minimum and maximum are both 0, which makes the dialog a busy indicator: no total page count
    // is needed.
    OutputProgress(QWidget *parent, const QString &title)
        : m_dialog(QString(), QStringLiteral("Cancel"), 0, 0, parent)
    {
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(0);
        m_dialog.setAutoReset(false);
        m_dialog.hide();
        // The clock runs from construction, so a slow first page counts too: if it takes 700 ms,
        // the dialog appears at the first callback.
        m_clock.start();
    }
    ReportOutput::Progress callback()
    {
        // The function captures this object, so it must not be called after the OutputProgress is
        // gone. Both users keep the object as a local variable for the length of the output.
        return [this](int page) {
            if (!m_dialog.isVisible() && m_clock.elapsed() > 500)
                m_dialog.show();
            if (m_dialog.isVisible())
                m_dialog.setLabelText(QStringLiteral("Page %1").arg(page));
            // Output runs inside one call on the window's thread, so without this no click on
            // Cancel would be delivered. It comes before the test below so that a click counts at
            // this very page.
            QCoreApplication::processEvents();
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_clock;
};

} // namespace

TReportPageView::TReportPageView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PageView"));
    // Tells Qt not to erase the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Both pointers are borrowed and must stay valid until the next call, since painting happens
// later. The zoom is a factor, with 1.0 for 100 %.
void TReportPageView::setPage(const TReportPages *pages, const TReportPage *page, double zoom)
{
    m_pages = pages;
    m_page = page;
    m_zoom = zoom;
    // Has to follow the assignments, because sizeHint reads them. The scroll area takes its scroll
    // range from this size. The update below is still needed, as a page of equal size causes no
    // resize and so no repaint.
    resize(sizeHint());
    update();
}

QSize TReportPageView::sizeHint() const
{
    if (!m_pages)
        return QSize(100, 100);
    // A page of 595 by 842 points at zoom 1.0 and 96 dots per inch gives 793.3 by 1122.7, rounded
    // up to 794 by 1123 pixels so that no edge is cut off.
    const QSizeF points = m_pages->pageSize();
    const double scale = m_zoom * pixelsPerPoint(this);
    return QSize(qCeil(points.width() * scale), qCeil(points.height() * scale));
}

void TReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_pages || !m_page)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = m_zoom * pixelsPerPoint(this);
    // The same scale as in sizeHint, so the page fills the widget while paintPage goes on drawing
    // in points.
    painter.scale(scale, scale);
    ReportPainter::paintPage(painter, *m_page, m_pages->fonts());
}

// The report and the prompt are kept as references and must outlive the window. runDialog starts
// as a plain exec and can be replaced to answer a dialog without showing it.
TF_VRRPreview::TF_VRRPreview(TQuickRep &report, TPrompt &prompt, QWidget *parent)
    : QDialog(parent)
    , runDialog([](QDialog &d) { return d.exec(); })
    , m_report(report)
    , m_prompt(prompt)
    , m_pages(std::make_unique<TReportPages>(report))
{
    setObjectName(QStringLiteral("F_VRRPreview"));
    setWindowTitle(QStringLiteral("Print preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(800, 700);
    // Must come before showPage, which uses the view, the scroll area and the bar.
    buildLayout();
    registerLanguage(this);
    showPage(1);
}

// Defined here because the unique_ptr needs the complete TReportPages type to delete it.
TF_VRRPreview::~TF_VRRPreview() = default;

void TF_VRRPreview::buildLayout()
{
    sbFirst
        = barButton(this, "sbFirst", QStringLiteral("First page"), QStyle::SP_MediaSkipBackward);
    sbPrior
        = barButton(this, "sbPrior", QStringLiteral("Previous page"), QStyle::SP_MediaSeekBackward);
    sePage = new QSpinBox(this);
    sePage->setObjectName(QStringLiteral("sePage"));
    sePage->setToolTip(QStringLiteral("Page"));
    sePage->setMinimum(1);
    sePage->setMaximum(1);
    // Without this, typing 12 would first report 1 and jump to that page before the 2 is entered.
    sePage->setKeyboardTracking(false);
    lPages = new QLabel(this);
    lPages->setObjectName(QStringLiteral("lPages"));
    sbNext = barButton(this, "sbNext", QStringLiteral("Next page"), QStyle::SP_MediaSeekForward);
    sbLast = barButton(this, "sbLast", QStringLiteral("Last page"), QStyle::SP_MediaSkipForward);
    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->setToolTip(QStringLiteral("Zoom"));
    for (int step : kZoomSteps) {
        if (step == kFitPage)
            cbZoom->addItem(QStringLiteral("Whole page"), step);
        else if (step == kFitWidth)
            cbZoom->addItem(QStringLiteral("Page width"), step);
        else
            cbZoom->addItem(QStringLiteral("%1 %").arg(step), step);
    }
    cbZoom->setCurrentIndex(cbZoom->findData(100));
    sbPrint
        = barButton(this, "sbPrint", QStringLiteral("Print report"), QStyle::SP_DialogYesButton);
    sbPrint->setText(QStringLiteral("P&rint"));
    sbPrint->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sbSavePdf = barButton(this, "sbSavePdf", QStringLiteral("Save the report as a PDF file"),
        QStyle::SP_DialogSaveButton);
    sbSavePdf->setText(QStringLiteral("Save as PDF"));
    sbSavePdf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sbClose = barButton(
        this, "sbClose", QStringLiteral("Close the preview"), QStyle::SP_DialogCloseButton);
    sbClose->setText(QStringLiteral("&Close"));
    sbClose->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto *bar = new QHBoxLayout;
    bar->addWidget(sbFirst);
    bar->addWidget(sbPrior);
    bar->addWidget(sePage);
    bar->addWidget(lPages);
    bar->addWidget(sbNext);
    bar->addWidget(sbLast);
    bar->addSpacing(12);
    bar->addWidget(cbZoom);
    bar->addStretch();
    bar->addWidget(sbPrint);
    bar->addWidget(sbSavePdf);
    bar->addWidget(sbClose);

    PageView = new TReportPageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbPages"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The scroll area takes ownership of the view, which was created without a parent.
    m_scroll->setWidget(PageView);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(sbFirst, &QToolButton::clicked, this, &TF_VRRPreview::firstPage);
    connect(sbPrior, &QToolButton::clicked, this, &TF_VRRPreview::priorPage);
    connect(sbNext, &QToolButton::clicked, this, &TF_VRRPreview::nextPage);
    connect(sbLast, &QToolButton::clicked, this, &TF_VRRPreview::lastPage);
    connect(sePage, &QSpinBox::valueChanged, this, [this](int n) {
        if (n != m_current)
            showPage(n);
    });
    // The activated signal comes from the user's choice alone, so the setCurrentIndex in
    // setZoomPercent does not lead back into zoomChosen.
    connect(cbZoom, &QComboBox::activated, this, &TF_VRRPreview::zoomChosen);
    connect(sbPrint, &QToolButton::clicked, this, [this] { print(); });
    connect(sbSavePdf, &QToolButton::clicked, this, [this] { saveAsPdf(); });
    connect(sbClose, &QToolButton::clicked, this, &QDialog::accept);
}

int TF_VRRPreview::knownPages() const
{
    return m_pages->knownPages();
}

bool TF_VRRPreview::complete() const
{
    return m_pages->complete();
}

bool TF_VRRPreview::showPage(int number)
{
    if (number < 1)
        return false;
    // A null result means there is no such page; the current number, the view and the bar then
    // stay as they were.
    const TReportPage *page = m_pages->page(number);
    if (!page)
        return false;
    m_current = number;
    PageView->setPage(m_pages.get(), page, m_zoom);
    // A new page starts at its top, while the horizontal position is kept for zoomed pages.
    m_scroll->verticalScrollBar()->setValue(0);
    updateBar();
    return true;
}

void TF_VRRPreview::lastPage()
{
    // An empty report gives 0 here, which showPage turns away.
    showPage(m_pages->pageCount());
}

void TF_VRRPreview::updateBar()
{
    // With 3 pages known and more possible, the box allows 4, the label reads "of 3+" and Next
    // stays enabled on page 3. Once the layout is complete, the limit is 3, the label "of 3" and
    // Next goes off there.
    const int known = m_pages->knownPages();
    const bool complete = m_pages->complete();
    // Until the layout reaches the end, one page more than known can be asked for.
    sePage->blockSignals(true);
    // The maximum is set before the value, because a spin box clamps the value to its range.
    // Signals are blocked around both, since either can change the value and would call showPage
    // again.
    sePage->setMaximum(complete ? qMax(1, known) : known + 1);
    sePage->setValue(m_current);
    sePage->blockSignals(false);
    lPages->setText(
        complete ? QStringLiteral("of %1").arg(known) : QStringLiteral("of %1+").arg(known));
    sbFirst->setEnabled(m_current > 1);
    sbPrior->setEnabled(m_current > 1);
    const bool more = !complete || m_current < known;
    sbNext->setEnabled(more);
    sbLast->setEnabled(more);
}

void TF_VRRPreview::refreshView()
{
    // Redraws at the present zoom without moving the scroll bar; with no page shown yet there is
    // nothing to do.
    if (m_current > 0)
        PageView->setPage(m_pages.get(), m_pages->page(m_current), m_zoom);
}

void TF_VRRPreview::setZoomPercent(int percent)
{
    // Going down 25 from 25 % asks for 0 and ends at 10 %.
    m_zoom = qBound(10, percent, 800) / 100.0;
    const int index = cbZoom->findData(percent);
    if (index >= 0)
        cbZoom->setCurrentIndex(index);
    refreshView();
}

int TF_VRRPreview::zoomPercent() const
{
    // A fit can leave an uneven factor: 0.973 is reported as 97, and the plus key goes on from
    // there to 122 %.
    return qRound(m_zoom * 100);
}

void TF_VRRPreview::fitWidth()
{
    const double pageWidth = m_pages->pageSize().width() * pixelsPerPoint(this);
    const int room = m_scroll->viewport()->width() - 8;
    // With a viewport 780 pixels wide, room is 772; a page 793.3 pixels wide at full size then
    // gets 772 / 793.3 = 0.973. Without a usable size the old zoom stays.
    if (pageWidth > 0 && room > 0)
        m_zoom = room / pageWidth;
    refreshView();
}

void TF_VRRPreview::fitPage()
{
    const QSizeF size = m_pages->pageSize() * pixelsPerPoint(this);
    const QSize room = m_scroll->viewport()->size() - QSize(8, 8);
    // The smaller ratio wins so that both sides fit: room of 772 by 592 for a page of 793.3 by
    // 1122.7 gives 0.973 and 0.527, and 0.527 is used.
    if (!size.isEmpty() && !room.isEmpty())
        m_zoom = qMin(room.width() / size.width(), room.height() / size.height());
    refreshView();
}

void TF_VRRPreview::zoomChosen(int index)
{
    const int step = cbZoom->itemData(index).toInt();
    // The fits have to be sorted out first, or setZoomPercent would clamp their negative codes to
    // 10 %.
    if (step == kFitPage)
        fitPage();
    else if (step == kFitWidth)
        fitWidth();
    else
        setZoomPercent(step);
}

void TF_VRRPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        priorPage();
        return;
    case Qt::Key_Home:
        // Home and End without Ctrl leave the switch and reach the base class.
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    case Qt::Key_Plus:
        setZoomPercent(zoomPercent() + 25);
        return;
    case Qt::Key_Minus:
        setZoomPercent(zoomPercent() - 25);
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

int TF_VRRPreview::print()
{
    try {
        // Returns 0 both when the print dialog is dismissed and when output fails. Exceptions
        // other than VrError pass through to the caller.
        return printReport(m_report, this, runDialog);
    } catch (const VrError &e) {
        if (e.message() != ReportOutput::abortedMessage()) // the user's own Cancel
            m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        return 0;
    }
}

bool TF_VRRPreview::saveAsPdf()
{
    TPrompt::FileRequest request;
    request.caption = QStringLiteral("Save the report as PDF");
    request.filters = { QStringLiteral("PDF files (*.pdf)") };
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = m_prompt.saveFileName(request);
    // An empty path means that no file was chosen, so nothing is written.
    if (path.isEmpty())
        return false;
    try {
        // Lives inside the try block, so its dialog is already destroyed when the handler below
        // shows a message.
        OutputProgress progress(this, QStringLiteral("Save as PDF"));
        ReportOutput::writePdf(m_report, path, {}, progress.callback());
    } catch (const VrError &e) {
        if (e.message() != ReportOutput::abortedMessage())
            m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        return false;
    }
    return true;
}

void preparePrinter(QPrinter &printer, const TQuickRep &report)
{
    // Without any installed printer the output becomes a PDF file, report.pdf in the home folder
    // unless a file name is already set.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (printer.outputFileName().isEmpty())
            printer.setOutputFileName(QDir::home().filePath(QStringLiteral("report.pdf")));
    }
    const bool landscape = report.Page.Orientation == TQROrientation::Landscape;
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int printReport(TQuickRep &report, QWidget *parent, const TDialogRunner &run)
{
    QPrinter printer(QPrinter::HighResolution);
    // Done before the dialog is created, so the dialog opens with the report's orientation.
    preparePrinter(printer, report);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // The whole report is printed, so the dialog offers no page range.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // An empty runner falls back to exec.
    if ((run ? run(dialog) : dialog.exec()) != QDialog::Accepted)
        return 0;
    // Created after the dialog has closed, so the time the user spends there does not count
    // towards the half second.
    OutputProgress progress(parent, QStringLiteral("Printing"));
    return ReportPrinter::print(report, printer, progress.callback());
}
