/*
 * Tests the data model in memory: tables and their aliases, joins, calculated fields, name checks,
 * and the search for a chain of joins to a visible table. A test builds a Fixture, whose model
 * gets table structures from a FakeEngine and talks to the user through a ScriptedPrompt that
 * returns queued answers and records calls. Query columns and shape lines are derived from the
 * model's records, so many tests change the model and then check that both followed. Aliases such
 * as T1 and T2 come from the order in which tables are added, which makes that order part of the
 * expected results.
 */
#include "querymodel/model.h"
#include "querymodel/modelrules.h"
#include "scriptedprompt.h"

#include <QtTest>

namespace {

// Table structures by name; any other name cannot be opened.
class FakeEngine : public TDatabaseEngine
{
public:
    // Keyed by the table name that AddTable is given; Fixture fills it.
    QHash<QString, QList<TFieldDef>> tables;

    QStringList aliasNames(bool) const override { return { QStringLiteral("DBDEMOS") }; }
    QStringList aliasParams(const QString &) const override { return {}; }
    QStringList tableNames(const QString &, bool) override { return tables.keys(); }
    // Throws for an unknown name, which the model is expected to turn into a prompt instead of
    // passing the exception on; see addTableFailure.
    QList<TFieldDef> fieldDefs(const QString &, const QString &table) override
    {
        if (!tables.contains(table))
            throw EngineError(QStringLiteral("Table does not exist"));
        return tables.value(table);
    }
    // These tests need structures and no data, so the dataset calls return null and the remaining
    // ones do nothing.
    std::unique_ptr<TDataset> openTable(const QString &, const QString &) override
    {
        return nullptr;
    }
    std::unique_ptr<TDataset> openQuery(const QString &, const QStringList &) override
    {
        return nullptr;
    }
    void execSql(const QString &, const QStringList &) override { }
    qint64 copyTable(TDataset &, const TCopyRequest &, const TProgressCallback &) override
    {
        return 0;
    }
};

// Writes view callbacks down as text in the order they arrive. Tests attach it after their setup
// when the "added" events of that setup would be in the way.
class RecordingView : public TModelView
{
public:
    QStringList events;
    void tableAdded(TTableMem &t) override { events << "added " + t.LocalAlias; }
    void tableRemoving(TTableMem &t) override { events << "removing " + t.LocalAlias; }
    void centerOnTable(TTableMem &t) override { events << "center " + t.LocalAlias; }
};

// Tests address these fields by index, so the order matters. CUSTNO is field 0 here and field 1 in
// kOrders, which makes swapped join sides show up; NOTES is a memo and cannot be joined.
const QList<TFieldDef> kCustomer {
    { QStringLiteral("CUSTNO"), ftFloat, 0 },
    { QStringLiteral("NAME"), ftString, 30 },
    { QStringLiteral("NOTES"), ftMemo, 0 },
    { QStringLiteral("SINCE"), ftDate, 0 },
};
// The types of ORDERNO and QTY fall in the integer group and those of CUSTNO and PRICE in the
// float group, so ORDERNO cannot be joined to CUSTNO. The name QTY is reused for calculated fields
// to test that the two kinds are kept apart.
const QList<TFieldDef> kOrders {
    { QStringLiteral("ORDERNO"), ftAutoInc, 0 },
    { QStringLiteral("CUSTNO"), ftFloat, 0 },
    { QStringLiteral("PRICE"), ftCurrency, 0 },
    { QStringLiteral("QTY"), ftSmallint, 0 },
};

// A fresh model with two known tables. Any other table name makes the engine throw.
struct Fixture
{
    ScriptedPrompt prompt;
    FakeEngine engine;
    // Declared after prompt and engine because it is built from both; members are destroyed in
    // reverse order, so the two outlive it.
    TDataModel model { prompt, &engine };

