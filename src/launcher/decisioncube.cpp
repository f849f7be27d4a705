/*
 * Turns the records of a query into a sparse map of cells and derives cross tables from it. build
 * numbers each dimension value as it is met, gathers one accumulator per summary for each
 * combination, then renumbers the values into sorted order before storing them in the members.
 * crossTab reads only those members, so it can run for each new arrangement without touching the
 * dataset. Accumulators are kept up to the last step because finished averages could not be merged
 * correctly.
 */
#include "decisioncube.h"

#include "dataview/fieldformat.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace {

int requireField(const TDataset &data, const QString &field, const QString &role)
{
    const int i = data.fieldIndex(field);
    if (i < 0)
        throw VrError(QStringLiteral("The query has no field %1 for the %2 of the decision cube")
                          .arg(field, role));
    return i;
}

// A dimension's values as they are met: their texts, one value each to sort them by.
struct ValueIds
{
    QHash<QString, int> ids;
    QList<QVariant> values;
    QStringList texts;

    // Values are told apart by their display text: two that format alike share an id, and the
    // first one met is kept for sorting. Ids count up from 0 and index both lists.
    int idOf(const QString &text, const QVariant &value)
    {
        const auto it = ids.constFind(text);
        if (it != ids.constEnd())
            return *it;
        const int id = int(texts.size());
        ids.insert(text, id);
        texts << text;
        values << value;
        return id;
    }

    // The new position of each id once the values are in ascending order, NULL first.
    QVector<int> sortedPositions() const
    {
        QVector<int> order(texts.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            const QVariant &x = values.at(a);
            const QVariant &y = values.at(b);
            // Two NULLs compare as equal here, which keeps the ordering consistent as
            // std::stable_sort requires.
            if (x.isNull() || y.isNull())
                return x.isNull() && !y.isNull();
            const QPartialOrdering o = QVariant::compare(x, y);
            // Values QVariant can't order against each other fall back to their texts.
            if (o == QPartialOrdering::Unordered)
                return texts.at(a) < texts.at(b);
            return o == QPartialOrdering::Less;
        });
        // order lists ids by position, while callers need the position of an id, so it is
        // inverted: texts met as b, c, a give order 2, 0, 1 and position 1, 2, 0.
        QVector<int> position(texts.size());
        for (int p = 0; p < order.size(); ++p)
            position[order[p]] = p;
        return position;
    }
};

} // namespace

// The first value sets both extremes; starting from the initial 0 would give a wrong minimum for
// positive values and a wrong maximum for negative ones.
void TDecisionCube::Accumulator::add(double value, double w)
{
    min = any ? qMin(min, value) : value;
    max = any ? qMax(max, value) : value;
    sum += value * w;
    weight += w;
    any = true;
}

void TDecisionCube::Accumulator::merge(const Accumulator &o)
{
    if (!o.any)
        return;
    min = any ? qMin(min, o.min) : o.min;
    max = any ? qMax(max, o.max) : o.max;
    sum += o.sum;
    weight += o.weight;
    any = true;
}

std::optional<double> TDecisionCube::Accumulator::result(TSummaryKind kind) const
{
    if (!any)
        return std::nullopt;
    switch (kind) {
    case TSummaryKind::Max:
        return max;
    case TSummaryKind::Min:
        return min;
    case TSummaryKind::Average:
        // Values 10 with weight 1 and 20 with weight 3 give 70 / 4 = 17.5. A total weight of zero
        // has no average, so the result is empty.
        return weight != 0 ? std::optional<double>(sum / weight) : std::nullopt;
    // Counts add up like sums, because each value read is already the count for its combination.
    case TSummaryKind::Count:
    case TSummaryKind::Sum:
        break;
    }
    return sum;
}

void TDecisionCube::clear()
{
    m_dimensions.clear();
    m_summaries.clear();
    m_values.clear();
    m_cells.clear();
}

