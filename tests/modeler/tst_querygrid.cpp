/*
 * Checks the query grid, from the rules that decide what a cell does to the SQL that results. Most
 * tests go through a fixture holding a real model and a shown grid, whose pop-up menus are
 * answered by object name instead of being opened. They change the query directly or by activating
 * a cell, then read the query's columns back, since the grid edits the query it was given and not
 * a copy. Column positions in the query count from 1, while the indexes of the Qt model count from
 * 0, so position 3 is model column 2.
 */
#include "modeler/gridrules.h"
#include "modeler/querygrid.h"
#include "modeler/querygridmodel.h"
#include "querymodel/model.h"
#include "querymodel/sqlgenerator.h"
#include "scriptedprompt.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTest>

using Action = GridRules::Action;
// Qt Test keeps table values in a QVariant, so the enum must be a known meta type before
// addColumn<Action>() can use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(GridRules::Action)

namespace {
// A grid over a query on ORDERS, shown, with its pop-up menus answered by `pick`.
struct GridFixture
{
    // The order of these members matters. The model is built with the prompt and the grid with the
    // model's query and options, so each must be declared after what it uses. Destruction runs the
    // other way round.
    ScriptedPrompt prompt;
    TDataModel model { prompt };
    TQueryGrid grid { model.Query, model.Options };
    TTableMem *orders;
    QString pick; // the object name of the menu item chosen
    QStringList menus; // the menus opened
    QList<QPoint> menuPositions;

    GridFixture()
    {
        orders = model.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("ORDERS"),
            { { QStringLiteral("OrderNo"), ftInteger }, { QStringLiteral("CustNo"), ftInteger },
                { QStringLiteral("Amount"), ftCurrency }, { QStringLiteral("Ship"), ftString, 10 } });
        // Takes the place of the blocking pop-up: it notes the menu and its place, then triggers
        // the action named by `pick`. The lambda holds `this`, so a fixture must not be copied or
        // moved.
        grid.setMenuRunner([this](QMenu &menu, QPoint at) {
            menus << menu.objectName();
            menuPositions << at;
            if (QAction *a = menu.findChild<QAction *>(pick))
                a->trigger();
        });
        grid.resize(700, 224);
        grid.show();
    }
    // Adds fields of ORDERS by index, 0 for OrderNo up to 3 for Ship. The columns go straight into
    // the query, so the grid has to be refreshed afterwards.
    void add(std::initializer_list<int> fields)
    {
        for (int f : fields)
            model.Query.AddFieldColumn(orders, f);
        grid.refresh();
    }
    void activate(int position, int row, const QString &item = QString())
    {
        // Must be set before activateCurrent(), because the menu is answered within that call.
        pick = item;
        grid.setCurrentCell(position, row);
        grid.activateCurrent();
    }
    TQueryColumn &column(int position) { return model.Query.column(position); }
    // Lists the sort text of each column in query order, with an empty text for a column that is
    // not sorted.
    QStringList sorts() const
    {
        QStringList out;
        for (const TQueryColumn &c : model.Query.Columns)
            out << c.Sort;
        return out;
    }
};
} // namespace

class TestQueryGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheQueryWithItsCaptions();
    void enterOnSortOpensTheMenuAtTheCell();
    void sortMenuChecksTheColumnsSort();
    void activation_data();
    void activation();
    void agregateMenuCodes_data();
    void agregateMenuCodes();
    void groupToggleClearsItsCondition();
    void hidingASortedColumnRenumbersTheOthers();
    void conditionCells_data();
    void conditionCells();
    void rightClickSuppressesTheColumnUnderTheMouse();
    void rightClickOnTheCaptionsOpensNoMenu();
    void movedColumnKeepsItsNumbersAndMovesInTheSQL();
};