    Fixture()
    {
        engine.tables.insert(QStringLiteral("CUSTOMER.DB"), kCustomer);
        engine.tables.insert(QStringLiteral("ORDERS.DB"), kOrders);
    }
    // Goes the normal way through the engine, so the model picks the alias. Returns null when the
    // table cannot be opened.
    TTableMem *add(const QString &table = QStringLiteral("ORDERS.DB"))
    {
        return model.AddTable(QStringLiteral("DBDEMOS"), table);
    }
    // A table with the given local alias, as a model file would bring it.
    TTableMem *addAs(const QString &localAlias, const QList<TFieldDef> &defs = kOrders)
    {
        // The alias is replaced after the record has been made and the counter is not told. Tests
        // that go on to add tables recompute the counter or set it themselves.
        TTableMem *t = model.AddTableFromDefs(QStringLiteral("DBDEMOS"), localAlias, defs);
        t->LocalAlias = localAlias;
        return t;
    }
    // Returns null when the name is refused. Formula and attachment are written straight into the
    // record, past the checks on the mode and without rebuilding any shape, so the field's line
    // appears only after a later refresh.
    TuserField *calc(const QString &name, const QString &formula, TTableMem *attached = nullptr)
    {
        TuserField *f = model.CreateUserField(name);
        if (f) {
            f->Formula = formula;
            f->AttachedTable = attached;
        }
        return f;
    }
};

// A calculated column has *CalcFld in place of a table alias, so T1.QTY and *CalcFld.QTY remain
// distinct in the result.
QStringList columnFields(const TQueryDef &q)
{
    QStringList out;
    for (const TQueryColumn &c : q.Columns)
        out << c.LocalAlias + u'.' + c.Field;
    return out;
}

QStringList userFieldNames(const TDataModel &m)
{
    QStringList out;
    for (const auto &f : m.UserFields)
        out << f->Name;
    return out;
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name once for each
// row, so the two must agree on column names and types.
class tst_Model : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addTableBuildsRecordAndShape();
    void sameTableTwiceGivesTwoTables();
    void addTableFailure_data();
    void addTableFailure();
    void logicalNamesOnShapeAndQuery();
    void hiddenFieldKeepsIndices();
    void nameCheck_data();
    void nameCheck();
    void modelNameCheckReadsBlankOptionsAsDefaults();
    void editLogicalTableName();
    void joinTypes_data();
    void joinTypes();
    void joinByLines();
    void joinRefusesCalculatedLines();
    void joinText();
    void aliasCounter_data();
    void aliasCounter();
    void aliasCounterAfterRemoval();
    void aliasCounterSkipsTakenAlias();
    void removeTableCascade();
    void hideTableRemovesItsColumns();
    void calcFieldNames_data();
    void calcFieldNames();
    void calcFieldNeedsTableAndEditableMode();
    void deleteCalcFieldKeepsTableColumnOfSameName();
    void offeredUserFields();
    void joinPath_data();
    void joinPath();
    void joinPathThroughCyclesFinishes();
    void joinPathLength_data();
    void joinPathLength();
    void showTableWithJoinPath();
    void clearEmptiesModelAndQuery();
    void recheckNamesKeepsAcceptedNames_data();
    void recheckNamesKeepsAcceptedNames();
    void logicalFieldNamesStoredAsGiven();
    void formulaAndAttachmentFollowTheMode_data();
    void formulaAndAttachmentFollowTheMode();
};

// Until the user names it, a table's logical name is its database alias, a colon and the table
// name, and logical field names equal the physical ones. A shape line has the form name|type|code,
// with 01 for table fields; the size is shown for the Char field.
void tst_Model::addTableBuildsRecordAndShape()
{
    Fixture f;
    RecordingView view;
    f.model.setView(&view);
    TTableMem *t = f.add(QStringLiteral("CUSTOMER.DB"));
    QVERIFY(t);
    QCOMPARE(t->LocalAlias, QStringLiteral("T1"));
    QCOMPARE(t->LogicaltableName, QStringLiteral("DBDEMOS:CUSTOMER.DB"));
    QCOMPARE(t->Fields, (QStringList { "CUSTNO", "NAME", "NOTES", "SINCE" }));
    QCOMPARE(t->LogicalFieldNames, t->Fields);
    QCOMPARE(t->FieldTypes, (QList<int> { ftFloat, ftString, ftMemo, ftDate }));
    QCOMPARE(t->FieldSizes, (QList<int> { 0, 30, 0, 0 }));
    QVERIFY(t->Visible);
    QCOMPARE(t->Shape.caption, QStringLiteral("[T1] CUSTOMER.DB"));
    QCOMPARE(t->Shape.lineTexts(),
        (QStringList { "CUSTNO|Float|01", "NAME|Char 30|01", "NOTES|Memo|01", "SINCE|Date|01" }));
    // With no field hidden, line numbers and field indices coincide; hiddenFieldKeepsIndices
    // covers the case where they do not.
    QCOMPARE(t->Shape.lines[2].fieldIndex, 2);
    QCOMPARE(view.events, QStringList { "added T1" });
    QCOMPARE(f.prompt.calls.size(), 0);
}

// The local alias tells two copies of one table apart, which is what makes a self-join possible.
void tst_Model::sameTableTwiceGivesTwoTables()
{
    Fixture f;
    TTableMem *a = f.add(QStringLiteral("CUSTOMER.DB"));
    TTableMem *b = f.add(QStringLiteral("CUSTOMER.DB"));
    QCOMPARE(b->LocalAlias, QStringLiteral("T2"));
    QCOMPARE(f.model.AliasCounter, 2);
    QVERIFY(f.model.AddJoin(a, 0, b, 0)); // a self-join through two copies
    QVERIFY(f.model.AddJoin(a, 0, b, 0)); // nothing prevents a second one
    QCOMPARE(f.model.Joins.size(), size_t(2));
}

void tst_Model::addTableFailure_data()
{
    QTest::addColumn<bool>("withEngine");
    QTest::addRow("engine refuses") << true;
    QTest::addRow("no engine") << false;
}

// A refusing engine and a missing one must look the same to the user. The failed attempt uses up
// no alias number: the counter stays at 0.
void tst_Model::addTableFailure()
{
    QFETCH(bool, withEngine);
    Fixture f;
    if (!withEngine)
        f.model.setEngine(nullptr);
    QVERIFY(!f.add(QStringLiteral("MISSING.DB")));
    QCOMPARE(f.prompt.messages(), QStringList { "Can't get access to table:  MISSING.DB" });
    QVERIFY(f.model.Tables.empty());
    QCOMPARE(f.model.AliasCounter, 0);
}

// The query column is added while physical names are shown, so the test also proves that
// RefreshNames rewrites columns that already exist.
void tst_Model::logicalNamesOnShapeAndQuery()
{
    Fixture f;
    TTableMem *t = f.add();
    f.model.Query.AddFieldColumn(t, 2);
    f.calc(QStringLiteral("Net"), QStringLiteral("T1.PRICE*T1.QTY"), t);
    f.model.SetLogicalFieldName(t, 2, QStringLiteral("Unit price"));
    f.model.SetLogicalTableName(t, QStringLiteral("Orders"));
    // The new logical name is stored but not shown, because ShowLogicalTN is still off.
    QCOMPARE(t->Shape.caption, QStringLiteral("[T1] ORDERS.DB"));

    f.model.ShowLogicalTN = true;
    f.model.ShowLogicalFN = true;
    f.model.RefreshNames();
    QCOMPARE(t->Shape.caption, QStringLiteral("Orders"));
    // The third field reads Unit_price, as the blank was replaced when the name was set. The
    // calculated field follows the four table fields with code 22, and its line points to the user
    // field record.
    QCOMPARE(t->Shape.lineTexts(),
        (QStringList { "ORDERNO|Autoinc|01", "CUSTNO|Float|01", "Unit_price|$|01", "QTY|Int16|01",
            "Net|calc|22" }));
    QCOMPARE(t->Shape.lines[4].userField, f.model.UserFields[0].get());
    QCOMPARE(f.model.Query.column(1).FieldName, QStringLiteral("Unit_price"));
    QCOMPARE(f.model.Query.column(1).Table, QStringLiteral("Orders"));

    // An empty logical field name would make an empty column alias: the physical name stays.
    f.model.SetLogicalFieldName(t, 2, QStringLiteral("   "));
    QCOMPARE(t->LogicalFieldNames[2], QStringLiteral("PRICE"));
}

// Hiding drops a line from the shape while the record keeps its four fields. Line numbers and
// field indices then differ, and code that mixed them up would join the wrong field. It takes
// effect only while logical names are shown.
void tst_Model::hiddenFieldKeepsIndices()
{
    Fixture f;
    TTableMem *c = f.add(QStringLiteral("CUSTOMER.DB"));
    TTableMem *o = f.add();
    f.model.ShowLogicalFN = true;
    // The shape is rebuilt by this call itself; no RefreshNames is needed before the check.
    f.model.SetFieldHidden(o, 0, true);
    QCOMPARE(
        o->Shape.lineTexts(), (QStringList { "CUSTNO|Float|01", "PRICE|$|01", "QTY|Int16|01" }));
    QCOMPARE(o->Fields.size(), 4);

    // Line 0 of the shape is field 1: the join stores field indices, not line numbers.
    TJoinObject *j = f.model.AddJoinByLines(c, 0, o, 0);
    QVERIFY(j);
    QCOMPARE(j->RightFieldIndex, 1);

    f.model.ShowLogicalFN = false;
    f.model.RefreshNames();
    QCOMPARE(o->Shape.lines.size(), 4); // physical names show every field
}

// Outer blanks are trimmed before characters are replaced one for one. In strict mode a leading
// digit is replaced too: " 1st name " is trimmed to "1st name" and becomes "_st_name", while full
// ANSI keeps the 1.
void tst_Model::nameCheck_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("fullAnsi");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    QTest::addRow("blanks, strict") << " 1st name " << false << "_st_name" << none;
    QTest::addRow("blanks, full ANSI") << " 1st name " << true << "1st_name" << none;
    QTest::addRow("empty") << "" << true << "" << none;
    QTest::addRow("only blanks") << "   " << false << "" << none;
    QTest::addRow("punctuation, strict") << "a-b.c" << false << "a_b_c" << none;
    QTest::addRow("punctuation, full ANSI") << "a-b.c" << true << "a-b.c" << none;
    // Four characters are replaced: the apostrophe, the blank and both double quotes, which gives
    // O_Neil__x_.
    QTest::addRow("quotes, full ANSI") << "O'Neil \"x\"" << true << "O_Neil__x_" << none;
    // In full ANSI mode a leading apostrophe passes, but a leading bar does not, as a row further
    // down shows. The bar separates the parts of a shape line.
    QTest::addRow("first character unchecked, full ANSI") << "'a" << true << "'a" << none;
    // The blank and both accented letters are replaced, so "Prix été" ends as "Prix", two
    // underscores, "t" and one more.
    QTest::addRow("accents, strict") << "Prix été" << false << "Prix__t_" << none;
    QTest::addRow("accents, full ANSI") << "Prix été" << true << "Prix_été" << none;
    // Both special characters lie above U+00FF, yet the euro sign stays and U+0142 is replaced, so
    // the rule is not a plain limit on the character code.
    QTest::addRow("no code-page byte, full ANSI")
        << "a\u20ACb\u0142" << true << "a\u20ACb_" << none;
    QTest::addRow("tab inside, full ANSI") << "a\tb" << true << "a_b" << none;
    QTest::addRow("bar, full ANSI") << "Net|Tax" << true << "Net_Tax" << none;
    QTest::addRow("bar, strict") << "Net|Tax" << false << "Net_Tax" << none;
    QTest::addRow("bar first, full ANSI") << "|x" << true << "_x" << none;
    // A reserved word yields the marker #BADNAME# and a message that quotes the trimmed name in
    // the user's own case.
    QTest::addRow("reserved word, any case")
        << " Select " << true << "#BADNAME#"
        << QStringList { "\"Select\" is a SQL reserved word !" };
    QTest::addRow("reserved word with a dollar")
        << "rdb$db_key" << true << "#BADNAME#"
        << QStringList { "\"rdb$db_key\" is a SQL reserved word !" };
    // The word list is consulted after replacement: "GEN ID" is harmless as typed but becomes
    // GEN_ID, which is reserved.
    QTest::addRow("reserved after replacement")
        << "GEN ID" << false << "#BADNAME#"
        << QStringList { "\"GEN_ID\" is a SQL reserved word !" };
    // The whole name is compared, so a reserved word as part of a longer name is accepted.
    QTest::addRow("reserved word inside a name") << "ORDER_NO" << true << "ORDER_NO" << none;
}

