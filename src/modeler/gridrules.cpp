/*
 * Decides what a cell of the query grid offers, purely from the query state passed in: the action
 * it starts, the sort item to check and whether it can be selected.
 */
#include "gridrules.h"

#include "querymodel/query.h"

namespace GridRules {

Action activation(const TQueryDef &query, int position, int row, bool agregateOnCalcFields)
{
    // An unused first column rules out actions everywhere. The position is checked first, since
    // column(position) is read next.
    if (!query.isValidPosition(position) || !query.column(1).isUsed())
        return Action::None;
    const TQueryColumn &c = query.column(position);
    if (!c.isUsed())
        return Action::None;
    const bool calc = c.isCalculated();
    switch (row) {
    case TQueryColumn::rowSort:
        // A column outside the select list has no place to be sorted by.
        return c.isShown() ? Action::SortMenu : Action::None;
    case TQueryColumn::rowAgregate:
        // Calculated columns get the menu only when agregateOnCalcFields allows it.
        return !calc || agregateOnCalcFields ? Action::AgregateMenu : Action::None;
    case TQueryColumn::rowCondition:
        return calc ? Action::None : Action::EditCondition;
    case TQueryColumn::rowOrCondition:
        return calc ? Action::None : Action::EditOrCondition;
    case TQueryColumn::rowShow:
        return calc ? Action::None : Action::ToggleShow;
    case TQueryColumn::rowGroup:
        return calc ? Action::None : Action::ToggleGroup;
    case TQueryColumn::rowGroupCondition:
        return c.isGrouped() ? Action::EditGroupCondition : Action::None;
    default:
        return Action::None;
    }
}

// Compares prefixes, case-sensitively: "DESC" gives 2, empty text 0 and anything unknown, such as
// "desc", -1.
int checkedSortItem(const QString &sort)
{
    if (sort.isEmpty())
        return 0;
    if (sort.left(3) == QLatin1String("ASC"))
        return 1;
    if (sort.left(4) == QLatin1String("DESC"))
        return 2;
    return -1;
}

// Row 0 is never selectable, nor is any row of an unused column.
bool isSelectable(const TQueryColumn &column, int row)
{
    return row >= 1 && row < TQueryColumn::kRowCount && column.isUsed();
}

} // namespace GridRules