void TestQueryGrid::showsTheQueryWithItsCaptions()
{
    GridFixture f;
    const QAbstractItemModel *m = f.grid.model();
    QCOMPARE(m->columnCount(), 1); // a fresh query has one unused column
    // The query has one row more than the model. The field caption is shown in the horizontal
    // header instead, and the label checked below names it.
    QCOMPARE(m->rowCount(), TQueryColumn::kRowCount - 1);
    QStringList captions;
    for (int r = 0; r < m->rowCount(); ++r)
        captions << m->headerData(r, Qt::Vertical).toString();
    QCOMPARE(captions,
        (QStringList { "Table", "Database", "Sort", "Condition", "Or", "Agregate F.",
            "FIELD NAME", "Visible", "Group", "Group cond.", "Local Alias" }));
    QCOMPARE(f.grid.findChild<QLabel *>(QStringLiteral("lbFieldCaption"))->text().trimmed(),
        QStringLiteral("Field"));
    // An unused column offers no cell to act on.
    QCOMPARE(m->flags(m->index(0, 0)), Qt::NoItemFlags);

    f.add({ 2 });
    // The first add takes over the unused column, so two adds give two columns and not three.
    f.add({ 2 }); // the same field twice: two columns
    QCOMPARE(m->columnCount(), 2);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Amount"));
    // modelRow() turns a row constant of the query into a row of the model. The two differ because
    // of the row that went to the header.
    const QModelIndex table = m->index(TQueryGridModel::modelRow(TQueryColumn::rowTable), 0);
    const QModelIndex name = m->index(TQueryGridModel::modelRow(TQueryColumn::rowFieldName), 0);
    const QModelIndex sort = m->index(TQueryGridModel::modelRow(TQueryColumn::rowSort), 0);
    QCOMPARE(table.data().toString(), QStringLiteral("DEMO:ORDERS"));
    QVERIFY(table.data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(table.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(name.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 128));
    // An ordinary cell gives no font at all, which leaves the view to use its own.
    QVERIFY(!sort.data(Qt::FontRole).isValid());
    QCOMPARE(f.grid.currentPosition(), 2); // the column just added
}

void TestQueryGrid::enterOnSortOpensTheMenuAtTheCell()
{
    GridFixture f;
    f.add({ 0, 1, 2 });
    // Columns 1 and 2 take the sort numbers 1 and 2, so the ascending sort picked for column 3
    // must become ASC(3).
    f.model.Query.SetSort(1, true);
    f.model.Query.SetSort(2, false);
    f.pick = QStringLiteral("Ascending1");
    f.grid.setCurrentCell(3, TQueryColumn::rowSort);
    // Sends a real key press, whereas the fixture's activate() calls activateCurrent() directly.
    // This covers the key handling too.
    QTest::keyClick(&f.grid, Qt::Key_Return);
    QCOMPARE(f.menus, QStringList { "pmGrid" });
    QCOMPARE(f.column(3).Sort, QStringLiteral("ASC(3)"));
    const QModelIndex cell
        = f.grid.model()->index(TQueryGridModel::modelRow(TQueryColumn::rowSort), 2);
    // visualRect() is in viewport coordinates, so the viewport does the mapping. Mapping through
    // the grid would be off by the size of its headers.
    QCOMPARE(f.menuPositions.first(),
        f.grid.viewport()->mapToGlobal(f.grid.visualRect(cell).topLeft()));
}

void TestQueryGrid::sortMenuChecksTheColumnsSort()
{
    GridFixture f;
    f.add({ 0, 1 });
    f.model.Query.SetSort(1, true);
    f.model.Query.SetSort(2, false);
    // Collects the names of the ticked items, so that a second tick left over from an earlier
    // opening would show up as a longer list.
    const auto checked = [&] {
        QStringList names;
        for (QAction *a : f.grid.sortMenu()->actions()) {
            if (a->isChecked())
                names << a->objectName();
        }
        return names;
    };
    f.activate(2, TQueryColumn::rowSort);
    QCOMPARE(checked(), QStringList { "Descending1" });
    f.activate(2, TQueryColumn::rowSort, QStringLiteral("NoSort1"));
    QCOMPARE(f.sorts(), (QStringList { "ASC(1)", "" }));
    // Cancelling leaves the sorts alone, but the menu was opened again, and its tick now shows the
    // state after the previous choice.
    f.activate(2, TQueryColumn::rowSort, QStringLiteral("cancel1"));
    QCOMPARE(checked(), QStringList { "NoSort1" });
    QCOMPARE(f.sorts(), (QStringList { "ASC(1)", "" }));
}

void TestQueryGrid::activation_data()
{
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<QString>("prepare"); // "hide", "group", "unused first"
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("agregateOnCalc");
    QTest::addColumn<Action>("action");
    // Copies the enumerators into int variables, because the table checks that each value has
    // exactly the type of its column. For the same reason other rows are cast with int().
    const int sort = TQueryColumn::rowSort;
    const int agr = TQueryColumn::rowAgregate;
    const int cond = TQueryColumn::rowCondition;
    const int show = TQueryColumn::rowShow;
    const int group = TQueryColumn::rowGroup;
    const int having = TQueryColumn::rowGroupCondition;
    QTest::addRow("sort") << false << "" << sort << true << Action::SortMenu;
    QTest::addRow("no sort for a column not shown") << false << "hide" << sort << true
                                                    << Action::None;
    QTest::addRow("condition") << false << "" << cond << true << Action::EditCondition;
    QTest::addRow("or") << false << "" << int(TQueryColumn::rowOrCondition) << true
                        << Action::EditOrCondition;
    QTest::addRow("group cond. of an ungrouped column") << false << "" << having << true
                                                        << Action::None;
    QTest::addRow("group cond. of a grouped column") << false << "group" << having << true
                                                     << Action::EditGroupCondition;
    QTest::addRow("local alias row") << false << "" << int(TQueryColumn::rowLocalAlias) << true
                                     << Action::None;
    // The column asked about is a normal one at position 2. It is the unused column at position 1
    // that blocks every action for this row.
    QTest::addRow("nothing while column 1 is unused") << false << "unused first" << cond << true
                                                      << Action::None;
    QTest::addRow("calc: sort") << true << "" << sort << true << Action::SortMenu;
    QTest::addRow("calc: condition") << true << "" << cond << true << Action::None;
    QTest::addRow("calc: visible") << true << "" << show << true << Action::None;
    QTest::addRow("calc: group") << true << "" << group << true << Action::None;
    QTest::addRow("calc: agregate with the option") << true << "" << agr << true
                                                    << Action::AgregateMenu;
    // The option concerns calculated columns. The next row shows that a plain field gets the menu
    // without it.
    QTest::addRow("calc: agregate without it") << true << "" << agr << false << Action::None;
    QTest::addRow("field: agregate without it") << false << "" << agr << false
                                                << Action::AgregateMenu;
}

void TestQueryGrid::activation()
{
    QFETCH(bool, calculated);
    QFETCH(QString, prepare);
    QFETCH(int, row);
    QFETCH(bool, agregateOnCalc);
    // No grid is needed: activation() works out its answer from the query, the position, the row
    // and the option.
    TTableMem table;
    table.LocalAlias = QStringLiteral("T1");
    table.appendField({ QStringLiteral("A"), ftInteger, 0 });
    TuserField total;
    total.Name = QStringLiteral("Total");
    TQueryDef q;
    q.AddFieldColumn(&table, 0);
    // The column under test is the second one in each row of the table, so c is 2 and column 1
    // stays free for the "unused first" case.
    const int c = calculated ? q.AddCalcColumn(&total) : q.AddFieldColumn(&table, 0);
    // Columns[0] is the column at position 1. A default-built TQueryColumn is what an unused
    // column looks like.
    if (prepare == QLatin1String("hide"))
        q.ToggleShow(c);
    else if (prepare == QLatin1String("group"))
        q.SetGroup(c);
    else if (prepare == QLatin1String("unused first"))
        q.Columns[0] = TQueryColumn();
    QTEST(GridRules::activation(q, c, row, agregateOnCalc), "action");
}

void TestQueryGrid::agregateMenuCodes_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("agregate");
    QTest::addRow("average") << "Average1" << "AVG";
    QTest::addRow("count distinct") << "CountDistinct1" << "DISTINCT COUNT";
    QTest::addRow("sum") << "Sum1" << "SUM";
    QTest::addRow("none clears") << "none1" << "";
    QTest::addRow("cancel keeps") << "cancel2" << "MAX";
}

