/*
 * Lets the user compose a report expression from pieces instead of typing it: constants, fields,
 * operators, parentheses and function calls. The text lives in m_history and the label only
 * mirrors it, so each change to the history is followed by showText, which also sets the state of
 * the Undo button. WizardRules forms the text of constants, operators and function calls, while
 * the dialog collects their input. Parentheses and function arguments are asked for by running
 * another modal builder through editExpression, so builders can nest. Cancel yields nullopt there,
 * which callers must keep apart from OK on an empty text.
 */
#include "fexprbuilder.h"

#include "base/dbinterface.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Returns the pointer in its own type, so a widget can be created, named and stored in one
// expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Each pair is the button caption and its object name. The caption is also what addOperator
// receives, so changing it changes the operator passed on to WizardRules, not just the look of the
// button.
const char *const kOperators[][2] = {
    { "+", "sbPlus" },
    { "-", "sbMinus" },
    { "*", "sbTimes" },
    { "/", "sbDivide" },
    { "=", "sbEqual" },
    { "<", "sbLess" },
    { ">", "sbGreater" },
    { "<>", "sbNotEqual" },
    { "<=", "sbLessEqual" },
    { ">=", "sbGreaterEqual" },
    { "Not", "sbNot" },
    { "And", "sbAnd" },
    { "Or", "sbOr" },
};

// Enter in the constant edit adds the constant instead of closing the window.
class ConstantEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // A plain callback, as the class has no Q_OBJECT and so cannot declare a signal of its own.
    // While it is empty, Enter is handled as in any line edit.
    std::function<void()> entered;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && entered) {
            entered();
            // Returning without the base call leaves the event accepted, so the key does not
            // travel on to the dialog and press a button there.
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};
} // namespace

