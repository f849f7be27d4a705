/*
 * Builds the condition editor and turns its buttons, lists and groups into insertions in one
 * statement line, Edit1. Insertions from both pages end in insertItem(), which reads Edit1 as an
 * EditState, lets ConditionRules::insert() work out the next state and writes that back. Edit1 is
 * the only place the statement is kept; the model is only read, for fields, functions and options.
 * Since a click elsewhere takes the focus from Edit1, the scheme depends on TKeepSelectionEdit
 * holding on to the caret and selection meanwhile.
 */
#include "fwhere.h"

#include "dialogsupport.h"
#include "querymodel/model.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ConditionRules::Source;

namespace {
// `name` becomes the object name, `caption` is what the button shows and `inserted` is what
// insertItem() receives, which for IN is longer than the caption. `struck` crosses the caption
// out; it tells the IS NOT NULL button from the IS NULL one, as both read "NULL".
struct OperatorButton
{
    const char *name;
    const char *caption;
    const char *inserted;
    bool struck = false;
};

// The order is the layout, nine buttons to a row: sbMinus, at index 8, ends the first row and
// sbPlus, at index 9, starts the second. The strings are read as Latin-1.
const OperatorButton kOperators[] = {
    { "sbLess", "<", "<" },
    { "sbGreater", ">", ">" },
    { "sbEqual", "=", "=" },
    { "sbLessEqual", "<=", "<=" },
    { "sbGreaterEqual", ">=", ">=" },
    { "sbNotEqual", "<>", "<>" },
    { "sbOpen", "(", "(" },
    { "sbClose", ")", ")" },
    { "sbMinus", "-", "-" },
    { "sbPlus", "+", "+" },
    { "sbTimes", "*", "*" },
    { "sbDivide", "/", "/" },
    { "sbIn", "IN", "IN (_set_)" },
    { "sbNot", "NOT", "NOT" },
    { "sbNull", "NULL", "IS NULL" },
    { "sbNotNull", "NULL", "IS NOT NULL", true },
    { "sbLike", "LIKE", "LIKE" },
    { "sbConcat", "||", "||" },
};

// The blanks belong to the entries, as a double click inserts an entry's text as it stands. The
// order here doesn't matter, because lbop sorts its items.
const QStringList &expertOperators()
{
    static const QStringList ops { QStringLiteral(" - "), QStringLiteral(" !="),
        QStringLiteral(" ( "), QStringLiteral(" ) "), QStringLiteral(" * "), QStringLiteral(" / "),
        QStringLiteral(" ^="), QStringLiteral(" ||"), QStringLiteral(" ~="), QStringLiteral(" + "),
        QStringLiteral(" < "), QStringLiteral(" <= "), QStringLiteral(" <> "),
        QStringLiteral(" = "), QStringLiteral(" > "), QStringLiteral(" >= "),
        QStringLiteral(" IN ( _set_ ) "), QStringLiteral(" IS NOT NULL"),
        QStringLiteral(" IS NULL "), QStringLiteral(" LIKE "), QStringLiteral(" NOT ") };
    return ops;
}

QListWidget *list(QWidget *parent, const char *name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The fixed minimum length and the size policy keep the width independent of the items, so a long
// field name or function can't stretch the dialog.
QComboBox *combo(QWidget *parent, const char *name, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    c->setMinimumContentsLength(24);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}
} // namespace

// Notes the selection and caret, lets the base class handle the focus event, then puts them back.
// With "_set_" selected in "IN (_set_)", start is 4 and length 5; a select-all on focus would make
// that 0 and 10, and setSelection(4, 5) undoes it.
void TKeepSelectionEdit::keepSelectionThrough(const std::function<void()> &focusChange)
{
    const bool selected = hasSelectedText();
    // This is -1 when nothing is selected, so it is used only under `selected`; otherwise the
    // caret is what gets restored.
    const int start = selectionStart();
    const int length = int(selectedText().size());
    const int caret = cursorPosition();
    focusChange();
    if (selected)
        setSelection(start, length);
    else
        setCursorPosition(caret);
}

// A line edit reached by the Tab key selects all its text, and the next insertion would then
// replace the whole statement.
void TKeepSelectionEdit::focusInEvent(QFocusEvent *event)
{
    keepSelectionThrough([&] { QLineEdit::focusInEvent(event); });
}

// The base class drops the selection when the focus moves to another widget, such as an operator
// button.
void TKeepSelectionEdit::focusOutEvent(QFocusEvent *event)
{
    keepSelectionThrough([&] { QLineEdit::focusOutEvent(event); });
}

// Keeps a reference to the model, which therefore has to outlive the dialog. The title set here
// stays until setMode() is called.
TF_Where::TF_Where(const TDataModel &model, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("F_Where"));
    setWindowTitle(QStringLiteral("Input a condition (added in the WHERE clause)"));
    preferMetricCompatibleFonts();
    QFont font(QStringLiteral("Arial"), 8);
    setFont(font);
    auto *layout = new QVBoxLayout(this);
    Edit1 = new TKeepSelectionEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Edit1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::South);
    PageControl1->addTab(buildUserPage(), QStringLiteral("User"));
    PageControl1->addTab(buildExpertPage(), QStringLiteral("Expert"));
    layout->addWidget(PageControl1, 1);

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Cancel"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("OK"));
    BitBtn2->setDefault(true);
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    layout->addLayout(bar);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);

    // Has to follow both build functions, since it fills lists and combo boxes that they create.
    fillLists();
    registerLanguage(this);
}

