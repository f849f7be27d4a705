// The report engine's expression language and function library, on a record held in memory.

#include "report/exprfunctions.h"
#include "report/reportexpr.h"

#include "base/error.h"

#include <QtTest>

namespace {

// Fields: Name 'Ann O''Hara', Qty 3, Price 2.5, Paid true, Sold 2024-03-07, Note NULL.
class Row : public TQRExprRow
{
public:
    // The order must match the names in resolve(), which hands out the indexes. Integers are
    // stored as qint64 because evaluate() compares result types. The list is public so that
    // aggregates() can swap in a second record.
    QVariantList values { QStringLiteral("Ann O'Hara"), qint64(3), 2.5, true, QDate(2024, 3, 7),
        QVariant() };
    // QList::value returns an invalid QVariant for an index outside the list, which reads as NULL.
    QVariant fieldValue(int field) const override { return values.value(field); }
};

// Passed to compile to turn a field name into its index in Row::values. The result -1 means
// unknown, and compile then reports an error.
int resolve(const QString &name)
{
    static const QStringList kNames = { "Name", "Qty", "Price", "Paid", "Sold", "Note" };
    for (int i = 0; i < kNames.size(); ++i) {
        if (kNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Handed to evaluate() as the current time, so DATE and TIME give the same result on every run.
const QDateTime kNow(QDate(2025, 1, 2), QTime(10, 20, 30));

} // namespace

// Names are resolved when an expression is compiled, and values are read from a Row when it is
// evaluated. One compiled expression can therefore be run over several records, which the
// aggregates rely on.
class TestReportExpr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void library()
    {
        const QList<TQRFunctionEntry> lib = ExprFunctions::library();
        QStringList names;
        for (const TQRFunctionEntry &e : lib) {
            names << e.name;
            // The builder reads the category from the first character and one argument a
            // further character; the description starts with the call, then "|".
            QVERIFY2(e.category() >= 1 && e.category() <= 7, qPrintable(e.name));
            QVERIFY2(e.description.startsWith(e.name) && e.description.count(u'|') == 1,
                qPrintable(e.description));
        }
        for (const char *required : { "SUM", "COUNT", "MAX", "MIN", "AVERAGE", "IF", "STR",
                 "UPPER", "LOWER", "COPY", "PRETTY", "DATE", "TIME", "INT", "FRAC", "SQRT",
                 "FORMATNUMERIC", "TYPEOF" })
            QVERIFY2(names.contains(QLatin1String(required)), required);
        // The lower-case spelling shows that find() ignores case.
        const TQRFunctionEntry copy = ExprFunctions::find(QStringLiteral("copy"))->entry;
        // The 7 is the category and each of the three letters stands for one argument, hence an
        // argumentCount of 3.
        QCOMPARE(copy.data, QStringLiteral("7SNN"));
        QCOMPARE(copy.argumentCount(), 3);
        QCOMPARE(ExprFunctions::find(QStringLiteral("SUM"))->entry.category(),
            int(ExprFunctions::catStatistical));
        QCOMPARE(ExprFunctions::find(QStringLiteral("DATE"))->entry.argumentCount(), 0);
    }

    void evaluate_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // Wraps the expected value in a QVariant, whose type is checked too: a plain int 7 would
        // not match a qint64 result.
        auto row = [](const char *name, const char *expr, QVariant v) {
            QTest::newRow(name) << QString::fromUtf8(expr) << v;
        };
        row("integer arithmetic keeps integers", "Qty * 2 + 1", qint64(7));
        row("a float operand gives a float", "Qty * Price", 7.5);
        row("division is never integral", "Qty / 2", 1.5);
        row("division by zero is empty", "Qty / 0", QVariant());
        // 3 * 3 - 4 / 2 = 9 - 2 = 7. The result is a float because a division takes part.
        row("precedence and parentheses", "(1 + 2) * 3 - 4 / 2", 7.0);
        row("unary minus", "-Qty + 10", qint64(7));
        row("text joins", "'No. ' + Qty", QStringLiteral("No. 3"));
        row("a quote inside a constant is doubled", "'It''s'", QStringLiteral("It's"));
        row("comparison of numbers", "Price >= 2.5", true);
        row("comparison of texts", "Name <> 'Bob'", true);
        row("comparison of dates", "Sold > Sold - 1", true);
        // 24 days lead from 7 March to the 31st, and the remaining 6 to 6 April.
        row("a date plus days", "Sold + 30", QDate(2024, 4, 6));
        // NOT applies to Paid alone. If it took in the rest of the line, the result would be
        // false.
        row("NOT, AND and OR", "NOT Paid OR Qty = 3 AND Price < 3", true);
        row("field names ignore case", "qty", qint64(3));
        row("a dataset prefix names the field", "VRReportData.Qty", qint64(3));
        row("IF", "IF(Qty > 2, 'many', 'few')", QStringLiteral("many"));
        row("STR", "STR(Price)", QStringLiteral("2.5"));
        row("UPPER", "UPPER(Name)", QStringLiteral("ANN O'HARA"));
        row("LOWER", "LOWER(Name)", QStringLiteral("ann o'hara"));
        row("PRETTY", "PRETTY('gARDEN tools')", QStringLiteral("Garden tools"));
        // Positions count from 1: in "Ann O'Hara" the fifth character is the O.
        row("COPY", "COPY(Name, 5, 2)", QStringLiteral("O'"));
        row("COPY past the end", "COPY(Name, 9, 50)", QStringLiteral("ra"));
        // A start below 1 is raised to 1 and the count stays 3; otherwise only "An" would be left.
        row("COPY from before the start", "COPY(Name, 0, 3)", QStringLiteral("Ann"));
        // 1e20 does not fit into 64 bits, so start and count have to be limited before they are
        // converted to integers.
        row("COPY with numbers beyond any integer",
            "COPY(Name, 0 - 100000000000000000000.0, 100000000000000000000.0)",
            QStringLiteral("Ann O'Hara"));
        // Cuts toward zero; rounding down would give -8.
        row("INT", "INT(-7.8)", qint64(-7));
        row("FRAC", "FRAC(Price)", 0.5);
        row("SQRT", "SQRT(Qty * 12)", 6.0);
        row("SQRT of a negative number is empty", "SQRT(-1)", QVariant());
        row("DATE", "DATE", QDate(2025, 1, 2));
        row("TIME", "TIME", QTime(10, 20, 30));
        row("TYPEOF a float", "TYPEOF(Price)", QStringLiteral("FLOAT"));
        row("TYPEOF a date", "TYPEOF(Sold)", QStringLiteral("DATE"));
        row("TYPEOF NULL", "TYPEOF(Note)", QStringLiteral("NULL"));
        row("ISNULL", "ISNULL(Note)", true);
        row("TRUE", "TRUE AND Paid", true);
        // The NULL acts as an integer zero, so the sum stays integral.
        row("NULL counts as zero", "Note + 1", qint64(1));
        // Far below the limits that keep a crafted file from overflowing the stack.
        QTest::newRow("a long sum")
            << QStringLiteral("1") + QStringLiteral(" + 1").repeated(499) << QVariant(qint64(500));
        QTest::newRow("deep parentheses") << QString(100, u'(') + QStringLiteral("Qty")
                + QString(100, u')') << QVariant(qint64(3));
    }

    void evaluate()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        const Row row;
        const auto e = TQRExpression::compile(expression, resolve);
        const QVariant v = e->evaluate(row, kNow);
        // NULL is compared first, because an empty result has no type or value worth comparing.
        QCOMPARE(v.isNull(), expected.isNull());
        if (!expected.isNull()) {
            // QVariant compares numbers across types, so 7 and 7.0 would pass as equal without
            // this check.
            QCOMPARE(v.typeId(), expected.typeId());
            QCOMPARE(v, expected);
        }
    }