bool TDecisionCube::build(TDataset &data, const TProgressCallback &progress)
{
    // The members stay empty until the whole dataset has been read, so an exception or a stop on
    // the way leaves an empty cube.
    clear();
    const QList<TCubeDimension> dimensions = m_map.dimensions.mid(0, m_limits.maxDimensions);
    const QList<TCubeSummary> summaries = m_map.summaries.mid(0, m_limits.maxSummaries);
    QList<int> dimField;
    for (const TCubeDimension &d : dimensions)
        dimField << requireField(data, d.field, QStringLiteral("dimension ") + d.name);
    QList<int> sumField;
    QList<int> weightField; // -1: weight one
    for (const TCubeSummary &s : summaries) {
        sumField << requireField(data, s.field, QStringLiteral("summary"));
        weightField << (s.weightField.isEmpty()
                ? -1
                : requireField(data, s.weightField, QStringLiteral("weight of ") + s.field));
    }

    const qint64 total = progress ? data.recordCount() : -1;
    // The limit covers combinations times summaries: 1000000 cells with 5 summaries allow 200000
    // combinations.
    const qint64 capacity
        = summaries.isEmpty() ? m_limits.maxCells : m_limits.maxCells / summaries.size();
    QVector<ValueIds> ids(dimensions.size());
    std::map<QVector<int>, QVector<Accumulator>> cells;
    qint64 read = 0;
    for (data.first(); !data.eof(); data.next()) {
        QVector<int> key(dimensions.size());
        for (qsizetype d = 0; d < dimensions.size(); ++d) {
            const TDatasetField &f = data.field(dimField[d]);
            const QVariant v = data.value(dimField[d]);
            key[d] = ids[d].idOf(FieldFormat::displayText(f, v), v);
        }
        // Only a new combination can pass the capacity, so records falling into an existing cell
        // are not checked.
        auto [it, added] = cells.try_emplace(key, QVector<Accumulator>(summaries.size()));
        if (added && qint64(cells.size()) > capacity)
            throw VrError(
                QStringLiteral("The decision cube holds at most %1 cells").arg(m_limits.maxCells));
        for (qsizetype s = 0; s < summaries.size(); ++s) {
            // A NULL value or weight adds nothing, yet the combination stays in the cube and shows
            // an empty result if nothing else reaches it.
            if (data.isNull(sumField[s]))
                continue;
            double weight = 1;
            if (weightField[s] >= 0) {
                if (data.isNull(weightField[s]))
                    continue;
                weight = data.asFloat(weightField[s]);
            }
            it->second[s].add(data.asFloat(sumField[s]), weight);
        }
        // The order of the tests matters: records are counted only when there is a callback, and
        // it is called only at multiples of 256. Record 256 of 1000 reports 25 percent.
        if (progress && ++read % 256 == 0
            && !progress(qint16(total > 0 ? read * 100 / total : -1),
                QStringLiteral("%1 records").arg(read)))
            return false;
    }

    // Positions follow the sorted values, so that rows and columns come out in order.
    QVector<QVector<int>> position;
    for (const ValueIds &v : ids) {
        position << v.sortedPositions();
        QStringList sorted(v.texts.size());
        for (int id = 0; id < v.texts.size(); ++id)
            sorted[position.back()[id]] = v.texts.at(id);
        m_values << sorted;
    }
    // Cells were keyed by ids in order of appearance. Each id has its own position, so no two keys
    // collide, and the map then iterates in sorted value order, which crossTab relies on.
    for (auto &[key, acc] : cells) {
        QVector<int> sortedKey(key.size());
        for (int d = 0; d < key.size(); ++d)
            sortedKey[d] = position[d][key[d]];
        m_cells.emplace(std::move(sortedKey), std::move(acc));
    }
    m_dimensions = dimensions;
    m_summaries = summaries;
    return true;
}

TCubePivot TDecisionCube::defaultPivot() const
{
    TCubePivot p;
    if (dimensionCount() > 0)
        p.rows << 0;
    if (dimensionCount() > 1)
        p.columns << 1;
    return p;
}

TCrossTab TDecisionCube::crossTab(const TCubePivot &pivot) const
{
    TCrossTab t;
    // This also covers an empty cube, which has no summaries and so yields an empty table for any
    // pivot.
    if (pivot.summary < 0 || pivot.summary >= summaryCount())
        return t;
    const auto valid = [this](const QList<int> &dims) {
        QList<int> out;
        for (int d : dims) {
            if (d >= 0 && d < dimensionCount() && !out.contains(d))
                out << d;
        }
        return out;
    };
    const QList<int> rows = valid(pivot.rows);
    QList<int> columns = valid(pivot.columns);
    // A dimension named in both lists counts as a row only. With duplicates already dropped by
    // valid, each dimension is used once at most.
    columns.removeIf([&rows](int d) { return rows.contains(d); });
    // Reduces a full cell key to the listed dimensions: key 4, 7, 2 with dims 2, 0 becomes 2, 4.
    // With no dims the result is empty, so all cells fall into a single row or column.
    const auto project = [](const QVector<int> &key, const QList<int> &dims) {
        QVector<int> out;
        out.reserve(dims.size());
        for (int d : dims)
            out << key[d];
        return out;
    };

    // The combinations that occur, in order.
    std::map<QVector<int>, int> rowIndex;
    std::map<QVector<int>, int> columnIndex;
    for (const auto &[key, acc] : m_cells) {
        rowIndex.emplace(project(key, rows), 0);
        columnIndex.emplace(project(key, columns), 0);
    }
    // Numbering needs a second pass, since the order of a key is known only after all keys are in
    // the map. The number is the index of the row or column in the table.
    const auto number = [this](std::map<QVector<int>, int> &index, const QList<int> &dims,
                            QList<QStringList> &keys) {
        int n = 0;
        for (auto &[key, i] : index) {
            i = n++;
            QStringList texts;
            for (int k = 0; k < dims.size(); ++k)
                texts << m_values.at(dims[k]).at(key[k]);
            keys << texts;
        }
    };
    number(rowIndex, rows, t.rowKeys);
    number(columnIndex, columns, t.columnKeys);

    const int s = pivot.summary;
    QVector<QVector<Accumulator>> cells(
        t.rowKeys.size(), QVector<Accumulator>(t.columnKeys.size()));
    QVector<Accumulator> rowTotals(t.rowKeys.size());
    QVector<Accumulator> columnTotals(t.columnKeys.size());
    Accumulator total;
    for (const auto &[key, acc] : m_cells) {
        const int r = rowIndex.at(project(key, rows));
        const int c = columnIndex.at(project(key, columns));
        // Dimensions in neither list are summed over here, as cells differing only in them land in
        // the same place. Totals merge the same accumulators instead of the finished cells, so a
        // total average is weighted by records, not an average of averages.
        cells[r][c].merge(acc[s]);
        rowTotals[r].merge(acc[s]);
        columnTotals[c].merge(acc[s]);
        total.merge(acc[s]);
    }
    const TSummaryKind kind = m_summaries.at(s).kind;
    for (const QVector<Accumulator> &row : cells) {
        QVector<std::optional<double>> out;
        for (const Accumulator &a : row)
            out << a.result(kind);
        t.cells << out;
    }
    for (const Accumulator &a : rowTotals)
        t.rowTotals << a.result(kind);
    for (const Accumulator &a : columnTotals)
        t.columnTotals << a.result(kind);
    t.total = total.result(kind);
    return t;
}
