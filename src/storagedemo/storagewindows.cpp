/*
 * Supplies the widgets through which the demo shows and edits its tables: a grid and a navigator
 * over an editable table model, two read-only information dialogs, and a chooser dialog that two
 * windows specialise. Grid and navigator do not know each other; both act on the model's dataset,
 * then call notifyCurrent, and both listen to the model's signals to bring themselves up to date.
 * Engine errors raised by a move or a post are caught in the handlers and shown through the
 * prompt.
 */
#include "storagewindows.h"

#include "fstoredm3.h"
#include "modeler/vrztcomp.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

int TStorageEnvironment::runModal(QDialog &dialog) const
{
    return showModal ? showModal(dialog) : dialog.exec();
}

void TStorageEnvironment::run(TVRZT &component) const
{
    if (execute)
        execute(component);
    else
        component.Execute();
}

TStoreGrid::TStoreGrid(TEditableTableModel &model, const QList<Column> &columns, TPrompt &prompt,
    QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_prompt(prompt)
{
    setModel(&model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(12);
    const int charWidth = fontMetrics().averageCharWidth();
    // All columns start hidden, so a field that is not named in columns stays out of sight though
    // the model still has it.
    for (int c = 0; c < model.columnCount(); ++c)
        setColumnHidden(c, true);
    // The columns in the order given, each at its place.
    for (int i = 0; i < columns.size(); ++i) {
        const int c = model.column(columns[i].field);
        if (c < 0)
            continue;
        setColumnHidden(c, false);
        // moveSection works on visual positions, which earlier moves have shifted, so the place of
        // the logical column c is looked up afresh each time.
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(c), i);
        // A zero width is worked out from the field: a display width of 20 at 7 pixels a character
        // gives 20 * 7 + 8 = 148. A result of 8 or less, such as that of a display width of 0, is
        // not applied and the header's default stays.
        const int width = columns[i].width
            ? columns[i].width
            : model.dataset().field(c).displayWidth * charWidth + 8;
        if (width > 8)
            setColumnWidth(c, width);
    }
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this] { followSelection(); });
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { showCurrent(); });
    connect(&model, &TEditableTableModel::currentChanged, this, [this] { showCurrent(); });
    // The view's own commitData slot was connected first, so the model has already been asked to
    // store the value when this runs, and an error it kept can be fetched and shown.
    connect(itemDelegate(), &QAbstractItemDelegate::commitData, this, [this] {
        const QString error = m_model.takeError();
        if (!error.isEmpty())
            m_prompt.message(error, QString(), TPrompt::Icon::Error);
    });
    showCurrent();
}

// Moves the grid's selection to the dataset's record. A record number that is negative or beyond
// the model's rows, as with an empty table, leaves the selection alone.
void TStoreGrid::showCurrent()
{
    const qint64 record = m_model.dataset().recordNumber();
    if (record < 0 || record >= m_model.rowCount())
        return;
    // setCurrentIndex emits currentRowChanged, which would come back through followSelection and
    // move the table; the guard stops that and restores the earlier value on leaving.
    const QScopedValueRollback<bool> guard(m_following, true);
    // The leftmost column by position, which after the constructor's moves need not be the model's
    // column 0.
    const int first = horizontalHeader()->logicalIndex(0);
    setCurrentIndex(m_model.index(int(record), first < 0 ? 0 : first));
}

// The other direction: the row the user selects becomes the table's record. A row that is already
// the current record causes no move.
void TStoreGrid::followSelection()
{
    if (m_following)
        return;
    const int row = currentIndex().row();
    TEditableDataset &table = m_model.dataset();
    if (row < 0 || row == table.recordNumber())
        return;
    try {
        table.moveTo(row);
    } catch (const EngineError &e) {
        // The change stays pending on its record, as the table says.
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    }
    // Also reached after a failed move, so that showCurrent can put the selection back on the
    // record where the table stayed.
    m_model.notifyCurrent();
}

