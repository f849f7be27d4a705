/*
 * Builds and runs the report wizard window: one page for the column list with its field, group and
 * option tabs, one for labels and one for page and printer settings. The build functions create
 * the widgets, the connect functions write user input straight into m_def, and the refresh
 * functions copy m_def back into the widgets. Because both directions meet in the same widgets,
 * refreshes block signals or set m_refreshing so that filling a widget is not taken for an edit.
 * Preview and print generate a new report from m_def on each run, as a list or as labels depending
 * on the open page.
 */
#include "fvrreport.h"

#include "base/prompt.h"
#include "fbandedit.h"
#include "fsmalldialogs.h"
#include "fvrrpreview.h"
#include "previewgrid.h"
#include "report/papersizes.h"
#include "report/reportdataset.h"
#include "report/reportdefinition.h"
#include "report/reportfile.h"
#include "report/reportoutput.h"
#include "support/langserver.h"
#include "ui/qtlook.h"
#include "wizardrules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the widget it was given, so creation and naming fit in one expression. The names are
// read back: connectGroups finds the groups tab by its object name "tsGroups".
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QToolButton *button(
    QWidget *parent, const char *name, const QString &text, const QString &hint = {})
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// Only the four frame side buttons are checkable. They listen to toggled, so code that sets their
// state must keep signals blocked or raise m_refreshing.
QToolButton *toggle(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    QToolButton *b = button(parent, name, text, hint);
    b->setCheckable(true);
    return b;
}

QPushButton *push(QWidget *parent, const char *name, const QString &text)
{
    auto *b = named(new QPushButton(text, parent), name);
    return b;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    return named(new QCheckBox(text, parent), name);
}

QLineEdit *edit(QWidget *parent, const char *name, const QString &hint = {})
{
    auto *e = named(new QLineEdit(parent), name);
    e->setToolTip(hint);
    return e;
}

// The report file dialogs' filter.
const QString kVrrFilter = QStringLiteral("VR Report files (*.VRR)");

// Changes a button without emitting toggled, so showing a stored value does not write it back. The
// previous block state is restored instead of plain false, which keeps an outer block in force.
void setChecked(QAbstractButton *b, bool on)
{
    const bool blocked = b->blockSignals(true);
    b->setChecked(on);
    b->blockSignals(blocked);
}

// The same for line edits. A plain e->setText would emit textChanged, which eMask listens to.
void setText(QLineEdit *e, const QString &text)
{
    const bool blocked = e->blockSignals(true);
    e->setText(text);
    e->blockSignals(blocked);
}

} // namespace

// Needs the explicit hide: a child widget that was never hidden appears together with its parent,
// and this one is created as a child of the wizard.
TF_VRRPrint::TF_VRRPrint(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("F_VRRPrint"));
    setWindowTitle(QStringLiteral("F_VRRPrint"));
    resize(610, 353);
    hide();
}

// The order of steps matters. All pages exist before any connect call, because handlers reach
// across pages, such as the label handlers that set seColumns on the printer page. The connections
// come after the ranges are set, so the value a spin box takes from its new range never reaches
// m_def. The combo texts are filled before refreshAll selects an entry in them.
TF_VRReport::TF_VRReport(TVRReportDefinition &def, const TWizardContext &context, QWidget *parent)
    : QDialog(parent)
    , m_def(def)
    , m_context(context)
    , m_print(new TF_VRRPrint(this))
{
    setObjectName(QStringLiteral("F_VRReport"));
    setWindowTitle(QStringLiteral("VRH Report Wizard"));
    resize(600, 400);
    // A context that comes without a dataset takes the one of the definition, so dialogs opened
    // with m_context work on the same fields.
    if (!m_context.dataset)
        m_context.dataset = def.dataset();
    // Band editing and preview go through these two callables: openBand and editLabel call
    // editBand, and preview() calls previewReport.
    editBand = [this](const TBandEditRequest &r) { openDefaultBandEditor(r); };
    previewReport = [this](TQuickRep &report) {
        TF_VRRPreview preview(report, *m_context.prompt, this);
        // Hands the context's own dialog runner to the preview when there is one, so dialogs
        // opened from there run the same way as here.
        if (m_context.run)
            preview.runDialog = m_context.run;
        m_context.exec(preview);
    };

    auto *layout = new QVBoxLayout(this);
    PageControl1 = named(new QStackedWidget(this), "PageControl1");
    // showPage and currentPage cast between Page and the stack index, so pages must be added in
    // the order of the Page values.
    PageControl1->addWidget(buildListPage());
    PageControl1->addWidget(buildLabelsPage());
    PageControl1->addWidget(buildPrinterPage());
    layout->addWidget(PageControl1, 1);
    layout->addWidget(buildBar());

    connectFields();
    connectGroups();
    connectOptions();
    connectLabels();
    connectPrinter();

    m_lang = registerLanguage(this);
    // Adds the wizard's choice texts as id=text lines to the captions already there;
    // applyLanguageChoices looks them up by id.
    m_lang->setCaptions(m_lang->Captions()
        << QStringLiteral("alLeft=Left") << QStringLiteral("alRight=Right")
        << QStringLiteral("alCenter=Center") << QStringLiteral("gctField=Field")
        << QStringLiteral("gctExpression=Expression"));
    applyLanguageChoices();

    refreshAll();
    showPage(Page::List);
    // Comes last, so the window opens with the grid alone and sbEditRep enabled to bring up the
    // edit tabs.
    showEditPages(false);
}

TF_VRReport::~TF_VRReport() = default;

// Fills the two combo boxes with texts in the current language. Clearing them loses the current
// choice, so the field and group panels have to be refreshed afterwards; the constructor does that
// through refreshAll.
void TF_VRReport::applyLanguageChoices()
{
    // Finds the first line that starts with the id and an equals sign, in any letter case, and
    // returns the rest. For alLeft the prefix is "alLeft=", 7 characters, so "alLeft=Left" gives
    // "Left". An id without a line is shown as it is.
    auto caption = [this](const QString &id) {
        const QString prefix = id + u'=';
        for (const QString &line : m_lang->Captions()) {
            if (line.startsWith(prefix, Qt::CaseInsensitive))
                return line.mid(prefix.size());
        }
        return id;
    };
    rgAlignment->clear();
    // The order is part of the data: the combo index goes unchanged to m_def.setAlignment and
    // comes back from ReportDataset::alignmentOf, so left, right and center must stay 0, 1 and 2.
    rgAlignment->addItems({ caption(QStringLiteral("alLeft")), caption(QStringLiteral("alRight")),
        caption(QStringLiteral("alCenter")) });
    rgGroupType->clear();
    // Index 0 means a field group and 1 an expression group; groupTypeChosen and refreshGroupPanel
    // rely on it.
    rgGroupType->addItems(
        { caption(QStringLiteral("gctField")), caption(QStringLiteral("gctExpression")) });
}

// ---- building ---------------------------------------------------------------------------------

QWidget *TF_VRReport::buildBar()
{
    auto *bar = named(new QWidget(this), "Panel1");
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    sbPreview
        = button(bar, "sbPreview", QStringLiteral("&Preview"), QStringLiteral("Preview report"));
    sbPrint = button(bar, "sbPrint", QStringLiteral("P&rint"), QStringLiteral("Print report"));
    sbReport = button(bar, "sbReport", QStringLiteral("Report"));
    sbEditRep = button(bar, "sbEditRep", QStringLiteral("Edit Rep."));
    sbLabels = button(bar, "sbLabels", QStringLiteral("Labels"));
    sbPrinter
        = button(bar, "sbPrinter", QStringLiteral("Printer"), QStringLiteral("Printer setup"));
    sbOpen = button(bar, "sbOpen", QString(), QStringLiteral("Open a report design"));
    sbOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    sbSave = button(bar, "sbSave", QString(), QStringLiteral("Save report design"));
    sbSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    sbExit = button(bar, "sbExit", QString(), QStringLiteral("Exit"));
    sbExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QToolButton *b :
        { sbPreview, sbPrint, sbReport, sbEditRep, sbLabels, sbPrinter, sbOpen, sbSave, sbExit })
        h->addWidget(b);
    // Index 6 lies between sbPrinter and sbOpen, the six buttons before it having indexes 0 to 5.
    // The stretch pushes open, save and exit to the right end. Adding a button before it means
    // raising this number.
    h->insertStretch(6);
    sbReport->setEnabled(false);

    connect(sbPreview, &QToolButton::clicked, this, &TF_VRReport::preview);
    connect(sbPrint, &QToolButton::clicked, this, [this] { print(); });
    connect(sbReport, &QToolButton::clicked, this, [this] { showPage(Page::List); });
    connect(sbLabels, &QToolButton::clicked, this, [this] { showPage(Page::Labels); });
    connect(sbPrinter, &QToolButton::clicked, this, [this] { showPage(Page::Printer); });
    connect(sbEditRep, &QToolButton::clicked, this, [this] { showEditPages(true); });
    connect(sbOpen, &QToolButton::clicked, this, [this] { openReport(); });
    connect(sbSave, &QToolButton::clicked, this, [this] { saveReport(); });
    // Exit accepts the dialog, as Escape does in keyPressEvent. Edits are already in m_def by
    // then, so nothing is left to apply or undo.
    connect(sbExit, &QToolButton::clicked, this, &QDialog::accept);
    return bar;
}