void TestQueryGrid::agregateMenuCodes()
{
    QFETCH(QString, item);
    GridFixture f;
    f.add({ 2 });
    // Starts from an aggregate that none of the choosing rows asks for. Code 3 is MAX, as the
    // cancel row shows by expecting it unchanged.
    f.model.Query.SetAgregate(1, 3);
    f.activate(1, TQueryColumn::rowAgregate, item);
    QCOMPARE(f.menus, QStringList { "pmAgr" });
    QTEST(f.column(1).Agregate, "agregate");
}

void TestQueryGrid::groupToggleClearsItsCondition()
{
    GridFixture f;
    f.add({ 0, 1 });
    f.activate(1, TQueryColumn::rowGroup);
    f.activate(2, TQueryColumn::rowGroup);
    QCOMPARE(f.column(2).Group, QStringLiteral("GROUP(2)"));
    // The condition is set while column 1 is grouped, so the next activation has something to
    // clear.
    f.model.Query.SetGroupCondition(1, QStringLiteral("> 3"));
    f.activate(1, TQueryColumn::rowGroup);
    QCOMPARE(f.column(1).Group, QString());
    QCOMPARE(f.column(1).GroupCondition, QString());
    // Group numbers stay without gaps: when GROUP(1) goes, GROUP(2) becomes GROUP(1).
    QCOMPARE(f.column(2).Group, QStringLiteral("GROUP(1)"));
}

