/*
 * Checks a query held as a list of columns, and the text cells of a single column, through plain
 * calls on the query object with no window around it. The query's methods address columns from 1,
 * while direct access to its Columns list counts from 0, and many tests use both on the same
 * column. Sort and group order is kept as text such as "ASC(2)", so the tests compare whole lists
 * of these texts after a change, which also shows whether the other columns were renumbered.
 * Columns refer to tables and calculated fields by raw pointer, so those objects must live as long
 * as the query uses them. Table-driven tests get their rows from a function of the same name
 * ending in _data.
 */
#include "querymodel/model.h"
#include "querymodel/query.h"
#include "scriptedprompt.h"

#include <QtTest>

namespace {

// A table record as the model builds it, without a model around it.
std::unique_ptr<TTableMem> makeTable(const QString &localAlias, const QStringList &fields)
{
    auto t = std::make_unique<TTableMem>();
    t->Alias = QStringLiteral("DEMO");
    // The alias is part of the table name, so "T1" gives the table T1TAB and the logical name
    // DEMO:T1TAB. Expected values further down spell these out.
    t->Table = localAlias + QStringLiteral("TAB");
    t->LocalAlias = localAlias;
    t->LogicaltableName = QStringLiteral("DEMO:") + t->Table;
    // The place in this list becomes the field's index from 0, which is what AddFieldColumn takes.
    for (const QString &f : fields)
        t->appendField({ f, ftString, 10 });
    return t;
}

// Gives one entry per column in column order, unused columns included, so comparing the result
// also checks the number of columns.
QStringList sorts(const TQueryDef &q)
{
    QStringList out;
    for (const TQueryColumn &c : q.Columns)
        out << c.Sort;
    return out;
}

QStringList groups(const TQueryDef &q)
{
    QStringList out;
    for (const TQueryColumn &c : q.Columns)
        out << c.Group;
    return out;
}

QStringList fields(const TQueryDef &q)
{
    QStringList out;
    for (const TQueryColumn &c : q.Columns)
        out << c.Field;
    return out;
}

// Three used columns of one table, A B C.
struct ThreeColumns
{
    // Must stay declared before the query: members are destroyed in reverse order, so the table
    // outlives the columns that point to it.
    std::unique_ptr<TTableMem> table = makeTable(QStringLiteral("T1"), { "A", "B", "C" });
    TQueryDef q;
    ThreeColumns()
    {
        // The first call fills the unused column a fresh query starts with and the next two
        // append, so the query ends with three columns, not four.
        for (int i = 0; i < 3; ++i)
            q.AddFieldColumn(table.get(), i);
    }
};

} // namespace

// Qt Test runs each private slot as a test of its own, and calls a slot ending in _data first to
// fill the rows. Each test builds its own query, so none depends on the order they run in.
class tst_Query : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshQueryHasOneUnusedColumn();
    void rowCaptionsAndTextsFollowGridRows();
    void positionNumber_data();
    void positionNumber();
    void sortNumbering_data();
    void sortNumbering();
    void groupNumbering_data();
    void groupNumbering();
    void hidingClearsSortAndGroupAndItsCondition();
    void hidingAnAggregateKeepsItsGroupCondition();
    void moveColumn_data();
    void moveColumn();
    void calculatedColumnStaysShown();
    void addFillsFirstUnusedColumn();
    void addCalcColumnTexts();
    void removeMovesLaterColumnsWhole();
    void removeOnlyColumnLeavesOneUnused();
    void removeSortedColumnClosesNumbers();
    void removeColumnsOfTableKeepsOthers();
    void removeColumnsOfTableNextToEachOther_data();
    void removeColumnsOfTableNextToEachOther();
    void setAgregate_data();
    void setAgregate();
    void counts();
    void orWithoutConditionIsReportedAndNotCounted();
    void refreshNamesFollowsDisplaySettings();
    void resetKeepsGlobalsClearEmptiesThem();
};

// A query has one column even when nothing was added to it. Code that reads column 1 relies on
// this, and the removal tests check that it still holds after the last used column goes.
void tst_Query::freshQueryHasOneUnusedColumn()
{
    TQueryDef q;
    QCOMPARE(q.columnCount(), 1);
    QVERIFY(!q.column(1).isUsed());
    QCOMPARE(q.SortedCount(), 0);
    QCOMPARE(q.GroupedCount(), 0);
    QCOMPARE(q.ShownCount(), 0);
    QVERIFY(!q.DistinctMode);
}

