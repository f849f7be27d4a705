/*
 * Builds a data model whose tables come from an in-memory map instead of a database, and checks a
 * model for inner consistency. FileFixture fills the map in its constructor and hands the engine
 * to the model, so a table has to be in the map before add() asks for it. buildRichModel, meant
 * for a fresh fixture, sets many different properties on top of three such tables. brokenInvariant
 * works on a model from elsewhere just as well: it walks tables, joins, calculated fields and
 * query columns and stops at the first mismatch.
 */
#pragma once

// A model of the sample tables over a fake engine, for the tests of the stored files.

#include "querymodel/model.h"
#include "scriptedprompt.h"

#include <QHash>

// Knows field definitions but holds no rows: opening a table or a query throws EngineError,
// execSql does nothing and copyTable reports 0.
class FakeEngine : public TDatabaseEngine
{
public:
    QHash<QString, QList<TFieldDef>> tables; // by upper-case table name

    QStringList aliasNames(bool) const override { return { QStringLiteral("DBDEMOS") }; }
    QStringList aliasParams(const QString &) const override { return {}; }
    QStringList tableNames(const QString &, bool) override { return tables.keys(); }
    // The name is upper-cased before the lookup, so "Orders" finds the key ORDERS, while a key
    // inserted in lower case would not be found. An empty alias throws even for a known table.
    QList<TFieldDef> fieldDefs(const QString &alias, const QString &table) override
    {
        if (alias.isEmpty() || !tables.contains(table.toUpper()))
            throw EngineError(QStringLiteral("Table does not exist"));
        return tables.value(table.toUpper());
    }
    std::unique_ptr<TDataset> openTable(const QString &, const QString &) override
    {
        throw EngineError(QStringLiteral("not here"));
    }
    std::unique_ptr<TDataset> openQuery(const QString &, const QStringList &) override
    {
        throw EngineError(QStringLiteral("not here"));
    }
    void execSql(const QString &, const QStringList &) override { }
    qint64 copyTable(TDataset &, const TCopyRequest &, const TProgressCallback &) override
    {
        return 0;
    }
};

inline const QList<TFieldDef> kCustomerDefs { { QStringLiteral("CustNo"), ftFloat, 0 },
    { QStringLiteral("Company"), ftString, 30 }, { QStringLiteral("City"), ftString, 15 },
    { QStringLiteral("Country"), ftString, 20 } };
inline const QList<TFieldDef> kOrdersDefs { { QStringLiteral("OrderNo"), ftFloat, 0 },
    { QStringLiteral("CustNo"), ftFloat, 0 }, { QStringLiteral("SaleDate"), ftDateTime, 0 },
    { QStringLiteral("AmountPaid"), ftCurrency, 0 }, { QStringLiteral("ShipCity"), ftString, 15 } };
inline const QList<TFieldDef> kItemsDefs { { QStringLiteral("OrderNo"), ftFloat, 0 },
    { QStringLiteral("ItemNo"), ftFloat, 0 }, { QStringLiteral("PartNo"), ftFloat, 0 },
    { QStringLiteral("Qty"), ftInteger, 0 } };

struct FileFixture
{
    ScriptedPrompt prompt;
    FakeEngine engine;
    // Declared after prompt and engine because it is built from both: members are constructed in
    // this order and destroyed in reverse. The engine still has no tables at this point; the
    // constructor body adds them.
    TDataModel model { prompt, &engine };

    FileFixture()
    {
        engine.tables.insert(QStringLiteral("CUSTOMER"), kCustomerDefs);
        engine.tables.insert(QStringLiteral("ORDERS"), kOrdersDefs);
        engine.tables.insert(QStringLiteral("ITEMS"), kItemsDefs);
    }

    TTableMem *add(const QString &table)
    {
        return model.AddTable(QStringLiteral("DBDEMOS"), table);
    }

