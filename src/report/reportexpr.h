#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// The report engine's expression language: constants (numbers, 'text'), field names,
// functions of the library, + - * /, comparisons = <> < > <= >=, NOT, AND, OR and
// parentheses. An expression is compiled once against the dataset's fields and evaluated per
// record; its aggregates (SUM, COUNT, MAX, MIN, AVERAGE) accumulate the records they are
// updated with until reset.

// Where an expression reads the current record.
class TQRExprRow
{
public:
    virtual ~TQRExprRow() = default;
    virtual QVariant fieldValue(int field) const = 0;
};

class TQRExpression
{
public:
    // A field name (without regard to case) to its dataset position, or -1.
    using Resolver = std::function<int(const QString &name)>;

    // Raises VrError naming what is wrong.
    static std::unique_ptr<TQRExpression> compile(const QString &text, const Resolver &fields);
    ~TQRExpression();

    QVariant evaluate(const TQRExprRow &row, const QDateTime &now) const;
    // The aggregates take this record.
    void update(const TQRExprRow &row, const QDateTime &now);
    void reset();
    bool hasAggregates() const { return !m_aggregates.isEmpty(); }
    // The dataset fields it reads.
    const QList<int> &fields() const { return m_fields; }
    const QString &text() const { return m_text; }

    // Running totals, so that a paused report can resume where it stood.
    struct Accumulator
    {
        double sum = 0;
        qint64 count = 0; // records taken (non-null values for all but COUNT)
        bool integral = true; // every value summed was an integer
        QVariant extreme; // MAX or MIN so far
    };
    QList<Accumulator> state() const { return m_aggregates; }
    void setState(const QList<Accumulator> &s) { m_aggregates = s; }

    struct Node;

private:
    TQRExpression() = default;
    QString m_text;
    std::unique_ptr<Node> m_root;
    QList<Accumulator> m_aggregates;
    QList<const Node *> m_aggregateNodes;
    QList<int> m_fields;
};

namespace ReportExpr {
// Text without every "VRReportData." the expression builder names the source dataset by.
QString stripDatasetPrefix(QString text);
} // namespace ReportExpr