void tst_Query::rowCaptionsAndTextsFollowGridRows()
{
    QStringList captions;
    for (int r = 0; r < TQueryColumn::kRowCount; ++r)
        captions << TQueryColumn::rowCaption(r);
    QCOMPARE(captions,
        (QStringList { "Field", "Table", "Database", "Sort", "Condition", "Or", "Agregate F.",
            "FIELD NAME", "Visible", "Group", "Group cond.", "Local Alias" }));

    // Each row is given its own number as text, so a value found in a member tells which row
    // writes to it: "3" in Sort means that row 3 is the sort row.
    TQueryColumn c;
    for (int r = 0; r < TQueryColumn::kRowCount; ++r)
        c.setText(r, QString::number(r));
    QCOMPARE(c.Sort, QStringLiteral("3"));
    QCOMPARE(c.Show, QStringLiteral("8"));
    QCOMPARE(c.LocalAlias, QStringLiteral("11"));
    QCOMPARE(c.text(TQueryColumn::rowGroupCondition), QStringLiteral("10"));
    // One past the last row reads as empty text.
    QCOMPARE(c.text(TQueryColumn::kRowCount), QString());
}

void tst_Query::positionNumber_data()
{
    // The number is read from the first pair of parentheses in the right order. 0 means that there
    // is no position, which cannot clash with a real one because positions start at 1.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addRow("ascending") << "ASC(12)" << 12;
    QTest::addRow("descending") << "DESC(2)" << 2;
    QTest::addRow("group") << "GROUP(3)" << 3;
    QTest::addRow("no parenthesis") << "ASC" << 0;
    QTest::addRow("no closing parenthesis") << "ASC(4" << 0;
    QTest::addRow("closing before opening") << "A)4(" << 0;
    QTest::addRow("not a number") << "ASC(x)" << 0;
    QTest::addRow("empty number") << "DESC()" << 0;
    QTest::addRow("first pair counts") << "ASC(5)(6)" << 5;
    QTest::addRow("empty") << "" << 0;
}

void tst_Query::positionNumber()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(TQueryColumn::positionNumber(text), number);
}

// op: "clear N" or "asc N" / "desc N", applied to three columns holding the given sorts.
void tst_Query::sortNumbering_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("after");

    const QStringList three { "ASC(1)", "DESC(2)", "ASC(3)" };
    // DESC(2) goes, so the 3 above it drops to 2 while the 1 below it stays.
    QTest::addRow("clearing the middle renumbers the last")
        << three << "clear 2" << QStringList { "ASC(1)", "", "ASC(2)" };
    QTest::addRow("clearing the last number renumbers nothing")
        << three << "clear 3" << QStringList { "ASC(1)", "DESC(2)", "" };
    QTest::addRow("clearing the first keeps directions")
        << three << "clear 1" << QStringList { "", "DESC(1)", "ASC(2)" };
    // Changing the direction of a column that is already sorted keeps its number, so 2 stays 2 and
    // is not moved to the end.
    QTest::addRow("asc on DESC(2) keeps its place")
        << three << "asc 2" << QStringList { "ASC(1)", "ASC(2)", "ASC(3)" };
    // One column is sorted already, so the new one gets 2.
    QTest::addRow("a new sort comes last") << QStringList { "", "DESC(1)", "" } << "desc 3"
                                           << QStringList { "", "DESC(1)", "DESC(2)" };
    QTest::addRow("clearing an unsorted column does nothing") << QStringList { "ASC(1)", "",
        "DESC(2)" } << "clear 2" << QStringList { "ASC(1)", "", "DESC(2)" };
    // The text reads as position 0, so clearing leaves it as it is, and ASC(1) is not renumbered
    // either.
    QTest::addRow("an unreadable number is sorted but has no place") << QStringList { "ASC(x)",
        "ASC(1)", "" } << "clear 1" << QStringList { "ASC(x)", "ASC(1)", "" };
    // The next number comes from how many columns have a sort text, not from the highest number:
    // two are filled, so the third gets 3 although the highest readable number is 1.
    QTest::addRow("an unreadable number counts for the next place") << QStringList { "ASC(x)",
        "ASC(1)", "" } << "asc 3" << QStringList { "ASC(x)", "ASC(1)", "ASC(3)" };
}

