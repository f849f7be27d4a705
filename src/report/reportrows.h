#pragma once

#include "base/dbinterface.h"

#include <QList>
#include <QVariant>
#include <memory>

// The records of a report pass, read forward. It reads through a cursor of its own when the
// dataset can give one, so a pass never moves the cursor of a grid showing the same dataset.
// Only the fields the report uses are read.
class TReportRows
{
public:
    explicit TReportRows(TDataset &dataset);
    ~TReportRows();

    void useFields(const QList<int> &fields);
    int fieldCount() const;
    const TDatasetField &field(int i) const;

    // Before the first record.
    void restart();
    // The next record; false at the end.
    bool next();
    // Records read since the restart.
    qint64 position() const { return m_position; }
    // As if restarted and read n records.
    void seek(qint64 n);
    qint64 count();
    // The current record's values (null for fields not used).
    const QVariantList &values() const { return m_values; }

private:
    bool advance();
    void load();

    TDataset &m_source;
    std::unique_ptr<TDataset> m_own;
    TDataset *m_ds = nullptr;
    QList<int> m_used;
    QVariantList m_values;
    qint64 m_position = 0;
    bool m_started = false;
};