TVRR_QRExprBuilder::TVRR_QRExprBuilder(const TWizardContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_library(ExprFunctions::library())
{
    setObjectName(QStringLiteral("VRR_QRExprBuilder"));
    setWindowTitle(QStringLiteral("Expression builder"));
    resize(433, 403);

    auto *v = new QVBoxLayout(this);
    auto *title = named(new QLabel(QStringLiteral("Expression"), this), "Label1");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lPrompt = named(new QLabel(this), "lPrompt");
    lPrompt->setWordWrap(true);
    lExpression = named(new QLabel(this), "lExpression");
    lExpression->setWordWrap(true);
    lExpression->setAutoFillBackground(true);
    QPalette white = lExpression->palette();
    white.setColor(QPalette::Window, Qt::white);
    lExpression->setPalette(white);
    lExpression->setMinimumHeight(48);
    lExpression->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lExpression->setTextFormat(Qt::PlainText);
    v->addWidget(title);
    v->addWidget(lPrompt);
    v->addWidget(lExpression);

    auto *actions = new QHBoxLayout;
    bOK = named(new QPushButton(QStringLiteral("OK"), this), "bOK");
    bCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "bCancel");
    bUndo = named(new QPushButton(QStringLiteral("Undo"), this), "bUndo");
    bClear = named(new QPushButton(QStringLiteral("Clear"), this), "bClear");
    bUndo->setEnabled(false);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // them while the user is working in another control.
    bOK->setAutoDefault(false);
    for (QPushButton *b : { bUndo, bClear })
        b->setAutoDefault(false);
    actions->addWidget(bUndo);
    actions->addWidget(bClear);
    actions->addStretch();
    actions->addWidget(bOK);
    actions->addWidget(bCancel);

    auto *grid = new QGridLayout;
    auto *constant = named(new QGroupBox(QStringLiteral("Constant"), this), "gbConstant");
    auto *cl = new QHBoxLayout(constant);
    auto *ce = new ConstantEdit(constant);
    eConstant = named(static_cast<QLineEdit *>(ce), "eConstant");
    cbConstType = named(new QComboBox(constant), "cbConstType");
    // The order matters: addConstant treats index 1 as a string and any other index as a number.
    cbConstType->addItems({ QStringLiteral("Numeric"), QStringLiteral("String") });
    bAddConstant = named(new QPushButton(QStringLiteral("Add"), constant), "bAddConstant");
    cl->addWidget(eConstant, 1);
    cl->addWidget(cbConstType);
    cl->addWidget(bAddConstant);
    grid->addWidget(constant, 0, 0, 1, 2);

    auto *data = named(new QGroupBox(QStringLiteral("Data field"), this), "gbDataField");
    auto *dl = new QGridLayout(data);
    dl->addWidget(named(new QLabel(QStringLiteral("Dataset"), data), "lDataset"), 0, 0);
    dl->addWidget(named(new QLabel(QStringLiteral("Field"), data), "lField"), 0, 1);
    lbDatasets = named(new QListWidget(data), "lbDatasets");
    lbDatasets->setSortingEnabled(true);
    lbFields = named(new QListWidget(data), "lbFields");
    bAddField = named(new QPushButton(QStringLiteral("Add"), data), "bAddField");
    dl->addWidget(lbDatasets, 1, 0);
    dl->addWidget(lbFields, 1, 1);
    dl->addWidget(bAddField, 2, 1, Qt::AlignRight);
    grid->addWidget(data, 1, 0);

    auto *function = named(new QGroupBox(QStringLiteral("Function"), this), "gbFunction");
    auto *fl = new QVBoxLayout(function);
    cbCategory = named(new QComboBox(function), "cbCategory");
    // The position in this list is the category number that categoryChosen hands to
    // WizardRules::functionsOf, so entries cannot be reordered or inserted here alone.
    cbCategory->addItems({ QStringLiteral("All"), QStringLiteral("Date & time"),
        QStringLiteral("Math & trig"), QStringLiteral("Statistical"), QStringLiteral("Database"),
        QStringLiteral("Logical"), QStringLiteral("Information"), QStringLiteral("Other") });
    lbFunctions = named(new QListWidget(function), "lbFunctions");
    lFuncName = named(new QLabel(function), "lFuncName");
    lFuncName->setFont(bold);
    lFuncDesc = named(new QLabel(function), "lFuncDesc");
    lFuncDesc->setWordWrap(true);
    bAddFunction = named(new QPushButton(QStringLiteral("Add"), function), "bAddFunction");
    fl->addWidget(named(new QLabel(QStringLiteral("Category"), function), "lCategory"));
    fl->addWidget(cbCategory);
    fl->addWidget(named(new QLabel(QStringLiteral("Available functions"), function), "lFunctions"));
    fl->addWidget(lbFunctions, 1);
    fl->addWidget(lFuncName);
    fl->addWidget(lFuncDesc);
    fl->addWidget(bAddFunction, 0, Qt::AlignRight);
    grid->addWidget(function, 1, 1);

    auto *ops = named(new QGroupBox(QStringLiteral("Operators"), this), "gbOperators");
    auto *ol = new QHBoxLayout(ops);
    for (const auto &op : kOperators) {
        auto *b = named(new QPushButton(QLatin1String(op[0]), ops), op[1]);
        b->setAutoDefault(false);
        const QString caption = QLatin1String(op[0]);
        connect(b, &QPushButton::clicked, this, [this, caption] { addOperator(caption); });
        ol->addWidget(b);
    }
    auto *paren = named(new QPushButton(QStringLiteral("(  )"), ops), "sbParentheses");
    paren->setAutoDefault(false);
    connect(paren, &QPushButton::clicked, this, &TVRR_QRExprBuilder::addParentheses);
    ol->addWidget(paren);
    grid->addWidget(ops, 2, 0, 1, 2);

    v->addLayout(grid, 1);
    v->addLayout(actions);

    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bUndo, &QPushButton::clicked, this, &TVRR_QRExprBuilder::undo);
    connect(bClear, &QPushButton::clicked, this, &TVRR_QRExprBuilder::clearExpression);
    // Set on ce rather than eConstant, because eConstant is typed as a plain QLineEdit and does
    // not know the callback.
    ce->entered = [this] { addConstant(); };
    connect(bAddConstant, &QPushButton::clicked, this, &TVRR_QRExprBuilder::addConstant);
    connect(bAddField, &QPushButton::clicked, this, &TVRR_QRExprBuilder::addField);
    connect(lbFields, &QListWidget::itemDoubleClicked, this, &TVRR_QRExprBuilder::addField);
    connect(cbCategory, &QComboBox::currentIndexChanged, this, &TVRR_QRExprBuilder::categoryChosen);
    connect(lbFunctions, &QListWidget::currentRowChanged, this, &TVRR_QRExprBuilder::showEntry);
    connect(bAddFunction, &QPushButton::clicked, this, &TVRR_QRExprBuilder::addFunction);
    connect(lbFunctions, &QListWidget::itemDoubleClicked, this, &TVRR_QRExprBuilder::addFunction);

    // With a dataset there is one entry in lbDatasets, made current at once so that addField needs
    // only a field from the user. Without one both lists stay empty and addField does nothing.
    if (m_context.dataset) {
        lbDatasets->addItem(kDatasetName);
        lbDatasets->setCurrentRow(0);
        for (int i = 0; i < m_context.dataset->fieldCount(); ++i)
            lbFields->addItem(m_context.dataset->field(i).def.name);
    }
    // The combo box took index 0 while it was being filled, before its signal was connected, so
    // the first function list has to be loaded by hand.
    categoryChosen(0);
    registerLanguage(this);
}

