/*
 * Builds small query models with SqlSample and compares the generated SQL line by line, blanks
 * included. Most tests are tables of rows: a slot ending in _data supplies texts, and its partner
 * turns them into tables, joins, columns and options before generating. Messages collected by the
 * scripted prompt are checked after generation, since that is when they arise. The last tests
 * cover SubstituteVariables, a separate step that replaces $names in finished lines with answers
 * queued beforehand.
 */
#include "querymodel/modelrules.h"
#include "sqlsample.h"

#include <QtTest>

namespace {

// Fills a sample's query from compact column texts: "T1.Company|sort=ASC(1)|name=Firm",
// "*Label|agg=MAX" (a calculated column), "" (an unused column), "@where=..." and "@having=..."
// (the global texts). Keys: show=0, sort, group, agg, name, cond, or, having.
void addColumns(SqlSample &s, const QStringList &columns)
{
    for (const QString &column : columns) {
        // The bar separates the parts, so no condition or global text given this way may contain
        // one. The formula with || is therefore set through userField instead.
        const QStringList parts = column.split(u'|');
        const QString head = parts.first();
        // mid(7) cuts off the seven characters of @where=, and the mid(8) below those of @having=.
        // These texts belong to the query, so no column is added.
        if (head.startsWith(QLatin1String("@where="))) {
            s.model.Query.GlobalWhere = head.mid(7);
            continue;
        }
        if (head.startsWith(QLatin1String("@having="))) {
            s.model.Query.GlobalHaving = head.mid(8);
            continue;
        }
        if (head.isEmpty()) {
            s.model.Query.Columns.append(TQueryColumn());
            continue;
        }
        // The reference is used within this pass only, before the next column is added, so it does
        // not matter whether adding one moves the others.
        TQueryColumn &c = head.startsWith(u'*') ? s.calcColumn(head.mid(1)) : s.column(head);
        // Parts after the first are key and value. A misspelt key ends the run through qFatal, so
        // a row cannot pass with a setting silently ignored.
        for (const QString &part : parts.mid(1)) {
            const QString key = part.section(u'=', 0, 0);
            // Takes everything after the first equals sign, later ones included. From "cond==
            // 'Paris'" the key is cond and the value is "= 'Paris'".
            const QString value = part.section(u'=', 1);
            // The value is not looked at: a bare "show" hides the column just as "show=0" does.
            if (key == QLatin1String("show"))
                c.Show = QStringLiteral("Not Show");
            else if (key == QLatin1String("sort"))
                c.Sort = value;
            else if (key == QLatin1String("group"))
                c.Group = value;
            else if (key == QLatin1String("agg"))
                c.Agregate = value;
            else if (key == QLatin1String("name"))
                c.FieldName = value;
            else if (key == QLatin1String("cond"))
                c.Condition = value;
            else if (key == QLatin1String("or"))
                c.OrCondition = value;
            else if (key == QLatin1String("having"))
                c.GroupCondition = value;
            else
                qFatal("unknown column key %s", qPrintable(key));
        }
    }
}

// Ends with "Column " so that a test can append the field it expects to be named.
const QString kOrWithoutFirst = QStringLiteral("\"OR\" condition without a first part !\nColumn ");
const QString kLeftOut
    = QStringLiteral("One or more column refers to nothing in the model, it is left out !\n");

} // namespace

// Each test builds its own SqlSample or prompt, so no model, option or message passes from one row
// to the next.
class TstSqlGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void innerJoinInWhere();
    void leftOuterJoinGrouped();
    void innerJoinChainInFrom();
    void singleTable_data();
    void singleTable();
    void tableExpressions_data();
    void tableExpressions();
    void invisibleTables_data();
    void invisibleTables();
    void fromItems_data();
    void fromItems();
    void groupAndHaving_data();
    void groupAndHaving();
    void joinsWithConditions();
    void stops_data();
    void stops();
    void sizeLimit();
    void substituteVariables_data();
    void substituteVariables();
    void variablesWithoutAlphaQuote_data();
    void variablesWithoutAlphaQuote();
};

void TstSqlGenerator::innerJoinInWhere()
{
    SqlSample s;
    s.addSampleTables(2);
    // Without a third argument the join is an inner one, and with the default options it becomes a
    // condition in WHERE instead of part of FROM.
    s.join("T1.CustNo", "T2.CustNo");
    s.column("T1.Company").Sort = "ASC(1)";
    s.column("T2.OrderNo").Condition = "> 1000";

    const TGeneratedSQL sql = s.generate();
    // Blanks at line ends are part of the result. The join comes before the column condition, the
    // WHERE text breaks after the join's AND, and a field in ORDER BY is followed by two blanks.
    const QStringList expected {
        R"(SELECT T1."Company", T2."OrderNo" )",
        R"(FROM CUSTOMER T1 , ORDERS T2 )",
        R"(WHERE ( (T1."CustNo" = T2."CustNo") AND)",
        R"((T2."OrderNo" > 1000) ) )",
        R"(ORDER BY T1."Company"  ASC)",
    };
    QCOMPARE(sql.lines, expected);
    QCOMPARE(sql.alias, QStringLiteral("DBDEMOS"));
    // texts() has to be empty: a plain statement like this one must not raise any message.
    QCOMPARE(s.prompt.texts(), QStringList());
}

void TstSqlGenerator::leftOuterJoinGrouped()
{
    SqlSample s;
    s.addSampleTables(2);
    // Kind 1 is a left outer join. It cannot be expressed as a WHERE condition, so it stands in
    // FROM although inner joins go to WHERE by default.
    s.join("T1.CustNo", "T2.CustNo", 1);
    s.column("T1.Company").Group = "GROUP(1)";
    TQueryColumn &paid = s.column("T2.AmountPaid");
    paid.Agregate = "SUM";
    paid.FieldName = "Paid";
    // No blanks are given around AS; the generator adds one on each side, as the expected "AS
    // Paid" shows.
    s.options.AsOperator = "AS";

    const QStringList expected {
        R"(SELECT T1."Company", SUM(T2."AmountPaid") AS Paid )",
        R"(FROM CUSTOMER T1 LEFT OUTER JOIN ORDERS T2 ON (T1."CustNo" = T2."CustNo") )",
        R"(GROUP BY T1."Company" )",
    };
    QCOMPARE(s.lines(), expected);
}

void TstSqlGenerator::innerJoinChainInFrom()
{
    SqlSample s;
    s.addSampleTables(3);
    s.join("T1.CustNo", "T2.CustNo");
    s.join("T2.OrderNo", "T3.OrderNo");
    s.column("T1.Company");
    // Moves inner joins into FROM. The second join shares T2 with the first, so ITEMS is added to
    // the same chain instead of starting a new item, and no WHERE line is left.
    s.options.INNERinWhere = false;

    const QStringList expected {
        R"(SELECT T1."Company" )",
        R"(FROM CUSTOMER T1 INNER JOIN ORDERS T2 ON (T1."CustNo" = T2."CustNo") INNER JOIN ITEMS T3 ON (T2."OrderNo" = T3."OrderNo") )",
    };
    QCOMPARE(s.lines(), expected);
}

