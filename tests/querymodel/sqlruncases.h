/*
 * Pairs query models with hand-written SQL that has to give the same rows over a small, fixed set
 * of data. addRows() registers the cases, each holding a function that fills a SqlSample;
 * statement() runs that function, generates the text and puts the answers in place of the
 * variables. The tables of schema() must exist before either statement is executed. The row counts
 * were chosen for exactly that data, so a changed or added row there means recounting the cases
 * below.
 */
#pragma once

// Small join fixture and the statements over it that generated SQL must match, row for row. The
// fixture creates its tables with unquoted names and quoted mixed-case fields, as the generated
// SQL names them, so that the same texts run on SQLite and on PostgreSQL (which folds unquoted
// names to lower case).

#include "sqlsample.h"

#include <QMetaType>
#include <QtTest>
#include <functional>

namespace SqlRunCases {

inline const QStringList &schema()
{
    // One entry per statement: adjacent literals without a comma join into one string. The tables
    // come before their rows, and no key constraints are declared, which is what lets the
    // unmatched rows in.
    static const QStringList statements {
        R"(CREATE TABLE CUSTOMER ("CustNo" INTEGER, "Company" VARCHAR(40), "City" VARCHAR(30), )"
        R"("Country" VARCHAR(30)))",
        R"(CREATE TABLE ORDERS ("OrderNo" INTEGER, "CustNo" INTEGER, "SaleDate" DATE, )"
        R"("AmountPaid" DOUBLE PRECISION, "ShipCity" VARCHAR(30)))",
        R"(CREATE TABLE ITEMS ("OrderNo" INTEGER, "ItemNo" INTEGER, "PartNo" INTEGER, )"
        R"("Qty" INTEGER, "Discount" INTEGER))",
        R"(CREATE TABLE PARTS ("PartNo" INTEGER, "Description" VARCHAR(40), )"
        R"("ListPrice" DOUBLE PRECISION))",
        // Cayman Divers has no order, order 1006 no known customer, orders 999, 1005 and 1006 no
        // item, item 1003/2 no known part, part 903 no item.
        "INSERT INTO CUSTOMER VALUES (1, 'Kauai Dive Shoppe', 'Kapaa Kauai', 'US'), "
        "(2, 'Unisco', 'Freeport', 'Bahamas'), (3, 'Sight Diver', 'Kato Paphos', 'Cyprus'), "
        "(4, 'Cayman Divers', 'Grand Cayman', 'British West Indies'), "
        "(5, 'Tom Sawyer Diving', 'L''Aquila', 'Italy')",
        "INSERT INTO ORDERS VALUES (999, 2, '2023-12-20', 40, 'Freeport'), "
        "(1001, 1, '2024-01-05', 500, 'Kapaa Kauai'), (1002, 1, '2024-02-10', 800, 'Honolulu'), "
        "(1003, 2, '2024-02-11', 1500, 'Freeport'), (1004, 3, '2024-03-01', 250, 'Kato Paphos'), "
        "(1005, 5, '2024-03-15', 90, 'L''Aquila'), (1006, 9, '2024-04-01', 60, 'Nowhere')",
        "INSERT INTO ITEMS VALUES (1001, 1, 900, 2, 0), (1001, 2, 901, 1, 10), "
        "(1002, 1, 902, 5, 0), (1003, 1, 900, 1, 5), (1003, 2, 999, 3, 0), (1004, 1, 901, 4, 0)",
        "INSERT INTO PARTS VALUES (900, 'Dive kayak', 120), "
        "(901, 'Underwater diver vehicle', 300), (902, 'Regulator', 75), (903, 'Fins', 20)",
    };
    return statements;
}

// One comparison: build sets up the model for the generated text, handSql is the reference to hold
// it against.
struct RunCase
{
    std::function<void(SqlSample &)> build;
    QString handSql;
    // Rows that handSql gives over schema(); 0 is a valid expectation, as in the last case.
    int rows = 0;
    // Set for just those cases whose handSql has an ORDER BY.
    bool ordered = false;
    QStringList answers; // values typed for the variables
};

inline RunCase runCase(std::function<void(SqlSample &)> build, const QString &handSql, int rows,
    bool ordered = false, const QStringList &answers = {})
{
    return { std::move(build), handSql, rows, ordered, answers };
}

// The generated statement of a case built on options, its variables replaced by the case's
// answers (the caller checks that each was asked for, in s.prompt).
inline QStringList statement(const RunCase &c, SqlSample &s, const TSQLOptions &options)
{
    // The options go in before build, because some builds change them, for instance INNERinWhere;
    // the other way round those changes would be lost. The sample should be new, since build
    // appends to whatever it already holds.
    s.options = options;
    c.build(s);
    for (const QString &answer : c.answers)
        s.prompt.inputs.enqueue(answer);
    // Uses s.options rather than the parameter, so that substitution sees the same options as the
    // generator, including what build changed. The answers must be queued by now.
    return SubstituteVariables(s.generate().lines, s.options, s.prompt);
}

} // namespace SqlRunCases