QWidget *TF_VRReport::buildListPage()
{
    // Created without a parent; the stacked widget takes ownership when the constructor adds the
    // page.
    auto *page = named(new QWidget, "tsList");
    auto *v = new QVBoxLayout(page);
    DBGrid1 = named(new QTableView(page), "DBGrid1");
    // The model must exist before the delegate, which takes a reference to it, and before
    // connectFields, whose handlers use m_grid.
    m_grid = new TPreviewGridModel(m_def, this);
    DBGrid1->setModel(m_grid);
    DBGrid1->setItemDelegate(new TPreviewGridDelegate(m_def, *m_grid, this));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    v->addWidget(DBGrid1, 1);
    PageControl2 = named(new QTabWidget(page), "PageControl2");
    PageControl2->addTab(buildFieldsPage(), QStringLiteral("Fields"));
    PageControl2->addTab(buildGroupsPage(), QStringLiteral("Groups"));
    PageControl2->addTab(buildOptionsPage(), QStringLiteral("Options"));
    v->addWidget(PageControl2);
    // Double-clicking a cell selects that column's field in lbFields. The panel is refreshed
    // explicitly because selecting the entry that is already current emits no currentItemChanged.
    // A field missing from the list leaves the panel alone.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (selectField(m_grid->fieldAt(index.column())))
            refreshFieldPanel();
    });
    return page;
}

QWidget *TF_VRReport::buildFieldsPage()
{
    auto *page = named(new TTabSheet, "tsFields");
    auto *grid = new QGridLayout(page);
    lbFields = named(new QListWidget(page), "lbFields");
    // Sorted by the shown text, so a row number says nothing about the position in m_def. The
    // field name is kept in each item's UserRole data, and lookups go by that.
    lbFields->setSortingEnabled(true);
    grid->addWidget(lbFields, 0, 0, 5, 1);

    auto *frames = new QHBoxLayout;
    sbFrameLeft = toggle(page, "sbFrameLeft", QStringLiteral("L"), QStringLiteral("Left frame"));
    sbFrameRight = toggle(page, "sbFrameRight", QStringLiteral("R"), QStringLiteral("Right frame"));
    sbFrameTop = toggle(page, "sbFrameTop", QStringLiteral("T"), QStringLiteral("Top frame"));
    sbFrameBottom
        = toggle(page, "sbFrameBottom", QStringLiteral("B"), QStringLiteral("Bottom frame"));
    sbFrameAll = button(page, "sbFrameAll", QStringLiteral("All"), QStringLiteral("Invert frame"));
    sbFrameNone = button(page, "sbFrameNone", QStringLiteral("None"));
    sbFrameColor = button(page, "sbFrameColor", QStringLiteral("Frame color"));
    for (QToolButton *b : { sbFrameLeft, sbFrameRight, sbFrameTop, sbFrameBottom, sbFrameAll,
             sbFrameNone, sbFrameColor })
        frames->addWidget(b);
    frames->addStretch();
    grid->addLayout(frames, 0, 1, 1, 4);

    auto *looks = new QHBoxLayout;
    sbTitleFont
        = button(page, "sbTitleFont", QStringLiteral("Title font"), QStringLiteral("Title font"));
    sbTitleColor = button(page, "sbTitleColor", QStringLiteral("Title background"),
        QStringLiteral("Title background"));
    sbTitleAll = button(page, "sbTitleAll", QStringLiteral("All"),
        QStringLiteral("Apply font to all or background if shift clicked"));
    sbFieldFont
        = button(page, "sbFieldFont", QStringLiteral("Field font"), QStringLiteral("Field font"));
    sbFieldColor = button(page, "sbFieldColor", QStringLiteral("Field background"),
        QStringLiteral("Field background color"));
    sbFieldAll = button(page, "sbFieldAll", QStringLiteral("All"),
        QStringLiteral("Apply font to all or background if shift clicked"));
    for (QToolButton *b :
        { sbTitleFont, sbTitleColor, sbTitleAll, sbFieldFont, sbFieldColor, sbFieldAll })
        looks->addWidget(b);
    looks->addStretch();
    grid->addLayout(looks, 1, 1, 1, 4);

    rgAlignment = named(new QComboBox(page), "rgAlignment");
    rgAlignment->setToolTip(QStringLiteral("Alignment"));
    eHeader = edit(page, "eHeader", QStringLiteral("Field title"));
    lMask = named(new QLabel(QStringLiteral("Mask:"), page), "lMask");
    eMask = edit(page, "eMask", QStringLiteral("Field mask"));
    sbMaskHelp = button(page, "sbMaskHelp", QStringLiteral("..."));
    cbVisible = check(page, "cbVisible", QStringLiteral("Visible"));
    cbVisible->setToolTip(QStringLiteral("is field visible"));
    grid->addWidget(named(new QLabel(QStringLiteral("Alignment"), page), "lAlignment"), 2, 1);
    grid->addWidget(rgAlignment, 2, 2);
    grid->addWidget(cbVisible, 2, 3);
    grid->addWidget(named(new QLabel(QStringLiteral("Header:"), page), "lHeader"), 3, 1);
    grid->addWidget(eHeader, 3, 2);
    auto *mask = new QHBoxLayout;
    mask->addWidget(lMask);
    mask->addWidget(eMask);
    mask->addWidget(sbMaskHelp);
    grid->addLayout(mask, 3, 3, 1, 2);

    auto *pos = new QHBoxLayout;
    sbMoveLeft
        = button(page, "sbMoveLeft", QStringLiteral("<"), QStringLiteral("move to the left"));
    sbMoveRight
        = button(page, "sbMoveRight", QStringLiteral(">"), QStringLiteral("move to the right"));
    lWidth = named(new QLabel(QStringLiteral("0"), page), "lWidth");
    tbWidth = named(new QSlider(Qt::Horizontal, page), "tbWidth");
    // The slider stops at 200 while a field may be wider. refreshFieldPanel explains how such a
    // width survives being shown.
    tbWidth->setRange(0, 200);
    tbWidth->setToolTip(QStringLiteral("Field display width"));
    sbHideEdit
        = button(page, "sbHideEdit", QStringLiteral("Hide"), QStringLiteral("Hide the edit pages"));
    pos->addWidget(named(new QLabel(QStringLiteral("Field position"), page), "lFieldPos"));
    pos->addWidget(sbMoveLeft);
    pos->addWidget(sbMoveRight);
    pos->addWidget(named(new QLabel(QStringLiteral("Width:"), page), "lWidthCaption"));
    pos->addWidget(lWidth);
    pos->addWidget(tbWidth, 1);
    pos->addWidget(sbHideEdit);
    grid->addLayout(pos, 4, 1, 1, 4);
    return page;
}

