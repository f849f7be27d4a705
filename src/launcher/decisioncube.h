#pragma once

#include "base/dbinterface.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <map>
#include <optional>

// The decision cube of the data-mining demonstration, without widgets: the records of a query
// summarised by the values of its dimension fields, and cross tables of any arrangement of
// those dimensions in rows and columns, with totals.

enum class TSummaryKind { Count, Sum, Max, Min, Average };

struct TCubeDimension
{
    QString name; // as the pivot shows it
    QString field;
};

// A summary is a field of the query that already holds the aggregate of its records for its
// dimension values (SUM OF ItemsTotal); the kind says how cells of it combine.
struct TCubeSummary
{
    QString field;
    TSummaryKind kind = TSummaryKind::Sum;
    // An average's cells combine weighted by this count summary (the records each average
    // stands for); empty: each cell weighs one.
    QString weightField;
};

struct TDimensionMap
{
    QList<TCubeDimension> dimensions;
    QList<TCubeSummary> summaries;
};

// The cube's capacity: dimensions and summaries beyond these are not loaded; a query whose
// cells pass the cell limit is refused.
struct TCubeLimits
{
    int maxDimensions = 5;
    int maxSummaries = 5;
    qint64 maxCells = 1000000;
};

// Where each dimension is shown: rows and columns in their order; a dimension in neither is
// inactive and summed over.
struct TCubePivot
{
    QList<int> rows;
    QList<int> columns;
    int summary = 0;

    bool operator==(const TCubePivot &) const = default;
};

struct TCrossTab
{
    QList<QStringList> rowKeys; // per row, the values of the row dimensions
    QList<QStringList> columnKeys;
    QVector<QVector<std::optional<double>>> cells; // [row][column]; none where no record is
    QVector<std::optional<double>> rowTotals; // per row, over the columns
    QVector<std::optional<double>> columnTotals;
    std::optional<double> total;
};

class TDecisionCube
{
public:
    void setDimensionMap(const TDimensionMap &map) { m_map = map; }
    const TDimensionMap &dimensionMap() const { return m_map; }
    void setLimits(const TCubeLimits &limits) { m_limits = limits; }
    const TCubeLimits &limits() const { return m_limits; }

    // Reads the dataset from its first record to the end. progress gets the percentage of the
    // records (when their count is known, else -1) every 256 records; answering false stops
    // the build and leaves the cube empty (returns false). A dimension or summary field the
    // query lacks, or more cells than the limit, raise VrError with the cube left empty.
    bool build(TDataset &data, const TProgressCallback &progress = {});
    void clear();
    bool isEmpty() const { return m_cells.empty(); }

    // The loaded dimensions and summaries: those of the map within the limits.
    int dimensionCount() const { return int(m_dimensions.size()); }
    const TCubeDimension &dimension(int d) const { return m_dimensions.at(d); }
    int summaryCount() const { return int(m_summaries.size()); }
    const TCubeSummary &summary(int s) const { return m_summaries.at(s); }
    // The distinct values of a dimension in ascending order, as the grid shows them.
    const QStringList &values(int d) const { return m_values.at(d); }
    qint64 cellCount() const { return qint64(m_cells.size()) * m_summaries.size(); }

    // The pivot a new cube starts with: the first dimension in rows, the second in columns.
    TCubePivot defaultPivot() const;
    // The cross table of one summary; dimensions outside the cube are ignored.
    TCrossTab crossTab(const TCubePivot &pivot) const;

    // How values of one summary combine: sums and counts add up, maxima and minima keep the
    // extreme, averages are weighted.
    struct Accumulator
    {
        double sum = 0; // for an average: the values times their weights
        double weight = 0;
        double min = 0;
        double max = 0;
        bool any = false;

        void add(double value, double weight);
        void merge(const Accumulator &other);
        std::optional<double> result(TSummaryKind kind) const;
    };

private:
    TDimensionMap m_map;
    TCubeLimits m_limits;
    QList<TCubeDimension> m_dimensions;
    QList<TCubeSummary> m_summaries;
    QList<QStringList> m_values;
    // Per distinct combination of dimension values (their positions in m_values), each
    // summary's values.
    std::map<QVector<int>, QVector<Accumulator>> m_cells;
};
