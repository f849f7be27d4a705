/*
 * Keeps a query's columns consistent while callers edit them by 1-based position. Sort and group
 * order live inside the column texts, as in "ASC(2)" or "GROUP(1)", and are parsed back whenever a
 * number is needed. Setting a sort or group takes the next number, clearing one renumbers those
 * behind it, and removing a column clears both first so that no gap is left. The list keeps at
 * least one column, blank when nothing is used, and the add methods fill a blank column before
 * they grow the list.
 */
#include "query.h"

#include "base/prompt.h"
#include "model.h"

#include <array>

namespace {

using TextMember = QString TQueryColumn::*;

// The texts in row order, so text(), setText() and the captions cannot drift apart.
constexpr std::array<TextMember, TQueryColumn::kRowCount> kRowMembers {
    &TQueryColumn::Field,
    &TQueryColumn::Table,
    &TQueryColumn::Database,
    &TQueryColumn::Sort,
    &TQueryColumn::Condition,
    &TQueryColumn::OrCondition,
    &TQueryColumn::Agregate,
    &TQueryColumn::FieldName,
    &TQueryColumn::Show,
    &TQueryColumn::Group,
    &TQueryColumn::GroupCondition,
    &TQueryColumn::LocalAlias,
};

// isShown() compares with exactly this text, so a column holding anything else, an empty text
// included, counts as hidden.
const QString kShow = QStringLiteral("Show");
const QString kNotShow = QStringLiteral("Not Show");

// isSorted(), isAscending() and sortNumber() read the first letter and the number back: (false, 2)
// gives "DESC(2)", which is descending with number 2.
QString sortText(bool ascending, int n)
{
    return (ascending ? QStringLiteral("ASC(") : QStringLiteral("DESC(")) + QString::number(n)
        + u')';
}

QString groupText(int n)
{
    return QStringLiteral("GROUP(") + QString::number(n) + u')';
}

} // namespace

QString TQueryColumn::rowCaption(int row)
{
    static const std::array<QString, kRowCount> captions {
        QStringLiteral("Field"),
        QStringLiteral("Table"),
        QStringLiteral("Database"),
        QStringLiteral("Sort"),
        QStringLiteral("Condition"),
        QStringLiteral("Or"),
        QStringLiteral("Agregate F."),
        QStringLiteral("FIELD NAME"),
        QStringLiteral("Visible"),
        QStringLiteral("Group"),
        QStringLiteral("Group cond."),
        QStringLiteral("Local Alias"),
    };
    return row >= 0 && row < kRowCount ? captions[row] : QString();
}

QString TQueryColumn::text(int row) const
{
    return row >= 0 && row < kRowCount ? this->*kRowMembers[row] : QString();
}

void TQueryColumn::setText(int row, const QString &value)
{
    if (row >= 0 && row < kRowCount)
        this->*kRowMembers[row] = value;
}

bool TQueryColumn::isSorted() const
{
    return Sort.startsWith(u'A') || Sort.startsWith(u'D');
}

bool TQueryColumn::isGrouped() const
{
    return Group.startsWith(u'G');
}