void TestQueryGrid::hidingASortedColumnRenumbersTheOthers()
{
    GridFixture f;
    f.add({ 0, 1, 2 });
    f.model.Query.SetSort(1, true);
    f.model.Query.SetSort(2, false);
    f.model.Query.SetSort(3, true);
    // Hiding column 2 takes its sort away, and column 3 moves up from number 3 to 2 while keeping
    // its direction.
    f.activate(2, TQueryColumn::rowShow);
    QCOMPARE(f.column(2).Show, QStringLiteral("Not Show"));
    QCOMPARE(f.sorts(), (QStringList { "ASC(1)", "", "ASC(2)" }));
}

// The mode is what the editor is told about the text: 1 for both the condition and the "or" row, 2
// for a group condition.
void TestQueryGrid::conditionCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ok");
    QTest::addRow("condition, OK") << int(TQueryColumn::rowCondition) << 1 << true;
    QTest::addRow("or, OK") << int(TQueryColumn::rowOrCondition) << 1 << true;
    QTest::addRow("group cond., OK") << int(TQueryColumn::rowGroupCondition) << 2 << true;
    QTest::addRow("condition, Cancel keeps the text") << int(TQueryColumn::rowCondition) << 1
                                                      << false;
}

void TestQueryGrid::conditionCells()
{
    QFETCH(int, row);
    QFETCH(bool, ok);
    GridFixture f;
    f.add({ 2 });
    // Without a group the group condition cell cannot be activated, and the editor would not be
    // called for that row.
    f.model.Query.SetGroup(1);
    f.column(1).setText(row, QStringLiteral("> 1"));
    QString given;
    // -1 is no mode in the table, so it would give away an editor that was not called.
    int givenMode = -1;
    f.grid.setConditionEditor([&](const QString &text, int mode) -> std::optional<QString> {
        given = text;
        givenMode = mode;
        // An empty optional stands for Cancel and must leave the old text. It is not the same as
        // an empty text.
        return ok ? std::optional<QString>(QStringLiteral("> 100")) : std::nullopt;
    });
    f.activate(1, row);
    QCOMPARE(given, QStringLiteral("> 1"));
    QTEST(givenMode, "mode");
    QCOMPARE(f.column(1).text(row), ok ? QStringLiteral("> 100") : QStringLiteral("> 1"));
}