// One table CUSTOMER T1 and the calculated field Label; the columns are described by addColumns.
void TstSqlGenerator::singleTable_data()
{
    // The columns are texts for addColumns, then flags separated by commas, the lines expected and
    // the messages expected.
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");
    const QString from = QStringLiteral("FROM CUSTOMER T1 ");
    // The formula without outer parentheses. The expected lines add them where the generator does,
    // which differs between a plain and an aggregated column.
    const QString label = QStringLiteral(R"(T1."Company" || T1."City")");

    // Select list.
    QTest::addRow("alias with the default AsOperator has three blanks")
        << QStringList { "T1.Company|name=Name" } << ""
        << QStringList { R"(SELECT T1."Company"   Name )", from } << QStringList();
    // The operator is replaced by one blank and gets a blank on either side, hence three between
    // field and alias.
    QTest::addRow("empty AsOperator stands for a blank")
        << QStringList { "T1.Company|name=Name" }
        << "as=" << QStringList { R"(SELECT T1."Company"   Name )", from } << QStringList();
    QTest::addRow("AsOperator AS")
        << QStringList { "T1.Company|name=Name" } << "as=AS"
        << QStringList { R"(SELECT T1."Company" AS Name )", from } << QStringList();
    // Comparing the name with the bare field name suppresses the alias. The same rule decides
    // further down whether GROUP BY can use the name.
    QTest::addRow("alias equal to its field is not written")
        << QStringList { "T1.Company|name=Company" } << ""
        << QStringList { R"(SELECT T1."Company" )", from } << QStringList();
    // Three reasons to quote an alias: a hyphen, a digit in first place and a dollar sign.
    QTest::addRow("aliases outside plain names are quoted")
        << QStringList { "T1.Company|name=Paid-USD", "T1.City|name=1st_name",
               "T1.Country|name=Price$" }
        << ""
        << QStringList { R"(SELECT T1."Company"   "Paid-USD", T1."City"   "1st_name", T1."Country"   "Price$" )",
               from }
        << QStringList();
    // An underscore may come first and a digit may come later, so _name2 counts as a plain name.
    QTest::addRow("plain alias stays bare")
        << QStringList { "T1.Company|name=_name2" } << ""
        << QStringList { R"(SELECT T1."Company"   _name2 )", from } << QStringList();
    // DISTINCT COUNT is not written as it stands: DISTINCT moves inside the parentheses. Other
    // aggregates are put in front of the field unchanged.
    QTest::addRow("aggregates")
        << QStringList { "T1.Company|agg=DISTINCT COUNT", "T1.City|agg=MAX" } << ""
        << QStringList { R"(SELECT COUNT(DISTINCT T1."Company"), MAX(T1."City") )", from }
        << QStringList();
    QTest::addRow("distinct mode")
        << QStringList { "T1.Company" } << "distinct"
        << QStringList { R"(SELECT DISTINCT T1."Company" )", from } << QStringList();
    QTest::addRow("fresh query selects all")
        << QStringList { "" } << "" << QStringList { "SELECT * ", from } << QStringList();
    // The column exists but is hidden, which leaves an empty select list; the star takes its place
    // so that the statement stays valid.
    QTest::addRow("no shown column selects all")
        << QStringList { "T1.Company|show=0" } << "" << QStringList { "SELECT * ", from }
        << QStringList();
    // The formula is put in parentheses and always needs an alias here, because an expression has
    // no field name of its own.
    QTest::addRow("calculated column carries its name")
        << QStringList { "*Label" } << "" << QStringList { "SELECT (" + label + ")   Label ", from }
        << QStringList();
    // Inside an aggregate the call's own parentheses are enough, so the formula gets no second
    // pair.
    QTest::addRow("calculated column aggregated")
        << QStringList { "*Label|agg=MAX", "*Label|agg=DISTINCT COUNT" } << "as=AS"
        << QStringList { "SELECT MAX(" + label + ") AS Label, COUNT(DISTINCT " + label
                   + ") AS Label ",
               from }
        << QStringList();

    // WHERE.
    QTest::addRow("condition") << QStringList { "T1.City|cond== 'Paris'" } << ""
                               << QStringList { R"(SELECT T1."City" )", from,
                                      R"(WHERE ( (T1."City" = 'Paris') ) )" }
                               << QStringList();
    // Hiding a column removes it from the select list but not from WHERE: the Country condition
    // still applies.
    QTest::addRow("two conditions")
        << QStringList { "T1.City|cond== 'Paris'", "T1.Country|show=0|cond== 'FR'" } << ""
        << QStringList { R"(SELECT T1."City" )", from,
               R"(WHERE ( (T1."City" = 'Paris') AND (T1."Country" = 'FR') ) )" }
        << QStringList();
    // The two alternatives share an extra pair of parentheses. Without it, an AND with a further
    // condition would bind more tightly than the OR.
    QTest::addRow("or condition")
        << QStringList { "T1.City|cond== 'Paris'|or== 'Lyon'" } << ""
        << QStringList { R"(SELECT T1."City" )", from,
               R"(WHERE ( ((T1."City" = 'Paris') OR (T1."City" = 'Lyon')) ) )" }
        << QStringList();
    // The second alternative alone is not promoted to a condition. The statement is still
    // produced, without WHERE, and the prompt names the column.
    QTest::addRow("or without condition is reported and ignored")
        << QStringList { "T1.City|or== 'Lyon'" } << ""
        << QStringList { R"(SELECT T1."City" )", from } << QStringList { kOrWithoutFirst + "City" };
    QTest::addRow("global where") << QStringList { R"(@where=T1."Country" = 'FR')" } << ""
                                  << QStringList { "SELECT * ", from,
                                         R"(WHERE ( (T1."Country" = 'FR') ) )" }
                                  << QStringList();
    // The global text comes before column conditions, whatever the order of the columns.
    QTest::addRow("global where and condition")
        << QStringList { R"(@where=T1."Country" = 'FR')", "T1.City|cond== 'Paris'" } << ""
        << QStringList { R"(SELECT T1."City" )", from,
               R"(WHERE ( (T1."Country" = 'FR') AND (T1."City" = 'Paris') ) )" }
        << QStringList();
    // Generating leaves $Town alone; replacing it is the work of SubstituteVariables, tested
    // separately below.
    QTest::addRow("variable shown unchanged")
        << QStringList { "T1.City|cond== $Town" } << ""
        << QStringList { R"(SELECT T1."City" )", from, R"(WHERE ( (T1."City" = $Town) ) )" }
        << QStringList();
    // WHERE cannot use the alias Label, as standard SQL does not know select aliases there. The
    // formula is repeated in parentheses, so that LIKE and IS NULL apply to the whole of it.
    QTest::addRow("condition on a calculated column uses its formula")
        << QStringList { "*Label|cond=LIKE 'K%'|or=IS NULL" } << ""
        << QStringList { "SELECT (" + label + ")   Label ", from,
               "WHERE ( (((" + label + ") LIKE 'K%') OR ((" + label + ") IS NULL)) ) " }
        << QStringList();

    // GROUP BY and HAVING.
    QTest::addRow("group number without a column writes no separator")
        << QStringList { "T1.Company|group=GROUP(1)", "T1.City|group=GROUP(x)" } << ""
        << QStringList { R"(SELECT T1."Company", T1."City" )", from, R"(GROUP BY T1."Company" )" }
        << QStringList();
    // The number in GROUP(n) sets the order, not the position of the column: City has 1 and goes
    // before Company with 2. The select list keeps the column order.
    QTest::addRow("group items in number order")
        << QStringList { "T1.Company|group=GROUP(2)", "T1.City|group=GROUP(1)" } << ""
        << QStringList { R"(SELECT T1."Company", T1."City" )", from,
               R"(GROUP BY T1."City" , T1."Company" )" }
        << QStringList();
    // The flag loggroup switches on AllowLogFldNameGroup, which lets the alias Firm replace the
    // field.
    QTest::addRow("group by logical name")
        << QStringList { "T1.Company|group=GROUP(1)|name=Firm" } << "loggroup"
        << QStringList { R"(SELECT T1."Company"   Firm )", from, "GROUP BY Firm " }
        << QStringList();
    // The name is quoted by the same rule as in the select list, so both places spell it alike.
    QTest::addRow("group by quoted logical name")
        << QStringList { "T1.Company|group=GROUP(1)|name=Firm-Name" } << "loggroup"
        << QStringList { R"(SELECT T1."Company"   "Firm-Name" )", from, R"(GROUP BY "Firm-Name" )" }
        << QStringList();
    // The select list gives the column no alias to group by: its field is named instead.
    QTest::addRow("logical name equal to the field groups by the field")
        << QStringList { "T1.Company|group=GROUP(1)|name=Company" } << "loggroup"
        << QStringList { R"(SELECT T1."Company" )", from, R"(GROUP BY T1."Company" )" }
        << QStringList();
    // Even with the option on, the alias can be used only if the select list contains it. A hidden
    // column has none there, so its field is written.
    QTest::addRow("logical name of a column not shown groups by the field")
        << QStringList { "T1.City", "T1.Company|group=GROUP(1)|name=Firm|show" } << "loggroup"
        << QStringList { R"(SELECT T1."City" )", from, R"(GROUP BY T1."Company" )" }
        << QStringList();
    QTest::addRow("logical name ignored without the option")
        << QStringList { "T1.Company|group=GROUP(1)|name=Firm" } << ""
        << QStringList { R"(SELECT T1."Company"   Firm )", from, R"(GROUP BY T1."Company" )" }
        << QStringList();
    // No option is needed for a calculated column: it has no field to fall back on, so its name is
    // used.
    QTest::addRow("calculated column grouped by its name")
        << QStringList { "*Label|group=GROUP(1)" } << ""
        << QStringList { "SELECT (" + label + ")   Label ", from, "GROUP BY Label " }
        << QStringList();
    // The global text gets the same double parentheses as in WHERE and follows the GROUP BY line.
    QTest::addRow("global having with a group")
        << QStringList { "T1.Country|group=GROUP(1)", "@having=COUNT(*) > 2" } << ""
        << QStringList { R"(SELECT T1."Country" )", from, R"(GROUP BY T1."Country" )",
               "HAVING ( (COUNT(*) > 2) ) " }
        << QStringList();
    QTest::addRow("global having without a group is dropped")
        << QStringList { "T1.Country", "@having=COUNT(*) > 2" } << ""
        << QStringList { R"(SELECT T1."Country" )", from } << QStringList();
    // The raw string ends at the first )" and so stops after "MAX("; the closing parenthesis comes
    // with the next literal. The HAVING line repeats the aggregate over the formula instead of
    // using the alias.
    QTest::addRow("group condition on a calculated column uses its formula")
        << QStringList { "T1.Country|group=GROUP(1)", "*Label|agg=MAX|having=> 'K'" } << ""
        << QStringList { R"(SELECT T1."Country", MAX()" + label + ")   Label ", from,
               R"(GROUP BY T1."Country" )", "HAVING ( (MAX(" + label + ") > 'K') ) " }
        << QStringList();

    // ORDER BY.
    QTest::addRow("calculated column at position 3")
        << QStringList { "T1.Company", "T1.City", "*Label|sort=ASC(1)" } << ""
        << QStringList { R"(SELECT T1."Company", T1."City", ()" + label + ")   Label ", from,
               "ORDER BY 3 ASC" }
        << QStringList();
    // The position counts selected columns only. The unused and the hidden column are passed over,
    // City is 1 and Label is 2, so counting the query's columns would wrongly give 4.
    QTest::addRow("calculated column numbered among selected columns")
        << QStringList { "", "T1.Company|show=0", "T1.City", "*Label|sort=ASC(1)" } << ""
        << QStringList { R"(SELECT T1."City", ()" + label + ")   Label ", from, "ORDER BY 2 ASC" }
        << QStringList();
    // The flag nocalcnum clears CALCFIELDNUMINORDER, and the alias is written in place of the
    // position.
    QTest::addRow("calculated column by name")
        << QStringList { "T1.City", "*Label|sort=DESC(1)" } << "nocalcnum"
        << QStringList { R"(SELECT T1."City", ()" + label + ")   Label ", from,
               "ORDER BY Label DESC" }
        << QStringList();
    // A hidden calculated column has neither a position nor an alias in the select list, so the
    // formula itself is the one thing left to sort by.
    QTest::addRow("hidden calculated column sorted by its formula")
        << QStringList { "*Label|show=0|sort=DESC(1)", "T1.City" } << ""
        << QStringList { R"(SELECT T1."City" )", from, "ORDER BY (" + label + ")  DESC" }
        << QStringList();
    // An alias is followed by one blank before ASC, while a field or an expression gets two. The
    // expected texts depend on this difference.
    QTest::addRow("alias") << QStringList { "T1.Company|name=Firm|sort=ASC(1)" } << ""
                           << QStringList { R"(SELECT T1."Company"   Firm )", from,
                                  "ORDER BY Firm ASC" }
                           << QStringList();
    QTest::addRow("quoted alias") << QStringList { "T1.Company|name=Firm-Name|sort=ASC(1)" } << ""
                                  << QStringList { R"(SELECT T1."Company"   "Firm-Name" )", from,
                                         R"(ORDER BY "Firm-Name" ASC)" }
                                  << QStringList();
    // Firm never reaches the select list because the column is hidden, so ordering by it would
    // name something unknown.
    QTest::addRow("hidden column with an alias sorted by its field")
        << QStringList { "T1.Company|show=0|name=Firm|sort=ASC(1)", "T1.City" } << ""
        << QStringList { R"(SELECT T1."City" )", from, R"(ORDER BY T1."Company"  ASC)" }
        << QStringList();
    // Without an alias the whole aggregate is repeated; sorting by the bare field would refer to a
    // column that is not grouped.
    QTest::addRow("aggregated column without alias")
        << QStringList { "T1.Country|group=GROUP(1)", "T1.City|agg=MAX|sort=DESC(1)" } << ""
        << QStringList { R"(SELECT T1."Country", MAX(T1."City") )", from,
               R"(GROUP BY T1."Country" )", R"(ORDER BY MAX(T1."City")  DESC)" }
        << QStringList();
    // DESC(x) contains no number, so City is not sorted at all, and no comma may be left behind
    // where it would have stood.
    QTest::addRow("sort number without a column writes no separator")
        << QStringList { "T1.Company|sort=ASC(1)", "T1.City|sort=DESC(x)" } << ""
        << QStringList { R"(SELECT T1."Company", T1."City" )", from,
               R"(ORDER BY T1."Company"  ASC)" }
        << QStringList();
    // Here too the number decides: City with 1 precedes Company with 2. The separator is a comma
    // and one blank, unlike GROUP BY, which has a blank on both sides.
    QTest::addRow("sort items in number order")
        << QStringList { "T1.Company|sort=DESC(2)", "T1.City|sort=ASC(1)" } << ""
        << QStringList { R"(SELECT T1."Company", T1."City" )", from,
               R"(ORDER BY T1."City"  ASC, T1."Company"  DESC)" }
        << QStringList();

    // Columns a query file left without their table or calculated field.
    QTest::addRow("columns referring to nothing are left out and reported once")
        << QStringList { "T9.Company|cond== 1|sort=ASC(1)|group=GROUP(1)|having=> 0", "T1.City",
               "*Missing|sort=ASC(2)" }
        << "" << QStringList { R"(SELECT T1."City" )", from }
        << QStringList { kLeftOut + "Column Company\nColumn Missing" };
}

