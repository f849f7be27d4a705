/*
 * Checks how a condition is composed, first as plain text rules and then through the editor and
 * the dialogs around it. The rule tests pass a statement with its selection, or a name, to the
 * ConditionRules functions and compare the result with a table of rows. The editor tests drive the
 * widgets directly, and the last two let a script answer the dialogs that TConditionTools opens,
 * including a look-up opened from inside another dialog. Each test function builds its own small
 * model, so that hiding a table or renaming a field in one leaves the others alone.
 */
#include "dialogscript.h"
#include "modeler/conditionrules.h"
#include "modeler/conditiontools.h"
#include "modeler/finputvar.h"
#include "modeler/fvalex.h"
#include "modeler/fwhere.h"
#include "querymodel/model.h"
#include "scriptedprompt.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using ConditionRules::EditState;
using ConditionRules::Source;
// QFETCH and addColumn need the type registered as a metatype; the macro has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(ConditionRules::EditState)
Q_DECLARE_METATYPE(ConditionRules::Source)

namespace {
// CUSTOMER (CustNo, Company, a hidden Secret) and a hidden ORDERS, with calculated fields.
struct ConditionFixture
{
    // Must stay before the model, which is constructed on it: members are initialized in the order
    // of declaration.
    ScriptedPrompt prompt;
    TDataModel model { prompt };
    TTableMem *customer;
    TTableMem *orders;

    ConditionFixture()
    {
        customer = model.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("CUSTOMER"),
            { { QStringLiteral("CustNo"), ftInteger }, { QStringLiteral("Company"), ftString, 30 },
                { QStringLiteral("Secret"), ftString, 5 } });
        orders = model.AddTableFromDefs(QStringLiteral("DEMO"), QStringLiteral("ORDERS"),
            { { QStringLiteral("Qty"), ftInteger }, { QStringLiteral("Price"), ftCurrency } });
        // From here on the field is Company in SQL but Firm wherever a logical name is shown or
        // looked up.
        customer->LogicalFieldNames[1] = QStringLiteral("Firm");
        customer->FieldHidden[2] = true;
        TuserField *total = model.CreateUserField(QStringLiteral("Total"));
        // T1 and T2 are the local aliases in the order the tables were added, so T2 is ORDERS.
        total->Formula = QStringLiteral("T2.Qty*T2.Price");
        total->AttachedTable = orders;
        // Has a table but no formula, while Loose below has a formula but no table. Neither may
        // turn up among the field items.
        TuserField *none = model.CreateUserField(QStringLiteral("Empty"));
        none->AttachedTable = customer;
        TuserField *loose = model.CreateUserField(QStringLiteral("Loose"));
        loose->Formula = QStringLiteral("1");
    }
};

const QString kBetween = QStringLiteral("BETWEEN _Const_ AND _Const_");
} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// the slot without that ending.
class TestConditionEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void insert_data();
    void insert();
    void placeholderWalk();
    void fieldItems();
    void constantAndVariable_data();
    void constantAndVariable();
    void valueQuery_data();
    void valueQuery();
    void variableField();
    void editorButtonsAndLists();
    void editConditionRunsTheEditor();
    void askVariableLooksUpItsField();
};