    void errors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("empty") << "";
        QTest::newRow("unknown name") << "Weight * 2";
        QTest::newRow("unknown function") << "ROUND(Price)";
        QTest::newRow("missing parenthesis") << "(1 + 2";
        QTest::newRow("too few arguments") << "COPY(Name, 1)";
        QTest::newRow("unclosed text") << "'abc";
        QTest::newRow("dangling operator") << "Qty +";
        QTest::newRow("unknown character") << "Qty # 2";
        // Each would take a recursion a level: a stack overflow, not an error, without a limit.
        QTest::newRow("parentheses nested too deeply")
            << QString(10000, u'(') + QStringLiteral("1") + QString(10000, u')');
        QTest::newRow("signs nested too deeply")
            << QStringLiteral("-").repeated(10000) + QStringLiteral("1");
        QTest::newRow("NOT nested too deeply")
            << QStringLiteral("NOT ").repeated(10000) + QStringLiteral("Paid");
        // The sum of 500 terms in evaluate_data compiles, so the limit on a chain lies between
        // that and 200001 terms.
        QTest::newRow("too long a chain")
            << QStringLiteral("1") + QStringLiteral("+1").repeated(200000);
    }

    // The error has to come from compile itself; no record is involved.
    void errors()
    {
        QFETCH(QString, expression);
        QVERIFY_THROWS_EXCEPTION(VrError, TQRExpression::compile(expression, resolve));
    }

    void aggregates()
    {
        Row row;
        const auto e = TQRExpression::compile(
            QStringLiteral("STR(SUM(Qty)) + '/' + STR(COUNT) + '/' + STR(MAX(Price)) + '/' "
                           "+ STR(MIN(Name)) + '/' + STR(AVERAGE(Note))"),
            resolve);
        QVERIFY(e->hasAggregates());
        // Fields are listed in the order of their first use: Qty, Price, Name, Note.
        QCOMPARE(e->fields(), QList<int>({ 1, 2, 0, 5 }));
        // Before any record SUM and COUNT give 0, while MAX, MIN and AVERAGE are empty and add no
        // text between the slashes.
        QCOMPARE(e->evaluate(row, kNow).toString(), QStringLiteral("0/0///"));
        e->update(row, kNow);
        row.values = { QStringLiteral("Bea"), qint64(4), 1.25, false, QDate(2024, 1, 1), 2.0 };
        // Quantities 3 + 4 = 7 over 2 records. The highest price is from the first record, and the
        // only Note, 2.0, is divided by 1 and not by 2.
        e->update(row, kNow);
        // SUM stays integral over integers; AVERAGE skips the NULL of the first record.
        QCOMPARE(e->evaluate(row, kNow).toString(), QStringLiteral("7/2/2.5/Ann O'Hara/2"));
        // The saved accumulators must be a copy that reset() does not touch, since setState()
        // brings the old totals back from them.
        const QList<TQRExpression::Accumulator> saved = e->state();
        e->reset();
        QCOMPARE(e->evaluate(row, kNow).toString(), QStringLiteral("0/0///"));
        e->setState(saved);
        QCOMPARE(e->evaluate(row, kNow).toString(), QStringLiteral("7/2/2.5/Ann O'Hara/2"));
    }

    void stripPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("field") << "VRReportData.ItemsTotal" << "ItemsTotal";
        // Every occurrence is removed, not just one at the start of the text.
        QTest::newRow("twice") << "VRReportData.A + VRReportData.B" << "A + B";
        QTest::newRow("none") << "SUM(Qty)" << "SUM(Qty)";
    }

    void stripPrefix()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ReportExpr::stripDatasetPrefix(text), expected);
    }
};

// Evaluation needs no application object, so none is created.
QTEST_APPLESS_MAIN(TestReportExpr)
#include "tst_reportexpr.moc"
