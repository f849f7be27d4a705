/*
 * Shows an open dataset in a dialog. The grid, the navigator, the search, the form and the field
 * viewers all work on one TDatasetView, so they share its current record. The constructor builds
 * the controls, then binds the dataset and reads the first rows. Closing releases the view and the
 * dataset while the dialog object may live on, so the actions check for them before doing
 * anything. closeDataset does that release, from done and from the destructor.
 */
#include "fviewtable.h"

#include "base/prompt.h"
#include "blobviewers.h"
#include "browserules.h"
#include "dbgrid.h"
#include "dataview/datasetview.h"
#include "dbnavigator.h"
#include "fshowfrm.h"
#include "progresswalk.h"
#include "ui/windowsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton *toolButton(QWidget *parent, const char *name, const QString &hint,
    QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    b->setFixedSize(25, 25);
    return b;
}
} // namespace

QString TFViewtable::tableCaption(const QString &database, const QString &table)
{
    return u':' + database + u':' + table;
}

// The prompt is kept by reference and must outlive the window. buildLayout has to run first,
// because bindDataset and setWizards use the widgets it creates; the empty wizards hide both
// wizard buttons until a caller gives some.
TFViewtable::TFViewtable(std::unique_ptr<TDataset> dataset, const QString &caption,
    TPrompt &prompt, QWidget *parent)
    : QDialog(parent)
    , beep([] { QApplication::beep(); })
    , m_dataset(std::move(dataset))
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("FViewtable"));
    setWindowTitle(caption);
    buildLayout();
    bindDataset();
    setWizards({});
    registerLanguage(this);
}

// Needed although done closes the dataset too: a window destroyed without being closed still has
// its view, a child that Qt would delete only after m_dataset is gone.
TFViewtable::~TFViewtable()
{
    closeDataset();
}

TFShowFrm *TFViewtable::formWindow() const
{
    return m_form;
}

TFMemoViewer *TFViewtable::memoViewer() const
{
    return m_memo;
}

TFPictureViewer *TFViewtable::pictureViewer() const
{
    return m_picture;
}

void TFViewtable::buildLayout()
{
    DBNavigator1 = new TDBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(navy);
    // Measured after the bold font is set, so the reserved width fits the text as it is drawn.
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QStringLiteral("00000000+ recs")));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Find... (Enter=go to next)"));
    SpeedButton1 = toolButton(this, "SpeedButton1", QStringLiteral("Find next"),
        QStyle::SP_FileDialogContentsView);
    SpeedButton2 = toolButton(this, "SpeedButton2", QStringLiteral("Form mode"),
        QStyle::SP_FileDialogDetailedView);
    SpeedButton2->setShortcut(Qt::Key_F7);
    sbExport = toolButton(this, "sbExport", QStringLiteral("Export data"),
        QStyle::SP_DialogSaveButton);
    sbReport = toolButton(this, "sbReport", QStringLiteral("Print data"),
        QStyle::SP_FileIcon);
    bbtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
        QStringLiteral("&Close"), this);
    bbtn1->setObjectName(QStringLiteral("bbtn1"));
    bbtn1->setToolTip(QStringLiteral("Close window"));
    // Enter belongs to the search box, never to this button.
    bbtn1->setAutoDefault(false);

    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addWidget(DBNavigator1);
    bar->addWidget(Label1);
    bar->addWidget(ComboBox1);
    bar->addWidget(Edit1, 1);
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    bar->addWidget(sbExport);
    bar->addWidget(sbReport);
    bar->addWidget(bbtn1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(DBGrid1, 1);
    resize(760, 480);

    connect(Edit1, &QLineEdit::returnPressed, this, &TFViewtable::findNext);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFViewtable::findNext);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFViewtable::formView);
    connect(sbExport, &QToolButton::clicked, this, &TFViewtable::exportData);
    connect(sbReport, &QToolButton::clicked, this, &TFViewtable::reportData);
    // accept leads to done, as Escape and the title bar's close button do through reject, so the
    // dataset is closed on each of these paths.
    connect(bbtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBGrid1, &QTableView::doubleClicked, this,
        [this](const QModelIndex &index) { openViewerAt(index.row(), index.column()); });
}

void TFViewtable::bindDataset()
{
    // A null dataset is accepted: the window then opens without a view, and the actions return
    // early.
    if (!m_dataset)
        return;
    m_view = new TDatasetView(*m_dataset, this);
    DBGrid1->setView(m_view);
    DBNavigator1->setView(m_view);
    connect(m_view, &QAbstractItemModel::rowsInserted, this, &TFViewtable::updateCount);
    connect(m_view, &TDatasetView::recordCountChanged, this, &TFViewtable::updateCount);
    // Connected before the first fetch below, so that an error in the very first block is shown
    // too.
    connect(m_view, &TDatasetView::fetchFailed, this, &TFViewtable::showFetchError);

    for (int i = 0; i < m_dataset->fieldCount(); ++i)
        ComboBox1->addItem(m_dataset->field(i).def.name);
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    // The first rows now, so that the window opens on them and the count label has a figure.
    if (m_view->canFetchMore())
        m_view->fetchMore();
    // Called directly because an empty dataset inserts no rows and starts with its count already
    // 0, so neither signal above would fill the label.
    updateCount();
}