// A state is the text, the start of the selection and its length; length 0 is a bare caret. An
// insertion is normally set between two blanks. If no placeholder is left to select, the caret
// ends just after the inserted text, before the closing blank.
void TestConditionEditor::insert_data()
{
    QTest::addColumn<EditState>("before");
    QTest::addColumn<QString>("item");
    QTest::addColumn<Source>("source");
    QTest::addColumn<EditState>("after");
    // The added blank is position 0, BETWEEN takes 1 to 7 and a blank 8, so _Const_ starts at 9
    // and is 7 long.
    QTest::addRow("template into an empty statement selects the first placeholder")
        << EditState {} << kBetween << Source::Text
        << EditState { u' ' + kBetween + u' ', 9, 7 };
    // The bracketed origin is cut off. The reference has 11 characters, so after the leading blank
    // the caret stands at 12.
    QTest::addRow("field item keeps only its reference")
        << EditState {} << QStringLiteral("T1.\"CustNo\" [DEMO:CUSTOMER.CustNo]")
        << Source::FieldItem << EditState { QStringLiteral(" T1.\"CustNo\" "), 12, 0 };
    // Same shape as a field item, but Source::Text: only items from the field list lose their
    // bracket.
    QTest::addRow("a typed constant keeps its bracket")
        << EditState {} << QStringLiteral("'a [b]'") << Source::Text
        << EditState { QStringLiteral(" 'a [b]' "), 8, 0 };
    // The formula goes in with parentheses, so that operators around it cannot split it. From
    // caret 1, one blank and 17 characters lead to 19.
    QTest::addRow("calculated field item becomes its formula")
        << EditState { QStringLiteral("x"), 1, 0 } << QStringLiteral("(*) Total")
        << Source::FieldItem << EditState { QStringLiteral("x (T2.Qty*T2.Price) "), 19, 0 };
    // The text stays, yet the caret moves from 1 to 2, as it would for an empty insertion behind
    // one blank.
    QTest::addRow("unknown calculated field inserts nothing")
        << EditState { QStringLiteral("abc"), 1, 0 } << QStringLiteral("(*) Nope")
        << Source::FieldItem << EditState { QStringLiteral("abc"), 2, 0 };
    // No blanks are added on either side here: 1 plus the 3 characters of the item gives 4.
    QTest::addRow("a leading blank goes in as it is")
        << EditState { QStringLiteral("AB"), 1, 0 } << QStringLiteral(" = ") << Source::Text
        << EditState { QStringLiteral("A = B"), 4, 0 };
    // The 5 selected characters from position 4 go, and the blank before them stays, hence two
    // blanks before the 1.
    QTest::addRow("replaces the selection")
        << EditState { QStringLiteral("x = _SET_"), 4, 5 } << QStringLiteral("1")
        << Source::Text << EditState { QStringLiteral("x =  1 "), 6, 0 };
    QTest::addRow("a placeholder inside a constant is the user's text")
        << EditState { QStringLiteral("\"a _Const_\""), 11, 0 } << QStringLiteral("x")
        << Source::Text << EditState { QStringLiteral("\"a _Const_\" x "), 13, 0 };
    // _Set_ is looked for before _Const_, so it is selected at 9 although _Const_ stands earlier,
    // at 1.
    QTest::addRow("placeholders by order of search, not of place")
        << EditState {} << QStringLiteral("_Const_ _Set_") << Source::Text
        << EditState { QStringLiteral(" _Const_ _Set_ "), 9, 5 };
}

void TestConditionEditor::insert()
{
    QFETCH(EditState, before);
    QFETCH(QString, item);
    QFETCH(Source, source);
    ConditionFixture f;
    // Compares with the column named "after" of the current row.
    QTEST(ConditionRules::insert(before, item, source, f.model), "after");
}

void TestConditionEditor::placeholderWalk()
{
    ConditionFixture f;
    TF_Where editor(f.model);
    editor.insertItem(kBetween);
    editor.Edit3->setText(QStringLiteral("10"));
    // Replaces the selected placeholder and selects the next one, so repeated insertions fill a
    // template from one gap to the next. The doubled blanks in the expected text are the
    // template's own plus those of the insertion.
    editor.insertConstant();
    const EditState second = editor.editState();
    QCOMPARE(second.text, QStringLiteral(" BETWEEN  \"10\"  AND _Const_ "));
    QCOMPARE(second.text.mid(second.selStart, second.selLength), QStringLiteral("_Const_"));
    // The selection survives the focus going to a button.
    editor.Edit3->setFocus();
    editor.Edit3->setText(QStringLiteral("20"));
    editor.insertConstant();
    QCOMPARE(editor.statement(), QStringLiteral(" BETWEEN  \"10\"  AND  \"20\"  "));

    editor.setStatement(QString());
    // Three different placeholders: the field reference must take _Fieldname_ and leave _StartPos_
    // selected, not _Length_.
    editor.cbFuncs->setCurrentText(
        QStringLiteral("SUBSTRING( _Fieldname_ FROM _StartPos_ FOR _Length_ )"));
    editor.insertFunction();
    // The entries continue with the bracketed origin of the field, so only their beginning can be
    // matched.
    editor.cbFlds->setCurrentIndex(editor.cbFlds->findText(
        QStringLiteral("T1.\"CustNo\""), Qt::MatchStartsWith));
    editor.insertFieldReference();
    const EditState s = editor.editState();
    QCOMPARE(s.text.mid(s.selStart, s.selLength), QStringLiteral("_StartPos_"));
    QVERIFY(s.text.contains(QStringLiteral("SUBSTRING(  T1.\"CustNo\"  FROM")));
}

