/*
 * Puts tables, joins, calculated fields and query columns straight into one model's lists and
 * hands the result to GenerateSQL together with the options and the prompt. Order matters: joins
 * and columns find their table by local alias, and calculated columns their field by name, so
 * whatever they refer to must be added first. Returned pointers stay owned by the model, while a
 * returned column is a reference into the query's list.
 */
#pragma once

// Models and queries for the SQL generator's tests, built by filling the records directly so
// that a test can set up exactly the state it describes.

#include "querymodel/model.h"
#include "querymodel/query.h"
#include "querymodel/sqlgenerator.h"
#include "querymodel/sqloptions.h"
#include "scriptedprompt.h"

#include <QStringList>
#include <memory>

class SqlSample
{
public:
    ScriptedPrompt prompt;
    TDataModel model { prompt };
    TSQLOptions options;

    // Starts the query with no columns, so that it holds just those a test adds, in the order
    // added.
    SqlSample() { model.Query.Columns.clear(); }

    TTableMem *addTable(const QString &table, const QString &localAlias, const QStringList &fields,
        const QString &alias = QStringLiteral("DBDEMOS"))
    {
        auto t = std::make_unique<TTableMem>();
        t->Alias = alias;
        t->Table = table;
        t->LocalAlias = localAlias;
        t->LogicaltableName = alias + u':' + table;
        t->Visible = true;
        // The five lists are parallel and share one index per field, so each pass appends to all
        // of them.
        for (const QString &f : fields) {
            t->Fields << f;
            t->LogicalFieldNames << f;
            t->FieldHidden << false;
            t->FieldTypes << 3;
            t->FieldSizes << 0;
        }
        model.Tables.push_back(std::move(t));
        // The pointer outlives later additions: the vector may move its unique_ptrs, but not the
        // tables they own.
        return model.Tables.back().get();
    }

    // Sample table n (1..4) with local alias Tn: CUSTOMER.DB, ORDERS.DB, ITEMS.DB, PARTS.DB.
    TTableMem *addSampleTable(int n)
    {
        static const QList<QPair<QString, QStringList>> tables {
            { QStringLiteral("CUSTOMER.DB"), { "CustNo", "Company", "City", "Country" } },
            { QStringLiteral("ORDERS.DB"),
                { "OrderNo", "CustNo", "SaleDate", "AmountPaid", "ShipCity" } },
            { QStringLiteral("ITEMS.DB"), { "OrderNo", "ItemNo", "PartNo", "Qty", "Discount" } },
            { QStringLiteral("PARTS.DB"), { "PartNo", "Description", "ListPrice" } },
        };
        // n must lie within 1 to 4, as the index is not checked; 2 gives ORDERS.DB with alias T2.
        return addTable(tables[n - 1].first, u'T' + QString::number(n), tables[n - 1].second);
    }

    // The first `count` sample tables.
    void addSampleTables(int count = 4)
    {
        for (int n = 1; n <= count; ++n)
            addSampleTable(n);
    }

    // Compares case-sensitively, returns the first match, or null when no table has the alias.
    TTableMem *tableOf(const QString &localAlias) const
    {
        for (const auto &t : model.Tables) {
            if (t->LocalAlias == localAlias)
                return t.get();
        }
        return nullptr;
    }

    // left and right as "T1.CustNo"; kind 0 inner .. 3 full outer.
    TJoinObject *join(const QString &left, const QString &right, int kind = 0, int op = 0)
    {
        auto j = std::make_unique<TJoinObject>();
        j->LeftTable = tableOf(left.section(u'.', 0, 0));
        j->RightTable = tableOf(right.section(u'.', 0, 0));
        // Both tables must exist, since they are used without a null check. A misspelt field gives
        // index -1 rather than an error.
        j->LeftFieldIndex = int(j->LeftTable->Fields.indexOf(left.section(u'.', 1)));
        j->RightFieldIndex = int(j->RightTable->Fields.indexOf(right.section(u'.', 1)));
        j->JoinKind = kind;
        j->JoinOperator = op;
        model.Joins.push_back(std::move(j));
        return model.Joins.back().get();
    }

    TuserField *userField(const QString &name, const QString &formula)
    {
        auto f = std::make_unique<TuserField>();
        f->Name = name;
        f->Formula = formula;
        model.UserFields.push_back(std::move(f));
        return model.UserFields.back().get();
    }

    // A shown column of a table field given as "T1.Company", without a logical name (logical
    // field names hidden).
    TQueryColumn &column(const QString &qualified)
    {
        // An unknown alias still yields a column, only without a table binding.
        TQueryColumn c;
        TTableMem *t = tableOf(qualified.section(u'.', 0, 0));
        c.Field = qualified.section(u'.', 1);
        c.LocalAlias = qualified.section(u'.', 0, 0);
        c.Show = QStringLiteral("Show");
        if (t) {
            c.Table = t->Table;
            c.Database = t->Alias;
            c.TableRef = t;
            c.FieldIndex = int(t->Fields.indexOf(c.Field));
        }
        model.Query.Columns.append(c);
        // Valid only until the next column is appended, which may move the list's storage; finish
        // setting one column before adding another.
        return model.Query.Columns.last();
    }

    TQueryColumn &calcColumn(const QString &name)
    {
        TQueryColumn c;
        c.Field = c.FieldName = name;
        c.Table = c.LocalAlias = TQueryColumn::kCalcMarker;
        c.Show = QStringLiteral("Show");
        // Looked up now, so userField() has to be called with this name beforehand.
        c.UserFieldRef = model.FindUserFieldByName(name);
        model.Query.Columns.append(c);
        return model.Query.Columns.last();
    }

    TGeneratedSQL generate() { return GenerateSQL(model, model.Query, options, prompt); }
    // Generates anew on each call, so later changes to the model or the options show up.
    QStringList lines() { return generate().lines; }
};