    // CUSTOMER, ORDERS and ITEMS with logical names, a hidden field, joins of several kinds
    // and operators, a model and a query-only calculated field, comments and shape looks.
    void buildRichModel()
    {
        TTableMem *c = add(QStringLiteral("CUSTOMER"));
        TTableMem *o = add(QStringLiteral("ORDERS"));
        TTableMem *i = add(QStringLiteral("ITEMS"));
        c->LogicaltableName = QStringLiteral("Customers");
        c->LogicalFieldNames[1] = QStringLiteral("Firm");
        c->FieldHidden[3] = true;
        o->Visible = false;
        i->Shape.top = 240;
        i->Shape.left = 310;
        i->Shape.captionFont.italic = true;
        i->Shape.linesFont
            = FontDesc { QStringLiteral("Courier"), 10, Colors::clRed, false, false, true, true };
        i->Shape.Rounded = true;
        i->Shape.TwoColumns = true;
        i->Shape.brushColor = -16777201; // a system colour
        // Each row is left table, left field, right table, right field, kind, operator, the tables
        // being indexes into the array below. { 2, 2, 1, 0, 3, 5 } joins field 2 of ITEMS to field
        // 0 of ORDERS with kind 3 and operator 5. Together the rows cover kinds 0 to 3 and
        // operators 1 to 5.
        const int kinds[][6] = { { 0, 0, 1, 0, 2, 2 }, { 1, 0, 2, 0, 1, 4 }, { 2, 2, 1, 0, 3, 5 },
            { 0, 0, 2, 1, 0, 1 }, { 1, 1, 0, 0, 0, 3 } };
        TTableMem *tables[] = { c, o, i };
        for (const auto &k : kinds) {
            TJoinObject *j = model.AddJoin(tables[k[0]], k[1], tables[k[2]], k[3]);
            Q_ASSERT(j);
            j->JoinKind = k[4];
            j->JoinOperator = k[5];
        }
        TuserField *total = model.CreateUserField(QStringLiteral("Total"));
        total->Formula = QStringLiteral("T3.Qty*2");
        total->AttachedTable = i;
        TuserField *margin = model.CreateUserField(QStringLiteral("Margin"));
        margin->Formula = QStringLiteral("T2.AmountPaid/10");
        margin->QueryOnly = true;
        model.ShowJoinText = true;
        model.ShowLogicalFN = true;
        // The empty middle line and the non-ASCII last character are both easily lost when text is
        // written and read back.
        model.ModelComment = QStringList { QStringLiteral("First line"), QString(),
            QStringLiteral("Third ") + QChar(0xE9) };
        model.VirtualWidth = 2000;
        model.VirtualHeight = 1500;
        // Comes last, when the logical names, the display flags and the calculated fields are all
        // in place.
        model.RefreshNames();
    }
};

// Empty when the model holds together; else what is wrong.
inline QString brokenInvariant(const TDataModel &m)
{
    auto inModel = [&](const TTableMem *t) { return t && m.IndexOfTable(t) >= 0; };
    for (const auto &t : m.Tables) {
        const qsizetype n = t->Fields.size();
        if (t->LogicalFieldNames.size() != n || t->FieldHidden.size() != n
            || t->FieldTypes.size() != n || t->FieldSizes.size() != n)
            return QStringLiteral("field lists of %1 differ in length").arg(t->LocalAlias);
        // Only the upper bound is checked: with 4 fields, index 4 is reported and index 3 passes.
        for (const TShapeLine &line : t->Shape.lines) {
            if (line.fieldIndex >= n)
                return QStringLiteral("shape line beyond the fields of %1").arg(t->LocalAlias);
        }
    }
    for (const auto &j : m.Joins) {
        // Membership is tested first, so that fieldCount() below is not called on a null table or
        // one outside the model.
        if (!inModel(j->LeftTable) || !inModel(j->RightTable))
            return QStringLiteral("join on a table outside the model");
        if (j->LeftFieldIndex < 0 || j->LeftFieldIndex >= j->LeftTable->fieldCount()
            || j->RightFieldIndex < 0 || j->RightFieldIndex >= j->RightTable->fieldCount())
            return QStringLiteral("join field index out of range");
    }
    for (const auto &u : m.UserFields) {
        if (u->AttachedTable && !inModel(u->AttachedTable))
            return QStringLiteral("calculated field attached outside the model");
    }
    if (m.Query.Columns.isEmpty())
        return QStringLiteral("query without columns");
    for (const TQueryColumn &c : m.Query.Columns) {
        // A column without a table is accepted here; a bound one needs a table of this model and
        // an index within its fields.
        if (c.TableRef
            && (!inModel(c.TableRef) || c.FieldIndex < 0
                || c.FieldIndex >= c.TableRef->fieldCount()))
            return QStringLiteral("column %1 bound outside its table").arg(c.Field);
        if (c.UserFieldRef && m.IndexOfUserField(c.UserFieldRef) < 0)
            return QStringLiteral("column %1 bound to a lost calculated field").arg(c.Field);
    }
    return QString();
}