void tst_Query::sortNumbering()
{
    QFETCH(QStringList, before);
    QFETCH(QString, op);
    QFETCH(QStringList, after);

    ThreeColumns f;
    // Written straight into the columns, because SetSort would number them itself and could not
    // produce texts such as "ASC(x)".
    for (int i = 0; i < 3; ++i)
        f.q.Columns[i].Sort = before[i];
    // The op splits at the space: "desc 3" gives the verb "desc" and column 3, which becomes
    // SetSort(3, false).
    const QString verb = op.section(u' ', 0, 0);
    const int position = op.section(u' ', 1, 1).toInt();
    if (verb == QLatin1String("clear"))
        f.q.ClearSort(position);
    else
        f.q.SetSort(position, verb == QLatin1String("asc"));
    QCOMPARE(sorts(f.q), after);
}

void tst_Query::groupNumbering_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("after");

    const QStringList three { "GROUP(1)", "GROUP(2)", "GROUP(3)" };
    QTest::addRow("clearing the middle renumbers the last")
        << three << "clear 2" << QStringList { "GROUP(1)", "", "GROUP(2)" };
    QTest::addRow("clearing the last renumbers nothing")
        << three << "clear 3" << QStringList { "GROUP(1)", "GROUP(2)", "" };
    // Grouping a column that is grouped already must not send it to the end.
    QTest::addRow("grouping again keeps the place") << three << "set 2" << three;
    // The number follows the order of grouping, not the order of the columns: column 1 gets 2
    // because column 2 was grouped before it.
    QTest::addRow("a new group comes last") << QStringList { "", "GROUP(1)", "" } << "set 1"
                                            << QStringList { "GROUP(2)", "GROUP(1)", "" };
}

void tst_Query::groupNumbering()
{
    QFETCH(QStringList, before);
    QFETCH(QString, op);
    QFETCH(QStringList, after);

    ThreeColumns f;
    for (int i = 0; i < 3; ++i)
        f.q.Columns[i].Group = before[i];
    const int position = op.section(u' ', 1, 1).toInt();
    if (op.startsWith(QLatin1String("clear")))
        f.q.ClearGroup(position);
    else
        f.q.SetGroup(position);
    QCOMPARE(groups(f.q), after);
}

// Hiding column 1 takes its sort and group numbers away, so column 2 moves up from DESC(2) to
// DESC(1) and from GROUP(2) to GROUP(1).
void tst_Query::hidingClearsSortAndGroupAndItsCondition()
{
    ThreeColumns f;
    f.q.SetSort(1, true);
    f.q.SetSort(2, false);
    f.q.SetGroup(1);
    f.q.SetGroup(2);
    f.q.SetGroupCondition(1, QStringLiteral("> 3"));

    f.q.ToggleShow(1);
    QCOMPARE(f.q.column(1).Show, QStringLiteral("Not Show"));
    QCOMPARE(sorts(f.q), (QStringList { "", "DESC(1)", "" }));
    QCOMPARE(groups(f.q), (QStringList { "", "GROUP(1)", "" }));
    // Without its GROUP BY the condition would make the HAVING clause invalid.
    QCOMPARE(f.q.column(1).GroupCondition, QString());
    QCOMPARE(f.q.ShownCount(), 2);

    // Showing the column again does not bring back the sort it lost when it was hidden.
    f.q.ToggleShow(1);
    QCOMPARE(f.q.column(1).Show, QStringLiteral("Show"));
    QCOMPARE(f.q.column(1).Sort, QString());
}

void tst_Query::hidingAnAggregateKeepsItsGroupCondition()
{
    ThreeColumns f;
    f.q.SetGroup(2);
    // Code 5 is SUM. A condition on an aggregate is valid in HAVING without grouping by that
    // column, so hiding clears the group but keeps the condition.
    f.q.SetAgregate(2, 5);
    f.q.SetGroupCondition(2, QStringLiteral("> 3"));
    f.q.ToggleShow(2);
    QCOMPARE(f.q.column(2).Group, QString());
    QCOMPARE(f.q.column(2).GroupCondition, QStringLiteral("> 3"));
}

