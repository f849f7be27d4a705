/*
 * Builds the join dialog in code and keeps it in step with a TJoinBrowser, which knows the join
 * being shown. Radio choices and the previous, next and delete buttons change the browser first;
 * refresh() then reads the shown join back and rewrites the labels, both radio groups and the
 * panel, unless the deletion closes the dialog. The widgets hold no join data of their own, so a
 * new way of changing the join has to end in refresh() too. mayOpen() is static, so a caller can
 * ask it before a dialog is built.
 */
#include "fviewjoin.h"

#include "base/prompt.h"
#include "dialogsupport.h"
#include "radiogroup.h"
#include "ui/qtlook.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out and wires the widgets but shows no join yet: the labels stay blank until showJoin() or
// one of the buttons leads to refresh().
TFViewJoin::TFViewJoin(
    TDataModel &model, const TModelerSettings &colors, TVRZTMainMode mode, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_browser(model)
{
    setObjectName(QStringLiteral("FViewJoin"));
    setWindowTitle(QStringLiteral("View Join"));

    GroupBox1 = tableBox(QStringLiteral("From"), QStringLiteral("GroupBox1"), m_from);
    GroupBox2 = tableBox(QStringLiteral("To"), QStringLiteral("GroupBox2"), m_to);
    auto *boxes = new QWidget(this);
    auto *boxesLayout = new QHBoxLayout(boxes);
    boxesLayout->setContentsMargins(0, 0, 0, 0);
    boxesLayout->addWidget(GroupBox1);
    boxesLayout->addWidget(GroupBox2);
    // The panel lies over the boxes, as the join it speaks of is not drawn.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    auto *notVisible = new QLabel(QStringLiteral("This join is actually not visible"), Panel1);
    notVisible->setObjectName(QStringLiteral("Label11"));
    notVisible->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(Panel1))->addWidget(notVisible);
    auto *over = new QGridLayout;
    // Both widgets share cell 0,0 of the grid, which is what lets them overlap. The boxes fill the
    // cell, while the panel, being aligned to the centre, keeps its own size.
    over->addWidget(boxes, 0, 0);
    over->addWidget(Panel1, 0, 0, Qt::AlignCenter);
    Panel1->raise();
    Panel1->hide();

    // The order of the items matters: the number chosen goes to setKind() unchanged, and refresh()
    // hands JoinKind straight to setItemIndex(). colorSamples() lists its colours in this order as
    // well.
    rgJoinType = new TRadioGroup(QStringLiteral("Join Type"),
        { { "jtInner", QStringLiteral("Inner join") }, { "jtleft", QStringLiteral("Left outer join") },
            { "jtRight", QStringLiteral("Right outer join") },
            { "jtFull", QStringLiteral("Full outer join") } },
        1, this);
    rgJoinType->setObjectName(QStringLiteral("rgJoinType"));
    // As with the join type, the item number is the JoinOperator value in both directions, so
    // items can't be reordered on their own.
    rgJoinTest = new TRadioGroup(QStringLiteral("Join Test"),
        { { "jsequal", QStringLiteral("Equal =") }, { "jsless", QStringLiteral("Less Than <") },
            { "jsgreater", QStringLiteral("Greater Than >") },
            { "jsLessequal", QStringLiteral("Less or Equal <=") },
            { "jsgreaterequal", QStringLiteral("Greater or Equal >=") },
            { "jsdifferent", QStringLiteral("Different <>") } },
        2, this);
    rgJoinTest->setObjectName(QStringLiteral("rgJoinTest"));
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(rgJoinType);
    kinds->addWidget(colorSamples(colors));
    kinds->addWidget(rgJoinTest, 1);

    sbPrev = new QPushButton(QStringLiteral("Prev Join"), this);
    sbPrev->setObjectName(QStringLiteral("sbPrev"));
    sbNext = new QPushButton(QStringLiteral("Next Join"), this);
    sbNext->setObjectName(QStringLiteral("sbNext"));
    sbDelete = new QPushButton(QStringLiteral("Delete Join"), this);
    sbDelete->setObjectName(QStringLiteral("sbDelete"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sbPrev);
    buttons->addWidget(sbNext);
    buttons->addStretch(1);
    buttons->addWidget(sbDelete);
    buttons->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(over);
    layout->addLayout(kinds);
    layout->addLayout(buttons);

    // Only the controls that change the join are switched off; the previous and next buttons keep
    // working, so joins can still be browsed.
    const bool readOnly = mode == ztmm_user || mode == ztmm_display;
    rgJoinType->setEnabled(!readOnly);
    rgJoinTest->setEnabled(!readOnly);
    sbDelete->setEnabled(!readOnly);

    // The browser is changed before refresh() reads the join back, so the group ends up showing
    // what the join holds rather than what was clicked.
    connect(rgJoinType, &TRadioGroup::itemChosen, this, [this](int kind) {
        m_browser.setKind(kind);
        refresh();
    });
    connect(rgJoinTest, &TRadioGroup::itemChosen, this, [this](int op) {
        m_browser.setOperator(op);
        refresh();
    });
    connect(sbPrev, &QPushButton::clicked, this, &TFViewJoin::prevClicked);
    connect(sbNext, &QPushButton::clicked, this, &TFViewJoin::nextClicked);
    connect(sbDelete, &QPushButton::clicked, this, &TFViewJoin::deleteClicked);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    registerLanguage(this);
}

// Tests the whole list, so a model whose joins are all hidden still lets the dialog open.
bool TFViewJoin::mayOpen(const TDataModel &model, TPrompt &prompt)
{
    if (!model.Joins.empty())
        return true;
    prompt.message(QStringLiteral("No join to inspect !"));
    return false;
}

// Creates one side's labels and stores them in the given TableBox for refresh() to fill. The box
// is the labels' parent and deletes them; TableBox only points at them.
QGroupBox *TFViewJoin::tableBox(const QString &title, const QString &name, TableBox &labels)
{
    auto *box = new QGroupBox(title, this);
    box->setObjectName(name);
    auto *form = new QFormLayout(box);
    auto value = [box] {
        auto *l = new QLabel(box);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    labels.localAlias = value();
    QFont bold = labels.localAlias->font();
    bold.setBold(true);
    labels.localAlias->setFont(bold);
    labels.logicalTable = value();
    labels.field = value();
    labels.alias = value();
    labels.table = value();
    // Added without a caption, the bold local alias spans both columns and reads as a heading. Of
    // the two "Table:" rows below, the first shows the logical name and the last the Table member.
    form->addRow(labels.localAlias);
    form->addRow(QStringLiteral("Table:"), labels.logicalTable);
    form->addRow(QStringLiteral("Field:"), labels.field);
    form->addRow(QStringLiteral("Alias:"), labels.alias);
    form->addRow(QStringLiteral("Table:"), labels.table);
    return box;
}

// One coloured bar for each join type, stacked in the order of the rgJoinType items it stands
// beside.
QWidget *TFViewJoin::colorSamples(const TModelerSettings &colors)
{
    auto *samples = new QWidget(this);
    auto *column = new QVBoxLayout(samples);
    column->setContentsMargins(0, 18, 0, 6);
    const TColor kindColors[] = { colors.JoinInner, colors.JoinLeftOuter, colors.JoinRightOuter,
        colors.JoinFullOuter };
    // The bound has to match the number of entries in kindColors. The bars are named Shape1 to
    // Shape4.
    for (int i = 0; i < 4; ++i) {
        auto *sample = new QFrame(samples);
        sample->setObjectName(QStringLiteral("Shape") + QString::number(i + 1));
        sample->setFixedSize(24, 6);
        // Without this the frame would not paint its own Window colour, and the palette set below
        // would have no visible effect.
        sample->setAutoFillBackground(true);
        QPalette palette = sample->palette();
        palette.setColor(QPalette::Window, toQColor(kindColors[i]));
        sample->setPalette(palette);
        column->addWidget(sample, 1, Qt::AlignVCenter);
    }
    return samples;
}

// When the browser refuses the index, nothing is redrawn and the dialog keeps what it showed
// before.
void TFViewJoin::showJoin(int index)
{
    if (m_browser.show(index))
        refresh();
}

void TFViewJoin::prevClicked()
{
    m_browser.previous();
    refresh();
}

void TFViewJoin::nextClicked()
{
    m_browser.next();
    refresh();
}

// Can be called without the button, so it repeats the read-only check by way of the button's
// enabled state, and does nothing when no join is shown.
void TFViewJoin::deleteClicked()
{
    if (!sbDelete->isEnabled() || !m_browser.shown())
        return;
    // False means there is nothing left to show, so the dialog closes with the same result as OK.
    // Otherwise refresh() displays the join the browser now stands on.
    if (!m_browser.deleteShown()) {
        accept();
        return;
    }
    refresh();
}

// Copes with having no join: every label is then blanked and both groups get -1.
void TFViewJoin::refresh()
{
    const TJoinObject *j = m_browser.shown();
    // A null table blanks its whole box. value() yields an empty string for an index outside the
    // list, so a field index of -1 leaves just the field label blank.
    const auto fill = [](TableBox &box, const TTableMem *t, int field) {
        box.localAlias->setText(t ? t->LocalAlias : QString());
        box.logicalTable->setText(t ? t->LogicaltableName : QString());
        box.field->setText(t ? t->LogicalFieldNames.value(field) : QString());
        box.alias->setText(t ? t->Alias : QString());
        box.table->setText(t ? t->Table : QString());
    };
    fill(m_from, j ? j->LeftTable : nullptr, j ? j->LeftFieldIndex : -1);
    fill(m_to, j ? j->RightTable : nullptr, j ? j->RightFieldIndex : -1);
    rgJoinType->setItemIndex(j ? j->JoinKind : -1);
    rgJoinTest->setItemIndex(j ? j->JoinOperator : -1);
    Panel1->setVisible(m_browser.shownIsHidden());
}
