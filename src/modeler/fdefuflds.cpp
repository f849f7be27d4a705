/*
 * Lists the model's calculated fields by name and lets the user add, delete, redefine and attach
 * them to a table. The dialog keeps no copy of a field: a handler finds the selected one by name,
 * asks the model for the change, then reads the result back through showSelected or rebuild.
 * Formula text comes from the callback given at construction, and eFormula only displays it. The
 * table box depends on its rows standing in the same order as the model's Tables.
 */
#include "fdefuflds.h"

#include "base/prompt.h"
#include "dialogsupport.h"
#include "querymodel/model.h"
#include "querymodel/modelrules.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Stored in the model in place of a blank formula. editFormulaClicked translates it both ways, so
// the editor never receives it.
const QString kNoFormula = QStringLiteral("<none>");
}

// The model is held by reference and must outlive the dialog. The widgets are created first, then
// enabled by mode and lock, then connected; the first rebuild comes after that because it writes
// to several of them.
TF_DefUFlds::TF_DefUFlds(TDataModel &model, bool locked, FormulaEditor editor, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_locked(locked)
    , m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("F_DefUFlds"));
    setWindowTitle(QStringLiteral("Calculated fields"));

    lbFields = new QListWidget(this);
    lbFields->setObjectName(QStringLiteral("lbFields"));
    eName = new QLineEdit(this);
    eName->setObjectName(QStringLiteral("eName"));
    sbAdd = new QPushButton(QStringLiteral("Add calculated field"), this);
    sbAdd->setObjectName(QStringLiteral("sbAdd"));
    sbDelete = new QPushButton(QStringLiteral("Delete field"), this);
    sbDelete->setObjectName(QStringLiteral("sbDelete"));
    eFormula = new QLineEdit(this);
    eFormula->setObjectName(QStringLiteral("eFormula"));
    eFormula->setReadOnly(true);
    // The read-only line still gets mouse events; eventFilter turns a click on it into opening the
    // formula editor.
    eFormula->installEventFilter(this);
    sbEditFormula = new QPushButton(QStringLiteral("..."), this);
    sbEditFormula->setObjectName(QStringLiteral("sbEditFormula"));
    sbEditFormula->setToolTip(QStringLiteral("Edit Field Definition"));
    sbEditFormula->setFixedWidth(30);
    cbTable = new QComboBox(this);
    cbTable->setObjectName(QStringLiteral("cbTable"));
    lbWarning = new QLabel(
        QStringLiteral("This field is part of the model - it can be modified nor deleted."), this);
    lbWarning->setObjectName(QStringLiteral("lbWarning"));
    lbWarning->setStyleSheet(QStringLiteral("color: red"));
    lbWarning->setWordWrap(true);
    lbWarning->hide();
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Push buttons in a QDialog are auto-default, so without this Enter in eName would also press
    // one of them, besides running nameReturnPressed.
    for (QPushButton *b : { sbAdd, sbDelete, sbEditFormula, BitBtn1 })
        b->setAutoDefault(false);

    // Row i must stand for Tables[i]: showSelected and attachmentChosen use the row as an index
    // into the model.
    for (const auto &t : m_model.Tables)
        cbTable->addItem(t->LogicaltableName);

    auto *listBox = new QVBoxLayout;
    auto *listCaption = new QLabel(QStringLiteral("Defined Fields"), this);
    listCaption->setObjectName(QStringLiteral("Label1"));
    listBox->addWidget(listCaption);
    listBox->addWidget(lbFields, 1);
    auto *right = new QVBoxLayout;
    auto *nameCaption = new QLabel(QStringLiteral("New field name"), this);
    nameCaption->setObjectName(QStringLiteral("Label2"));
    right->addWidget(nameCaption);
    right->addWidget(eName);
    auto *nameButtons = new QHBoxLayout;
    nameButtons->addWidget(sbAdd);
    nameButtons->addWidget(sbDelete);
    right->addLayout(nameButtons);
    auto *formulaCaption = new QLabel(QStringLiteral("Field definition:"), this);
    formulaCaption->setObjectName(QStringLiteral("Label3"));
    right->addWidget(formulaCaption);
    auto *formulaRow = new QHBoxLayout;
    formulaRow->addWidget(eFormula, 1);
    formulaRow->addWidget(sbEditFormula);
    right->addLayout(formulaRow);
    auto *tableCaption = new QLabel(QStringLiteral("Attachment table:"), this);
    tableCaption->setObjectName(QStringLiteral("Label4"));
    right->addWidget(tableCaption);
    right->addWidget(cbTable);
    right->addWidget(lbWarning);
    right->addStretch(1);
    auto *okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(BitBtn1);
    right->addLayout(okRow);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(listBox, 1);
    layout->addLayout(right, 2);
    resize(520, 300);

    // Display mode blocks adding, deleting and attaching, while the formula controls depend on the
    // lock alone; editFormulaClicked still asks the model whether the field may be edited.
    const bool display = m_model.Mode == ztmm_display;
    sbAdd->setEnabled(!display && !locked);
    sbDelete->setEnabled(!display && !locked);
    cbTable->setEnabled(!display && !locked);
    eName->setEnabled(!locked);
    sbEditFormula->setEnabled(!locked);
    eFormula->setEnabled(!locked);

    connect(lbFields, &QListWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(sbAdd, &QPushButton::clicked, this, &TF_DefUFlds::addClicked);
    connect(eName, &QLineEdit::returnPressed, this, &TF_DefUFlds::nameReturnPressed);
    connect(sbDelete, &QPushButton::clicked, this, &TF_DefUFlds::deleteClicked);
    connect(sbEditFormula, &QPushButton::clicked, this, &TF_DefUFlds::editFormulaClicked);
    // activated comes only from a choice by the user, so setting the index in showSelected does
    // not attach anything.
    connect(cbTable, &QComboBox::activated, this, &TF_DefUFlds::attachmentChosen);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    rebuild();
    registerLanguage(this);
}

