/*
 * Four small modal dialogs of the report wizard: choosing a group condition, picking a display
 * mask, picking a field position to align on, and choosing and ordering label fields. Each has a
 * static function that builds the dialog on the stack, runs it through the context's exec and
 * reads the answer from the widgets before the dialog is destroyed. Cancel gives nullopt, except
 * in groupCondition, which hands back the condition it was given. The constructors share two
 * helpers, one that names widgets and one that adds the OK and Cancel row, and accept or reject is
 * the only thing the buttons do.
 */
#include "fsmalldialogs.h"

#include "fexprbuilder.h"

#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Gives back the same typed pointer, so creation, naming and assignment fit in one expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// OK and Cancel at the window's foot.
std::pair<QPushButton *, QPushButton *> okCancel(QDialog *dialog, QBoxLayout *layout)
{
    // The row goes to the end of the layout as it stands at the time of the call, so constructors
    // call this after adding their other widgets.
    auto *h = new QHBoxLayout;
    auto *ok = named(new QPushButton(QStringLiteral("OK"), dialog), "bOK");
    auto *cancel = named(new QPushButton(QStringLiteral("Cancel"), dialog), "bCancel");
    ok->setDefault(true);
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(cancel);
    layout->addLayout(h);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // OK comes first, matching the std::tie(bOK, bCancel) at the callers. Both have the same type,
    // so a swap would compile unnoticed.
    return { ok, cancel };
}
} // namespace

// ---- group condition --------------------------------------------------------------------------

TF_InputGroup::TF_InputGroup(const TWizardContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("F_InputGroup"));
    setWindowTitle(QStringLiteral("Group condition"));
    auto *v = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    eGroup = named(new QLineEdit(this), "eGroup");
    eGroup->setReadOnly(true);
    top->addRow(named(new QLabel(QStringLiteral("Group:"), this), "lGroup"), eGroup);
    v->addLayout(top);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // Created without a parent; addTab below puts the page under the tab widget, which then owns
    // it.
    auto *field = named(new TTabSheet, "tsField");
    auto *fv = new QVBoxLayout(field);
    auto *head = new QHBoxLayout;
    head->addWidget(
        named(new QLabel(QStringLiteral("Group condition type: FIELD"), field), "lFieldType"));
    lDetected = named(new QLabel(field), "lDetected");
    lDetected->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(lDetected, 1);
    fv->addLayout(head);
    fv->addWidget(named(new QLabel(QStringLiteral("Available group fields"), field), "lAvailable"));
    lbAvailable = named(new QListWidget(field), "lbAvailable");
    fv->addWidget(lbAvailable, 1);
    auto *ff = new QFormLayout;
    eGroupField = named(new QLineEdit(field), "eGroupField");
    ff->addRow(
        named(new QLabel(QStringLiteral("Group Field:"), field), "lGroupField"), eGroupField);
    fv->addLayout(ff);
    PageControl1->addTab(field, QStringLiteral("Field"));

    auto *expr = named(new TTabSheet, "tsExpression");
    auto *ev = new QVBoxLayout(expr);
    ev->addWidget(
        named(new QLabel(QStringLiteral("Group condition type: EXPRESSION"), expr), "lExprType"));
    ev->addWidget(named(new QLabel(QStringLiteral("Expression"), expr), "lExpression"));
    eExpression = named(new QLineEdit(expr), "eExpression");
    ev->addWidget(eExpression);
    bExprBuilder
        = named(new QPushButton(QStringLiteral("Expression builder"), expr), "bExprBuilder");
    ev->addWidget(bExprBuilder, 0, Qt::AlignLeft);
    ev->addStretch();
    PageControl1->addTab(expr, QStringLiteral("Expression"));
    v->addWidget(PageControl1, 1);
    std::tie(bOK, bCancel) = okCancel(this, v);

    // A click only copies the name into eGroupField, the edit that groupCondition reads, so the
    // user can still change the text afterwards.
    connect(lbAvailable, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { eGroupField->setText(item->text()); });
    connect(bExprBuilder, &QPushButton::clicked, this, [this] {
        // Cancel in the builder leaves the edit alone, while OK on an empty expression clears it.
        if (const auto text = TVRR_QRExprBuilder::editExpression(m_context,
                eGroup->text() + QStringLiteral(" Expression"), eExpression->text(), this))
            eExpression->setText(*text);
    });
    registerLanguage(this);
}