void TestConditionEditor::fieldItems()
{
    ConditionFixture f;
    // The items are in sorted order, not in the order of the model: Company comes before CustNo
    // and Price before Qty. The reference uses the stored name and the bracket the logical one.
    // The hidden Secret is missing, as are the calculated fields without a formula or a table.
    QCOMPARE(ConditionRules::fieldItems(f.model),
        (QStringList { "(*) Total", "T1.\"Company\" [DEMO:CUSTOMER.Firm]",
            "T1.\"CustNo\" [DEMO:CUSTOMER.CustNo]", "T2.\"Price\" [DEMO:ORDERS.Price]",
            "T2.\"Qty\" [DEMO:ORDERS.Qty]" }));
    // Total disappears together with ORDERS, the table it is attached to.
    f.model.HideTable(f.orders);
    QCOMPARE(ConditionRules::fieldItems(f.model),
        (QStringList { "T1.\"Company\" [DEMO:CUSTOMER.Firm]",
            "T1.\"CustNo\" [DEMO:CUSTOMER.CustNo]" }));
}

void TestConditionEditor::constantAndVariable_data()
{
    QTest::addColumn<QString>("alphaQuote");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("constant");
    QTest::addColumn<QString>("variable");
    QTest::addRow("default options") << "\"" << "ABC" << "\"ABC\"" << "$ABC";
    // The constant doubles the quote character it is enclosed in; the variable turns the same
    // character into an underscore.
    QTest::addRow("a string constant of the dialect, its quotes doubled")
        << "'" << "O'Hara" << "'O''Hara'" << "$O_Hara";
    QTest::addRow("blank in a variable name") << "'" << "min price" << "'min price'"
                                              << "$min_price";
    QTest::addRow("letters the variable scanner does not take")
        << "'" << QString::fromUtf8("quantité") << QString::fromUtf8("'quantité'")
        << "$quantit_";
    QTest::addRow("a reserved word is a fine variable") << "'" << "select" << "'select'"
                                                        << "$select";
    // Blanks alone still make a constant of two blanks, but they make no variable, not even a lone
    // $.
    QTest::addRow("nothing typed") << "'" << "  " << "'  '" << "";
}

void TestConditionEditor::constantAndVariable()
{
    QFETCH(QString, alphaQuote);
    QFETCH(QString, typed);
    TSQLOptions options;
    // Only the constant depends on the options; the variable is derived from the typed text alone.
    options.AlphaQuote = alphaQuote;
    QTEST(ConditionRules::constantText(typed, options), "constant");
    QTEST(ConditionRules::variableText(typed), "variable");
}

void TestConditionEditor::valueQuery_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("logical");
    QTest::addColumn<QString>("asOperator");
    QTest::addColumn<QStringList>("sql");
    // The operator is set between two blanks of its own, so an operator that is itself a blank
    // yields three in a row.
    QTest::addRow("plain names") << "CUSTOMER" << "Firm" << " "
                                 << QStringList { "SELECT DISTINCT T1.\"Company\"   Firm",
                                        "FROM CUSTOMER   T1", "ORDER BY 1" };
    QTest::addRow("a logical name with a blank is quoted")
        << "CUSTOMER" << "Species Name" << " "
        << QStringList { "SELECT DISTINCT T1.\"Company\"   \"Species Name\"",
               "FROM CUSTOMER   T1", "ORDER BY 1" };
    // The extension .DB is dropped in the FROM clause, and AS appears before both the column's
    // name and the table's alias.
    QTest::addRow("a table file named as the generator names it")
        << "CUSTOMER.DB" << "Firm" << "AS"
        << QStringList { "SELECT DISTINCT T1.\"Company\" AS Firm", "FROM CUSTOMER AS T1",
               "ORDER BY 1" };
}

