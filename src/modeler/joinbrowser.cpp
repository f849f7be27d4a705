/*
 * Keeps an index into the model's join list and moves it on request, while the join itself stays
 * owned by the model. next, previous and deleteShown go through show, which settles on a visible
 * join where one exists and updates the index and hidden flag together. The setters write to the
 * join under that index and then tell the view.
 */
#include "joinbrowser.h"

#include "querymodel/model.h"

TJoinBrowser::TJoinBrowser(TDataModel &model)
    : m_model(model)
{ }

int TJoinBrowser::count() const
{
    return int(m_model.Joins.size());
}

bool TJoinBrowser::isVisible(int index) const
{
    const TJoinObject &j = *m_model.Joins[size_t(index)];
    return j.LeftTable && j.RightTable && j.LeftTable->Visible && j.RightTable->Visible;
}

TJoinObject *TJoinBrowser::shown() const
{
    // Bounds are checked on each call, as the list may have shrunk since the index was stored.
    return m_shown >= 0 && m_shown < count() ? m_model.Joins[size_t(m_shown)].get() : nullptr;
}

bool TJoinBrowser::show(int index, int direction)
{
    const int n = count();
    if (index < 0 || index >= n || index == m_shown)
        return false;
    if (direction == 0)
        direction = index > m_shown ? 1 : -1;
    int found = index;
    if (!isVisible(index)) {
        // With 4 joins, index 3 hidden and direction 1, j runs 0, 1, 2 and stops on returning to
        // 3; adding n keeps the remainder from going negative when direction is -1.
        for (int j = (index + direction + n) % n; j != index; j = (j + direction + n) % n) {
            if (isVisible(j)) {
                found = j;
                break;
            }
        }
    }
    m_shown = found;
    m_hidden = !isVisible(found);
    return true;
}

void TJoinBrowser::next()
{
    if (const int n = count(); n > 0)
        show((m_shown + 1) % n, 1);
}

void TJoinBrowser::previous()
{
    if (const int n = count(); n > 0)
        show((m_shown - 1 + n) % n, -1);
}

bool TJoinBrowser::deleteShown()
{
    if (TJoinObject *j = shown())
        m_model.DeleteJoin(j);
    // The index shown named the freed join: forgotten, so that join 0 is shown again.
    m_shown = -1;
    m_hidden = false;
    if (count() == 0)
        return false;
    show(0, 1);
    return true;
}

void TJoinBrowser::setKind(int kind)
{
    if (TJoinObject *j = shown(); j && kind >= 0 && kind <= 3) {
        j->JoinKind = kind;
        changed();
    }
}

void TJoinBrowser::setOperator(int op)
{
    if (TJoinObject *j = shown(); j && op >= 0 && op <= 5) {
        j->JoinOperator = op;
        changed();
    }
}

void TJoinBrowser::changed() const
{
    if (TModelView *view = m_model.view())
        view->joinsChanged();
}