void TF_InputGroup::setup(const QString &groupName, const QString &condition,
    const QStringList &candidates, bool detected)
{
    eGroup->setText(groupName);
    lDetected->setText(detected ? QStringLiteral("Group fields detected")
                                : QStringLiteral("No group field detected"));
    lbAvailable->clear();
    lbAvailable->addItems(candidates);
    // Only a candidate equal to the whole condition is highlighted. A condition that is not among
    // the candidates leaves the list without a current item but still appears in eGroupField.
    const QList<QListWidgetItem *> current = lbAvailable->findItems(condition, Qt::MatchExactly);
    if (!current.isEmpty())
        lbAvailable->setCurrentItem(current.first());
    // Needed even when a candidate was found: setting the current item from code does not emit
    // itemClicked, so the handler that copies the name does not run.
    eGroupField->setText(condition);
    PageControl1->setCurrentIndex(0);
}

QString TF_InputGroup::groupCondition(const TWizardContext &context, const QString &groupName,
    const QString &condition, bool isFieldGroup, const QStringList &candidates, bool detected,
    QWidget *parent)
{
    // A group that is not based on a field skips this dialog and goes straight to the expression
    // builder. For a group called Region the prompt is "Region Expression", and Cancel falls back
    // to the old condition through value_or.
    if (!isFieldGroup)
        return TVRR_QRExprBuilder::editExpression(
            context, groupName + QStringLiteral(" Expression"), condition, parent)
            .value_or(condition);
    TF_InputGroup dialog(context, parent);
    dialog.setup(groupName, condition, candidates, detected);
    if (context.exec(dialog) != QDialog::Accepted)
        return condition;
    return dialog.eGroupField->text();
}

// ---- mask help --------------------------------------------------------------------------------

namespace {
// Holds bare pointers, so headings and entries must be string literals or other text that outlives
// the sheet.
struct SheetSection
{
    const char *heading;
    QList<std::pair<const char *, const char *>> entries;
};

const QList<SheetSection> &sheet()
{
    // Built on the first call and kept until the program ends, which is why a reference can be
    // returned.
    static const QList<SheetSection> s = {
        { "Numeric fields",
            { { "0", "A figure (0-9) - always displayed" }, { "#", "A figure (0-9) - optional" },
                { ".", "Decimal separator (point)" }, { ",", "Thousand separator (comma)" },
                { "E+", "Scientific notation (no sign if >0)" },
                { "E-", "Scientific notation (sign always displayed)" },
                { "\"xx\"", "Litterals (between quotes)" },
                { ";", "Separates mask groups (semicolon)" } } },
        { "Mask groups",
            { { "1 group", "All values" },
                { "2 groups", "1st for positive and null, 2d -> negative" },
                { "3 groups", "1st -> positive, 2d -> negative, 3rd -> null" } } },
        { "Date / time fields",
            { { "d", "Day number without zero (1-31)" }, { "dd", "Day number with zero (01-31)" },
                { "ddd", "Short day name (Sat, Mon, ...)" },
                { "dddd", "Day name (Monday, Tuesday...)" },
                { "m", "Month (same as day: m, mm, mmm, mmmm)" },
                { "yy", "Year (00-99) or yyyy (1997...)" }, { "h", "Hour (1-24) or hh (01-24)" },
                { "n", "Minutes (1-59) or nn (01-59)" }, { "s", "Seconds (1-59) or ss (01-59)" },
                { "/", "Date separator" }, { ":", "Time separator" },
                { "ampm", "12 hours time indicator" } } },
        { "Boolean fields",
            { { "True;False",
                "1st string is for True value, 2d for False (e.g. yes;no or T;F ....)" } } },
    };
    return s;
}
} // namespace

