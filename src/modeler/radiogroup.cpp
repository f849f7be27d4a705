/*
 * Lays out radio buttons whose ids in the button group are their positions in the item list, so
 * the checked id serves directly as the item index, and -1 means no choice.
 */
#include "radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(
    const QString &title, const QList<Item> &items, int columns, QWidget *parent)
    : QGroupBox(title, parent)
    , m_group(new QButtonGroup(this))
{
    auto *layout = new QGridLayout(this);
    // Rounded up, and filled downwards: 5 items in 2 columns give 3 per column, so item 3 lands at
    // row 0, column 1. With columns at 0 or less, all items share one row.
    const int perColumn = columns > 0 ? (int(items.size()) + columns - 1) / columns : 1;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i].caption, this);
        button->setObjectName(QLatin1String(items[i].key));
        m_group->addButton(button, i);
        layout->addWidget(button, i % perColumn, i / perColumn);
        m_buttons << button;
    }
    // idClicked follows clicks but not setChecked(), which keeps setItemIndex silent.
    connect(m_group, &QButtonGroup::idClicked, this, &TRadioGroup::itemChosen);
}

int TRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps its choice unless told to let go.
    m_group->setExclusive(false);
    for (QRadioButton *b : std::as_const(m_buttons))
        b->setChecked(false);
    m_group->setExclusive(true);
}