QWidget *TF_VRReport::buildGroupsPage()
{
    // lbGroups stays unsorted, unlike lbFields, because its row number is used directly as the
    // index into m_def.groups().
    auto *page = named(new TTabSheet, "tsGroups");
    auto *h = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    left->addWidget(named(new QLabel(QStringLiteral("Defined group(s)"), page), "lGroups"));
    lbGroups = named(new QListWidget(page), "lbGroups");
    left->addWidget(lbGroups);
    auto *buttons = new QHBoxLayout;
    sbAddGroup = button(page, "sbAddGroup", QStringLiteral("+"), QStringLiteral("Add a group"));
    sbDelGroup
        = button(page, "sbDelGroup", QStringLiteral("-"), QStringLiteral("Delete current group"));
    sbGroupUp = button(page, "sbGroupUp", QStringLiteral("Up"), QStringLiteral("move to the top"));
    sbGroupDown
        = button(page, "sbGroupDown", QStringLiteral("Down"), QStringLiteral("move to the bottom"));
    for (QToolButton *b : { sbAddGroup, sbDelGroup, sbGroupUp, sbGroupDown })
        buttons->addWidget(b);
    left->addLayout(buttons);
    h->addLayout(left);

    auto *box = named(new QGroupBox(QStringLiteral("Selected group"), page), "gbGroup");
    auto *form = new QFormLayout(box);
    eGroupName = edit(box, "eGroupName", QStringLiteral("Group name (optional)"));
    rgGroupType = named(new QComboBox(box), "rgGroupType");
    rgGroupType->setToolTip(QStringLiteral("Group condition type"));
    eGroupCond
        = edit(box, "eGroupCond", QStringLiteral("Group Field or Condition (break condition)"));
    // Read-only, so the condition changes only through sbGroupCond and the dialog that
    // editGroupCondition opens.
    eGroupCond->setReadOnly(true);
    sbGroupCond
        = button(box, "sbGroupCond", QStringLiteral("..."), QStringLiteral("Edit group condition"));
    cbHasFooter = check(box, "cbHasFooter", QStringLiteral("Has Footer"));
    cbForceNewPage = check(box, "cbForceNewPage", QStringLiteral("Force new page"));
    bEditHeader = push(box, "bEditHeader", QStringLiteral("Edit Header"));
    bEditFooter = push(box, "bEditFooter", QStringLiteral("Edit Footer"));
    form->addRow(QStringLiteral("Name:"), eGroupName);
    form->addRow(QStringLiteral("Group condition type"), rgGroupType);
    auto *cond = new QHBoxLayout;
    cond->addWidget(eGroupCond);
    cond->addWidget(sbGroupCond);
    form->addRow(QStringLiteral("Fld/Expr:"), cond);
    auto *flags = new QHBoxLayout;
    flags->addWidget(cbHasFooter);
    flags->addWidget(cbForceNewPage);
    form->addRow(flags);
    auto *bands = new QHBoxLayout;
    bands->addWidget(bEditHeader);
    bands->addWidget(bEditFooter);
    form->addRow(bands);
    h->addWidget(box, 1);
    return page;
}

