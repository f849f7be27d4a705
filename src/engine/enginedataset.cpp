#include "enginedataset.h"

#include "fieldtypes.h"

TEngineDataset::TEngineDataset(std::shared_ptr<EngineConnection> connection, QString alias,
    QString table, CursorFactory open, Counter counter)
    : m_connection(std::move(connection))
    , m_alias(std::move(alias))
    , m_table(std::move(table))
    , m_open(std::move(open))
    , m_counter(std::move(counter))
{
    this->open();
    for (const TFieldDef &def : m_cursor->fields())
        m_fields.append(FieldTypes::displayField(def));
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
    return m_cursor->value(field);
}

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
        if (m_cursor->fastText(field, text))
            return text;
    }
    return TDataset::asText(field);
}

QVariant TEngineDataset::exactValue(int field) const
{
    if (!m_cursor || m_eof || field < 0 || field >= m_fields.size())
        return QVariant();
    return m_cursor->exactValue(field);
}