void tst_Query::moveColumn_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("current"); // the current column was 2
    // The target is the final position: A ends at 3, while B and C each shift one to the left. The
    // current column was B at 2, so it follows B to 1.
    QTest::addRow("first to last") << 1 << 3 << QStringList { "B", "C", "A" } << 1;
    QTest::addRow("last to first") << 3 << 1 << QStringList { "C", "A", "B" } << 3;
    QTest::addRow("current moves along") << 2 << 3 << QStringList { "A", "C", "B" } << 3;
    // Columns count from 1, so 0 is no column, and both the order and the current column stay as
    // they were.
    QTest::addRow("out of range changes nothing") << 0 << 2 << QStringList { "A", "B", "C" } << 2;
}

void tst_Query::moveColumn()
{
    QFETCH(int, from);
    QFETCH(int, to);
    ThreeColumns f;
    // Marks A with DESC(1) and C with GROUP(1), so the loop at the end can tell whether the marks
    // moved with their fields.
    f.q.SetSort(1, false);
    f.q.SetGroup(3);
    f.q.CurrentColumn = 2;
    f.q.MoveColumn(from, to);
    QTEST(fields(f.q), "fields");
    QTEST(f.q.CurrentColumn, "current");
    // Numbers and references travel with their columns.
    for (const TQueryColumn &c : f.q.Columns) {
        QCOMPARE(c.Sort, c.Field == QLatin1String("A") ? QStringLiteral("DESC(1)") : QString());
        QCOMPARE(c.Group, c.Field == QLatin1String("C") ? QStringLiteral("GROUP(1)") : QString());
        // The table pointer and the field index are only right together; looking the field up
        // through both catches a move that took one without the other.
        QCOMPARE(c.TableRef->Fields.at(c.FieldIndex), c.Field);
    }
}

// Toggling has no effect on a calculated column, which stays at "Show".
void tst_Query::calculatedColumnStaysShown()
{
    TuserField calc;
    calc.Name = QStringLiteral("TOTAL");
    TQueryDef q;
    q.AddCalcColumn(&calc);
    q.ToggleShow(1);
    QCOMPARE(q.column(1).Show, QStringLiteral("Show"));
}

void tst_Query::addFillsFirstUnusedColumn()
{
    ThreeColumns f;
    // Turns the middle column into an unused one. The next add must fill it and return 2; only the
    // add after that, with no gap left, appends column 4.
    f.q.Columns[1] = TQueryColumn();
    QCOMPARE(f.q.AddFieldColumn(f.table.get(), 2), 2);
    QCOMPARE(fields(f.q), (QStringList { "A", "C", "C" }));
    QCOMPARE(f.q.CurrentColumn, 2);
    QCOMPARE(f.q.AddFieldColumn(f.table.get(), 0), 4);
    QCOMPARE(f.q.columnCount(), 4);

    const TQueryColumn &c = f.q.column(2);
    QCOMPARE(c.Table, f.table->LogicaltableName);
    QCOMPARE(c.Database, QStringLiteral("DEMO"));
    QCOMPARE(c.FieldName, QStringLiteral("C"));
    QCOMPARE(c.Show, QStringLiteral("Show"));
    QCOMPARE(c.LocalAlias, QStringLiteral("T1"));
    QCOMPARE(c.TableRef, f.table.get());
    QCOMPARE(c.FieldIndex, 2);
    QVERIFY(!c.UserFieldRef);

    // The table has fields 0 to 2. For an index past them the call returns 0, which is no column
    // number, and adds nothing.
    QCOMPARE(f.q.AddFieldColumn(f.table.get(), 3), 0); // no such field
    QCOMPARE(f.q.columnCount(), 4);
}

void tst_Query::addCalcColumnTexts()
{
    TuserField calc;
    calc.Name = QStringLiteral("TOTAL");
    TQueryDef q;
    QCOMPARE(q.AddCalcColumn(&calc), 1);
    const TQueryColumn &c = q.column(1);
    QStringList texts;
    for (int r = 0; r < TQueryColumn::kRowCount; ++r)
        texts << c.text(r);
    // Listed in grid row order. The name fills both Field and FIELD NAME, and "*CalcFld" stands in
    // for both the table and the local alias, as there is no real table.
    QCOMPARE(texts,
        (QStringList {
            "TOTAL", "*CalcFld", "", "", "", "", "", "TOTAL", "Show", "", "", "*CalcFld" }));
    QCOMPARE(c.UserFieldRef, &calc);
    QVERIFY(!c.TableRef);
    QVERIFY(c.isCalculated());
}