QWidget *TF_VRReport::buildOptionsPage()
{
    auto *page = named(new TTabSheet, "tsOptions");
    auto *grid = new QGridLayout(page);
    cbTitle = check(page, "cbTitle", QStringLiteral("Title band"));
    cbSummary = check(page, "cbSummary", QStringLiteral("Summary band"));
    cbPageHeader = check(page, "cbPageHeader", QStringLiteral("Page header"));
    cbPageFooter = check(page, "cbPageFooter", QStringLiteral("Page footer"));
    bEditTitle = push(page, "bEditTitle", QStringLiteral("Edit band"));
    bEditSummary = push(page, "bEditSummary", QStringLiteral("Edit band"));
    bEditPageHeader = push(page, "bEditPageHeader", QStringLiteral("Edit band"));
    bEditPageFooter = push(page, "bEditPageFooter", QStringLiteral("Edit band"));
    int row = 0;
    // Pairs each band's check box with its edit button and gives each pair a grid row of its own,
    // from 0 to 3. The column header frame added below spans the same four rows.
    for (auto [box, edit] : { std::pair { cbTitle, bEditTitle }, { cbSummary, bEditSummary },
             { cbPageHeader, bEditPageHeader }, { cbPageFooter, bEditPageFooter } }) {
        grid->addWidget(box, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    cbFirstPageHeader = check(page, "cbFirstPageHeader", QStringLiteral("First page header"));
    cbLastPageFooter = check(page, "cbLastPageFooter", QStringLiteral("Last page footer"));
    grid->addWidget(cbFirstPageHeader, 0, 2);
    grid->addWidget(cbLastPageFooter, 1, 2);
    grid->addWidget(named(new QLabel(QStringLiteral("Report Title:"), page), "lReportTitle"), 2, 2);
    eReportTitle = edit(page, "eReportTitle", QStringLiteral("Report title"));
    grid->addWidget(eReportTitle, 3, 2);
    auto *frame = named(new QGroupBox(QStringLiteral("Column header Frame"), page), "gbColHdr");
    auto *fh = new QHBoxLayout(frame);
    cbColHdrTop = check(frame, "cbColHdrTop", QStringLiteral("Top"));
    cbColHdrBottom = check(frame, "cbColHdrBottom", QStringLiteral("Bottom"));
    cbColHdrLeft = check(frame, "cbColHdrLeft", QStringLiteral("Left"));
    cbColHdrRight = check(frame, "cbColHdrRight", QStringLiteral("Right"));
    sbColHdrColor = button(frame, "sbColHdrColor", QStringLiteral("Frame color"));
    for (QWidget *w : std::initializer_list<QWidget *> {
             cbColHdrTop, cbColHdrBottom, cbColHdrLeft, cbColHdrRight, sbColHdrColor })
        fh->addWidget(w);
    grid->addWidget(frame, 0, 3, 4, 1);
    return page;
}

QWidget *TF_VRReport::buildLabelsPage()
{
    auto *page = named(new QWidget, "tsLabels");
    auto *h = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    left->addWidget(named(new QLabel(QStringLiteral("Label type"), page), "lLabelType"));
    lbLabelType = named(new QListWidget(page), "lbLabelType");
    lbLabelType->setToolTip(QStringLiteral("Preset label types"));
    left->addWidget(lbLabelType);
    h->addLayout(left, 1);
    auto *form = new QFormLayout;
    eLabelWidth = edit(page, "eLabelWidth");
    eLabelHeight = edit(page, "eLabelHeight");
    lColumns = named(new QLabel(QStringLiteral("1"), page), "lColumns");
    form->addRow(QStringLiteral("Label Width:"), eLabelWidth);
    form->addRow(QStringLiteral("Label Height:"), eLabelHeight);
    form->addRow(QStringLiteral("Columns:"), lColumns);
    auto *margins = named(new QGroupBox(QStringLiteral("Margins"), page), "gbLabelMargins");
    auto *mf = new QFormLayout(margins);
    // The label margins are plain labels because they can't be edited here; showLabelValues
    // replaces the zeros with the texts in m_def.
    lLabTop = named(new QLabel(QStringLiteral("0,00"), margins), "lLabTop");
    lLabBottom = named(new QLabel(QStringLiteral("0,00"), margins), "lLabBottom");
    lLabLeft = named(new QLabel(QStringLiteral("0,00"), margins), "lLabLeft");
    lLabRight = named(new QLabel(QStringLiteral("0,00"), margins), "lLabRight");
    mf->addRow(QStringLiteral("Top"), lLabTop);
    mf->addRow(QStringLiteral("Bottom"), lLabBottom);
    mf->addRow(QStringLiteral("Left"), lLabLeft);
    mf->addRow(QStringLiteral("Right"), lLabRight);
    form->addRow(margins);
    bEditLabel = push(page, "bEditLabel", QStringLiteral("Edit Label"));
    form->addRow(bEditLabel);
    h->addLayout(form, 1);
    return page;
}

QWidget *TF_VRReport::buildPrinterPage()
{
    auto *page = named(new QWidget, "tsPrinter");
    auto *grid = new QGridLayout(page);
    auto *printer = named(new QGroupBox(QStringLiteral("Printer"), page), "gbPrinter");
    auto *ph = new QHBoxLayout(printer);
    ePrinter = edit(printer, "ePrinter");
    ePrinter->setReadOnly(true);
    sbPrinterSetup = button(printer, "sbPrinterSetup", QStringLiteral("..."));
    ph->addWidget(ePrinter);
    ph->addWidget(sbPrinterSetup);
    grid->addWidget(printer, 0, 0, 1, 2);

    auto *paper = named(new QGroupBox(QStringLiteral("Paper size"), page), "gbPaper");
    auto *pf = new QFormLayout(paper);
    cbPaperSize = named(new QComboBox(paper), "cbPaperSize");
    // The names are sorted, so refreshPrinter finds the current paper by its text, not by a fixed
    // index.
    cbPaperSize->addItems(PaperSizes::sortedNames());
    ePageWidth = edit(paper, "ePageWidth");
    ePageLength = edit(paper, "ePageLength");
    ePageWidth->setMaxLength(6);
    ePageLength->setMaxLength(6);
    cbOrientation = named(new QComboBox(paper), "cbOrientation");
    cbOrientation->addItems({ QStringLiteral("Portrait"), QStringLiteral("Landscape") });
    pf->addRow(cbPaperSize);
    pf->addRow(QStringLiteral("Width"), ePageWidth);
    pf->addRow(QStringLiteral("Length"), ePageLength);
    pf->addRow(cbOrientation);
    grid->addWidget(paper, 1, 0);

    auto *margins = named(new QGroupBox(QStringLiteral("Margins"), page), "gbMargins");
    auto *mf = new QFormLayout(margins);
    eTopMargin = edit(margins, "eTopMargin");
    eBottomMargin = edit(margins, "eBottomMargin");
    eLeftMargin = edit(margins, "eLeftMargin");
    eRightMargin = edit(margins, "eRightMargin");
    eColSpace = edit(margins, "eColSpace");
    seColumns = named(new QSpinBox(margins), "seColumns");
    // A new spin box holds 0, so this range moves it to 1 and emits valueChanged. Nothing is
    // connected yet; after connectPrinter the same call would write one column into the page
    // settings. The same goes for seFrameWidth below.
    seColumns->setRange(1, 6);
    mf->addRow(QStringLiteral("Top"), eTopMargin);
    mf->addRow(QStringLiteral("Bottom"), eBottomMargin);
    mf->addRow(QStringLiteral("Left"), eLeftMargin);
    mf->addRow(QStringLiteral("Right"), eRightMargin);
    mf->addRow(QStringLiteral("Column space"), eColSpace);
    mf->addRow(QStringLiteral("Number of columns"), seColumns);
    grid->addWidget(margins, 1, 1);

    auto *frame = named(new QGroupBox(QStringLiteral("Page frame"), page), "gbPageFrame");
    auto *ff = new QHBoxLayout(frame);
    cbFrameTop = check(frame, "cbFrameTop", QStringLiteral("Top"));
    cbFrameBottom = check(frame, "cbFrameBottom", QStringLiteral("Bottom"));
    cbFrameLeft = check(frame, "cbFrameLeft", QStringLiteral("Left"));
    cbFrameRight = check(frame, "cbFrameRight", QStringLiteral("Right"));
    sbPageFrameColor = button(frame, "sbPageFrameColor", QStringLiteral("Color"));
    seFrameWidth = named(new QSpinBox(frame), "seFrameWidth");
    seFrameWidth->setRange(1, 20);
    for (QWidget *w : std::initializer_list<QWidget *> {
             cbFrameTop, cbFrameBottom, cbFrameLeft, cbFrameRight, sbPageFrameColor })
        ff->addWidget(w);
    ff->addWidget(named(new QLabel(QStringLiteral("Frame width"), frame), "lFrameWidth"));
    ff->addWidget(seFrameWidth);
    grid->addWidget(frame, 2, 0, 1, 2);
    cbCompress = check(page, "cbCompress", QStringLiteral("Compress report pages"));
    grid->addWidget(cbCompress, 3, 0);
    grid->addWidget(
        named(new QLabel(QStringLiteral("Unit: International Standard mm"), page), "lUnit"), 3, 1);
    return page;
}

// ---- bar --------------------------------------------------------------------------------------

void TF_VRReport::showPage(Page page)
{
    // Switches the page first, then enables all five bar buttons, so each case only has to turn
    // off what does not fit its own page. The button of the open page is disabled, and sbEditRep
    // shows on the list page alone, where the edit tabs are.
    PageControl1->setCurrentIndex(int(page));
    for (QToolButton *b : { sbReport, sbLabels, sbPrinter, sbPreview, sbPrint })
        b->setEnabled(true);
    sbEditRep->setVisible(false);
    switch (page) {
    case Page::List:
        sbReport->setEnabled(false);
        sbEditRep->setVisible(true);
        break;
    case Page::Labels:
        sbLabels->setEnabled(false);
        break;
    case Page::Printer:
        sbPrinter->setEnabled(false);
        // layout() knows only labels or list and would answer List here, so preview and print wait
        // until the user goes back to one of those pages.
        sbPreview->setEnabled(false);
        sbPrint->setEnabled(false);
        break;
    }
}

TF_VRReport::Page TF_VRReport::currentPage() const
{
    return Page(PageControl1->currentIndex());
}

// Hides or shows the three edit tabs under the grid. sbEditRep and sbHideEdit are the way in and
// out, and sbEditRep is enabled just while the tabs are hidden.
void TF_VRReport::showEditPages(bool shown)
{
    PageControl2->setVisible(shown);
    sbEditRep->setEnabled(!shown);
}

// The open page decides what is generated: the labels page gives labels, any other page the list.
ReportGenerator::Layout TF_VRReport::layout() const
{
    return currentPage() == Page::Labels ? ReportGenerator::Layout::Labels
                                         : ReportGenerator::Layout::List;
}

// A cancelled output arrives as a VrError too and is recognised by its message text alone. It must
// be thrown with ReportOutput::abortedMessage() for this to stay silent.
void TF_VRReport::showError(const VrError &e)
{
    if (e.message() == ReportOutput::abortedMessage()) // the user's own Cancel
        return;
    m_context.prompt->message(e.message(), QString(), TPrompt::Icon::Error);
}

// Generates from the current m_def, so edits show without saving first. The generated object is a
// local that lives until previewReport returns, and the preview runs inside the try, so a VrError
// raised while it is open is shown as well.
void TF_VRReport::preview()
{
    try {
        ReportGenerator::Generated generated(m_def, report(), layout());
        previewReport(generated.report());
    } catch (const VrError &e) {
        showError(e);
    }
}

// Returns what printReport reports, or 0 when generating or printing ends in a VrError, a cancel
// included.
int TF_VRReport::print()
{
    try {
        ReportGenerator::Generated generated(m_def, report(), layout());
        return printReport(generated.report(), this, m_context.run);
    } catch (const VrError &e) {
        showError(e);
        return 0;
    }
}

// False means that no file was chosen. Once a path is picked the result is true, and loadReport
// itself shows any load error.
bool TF_VRReport::openReport()
{
    TPrompt::FileRequest request;
    request.caption = QStringLiteral("Open a report design");
    request.directory = m_saveFolder;
    request.filters = { kVrrFilter };
    request.defaultSuffix = QStringLiteral("VRR");
    const QString path = m_context.prompt->openFileName(request);
    if (path.isEmpty())
        return false;
    loadReport(path);
    return true;
}

// Folder and file name are remembered only after a successful load, so a broken file does not
// become the next suggestion in the file dialogs. refreshAll runs after a failure too, so the
// window shows whatever m_def holds by then.
void TF_VRReport::loadReport(const QString &path)
{
    try {
        VrrFile::load(path, m_def);
        const QFileInfo info(path);
        m_saveFolder = info.absolutePath();
        m_saveName = info.fileName();
    } catch (const VrError &e) {
        showError(e);
    }
    refreshAll();
}

// True only when the file was written; a cancelled dialog and a failed save both give false, the
// latter after its message.
bool TF_VRReport::saveReport()
{
    TPrompt::FileRequest request;
    request.caption = QStringLiteral("Save report design");
    request.directory = m_saveFolder;
    request.fileName = m_saveName;
    request.filters = { kVrrFilter };
    request.defaultSuffix = QStringLiteral("VRR");
    const QString path = m_context.prompt->saveFileName(request);
    if (path.isEmpty())
        return false;
    try {
        VrrFile::save(path, m_def);
    } catch (const VrError &e) {
        showError(e);
        return false;
    }
    return true;
}

// Brings the whole window in line with m_def, needed after the definition changed as a whole. The
// grid model is refreshed first, since refreshGrid sets widths by column number and needs the
// model's current columns.
void TF_VRReport::refreshAll()
{
    m_grid->refresh();
    refreshGrid();
    fillFieldList();
    fillGroupList();
    refreshOptions();
    refreshLabels();
    refreshPrinter();
}

// QDialog would reject on Escape. Here it accepts, like the exit button, because the edits are
// already stored in m_def and there is no cancelling them.
void TF_VRReport::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- "Fields" ---------------------------------------------------------------------------------

void TF_VRReport::fillFieldList()
{
    // The visible fields; one the user hides later stays listed, so it can be shown again.
    const QString current = selectedField();
    // Clearing drops the selection and can trigger refreshFieldPanel through currentItemChanged,
    // so the selected name was read before this.
    lbFields->clear();
    for (qsizetype i = 0; i < m_def.fieldInfos().count(); ++i) {
        const QString name = m_def.fieldInfos().at(i).FieldName;
        const int field = m_def.datasetField(name);
        // Skips names the dataset does not have, where datasetField is negative, before the
        // field's visible flag is read with that index.
        if (field < 0 || !m_def.dataset()->field(field).visible)
            continue;
        auto *item = new QListWidgetItem(m_def.displayName(name));
        // The list shows the display name, but the real field name travels in UserRole. It has to
        // be set before addItem, which may already make handlers read the item.
        item->setData(Qt::UserRole, name);
        lbFields->addItem(item);
    }
    // The old field is selected again by name, as its row may differ now. If it is gone, nothing
    // is selected and the refresh below clears the panel.
    if (!current.isEmpty())
        selectField(current);
    refreshFieldPanel();
}

// Empty means no field. The current item alone is not enough, since an item can keep the focus
// after it was deselected. Every field handler tests for the empty name before it writes.
QString TF_VRReport::selectedField() const
{
    const QListWidgetItem *item = lbFields->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

// Compares the stored names without regard to case and returns false if the field is not listed.
// The item is made both current and selected, because selectedField asks for both.
bool TF_VRReport::selectField(const QString &fieldName)
{
    for (int i = 0; i < lbFields->count(); ++i) {
        QListWidgetItem *item = lbFields->item(i);
        if (item->data(Qt::UserRole).toString().compare(fieldName, Qt::CaseInsensitive) == 0) {
            lbFields->setCurrentItem(item);
            item->setSelected(true);
            return true;
        }
    }
    return false;
}

// Takes widths and row height from the column settings, pairing column i of the definition with
// column i of the grid. The row height is the tallest column font plus 4: fonts measuring 13 and
// 18 give rows of 22. Without columns the height stays as it was.
void TF_VRReport::refreshGrid()
{
    const QList<TVRColumnSettings *> columns = m_def.columns();
    // Rows as high as the detail band will be: the tallest column font.
    int height = 0;
    for (int i = 0; i < columns.size(); ++i) {
        DBGrid1->setColumnWidth(i, columns.at(i)->Width);
        height = qMax(height, m_def.measure().textHeight(columns.at(i)->Font));
    }
    if (height > 0)
        DBGrid1->verticalHeader()->setDefaultSectionSize(height + 4);
    DBGrid1->viewport()->update();
    // The header paints in a viewport of its own, so updating the grid's viewport does not repaint
    // the titles.
    DBGrid1->horizontalHeader()->viewport()->update();
}

// Shows the selected field, or empty and unchecked widgets when there is none. Visibility, width,
// alignment and title come from the dataset, the frame sides from the field info, the mask from
// m_def.
void TF_VRReport::refreshFieldPanel()
{
    const QString name = selectedField();
    const TvrReportFieldInfo *info = name.isEmpty() ? nullptr : m_def.fieldInfo(name);
    const int i = info ? m_def.datasetField(name) : -1;
    // The field's live state is the dataset's; the info holds the frames.
    const TDatasetField *field = i >= 0 ? &m_def.dataset()->field(i) : nullptr;
    // Guards the slider, whose signals are not blocked. A field 250 wide moves the slider to its
    // limit of 200 and emits valueChanged(200); without this flag the handler would store 200 as
    // the field's width. lWidth still shows 250.
    m_refreshing = true;
    const bool visible = field && field->visible;
    setChecked(cbVisible, visible);
    const int width = field ? field->displayWidth : 0;
    tbWidth->setValue(width);
    lWidth->setText(QString::number(width));
    rgAlignment->setCurrentIndex(field ? ReportDataset::alignmentOf(*field) : 0);
    setText(eHeader, field ? field->displayLabel : QString());
    // The field's type decides whether a mask applies. For other types the mask widgets disappear
    // and the edit is emptied, so no mask of the previous field stays behind.
    const bool takesMask = field && TVRReportDefinition::takesMask(field->def.type);
    lMask->setVisible(takesMask);
    eMask->setVisible(takesMask);
    sbMaskHelp->setVisible(takesMask);
    setText(eMask, takesMask ? m_def.mask(name) : QString());
    // Font and color buttons work only for a visible field; with no selection, visible is false
    // and they are off too.
    for (QToolButton *b :
        { sbTitleFont, sbTitleColor, sbFieldFont, sbFieldColor, sbTitleAll, sbFieldAll })
        b->setEnabled(visible);
    setChecked(sbFrameLeft, info && info->FrameLeft);
    setChecked(sbFrameRight, info && info->FrameRight);
    setChecked(sbFrameTop, info && info->FrameTop);
    setChecked(sbFrameBottom, info && info->FrameBottom);
    m_refreshing = false;
}

// Hiding or showing a field changes the set of grid columns, so the model is refreshed before the
// widths are set again. lbFields is deliberately not refilled, as that would drop the field just
// hidden and leave no way to show it again.
void TF_VRReport::fieldVisibleClicked(bool visible)
{
    const QString name = selectedField();
    if (name.isEmpty())
        return;
    m_def.setFieldVisibleByUser(name, visible);
    m_grid->refresh();
    refreshGrid();
    refreshFieldPanel();
}

// Copies one property of the selected column to all columns. The two flags choose it: title with
// shift is the title background, title alone the title font, shift alone the field background,
// neither the field font.
void TF_VRReport::applyToAll(bool title, bool shift)
{
    const QString name = selectedField();
    const TVRColumnSettings *source = name.isEmpty() ? nullptr : m_def.column(name);
    if (!source)
        return;
    // A copy, because the loop below also assigns to the source column itself.
    const TVRColumnSettings from = *source;
    for (TVRColumnSettings *c : m_def.columns()) {
        if (title && shift)
            c->TitleColor = from.TitleColor;
        else if (title)
            c->TitleFont = from.TitleFont;
        else if (shift)
            c->Color = from.Color;
        else
            c->Font = from.Font;
    }
    m_grid->refresh();
    refreshGrid();
}

// Sets all four sides to one value whatever they were before: sbFrameAll passes true and
// sbFrameNone false. refreshFieldPanel then moves the four side buttons without firing their
// toggled handlers.
void TF_VRReport::setFrameSides(bool on)
{
    TvrReportFieldInfo *info = m_def.fieldInfo(selectedField());
    if (selectedField().isEmpty() || !info)
        return;
    info->FrameLeft = info->FrameRight = info->FrameTop = info->FrameBottom = on;
    refreshFieldPanel();
    DBGrid1->viewport()->update();
}

void TF_VRReport::connectFields()
{
    // Both signals are needed: currentItemChanged covers the keyboard and selections made by code,
    // itemClicked a click that changes only the selection of the item already current.
    connect(lbFields, &QListWidget::itemClicked, this, [this] { refreshFieldPanel(); });
    connect(lbFields, &QListWidget::currentItemChanged, this, [this] { refreshFieldPanel(); });
    connect(lbFields, &QListWidget::itemDoubleClicked, this, [this] {
        // Jumps to the field's column in the grid. A field without a column gives a negative
        // number and nothing happens. The grid's current row is kept; with no current cell its row
        // is -1, which becomes 0.
        const int column = m_grid->columnOf(selectedField());
        if (column >= 0)
            DBGrid1->setCurrentIndex(m_grid->index(qMax(0, DBGrid1->currentIndex().row()), column));
    });
    connect(cbVisible, &QCheckBox::clicked, this, &TF_VRReport::fieldVisibleClicked);
    // valueChanged also fires when refreshFieldPanel moves the slider, hence the m_refreshing
    // test. It is used so that dragging updates the grid while the mouse moves.
    connect(tbWidth, &QSlider::valueChanged, this, [this](int value) {
        const QString name = selectedField();
        if (m_refreshing || name.isEmpty())
            return;
        m_def.setDisplayWidth(name, value);
        lWidth->setText(QString::number(value));
        refreshGrid();
    });
    // Shifts the field by one place and keeps the result within the dataset's fields. With 5
    // fields, a field at 4 moved right gives 5 and is bound back to 4, and one at 0 moved left
    // stays at 0. The bound counts the dataset's fields, hidden ones included.
    auto move = [this](int step) {
        const QString name = selectedField();
        if (name.isEmpty())
            return;
        const int count = m_def.dataset()->fieldCount();
        const int index = qBound(0, m_def.fieldIndex(name) + step, count - 1);
        m_def.setFieldIndex(name, index);
        m_grid->refresh();
        refreshGrid();
    };
    connect(sbMoveLeft, &QToolButton::clicked, this, [move] { move(-1); });
    connect(sbMoveRight, &QToolButton::clicked, this, [move] { move(1); });
    // activated fires only when the user picks an entry, so setting the index in refreshFieldPanel
    // does not come back here.
    connect(rgAlignment, &QComboBox::activated, this, [this](int index) {
        const QString name = selectedField();
        if (name.isEmpty())
            return;
        m_def.setAlignment(name, index);
        m_grid->refresh();
        refreshGrid();
    });
    // textEdited leaves out changes made by code. The list item gets its new text while the user
    // types, which may move it in the sorted list; it stays the current item, so further typing
    // still reaches the same field.
    connect(eHeader, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString name = selectedField();
        if (name.isEmpty())
            return;
        m_def.setDisplayLabel(name, text);
        if (QListWidgetItem *item = lbFields->currentItem())
            item->setText(m_def.displayName(name));
        m_grid->refresh();
        refreshGrid();
    });
    // Listens to textChanged, not textEdited, because the mask help below fills eMask by code and
    // that text has to be stored as well. Refreshes stay out through the blocked setText helper
    // and m_refreshing.
    connect(eMask, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString name = selectedField();
        if (m_refreshing || name.isEmpty())
            return;
        m_def.setMask(name, text);
        DBGrid1->viewport()->update();
    });
    connect(sbMaskHelp, &QToolButton::clicked, this, [this] {
        if (selectedField().isEmpty())
            return;
        // The member setText is used here, not the helper above that blocks signals, so the
        // handler of eMask stores the sample. Without a chosen sample the mask stays as it is.
        if (const std::optional<QString> sample = TFhelpMask::chooseSample(m_context, this))
            eMask->setText(*sample);
    });
    // The reference points into the column settings, so assigning the chosen font changes the
    // definition directly. A cancelled dialog gives no value and leaves it untouched. The row
    // height depends on the fonts, so the grid is measured again.
    auto chooseFont = [this](bool title) {
        TVRColumnSettings *c = m_def.column(selectedField());
        if (selectedField().isEmpty() || !c)
            return;
        FontDesc &font = title ? c->TitleFont : c->Font;
        if (const std::optional<FontDesc> f = m_context.prompt->chooseFont(font)) {
            font = *f;
            m_grid->refresh();
            refreshGrid();
        }
    };
    connect(sbTitleFont, &QToolButton::clicked, this, [chooseFont] { chooseFont(true); });
    connect(sbFieldFont, &QToolButton::clicked, this, [chooseFont] { chooseFont(false); });
    auto chooseColor = [this](bool title) {
        TVRColumnSettings *c = m_def.column(selectedField());
        if (selectedField().isEmpty() || !c)
            return;
        TColor &color = title ? c->TitleColor : c->Color;
        if (const std::optional<TColor> chosen = m_context.prompt->chooseColor(color)) {
            color = *chosen;
            m_grid->refresh();
            refreshGrid();
        }
    };
    connect(sbTitleColor, &QToolButton::clicked, this, [chooseColor] { chooseColor(true); });
    connect(sbFieldColor, &QToolButton::clicked, this, [chooseColor] { chooseColor(false); });
    // The shift key is read at the moment of the click and selects the background instead of the
    // font in applyToAll.
    connect(sbTitleAll, &QToolButton::clicked, this,
        [this] { applyToAll(true, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(sbFieldAll, &QToolButton::clicked, this,
        [this] { applyToAll(false, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    // Ties a toggle button to one side of the field info through a pointer to member, so one
    // handler serves all four sides. The info is looked up at each toggle, as the selection
    // changes between them.
    auto frameSide = [this](bool TvrReportFieldInfo::*side, QToolButton *b) {
        connect(b, &QToolButton::toggled, this, [this, side](bool on) {
            TvrReportFieldInfo *info = m_def.fieldInfo(selectedField());
            if (m_refreshing || selectedField().isEmpty() || !info)
                return;
            info->*side = on;
            DBGrid1->viewport()->update();
        });
    };
    frameSide(&TvrReportFieldInfo::FrameLeft, sbFrameLeft);
    frameSide(&TvrReportFieldInfo::FrameRight, sbFrameRight);
    frameSide(&TvrReportFieldInfo::FrameTop, sbFrameTop);
    frameSide(&TvrReportFieldInfo::FrameBottom, sbFrameBottom);
    connect(sbFrameAll, &QToolButton::clicked, this, [this] { setFrameSides(true); });
    connect(sbFrameNone, &QToolButton::clicked, this, [this] { setFrameSides(false); });
    connect(sbFrameColor, &QToolButton::clicked, this, [this] {
        TvrReportFieldInfo *info = m_def.fieldInfo(selectedField());
        if (selectedField().isEmpty() || !info)
            return;
        if (const std::optional<TColor> c = m_context.prompt->chooseColor(info->FrameColor)) {
            info->FrameColor = *c;
            refreshFieldPanel();
            DBGrid1->viewport()->update();
        }
    });
    connect(sbHideEdit, &QToolButton::clicked, this, [this] { showEditPages(false); });
}

// ---- "Groups" ---------------------------------------------------------------------------------

void TF_VRReport::fillGroupList()
{
    // Adds the groups in the order of m_def, which keeps row and group index equal. No group is
    // selected afterwards, so callers that want one set the row themselves.
    lbGroups->clear();
    for (qsizetype i = 0; i < m_def.groups().count(); ++i)
        lbGroups->addItem(m_def.groups().at(i).GroupName);
    refreshGroupPanel();
}

// The row doubles as the group index, and -1 stands for no usable selection. The upper bound
// covers moments when list and definition differ in length, such as during deleteGroup.
int TF_VRReport::selectedGroup() const
{
    const int row = lbGroups->currentRow();
    return row >= 0 && row < m_def.groups().count() && lbGroups->item(row)->isSelected() ? row : -1;
}

// With no group selected, the panel is emptied and disabled. The check boxes and edits are set
// with signals blocked, so moving from group to group never writes one group's values into
// another.
void TF_VRReport::refreshGroupPanel()
{
    const int g = selectedGroup();
    const bool on = g >= 0;
    for (QWidget *w : std::initializer_list<QWidget *> { eGroupName, rgGroupType, eGroupCond,
             sbGroupCond, cbHasFooter, bEditFooter, bEditHeader, cbForceNewPage })
        w->setEnabled(on);
    m_refreshing = true;
    if (on) {
        const TVRReportGroup &group = m_def.groups().at(g);
        setText(eGroupName, group.GroupName);
        rgGroupType->setCurrentIndex(group.IsFieldGroup ? 0 : 1);
        setText(eGroupCond, group.Condition);
        setChecked(cbHasFooter, group.HasFooter);
        setChecked(cbForceNewPage, group.ForceNewPage);
    } else {
        setText(eGroupName, QString());
        setText(eGroupCond, QString());
        setChecked(cbHasFooter, false);
        setChecked(cbForceNewPage, false);
    }
    m_refreshing = false;
}

// addItem appends to the list, so the position returned by m_def must be the last one for row and
// index to agree. The new group is selected and its name gets the focus, ready for typing.
void TF_VRReport::addGroup()
{
    const qsizetype position = m_def.addGroup();
    lbGroups->addItem(m_def.groups().at(position).GroupName);
    lbGroups->setCurrentRow(int(position));
    refreshGroupPanel();
    eGroupName->setFocus();
}

void TF_VRReport::deleteGroup()
{
    const int g = selectedGroup();
    if (g < 0)
        return;
    m_def.deleteGroup(g);
    // takeItem hands the item over to the caller, who must delete it. It may first move the
    // current row to a neighbour and so call refreshGroupPanel while the list is still one row
    // longer than m_def; the bound in selectedGroup covers that.
    delete lbGroups->takeItem(g);
    // Ends with nothing selected, so a second click on the delete button does not remove the
    // neighbour.
    lbGroups->setCurrentRow(-1);
    refreshGroupPanel();
}

// The test covers both no selection (-1) and the first group (0). fillGroupList loses the
// selection, so the moved group is selected again at the index m_def returns, and repeated clicks
// carry the same group on.
void TF_VRReport::moveGroupUp()
{
    const int g = selectedGroup();
    if (g <= 0)
        return;
    const qsizetype to = m_def.moveGroupUp(g);
    fillGroupList();
    lbGroups->setCurrentRow(int(to));
    refreshGroupPanel();
}

void TF_VRReport::moveGroupDown()
{
    const int g = selectedGroup();
    // With 3 groups the last one has index 2 and stays where it is; so does everything when no
    // group is selected.
    if (g < 0 || g >= m_def.groups().count() - 1)
        return;
    const qsizetype to = m_def.moveGroupDown(g);
    fillGroupList();
    lbGroups->setCurrentRow(int(to));
    refreshGroupPanel();
}

// Changes only the kind of the group; the condition text is kept. The kind matters at the next
// editGroupCondition, which passes it on to choose the dialog.
void TF_VRReport::groupTypeChosen(int index)
{
    const int g = selectedGroup();
    if (g < 0 || m_refreshing)
        return;
    m_def.groups().at(g).IsFieldGroup = index == 0;
    refreshGroupPanel();
}

// The result can be assigned without a test because a cancelled dialog returns the old condition.
// The group is held by reference while the dialog runs, so the list of groups must not change in
// the meantime.
void TF_VRReport::editGroupCondition()
{
    const int g = selectedGroup();
    if (g < 0)
        return;
    TVRReportGroup &group = m_def.groups().at(g);
    group.Condition = TF_InputGroup::groupCondition(m_context, group.GroupName, group.Condition,
        group.IsFieldGroup, m_def.CandidateGroupFields, m_def.GroupFieldsDetected, this);
    setText(eGroupCond, group.Condition);
}

void TF_VRReport::editGroupHeader()
{
    const int g = selectedGroup();
    if (g < 0)
        return;
    TVRReportGroup &group = m_def.groups().at(g);
    openBand(group.GroupName, QStringLiteral("Group Header"), group.Header);
}

// Does nothing for a group whose footer is switched off.
void TF_VRReport::editGroupFooter()
{
    const int g = selectedGroup();
    if (g < 0 || !m_def.groups().at(g).HasFooter)
        return;
    TVRReportGroup &group = m_def.groups().at(g);
    openBand(group.GroupName, QStringLiteral("Group Footer"), group.Footer);
}

void TF_VRReport::connectGroups()
{
    // Finds the tab by object name, so the handler does not depend on the order of the tabs. The
    // panel is filled anew each time the groups tab comes to the front.
    connect(PageControl2, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl2->widget(index)->objectName() == QLatin1String("tsGroups"))
            refreshGroupPanel();
    });
    connect(lbGroups, &QListWidget::itemClicked, this, [this] { refreshGroupPanel(); });
    connect(lbGroups, &QListWidget::currentRowChanged, this, [this] { refreshGroupPanel(); });
    connect(sbAddGroup, &QToolButton::clicked, this, &TF_VRReport::addGroup);
    connect(sbDelGroup, &QToolButton::clicked, this, &TF_VRReport::deleteGroup);
    connect(sbGroupUp, &QToolButton::clicked, this, &TF_VRReport::moveGroupUp);
    connect(sbGroupDown, &QToolButton::clicked, this, &TF_VRReport::moveGroupDown);
    // Keeps the name in the definition and the row in lbGroups the same while the user types. An
    // empty name is accepted.
    connect(eGroupName, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int g = selectedGroup();
        if (g < 0)
            return;
        m_def.groups().at(g).GroupName = text;
        lbGroups->item(g)->setText(text);
    });
    connect(rgGroupType, &QComboBox::activated, this, &TF_VRReport::groupTypeChosen);
    connect(sbGroupCond, &QToolButton::clicked, this, &TF_VRReport::editGroupCondition);
    connect(cbHasFooter, &QCheckBox::clicked, this, [this](bool on) {
        if (const int g = selectedGroup(); g >= 0)
            m_def.groups().at(g).HasFooter = on;
    });
    connect(cbForceNewPage, &QCheckBox::clicked, this, [this](bool on) {
        if (const int g = selectedGroup(); g >= 0)
            m_def.groups().at(g).ForceNewPage = on;
    });
    connect(bEditHeader, &QPushButton::clicked, this, &TF_VRReport::editGroupHeader);
    connect(bEditFooter, &QPushButton::clicked, this, &TF_VRReport::editGroupFooter);
}

// ---- "Options" and the band editor ------------------------------------------------------------

void TF_VRReport::refreshOptions()
{
    // Each value goes through the blocking helpers, so showing a definition cannot change it.
    setChecked(cbTitle, m_def.HasTitle);
    setChecked(cbSummary, m_def.HasSummary);
    setChecked(cbPageHeader, m_def.HasPageHeader);
    setChecked(cbPageFooter, m_def.HasPageFooter);
    setChecked(cbFirstPageHeader, m_def.FirstPageHeader);
    setChecked(cbLastPageFooter, m_def.LastPageFooter);
    setText(eReportTitle, m_def.ReportTitle);
    setChecked(cbColHdrTop, m_def.ColumnHeaderFrame.Top);
    setChecked(cbColHdrBottom, m_def.ColumnHeaderFrame.Bottom);
    setChecked(cbColHdrLeft, m_def.ColumnHeaderFrame.Left);
    setChecked(cbColHdrRight, m_def.ColumnHeaderFrame.Right);
}

// The request carries a pointer to the band inside m_def, so the editor works on the definition
// itself. The band must stay in place until editBand returns. The width is computed from the page
// settings at each call, so a change on the printer page is seen the next time.
void TF_VRReport::openBand(const QString &first, const QString &second, TVRReportBandSettings &band)
{
    TBandEditRequest r;
    r.first = first;
    r.second = second;
    r.band = &band;
    // Taken now: widths and order may have changed since the window opened.
    r.positions = m_def.fieldPositions();
    r.bandWidthMm = WizardRules::bandWidthMm(m_def.Page);
    editBand(r);
}

// Bands that hasBand does not report are not opened, so the check box has to be set before the
// edit button does anything.
void TF_VRReport::editListBand(TVRListBand which)
{
    if (!m_def.hasBand(which))
        return;
    // Indexed by the numeric value of TVRListBand, so the names must follow the order of that
    // enum.
    static const char *const kNames[]
        = { "Header (Title)", "Summary", "Page header", "Page footer" };
    openBand(QLatin1String(kNames[int(which)]), QStringLiteral("VR Report"), m_def.band(which));
}

void TF_VRReport::openDefaultBandEditor(const TBandEditRequest &request)
{
    TF_BandEdit::editBand(m_context, request, this);
}

void TF_VRReport::connectOptions()
{
    // Pairs each check box with a flag of the definition. The lambda keeps a copy of the member
    // pointer, so this table may go out of scope when the function ends.
    const std::pair<QCheckBox *, bool TVRReportDefinition::*> flags[] = {
        { cbTitle, &TVRReportDefinition::HasTitle },
        { cbSummary, &TVRReportDefinition::HasSummary },
        { cbPageHeader, &TVRReportDefinition::HasPageHeader },
        { cbPageFooter, &TVRReportDefinition::HasPageFooter },
        { cbFirstPageHeader, &TVRReportDefinition::FirstPageHeader },
        { cbLastPageFooter, &TVRReportDefinition::LastPageFooter },
    };
    for (const auto &[box, flag] : flags)
        connect(box, &QCheckBox::clicked, this, [this, flag](bool on) { m_def.*flag = on; });
    connect(bEditTitle, &QPushButton::clicked, this, [this] { editListBand(TVRListBand::Title); });
    connect(
        bEditSummary, &QPushButton::clicked, this, [this] { editListBand(TVRListBand::Summary); });
    connect(bEditPageHeader, &QPushButton::clicked, this,
        [this] { editListBand(TVRListBand::PageHeader); });
    connect(bEditPageFooter, &QPushButton::clicked, this,
        [this] { editListBand(TVRListBand::PageFooter); });
    connect(eReportTitle, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_def.ReportTitle = text; });
    const std::pair<QCheckBox *, bool TVRFrame::*> sides[] = {
        { cbColHdrTop, &TVRFrame::Top },
        { cbColHdrBottom, &TVRFrame::Bottom },
        { cbColHdrLeft, &TVRFrame::Left },
        { cbColHdrRight, &TVRFrame::Right },
    };
    for (const auto &[box, side] : sides)
        connect(box, &QCheckBox::clicked, this,
            [this, side](bool on) { m_def.ColumnHeaderFrame.*side = on; });
    connect(sbColHdrColor, &QToolButton::clicked, this, [this] {
        if (const auto c = m_context.prompt->chooseColor(m_def.ColumnHeaderFrame.Color))
            m_def.ColumnHeaderFrame.Color = *c;
    });
}

// ---- "Labels" ---------------------------------------------------------------------------------

void TF_VRReport::refreshLabels()
{
    // Neither this nor setCurrentRow selects a model anew: clearing reports an empty name and the
    // row set below reports the name already in m_def, and the handler in connectLabels ignores
    // both. A model name missing from the list leaves no row current.
    lbLabelType->clear();
    lbLabelType->addItems(m_def.LabelModels.names());
    for (int i = 0; i < lbLabelType->count(); ++i) {
        if (lbLabelType->item(i)->text().compare(m_def.LabelModelName, Qt::CaseInsensitive) == 0)
            lbLabelType->setCurrentRow(i);
    }
    showLabelValues();
}

void TF_VRReport::showLabelValues()
{
    setText(eLabelWidth, m_def.LabelWidth);
    setText(eLabelHeight, m_def.LabelHeight);
    // The column count is the one in the page settings, which seColumns on the printer page shows
    // too; code that changes it updates both widgets.
    lColumns->setText(QString::number(m_def.Page.Columns));
    lLabTop->setText(m_def.LabelTopMargin);
    lLabBottom->setText(m_def.LabelBottomMargin);
    lLabLeft->setText(m_def.LabelLeftMargin);
    lLabRight->setText(m_def.LabelRightMargin);
}

// Edits the single label band, with the label's own size instead of the page width. The sizes are
// texts the user typed; one that does not parse as millimetres counts as 0.
void TF_VRReport::editLabel()
{
    TBandEditRequest r;
    r.first = QStringLiteral("LABEL MODE");
    r.second = QStringLiteral("VR Report");
    r.band = &m_def.LabelBand;
    r.labelMode = true;
    r.labelHeightMm = PageText::parseMm(m_def.LabelHeight).value_or(0);
    r.bandWidthMm = PageText::parseMm(m_def.LabelWidth).value_or(0);
    editBand(r);
}

void TF_VRReport::connectLabels()
{
    // Ignores the empty name and the model already in use, which also stops refreshLabels from
    // applying a model over sizes the user has changed. A real change refreshes the printer page
    // as well, where the page settings are shown.
    connect(lbLabelType, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        if (name.isEmpty() || name.compare(m_def.LabelModelName, Qt::CaseInsensitive) == 0)
            return;
        m_def.selectLabelModel(name);
        showLabelValues();
        refreshPrinter();
    });
    // The column count is read back after the new width is set. seColumns is on another page and
    // its signals are not blocked, so its handler in connectPrinter runs too.
    connect(eLabelWidth, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_def.setLabelWidth(text);
        lColumns->setText(QString::number(m_def.Page.Columns));
        seColumns->setValue(m_def.Page.Columns);
    });
    connect(eLabelHeight, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_def.setLabelHeight(text);
        lColumns->setText(QString::number(m_def.Page.Columns));
        seColumns->setValue(m_def.Page.Columns);
    });
    connect(bEditLabel, &QPushButton::clicked, this, &TF_VRReport::editLabel);
}

