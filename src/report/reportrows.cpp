#include "reportrows.h"

#include "reportdataset.h"

TReportRows::TReportRows(TDataset &dataset)
    : m_source(dataset)
    , m_own(ReportDataset::reopen(dataset))
    , m_ds(m_own ? m_own.get() : &dataset)
{
    for (int i = 0; i < m_ds->fieldCount(); ++i)
        m_used << i;
}

TReportRows::~TReportRows() = default;

void TReportRows::useFields(const QList<int> &fields)
{
    m_used = fields;
}

int TReportRows::fieldCount() const
{
    return m_source.fieldCount();
}

const TDatasetField &TReportRows::field(int i) const
{
    // The source's fields carry the display settings the report was designed with.
    return m_source.field(i);
}

void TReportRows::restart()
{
    // A cursor of our own starts before its first record; the shared dataset is anywhere.
    if (!m_own || m_started || m_position > 0)
        m_ds->first();
    m_started = false;
    m_position = 0;
    m_values = QVariantList(m_ds->fieldCount());
}

bool TReportRows::advance()
{
    if (m_started)
        m_ds->next();
    m_started = true;
    if (m_ds->eof())
        return false;
    ++m_position;
    return true;
}

void TReportRows::load()
{
    for (int f : m_used)
        m_values[f] = m_ds->value(f);
}

bool TReportRows::next()
{
    if (!advance())
        return false;
    load();
    return true;
}

void TReportRows::seek(qint64 n)
{
    restart();
    while (m_position < n && advance()) {
    }
    if (m_position > 0 && !m_ds->eof())
        load();
}

qint64 TReportRows::count()
{
    return m_ds->recordCount();
}