// Push buttons in a dialog are auto-default, so whichever has the focus would answer Enter.
// Switching that off leaves Enter to the OK button, which is made the default explicitly.
QPushButton *TF_Where::button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The page is created without a parent; addTab() in the constructor hands it to the tab widget.
QWidget *TF_Where::buildUserPage()
{
    auto *page = new TTabSheet;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(page);

    auto *operators = new QGridLayout;
    operators->setSpacing(2);
    int i = 0;
    for (const OperatorButton &op : kOperators) {
        QPushButton *b = button(page, op.name, QString::fromLatin1(op.caption));
        b->setFixedSize(40, 24);
        if (op.struck) {
            QFont f = b->font();
            f.setStrikeOut(true);
            b->setFont(f);
        }
        const QString inserted = QString::fromLatin1(op.inserted);
        // The text is captured by value, so each button keeps its own copy after the loop has
        // moved on.
        connect(b, &QPushButton::clicked, this, [this, inserted] { insertItem(inserted); });
        operators->addWidget(b, i / 9, i % 9);
        ++i;
    }
    layout->addLayout(operators);

    // Adds a titled box to the page, below the earlier ones, and returns it with its row layout,
    // so that the caller can parent its widgets to the box and line them up in the row.
    const auto group = [&](const char *name, const QString &title) {
        auto *box = new QGroupBox(title, page);
        box->setObjectName(QLatin1String(name));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(6, 2, 6, 4);
        layout->addWidget(box);
        return std::pair { box, row };
    };

    auto [variable, variableRow] = group("GroupBox1", QStringLiteral("Variable"));
    Edit2 = new QLineEdit(variable);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    QPushButton *addVariable = button(variable, "sbVariable", QStringLiteral("Insert"));
    variableRow->addWidget(Edit2, 1);
    variableRow->addWidget(addVariable);
    connect(addVariable, &QPushButton::clicked, this, &TF_Where::insertVariable);

    auto [constant, constantRow] = group("GroupBox2", QStringLiteral("Constant"));
    Edit3 = new QLineEdit(constant);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    QPushButton *lookUp = button(constant, "sbLookUp", QStringLiteral("..."));
    lookUp->setToolTip(QStringLiteral("Pick a value of the field"));
    lookUp->setFixedWidth(28);
    QPushButton *addConstant = button(constant, "sbConstant", QStringLiteral("Insert"));
    constantRow->addWidget(Edit3, 1);
    constantRow->addWidget(lookUp);
    constantRow->addWidget(addConstant);
    connect(lookUp, &QPushButton::clicked, this, &TF_Where::lookUpConstant);
    connect(addConstant, &QPushButton::clicked, this, &TF_Where::insertConstant);

    auto [field, fieldRow] = group("GroupBox3", QStringLiteral("Field reference"));
    // Not editable, so a field reference is one of the model's field items and can't be free text.
    cbFlds = combo(field, "cbFlds", false);
    QPushButton *addField = button(field, "sbField", QStringLiteral("Insert"));
    fieldRow->addWidget(cbFlds, 1);
    fieldRow->addWidget(addField);
    connect(addField, &QPushButton::clicked, this, &TF_Where::insertFieldReference);

    auto [function, functionRow] = group("GroupBox4", QStringLiteral("SQL Function"));
    // Editable, unlike cbFlds: a function missing from the list can be typed, or a listed one
    // changed before it is inserted.
    cbFuncs = combo(function, "cbFuncs", true);
    QPushButton *addFunction = button(function, "sbFunction", QStringLiteral("Insert"));
    functionRow->addWidget(cbFuncs, 1);
    functionRow->addWidget(addFunction);
    connect(addFunction, &QPushButton::clicked, this, &TF_Where::insertFunction);
    layout->addStretch(1);
    return page;
}