void TestQueryGrid::rightClickSuppressesTheColumnUnderTheMouse()
{
    GridFixture f;
    f.add({ 0, 1, 2 });
    f.model.Query.SetSort(1, true);
    f.model.Query.SetSort(2, true);
    // The current cell is in column 1 and the click lands in column 3, so the test shows that the
    // column under the mouse goes and not the current one.
    f.grid.setCurrentCell(1, TQueryColumn::rowTable);
    f.pick = QStringLiteral("SuppressCurrentColumn1");
    const QModelIndex cell
        = f.grid.model()->index(TQueryGridModel::modelRow(TQueryColumn::rowSort), 2);
    // contextMenuAt() gets viewport coordinates, as visualRect() gives them.
    f.grid.contextMenuAt(f.grid.visualRect(cell).center());
    QCOMPARE(f.menus, QStringList { "pmgridrightclk" });
    QCOMPARE(f.model.Query.columnCount(), 2);
    QCOMPARE(f.column(2).Field, QStringLiteral("CustNo"));
    // The removed column had no sort, so the numbers of the other two stay as they were.
    QCOMPARE(f.sorts(), (QStringList { "ASC(1)", "ASC(2)" }));
}

void TestQueryGrid::rightClickOnTheCaptionsOpensNoMenu()
{
    GridFixture f;
    f.add({ 0 });
    // The captions are in the vertical header, outside the cells. The point is taken there and
    // mapped back into the grid's coordinates for the event.
    const QPoint overCaptions = f.grid.verticalHeader()->mapToGlobal(QPoint(10, 20));
    QContextMenuEvent event(QContextMenuEvent::Mouse,
        f.grid.mapFromGlobal(overCaptions), overCaptions);
    QCoreApplication::sendEvent(&f.grid, &event);
    QVERIFY(f.menus.isEmpty());
}

void TestQueryGrid::movedColumnKeepsItsNumbersAndMovesInTheSQL()
{
    GridFixture f;
    f.add({ 0, 1, 3 });
    f.model.Query.SetSort(3, true);
    f.model.Query.SetGroup(1);
    QHeaderView *header = f.grid.horizontalHeader();
    header->moveSection(2, 0); // Ship dragged before OrderNo
    // The move is carried over to the query and the header goes back to its plain order. If the
    // header kept the moved section as well, the columns would be shown shifted twice.
    QCOMPARE(header->visualIndex(0), 0); // the header shows the query's own order
    QStringList fields;
    for (const TQueryColumn &c : f.model.Query.Columns)
        fields << c.Field;
    QCOMPARE(fields, (QStringList { "Ship", "OrderNo", "CustNo" }));
    // The numbers travel with their columns: Ship brings its sort from position 3 to 1, and
    // OrderNo takes its group from 1 to 2.
    QCOMPARE(f.column(1).Sort, QStringLiteral("ASC(1)"));
    QCOMPARE(f.column(2).Group, QStringLiteral("GROUP(1)"));
    QCOMPARE(f.grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ship"));
    const TGeneratedSQL sql = GenerateSQL(f.model, f.model.Query, f.model.Options, f.prompt);
    // Moving the column changes the order of the SELECT list. GROUP BY and ORDER BY still name the
    // same fields.
    QCOMPARE(sql.lines,
        (QStringList { "SELECT T1.\"Ship\", T1.\"OrderNo\", T1.\"CustNo\" ", "FROM ORDERS T1 ",
            "GROUP BY T1.\"OrderNo\" ", "ORDER BY T1.\"Ship\"  ASC" }));
}

QTEST_MAIN(TestQueryGrid)
#include "tst_querygrid.moc"