void TFViewtable::setWizards(const TBrowseWizards &wizards)
{
    m_wizards = wizards;
    sbExport->setVisible(bool(m_wizards.exportData));
    sbReport->setVisible(bool(m_wizards.reportData));
}

void TFViewtable::updateCount()
{
    if (!m_view) {
        Label1->clear();
        return;
    }
    Label1->setText(BrowseRules::recordCountText(m_view->recordCount(), m_view->rowCount()));
}

void TFViewtable::showFetchError(const QString &message)
{
    m_prompt.message(message, QString(), TPrompt::Icon::Error);
}

void TFViewtable::findNext()
{
    const int field = ComboBox1->currentIndex();
    if (!m_view || field < 0)
        return;
    BrowseRules::FindResult result;
    {
        // The block ends the walk, and with it any progress window, before the grid scrolls or the
        // beep sounds. Updates are off for the grid alone, so the progress window can still paint
        // during the search.
        TLongWalk walk(QStringLiteral("Find next"), this);
        DBGrid1->setUpdatesEnabled(false);
        result = BrowseRules::findNext(*m_view, field, Edit1->text(), walk.callback());
        DBGrid1->setUpdatesEnabled(true);
    }
    if (result.outcome == BrowseRules::FindResult::Found)
        DBGrid1->scrollTo(DBGrid1->currentIndex(), QAbstractItemView::PositionAtCenter);
    else if (result.outcome == BrowseRules::FindResult::NotFound && beep)
        beep();
}

void TFViewtable::formView()
{
    if (!m_view)
        return;
    if (!m_form)
        m_form = new TFShowFrm(m_view, this);
    m_form->show();
    m_form->raise();
}

void TFViewtable::place(QWidget *viewer, bool rightAligned) const
{
    const QRect frame = frameGeometry();
    // QRect::right() is left + width - 1, hence the + 1. With the frame at left 100 and 760 wide,
    // right() is 859; a viewer 300 wide moves to 859 + 1 - 300 = 560 and so ends at 859 as well.
    viewer->move(rightAligned ? frame.right() + 1 - viewer->frameGeometry().width() : frame.left(),
        frame.top());
}

void TFViewtable::openViewerAt(int row, int column)
{
    if (!m_view || row < 0 || row >= m_view->rowCount() || column < 0
        || column >= m_view->columnCount())
        return;
    const int type = m_dataset->field(column).def.type;
    const bool memo = BrowseRules::isMemoField(type);
    if (!memo && !BrowseRules::isGraphicField(type))
        return;
    TFieldViewer *viewer = memo ? static_cast<TFieldViewer *>(m_memo) : m_picture.data();
    // Remembered before viewer is assigned: only a new viewer is placed, so one already open stays
    // where the user moved it.
    const bool created = !viewer;
    if (created) {
        if (memo)
            viewer = m_memo = new TFMemoViewer(this);
        else
            viewer = m_picture = new TFPictureViewer(this);
    }
    // setField is given a column but no row, so the clicked row has to become the current record
    // first.
    m_view->setCurrentRow(row);
    viewer->setField(m_view, column);
    viewer->show();
    // Placed once shown, when its frame is known.
    if (created)
        place(viewer, !memo);
    viewer->raise();
}

void TFViewtable::exportData()
{
    if (m_dataset && m_wizards.exportData)
        m_wizards.exportData(*m_dataset, this);
}

void TFViewtable::reportData()
{
    if (m_dataset && m_wizards.reportData)
        m_wizards.reportData(*m_dataset, m_labelModels, this);
}

void TFViewtable::closeDataset()
{
    // Whatever shows the rows goes before the rows, and the rows before the dataset.
    delete m_form;
    // These QPointers become null by themselves, so a second call deletes nothing; m_view is a
    // plain pointer and is reset by hand.
    delete m_memo;
    delete m_picture;
    DBNavigator1->setView(nullptr);
    DBGrid1->setView(nullptr);
    // The view refers to the dataset and may be counting its records on another thread. Its
    // destructor stops and joins that thread, so it has to run before close().
    delete m_view;
    m_view = nullptr;
    if (m_dataset) {
        m_dataset->close();
        m_dataset.reset();
    }
    ComboBox1->clear();
    updateCount();
}

// The dataset goes first, so whoever handles the dialog's finished signal already gets null from
// dataset() and view().
void TFViewtable::done(int result)
{
    closeDataset();
    QDialog::done(result);
}