void tst_Model::nameCheck()
{
    QFETCH(QString, input);
    QFETCH(bool, fullAnsi);
    QFETCH(QString, result);
    QFETCH(QStringList, messages);
    ScriptedPrompt prompt;
    QCOMPARE(ModelRules::checkName(input, fullAnsi, u'_', &prompt), result);
    QCOMPARE(prompt.messages(), messages);
}

// A blank prefix counts as T and an empty replacement character as the underscore. Of a longer
// replacement just the first character is used, so "#x" gives My#orders, whereas a prefix is taken
// whole, as in TAB2.
void tst_Model::modelNameCheckReadsBlankOptionsAsDefaults()
{
    Fixture f;
    f.model.Options.ReplacementChar = QString();
    f.model.Options.TablePrefix = QStringLiteral(" ");
    TTableMem *t = f.add();
    QCOMPARE(t->LocalAlias, QStringLiteral("T1"));
    f.model.SetLogicalTableName(t, QStringLiteral("My orders"));
    QCOMPARE(t->LogicaltableName, QStringLiteral("My_orders"));

    f.model.Options.ReplacementChar = QStringLiteral("#x");
    f.model.Options.TablePrefix = QStringLiteral("TAB");
    f.model.SetLogicalTableName(t, QStringLiteral("My orders"));
    QCOMPARE(t->LogicaltableName, QStringLiteral("My#orders"));
    // The number continues from the existing T1 although the prefix has changed.
    QCOMPARE(f.add()->LocalAlias, QStringLiteral("TAB2"));
}

// Three answers are queued and each edit takes one: a reserved word, a cancelled dialog and a
// usable name. Unlike a calculated field, whose creation is refused, a table stores the marker
// #BADNAME# as its name. Cancelling leaves the name as it was.
void tst_Model::editLogicalTableName()
{
    Fixture f;
    TTableMem *t = f.add();
    f.prompt.inputs.enqueue(QStringLiteral("select"));
    f.prompt.inputs.enqueue(std::nullopt);
    f.prompt.inputs.enqueue(QStringLiteral(" Orders list "));

    f.model.EditLogicalTableName(t);
    QCOMPARE(f.prompt.calls[0].kind, QStringLiteral("input"));
    QCOMPARE(f.prompt.calls[0].title, QStringLiteral("User's interface"));
    QCOMPARE(f.prompt.calls[0].text, QStringLiteral("Input logical table name"));
    QCOMPARE(t->LogicaltableName, QStringLiteral("#BADNAME#"));
    QCOMPARE(f.prompt.messages(), QStringList { "\"select\" is a SQL reserved word !" });

    f.model.EditLogicalTableName(t); // cancelled
    QCOMPARE(t->LogicaltableName, QStringLiteral("#BADNAME#"));

    f.model.EditLogicalTableName(t);
    QCOMPARE(t->LogicaltableName, QStringLiteral("Orders_list"));

    // A blank name falls back to database alias and table name, so the logical name does not end
    // up empty.
    f.model.SetLogicalTableName(t, QStringLiteral("   "));
    QCOMPARE(t->LogicaltableName, t->Alias + u':' + t->Table);
}

// Types join within a group: the integer kinds together, float with currency and BCD, date with
// date-time. Equal types are not enough, since memo and byte fields are refused even against
// themselves.
void tst_Model::joinTypes_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("accepted");

    // The casts matter: the column is declared as int, and Qt Test checks at run time that a row
    // supplies exactly that type, which an enum value would not.
    QTest::addRow("Char-Char") << int(ftString) << int(ftString) << true;
    QTest::addRow("Char-Int32") << int(ftString) << int(ftInteger) << false;
    QTest::addRow("Int16-Autoinc") << int(ftSmallint) << int(ftAutoInc) << true;
    QTest::addRow("Word-Int32") << int(ftWord) << int(ftInteger) << true;
    QTest::addRow("Int32-Float") << int(ftInteger) << int(ftFloat) << false;
    QTest::addRow("Bool-Bool") << int(ftBoolean) << int(ftBoolean) << true;
    QTest::addRow("Bool-Int16") << int(ftBoolean) << int(ftSmallint) << false;
    QTest::addRow("Float-Currency") << int(ftFloat) << int(ftCurrency) << true;
    QTest::addRow("Currency-BCD") << int(ftCurrency) << int(ftBCD) << true;
    QTest::addRow("Date-DateTime") << int(ftDate) << int(ftDateTime) << true;
    QTest::addRow("Date-Time") << int(ftDate) << int(ftTime) << false;
    QTest::addRow("Time-Time") << int(ftTime) << int(ftTime) << true;
    QTest::addRow("Time-DateTime") << int(ftTime) << int(ftDateTime) << false;
    QTest::addRow("Memo-Memo") << int(ftMemo) << int(ftMemo) << false;
    QTest::addRow("Blob-Char") << int(ftBlob) << int(ftString) << false;
    QTest::addRow("Bytes-Bytes") << int(ftBytes) << int(ftBytes) << false;
    QTest::addRow("VarBytes-VarBytes") << int(ftVarBytes) << int(ftVarBytes) << false;
    QTest::addRow("unknown-unknown") << int(ftUnknown) << int(ftUnknown) << false;
    QTest::addRow("cursor-cursor") << int(ftCursor) << int(ftCursor) << false;
    // A type number outside the known range is refused even though both sides are equal.
    QTest::addRow("out of range") << 23 << 23 << false;
}