TStoreNavigator::TStoreNavigator(TEditableTableModel &model, TPrompt &prompt, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_prompt(prompt)
{
    // Indexed by Button, so the rows must keep the order of the enum; nbCount sizes both this
    // table and m_buttons.
    static const struct
    {
        QStyle::StandardPixmap icon;
        const char *text;
        const char *hint;
    } kButtons[nbCount] = {
        { QStyle::SP_MediaSkipBackward, "|<", "First record" },
        { QStyle::SP_MediaSeekBackward, "<", "Prior record" },
        { QStyle::SP_MediaSeekForward, ">", "Next record" },
        { QStyle::SP_MediaSkipForward, ">|", "Last record" },
        { QStyle::SP_FileDialogDetailedView, "Edit", "Edit record" },
        { QStyle::SP_DialogApplyButton, "Post", "Post edit" },
        { QStyle::SP_DialogCancelButton, "Cancel", "Cancel edit" },
        { QStyle::SP_BrowserReload, "Refresh", "Refresh data" },
    };
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < nbCount; ++i) {
        auto *b = new QToolButton(this);
        b->setIcon(style()->standardIcon(kButtons[i].icon));
        b->setText(QString::fromLatin1(kButtons[i].text));
        b->setToolTip(QString::fromLatin1(kButtons[i].hint));
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
        row->addWidget(b);
        m_buttons[i] = b;
    }
    connect(&model, &TEditableTableModel::currentChanged, this, [this] { updateButtons(); });
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { updateButtons(); });
    // An edit can change the dataset's state without a move to another record, so data changes are
    // watched as well.
    connect(&model, &QAbstractItemModel::dataChanged, this, [this] { updateButtons(); });
    updateButtons();
}

void TStoreNavigator::updateButtons()
{
    TEditableDataset &t = m_model.dataset();
    const bool active = t.isActive();
    const bool changing = t.state() == TEditableDataset::State::Edit
        || t.state() == TEditableDataset::State::Insert;
    const qint64 n = t.recordCount();
    const qint64 at = t.recordNumber();
    // With three records, record 0 allows Next and Last, record 1 all four moves, and record 2
    // First and Prior. An empty table or a negative record number turns all four off.
    const bool notFirst = active && n > 0 && at > 0;
    const bool notLast = active && n > 0 && at >= 0 && at < n - 1;
    m_buttons[nbFirst]->setEnabled(notFirst);
    m_buttons[nbPrior]->setEnabled(notFirst);
    m_buttons[nbNext]->setEnabled(notLast);
    m_buttons[nbLast]->setEnabled(notLast);
    m_buttons[nbEdit]->setEnabled(active && !changing && n > 0);
    m_buttons[nbPost]->setEnabled(changing);
    m_buttons[nbCancel]->setEnabled(changing);
    m_buttons[nbRefresh]->setEnabled(active);
}

// Public, so it can be called for a button that is disabled; the record checks for Next and Edit
// are therefore repeated here. Whether the action succeeds or raises an engine error, the
// listeners are notified once at the end.
void TStoreNavigator::click(Button b)
{
    TEditableDataset &t = m_model.dataset();
    try {
        switch (b) {
        case nbFirst:
            t.first();
            break;
        case nbPrior:
            t.prior();
            break;
        case nbNext:
            // Stops at the last record: with three records, record 2 gives 3 < 3, and next is not
            // called.
            if (t.recordNumber() + 1 < t.recordCount())
                t.next();
            break;
        case nbLast:
            t.last();
            break;
        case nbEdit:
            if (t.recordCount() > 0)
                t.edit();
            break;
        case nbPost:
            t.post();
            break;
        case nbCancel:
            t.cancel();
            // Cancelling takes back values the views may already show, so the model is reset to
            // have them read the rows again.
            m_model.reset();
            break;
        case nbRefresh:
            t.refresh();
            break;
        // The enum's count, not a button; listed so that the switch covers each value.
        case nbCount:
            break;
        }
    } catch (const EngineError &e) {
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    }
    m_model.notifyCurrent();
}

namespace {

QPlainTextEdit *readOnlyMemo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

QLineEdit *boldNameBox(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("Edit1"));
    e->setReadOnly(true);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text,
    QStyle::StandardPixmap icon)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}

// The stretch is added first and takes up the spare width, which pushes the widgets to the right
// in the order given.
QHBoxLayout *rightAligned(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *w : widgets)
        row->addWidget(w);
    return row;
}

} // namespace

