/*
 * Turns a forward-only cursor into a dataset that already stands on its first record when it
 * opens. The cursors come from a factory given by the caller, so going back to the start means
 * running the statement again. Callers number fields in display order while the cursor keeps its
 * own column order, and reads pass through the map between the two. The record count is asked for
 * on demand and kept until the dataset is closed or restarted.
 */
#include "enginedataset.h"

#include "fieldtypes.h"

TEngineDataset::TEngineDataset(std::shared_ptr<EngineConnection> connection, QString alias,
    QString table, CursorFactory open, Counter counter, QString sql)
    : m_connection(std::move(connection))
    , m_alias(std::move(alias))
    , m_table(std::move(table))
    , m_sql(std::move(sql))
    , m_open(std::move(open))
    , m_counter(std::move(counter))
{
    // The field list comes from the cursor, so the statement runs first. The parameter open hides
    // the method of that name, hence this->.
    this->open();
    for (const TFieldDef &def : m_cursor->fields()) {
        m_columns.append(int(m_fields.size()));
        m_fields.append(FieldTypes::displayField(def));
    }
    m_index = m_cursor->indexFieldNames();
}

std::unique_ptr<TDataset> TEngineDataset::reopen() const
{
    auto copy = std::make_unique<TEngineDataset>(
        m_connection, m_alias, m_table, m_open, m_counter, m_sql);
    // Not a constructor argument, so it has to be carried over by hand.
    copy->m_backgroundCount = m_backgroundCount;
    // The same columns as before (a table may have changed since): then this dataset's fields.
    if (copy->m_cursor->fields().size() == m_columns.size()) {
        // Both lists go together: after setFieldIndex() a field's position no longer equals its
        // cursor column.
        copy->m_fields = m_fields;
        copy->m_columns = m_columns;
    }
    return copy;
}

// The same move on both lists keeps m_columns.at(i) the cursor column of m_fields.at(i). With
// columns 0, 1, 2, moving field 0 to index 2 gives 1, 2, 0. An index out of range is clamped, a
// field out of range is ignored.
void TEngineDataset::setFieldIndex(int field, int index)
{
    if (field < 0 || field >= m_fields.size())
        return;
    index = qBound(0, index, int(m_fields.size()) - 1);
    m_fields.move(field, index);
    m_columns.move(field, index);
}

void TEngineDataset::open()
{
    m_cursor = m_open();
    m_active = true;
    m_eof = !m_cursor->next();
}

void TEngineDataset::close()
{
    m_cursor.reset();
    m_active = false;
    m_eof = true;
    m_count.reset();
}

// Unlike close(), this leaves m_active and the cached count alone, so recordCount() still answers
// without the cursor.
void TEngineDataset::finish()
{
    m_cursor.reset();
    m_eof = true;
}

qint64 TEngineDataset::recordCount()
{
    if (!m_active)
        return 0;
    if (!m_count) {
        try {
            m_count = m_counter();
        } catch (const EngineError &) {
            // Not every statement nests in a count (PRAGMA, SHOW, EXPLAIN...): count its
            // records one by one instead, keeping none of them.
            std::unique_ptr<RowCursor> counting = m_open();
            qint64 n = 0;
            while (counting->next())
                ++n;
            m_count = n;
        }
    }
    return *m_count;
}

void TEngineDataset::first()
{
    m_cursor.reset(); // one cursor at a time holds the connection's resources
    m_active = false; // until the statement runs again: a failure leaves the dataset closed
    m_eof = true;
    m_count.reset();
    open();
}

void TEngineDataset::next()
{
    if (m_cursor && !m_eof)
        m_eof = !m_cursor->next();
}

QVariant TEngineDataset::value(int field) const
{
    if (!m_cursor || m_eof || field < 0 || field >= m_fields.size())
        return QVariant();
    return m_cursor->value(m_columns.at(field));
}

// Tries the field's own boolean texts, then the cursor's direct text, and falls back to the base
// class. With displayValues "Yes;No", true gives section 0, "Yes", and false section 1, "No"; a
// value that is not a bool goes on to the next way.
QString TEngineDataset::asText(int field) const
{
    if (m_cursor && !m_eof && field >= 0 && field < m_fields.size()) {
        const TDatasetField &f = m_fields.at(field);
        if (f.def.type == ftBoolean && !f.displayValues.isEmpty()) {
            const QVariant v = value(field);
            if (v.typeId() == QMetaType::Bool)
                return f.displayValues.section(u';', v.toBool() ? 0 : 1, v.toBool() ? 0 : 1);
        }
        QString text;
        if (m_cursor->fastText(m_columns.at(field), text))
            return text;
    }
    return TDataset::asText(field);
}

bool TEngineDataset::utf8Text(int field, QByteArrayView &out, QByteArray &scratch) const
{
    if (!m_cursor || m_eof || field < 0 || field >= m_fields.size())
        return false;
    const TDatasetField &f = m_fields.at(field);
    if (f.def.type == ftBoolean && !f.displayValues.isEmpty())
        return false; // the field's own texts, which asText gives
    return m_cursor->utf8Text(m_columns.at(field), out, scratch);
}

QVariant TEngineDataset::exactValue(int field) const
{
    if (!m_cursor || m_eof || field < 0 || field >= m_fields.size())
        return QVariant();
    return m_cursor->exactValue(m_columns.at(field));
}