// Tested in both directions, because the user may drag a join from either table and the answer
// must not depend on it.
void tst_Model::joinTypes()
{
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(bool, accepted);
    QCOMPARE(ModelRules::joinTypesCompatible(left, right), accepted);
    QCOMPARE(ModelRules::joinTypesCompatible(right, left), accepted);
}

// Starting from orders makes it the left table although customers was added first: left and right
// follow the arguments.
void tst_Model::joinByLines()
{
    Fixture f;
    TTableMem *c = f.add(QStringLiteral("CUSTOMER.DB"));
    TTableMem *o = f.add();
    TJoinObject *j = f.model.AddJoinByLines(o, 1, c, 0);
    QVERIFY(j);
    QCOMPARE(j->LeftTable, o);
    QCOMPARE(j->RightTable, c);
    QCOMPARE(j->LeftFieldIndex, 1);
    QCOMPARE(j->RightFieldIndex, 0);
    QCOMPARE(j->JoinKind, 0);
    QCOMPARE(j->JoinOperator, 0);
    // A new join has no screen position until it is drawn, which this value marks.
    QCOMPARE(j->HitStart, TJoinObject::kNotDrawn);

    QVERIFY(!f.model.AddJoinByLines(o, 0, c, 1)); // Autoinc to Char
    QVERIFY(!f.model.AddJoinByLines(o, 1, c, 2)); // Memo
    // This constructor makes a list of two copies, one for each refused pair above.
    QCOMPARE(f.prompt.messages(),
        QStringList(2, "Field types does not match or join not allowed on this couple !"));
    QVERIFY(!f.model.AddJoinByLines(o, 1, c, 9)); // no such line: silently nothing
    QCOMPARE(f.prompt.messages().size(), 2);
    QCOMPARE(f.model.Joins.size(), size_t(1));
}

// A calculated field has no database column behind it, so its shape line must not become a join
// end. The bar in a typed name is replaced on creation.
void tst_Model::joinRefusesCalculatedLines()
{
    Fixture f;
    TTableMem *c = f.add(QStringLiteral("CUSTOMER.DB"));
    TTableMem *o = f.add();
    TuserField *net = f.calc(QStringLiteral("Net|Tax"), QStringLiteral("T2.PRICE"), o);
    QCOMPARE(net->Name, QStringLiteral("Net_Tax"));
    f.model.RefreshNames();
    QCOMPARE(o->Shape.lineTexts().last(), QStringLiteral("Net_Tax|calc|22"));

    // A name read from an older file may still hold the bar and split its line.
    net->Name = QStringLiteral("Net|Tax");
    // The line now has four parts instead of three, and its second part reads Tax where calc would
    // normally stand. The refusal below must therefore not depend on splitting the text there.
    f.model.RefreshNames();
    QCOMPARE(o->Shape.lineTexts().last(), QStringLiteral("Net|Tax|calc|22"));
    QVERIFY(!f.model.AddJoinByLines(c, 0, o, 4));
    QVERIFY(!f.model.AddJoinByLines(o, 4, c, 0));
    QCOMPARE(f.prompt.messages(), QStringList(2, "Join not allowed on calc fields !"));
    QVERIFY(f.model.Joins.empty());
}

// Operator 0 is written as = and 5 as <>. The text is made anew on each call: switching
// ShowLogicalFN changes it without RefreshNames.
void tst_Model::joinText()
{
    Fixture f;
    TTableMem *c = f.add(QStringLiteral("CUSTOMER.DB"));
    TTableMem *o = f.add();
    TJoinObject *j = f.model.AddJoin(c, 0, o, 1);
    QCOMPARE(f.model.JoinText(*j), QStringLiteral("CUSTNO=CUSTNO"));
    j->JoinOperator = 5;
    f.model.SetLogicalFieldName(o, 1, QStringLiteral("Customer"));
    QCOMPARE(f.model.JoinText(*j), QStringLiteral("CUSTNO<>CUSTNO"));
    f.model.ShowLogicalFN = true;
    QCOMPARE(f.model.JoinText(*j), QStringLiteral("CUSTNO<>Customer"));
}

// The counter is the largest number found in the aliases, where an alias counts as all its digits
// in a row: X1Y2 gives 12. Values of 1000000 and more are ignored. If a model has tables but no
// usable number, the counter becomes 1000000; with no tables it is 0.
void tst_Model::aliasCounter_data()
{
    QTest::addColumn<QStringList>("aliases");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("next");

    QTest::addRow("T3 continues with T4") << QStringList { "T3" } << 3 << "T4";
    QTest::addRow("largest number wins") << QStringList { "T1", "T4" } << 4 << "T5";
    QTest::addRow("no digits") << QStringList { "A", "B" } << 1000000 << "T1000001";
    QTest::addRow("digits read in order") << QStringList { "X1Y2" } << 12 << "T13";
    // Seven digits but the value 7: the limit applies to the value and not to the length.
    QTest::addRow("leading zeros") << QStringList { "T0000007" } << 7 << "T8";
    QTest::addRow("1000000 and more ignored") << QStringList { "T1000000", "T2" } << 2 << "T3";
    // This number exceeds a 32-bit int and must be ignored like other large ones, not wrapped into
    // a small value.
    QTest::addRow("only large numbers") << QStringList { "T99999999999" } << 1000000 << "T1000001";
    QTest::addRow("empty model") << QStringList {} << 0 << "T1";
}

void tst_Model::aliasCounter()
{
    QFETCH(QStringList, aliases);
    QFETCH(int, counter);
    QFETCH(QString, next);
    Fixture f;
    for (const QString &a : aliases)
        f.addAs(a);
    // Needed because addAs sets aliases behind the counter's back.
    f.model.RecomputeAliasCounter();
    QCOMPARE(f.model.AliasCounter, counter);
    QCOMPARE(f.add()->LocalAlias, next);
}

// Removing a table recomputes the counter from those that remain, so the highest number can be
// used again: T3 is removed and the next table is T3. Removing T1 changes nothing, as T2 and T3
// are still there.
void tst_Model::aliasCounterAfterRemoval()
{
    Fixture f;
    TTableMem *t1 = f.add();
    TTableMem *t2 = f.add();
    f.add();
    f.model.RemoveTable(f.model.Tables[2].get());
    QCOMPARE(f.add()->LocalAlias, QStringLiteral("T3"));
    f.model.RemoveTable(t1);
    QCOMPARE(f.model.AliasCounter, 3);
    f.model.RemoveTable(t2);
    // T1 and T2 are gone by now, so index 0 holds the last table, T3. With the model empty,
    // numbering starts over.
    f.model.RemoveTable(f.model.Tables[0].get());
    QCOMPARE(f.model.AliasCounter, 0);
    QCOMPARE(f.add()->LocalAlias, QStringLiteral("T1"));
}