void tst_Query::removeMovesLaterColumnsWhole()
{
    auto table = makeTable(QStringLiteral("T1"), { "A", "B" });
    TuserField calc;
    calc.Name = QStringLiteral("TOTAL");
    TQueryDef q;
    q.AddFieldColumn(table.get(), 0);
    q.AddFieldColumn(table.get(), 1);
    q.AddCalcColumn(&calc);
    q.SetCondition(3, QStringLiteral("> 1"));

    // The calculated column moves from 3 to 2 and must bring its pointer and condition along, not
    // just its texts.
    q.RemoveColumn(2);
    QCOMPARE(fields(q), (QStringList { "A", "TOTAL" }));
    QCOMPARE(q.column(2).UserFieldRef, &calc);
    QCOMPARE(q.column(2).Condition, QStringLiteral("> 1"));

    // The first call removes A and shifts TOTAL to column 1; the second removes TOTAL. What is
    // left is one unused column with no pointer to the calculated field.
    q.RemoveColumn(1);
    q.RemoveColumn(1);
    QCOMPARE(q.columnCount(), 1);
    QVERIFY(!q.column(1).isUsed());
    QVERIFY(!q.column(1).UserFieldRef);
}

void tst_Query::removeOnlyColumnLeavesOneUnused()
{
    auto table = makeTable(QStringLiteral("T1"), { "A" });
    TQueryDef q;
    q.AddFieldColumn(table.get(), 0);
    q.SetSort(1, true);
    q.RemoveColumn(1);
    QCOMPARE(q.columnCount(), 1);
    QVERIFY(!q.column(1).isUsed());
    QCOMPARE(q.column(1).Sort, QString());
    QVERIFY(!q.column(1).TableRef);
    QCOMPARE(q.CurrentColumn, 1);

    q.RemoveColumn(1); // unused: nothing happens
    q.RemoveColumn(7);
    QCOMPARE(q.columnCount(), 1);
}

void tst_Query::removeSortedColumnClosesNumbers()
{
    ThreeColumns f;
    // Sorting in the order 3, 1, 2 gives DESC(2), ASC(3), ASC(1) from left to right. Removing
    // column 1 frees number 2, so only the 3 drops to 2 and the 1 stays.
    f.q.SetSort(3, true);
    f.q.SetSort(1, false);
    f.q.SetSort(2, true);
    f.q.SetGroup(1);
    f.q.SetGroup(3);
    f.q.RemoveColumn(1);
    QCOMPARE(sorts(f.q), (QStringList { "ASC(2)", "ASC(1)" }));
    QCOMPARE(groups(f.q), (QStringList { "", "GROUP(1)" }));
}

void tst_Query::removeColumnsOfTableKeepsOthers()
{
    auto t1 = makeTable(QStringLiteral("T1"), { "A" });
    // The alias starts with "T1" and one field shares its name with the calculated field, so a
    // removal that matched only part of the alias, or only the field name, would take too much.
    auto t11 = makeTable(QStringLiteral("T11"), { "A", "TOTAL" });
    TuserField calc;
    calc.Name = QStringLiteral("TOTAL");
    TQueryDef q;
    q.AddFieldColumn(t1.get(), 0);
    q.AddFieldColumn(t11.get(), 1);
    q.AddCalcColumn(&calc);
    q.AddFieldColumn(t1.get(), 0);

    q.RemoveColumnsOfTable(QStringLiteral("T1"));
    QCOMPARE(fields(q), (QStringList { "TOTAL", "TOTAL" }));
    QCOMPARE(q.column(1).LocalAlias, QStringLiteral("T11"));

    // Only the calculated column goes, not the table's field of the same name.
    q.RemoveCalcColumns(QStringLiteral("TOTAL"));
    QCOMPARE(fields(q), (QStringList { "TOTAL" }));
    QCOMPARE(q.column(1).TableRef, t11.get());
}

