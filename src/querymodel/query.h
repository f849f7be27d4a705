#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TTableMem;
class TuserField;

// One column of the query: twelve texts in the order of the grid rows and of the query file,
// and the references rebuilt from them.
class TQueryColumn
{
public:
    enum Row {
        rowField = 0,
        rowTable,
        rowDatabase,
        rowSort,
        rowCondition,
        rowOrCondition,
        rowAgregate,
        rowFieldName,
        rowShow,
        rowGroup,
        rowGroupCondition,
        rowLocalAlias,
        kRowCount
    };
    // "Field", "Table", ... "Local Alias": the grid's row captions.
    static QString rowCaption(int row);

    QString Field;
    QString Table;
    QString Database;
    QString Sort;
    QString Condition;
    QString OrCondition;
    QString Agregate;
    QString FieldName;
    QString Show;
    QString Group;
    QString GroupCondition;
    QString LocalAlias;

    TTableMem *TableRef = nullptr;
    int FieldIndex = -1;
    TuserField *UserFieldRef = nullptr;

    QString text(int row) const;
    void setText(int row, const QString &value);

    bool isUsed() const { return !Field.isEmpty(); }
    bool isCalculated() const { return Table == kCalcMarker; }
    bool isShown() const { return Show == QLatin1String("Show"); }
    bool isSorted() const;
    bool isGrouped() const;
    bool isAscending() const { return Sort.startsWith(u'A'); }
    int sortNumber() const { return positionNumber(Sort); }
    int groupNumber() const { return positionNumber(Group); }

    // The number between the first "(" and the first ")", or 0.
    static int positionNumber(const QString &text);

    inline static const QString kCalcMarker = QStringLiteral("*CalcFld");
};

// The query: columns (never empty; positions are 1-based in every operation) and its globals.
class TQueryDef
{
public:
    TQueryDef();

    QList<TQueryColumn> Columns;
    bool DistinctMode = false;
    QString GlobalWhere;
    QString GlobalHaving;
    QStringList QueryComment;
    QString QueryDate;
    QString QueryFileName;
    int CurrentColumn = 1; // the grid's current column

    int columnCount() const { return int(Columns.size()); }
    TQueryColumn &column(int position) { return Columns[position - 1]; }
    const TQueryColumn &column(int position) const { return Columns[position - 1]; }

    void Reset();
    void Clear();
    int AddFieldColumn(TTableMem *table, int fieldIndex);
    int AddCalcColumn(TuserField *userField);
    void RemoveColumn(int position);
    // Moves the column at `from` to `to`, whole (texts and references); the other columns close
    // up. Sort and group numbers stay with their columns.
    void MoveColumn(int from, int to);
    // Removes the columns of a table (by local alias), or the calculated columns of a field.
    void RemoveColumnsOfTable(const QString &localAlias);
    void RemoveCalcColumns(const QString &fieldName);
    // Removes every used column that match accepts, closing the sort and group numbers.
    void RemoveColumnsWhere(const std::function<bool(const TQueryColumn &)> &match);
    bool isValidPosition(int position) const;

    void SetSort(int position, bool ascending);
    void ClearSort(int position);
    void SetGroup(int position);
    void ClearGroup(int position);
    // code 0 clears; 1 AVG, 2 COUNT, 3 MAX, 4 MIN, 5 SUM, 6 DISTINCT COUNT; others change nothing.
    void SetAgregate(int position, int code);
    void ToggleShow(int position);
    void SetCondition(int position, const QString &text);
    void SetOrCondition(int position, const QString &text);
    void SetGroupCondition(int position, const QString &text);
    void SetGlobalWhere(const QString &text);
    void SetGlobalHaving(const QString &text);
    void RefreshNames(bool showLogicalTN, bool showLogicalFN);

    int ShownCount() const;
    int SortedCount() const;
    int GroupedCount() const;
    // Reports through prompt (when given) each used column with an OR condition and no first part.
    int ConditionCount(class TPrompt *prompt) const;
    int HavingCount() const;

private:
    int freePosition();
};
