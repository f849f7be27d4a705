/*
 * Puts four buttons over a dataset view and keeps them in step with it. A click calls the matching
 * move on the view; the view's signals then come back to updateButtons, which decides from the
 * current row what can still be pressed. setView may be called again, also with null, and the
 * moves do nothing without a view.
 */
#include "dbnavigator.h"

#include "dataview/datasetview.h"
#include "progresswalk.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

TDBNavigator::TDBNavigator(QWidget *parent)
    : QWidget(parent)
    , m_hints { QStringLiteral("first"), QStringLiteral("prior"), QStringLiteral("next"),
        QStringLiteral("last"), QStringLiteral("insert"), QStringLiteral("delete"),
        QStringLiteral("edit"), QStringLiteral("post"), QStringLiteral("cancel"),
        QStringLiteral("refresh") }
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QStyle::StandardPixmap icons[4] = { QStyle::SP_MediaSkipBackward,
        QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward };
    // Same order as the icons and the first four hints: one index ties button, icon, move and
    // tooltip together.
    void (TDBNavigator::*moves[4])() = { &TDBNavigator::first, &TDBNavigator::prior,
        &TDBNavigator::next, &TDBNavigator::last };
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QToolButton(this);
        m_buttons[i]->setIcon(style()->standardIcon(icons[i]));
        m_buttons[i]->setAutoRaise(false);
        m_buttons[i]->setFixedSize(25, 25);
        connect(m_buttons[i], &QToolButton::clicked, this, moves[i]);
        layout->addWidget(m_buttons[i]);
    }
    // Both calls write to the buttons, so they come after the loop that creates them.
    setHints(m_hints);
    updateButtons();
}

TDatasetView *TDBNavigator::view() const
{
    return m_view;
}

void TDBNavigator::setHints(const QStringList &hints)
{
    m_hints = hints;
    for (int i = 0; i < 4; ++i)
        m_buttons[i]->setToolTip(m_hints.value(i));
}

void TDBNavigator::setView(TDatasetView *view)
{
    // The old connections go first, or the former view would keep driving the buttons and a view
    // set twice would be connected twice.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_view = view;
    if (view) {
        m_connections << connect(view, &TDatasetView::currentRowChanged, this,
            &TDBNavigator::updateButtons);
        m_connections << connect(view, &QAbstractItemModel::rowsInserted, this,
            &TDBNavigator::updateButtons);
        // The end of the rows can come without a row more (a block that ends the result).
        m_connections << connect(view, &TDatasetView::recordCountChanged, this,
            &TDBNavigator::updateButtons);
    }
    updateButtons();
}

void TDBNavigator::first()
{
    if (m_view)
        m_view->first();
}

void TDBNavigator::prior()
{
    if (m_view)
        m_view->prior();
}

void TDBNavigator::next()
{
    if (m_view)
        m_view->next();
}

// The second move is made just for a failed read, told by a non-empty lastError; a false answer
// without one ends the command there.
void TDBNavigator::last()
{
    if (!m_view)
        return;
    TLongWalk walk(QStringLiteral("Last record"), window());
    // After a failed read (which the window shows) the last row read is the last record.
    if (!m_view->last(walk.callback()) && !m_view->lastError().isEmpty())
        m_view->last();
}

void TDBNavigator::updateButtons()
{
    // Without a current record both ends count as reached, which disables the four buttons.
    const bool any = m_view && m_view->currentRow() >= 0;
    const bool atFirst = !any || m_view->isFirst();
    const bool atLast = !any || m_view->isLast();
    m_buttons[0]->setEnabled(!atFirst);
    m_buttons[1]->setEnabled(!atFirst);
    m_buttons[2]->setEnabled(!atLast);
    m_buttons[3]->setEnabled(!atLast);
}