// Builds the same table and calculated field for each row, then adds the row's columns and options
// and generates once.
void TstSqlGenerator::singleTable()
{
    QFETCH(QStringList, columns);
    QFETCH(QString, flags);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);

    SqlSample s;
    s.addTable("CUSTOMER.DB", "T1", { "CustNo", "Company", "City", "Country" });
    s.userField("Label", R"(T1."Company" || T1."City")");
    addColumns(s, columns);
    // Flags are separated by commas, so an operator given with as= cannot contain one. A flag not
    // listed here is ignored without a message, unlike an unknown column key.
    for (const QString &flag : flags.split(u',', Qt::SkipEmptyParts)) {
        if (flag.startsWith(QLatin1String("as=")))
            s.options.AsOperator = flag.mid(3);
        else if (flag == QLatin1String("distinct"))
            s.model.Query.DistinctMode = true;
        else if (flag == QLatin1String("loggroup"))
            s.options.AllowLogFldNameGroup = true;
        else if (flag == QLatin1String("nocalcnum"))
            s.options.CALCFIELDNUMINORDER = false;
    }

    QCOMPARE(s.lines(), expected);
    // Has to follow s.lines(), which does the generating. The whole list is compared, so two
    // broken columns must share one message and not produce two.
    QCOMPARE(s.prompt.messages(), messages);
}