void TestConditionEditor::valueQuery()
{
    QFETCH(QString, table);
    QFETCH(QString, logical);
    QFETCH(QString, asOperator);
    ConditionFixture f;
    f.customer->Table = table;
    f.customer->LogicalFieldNames[1] = logical;
    TSQLOptions options;
    options.AsOperator = asOperator;
    // Field 1 is Company: the query selects the stored name and labels it with the logical name
    // set above.
    QTEST(ConditionRules::valueQuery(*f.customer, 1, options), "sql");
}

void TestConditionEditor::variableField()
{
    ConditionFixture f;
    // Two tables now have a field named Firm, which makes the choice between them visible.
    f.orders->LogicalFieldNames[0] = QStringLiteral("Firm");
    ConditionRules::FieldRef r = ConditionRules::variableField(f.model, QStringLiteral("FIRM"));
    QCOMPARE(r.table, f.orders); // the last table that has one
    QCOMPARE(r.field, 0);
    f.model.HideTable(f.orders);
    // Case does not matter, and a hidden table is passed over, so the search falls back to
    // CUSTOMER.
    r = ConditionRules::variableField(f.model, QStringLiteral("firm"));
    QCOMPARE(r.table, f.customer);
    // Secret exists under this very name; it is not found because the field is hidden.
    QVERIFY(!ConditionRules::variableField(f.model, QStringLiteral("Secret")).isValid());
}

void TestConditionEditor::editorButtonsAndLists()
{
    ConditionFixture f;
    TF_Where editor(f.model);
    // The title before any mode is set; setMode() replaces it.
    QCOMPARE(editor.windowTitle(), QStringLiteral("Input a condition (added in the WHERE clause)"));
    editor.setMode(2);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Input the Group By definition"));
    QCOMPARE(editor.lbFlds->count(), editor.cbFlds->count());
    QCOMPARE(editor.lbFunc->count(), f.model.Options.SQLFunctions.size());
    QCOMPARE(editor.lbop->count(), 21);

    editor.findChild<QPushButton *>(QStringLiteral("sbIn"))->click();
    EditState s = editor.editState();
    QCOMPARE(s.text.mid(s.selStart, s.selLength), QStringLiteral("_set_"));
    // The click on sbIn left _set_ selected, so this text lands inside the parentheses instead of
    // at the end.
    editor.findChild<QPushButton *>(QStringLiteral("sbNotNull"))->click();
    QCOMPARE(editor.statement(), QStringLiteral(" IN ( IS NOT NULL ) "));
    QVERIFY(editor.findChild<QPushButton *>(QStringLiteral("sbNotNull"))->font().strikeOut());

    // Empty inputs insert nothing.
    const QString before = editor.statement();
    editor.insertVariable();
    editor.insertConstant();
    // The box may already show a function, so it is emptied first; otherwise the insertion would
    // have something to insert.
    editor.cbFuncs->setCurrentText(QString());
    editor.insertFunction();
    QCOMPARE(editor.statement(), before);

    // The focus coming back (as after a click on a button) neither selects the whole statement,
    // which the next insertion would replace, nor moves the caret.
    editor.setStatement(QStringLiteral("> 1"));
    // A line edit normally selects its whole text when focus arrives by Tab, so this reason is the
    // one that would show the selection coming back. The event is sent directly, which needs no
    // visible window.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(editor.Edit1, &focusIn);
    QVERIFY(!editor.Edit1->hasSelectedText());
    // Position 3 is the end of "> 1", where setStatement() left the caret.
    QCOMPARE(editor.Edit1->cursorPosition(), 3);

    editor.setStatement(QString());
    editor.Edit2->setText(QStringLiteral("min price"));
    editor.insertVariable();
    QCOMPARE(editor.statement(), QStringLiteral(" $min_price "));
    editor.setStatement(QString());
    const QList<QListWidgetItem *> custNo
        = editor.lbFlds->findItems(QStringLiteral("T1.\"CustNo\""), Qt::MatchStartsWith);
    // Emitting the signal stands in for a real double click, which would need the item's place on
    // a shown list.
    Q_EMIT editor.lbFlds->itemDoubleClicked(custNo.first());
    QCOMPARE(editor.statement(), QStringLiteral(" T1.\"CustNo\" "));
}