// The child widgets are made in the initialiser list with this dialog as parent, so Qt deletes
// them with it; the body only arranges them. The name and both memos start empty.
TFStore2::TFStore2(QWidget *parent)
    : QDialog(parent)
    , Edit1(boldNameBox(this))
    , Memo1(readOnlyMemo(this, "Memo1"))
    , Memo2(readOnlyMemo(this, "Memo2"))
    , BitBtn1(button(this, "BitBtn1", QStringLiteral("OK"), QStyle::SP_DialogOkButton))
{
    setObjectName(QStringLiteral("FStore2"));
    setWindowTitle(QStringLiteral("Model info"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Model:"), this));
    column->addWidget(Edit1);
    column->addWidget(new QLabel(QStringLiteral("Model Comment:"), this));
    column->addWidget(Memo1);
    column->addWidget(new QLabel(QStringLiteral("Used tables:"), this));
    column->addWidget(Memo2);
    column->addLayout(rightAligned({ BitBtn1 }));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 420);
    registerLanguage(this);
}

TFStore6::TFStore6(QWidget *parent)
    : QDialog(parent)
    , Edit1(boldNameBox(this))
    , Memo1(readOnlyMemo(this, "Memo1"))
    , BitBtn1(button(this, "BitBtn1", QStringLiteral("OK"), QStyle::SP_DialogOkButton))
{
    setObjectName(QStringLiteral("FStore6"));
    setWindowTitle(QStringLiteral("Query Info"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Query:"), this));
    column->addWidget(Edit1);
    column->addWidget(new QLabel(QStringLiteral("Comment:"), this));
    column->addWidget(Memo1);
    column->addLayout(rightAligned({ BitBtn1 }));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 300);
    registerLanguage(this);
}

// Selecting a row moves the table's current record at once, so the choice is held by the table,
// and the dialog's result only tells whether it was accepted. Cancel closes the dialog without
// moving the record back.
TStoreChooser::TStoreChooser(const QString &objectName, const QString &caption,
    TEditableTableModel &model, const QString &field, const QColor &colour, bool bold,
    TPrompt &prompt, QWidget *parent)
    : QDialog(parent)
    , DBGrid1(new TStoreGrid(model, { { field, 0 } }, prompt, this))
    , BitBtn1(button(this, "BitBtn1", QStringLiteral("OK"), QStyle::SP_DialogOkButton))
    , BitBtn2(button(this, "BitBtn2", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // With cell editors off, a choice cannot change a stored name, and double click and Enter are
    // free to accept the dialog.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    QPalette p = DBGrid1->palette();
    p.setColor(QPalette::Base, colour);
    // The background is a fixed colour, so the text is fixed too; the light text of a dark theme
    // would be hard to read on it.
    p.setColor(QPalette::Text, Qt::black);
    DBGrid1->setPalette(p);
    if (bold) {
        QFont f = DBGrid1->font();
        f.setBold(true);
        DBGrid1->setFont(f);
    }
    auto *column = new QVBoxLayout(this);
    column->addWidget(DBGrid1);
    column->addLayout(rightAligned({ BitBtn2, BitBtn1 }));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // In some platform styles a double click also emits activated, connected below; both ways end
    // in accept.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // Enter in the grid chooses as OK does: the grid takes the key before the default button.
    connect(DBGrid1, &QAbstractItemView::activated, this, &QDialog::accept);
    BitBtn1->setDefault(true);
    resize(360, 320);
    registerLanguage(this);
}

void TStoreChooser::DBGrid1DblClick()
{
    accept();
}

// The table's record may have moved since the dialog was built or last shown, so the selection is
// set again at each showing. Focus goes to the grid so that the arrow keys work straight away.
void TStoreChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DBGrid1->showCurrent();
    DBGrid1->setFocus();
}

// The grid keeps references to the module's view and to the prompt, so both must outlive this
// window.
TFStore4::TFStore4(TFstoreDM3 &dm, TPrompt &prompt, QWidget *parent)
    : TStoreChooser(QStringLiteral("FStore4"), QStringLiteral("Load a Model"), dm.modelsView(),
        QStringLiteral("ModelName"), QColor(Qt::yellow), true, prompt, parent)
{
}

TFStore5::TFStore5(TFstoreDM3 &dm, TPrompt &prompt, QWidget *parent)
    : TStoreChooser(QStringLiteral("FStore5"), QStringLiteral("Load a Query"), dm.userView(),
        QStringLiteral("QueryName"), QColor(Qt::green), false, prompt, parent)
{
}