// The counter is a starting point and no guarantee: a number whose alias exists must be skipped.
void tst_Model::aliasCounterSkipsTakenAlias()
{
    Fixture f;
    f.addAs(QStringLiteral("A"));
    f.addAs(QStringLiteral("B"));
    f.model.RecomputeAliasCounter();
    QCOMPARE(f.add()->LocalAlias, QStringLiteral("T1000001"));
    // Removes B. What remains is A, without digits, and T1000001, above the limit, so the counter
    // returns to 1000000. The next candidate T1000001 is taken, which leads to T1000002.
    f.model.RemoveTable(f.model.Tables[1].get()); // counter falls back to 1000000
    QCOMPARE(f.model.AliasCounter, 1000000);
    QCOMPARE(f.add()->LocalAlias, QStringLiteral("T1000002"));

    Fixture g;
    g.addAs(QStringLiteral("T2"));
    // Number 2 would be next but exists already, so the new table becomes T3.
    g.model.AliasCounter = 1; // as a model file may leave it
    QCOMPARE(g.add()->LocalAlias, QStringLiteral("T3"));
}

// Eleven tables are needed so that T1 and T11 exist together: a plain text search for T1 in a
// formula would also hit T11.PRICE. Removing T1 must take its joins, its columns and the
// calculated fields whose formulas use it, and nothing that belongs to T11.
void tst_Model::removeTableCascade()
{
    Fixture f;
    RecordingView view;
    TTableMem *t1 = f.add();
    for (int i = 2; i <= 11; ++i)
        f.add();
    TTableMem *t2 = f.model.Tables[1].get();
    TTableMem *t11 = f.model.Tables[10].get();
    QCOMPARE(t11->LocalAlias, QStringLiteral("T11"));
    // Attached after the tables were added, so the removal is the only event recorded.
    f.model.setView(&view);

    f.model.AddJoin(t1, 1, t11, 1);
    f.model.AddJoin(t11, 0, t1, 0);
    f.model.AddJoin(t2, 1, t11, 1);
    // Formula and attachment are crossed on purpose. Double1 uses T1 and is deleted although
    // attached to T11; Double11 uses T11 and survives, but loses its attachment to the removed T1.
    f.calc(QStringLiteral("Double1"), QStringLiteral("T1.PRICE*2"), t11);
    f.calc(QStringLiteral("Double11"), QStringLiteral("T11.PRICE*2"), t1);
    f.calc(QStringLiteral("QTY"), QStringLiteral("T1.QTY+1"));
    TQueryDef &q = f.model.Query;
    q.AddFieldColumn(t1, 2);
    q.AddFieldColumn(t11, 3); // a table field named like the calculated field QTY
    q.AddCalcColumn(f.model.UserFields[0].get());
    q.AddCalcColumn(f.model.UserFields[1].get());
    q.AddCalcColumn(f.model.UserFields[2].get());
    // Column 1 is sorted first and column 2 second. Column 1 goes with T1, so the remaining sort
    // moves up to number 1 and reads DESC(1).
    q.SetSort(1, true);
    q.SetSort(2, false);

    f.model.RemoveTable(t1);
    QCOMPARE(f.model.Tables.size(), size_t(10));
    // Two of the three joins touch T1, one from each side; the one between T2 and T11 stays.
    QCOMPARE(f.model.Joins.size(), size_t(1));
    QCOMPARE(f.model.Joins[0]->LeftTable, t2);
    QCOMPARE(userFieldNames(f.model), QStringList { "Double11" });
    QVERIFY(!f.model.UserFields[0]->AttachedTable);
    QCOMPARE(columnFields(q), (QStringList { "T11.QTY", "*CalcFld.Double11" }));
    QCOMPARE(q.column(1).Sort, QStringLiteral("DESC(1)"));
    QCOMPARE(view.events, QStringList { "removing T1" });
    QCOMPARE(f.model.AliasCounter, 11);
}

// Hiding a table takes its columns out of the query, along with calculated columns whose formulas
// use it. Case does not matter in that search: t1.price counts as a use of T1.
void tst_Model::hideTableRemovesItsColumns()
{
    Fixture f;
    TTableMem *t1 = f.add();
    TTableMem *t2 = f.add();
    TuserField *onT1 = f.calc(QStringLiteral("Gross"), QStringLiteral("t1.price*1.2"), t2);
    TuserField *onT2 = f.calc(QStringLiteral("Half"), QStringLiteral("T2.PRICE/2"), t2);
    TQueryDef &q = f.model.Query;
    q.AddFieldColumn(t1, 0);
    q.AddFieldColumn(t2, 0);
    q.AddCalcColumn(onT1);
    q.AddCalcColumn(onT2);
    // The fields were attached directly in the record, so the shape still has its four table
    // fields. The refresh adds one line for each of the two fields.
    QCOMPARE(t2->Shape.lines.size(), 4);
    f.model.RefreshNames();
    QCOMPARE(t2->Shape.lines.size(), 6);

    f.model.HideTable(t1);
    QVERIFY(!t1->Visible);
    QCOMPARE(columnFields(q), (QStringList { "T2.ORDERNO", "*CalcFld.Half" }));
    // Gross is attached to the visible T2, yet its line disappears because its formula needs the
    // hidden T1.
    QCOMPARE(t2->Shape.lineTexts().mid(4), QStringList { "Half|calc|22" });
    QCOMPARE(f.model.UserFields.size(), size_t(2)); // hiding keeps the model
}

// The name is cleaned first and then compared with existing names without regard to case, so "Net
// Price" collides with Net_Price. A refused row expects an empty created name and one message.
void tst_Model::calcFieldNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    const QString empty = QStringLiteral("You must specify a Name for the field !");
    const QString used = QStringLiteral("This name is already used !");
    QTest::addRow("plain") << none << "Margin"
                           << "Margin" << none;
    QTest::addRow("checked before use") << none << " Net price "
                                        << "Net_price" << none;
    QTest::addRow("empty") << none << ""
                           << "" << QStringList { empty };
    QTest::addRow("blanks only") << none << "   "
                                 << "" << QStringList { empty };
    QTest::addRow("same name in another case") << QStringList { "NET_PRICE" } << "net_price"
                                               << "" << QStringList { used };
    QTest::addRow("checks to a used name") << QStringList { "Net_Price" } << "Net Price"
                                           << "" << QStringList { used };
    // A reserved word creates no field at all, so the marker #BADNAME# does not become a field
    // name.
    QTest::addRow("reserved word refused")
        << none << "Sum"
        << "" << QStringList { "\"Sum\" is a SQL reserved word !" };
    QTest::addRow("second reserved word refused too")
        << QStringList { "Total" } << "COUNT"
        << "" << QStringList { "\"COUNT\" is a SQL reserved word !" };
    QTest::addRow("reserved once blanks are replaced")
        << none << "gen id"
        << "" << QStringList { "\"gen_id\" is a SQL reserved word !" };
    // The marker typed by hand gets the message for a missing name, not the one for a reserved
    // word.
    QTest::addRow("the bad-name marker itself") << none << "#BADNAME#"
                                                << "" << QStringList { empty };
}

void tst_Model::calcFieldNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, input);
    QFETCH(QString, created);
    QFETCH(QStringList, messages);
    Fixture f;
    // A calculated field cannot be created in a model without tables.
    f.add();
    for (const QString &name : existing)
        QVERIFY(f.model.CreateUserField(name));
    TuserField *field = f.model.CreateUserField(input);
    // A refused field gives a null QString here, which compares equal to the empty string in the
    // row.
    QCOMPARE(field ? field->Name : QString(), created);
    QCOMPARE(f.prompt.messages(), messages);
    QCOMPARE(int(f.model.UserFields.size()), int(existing.size()) + (field ? 1 : 0));
    if (field) {
        // A new field starts with this placeholder formula and without a table; both are set
        // later.
        QCOMPARE(field->Formula, QStringLiteral("<none>"));
        QVERIFY(!field->AttachedTable);
        QVERIFY(!field->QueryOnly);
    }
}