// ---- "Report / Printer options" ---------------------------------------------------------------

QString TF_VRReport::printerText()
{
    // Describes the system's default printer by name, model and location. Without one, the text
    // tells the user that printing goes to a PDF file.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return QStringLiteral("No printer: printing writes a PDF file");
    return info.printerName() + u' ' + info.makeAndModel() + QStringLiteral(" on ")
        + info.location();
}

// Width and length can be typed only for a custom paper size; for a named size they just show its
// measures. To be called after each change of paper or orientation.
void TF_VRReport::showPageDimensions()
{
    setText(ePageWidth, m_def.PrinterOptions.PageWidth);
    setText(ePageLength, m_def.PrinterOptions.PageLength);
    const bool custom = PageOptions::isCustom(m_def.PrinterOptions);
    ePageWidth->setReadOnly(!custom);
    ePageLength->setReadOnly(!custom);
}

void TF_VRReport::refreshPrinter()
{
    const TVRPrinterOptions &o = m_def.PrinterOptions;
    ePrinter->setText(printerText());
    const bool blocked = cbPaperSize->blockSignals(true);
    // An unknown paper name gives -1 from findText, which leaves the combo box without a
    // selection.
    cbPaperSize->setCurrentIndex(cbPaperSize->findText(o.PaperSizeName));
    cbPaperSize->blockSignals(blocked);
    showPageDimensions();
    cbOrientation->blockSignals(true);
    cbOrientation->setCurrentIndex(o.Orientation == TQROrientation::Landscape ? 1 : 0);
    cbOrientation->blockSignals(false);
    setText(eTopMargin, o.TopMargin);
    setText(eBottomMargin, o.BottomMargin);
    setText(eLeftMargin, o.LeftMargin);
    setText(eRightMargin, o.RightMargin);
    setText(eColSpace, o.ColumnSpace);
    // Blocking is essential for the spin boxes, which listen to valueChanged and limit what they
    // are given. A frame width of 0 would show as 1 in seFrameWidth, and without the block that 1
    // would be written into the page settings merely by showing them.
    seColumns->blockSignals(true);
    seColumns->setValue(m_def.Page.Columns);
    seColumns->blockSignals(false);
    setChecked(cbFrameTop, m_def.Page.FrameTop);
    setChecked(cbFrameBottom, m_def.Page.FrameBottom);
    setChecked(cbFrameLeft, m_def.Page.FrameLeft);
    setChecked(cbFrameRight, m_def.Page.FrameRight);
    seFrameWidth->blockSignals(true);
    seFrameWidth->setValue(m_def.Page.FrameWidth);
    seFrameWidth->blockSignals(false);
    setChecked(cbCompress, m_def.Page.Compression);
}