// Needed for RunCase to travel as test data through QTest::addColumn. The macro belongs at global
// scope, after the complete type and before its first use, which is why the namespace is closed
// and reopened around it.
Q_DECLARE_METATYPE(SqlRunCases::RunCase)

namespace SqlRunCases {

// The rows of a _data function: one column "c" of RunCase.
inline void addRows()
{
    QTest::addColumn<RunCase>("c");

    // The number in Sort is the precedence, so company comes before order number. The join drops
    // order 1006 and the condition drops 999, which leaves 1001 to 1005.
    QTest::addRow("inner join in WHERE, condition and sort") << runCase(
        [](SqlSample &s) {
            s.addSampleTables(2);
            s.join("T1.CustNo", "T2.CustNo");
            s.column("T1.Company").Sort = "ASC(1)";
            // This reference points into the column list, so it must not be used after another
            // column is added.
            TQueryColumn &order = s.column("T2.OrderNo");
            order.Condition = "> 1000";
            order.Sort = "ASC(2)";
        },
        R"(SELECT c."Company", o."OrderNo" FROM CUSTOMER c JOIN ORDERS o )"
        R"(ON c."CustNo" = o."CustNo" WHERE o."OrderNo" > 1000 ORDER BY c."Company", o."OrderNo")",
        5, true);
    // The sums are 1300, 1540, 250 and 90, and NULL for the customer without orders. Only the
    // first three pass "> 100"; the test has to come after grouping, as single orders would give
    // other sums.
    QTest::addRow("left outer join grouped, aggregate in HAVING") << runCase(
        [](SqlSample &s) {
            s.addSampleTables(2);
            s.join("T1.CustNo", "T2.CustNo", 1);
            s.column("T1.Company").Group = "GROUP(1)";
            TQueryColumn &paid = s.column("T2.AmountPaid");
            paid.Agregate = "SUM";
            paid.FieldName = "Paid";
            paid.GroupCondition = "> 100";
            s.options.AsOperator = "AS";
        },
        R"(SELECT c."Company", SUM(o."AmountPaid") FROM CUSTOMER c LEFT JOIN ORDERS o )"
        R"(ON c."CustNo" = o."CustNo" GROUP BY c."Company" HAVING SUM(o."AmountPaid") > 100)",
        3);
    // Hiding T1 takes its inner join out as well, so order 1006 with its unknown customer stays.
    // Six item rows plus orders 999, 1005 and 1006 without items make 9.
    QTest::addRow("two outer joins chained") << runCase(
        [](SqlSample &s) {
            s.addSampleTables(4);
            s.tableOf("T1")->Visible = false;
            s.join("T1.CustNo", "T2.CustNo");
            s.join("T2.OrderNo", "T3.OrderNo", 1);
            s.join("T3.PartNo", "T4.PartNo", 1);
            s.column("T2.OrderNo");
            s.column("T3.ItemNo");
            s.column("T4.Description");
        },
        R"(SELECT o."OrderNo", i."ItemNo", p."Description" FROM ORDERS o )"
        R"(LEFT JOIN ITEMS i ON o."OrderNo" = i."OrderNo" )"
        R"(LEFT JOIN PARTS p ON i."PartNo" = p."PartNo")",
        9);
    // T2 is already the optional side of the first join when the second makes it optional to T3
    // too. The reference therefore nests the first join in parentheses, and each of the six items
    // is kept.
    QTest::addRow("outer join onto a table already written on its right") << runCase(
        [](SqlSample &s) {
            s.addSampleTables(3);
            s.join("T1.CustNo", "T2.CustNo", 1);
            s.join("T3.OrderNo", "T2.OrderNo", 1); // every item, with its order if any
            s.column("T1.Company");
            s.column("T2.OrderNo");
            s.column("T3.ItemNo");
        },
        R"(SELECT c."Company", o."OrderNo", i."ItemNo" FROM ITEMS i LEFT JOIN )"
        R"((CUSTOMER c LEFT JOIN ORDERS o ON c."CustNo" = o."CustNo") )"
        R"(ON i."OrderNo" = o."OrderNo")",
        6);
    // Both joins link the same two tables and must end up in one ON clause. Order 1002 fails on
    // the city, Honolulu against Kapaa Kauai, and Cayman Divers has no order but keeps its row: 5
    // matches and 1 unmatched customer.
    QTest::addRow("outer join on two fields") << runCase(
        [](SqlSample &s) {
            s.addSampleTables(2);
            s.join("T1.CustNo", "T2.CustNo", 1);
            s.join("T1.City", "T2.ShipCity", 1);
            s.column("T1.Company");
            s.column("T2.OrderNo");
        },
        R"(SELECT c."Company", o."OrderNo" FROM CUSTOMER c LEFT JOIN ORDERS o )"
        R"(ON c."CustNo" = o."CustNo" AND c."City" = o."ShipCity")",
        6);
    // The order of the joins matters here: the first two form separate groups, T1 with T2 and T3
    // with T4, and the third then links them. Listed in chain order they would no longer test
    // this.
    QTest::addRow("join connecting two FROM items") << runCase(
        [](SqlSample &s) {
            s.addSampleTables(4);
            s.join("T1.CustNo", "T2.CustNo");
            s.join("T3.PartNo", "T4.PartNo", 1);
            s.join("T2.OrderNo", "T3.OrderNo");
            s.options.INNERinWhere = false;
            s.column("T1.Company");
            s.column("T3.ItemNo");
            s.column("T4.Description");
        },
        R"(SELECT c."Company", i."ItemNo", p."Description" FROM CUSTOMER c )"
        R"(JOIN ORDERS o ON c."CustNo" = o."CustNo" JOIN ITEMS i ON o."OrderNo" = i."OrderNo" )"
        R"(LEFT JOIN PARTS p ON i."PartNo" = p."PartNo")",
        6);
    // Six orders have a known customer. Their six items, plus one empty row each for orders 999
    // and 1005, make 8; the inner join must still remove order 1006.
    QTest::addRow("inner join in WHERE beside an outer join") << runCase(
        [](SqlSample &s) {
            s.addSampleTables(3);
            s.join("T1.CustNo", "T2.CustNo");
            s.join("T2.OrderNo", "T3.OrderNo", 1);
            s.column("T1.Company");
            s.column("T2.OrderNo");
            s.column("T3.ItemNo");
        },
        R"(SELECT c."Company", o."OrderNo", i."ItemNo" FROM CUSTOMER c JOIN ORDERS o )"
        R"(ON c."CustNo" = o."CustNo" LEFT JOIN ITEMS i ON o."OrderNo" = i."OrderNo")",
        8);
    // The reference builds the full join from two parts: 7 rows from the left join and order 1006
    // from the second SELECT. NOT IN works there because no CustNo in CUSTOMER is NULL; a single
    // NULL would make it reject every row.
    QTest::addRow("full outer join") << runCase(
        [](SqlSample &s) {
            s.addSampleTables(2);
            s.join("T1.CustNo", "T2.CustNo", 3);
            s.column("T1.Company");
            s.column("T2.OrderNo");
        },
        R"(SELECT c."Company", o."OrderNo" FROM CUSTOMER c LEFT JOIN ORDERS o )"
        R"(ON c."CustNo" = o."CustNo" UNION ALL SELECT NULL, o."OrderNo" FROM ORDERS o )"
        R"(WHERE o."CustNo" NOT IN (SELECT "CustNo" FROM CUSTOMER))",
        8);
    // A sort by position must count shown columns only: Value is third in the output although it
    // is the fourth column of the query. The values 1200, 375, 300, 240 and 120 have no ties, so
    // the order is definite.
    QTest::addRow("calculated column sorted after a hidden column") << runCase(
        [](SqlSample &s) {
            s.addSampleTable(3);
            s.addSampleTable(4);
            s.join("T3.PartNo", "T4.PartNo");
            s.userField("Value", R"(T3."Qty" * T4."ListPrice")");
            s.column("T3.Qty").Show = "Not Show";
            s.column("T3.OrderNo");
            s.column("T3.ItemNo");
            s.calcColumn("Value").Sort = "DESC(1)";
        },
        R"(SELECT i."OrderNo", i."ItemNo", i."Qty" * p."ListPrice" FROM ITEMS i JOIN PARTS p )"
        R"(ON i."PartNo" = p."PartNo" ORDER BY 3 DESC)",
        5, true);
    // Same values as in the case before, but the column is not in the output, so there is no
    // position to sort by and the formula itself has to appear in ORDER BY.
    QTest::addRow("hidden calculated column sorted by its formula") << runCase(
        [](SqlSample &s) {
            s.addSampleTable(3);
            s.addSampleTable(4);
            s.join("T3.PartNo", "T4.PartNo");
            s.userField("Value", R"(T3."Qty" * T4."ListPrice")");
            s.column("T3.OrderNo");
            s.column("T3.ItemNo");
            TQueryColumn &value = s.calcColumn("Value");
            value.Show = "Not Show";
            value.Sort = "DESC(1)";
        },
        R"(SELECT i."OrderNo", i."ItemNo" FROM ITEMS i JOIN PARTS p ON i."PartNo" = p."PartNo" )"
        R"(ORDER BY i."Qty" * p."ListPrice" DESC)",
        5, true);
    // No FieldName is set, so the sort cannot rely on a given alias. Customer 9 counts as a group
    // too, since CUSTOMER is not joined: 1540, 1300, 250, 90, 60.
    QTest::addRow("aggregated column sorted without alias") << runCase(
        [](SqlSample &s) {
            s.addSampleTable(2);
            s.column("T2.CustNo").Group = "GROUP(1)";
            TQueryColumn &paid = s.column("T2.AmountPaid");
            paid.Agregate = "SUM";
            paid.Sort = "DESC(1)";
        },
        R"(SELECT "CustNo", SUM("AmountPaid") FROM ORDERS GROUP BY "CustNo" ORDER BY 2 DESC)", 5,
        true);
    // Net comes to 200, 90, 500, 95, 300 and 400, of which three exceed 250. The parentheses of
    // the formula must survive: without them 2 * 100 - 0 still gives 200, but 1 * 100 - 10 only
    // happens to agree.
    QTest::addRow("condition on a calculated column") << runCase(
        [](SqlSample &s) {
            s.addSampleTable(3);
            s.userField("Net", R"(T3."Qty" * (100 - T3."Discount"))");
            s.column("T3.OrderNo");
            s.column("T3.ItemNo");
            s.calcColumn("Net").Condition = "> 250";
        },
        R"(SELECT "OrderNo", "ItemNo", "Qty" * (100 - "Discount") FROM ITEMS )"
        R"(WHERE "Qty" * (100 - "Discount") > 250)",
        3);
    // A hyphen, a leading digit and a dollar sign, which also starts a variable such as $Town. The
    // sort column carries one of these aliases too.
    QTest::addRow("aliases outside plain names") << runCase(
        [](SqlSample &s) {
            s.addSampleTable(1);
            TQueryColumn &company = s.column("T1.Company");
            company.FieldName = "Firm-Name";
            company.Sort = "ASC(1)";
            s.column("T1.City").FieldName = "1st_city";
            s.column("T1.CustNo").FieldName = "No$";
        },
        R"(SELECT "Company", "City", "CustNo" FROM CUSTOMER ORDER BY "Company")", 5, true);
    // The typed quote must be doubled inside the literal; the one match is Tom Sawyer Diving.
    QTest::addRow("variable value holding the string quote") << runCase(
        [](SqlSample &s) {
            s.addSampleTable(1);
            s.column("T1.Company");
            s.column("T1.City").Condition = "= $Town";
        },
        R"(SELECT "Company", "City" FROM CUSTOMER WHERE "City" = 'L''Aquila')", 1, false,
        { "L'Aquila" });
    // The whole answer has to stay one string value, which no city equals. Were its quotes copied
    // as typed, the condition would read "City" = 'x' OR '1'='1' and return all five customers.
    QTest::addRow("variable value trying to widen the condition") << runCase(
        [](SqlSample &s) {
            s.addSampleTable(1);
            s.column("T1.Company");
            s.column("T1.City").Condition = "= $Town";
        },
        R"(SELECT "Company", "City" FROM CUSTOMER WHERE "City" = 'x'' OR ''1''=''1')", 0, false,
        { "x' OR '1'='1" });
}

} // namespace SqlRunCases