// For "ASC(12)" the parentheses are at 3 and 6, so mid(4, 2) yields 12. A missing or reversed
// pair, text that is not a number, zero and negatives come back as 0, which SetSort() and
// SetGroup() take as "no number yet".
int TQueryColumn::positionNumber(const QString &text)
{
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.indexOf(u')');
    if (open < 0 || close <= open)
        return 0;
    bool ok = false;
    const int n = text.mid(open + 1, close - open - 1).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

TQueryDef::TQueryDef()
    : Columns(1)
{ }

bool TQueryDef::isValidPosition(int position) const
{
    return position >= 1 && position <= columnCount();
}

// Leaves the comment, the date, the global conditions and DistinctMode alone; applyQuery()
// overwrites those itself after this call.
void TQueryDef::Reset()
{
    Columns = QList<TQueryColumn>(1);
    QueryFileName.clear();
    CurrentColumn = 1;
}

void TQueryDef::Clear()
{
    Reset();
    QueryComment.clear();
    QueryDate.clear();
    GlobalWhere.clear();
    GlobalHaving.clear();
}

// References to columns taken before this call may dangle, since append() can reallocate the list;
// the add methods fetch column(position) afterwards.
int TQueryDef::freePosition()
{
    for (int i = 0; i < columnCount(); ++i) {
        if (!Columns[i].isUsed())
            return i + 1;
    }
    Columns.append(TQueryColumn());
    return columnCount();
}

// Returns the position filled, or 0 when the table is null or the index is out of range. TableRef
// is a plain pointer that RefreshNames() later dereferences, so the table must outlive the column.
int TQueryDef::AddFieldColumn(TTableMem *table, int fieldIndex)
{
    if (!table || fieldIndex < 0 || fieldIndex >= table->fieldCount())
        return 0;
    const int position = freePosition();
    TQueryColumn c;
    c.Field = table->Fields[fieldIndex];
    c.Table = table->LogicaltableName;
    c.Database = table->Alias;
    c.FieldName = table->LogicalFieldNames.value(fieldIndex);
    c.Show = kShow;
    c.LocalAlias = table->LocalAlias;
    c.TableRef = table;
    c.FieldIndex = fieldIndex;
    // Assigning the whole column also wipes any sort, group or condition text left in the blank
    // one.
    column(position) = c;
    CurrentColumn = position;
    return position;
}

int TQueryDef::AddCalcColumn(TuserField *userField)
{
    if (!userField || userField->Name.isEmpty())
        return 0;
    const int position = freePosition();
    TQueryColumn c;
    c.Field = userField->Name;
    c.FieldName = userField->Name;
    // This marker makes isCalculated() true, so ToggleShow() and RefreshNames() leave the column
    // alone.
    c.Table = TQueryColumn::kCalcMarker;
    c.LocalAlias = TQueryColumn::kCalcMarker;
    c.Show = kShow;
    c.UserFieldRef = userField;
    column(position) = c;
    CurrentColumn = position;
    return position;
}

void TQueryDef::RemoveColumn(int position)
{
    if (!isValidPosition(position) || !column(position).isUsed())
        return;
    // Both need the column still in place: they read its number and lower the higher ones in the
    // other columns.
    ClearSort(position);
    ClearGroup(position);
    Columns.removeAt(position - 1);
    if (Columns.isEmpty())
        Columns.append(TQueryColumn());
    // A current column right of the removed one follows its content one step left. With three
    // columns and column 3 current, removing 3 leaves the value 3, which the bound cuts to 2.
    CurrentColumn
        = qBound(1, CurrentColumn > position ? CurrentColumn - 1 : CurrentColumn, columnCount());
}

// CurrentColumn stays with the same column. Moving 2 to 4 shifts columns 3 and 4 left, so a
// current 3 becomes 2; moving 4 to 2 shifts 2 and 3 right, so a current 3 becomes 4.
void TQueryDef::MoveColumn(int from, int to)
{
    if (!isValidPosition(from) || !isValidPosition(to) || from == to)
        return;
    const bool wasCurrent = CurrentColumn == from;
    Columns.move(from - 1, to - 1);
    if (wasCurrent)
        CurrentColumn = to;
    else if (from < CurrentColumn && CurrentColumn <= to)
        --CurrentColumn;
    else if (to <= CurrentColumn && CurrentColumn < from)
        ++CurrentColumn;
}

void TQueryDef::RemoveColumnsWhere(const std::function<bool(const TQueryColumn &)> &match)
{
    // From the end, so a removal does not move a column still to be looked at.
    for (int position = columnCount(); position >= 1; --position) {
        if (column(position).isUsed() && match(column(position)))
            RemoveColumn(position);
    }
}

void TQueryDef::RemoveColumnsOfTable(const QString &localAlias)
{
    RemoveColumnsWhere(
        [&](const TQueryColumn &c) { return !c.isCalculated() && c.LocalAlias == localAlias; });
}

void TQueryDef::RemoveCalcColumns(const QString &fieldName)
{
    RemoveColumnsWhere([&](const TQueryColumn &c) {
        return (c.isCalculated() || c.LocalAlias == TQueryColumn::kCalcMarker)
            && c.Field == fieldName;
    });
}

// A column already sorted keeps its number and changes direction only: "ASC(2)" becomes "DESC(2)".
// A new one goes last, so with two sorted columns it gets 3.
void TQueryDef::SetSort(int position, bool ascending)
{
    if (!isValidPosition(position))
        return;
    TQueryColumn &c = column(position);
    int n = c.sortNumber();
    if (n == 0)
        n = SortedCount() + 1;
    c.Sort = sortText(ascending, n);
}

void TQueryDef::ClearSort(int position)
{
    if (!isValidPosition(position))
        return;
    TQueryColumn &c = column(position);
    const int b = c.sortNumber();
    if (c.Sort.isEmpty() || b == 0)
        return;
    // Counted before the text is cleared, so a number equal to the count marks the last in order,
    // with nothing behind it to renumber.
    const int count = SortedCount();
    c.Sort.clear();
    if (b == count)
        return;
    for (TQueryColumn &other : Columns) {
        // With 1, 2 and 3 in use, clearing 2 turns "DESC(3)" into "DESC(2)" and leaves 1 alone.
        const int m = other.sortNumber();
        if (!other.Sort.isEmpty() && m > b)
            other.Sort = sortText(other.isAscending(), m - 1);
    }
}

void TQueryDef::SetGroup(int position)
{
    if (!isValidPosition(position))
        return;
    TQueryColumn &c = column(position);
    int n = c.groupNumber();
    if (n == 0)
        n = GroupedCount() + 1;
    c.Group = groupText(n);
}

// Closes the gap as ClearSort() does, but GroupCondition stays; ToggleShow() clears that text
// itself where it must go.
void TQueryDef::ClearGroup(int position)
{
    if (!isValidPosition(position))
        return;
    TQueryColumn &c = column(position);
    const int b = c.groupNumber();
    if (c.Group.isEmpty() || b == 0)
        return;
    const int count = GroupedCount();
    c.Group.clear();
    if (b == count)
        return;
    for (TQueryColumn &other : Columns) {
        const int m = other.groupNumber();
        if (!other.Group.isEmpty() && m > b)
            other.Group = groupText(m - 1);
    }
}

void TQueryDef::SetAgregate(int position, int code)
{
    static const QStringList codes { QString(), QStringLiteral("AVG"), QStringLiteral("COUNT"),
        QStringLiteral("MAX"), QStringLiteral("MIN"), QStringLiteral("SUM"),
        QStringLiteral("DISTINCT COUNT") };
    if (isValidPosition(position) && code >= 0 && code < codes.size())
        column(position).Agregate = codes[code];
}

// Hiding a column also drops its sort and group, and showing it again does not bring them back.
// Calculated columns ignore the toggle.
void TQueryDef::ToggleShow(int position)
{
    if (!isValidPosition(position) || column(position).isCalculated())
        return;
    TQueryColumn &c = column(position);
    c.Show = c.isShown() ? kNotShow : kShow;
    if (!c.isShown()) {
        ClearSort(position);
        // A HAVING on a plain field needs its GROUP BY: the condition goes with the group. On
        // an aggregate it stands alone.
        if (c.isGrouped() && c.Agregate.isEmpty())
            c.GroupCondition.clear();
        // Comes last because isGrouped() above reads the text this clears.
        ClearGroup(position);
    }
}

void TQueryDef::SetCondition(int position, const QString &text)
{
    if (isValidPosition(position))
        column(position).Condition = text;
}

void TQueryDef::SetOrCondition(int position, const QString &text)
{
    if (isValidPosition(position))
        column(position).OrCondition = text;
}

void TQueryDef::SetGroupCondition(int position, const QString &text)
{
    if (isValidPosition(position))
        column(position).GroupCondition = text;
}

void TQueryDef::SetGlobalWhere(const QString &text)
{
    GlobalWhere = text;
}

void TQueryDef::SetGlobalHaving(const QString &text)
{
    GlobalHaving = text;
}

// Rewrites display texts only; Field, LocalAlias and the references, which identify the column,
// stay. With showLogicalFN off FieldName becomes empty, while Table falls back to the table's own
// name.
void TQueryDef::RefreshNames(bool showLogicalTN, bool showLogicalFN)
{
    for (TQueryColumn &c : Columns) {
        if (c.isCalculated() || !c.TableRef)
            continue;
        const TTableMem &t = *c.TableRef;
        c.FieldName = showLogicalFN ? t.LogicalFieldNames.value(c.FieldIndex) : QString();
        c.Table = showLogicalTN ? t.LogicaltableName : t.Table;
    }
}

int TQueryDef::ShownCount() const
{
    int n = 0;
    for (const TQueryColumn &c : Columns)
        n += c.isUsed() && c.isShown();
    return n;
}

// Goes by the Sort text alone, whatever Field holds, because SetSort() derives the next number
// from this count.
int TQueryDef::SortedCount() const
{
    int n = 0;
    for (const TQueryColumn &c : Columns)
        n += c.isSorted();
    return n;
}

int TQueryDef::GroupedCount() const
{
    int n = 0;
    for (const TQueryColumn &c : Columns)
        n += c.isGrouped();
    return n;
}

// A column with both conditions counts once; one with only an OR condition is not counted.
int TQueryDef::ConditionCount(TPrompt *prompt) const
{
    int n = 0;
    for (const TQueryColumn &c : Columns) {
        if (!c.isUsed())
            continue;
        if (!c.Condition.isEmpty())
            ++n;
        else if (!c.OrCondition.isEmpty() && prompt)
            prompt->message(
                QStringLiteral("\"OR\" condition without a first part !\nColumn ") + c.Field);
    }
    return n;
}

// A group condition counts even when the column has no group, as may be the case on an aggregate.
int TQueryDef::HavingCount() const
{
    int n = 0;
    for (const TQueryColumn &c : Columns)
        n += c.isUsed() && !c.GroupCondition.isEmpty();
    return n;
}