// The columns of a table that goes, side by side or not, go together; the current column stays
// on the column it was on, or on the one that takes the place of a removed current column.
void tst_Query::removeColumnsOfTableNextToEachOther_data()
{
    QTest::addColumn<QStringList>("columns"); // fields of T1 (A, B) and T2 (C, D)
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("currentAfter");
    QTest::addRow("two at the start") << QStringList { "A", "B", "C" } << 3 << QStringList { "C" }
                                      << 1;
    QTest::addRow("two at the end") << QStringList { "C", "A", "B" } << 1 << QStringList { "C" }
                                    << 1;
    // Three columns before the current one go, so it moves from 5 to 2 and is still on D.
    QTest::addRow("three in the middle")
        << QStringList { "C", "A", "B", "A", "D" } << 5 << QStringList { "C", "D" } << 2;
    // The current column B is removed together with A. D, the next one left, is now at 2 and
    // becomes current.
    QTest::addRow("the current one goes, the next takes its place")
        << QStringList { "A", "C", "B", "D" } << 3 << QStringList { "C", "D" } << 2;
    // Nothing follows the removed current column, so the last one left becomes current.
    QTest::addRow("the current one was the last")
        << QStringList { "C", "D", "A", "B" } << 4 << QStringList { "C", "D" } << 2;
    // The single empty text is the unused column that remains when the last used one goes.
    QTest::addRow("every column goes") << QStringList { "A", "B" } << 2 << QStringList { "" } << 1;
}

void tst_Query::removeColumnsOfTableNextToEachOther()
{
    QFETCH(QStringList, columns);
    QFETCH(int, current);
    auto t1 = makeTable(QStringLiteral("T1"), { "A", "B" });
    auto t2 = makeTable(QStringLiteral("T2"), { "C", "D" });
    TQueryDef q;
    for (const QString &f : columns) {
        // Fields below "C" belong to T1 and the others to T2, so a row needs to list only field
        // names.
        TTableMem *t = f < QLatin1String("C") ? t1.get() : t2.get();
        q.AddFieldColumn(t, int(t->Fields.indexOf(f)));
    }
    // Must come after the adds, because adding a column makes it the current one.
    q.CurrentColumn = current;
    q.RemoveColumnsOfTable(QStringLiteral("T1"));
    QTEST(fields(q), "left");
    QTEST(q.CurrentColumn, "currentAfter");
}

void tst_Query::setAgregate_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result");
    QTest::addRow("0 clears") << 0 << "";
    QTest::addRow("1") << 1 << "AVG";
    QTest::addRow("2") << 2 << "COUNT";
    QTest::addRow("3") << 3 << "MAX";
    QTest::addRow("4") << 4 << "MIN";
    QTest::addRow("5") << 5 << "SUM";
    QTest::addRow("6") << 6 << "DISTINCT COUNT";
    // The test sets MAX first, so MAX as the result means that a code outside 0 to 6 was ignored.
    QTest::addRow("7 changes nothing") << 7 << "MAX";
    QTest::addRow("-1 changes nothing") << -1 << "MAX";
}

void tst_Query::setAgregate()
{
    QFETCH(int, code);
    QFETCH(QString, result);
    ThreeColumns f;
    f.q.SetAgregate(1, 3);
    f.q.SetAgregate(1, code);
    QCOMPARE(f.q.column(1).Agregate, result);
}

void tst_Query::counts()
{
    ThreeColumns f;
    // Column 4 stays unused although it gets a sort and conditions. The sort is counted, while the
    // two conditions are not.
    f.q.Columns.append(TQueryColumn()); // unused
    f.q.Columns[3].Sort = QStringLiteral("DESC(9)");
    f.q.Columns[3].Condition = QStringLiteral("= 1");
    f.q.Columns[3].GroupCondition = QStringLiteral("> 1");
    f.q.SetCondition(1, QStringLiteral("= 'X'"));
    f.q.SetGroupCondition(2, QStringLiteral("> 0"));
    f.q.ToggleShow(3);
    f.q.SetSort(2, true);
    // A group text counts as soon as it is not empty; it needs no readable number.
    f.q.Columns[0].Group = QStringLiteral("G");

    QCOMPARE(f.q.ShownCount(), 2);
    QCOMPARE(f.q.SortedCount(), 2); // unused columns count for sorts and groups
    QCOMPARE(f.q.GroupedCount(), 1);
    QCOMPARE(f.q.ConditionCount(nullptr), 1);
    QCOMPARE(f.q.HavingCount(), 1);
}