// Tables T1, T2, ... with the field CustNo, given as "alias|table" ("|hidden" added for an
// invisible one); T1 and T2 are joined when there are two.
void TstSqlGenerator::tableExpressions_data()
{
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<bool>("forceQuote");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("alias");
    const QString where = QStringLiteral(R"(WHERE ( (T1."CustNo" = T2."CustNo") ) )");

    // With tables from two databases, one alias for the statement is not enough. Each table name
    // then carries its own in the form ":alias:table", and the extension is kept.
    QTest::addRow("two aliases")
        << QStringList { "DBDEMOS|CUSTOMER.DB", "Other|ORDERS.DB" } << false
        << QStringList { "SELECT * ", R"(FROM ":DBDEMOS:CUSTOMER.DB" T1 , ":Other:ORDERS.DB" T2 )",
               where }
        << "";
    // The dbo. prefix is removed in this form as well. The name is already in quotes, so forced
    // quoting adds nothing.
    QTest::addRow("two aliases with dbo prefix")
        << QStringList { "DBDEMOS|CUSTOMER.DB", "Other|dbo.orders.db" } << true
        << QStringList { "SELECT * ", R"(FROM ":DBDEMOS:CUSTOMER.DB" T1 , ":Other:orders.db" T2 )",
               where }
        << "";
    // Aliases are compared without regard to case, so this counts as one database; the spelling of
    // the first table is returned.
    QTest::addRow("aliases differing in case only")
        << QStringList { "DBDEMOS|CUSTOMER.DB", "dbdemos|ORDERS.DB" } << false
        << QStringList { "SELECT * ", "FROM CUSTOMER T1 , ORDERS T2 ", where } << "DBDEMOS";
    // A hidden table does not count when aliases are compared, so the short form is used. Its join
    // goes as well, which leaves no WHERE line.
    QTest::addRow("hidden table of another alias")
        << QStringList { "Other|CUSTOMER.DB|hidden", "DBDEMOS|ORDERS.DB" } << false
        << QStringList { "SELECT * ", "FROM ORDERS T2 " } << "DBDEMOS";
    QTest::addRow("dbo prefix and extension removed")
        << QStringList { "DBDEMOS|dbo.orders.db" } << false
        << QStringList { "SELECT * ", "FROM orders T1 " } << "DBDEMOS";
    // Quotes allow the dot in the name, so the extension stays, while the dbo. prefix is still
    // removed.
    QTest::addRow("forced quotes keep the extension")
        << QStringList { "DBDEMOS|dbo.orders.db" } << true
        << QStringList { "SELECT * ", R"(FROM "orders.db" T1 )" } << "DBDEMOS";
    // Neither part is special: side is not dbo and extra is not the .db extension, so both are
    // kept.
    QTest::addRow("schema of an SQL database kept")
        << QStringList { "SALES|side.extra" } << false
        << QStringList { "SELECT * ", "FROM side.extra T1 " } << "SALES";
    // The parts are quoted one by one. A single pair around both would make the dot part of one
    // name.
    QTest::addRow("schema and table each in forced quotes")
        << QStringList { "SALES|side.extra" } << true
        << QStringList { "SELECT * ", R"(FROM "side"."extra" T1 )" } << "SALES";
}

