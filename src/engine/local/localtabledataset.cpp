/*
 * Loads a table file into memory and writes each change back through its own short-lived
 * TableChange. Reading takes two separate passes over the file, one for the field definitions and
 * key names, one for the records. Each record keeps its values twice, and the exact set is what
 * updates and deletes hand back as the expected content before they commit.
 */
#include "localtabledataset.h"

#include "engine/fieldtypes.h"
#include "tablefiles/tablechange.h"

TLocalTableDataset::TLocalTableDataset(QString fileName, TableReadOptions options)
    : m_file(std::move(fileName))
    , m_options(std::move(options))
{
    // Runs in this constructor's body, once the file name and options are set and the overrides of
    // this class can be reached.
    open();
}

QList<TDatasetField> TLocalTableDataset::readFields()
{
    QList<TDatasetField> fields;
    const std::unique_ptr<TableReader> reader = openTableFile(m_file, m_options);
    for (const TFieldDef &def : reader->fields())
        fields.append(FieldTypes::displayField(def));
    m_index = reader->keyFieldNames();
    return fields;
}

QList<TEditableDataset::Record> TLocalTableDataset::readRecords()
{
    std::unique_ptr<TableReader> reader = openTableFile(m_file, m_options);
    const int n = int(reader->fields().size());
    QList<Record> records;
    while (reader->next()) {
        Record r;
        r.values.reserve(n);
        r.exact.reserve(n);
        // Both lists follow the file's field order, so one index serves either.
        for (int i = 0; i < n; ++i) {
            r.values.append(reader->value(i));
            r.exact.append(reader->exactValue(i));
        }
        records.append(std::move(r));
    }
    return records;
}

void TLocalTableDataset::writeInsert(const QVariantList &values)
{
    TableChange change(m_file, m_options);
    change.append(values);
    change.commit();
}

void TLocalTableDataset::writeUpdate(
    qint64 record, const Record &original, const QHash<int, QVariant> &values)
{
    TableChange change(m_file, m_options);
    change.expect(record, original.exact);
    change.update(record, values);
    change.commit();
}

void TLocalTableDataset::writeDelete(qint64 record, const Record &original)
{
    TableChange change(m_file, m_options);
    change.expect(record, original.exact);
    change.remove(record);
    change.commit();
}

std::unique_ptr<TDataset> TLocalTableDataset::reopen() const
{
    auto copy = std::make_unique<TLocalTableDataset>(m_file, m_options);
    if (copy->fieldCount() == fieldCount()) {
        // The fields as this dataset has them: order, labels, formats.
        for (int i = 0; i < fieldCount(); ++i) {
            // Looked up afresh each round, since a move shifts the fields after it: for B, A here
            // and A, B in the copy, B moves from 1 to 0 and A is then found at 1.
            const int at = copy->fieldIndex(field(i).def.name);
            if (at >= 0)
                copy->setFieldIndex(at, i);
            copy->field(i) = field(i);
        }
    }
    return copy;
}
