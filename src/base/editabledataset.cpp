/*
 * Holds a table's records in memory, moves a cursor over them and takes changes through the states
 * Inactive, Browse, Edit and Insert. After open(), edit() or insert() fills m_buffer, setValue()
 * changes it, and post() hands a new record to writeInsert() or the changed columns to
 * writeUpdate(), then reads the records again. Moving, locating, inserting and refreshing post a
 * pending change first, so a write error can come out of a mere move. cancel() and close() drop
 * the change instead.
 */
#include "editabledataset.h"

void TEditableDataset::open()
{
    m_fields = readFields();
    m_columns.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_columns.append(i);
    m_records = readRecords();
    m_current = 0;
    m_state = State::Browse;
}

void TEditableDataset::close()
{
    m_state = State::Inactive;
    m_records.clear();
    m_buffer.clear();
    m_changed.clear();
    m_current = 0;
}

void TEditableDataset::requireActive() const
{
    if (m_state == State::Inactive)
        throw EngineError(QStringLiteral("The dataset is closed"));
}

void TEditableDataset::first()
{
    moveTo(0);
}

void TEditableDataset::next()
{
    if (m_state == State::Inactive)
        return;
    postPending();
    // The cursor may stand one past the last record, at m_records.size(), which is where eof()
    // turns true.
    if (m_current < m_records.size())
        ++m_current;
}

void TEditableDataset::prior()
{
    if (m_state == State::Inactive)
        return;
    postPending();
    if (m_current > 0)
        --m_current;
}

void TEditableDataset::last()
{
    moveTo(qMax<qint64>(0, m_records.size() - 1));
}

bool TEditableDataset::eof() const
{
    // A new record lives only in the buffer, so eof() is false during an insert even when the
    // table is empty.
    return m_state == State::Inactive || (m_state != State::Insert && m_current >= m_records.size());
}

bool TEditableDataset::moveTo(qint64 record)
{
    if (m_state == State::Inactive)
        return false;
    // Posting comes before the range check because it may reread the records and change their
    // number; a refused move has still posted.
    postPending();
    if (record < 0 || record >= m_records.size())
        return false;
    m_current = record;
    return true;
}

QVariant TEditableDataset::value(int field) const
{
    if (field < 0 || field >= m_fields.size() || m_state == State::Inactive)
        return {};
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column(field));
    if (m_current >= m_records.size())
        return {};
    return m_records[m_current].values.value(column(field));
}

QVariant TEditableDataset::recordValue(qint64 record, int field) const
{
    if (field < 0 || field >= m_fields.size() || record < 0 || record >= m_records.size())
        return {};
    // The record under edit shows its unposted values; one being inserted has no number yet and is
    // read through value().
    if (m_state == State::Edit && record == m_current)
        return m_buffer.value(column(field));
    return m_records[record].values.value(column(field));
}

void TEditableDataset::setFieldIndex(int field, int index)
{
    if (field < 0 || field >= m_fields.size())
        return;
    index = qBound(0, index, int(m_fields.size()) - 1);
    // Both lists move together so that column() still finds each field's value; the records,
    // m_buffer and m_changed keep the stored order.
    m_fields.move(field, index);
    m_columns.move(field, index);
}

bool TEditableDataset::locate(const QString &name, const QVariant &value, bool ignoreCase)
{
    requireActive();
    const int f = fieldIndex(name);
    if (f < 0)
        throw EngineError(QStringLiteral("Field %1 does not exist").arg(name));
    postPending();
    const bool text = value.typeId() == QMetaType::QString;
    for (qint64 r = 0; r < m_records.size(); ++r) {
        const QVariant &v = m_records[r].values.value(column(f));
        // ignoreCase counts only when both sides are strings; other pairs use QVariant's own
        // comparison.
        const bool same = text && v.typeId() == QMetaType::QString
            ? v.toString().compare(value.toString(), ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0
            : v == value;
        if (same) {
            m_current = r;
            return true;
        }
    }
    return false;
}

void TEditableDataset::edit()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_current >= m_records.size())
        throw EngineError(QStringLiteral("The dataset has no record to edit"));
    m_buffer = m_records[m_current].values;
    m_changed.clear();
    m_state = State::Edit;
}

void TEditableDataset::insert()
{
    requireActive();
    postPending();
    m_buffer = QVariantList(m_fields.size());
    m_changed.clear();
    m_state = State::Insert;
    // Called in the Insert state, so the handler can fill in defaults with setValue().
    if (onNewRecord)
        onNewRecord(*this);
}

void TEditableDataset::setValue(int field, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw EngineError(QStringLiteral("The dataset is not being edited"));
    if (field < 0 || field >= m_fields.size())
        throw EngineError(QStringLiteral("Field %1 does not exist").arg(field + 1));
    m_buffer[column(field)] = value;
    m_changed.insert(column(field), value);
}

void TEditableDataset::setValue(const QString &name, const QVariant &value)
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw EngineError(QStringLiteral("Field %1 does not exist").arg(name));
    setValue(f, value);
}

void TEditableDataset::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // The state is still Edit or Insert here: the handler may call setValue(), or throw to stop
    // the post with the buffer kept.
    if (beforePost)
        beforePost(*this);
    if (m_state == State::Insert) {
        writeInsert(m_buffer);
        m_state = State::Browse;
        // The size is taken before rereading: 3 records give index 3, the fourth record after the
        // insert.
        reload(m_records.size()); // appended: the last record
    } else {
        // An edit that set nothing writes nothing and skips the reload, so afterChange is not
        // called.
        if (!m_changed.isEmpty())
            writeUpdate(m_current, m_records[m_current], m_changed);
        m_state = State::Browse;
        if (!m_changed.isEmpty())
            reload(m_current);
    }
    m_buffer.clear();
    m_changed.clear();
}

void TEditableDataset::postPending()
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void TEditableDataset::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    m_state = State::Browse;
    m_buffer.clear();
    m_changed.clear();
}

void TEditableDataset::remove()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_current >= m_records.size())
        throw EngineError(QStringLiteral("The dataset has no record to delete"));
    writeDelete(m_current, m_records[m_current]);
    m_state = State::Browse;
    m_buffer.clear();
    m_changed.clear();
    // The index stays, so the following record becomes current; deleting the last of 3 (index 2)
    // ends on index 1.
    reload(m_current);
}

void TEditableDataset::refresh()
{
    requireActive();
    postPending();
    reload(m_current);
}

void TEditableDataset::reload(qint64 current)
{
    m_records = readRecords();
    // With no records this gives 0, which equals the size and so counts as the end.
    m_current = qBound<qint64>(0, current, qMax<qint64>(0, m_records.size() - 1));
    if (afterChange)
        afterChange(*this);
}