// Column 2 has only the second half of a condition, so it is reported by its field name and left
// out. Column 3 has both halves, which count as one condition.
void tst_Query::orWithoutConditionIsReportedAndNotCounted()
{
    ThreeColumns f;
    f.q.SetOrCondition(2, QStringLiteral("= 2"));
    f.q.SetCondition(3, QStringLiteral("= 3"));
    f.q.SetOrCondition(3, QStringLiteral("= 4"));
    ScriptedPrompt prompt;
    QCOMPARE(f.q.ConditionCount(&prompt), 1);
    QCOMPARE(
        prompt.messages(), QStringList { "\"OR\" condition without a first part !\nColumn B" });
}

void tst_Query::refreshNamesFollowsDisplaySettings()
{
    auto table = makeTable(QStringLiteral("T1"), { "A", "B" });
    // Only A gets a logical name of its own, so the expected texts show whether it is in use.
    table->LogicalFieldNames[0] = QStringLiteral("Alpha");
    TuserField calc;
    calc.Name = QStringLiteral("TOTAL");
    TQueryDef q;
    q.AddFieldColumn(table.get(), 0);
    q.AddCalcColumn(&calc);
    q.Columns.append(TQueryColumn());
    q.Columns[2].Field = QStringLiteral("LOOSE"); // read from a file, no table found
    q.Columns[2].Table = QStringLiteral("OLD");

    // With both settings off, a table column loses its field name and shows the plain table name.
    // The calculated column keeps its texts, and so does the loose one, which has no table to take
    // a name from.
    q.RefreshNames(false, false);
    QCOMPARE(q.column(1).FieldName, QString());
    QCOMPARE(q.column(1).Table, QStringLiteral("T1TAB"));
    QCOMPARE(q.column(2).FieldName, QStringLiteral("TOTAL"));
    QCOMPARE(q.column(2).Table, QStringLiteral("*CalcFld"));
    QCOMPARE(q.column(3).Table, QStringLiteral("OLD"));

    // A column added now holds the logical names until the next refresh.
    q.AddFieldColumn(table.get(), 0);
    QCOMPARE(q.column(4).FieldName, QStringLiteral("Alpha"));
    QCOMPARE(q.column(4).Table, QStringLiteral("DEMO:T1TAB"));

    q.RefreshNames(true, true);
    QCOMPARE(q.column(1).FieldName, QStringLiteral("Alpha"));
    QCOMPARE(q.column(1).Table, QStringLiteral("DEMO:T1TAB"));
}

void tst_Query::resetKeepsGlobalsClearEmptiesThem()
{
    ThreeColumns f;
    f.q.DistinctMode = true;
    f.q.SetGlobalWhere(QStringLiteral("T1.A > 0"));
    f.q.SetGlobalHaving(QStringLiteral("COUNT(*) > 1"));
    f.q.QueryComment = QStringList { "note" };
    f.q.QueryDate = QStringLiteral("01/02/2026");
    f.q.QueryFileName = QStringLiteral("/tmp/a.qry");

    // Reset drops the columns and the file name but leaves the global clause and the comment, so a
    // caller that wants those gone too must use Clear.
    f.q.Reset();
    QCOMPARE(f.q.columnCount(), 1);
    QVERIFY(!f.q.column(1).isUsed());
    QCOMPARE(f.q.QueryFileName, QString());
    QCOMPARE(f.q.GlobalWhere, QStringLiteral("T1.A > 0"));
    QCOMPARE(f.q.QueryComment, QStringList { "note" });

    f.q.Clear();
    QCOMPARE(f.q.GlobalWhere, QString());
    QCOMPARE(f.q.GlobalHaving, QString());
    QCOMPARE(f.q.QueryComment, QStringList());
    QCOMPARE(f.q.QueryDate, QString());
    // DistinctMode was switched on at the start and is still on after both calls; neither one
    // resets it.
    QVERIFY(f.q.DistinctMode);
}

// Runs the tests without creating an application object. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(tst_Query)
#include "tst_query.moc"