// Three columns with captions in row 0 and lists in row 1; the look-up button sits in row 2 under
// the fields. A double click on an entry inserts it.
QWidget *TF_Where::buildExpertPage()
{
    auto *page = new TTabSheet;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *layout = new QGridLayout(page);
    const auto caption = [&](const char *name, const QString &text, int column) {
        auto *l = new QLabel(text, page);
        l->setObjectName(QLatin1String(name));
        layout->addWidget(l, 0, column);
    };
    caption("Label1", QStringLiteral("SQL Functions"), 0);
    caption("Label2", QStringLiteral("SQL Operators"), 1);
    caption("Label3", QStringLiteral("Data Fields and Defined Calculated Fields"), 2);
    lbFunc = list(page, "lbFunc");
    lbop = list(page, "lbop");
    // Operators run down and wrap into further columns of 56 by 18 pixel cells, and Adjust lays
    // them out again when the list is resized.
    lbop->setFlow(QListView::TopToBottom);
    lbop->setWrapping(true);
    lbop->setResizeMode(QListView::Adjust);
    lbop->setGridSize(QSize(56, 18));
    lbop->setSortingEnabled(true);
    lbFlds = list(page, "lbFlds");
    layout->addWidget(lbFunc, 1, 0);
    layout->addWidget(lbop, 1, 1);
    layout->addWidget(lbFlds, 1, 2);
    layout->setColumnStretch(2, 1);
    QPushButton *lookUp = button(page, "sbLookUp2", QStringLiteral("Value..."));
    lookUp->setToolTip(QStringLiteral("Pick a value of the field and insert it"));
    layout->addWidget(lookUp, 2, 2, Qt::AlignRight);
    connect(lookUp, &QPushButton::clicked, this, &TF_Where::lookUpAndInsert);
    connect(lbFunc, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { insertItem(item->text()); });
    connect(lbop, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { insertItem(item->text()); });
    // Only this list passes FieldItem; functions and operators go in as plain text, the default
    // source.
    connect(lbFlds, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { insertItem(item->text(), Source::FieldItem); });
    return page;
}

// Both pages offer the same fields and functions. They are read once, during construction, so
// later changes to the model don't show up here.
void TF_Where::fillLists()
{
    const QStringList fields = ConditionRules::fieldItems(m_model);
    lbFlds->addItems(fields);
    cbFlds->addItems(fields);
    lbFunc->addItems(m_model.Options.SQLFunctions);
    cbFuncs->addItems(m_model.Options.SQLFunctions);
    lbop->addItems(expertOperators());
}

// Any mode other than 0 and 2, so 1 as well, gets the Where caption. Mode 2 speaks of Group By.
QString TF_Where::caption(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("Input the calc field definition");
    case 2:
        return QStringLiteral("Input the Group By definition");
    default:
        return QStringLiteral("Input the Where definition");
    }
}

void TF_Where::setMode(int mode)
{
    setWindowTitle(caption(mode));
}

// Setting the text leaves the caret at its end, so a first insertion goes there unless the user
// moves the caret.
void TF_Where::setStatement(const QString &text)
{
    Edit1->setText(text);
}

// Returns the line as it stands, untrimmed and whether or not OK was pressed; the caller has to
// look at the dialog's result.
QString TF_Where::statement() const
{
    return Edit1->text();
}

// The start and length of the selection, or the caret position with length 0 when nothing is
// selected.
ConditionRules::EditState TF_Where::editState() const
{
    if (Edit1->hasSelectedText())
        return { Edit1->text(), Edit1->selectionStart(), int(Edit1->selectedText().size()) };
    return { Edit1->text(), Edit1->cursorPosition(), 0 };
}

// setText() moves the caret to the end and clears the selection, so the position has to be set
// after it. The state "x IN (_set_)" with start 6 and length 5 leaves "_set_" selected. The focus
// comes last, and focusInEvent() preserves that selection.
void TF_Where::setEditState(const ConditionRules::EditState &state)
{
    Edit1->setText(state.text);
    if (state.selLength > 0)
        Edit1->setSelection(state.selStart, state.selLength);
    else
        Edit1->setCursorPosition(state.selStart);
    Edit1->setFocus();
}

// `source` tells the rules whether the item is a field entry or plain text. The whole line is set
// anew, which also clears its undo history.
void TF_Where::insertItem(const QString &item, ConditionRules::Source source)
{
    setEditState(ConditionRules::insert(editState(), item, source, m_model));
}

// The test is on the converted name rather than on Edit2, so input that variableText() turns into
// nothing inserts nothing.
void TF_Where::insertVariable()
{
    const QString variable = ConditionRules::variableText(Edit2->text());
    if (!variable.isEmpty())
        insertItem(variable);
}

// Here the raw input is tested before conversion, so a lone blank counts as a constant.
// constantText() gets the model's options along with the text.
void TF_Where::insertConstant()
{
    if (!Edit3->text().isEmpty())
        insertItem(ConditionRules::constantText(Edit3->text(), m_model.Options));
}

// Marks the text as a field item, just as a double click in lbFlds does.
void TF_Where::insertFieldReference()
{
    if (!cbFlds->currentText().isEmpty())
        insertItem(cbFlds->currentText(), Source::FieldItem);
}

void TF_Where::insertFunction()
{
    if (!cbFuncs->currentText().isEmpty())
        insertItem(cbFuncs->currentText());
}

// The picker is empty until setValuePicker() is called, and calling an empty std::function throws.
// A cancelled pick leaves Edit3 as it was; a picked value only replaces its text and still needs
// Insert.
void TF_Where::lookUpConstant()
{
    if (!m_pick)
        return;
    if (const std::optional<QString> value = m_pick())
        Edit3->setText(*value);
}

// Skips Edit3: the picked value goes straight into the statement as a plain text item.
void TF_Where::lookUpAndInsert()
{
    if (!m_pick)
        return;
    if (const std::optional<QString> value = m_pick())
        insertItem(*value);
}
