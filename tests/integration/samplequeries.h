#pragma once

// The generator's example queries over the sample database, built as a user builds them: tables
// added through the engine under the names it lists, joins and columns set on the model and its
// query. Statements run through the engine and their rows are compared as text.

#include "base/dbinterface.h"
#include "querymodel/model.h"
#include "querymodel/settings.h"
#include "querymodel/sqlgenerator.h"
#include "querymodel/sqloptions.h"
#include "scriptedprompt.h"

#include <QFile>
#include <QMetaType>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace SampleQueries {

// A model and query over one alias of an engine session.
class Builder
{
    TDatabaseEngine &m_engine;
    QString m_alias;

public:
    Builder(TDatabaseEngine &engine, const QString &alias, const TSQLOptions &options)
        : m_engine(engine)
        , m_alias(alias)
        , options(options)
    { }

    TSQLOptions options;
    ScriptedPrompt prompt;
    TDataModel model { prompt, &m_engine };
    QStringList problems; // what could not be built

    // The table under the name the engine lists for it (PostgreSQL lists folded names).
    TTableMem *table(const QString &name)
    {
        const QStringList names = m_engine.tableNames(m_alias);
        const auto it = std::find_if(names.begin(), names.end(),
            [&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
        TTableMem *t = it == names.end() ? nullptr : model.AddTable(m_alias, *it);
        if (!t)
            problems << QStringLiteral("no table ") + name;
        return t;
    }

    TJoinObject *join(TTableMem *left, const QString &leftField, TTableMem *right,
        const QString &rightField, int kind = 0)
    {
        TJoinObject *j = model.AddJoin(
            left, left->fieldIndexOf(leftField), right, right->fieldIndexOf(rightField));
        if (!j) {
            problems << QStringLiteral("no join ") + leftField + u' ' + rightField;
            return nullptr;
        }
        j->JoinKind = kind;
        return j;
    }

    // The position of the new column.
    int column(TTableMem *t, const QString &field)
    {
        const int position = model.Query.AddFieldColumn(t, t->fieldIndexOf(field));
        if (position == 0)
            problems << QStringLiteral("no column ") + field;
        return position;
    }

    TGeneratedSQL generate() { return GenerateSQL(model, model.Query, options, prompt); }
};

struct Example
{
    std::function<void(Builder &)> build;
    QString handSql;
    QList<int> sortKeys; // the columns whose order ORDER BY fixes; empty: any order
};

// How a value reads in a row text.
enum class Numbers {
    AsGiven,
    // Floats, money and decimals with two decimals, so that the REAL sums of SQLite and the
    // exact NUMERIC sums of PostgreSQL compare.
    TwoDecimals
};

// The rows of a statement as "value|value" texts, NULL as <null>; recordCount receives the
// count the dataset gives before the first row is read. Raises EngineError.
inline QStringList rowsOf(TDatabaseEngine &engine, const QString &alias, const QStringList &sql,
    Numbers numbers = Numbers::AsGiven, qint64 *recordCount = nullptr)
{
    std::unique_ptr<TDataset> ds = engine.openQuery(alias, sql);
    if (recordCount)
        *recordCount = ds->recordCount();
    QStringList rows;
    for (; !ds->eof(); ds->next()) {
        QStringList values;
        for (int i = 0; i < ds->fieldCount(); ++i) {
            const int type = ds->field(i).def.type;
            const QVariant v = ds->value(i);
            if (v.isNull())
                values << QStringLiteral("<null>");
            else if (numbers == Numbers::TwoDecimals
                && (type == ftFloat || type == ftCurrency || type == ftBCD
                    || v.typeId() == QMetaType::Double))
                values << QString::number(ds->asFloat(i), 'f', 2);
            else
                values << ds->asText(i);
        }
        rows << values.join(u'|');
    }
    return rows;
}

// The key columns of every row, in order.
inline QStringList sortKeysOf(const QStringList &rows, const QList<int> &keys)
{
    QStringList out;
    for (const QString &row : rows) {
        const QStringList values = row.split(u'|');
        QStringList key;
        for (int k : keys)
            key << values.value(k);
        out << key.join(u'|');
    }
    return out;
}

// Reads the options of a shipped database profile into options; until the profile is shipped,
// options stay as the caller built them (the options it must give). Returns the reader's
// messages when the profile cannot be read.
inline QString readProfile(const QString &fileName, TSQLOptions &options)
{
    const QString path = QStringLiteral(VRZT_PROFILE_DIR "/") + fileName;
    if (!QFile::exists(path)) {
        qInfo("%s is not shipped yet: its options are built in code", qPrintable(path));
        return QString();
    }
    try {
        TSettingsFile().ReadProfile(path, options);
    } catch (const VrError &e) {
        return path + u'\n' + e.message();
    }
    return QString();
}

} // namespace SampleQueries

Q_DECLARE_METATYPE(SampleQueries::Example)

namespace SampleQueries {

// The rows of a _data function: one column "example". The hand-written statements name the
// tables unquoted and the fields quoted, as the sample database creates them, so that one text
// runs on SQLite and on PostgreSQL.
inline void addExampleRows()
{
    QTest::addColumn<Example>("example");

    QTest::addRow("inner join in WHERE")
        << Example { [](Builder &b) {
                        TTableMem *customer = b.table("CUSTOMER");
                        TTableMem *orders = b.table("ORDERS");
                        b.join(customer, "CustNo", orders, "CustNo");
                        b.model.Query.SetSort(b.column(customer, "Company"), true);
                        b.model.Query.SetCondition(b.column(orders, "OrderNo"), "> 1000");
                    },
               R"(SELECT c."Company", o."OrderNo" FROM CUSTOMER c JOIN ORDERS o )"
               R"(ON c."CustNo" = o."CustNo" WHERE o."OrderNo" > 1000 ORDER BY c."Company")",
               { 0 } };
    QTest::addRow("left outer join, sum grouped")
        << Example { [](Builder &b) {
                        TTableMem *customer = b.table("CUSTOMER");
                        TTableMem *orders = b.table("ORDERS");
                        b.join(customer, "CustNo", orders, "CustNo", 1);
                        b.model.Query.SetGroup(b.column(customer, "Company"));
                        const int paid = b.column(orders, "AmountPaid");
                        b.model.Query.SetAgregate(paid, 5);
                        b.model.Query.column(paid).FieldName = QStringLiteral("Paid");
                        b.options.AsOperator = QStringLiteral("AS");
                    },
               R"(SELECT c."Company", SUM(o."AmountPaid") FROM CUSTOMER c LEFT JOIN ORDERS o )"
               R"(ON c."CustNo" = o."CustNo" GROUP BY c."Company")",
               {} };
    QTest::addRow("inner join chain in FROM")
        << Example { [](Builder &b) {
                        TTableMem *customer = b.table("CUSTOMER");
                        TTableMem *orders = b.table("ORDERS");
                        TTableMem *items = b.table("ITEMS");
                        b.join(customer, "CustNo", orders, "CustNo");
                        b.join(orders, "OrderNo", items, "OrderNo");
                        b.column(customer, "Company");
                        b.options.INNERinWhere = false;
                    },
               R"(SELECT c."Company" FROM CUSTOMER c JOIN ORDERS o ON c."CustNo" = o."CustNo" )"
               R"(JOIN ITEMS i ON o."OrderNo" = i."OrderNo")",
               {} };
}

} // namespace SampleQueries

namespace SampleQueries {

// Builds the example on alias, runs its statement and the hand-written one through the engine and
// compares their rows; gives the generated statement and its rows. A failure is recorded in the
// running test (check QTest::currentTestFailed()).
inline void checkExample(TDatabaseEngine &engine, const QString &alias, const TSQLOptions &options,
    const Example &example, QStringList &lines, QStringList &rows)
{
    Builder b(engine, alias, options);
    example.build(b);
    QVERIFY2(b.problems.isEmpty(), qPrintable(b.problems.join(u'\n')));
    const TGeneratedSQL sql = b.generate();
    QCOMPARE(b.prompt.texts(), QStringList());
    QCOMPARE(sql.alias, alias);
    lines = sql.lines;

    QStringList expected;
    qint64 count = -1;
    try {
        rows = rowsOf(engine, sql.alias, lines, Numbers::AsGiven, &count);
    } catch (const EngineError &e) {
        QFAIL(qPrintable(lines.join(u'\n') + u'\n' + e.message()));
    }
    try {
        expected = rowsOf(engine, alias, { example.handSql });
    } catch (const EngineError &e) {
        QFAIL(qPrintable(example.handSql + u'\n' + e.message()));
    }
    QVERIFY(!expected.isEmpty());
    QCOMPARE(count, qint64(rows.size()));
    QCOMPARE(sortKeysOf(rows, example.sortKeys), sortKeysOf(expected, example.sortKeys));
    QStringList generated = rows;
    generated.sort();
    expected.sort();
    QCOMPARE(generated, expected);
}

} // namespace SampleQueries