// Covers who may change what. In user mode new fields belong to the query and can be edited, while
// fields of the model are locked; in display mode nothing can be created or edited.
void tst_Model::calcFieldNeedsTableAndEditableMode()
{
    Fixture f;
    QVERIFY(!f.model.CreateUserField(QStringLiteral("X")));
    QCOMPARE(f.prompt.messages(), QStringList { "No table: can't create calculated fields !" });

    f.add();
    TuserField *model = f.model.CreateUserField(QStringLiteral("ModelField"));
    f.model.Mode = ztmm_user;
    TuserField *query = f.model.CreateUserField(QStringLiteral("QueryField"));
    QVERIFY(query->QueryOnly);
    QVERIFY(f.model.MayEditUserField(*query, true));
    f.prompt.reset();
    QVERIFY(!f.model.MayEditUserField(*model, true));
    f.model.DeleteUserField(model);
    QVERIFY(!f.model.RenameUserField(model, QStringLiteral("Other")));
    // Three messages for three attempts: the direct question, the deletion and the renaming. Both
    // fields are still there afterwards.
    QCOMPARE(f.prompt.messages(),
        QStringList(3, "This field is part of the model - it can be modified nor deleted."));
    QCOMPARE(f.model.UserFields.size(), size_t(2));

    f.model.Mode = ztmm_display;
    f.prompt.reset();
    QVERIFY(!f.model.CreateUserField(QStringLiteral("Y")));
    QVERIFY(!f.model.MayEditUserField(*query, true));
    // Display mode refuses without a prompt, unlike user mode.
    QCOMPARE(f.prompt.calls.size(), 0);
}

// Renames a calculated field to the name of a table field, so the query has two columns called
// QTY. A deletion that compared names alone would remove both.
void tst_Model::deleteCalcFieldKeepsTableColumnOfSameName()
{
    Fixture f;
    TTableMem *t = f.add();
    TuserField *qty = f.calc(QStringLiteral("qty2"), QStringLiteral("T1.QTY*2"), t);
    TuserField *other = f.calc(QStringLiteral("Other"), QStringLiteral("1"), t);
    TQueryDef &q = f.model.Query;
    q.AddFieldColumn(t, 3);
    q.AddCalcColumn(qty);
    q.AddCalcColumn(other);
    QVERIFY(f.model.RenameUserField(qty, QStringLiteral("QTY")));
    // Renaming also rewrites the query column of that field, while the table column before it
    // stays untouched.
    QCOMPARE(columnFields(q), (QStringList { "T1.QTY", "*CalcFld.QTY", "*CalcFld.Other" }));
    QCOMPARE(q.column(2).FieldName, QStringLiteral("QTY"));
    // Refused because another calculated field is called Other; case does not matter. The table
    // field QTY did not stand in the way of the earlier rename.
    QVERIFY(!f.model.RenameUserField(qty, QStringLiteral("other")));
    QCOMPARE(f.prompt.messages(), QStringList { "This name is already used !" });

    f.model.DeleteUserField(qty);
    QCOMPARE(columnFields(q), (QStringList { "T1.QTY", "*CalcFld.Other" }));
    QCOMPARE(q.column(1).TableRef, t);
    QCOMPARE(userFieldNames(f.model), QStringList { "Other" });
    QCOMPARE(t->Shape.lineTexts().last(), QStringLiteral("Other|calc|22"));
}

// Outside user mode all calculated fields are offered. In user mode a model field must be attached
// to a visible table, which rules out B, whose table is hidden, and C, which has none. D is also
// unattached but was created in user mode and belongs to the query, so it is offered.
void tst_Model::offeredUserFields()
{
    Fixture f;
    TTableMem *shown = f.add();
    TTableMem *hidden = f.add();
    TuserField *a = f.calc(QStringLiteral("A"), QStringLiteral("1"), shown);
    TuserField *b = f.calc(QStringLiteral("B"), QStringLiteral("1"), hidden);
    TuserField *c = f.calc(QStringLiteral("C"), QStringLiteral("1"));
    f.model.HideTable(hidden);
    QCOMPARE(f.model.OfferedUserFields(), (QList<TuserField *> { a, b, c }));
    f.model.Mode = ztmm_user;
    TuserField *d = f.calc(QStringLiteral("D"), QStringLiteral("1"));
    QCOMPARE(f.model.OfferedUserFields(), (QList<TuserField *> { a, d }));
}

// Tables T1..Tn; joins "a-b" by number; the visible tables; the requested table.
void tst_Model::joinPath_data()
{
    // A path starts with the requested table and ends with the visible one. Fewer steps win first;
    // among equally short paths the one whose aliases sort first as text is taken.
    QTest::addColumn<int>("tables");
    QTest::addColumn<QStringList>("joins");
    QTest::addColumn<QList<int>>("visible");
    QTest::addColumn<int>("root");
    QTest::addColumn<QStringList>("path");

    QTest::addRow("direct neighbour")
        << 2 << QStringList { "1-2" } << QList<int> { 1 } << 2 << QStringList { "T2", "T1" };
    // The way over T4 and T3 takes three steps and is listed first; the way over T2 takes two and
    // wins.
    QTest::addRow("fewest steps win") << 5 << QStringList { "5-4", "4-3", "3-1", "5-2", "2-1" }
                                      << QList<int> { 1 } << 5 << QStringList { "T5", "T2", "T1" };
    QTest::addRow("equal steps: first in sorted order")
        << 4 << QStringList { "4-3", "3-1", "4-2", "2-1" } << QList<int> { 1 } << 4
        << QStringList { "T4", "T2", "T1" };
    QTest::addRow("equal steps to two visible tables: the first in sorted order")
        << 4 << QStringList { "4-3", "4-2" } << QList<int> { 2, 3 } << 4
        << QStringList { "T4", "T2" };
    // Both paths begin T5, T1, so the choice falls at the end: T3 sorts before T4 although its
    // join was added later.
    QTest::addRow("a tie decided at the last table, not the first")
        << 5 << QStringList { "5-1", "1-4", "1-3" } << QList<int> { 3, 4 } << 5
        << QStringList { "T5", "T1", "T3" };
    QTest::addRow("sorted order, not join order")
        << 4 << QStringList { "4-3", "3-2", "4-1", "1-2" } << QList<int> { 2 } << 4
        << QStringList { "T4", "T1", "T2" };
    QTest::addRow("T1 sorts before T10")
        << 11 << QStringList { "11-10", "11-1", "10-2", "1-2" } << QList<int> { 2 } << 11
        << QStringList { "T11", "T1", "T2" };
    // T3 is one step away and T2 two, so distance decides before sort order does.
    QTest::addRow("the nearest visible table, wherever it is")
        << 4 << QStringList { "4-1", "1-2", "4-3" } << QList<int> { 2, 3 } << 4
        << QStringList { "T4", "T3" };
    QTest::addRow("joins count in both directions")
        << 3 << QStringList { "1-2", "3-2" } << QList<int> { 1 } << 3
        << QStringList { "T3", "T2", "T1" };
    QTest::addRow("visible root needs no path")
        << 2 << QStringList { "1-2" } << QList<int> { 1, 2 } << 2 << QStringList {};
    // T4 leads to T3 and T2, both hidden, and the visible T1 has no join. The result is empty, not
    // a partial path.
    QTest::addRow("no visible table reached")
        << 4 << QStringList { "4-3", "3-2" } << QList<int> { 1 } << 4 << QStringList {};
    // The join leads back to T2 itself and must neither count as a step nor keep the search going.
    QTest::addRow("self-join only")
        << 2 << QStringList { "2-2" } << QList<int> { 1 } << 2 << QStringList {};
}