// Passes the printer options and the page settings together, as both describe the page, then shows
// the new size and whether it can be typed over.
void TF_VRReport::paperSizeChosen(const QString &name)
{
    PageOptions::selectPaperSize(m_def.PrinterOptions, m_def.Page, name);
    showPageDimensions();
}

void TF_VRReport::connectPrinter()
{
    connect(sbPrinterSetup, &QToolButton::clicked, this, [this] {
        // Declared before the dialog, which keeps a pointer to it, so the printer is destroyed
        // after the dialog. It is a local prepared from the current report.
        QPrinter printer;
        preparePrinter(printer, report());
        QPageSetupDialog dialog(&printer, this);
        m_context.exec(dialog);
        ePrinter->setText(printerText());
    });
    connect(cbPaperSize, &QComboBox::textActivated, this, &TF_VRReport::paperSizeChosen);
    connect(ePageWidth, &QLineEdit::textEdited, this, [this](const QString &text) {
        PageOptions::setPageWidthText(m_def.PrinterOptions, m_def.Page, text);
    });
    connect(ePageLength, &QLineEdit::textEdited, this, [this](const QString &text) {
        PageOptions::setPageLengthText(m_def.PrinterOptions, m_def.Page, text);
    });
    // The new orientation must be in place before the label columns are computed, since they
    // depend on the page. The result is then read back for the labels page and the spin box.
    connect(cbOrientation, &QComboBox::activated, this, [this](int index) {
        PageOptions::setOrientation(m_def.PrinterOptions, m_def.Page,
            index == 1 ? TQROrientation::Landscape : TQROrientation::Portrait);
        showPageDimensions();
        m_def.computeLabelColumns();
        lColumns->setText(QString::number(m_def.Page.Columns));
        seColumns->setValue(m_def.Page.Columns);
    });
    using PageOptions::Margin;
    // Pairs each edit with the margin it stands for, so one handler serves all five; the column
    // space is treated as a margin too.
    const std::pair<QLineEdit *, Margin> margins[] = {
        { eTopMargin, Margin::Top },
        { eBottomMargin, Margin::Bottom },
        { eLeftMargin, Margin::Left },
        { eRightMargin, Margin::Right },
        { eColSpace, Margin::ColumnSpace },
    };
    for (const auto &[e, which] : margins)
        connect(e, &QLineEdit::textEdited, this, [this, which](const QString &text) {
            PageOptions::setMarginText(m_def.PrinterOptions, m_def.Page, which, text);
        });
    // Runs for typing, the arrows and setValue calls made by the label and orientation handlers.
    // lColumns shows the count read back from the page settings, so it displays what was stored.
    connect(seColumns, &QSpinBox::valueChanged, this, [this](int n) {
        PageOptions::setColumns(m_def.Page, n);
        lColumns->setText(QString::number(m_def.Page.Columns));
    });
    connect(
        cbCompress, &QCheckBox::clicked, this, [this](bool on) { m_def.Page.Compression = on; });
    // Same pattern as the column header frame in connectOptions, here for the frame around the
    // page, whose flags sit directly in the page settings.
    const std::pair<QCheckBox *, bool TQRPageSettings::*> sides[] = {
        { cbFrameTop, &TQRPageSettings::FrameTop },
        { cbFrameBottom, &TQRPageSettings::FrameBottom },
        { cbFrameLeft, &TQRPageSettings::FrameLeft },
        { cbFrameRight, &TQRPageSettings::FrameRight },
    };
    for (const auto &[box, side] : sides)
        connect(box, &QCheckBox::clicked, this, [this, side](bool on) { m_def.Page.*side = on; });
    connect(sbPageFrameColor, &QToolButton::clicked, this, [this] {
        if (const auto c = m_context.prompt->chooseColor(m_def.Page.FrameColor))
            m_def.Page.FrameColor = *c;
    });
    connect(seFrameWidth, &QSpinBox::valueChanged, this,
        [this](int w) { PageOptions::setFrameWidth(m_def.Page, w); });
}