// The builder lives on the stack for the length of the modal run, and its text is read before it
// is destroyed. An engaged result may hold an empty string, when OK is pressed on an empty
// expression.
std::optional<QString> TVRR_QRExprBuilder::editExpression(const TWizardContext &context,
    const QString &prompt, const QString &expression, QWidget *parent)
{
    TVRR_QRExprBuilder builder(context, parent);
    builder.setPrompt(prompt);
    builder.setExpression(expression);
    builder.setWindowState(Qt::WindowMaximized);
    if (context.exec(builder) != QDialog::Accepted)
        return std::nullopt;
    return builder.expression();
}

void TVRR_QRExprBuilder::setPrompt(const QString &prompt)
{
    lPrompt->setText(prompt);
}

QString TVRR_QRExprBuilder::prompt() const
{
    return lPrompt->text();
}

void TVRR_QRExprBuilder::setExpression(const QString &text)
{
    m_history.setText(text);
    showText();
}

// Must run after every change to m_history. The label and the Undo button have no other link to it
// and would go on showing the previous state.
void TVRR_QRExprBuilder::showText()
{
    lExpression->setText(m_history.text());
    bUndo->setEnabled(m_history.canUndo());
}

void TVRR_QRExprBuilder::append(const QString &text)
{
    m_history.append(text);
    showText();
}

void TVRR_QRExprBuilder::undo()
{
    m_history.undo();
    showText();
}

void TVRR_QRExprBuilder::clearExpression()
{
    m_history.clear();
    showText();
}

void TVRR_QRExprBuilder::addConstant()
{
    append(WizardRules::constantText(eConstant->text(), cbConstType->currentIndex() == 1));
    eConstant->clear();
}

// The field must be selected as well as current, since a list can keep a current item that is not
// highlighted. For a field called Amount the appended text is "VRReportData.Amount".
void TVRR_QRExprBuilder::addField()
{
    const QListWidgetItem *dataset = lbDatasets->currentItem();
    const QListWidgetItem *field = lbFields->currentItem();
    if (!dataset || !field || !field->isSelected())
        return;
    append(dataset->text() + u'.' + field->text());
}

void TVRR_QRExprBuilder::addOperator(const QString &caption)
{
    append(WizardRules::operatorText(caption));
}

void TVRR_QRExprBuilder::addParentheses()
{
    // The prompt shows the text so far with a placeholder where the new part will go, and the
    // nested builder starts empty. With "A+" entered the prompt reads "A+(<Expression>)", and the
    // answer "B*C" makes the text "A+(B*C)".
    const std::optional<QString> inner = editExpression(
        m_context, m_history.text() + QStringLiteral("(<Expression>)"), QString(), this);
    if (!inner)
        return;
    m_history.setText(m_history.text() + u'(' + *inner + u')');
    showText();
}

// Keeps m_listed and the rows of lbFunctions in step: row i of the list is entry i of m_listed,
// which showEntry and addFunction rely on, so the list must not be sorted by itself. An index of
// -1, a combo box without a choice, counts as category 0.
void TVRR_QRExprBuilder::categoryChosen(int index)
{
    m_listed = WizardRules::functionsOf(m_library, qMax(0, index));
    // Clearing the list can emit currentRowChanged, which would call showEntry with a row of the
    // old list while m_listed already holds the new one.
    lbFunctions->blockSignals(true);
    lbFunctions->clear();
    for (const TQRFunctionEntry &e : m_listed)
        lbFunctions->addItem(e.name);
    lbFunctions->blockSignals(false);
    // A category without entries shows nothing rather than a first entry that is not there.
    showEntry(m_listed.isEmpty() ? -1 : 0);
}

// Also reached with -1 when the list loses its current row; the name and description are then
// emptied.
void TVRR_QRExprBuilder::showEntry(int row)
{
    if (row < 0 || row >= m_listed.size()) {
        lFuncName->clear();
        lFuncDesc->clear();
        return;
    }
    lFuncName->setText(WizardRules::descriptionName(m_listed.at(row)));
    lFuncDesc->setText(WizardRules::descriptionText(m_listed.at(row)));
}

void TVRR_QRExprBuilder::addFunction()
{
    const QListWidgetItem *item = lbFunctions->currentItem();
    const int row = lbFunctions->currentRow();
    if (!item || !item->isSelected() || row < 0 || row >= m_listed.size())
        return;
    // functionCall gets a way to ask the user for text: each request opens a nested builder, empty
    // at first, under the prompt it passes. If no call comes back, the expression stays as it was.
    const std::optional<QString> call
        = WizardRules::functionCall(m_listed.at(row), [this](const QString &prompt) {
              return editExpression(m_context, prompt, QString(), this);
          });
    if (call)
        append(*call);
}
