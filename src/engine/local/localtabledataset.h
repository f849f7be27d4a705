#pragma once

#include "base/editabledataset.h"
#include "tablefiles/tablefile.h"

// A dBase or Paradox table opened for changes: its records read into memory, each post or
// delete one transaction on the file (tablefiles/tablechange.h). A post checks that the record
// still holds what was read, so an edit never lands on a record another program changed or
// moved meanwhile.
class TLocalTableDataset : public TEditableDataset
{
public:
    // Opens the table file at once; raises EngineError when it cannot be read.
    explicit TLocalTableDataset(QString fileName, TableReadOptions options = {});

    QString tableName() const override { return m_file; }
    QStringList indexFieldNames() const override { return m_index; }
    // A read-only pass over the table as it now is on disk, with this dataset's fields.
    std::unique_ptr<TDataset> reopen() const override;

protected:
    QList<TDatasetField> readFields() override;
    QList<Record> readRecords() override;
    void writeInsert(const QVariantList &values) override;
    void writeUpdate(qint64 record, const Record &original, const QHash<int, QVariant> &values) override;
    void writeDelete(qint64 record, const Record &original) override;

private:
    QString m_file;
    TableReadOptions m_options;
    QStringList m_index;
};