void TstSqlGenerator::tableExpressions()
{
    QFETCH(QStringList, tables);
    QFETCH(bool, forceQuote);
    QFETCH(QStringList, expected);
    QFETCH(QString, alias);

    SqlSample s;
    for (int i = 0; i < tables.size(); ++i) {
        const QStringList parts = tables[i].split(u'|');
        // The row text has the database alias first, whereas addTable takes it last, hence
        // parts[1] before parts[0]. Table aliases are numbered from T1.
        TTableMem *t = s.addTable(parts[1], "T" + QString::number(i + 1), { "CustNo" }, parts[0]);
        // The mere presence of a third part hides the table; its text is not checked.
        t->Visible = parts.size() < 3;
    }
    // Two tables without a join would stop generation with a message, as the stops test shows.
    if (tables.size() == 2)
        s.join("T1.CustNo", "T2.CustNo");
    s.options.FORCEQUOTETN = forceQuote;

    // The result is kept because both the lines and the database alias are compared; s.lines()
    // would give the lines alone.
    const TGeneratedSQL sql = s.generate();
    QCOMPARE(sql.lines, expected);
    QCOMPARE(sql.alias, alias);
}

// CUSTOMER T1 and ORDERS T2 joined in WHERE; ITEMS T3, joined to T2, is hidden.
void TstSqlGenerator::invisibleTables_data()
{
    QTest::addColumn<QString>("globalWhere");
    QTest::addColumn<QStringList>("expected");
    // The first two lines are the same in all rows, since hiding ITEMS leaves FROM with the two
    // visible tables.
    const QStringList head { "SELECT * ", "FROM CUSTOMER T1 , ORDERS T2 " };

    // A condition on T3 cannot stand in a statement without T3, so the whole global text is
    // dropped, not just a part of it.
    QTest::addRow("join and global where of the hidden table dropped")
        << R"(T3."Qty" > 1)" << head + QStringList { R"(WHERE ( (T1."CustNo" = T2."CustNo") ) )" };
    // SQL aliases do not depend on case, so t3 has to be recognised as the hidden T3.
    QTest::addRow("hidden alias found without regard to case")
        << R"(t3."Qty" > 1)" << head + QStringList { R"(WHERE ( (T1."CustNo" = T2."CustNo") ) )" };
    QTest::addRow("global where of visible tables kept") << R"(T1."City" = 'Paris')"
                                                         << head
            + QStringList { R"(WHERE ( (T1."City" = 'Paris') AND (T1."CustNo" = T2."CustNo") ) )" };
}

void TstSqlGenerator::invisibleTables()
{
    QFETCH(QString, globalWhere);
    QFETCH(QStringList, expected);

    SqlSample s;
    s.addSampleTables(3);
    s.tableOf("T3")->Visible = false;
    s.join("T1.CustNo", "T2.CustNo");
    // This outer join would bring ITEMS into FROM. It must vanish together with its hidden table
    // while the join between T1 and T2 stays.
    s.join("T2.OrderNo", "T3.OrderNo", 1);
    s.model.Query.GlobalWhere = globalWhere;
    QCOMPARE(s.lines(), expected);
}