// These strings are more than display text: chosenSample returns the chosen one unchanged as the
// mask, so an edit here alters what callers receive.
const QStringList &TFhelpMask::samples()
{
    static const QStringList s = {
        QStringLiteral("##,###,##0.00"),
        QStringLiteral("\"$ \"#,###,##0.00;\"($ \"#,###,##0.00\")\""),
        QStringLiteral("#,###,##0;\"(\"#,###,##0\")\";\"<null>\""),
        QStringLiteral("dd/mm/yyyy"),
        QStringLiteral("ddd d/m/yy"),
        QStringLiteral("hh:mm:ss"),
        QStringLiteral("h:m:s"),
        QStringLiteral("ampm h:m:s"),
        QStringLiteral("Yes;No"),
        QStringLiteral("Positive;Negative"),
    };
    return s;
}

TFhelpMask::TFhelpMask(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FhelpMask"));
    setWindowTitle(QStringLiteral("Mask help"));
    resize(520, 560);
    auto *v = new QVBoxLayout(this);
    tvSheet = named(new QTreeWidget(this), "tvSheet");
    tvSheet->setHeaderLabels({ QStringLiteral("Symbol"), QStringLiteral("Meaning") });
    tvSheet->setRootIsDecorated(false);
    // Headings and entries are all top-level rows, so the sheet is a flat table in which only bold
    // type marks a new section. The tree owns the items from construction.
    for (const SheetSection &section : sheet()) {
        auto *head = new QTreeWidgetItem(tvSheet, { QLatin1String(section.heading) });
        QFont bold = head->font(0);
        bold.setBold(true);
        head->setFont(0, bold);
        // Takes effect only for an item that is already in a tree, as this one is through its
        // constructor.
        head->setFirstColumnSpanned(true);
        for (const auto &[symbol, meaning] : section.entries)
            new QTreeWidgetItem(tvSheet, { QString::fromUtf8(symbol), QString::fromUtf8(meaning) });
    }
    // Done after filling, because the width is measured from the rows present.
    tvSheet->resizeColumnToContents(0);
    v->addWidget(tvSheet, 1);
    v->addWidget(named(new QLabel(QStringLiteral("Samples"), this), "lSamples"));
    lbSamples = named(new QListWidget(this), "lbSamples");
    // The samples run downwards and wrap into a new column when the height is used up. The fixed
    // height is 5 * 20 + 8 = 108 pixels, enough for five rows of 20, so the ten samples stand in
    // two columns of 240 each, which fit the initial width of 520.
    lbSamples->setFlow(QListView::TopToBottom);
    lbSamples->setWrapping(true);
    lbSamples->setResizeMode(QListView::Adjust);
    lbSamples->setGridSize(QSize(240, 20));
    lbSamples->setFixedHeight(5 * 20 + 8);
    lbSamples->addItems(samples());
    v->addWidget(lbSamples);
    std::tie(bOK, bCancel) = okCancel(this, v);
    registerLanguage(this);
}

// An item can be current without being selected, so both are checked. As a result OK without a
// pick gives nullopt too, and callers of chooseSample cannot tell it from Cancel.
std::optional<QString> TFhelpMask::chosenSample() const
{
    const QListWidgetItem *item = lbSamples->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    return item->text();
}

