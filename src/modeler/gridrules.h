#pragma once

#include <QString>

class TQueryColumn;
class TQueryDef;

// The query grid's rules as plain functions of the query: what a double-click does on a cell,
// which sort item is checked, which cells may be selected.
namespace GridRules {

enum class Action {
    None,
    SortMenu,
    AgregateMenu,
    EditCondition,
    EditOrCondition,
    ToggleShow,
    ToggleGroup,
    EditGroupCondition,
};

// A double-click or Enter on attribute row `row` of query column `position` (1-based).
Action activation(const TQueryDef &query, int position, int row, bool agregateOnCalcFields);

// The item of the sort menu shown checked: 0 "No Sort", 1 "Ascending", 2 "Descending", -1 none.
int checkedSortItem(const QString &sort);

// Whether the cell of attribute row `row` of the column may become the current cell: the field
// row is the grid's header, and an unused column has nothing to act on.
bool isSelectable(const TQueryColumn &column, int row);

} // namespace GridRules