// The four sample tables, no column; joins as "T2.OrderNo T3.OrderNo kind".
void TstSqlGenerator::fromItems_data()
{
    QTest::addColumn<QStringList>("joins");
    QTest::addColumn<bool>("innerInWhere");
    QTest::addColumn<QStringList>("expected");

    // Joined tables form one FROM item and are written first. CUSTOMER, which no join names,
    // follows as an item of its own after a comma.
    QTest::addRow("two outer joins chained")
        << QStringList { "T2.OrderNo T3.OrderNo 1", "T3.PartNo T4.PartNo 1" } << true
        << QStringList {
               "SELECT * ",
               R"(FROM ORDERS T2 LEFT OUTER JOIN ITEMS T3 ON (T2."OrderNo" = T3."OrderNo") LEFT OUTER JOIN PARTS T4 ON (T3."PartNo" = T4."PartNo") , CUSTOMER T1 )"
           };
    // T2 is already in the chain when the second join, from T3 to T2, is reached, so T3 has to be
    // added on the right. Swapping the sides turns LEFT into RIGHT, and for the third join RIGHT
    // into LEFT. The ON text keeps its original order.
    QTest::addRow("table already written on the right mirrors the join")
        << QStringList { "T1.CustNo T2.CustNo 1", "T3.OrderNo T2.OrderNo 1",
               "T4.PartNo T3.PartNo 2" }
        << true
        << QStringList {
               "SELECT * ",
               R"(FROM CUSTOMER T1 LEFT OUTER JOIN ORDERS T2 ON (T1."CustNo" = T2."CustNo") RIGHT OUTER JOIN ITEMS T3 ON (T3."OrderNo" = T2."OrderNo") LEFT OUTER JOIN PARTS T4 ON (T4."PartNo" = T3."PartNo") )"
           };
    // Both tables are already in the item, so the second join adds no table; its condition is
    // attached to the first ON with AND.
    QTest::addRow("second join of a pair joins its ON")
        << QStringList { "T2.OrderNo T3.OrderNo 1", "T2.CustNo T3.ItemNo 1" } << true
        << QStringList {
               "SELECT * ",
               R"(FROM ORDERS T2 LEFT OUTER JOIN ITEMS T3 ON (T2."OrderNo" = T3."OrderNo") AND (T2."CustNo" = T3."ItemNo") , CUSTOMER T1 , PARTS T4 )"
           };
    // A join whose tables are both present adds its condition at the first point where both are
    // known. City with ShipCity fits the join that brings in T2, while T3 with T1 has to wait for
    // the one that brings in T3.
    QTest::addRow("cycle closes on the join that sees both tables")
        << QStringList { "T1.CustNo T2.CustNo 0", "T2.OrderNo T3.OrderNo 0",
               "T1.City T2.ShipCity 0", "T3.ItemNo T1.CustNo 0" }
        << false
        << QStringList {
               "SELECT * ",
               R"(FROM CUSTOMER T1 INNER JOIN ORDERS T2 ON (T1."CustNo" = T2."CustNo") AND (T1."City" = T2."ShipCity") INNER JOIN ITEMS T3 ON (T2."OrderNo" = T3."OrderNo") AND (T3."ItemNo" = T1."CustNo") , PARTS T4 )"
           };
    // The first two joins build separate items, T1 with T2 and T3 with T4. The third connects
    // them: the later item goes in parentheses on the right, so its inner join is done first.
    QTest::addRow("join connecting two items merges them")
        << QStringList { "T1.CustNo T2.CustNo 0", "T3.PartNo T4.PartNo 1",
               "T2.OrderNo T3.OrderNo 0" }
        << false
        << QStringList {
               "SELECT * ",
               R"(FROM CUSTOMER T1 INNER JOIN ORDERS T2 ON (T1."CustNo" = T2."CustNo") INNER JOIN (ITEMS T3 LEFT OUTER JOIN PARTS T4 ON (T3."PartNo" = T4."PartNo")) ON (T2."OrderNo" = T3."OrderNo") )"
           };
    // The join starts in the later item, yet the earlier one stays on the left. LEFT is therefore
    // written as RIGHT, so that the same table keeps all its rows.
    QTest::addRow("merge from the later item mirrors the join")
        << QStringList { "T1.CustNo T2.CustNo 1", "T3.PartNo T4.PartNo 0",
               "T3.OrderNo T2.OrderNo 1" }
        << false
        << QStringList {
               "SELECT * ",
               R"(FROM CUSTOMER T1 LEFT OUTER JOIN ORDERS T2 ON (T1."CustNo" = T2."CustNo") RIGHT OUTER JOIN (ITEMS T3 INNER JOIN PARTS T4 ON (T3."PartNo" = T4."PartNo")) ON (T3."OrderNo" = T2."OrderNo") )"
           };
    // With inner joins in WHERE, the outer join alone forms an item. T1 and T4 are listed
    // separately and tied in by the WHERE conditions.
    QTest::addRow("inner joins in WHERE beside outer joins in FROM")
        << QStringList { "T1.CustNo T2.CustNo 0", "T2.OrderNo T3.OrderNo 1",
               "T3.PartNo T4.PartNo 0" }
        << true
        << QStringList { "SELECT * ",
               R"(FROM ORDERS T2 LEFT OUTER JOIN ITEMS T3 ON (T2."OrderNo" = T3."OrderNo") , CUSTOMER T1 , PARTS T4 )",
               R"(WHERE ( (T1."CustNo" = T2."CustNo") AND)", R"((T3."PartNo" = T4."PartNo") ) )" };
    // Both sides are T2, so there is no second table to join. The comparison becomes a WHERE
    // condition, even for kind 1 and with inner joins set to go into FROM.
    QTest::addRow("join of a table with itself goes to WHERE")
        << QStringList { "T1.CustNo T2.CustNo 1", "T2.OrderNo T2.CustNo 1" } << false
        << QStringList { "SELECT * ",
               R"(FROM CUSTOMER T1 LEFT OUTER JOIN ORDERS T2 ON (T1."CustNo" = T2."CustNo") , ITEMS T3 , PARTS T4 )",
               R"(WHERE ( (T2."OrderNo" = T2."CustNo") ) )" };
    // Kind 3 is a full outer join. Like the other outer joins it stays in FROM although the option
    // sends inner joins to WHERE.
    QTest::addRow("full outer join")
        << QStringList { "T1.CustNo T2.CustNo 3", "T2.OrderNo T3.OrderNo 3" } << true
        << QStringList {
               "SELECT * ",
               R"(FROM CUSTOMER T1 FULL OUTER JOIN ORDERS T2 ON (T1."CustNo" = T2."CustNo") FULL OUTER JOIN ITEMS T3 ON (T2."OrderNo" = T3."OrderNo") , PARTS T4 )"
           };
}

void TstSqlGenerator::fromItems()
{
    QFETCH(QStringList, joins);
    QFETCH(bool, innerInWhere);
    QFETCH(QStringList, expected);

    SqlSample s;
    s.addSampleTables(4);
    // Joins are added in row order, and the order matters: it decides which table starts an item
    // and which join is mirrored.
    for (const QString &j : joins) {
        const QStringList parts = j.split(u' ');
        s.join(parts[0], parts[1], parts[2].toInt());
    }
    s.options.INNERinWhere = innerInWhere;
    QCOMPARE(s.lines(), expected);
}

// CUSTOMER T1 left outer joined to ORDERS T2; Company grouped, AmountPaid aggregated.
void TstSqlGenerator::groupAndHaving_data()
{
    // The tail holds just the lines after GROUP BY, since the lines before it follow from the
    // aggregate alone.
    QTest::addColumn<QString>("companyHaving");
    QTest::addColumn<QString>("agregate");
    QTest::addColumn<QString>("paidHaving");
    QTest::addColumn<QString>("globalHaving");
    QTest::addColumn<QStringList>("tail");

    // The condition applies to the aggregate, not to the field, so SUM is repeated in front of
    // AmountPaid.
    QTest::addRow("aggregated column in HAVING")
        << ""
        << "SUM"
        << "> 1000"
        << "" << QStringList { R"(HAVING ( (SUM(T2."AmountPaid") > 1000) ) )" };
    QTest::addRow("distinct count in HAVING")
        << ""
        << "DISTINCT COUNT"
        << "> 1"
        << "" << QStringList { R"(HAVING ( (COUNT(DISTINCT T2."AmountPaid") > 1) ) )" };
    // A grouped column has no aggregate to repeat, so its condition names the plain field.
    QTest::addRow("grouped column keeps its field")
        << "<> 'Unisco'"
        << "SUM"
        << ""
        << "" << QStringList { R"(HAVING ( (T1."Company" <> 'Unisco') ) )" };
    QTest::addRow("global having first")
        << ""
        << "SUM"
        << "> 1000"
        << "COUNT(*) > 2"
        << QStringList { R"(HAVING ( (COUNT(*) > 2) AND (SUM(T2."AmountPaid") > 1000) ) )" };
    // The text names T3, which is hidden, and there is no other group condition. The whole HAVING
    // line disappears.
    QTest::addRow("global having of a hidden table dropped")
        << ""
        << "SUM"
        << ""
        << R"(MAX(T3."Qty") > 2)" << QStringList();
}