std::optional<QString> TFhelpMask::chooseSample(const TWizardContext &context, QWidget *parent)
{
    TFhelpMask dialog(parent);
    if (context.exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenSample();
}

// ---- field position wizard --------------------------------------------------------------------

TFWizPos::TFWizPos(const TVRReportFPList &positions, QWidget *parent)
    : QDialog(parent)
    , m_positions(positions)
{
    setObjectName(QStringLiteral("FWizPos"));
    setWindowTitle(QStringLiteral("Field Position Wizard"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(named(new QLabel(QStringLiteral("Align on ..."), this), "Label1"));
    lbFields = named(new QListWidget(this), "lbFields");
    // Rows are added in the order of the positions and the list is not sorted, so a row number is
    // also an index into m_positions. The function chosen depends on this.
    for (const TVRReportFPEntry &e : positions)
        lbFields->addItem(e.FieldName);
    v->addWidget(lbFields, 1);
    std::tie(bOK, bCancel) = okCancel(this, v);
    // The first press of a double click already makes the entry current and selected, so chosen
    // finds it after the accept.
    connect(lbFields, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    registerLanguage(this);
}

// Looks the position up by row rather than by name, so two entries with the same field name stay
// distinct. No selection gives nullopt.
std::optional<TVRReportFieldPos> TFWizPos::chosen() const
{
    const int row = lbFields->currentRow();
    if (row < 0 || row >= m_positions.size() || !lbFields->item(row)->isSelected())
        return std::nullopt;
    return m_positions.at(row).Pos;
}

std::optional<TVRReportFieldPos> TFWizPos::choose(
    const TWizardContext &context, const TVRReportFPList &positions, QWidget *parent)
{
    TFWizPos dialog(positions, parent);
    if (context.exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

// ---- label wizard -----------------------------------------------------------------------------

void TLabelFieldList::moveEntry(int from, int to)
{
    // Rows outside the list and a move onto itself are ignored, so callers need not check them.
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    // The entry ends up at index "to" in either direction, because the index is applied after the
    // removal. In A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. Between
    // the two calls the item belongs to no list.
    QListWidgetItem *item = takeItem(from);
    insertItem(to, item);
    setCurrentItem(item);
}

void TLabelFieldList::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that began in this list are taken; the list of offered fields hands over its
    // entries by double click instead.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLabelFieldList::dragMoveEvent(QDragMoveEvent *event)
{
    // The pointer must also be over an entry, since the drop needs a target row; the empty area
    // below the last entry refuses the drop.
    if (event->source() == this && itemAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLabelFieldList::dropEvent(QDropEvent *event)
{
    QListWidgetItem *target = itemAt(event->position().toPoint());
    if (event->source() != this || !target) {
        event->ignore();
        return;
    }
    // The dragged entry is taken to be the current row, as pressing an entry to drag it makes it
    // current; the drag's own data is not read. The entry takes the index its target had.
    moveEntry(currentRow(), row(target));
    event->setDropAction(Qt::IgnoreAction); // moved here; the list must not remove it again
    // Plain accept keeps the action set above, whereas acceptProposedAction would put the proposed
    // move back.
    event->accept();
}

TFWizLab::TFWizLab(const QStringList &names, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FWizLab"));
    setWindowTitle(QStringLiteral("Label Wizard"));
    resize(400, 300);
    auto *v = new QVBoxLayout(this);
    v->addWidget(named(new QLabel(QStringLiteral("Choose label fields"), this), "Label1"));
    Splitter1 = named(new QSplitter(this), "Splitter1");
    // Widgets created with the splitter as parent join it in order of creation, which puts the
    // offered names left and the chosen ones right, as moveRight and moveLeft expect.
    lbOffered = named(new QListWidget(Splitter1), "lbOffered");
    lbOffered->addItems(names);
    lbChosen = named(new TLabelFieldList(Splitter1), "lbChosen");
    lbChosen->setDragEnabled(true);
    lbChosen->setAcceptDrops(true);
    lbChosen->setDropIndicatorShown(true);
    lbChosen->setDragDropMode(QAbstractItemView::InternalMove);
    v->addWidget(Splitter1, 1);
    std::tie(bOK, bCancel) = okCancel(this, v);
    connect(lbOffered, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { moveRight(lbOffered->row(item)); });
    connect(lbChosen, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { moveLeft(lbChosen->row(item)); });
    registerLanguage(this);
}

void TFWizLab::moveRight(int row)
{
    // The item itself changes lists instead of being copied, so a name leaves one list as it
    // enters the other. A row out of range yields null and nothing happens. New entries go to the
    // end, so the chosen order is the order of picking until the user drags them.
    if (QListWidgetItem *item = lbOffered->takeItem(row))
        lbChosen->addItem(item);
}

void TFWizLab::moveLeft(int row)
{
    // The name returns to the end of the offered list, not to its former place.
    if (QListWidgetItem *item = lbChosen->takeItem(row))
        lbOffered->addItem(item);
}

// The top-to-bottom order of the list is the result, including any reordering by drag.
QStringList TFWizLab::chosen() const
{
    QStringList names;
    for (int i = 0; i < lbChosen->count(); ++i)
        names << lbChosen->item(i)->text();
    return names;
}

std::optional<QStringList> TFWizLab::choose(
    const TWizardContext &context, const QStringList &names, QWidget *parent)
{
    TFWizLab dialog(names, parent);
    if (context.exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // OK with nothing chosen gives an empty list, which differs from the nullopt of Cancel.
    return dialog.chosen();
}