void TestConditionEditor::editConditionRunsTheEditor()
{
    ConditionFixture f;
    f.model.Query.AddFieldColumn(f.customer, 1);
    DialogScript script;
    // The runner refers to the script and takes steps from its queue when a dialog opens, so steps
    // can be added later but the script must outlive the runner.
    TDialogRunner runner = script.runner();
    TConditionTools tools(f.model, runner, nullptr);
    QString caption;
    QString initial;
    script.then<TF_Where>([&](TF_Where &w) {
        caption = w.windowTitle();
        initial = w.statement();
        w.setStatement(QStringLiteral("= 'X'"));
        // In this dialog BitBtn2 accepts and BitBtn1 cancels; in TFinputVar it is the other way
        // round.
        w.BitBtn2->click();
        return resultOf(w);
    });
    QCOMPARE(tools.EditCondition(QStringLiteral("> 1"), 1), std::optional<QString>("= 'X'"));
    QCOMPARE(caption, QStringLiteral("Input the Where definition"));
    QCOMPARE(initial, QStringLiteral("> 1"));

    // Cancel: nothing; the look-up starts on the current column's table and field.
    QString table;
    QString field;
    // The look-up opens while this step is still running. The script removes a step from the queue
    // before calling it, so the TFValEx step queued next is the one that answers the nested
    // dialog.
    script.then<TF_Where>([&](TF_Where &w) {
        w.lookUpConstant();
        w.BitBtn1->click();
        return resultOf(w);
    });
    script.then<TFValEx>([&](TFValEx &v) {
        table = v.cbTables->currentText();
        field = v.cbFields->currentText();
        return int(QDialog::Rejected);
    });
    // A cancelled editor gives no value at all, which differs from an accepted empty statement.
    QCOMPARE(tools.EditCondition(QStringLiteral("> 1"), 1), std::nullopt);
    QCOMPARE(table, QStringLiteral("DEMO:CUSTOMER"));
    // The query's only column is field 1 of CUSTOMER, shown here by its logical name.
    QCOMPARE(field, QStringLiteral("Firm"));
    QVERIFY(script.done());
}

void TestConditionEditor::askVariableLooksUpItsField()
{
    ConditionFixture f;
    DialogScript script;
    TDialogRunner runner = script.runner();
    TConditionTools tools(f.model, runner, nullptr);
    QString table;
    QString field;
    QString prompt;
    script.then<TFinputVar>([&](TFinputVar &input) {
        prompt = input.windowTitle() + u'|' + input.prompt();
        // Opens the value look-up from inside the input; its step is queued below and cancels, so
        // the value comes from setValue().
        input.lookUp();
        input.setValue(QStringLiteral("42"));
        input.BitBtn1->click();
        return resultOf(input);
    });
    script.then<TFValEx>([&](TFValEx &v) {
        table = v.cbTables->currentText();
        field = v.cbFields->currentText();
        return int(QDialog::Rejected);
    });
    const TVariableAsker ask = tools.variableAsker();
    // The variable's name leads the look-up to the field Firm although the case differs.
    QCOMPARE(ask(QStringLiteral("firm")), std::optional<QString>("42"));
    QCOMPARE(prompt, QStringLiteral("Variable value Input|Enter value for variable: firm"));
    QCOMPARE(table, QStringLiteral("DEMO:CUSTOMER"));
    QCOMPARE(field, QStringLiteral("Firm"));

    // Cancel: none, which the run takes for an empty value.
    script.then<TFinputVar>([](TFinputVar &input) {
        input.BitBtn2->click();
        return resultOf(input);
    });
    QCOMPARE(ask(QStringLiteral("nobody")), std::nullopt);
    // Holds only if each queued step was used and no dialog came unexpectedly, so a look-up that
    // never opened fails here.
    QVERIFY(script.done());
}

// Supplies main() with an application object, which the widgets need.
QTEST_MAIN(TestConditionEditor)
#include "tst_conditioneditor.moc"