void tst_Model::joinPath()
{
    QFETCH(int, tables);
    QFETCH(QStringList, joins);
    QFETCH(QList<int>, visible);
    QFETCH(int, root);
    QFETCH(QStringList, path);

    Fixture f;
    for (int i = 0; i < tables; ++i)
        f.add();
    // Turns the one-based table numbers of the rows into indices.
    auto table = [&](int n) { return f.model.Tables[size_t(n - 1)].get(); };
    for (const QString &j : joins)
        QVERIFY(f.model.AddJoin(
            table(j.section(u'-', 0, 0).toInt()), 1, table(j.section(u'-', 1, 1).toInt()), 1));
    for (int i = 1; i <= tables; ++i)
        table(i)->Visible = visible.contains(i);
    QCOMPARE(f.model.ChooseJoinPath(QStringLiteral("T%1").arg(root)), path);
}

// A chain of joins: a visible table as many steps away as the search goes is found, one step
// further is not.
void tst_Model::joinPathLength_data()
{
    // Steps are joins, not tables: 50 steps are the longest path accepted and give 51 aliases, as
    // the requested table is part of the result.
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("found");
    QTest::addRow("49 steps") << 49 << true;
    QTest::addRow("50 steps") << 50 << true;
    QTest::addRow("51 steps") << 51 << false;
}

void tst_Model::joinPathLength()
{
    QFETCH(int, steps);
    QFETCH(bool, found);
    Fixture f;
    // A chain of n joins needs n + 1 tables, hence the <= in the loop.
    for (int i = 0; i <= steps; ++i)
        f.add();
    for (int i = 0; i < steps; ++i) {
        QVERIFY(f.model.AddJoin(f.model.Tables[i].get(), 1, f.model.Tables[i + 1].get(), 1));
        f.model.Tables[i]->Visible = false;
    }
    // Only the far end is visible, so a search that stops too early finds nothing.
    f.model.Tables[steps]->Visible = true;
    const QStringList path = f.model.ChooseJoinPath(QStringLiteral("T1"));
    QCOMPARE(path.size(), found ? steps + 1 : 0);
    if (found)
        QCOMPARE(path.last(), f.model.Tables[steps]->LocalAlias);
}