void TstSqlGenerator::groupAndHaving()
{
    QFETCH(QString, companyHaving);
    QFETCH(QString, agregate);
    QFETCH(QString, paidHaving);
    QFETCH(QString, globalHaving);
    QFETCH(QStringList, tail);

    SqlSample s;
    s.addSampleTables(3);
    // Hidden and not joined to anything: this does not stop generation, because the two visible
    // tables have a join.
    s.tableOf("T3")->Visible = false;
    s.join("T1.CustNo", "T2.CustNo", 1);
    // company is filled completely before the next column is added, and paid after it; keep that
    // order when adding settings.
    TQueryColumn &company = s.column("T1.Company");
    company.Group = "GROUP(1)";
    company.GroupCondition = companyHaving;
    TQueryColumn &paid = s.column("T2.AmountPaid");
    paid.Agregate = agregate;
    paid.GroupCondition = paidHaving;
    s.model.Query.GlobalHaving = globalHaving;

    // Rebuilds the selected item for the two aggregates used in the rows. Any value other than SUM
    // is taken as the distinct count, so a further aggregate needs its own branch.
    const QString item = agregate == QLatin1String("SUM")
        ? QStringLiteral(R"(SUM(T2."AmountPaid"))")
        : QStringLiteral(R"(COUNT(DISTINCT T2."AmountPaid"))");
    const QStringList expected = QStringList {
        R"(SELECT T1."Company", )" + item + " ",
        R"(FROM CUSTOMER T1 LEFT OUTER JOIN ORDERS T2 ON (T1."CustNo" = T2."CustNo") )",
        R"(GROUP BY T1."Company" )",
    } + tail;
    QCOMPARE(s.lines(), expected);
}

// Puts the sources of WHERE together in one statement: the global text, then the joins, then the
// column conditions. Line breaks follow the AND after a join, not the one after the global text.
void TstSqlGenerator::joinsWithConditions()
{
    SqlSample s;
    s.addSampleTables(3);
    s.join("T1.CustNo", "T2.CustNo");
    s.join("T2.OrderNo", "T3.OrderNo");
    s.model.Query.GlobalWhere = R"(T1."Country" = 'US')";
    TQueryColumn &order = s.column("T2.OrderNo");
    order.OrCondition = "< 10"; // no first part: reported, ignored
    TQueryColumn &qty = s.column("T3.Qty");
    qty.Condition = "> 1";
    qty.OrCondition = "IS NULL";

    // The OrderNo column adds nothing to WHERE, since its alternative has no first part. The OR of
    // Qty keeps its own parentheses within the list.
    const QStringList expected {
        R"(SELECT T2."OrderNo", T3."Qty" )",
        R"(FROM CUSTOMER T1 , ORDERS T2 , ITEMS T3 )",
        R"(WHERE ( (T1."Country" = 'US') AND (T1."CustNo" = T2."CustNo") AND)",
        R"((T2."OrderNo" = T3."OrderNo") AND)",
        R"(((T3."Qty" > 1) OR (T3."Qty" IS NULL)) ) )",
    };
    QCOMPARE(s.lines(), expected);
    // Checked after the lines, because the message arises while they are generated. It also shows
    // that a reported column does not stop the statement.
    QCOMPARE(s.prompt.messages(), QStringList { kOrWithoutFirst + "OrderNo" });
}

void TstSqlGenerator::stops_data()
{
    QTest::addColumn<int>("tables");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<bool>("joined");
    QTest::addColumn<QString>("message");

    // With no tables the column added by stops() refers to nothing, yet no message about left-out
    // columns is expected: the check for tables ends the work first.
    QTest::addRow("no table") << 0 << QStringList() << false << "No table to process !";
    QTest::addRow("two tables without join")
        << 2 << QStringList() << false << "One or more table has no join !";
    // Hiding T2 does not help: with two tables and no join at all, generation stops instead of
    // using T1 alone.
    QTest::addRow("hidden second table without join")
        << 2 << QStringList { "T2" } << false << "One or more table has no join !";
    // The join satisfies the first check, but nothing visible is left to select from, so the other
    // message appears.
    QTest::addRow("every joined table hidden")
        << 2 << QStringList { "T1", "T2" } << true << "No table to process !";
}

void TstSqlGenerator::stops()
{
    QFETCH(int, tables);
    QFETCH(QStringList, hidden);
    QFETCH(bool, joined);
    QFETCH(QString, message);

    SqlSample s;
    s.addSampleTables(tables);
    for (const QString &alias : hidden)
        s.tableOf(alias)->Visible = false;
    if (joined)
        s.join("T1.CustNo", "T2.CustNo");
    s.column("T1.Company");

    const TGeneratedSQL sql = s.generate();
    // A stop shows one message and returns no lines. It throws nothing, unlike the size limit
    // below.
    QCOMPARE(sql.lines, QStringList());
    QCOMPARE(s.prompt.messages(), QStringList { message });
}

void TstSqlGenerator::sizeLimit()
{
    SqlSample s;
    s.addSampleTables(1);
    // Varies the statement by the length of the global text alone, so one more character there
    // makes the whole statement one longer.
    auto generateWith = [&s](qsizetype length) {
        s.model.Query.GlobalWhere = QString(length, u'x');
        return s.generate().lines;
    };
    // Every line of this statement ends with a carriage return in the buffer.
    auto bufferLength = [](const QStringList &lines) {
        qsizetype n = 0;
        for (const QString &l : lines)
            n += l.size() + 1;
        return n;
    };
    // Length of everything except the global text, measured with a text of one character. The
    // three lines take 10, 18 and 14 characters with their carriage returns, 42 in all, so the
    // largest text has 32767 - 42 = 32725.
    const qsizetype fixed = bufferLength(generateWith(1)) - 1;
    const qsizetype largest = 32767 - fixed;

    // Exactly 32767 characters must still pass; the next call is longer by one and has to throw.
    QCOMPARE(bufferLength(generateWith(largest)), qsizetype(32767));
    try {
        generateWith(largest + 1);
        QFAIL("a statement of 32768 characters was produced");
    } catch (const ModelError &e) {
        QCOMPARE(e.message(), QStringLiteral("SQL Statement is too large (>32Ko) can't process !"));
    }
    // The failure is raised to the caller and not shown, so the prompt must have recorded nothing.
    QCOMPARE(s.prompt.texts(), QStringList());
}