// Meant to be asked before the dialog is built. A refusal is reported through the model's own
// prompt.
bool TF_DefUFlds::mayOpen(const TDataModel &model)
{
    if (!model.Tables.empty())
        return true;
    model.prompt().message(QStringLiteral("No table: can't create calculated fields !"));
    return false;
}

void TF_DefUFlds::rebuild()
{
    // Keeps currentItemChanged from running showSelected while the list is half filled. The refill
    // drops the selection, so callers that need one must set it afterwards.
    const QSignalBlocker block(lbFields);
    lbFields->clear();
    QStringList names;
    for (const TuserField *f : m_model.OfferedUserFields())
        names << f->Name;
    // Ignores case, so "amount" comes before "Total"; a plain comparison would put capitals first.
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    lbFields->addItems(names);
    showSelected();
}

// Looked up afresh on each call, so no field pointer is kept between user actions. The text in the
// list must therefore match the field's name.
TuserField *TF_DefUFlds::selectedField() const
{
    const QString name = selectedText(lbFields);
    return name.isEmpty() ? nullptr : m_model.FindUserFieldByName(name);
}

// A name that is not in the list leaves the current selection as it was.
void TF_DefUFlds::selectField(const QString &name)
{
    const QList<QListWidgetItem *> items = lbFields->findItems(name, Qt::MatchExactly);
    if (items.isEmpty())
        return;
    lbFields->setCurrentItem(items.first());
    items.first()->setSelected(true);
    // Setting the current item sends no signal when that row is already current, so the details
    // are refreshed explicitly.
    showSelected();
}

// Repaints the formula, table and warning from the model. Without a field the formula is empty,
// the table box has no choice (-1) and the warning is hidden.
void TF_DefUFlds::showSelected()
{
    const TuserField *f = selectedField();
    eFormula->setText(f ? f->Formula : QString());
    {
        const QSignalBlocker block(cbTable);
        cbTable->setCurrentIndex(f ? m_model.IndexOfTable(f->AttachedTable) : -1);
    }
    const bool userOrDisplay = m_model.Mode == ztmm_user || m_model.Mode == ztmm_display;
    lbWarning->setVisible(f && userOrDisplay && !f->QueryOnly);
}

void TF_DefUFlds::addClicked()
{
    // The Enter key gets here without the button, so its enabled state is tested as the common
    // gate.
    if (!sbAdd->isEnabled())
        return;
    // On null the typed name stays in eName, ready to be corrected.
    TuserField *f = m_model.CreateUserField(eName->text());
    if (!f)
        return;
    eName->clear();
    // The row must exist before it can be selected, and the editor works on the selected field.
    // Cancelling that editor leaves the new field in place.
    rebuild();
    selectField(f->Name);
    editFormulaClicked();
}

void TF_DefUFlds::nameReturnPressed()
{
    // Enter adds only a name that survives the character rules; the button says why not.
    const QString checked = ModelRules::checkNameCharacters(eName->text(),
        m_model.Options.FullANSIAlias, m_model.Options.replacementChar());
    // The checked text only decides whether to go on; addClicked passes the name to the model as
    // typed.
    if (!checked.isEmpty())
        addClicked();
}

void TF_DefUFlds::deleteClicked()
{
    TuserField *f = selectedField();
    if (!f || !sbDelete->isEnabled())
        return;
    // Taken before rebuild, which clears the current row.
    const int row = lbFields->currentRow();
    m_model.DeleteUserField(f);
    if (m_model.IndexOfUserField(f) >= 0)
        return; // refused, and said so
    rebuild();
    if (lbFields->count() > 0) {
        // The selection stays at the same position, now holding the next field, or moves up at the
        // end: deleting row 4 of five leaves four rows, and min(4, 3) selects row 3.
        lbFields->setCurrentRow(qMin(row, lbFields->count() - 1));
        showSelected();
    }
}

void TF_DefUFlds::editFormulaClicked()
{
    TuserField *f = selectedField();
    // The null test must come first because the field is dereferenced for the model's check. The
    // last test matters because calling an empty std::function throws.
    if (!f || m_locked || !m_model.MayEditUserField(*f, true) || !m_editor)
        return;
    // A field without a formula yet opens an empty editor, not its "<none>" mark.
    const QString current = f->Formula == kNoFormula ? QString() : f->Formula;
    // No value means Cancel and changes nothing; an empty string is a real answer and clears the
    // formula.
    const std::optional<QString> formula = m_editor(current);
    if (!formula)
        return;
    m_model.SetUserFieldFormula(f, formula->trimmed().isEmpty() ? kNoFormula : *formula);
    showSelected();
}

void TF_DefUFlds::attachmentChosen(int index)
{
    TuserField *f = selectedField();
    if (!f || !cbTable->isEnabled() || index < 0 || index >= int(m_model.Tables.size()))
        return;
    // Only a plain pointer is passed; the table stays owned by the model's list.
    m_model.AttachUserField(f, m_model.Tables[size_t(index)].get());
    // Read back from the model, so the box shows the attachment it actually holds.
    showSelected();
}

bool TF_DefUFlds::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == eFormula && event->type() == QEvent::MouseButtonRelease
        && eFormula->isEnabled())
        editFormulaClicked();
    // The click is passed on rather than consumed, so the line edit still handles it as usual.
    return QDialog::eventFilter(watched, event);
}