void tst_Model::joinPathThroughCyclesFinishes()
{
    // Every table joined to every other, twice: paths that may revisit tables are countless.
    Fixture f;
    constexpr int n = 14;
    for (int i = 0; i < n; ++i)
        f.add();
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            if (a != b)
                f.model.AddJoin(f.model.Tables[a].get(), 1, f.model.Tables[b].get(), 1);
        }
    }
    for (const auto &t : f.model.Tables)
        t->Visible = false;
    // 14 tables with a join in each direction make 182 joins. Nothing is visible, so the search
    // has to exhaust the graph before it can answer; it finishes only if it does not follow tables
    // again and again.
    QCOMPARE(f.model.ChooseJoinPath(QStringLiteral("T5")), QStringList {});

    // A ring whose only visible table sits opposite the requested one.
    Fixture g;
    for (int i = 0; i < n; ++i)
        g.add();
    for (int i = 0; i < n; ++i) {
        g.model.AddJoin(g.model.Tables[i].get(), 1, g.model.Tables[(i + 1) % n].get(), 1);
        // The visible table has index 7, which is T8. It lies seven steps from T1 both ways round,
        // and the way over T14 wins because "T14" sorts before "T2" as text.
        g.model.Tables[i]->Visible = i == n / 2;
    }
    QCOMPARE(g.model.ChooseJoinPath(QStringLiteral("T1")),
        (QStringList { "T1", "T14", "T13", "T12", "T11", "T10", "T9", "T8" }));

    // Layers of six tables, each joined to every table of the next layer: 6^10 shortest paths
    // lead from T1 to the visible last layer. The first of them in sorted order is chosen.
    Fixture h;
    constexpr int width = 6;
    constexpr int layers = 11;
    h.add();
    for (int i = 0; i < width * layers; ++i)
        h.add();
    // Layer 0 is T1 alone. For the others, layer 2 with k = 0 gives index 1 + 6 + 0 = 7, which is
    // T8.
    auto layerTable = [&](int layer, int k) {
        return layer == 0 ? h.model.Tables[0].get()
                          : h.model.Tables[size_t(1 + (layer - 1) * width + k)].get();
    };
    for (int layer = 0; layer < layers; ++layer) {
        for (int a = 0; a < (layer == 0 ? 1 : width); ++a) {
            // Runs downwards so that the joins are not stored in table order; a search that just
            // took the first join it met would pick another path.
            for (int b = width - 1; b >= 0; --b)
                h.model.AddJoin(layerTable(layer, a), 1, layerTable(layer + 1, b), 1);
        }
    }
    for (const auto &t : h.model.Tables)
        t->Visible = false;
    layerTable(layers, width - 1)->Visible = true;
    QStringList expected { "T1" };
    for (int layer = 1; layer < layers; ++layer) {
        QStringList aliases;
        for (int k = 0; k < width; ++k)
            aliases << layerTable(layer, k)->LocalAlias;
        // Taking the smallest alias of each layer is enough, since any table is joined to the
        // whole next layer and a choice does not limit the following one. Layer 2 holds T8 to T13,
        // and its smallest is T10, because the comparison is by text.
        expected << *std::min_element(
            aliases.begin(), aliases.end(), [](const QString &a, const QString &b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
    }
    expected << layerTable(layers, width - 1)->LocalAlias;
    QCOMPARE(h.model.ChooseJoinPath(QStringLiteral("T1")), expected);
}

// Showing a hidden table also shows the tables on its join path: T3 brings T2 and ends at the
// visible T1. T4 has no join and must stay hidden during the first call.
void tst_Model::showTableWithJoinPath()
{
    Fixture f;
    RecordingView view;
    for (int i = 0; i < 4; ++i)
        f.add();
    auto table = [&](int n) { return f.model.Tables[size_t(n - 1)].get(); };
    f.model.AddJoin(table(3), 1, table(2), 1);
    f.model.AddJoin(table(2), 1, table(1), 1);
    for (int i = 2; i <= 4; ++i)
        table(i)->Visible = false;
    f.model.setView(&view);

    f.model.ShowTableWithJoinPath(QStringLiteral("T3"));
    QVERIFY(table(1)->Visible && table(2)->Visible && table(3)->Visible);
    QVERIFY(!table(4)->Visible);
    QCOMPARE(view.events, QStringList { "center T3" });

    f.model.ShowTableWithJoinPath(QStringLiteral("T4")); // no path: only itself
    QVERIFY(table(4)->Visible);
    // The count is unchanged, so a table shown without a path is not centred.
    QCOMPARE(view.events.size(), 1);
}

// Clearing removes content but keeps DistinctMode, which the test turns on to check just that. The
// empty query still reports one column, an unused one.
void tst_Model::clearEmptiesModelAndQuery()
{
    Fixture f;
    TTableMem *a = f.add();
    TTableMem *b = f.add();
    f.model.AddJoin(a, 1, b, 1);
    f.calc(QStringLiteral("X"), QStringLiteral("T1.QTY"), a);
    f.model.Query.AddFieldColumn(a, 0);
    f.model.Query.SetGlobalWhere(QStringLiteral("1=1"));
    f.model.Query.DistinctMode = true;
    f.model.ModelComment = QStringList { "c" };
    f.model.ModelFileName = QStringLiteral("/tmp/m.dml");
    f.model.ModelDate = QStringLiteral("today");

    f.model.Clear();
    QVERIFY(f.model.isEmpty());
    QCOMPARE(f.model.AliasCounter, 0);
    QVERIFY(f.model.ModelComment.isEmpty());
    QVERIFY(f.model.ModelFileName.isEmpty());
    QVERIFY(f.model.ModelDate.isEmpty());
    QCOMPARE(f.model.Query.columnCount(), 1);
    QVERIFY(!f.model.Query.column(1).isUsed());
    QVERIFY(f.model.Query.GlobalWhere.isEmpty());
    QVERIFY(f.model.Query.DistinctMode);
    // Numbering begins again with T1, as in a new model.
    QCOMPARE(f.add()->LocalAlias, QStringLiteral("T1"));
}

// Rechecking applies changed options to names already stored. It replaces characters but does not
// consult the reserved words, so SIZE, once accepted, is not turned into the bad-name marker.
void tst_Model::recheckNamesKeepsAcceptedNames_data()
{
    QTest::addColumn<bool>("fullANSI");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("logical");
    QTest::addColumn<QString>("rechecked");

    QTest::addRow("accent outside strict ANSI") << false << "_" << QString::fromUtf8("Prix unité")
                                                << "Prix_unit_";
    QTest::addRow("accent kept with full ANSI") << true << "_" << QString::fromUtf8("Prix unité")
                                                << QString::fromUtf8("Prix_unité");
    QTest::addRow("reserved word untouched") << false << "_" << "SIZE"
                                             << "SIZE";
    // The percent sign is replaced by a hyphen although strict mode would itself replace a hyphen
    // in a name, so the replacement must not be checked in turn.
    QTest::addRow("other replacement") << false << "-" << "Qty%"
                                       << "Qty-";
    QTest::addRow("empty replacement stands for _") << false << "" << "a b"
                                                    << "a_b";
}

void tst_Model::recheckNamesKeepsAcceptedNames()
{
    QFETCH(bool, fullANSI);
    QFETCH(QString, replacement);
    QFETCH(QString, logical);
    QFETCH(QString, rechecked);
    Fixture f;
    TTableMem *t = f.add();
    // Written straight into the record, because setting it through the model would already apply
    // the check.
    t->LogicalFieldNames[2] = logical;
    f.model.Query.AddFieldColumn(t, 2);
    f.model.ShowLogicalFN = true;
    f.model.Options.FullANSIAlias = fullANSI;
    f.model.Options.ReplacementChar = replacement;

    // One call has to update the record, the shape line and the query column, and without asking
    // the user.
    f.model.RecheckNames();
    QCOMPARE(t->LogicalFieldNames[2], rechecked);
    QCOMPARE(t->LogicalFieldNames[0], QStringLiteral("ORDERNO"));
    QCOMPARE(t->LocalAlias, QStringLiteral("T1"));
    QCOMPARE(t->Shape.lines[2].text.section(u'|', 0, 0), rechecked);
    QCOMPARE(f.model.Query.column(1).FieldName, rechecked);
    QVERIFY(f.prompt.calls.isEmpty());
}

// The lists may be incomplete: an empty name falls back to the physical CUSTNO, and the fourth
// field, which has no flag, counts as not hidden.
void tst_Model::logicalFieldNamesStoredAsGiven()
{
    Fixture f;
    TTableMem *t = f.add();
    f.model.ShowLogicalFN = true;
    // What the dialog hands over is stored without a second check: SIZE stays a name.
    f.model.SetLogicalFieldNames(t, { "Order", "", "SIZE", "Quantity" }, { false, true, false });
    QCOMPARE(t->LogicalFieldNames, (QStringList { "Order", "CUSTNO", "SIZE", "Quantity" }));
    QCOMPARE(t->FieldHidden, (QList<bool> { false, true, false, false }));
    QCOMPARE(t->Shape.lineTexts(),
        (QStringList { "Order|Autoinc|01", "SIZE|$|01", "Quantity|Int16|01" }));
    QVERIFY(f.prompt.calls.isEmpty());
}

// Formula and attachment follow different rules. In user mode the formula of a model field is
// locked and one message says so, but attaching that field to a table is still allowed. Display
// mode refuses both without a message, even for a query field.
void tst_Model::formulaAndAttachmentFollowTheMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("queryOnly");
    QTest::addColumn<bool>("formulaTaken");
    QTest::addColumn<bool>("attachmentTaken");
    QTest::addColumn<int>("messages");

    QTest::addRow("full") << int(ztmm_full) << false << true << true << 0;
    QTest::addRow("design") << int(ztmm_design) << false << true << true << 0;
    QTest::addRow("user, query field") << int(ztmm_user) << true << true << true << 0;
    QTest::addRow("user, model field") << int(ztmm_user) << false << false << true << 1;
    QTest::addRow("display") << int(ztmm_display) << true << false << false << 0;
}

void tst_Model::formulaAndAttachmentFollowTheMode()
{
    QFETCH(int, mode);
    QFETCH(bool, queryOnly);
    QFETCH(bool, formulaTaken);
    QFETCH(bool, attachmentTaken);
    QFETCH(int, messages);
    Fixture f;
    TTableMem *t = f.add();
    TuserField *field = f.calc(QStringLiteral("Net"), QStringLiteral("T1.PRICE"));
    // Set directly, so that each row can combine any mode with either kind of field, whatever mode
    // it was created in.
    field->QueryOnly = queryOnly;
    f.model.Mode = TVRZTMainMode(mode);
    f.prompt.reset();

    QCOMPARE(f.model.SetUserFieldFormula(field, QStringLiteral("T1.PRICE*2")), formulaTaken);
    // A refused change must leave the old formula in place.
    QCOMPARE(field->Formula, formulaTaken ? "T1.PRICE*2" : "T1.PRICE");
    QCOMPARE(f.model.AttachUserField(field, t), attachmentTaken);
    QCOMPARE(field->AttachedTable, attachmentTaken ? t : nullptr);
    // Attaching rebuilds the shape at once: four table fields and one calculated line, with no
    // separate refresh.
    QCOMPARE(t->Shape.lines.size(), attachmentTaken ? 5 : 4);
    QCOMPARE(f.prompt.messages().size(), messages);
}

// Runs without any application object, so tests here cannot count on an event loop.
QTEST_APPLESS_MAIN(tst_Model)
#include "tst_model.moc"