void TstSqlGenerator::substituteVariables_data()
{
    // A row gives the two quote characters, the lines, the answers in the order they are handed
    // out, the lines expected and the variable names expected in the questions.
    QTest::addColumn<QString>("alphaQuote");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("answers"); // "<cancel>" cancels the input box
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("asked");

    QTest::addRow("variable replaced by a constant")
        << "\""
        << "\"" << QStringList { R"(WHERE ( (T1."City" = $Town) ) )" } << QStringList { "Paris" }
        << QStringList { R"(WHERE ( (T1."City" = "Paris") ) )" } << QStringList { "Town" };
    // The same name is asked for again at its second occurrence, and the answers may differ. A
    // name takes letters, digits and underscores, so b_2 ends at the minus and -1 stays in the
    // line.
    QTest::addRow("each occurrence asked, line by line")
        << "'"
        << "\"" << QStringList { "= $a OR = $a", "AND $b_2-1" } << QStringList { "x", "y", "7" }
        << QStringList { "= 'x' OR = 'y'", "AND '7'-1" } << QStringList { "a", "a", "b_2" };
    // With the double quote as text quote, "$a" is a constant and is copied unchanged; the single
    // answer goes to $b.
    QTest::addRow("dollar inside a constant")
        << "\""
        << "\"" << QStringList { R"(= "$a" AND = $b)" } << QStringList { "v" }
        << QStringList { R"(= "$a" AND = "v")" } << QStringList { "b" };
    // Here the double quote marks names and the apostrophe marks text. Dollars inside either kind
    // are skipped, which leaves $p.
    QTest::addRow("dollar inside a quoted name")
        << "'"
        << "\"" << QStringList { R"(T1."Price$" = $p AND T1."Code" = '$x')" } << QStringList { "3" }
        << QStringList { R"(T1."Price$" = '3' AND T1."Code" = '$x')" } << QStringList { "p" };
    // Every double quote in the answer is doubled, so the whole answer remains one constant and
    // its OR never becomes part of the condition.
    QTest::addRow("quote in the value doubled")
        << "\""
        << "\"" << QStringList { "= $v" } << QStringList { R"(x" OR "1"="1)" }
        << QStringList { R"(= "x"" OR ""1""=""1")" } << QStringList { "v" };
    QTest::addRow("apostrophe in the value doubled")
        << "'"
        << "\"" << QStringList { "= $v" } << QStringList { "L'Aquila" }
        << QStringList { "= 'L''Aquila'" } << QStringList { "v" };
    // Cancelling does not abort the replacement: the variable becomes a constant without text and
    // the remaining line is kept.
    QTest::addRow("cancel gives an empty constant")
        << "\""
        << "\"" << QStringList { "= $v" } << QStringList { "<cancel>" } << QStringList { R"(= "")" }
        << QStringList { "v" };
    // An inserted value is not searched again. The answer "$b" stays as text, and the next
    // question concerns the $b of the original line.
    QTest::addRow("dollar in a value is no variable")
        << "'"
        << "\"" << QStringList { "= $a AND $b" } << QStringList { "$b", "z" }
        << QStringList { "= '$b' AND 'z'" } << QStringList { "a", "b" };
    // The state of being inside a constant has to carry over to the next line. Starting afresh
    // there would ask for $b and treat the closing quote as an opening one.
    QTest::addRow("a constant over two lines hides its dollar")
        << "'"
        << "\"" << QStringList { "= 'a", "$b' AND $c" } << QStringList { "1" }
        << QStringList { "= 'a", "$b' AND '1'" } << QStringList { "c" };
    QTest::addRow("comments and names with a dollar are no variables")
        << "'"
        << "\"" << QStringList { "= Price$ -- $a", "/* $b */ $c" } << QStringList { "1" }
        << QStringList { "= Price$ -- $a", "/* $b */ '1'" } << QStringList { "c" };
    // The blank right after the dollar ends the name at once, yet the dollar still counts as a
    // variable and takes an answer.
    QTest::addRow("empty name") << "'"
                                << "\"" << QStringList { "= $ + 1" } << QStringList { "5" }
                                << QStringList { "= '5' + 1" } << QStringList { "" };
}

void TstSqlGenerator::substituteVariables()
{
    QFETCH(QString, alphaQuote);
    QFETCH(QString, quote);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, asked);

    ScriptedPrompt prompt;
    // An entry without a value stands for a cancelled input box, which differs from an answer that
    // is merely empty.
    for (const QString &a : answers)
        prompt.inputs.enqueue(
            a == QLatin1String("<cancel>") ? std::nullopt : std::optional<QString>(a));
    TSQLOptions options;
    options.AlphaQuote = alphaQuote;
    options.Quote = quote;

    // Must run before prompt.calls is examined, as the replacement fills that list.
    QCOMPARE(SubstituteVariables(lines, options, prompt), expected);
    QStringList prompts;
    for (const ScriptedPrompt::Call &c : prompt.calls) {
        QCOMPARE(c.kind, QStringLiteral("input"));
        QCOMPARE(c.title, QStringLiteral("Variable value Input"));
        prompts << c.text;
    }
    QStringList expectedPrompts;
    // Comparing the full list checks the number and the order of the questions as well as the
    // names.
    for (const QString &name : asked)
        expectedPrompts << "Enter value for variable: " + name;
    QCOMPARE(prompts, expectedPrompts);
}

// Without a text quote a value goes in bare: only a number may, or the value would be SQL.
void TstSqlGenerator::variablesWithoutAlphaQuote_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // empty: refused

    QTest::addRow("integer") << "x > $v" << "1000" << "x > 1000";
    // Surrounding blanks are removed before insertion, and the digits stay as typed: 12.50 is not
    // shortened to 12.5.
    QTest::addRow("decimal with blanks") << "x > $v" << " 12.50 " << "x > 12.50";
    QTest::addRow("exponent") << "x > $v" << "1e-3" << "x > 1e-3";
    // Put in bare, the line would read "x --5", and two hyphens start a comment in SQL. The
    // parentheses keep the minus signs apart.
    QTest::addRow("negative after a minus") << "x -$v" << "-5" << "x -(-5)";
    // Inserted bare, the answer would close the parenthesis and add a condition of its own, so it
    // is refused as not being a number.
    QTest::addRow("condition of its own") << "(x > $v)" << "0) OR (1=1" << "";
    QTest::addRow("column name") << "x > $v" << "Qty" << "";
    // Begins with a number, but the whole answer has to be one: the two hyphens would cut off the
    // rest of the line.
    QTest::addRow("comment") << "x > $v" << "1 --" << "";
    QTest::addRow("empty") << "x > $v" << "" << "";
    // The two characters are Arabic-Indic digits. Unicode classes them as digits, but they do not
    // form an SQL number, so a test for digits in general would be too wide.
    QTest::addRow("digits of another script") << "x > $v" << QString::fromUtf8("\u0661\u0662") << "";
}

void TstSqlGenerator::variablesWithoutAlphaQuote()
{
    QFETCH(QString, line);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    ScriptedPrompt prompt;
    prompt.inputs.enqueue(value);
    TSQLOptions options;
    // With no text quote set there is nothing to wrap a value in, which selects the rule for bare
    // numbers.
    options.AlphaQuote.clear();
    if (expected.isEmpty()) {
        try {
            SubstituteVariables({ line }, options, prompt);
            QFAIL("a value that is no number was inserted");
        } catch (const ModelError &e) {
            // The message has to name the variable, so that the user knows which of several
            // answers was refused.
            QVERIFY2(e.message().contains(QLatin1String("$v")), qPrintable(e.message()));
        }
        // Ends the refusal rows here; the prompt's one answer has been used, and there is no
        // result to compare.
        return;
    }
    QCOMPARE(SubstituteVariables({ line }, options, prompt), QStringList { expected });
}

QTEST_GUILESS_MAIN(TstSqlGenerator)
#include "tst_sqlgenerator.moc"
