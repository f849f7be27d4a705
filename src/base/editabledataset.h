#pragma once

#include "dbinterface.h"

#include <QHash>
#include <functional>

// A table opened for changes. It holds the table's records and moves among them freely; one
// is current. edit() and insert() start a change of the current record or of a new one, held
// in a buffer that setValue() fills and value() shows; post() writes it to the database as one
// change, and cancel() drops it. delete (remove()) is posted at once. Moving to another record,
// or inserting, while a change is pending posts it first, as a data-aware grid expects.
//
// A failed post or delete raises EngineError with the engine's message and leaves the dataset
// as it was before the call (the buffer kept, the state unchanged), so that the caller shows
// the message and cancels, or corrects and posts again.
//
// Events: onNewRecord after insert() has made the empty buffer (to give fields their first
// values); beforePost before every post (to set fields such as a modification time; raising
// stops the post); afterChange after a post, a delete or a refresh changed the records (views
// showing the dataset read it again).
//
// The records are those of the table when it was opened or last refreshed, and after each of
// the dataset's own changes; an edit posted over a record another program changed meanwhile
// is refused by the engine.
class TEditableDataset : public TDataset
{
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Event = std::function<void(TEditableDataset &)>;

    bool isActive() const override { return m_state != State::Inactive; }
    void close() override;
    int fieldCount() const override { return int(m_fields.size()); }
    TDatasetField &field(int i) override { return m_fields[i]; }
    const TDatasetField &field(int i) const override { return m_fields.at(i); }
    qint64 recordCount() override { return m_records.size(); }
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(int field) const override;
    void setFieldIndex(int field, int index) override;

    State state() const { return m_state; }
    // The current record from 0; the count at the end (eof); -1 for a new record being inserted.
    qint64 recordNumber() const { return m_state == State::Insert ? -1 : m_current; }
    // False when there is no such record; a pending change is posted first.
    bool moveTo(qint64 record);
    void prior();
    void last();
    bool bof() const { return m_current <= 0; }
    // A field of any record without moving (grids read rows so); the record being edited
    // shows its pending values. Null beyond the records.
    QVariant recordValue(qint64 record, int field) const;
    // The first record from the first on whose field holds the value (texts without regard to
    // case when asked); false, staying where it was, when none does.
    bool locate(const QString &field, const QVariant &value, bool ignoreCase = false);

    // Raise EngineError: edit() without a current record, setValue() outside a change.
    void edit();
    void insert();
    void setValue(int field, const QVariant &value);
    void setValue(const QString &field, const QVariant &value);
    void post();
    void cancel();
    void remove();
    // Reads the table again; the current record keeps its number as far as the table reaches.
    void refresh();

    Event onNewRecord;
    Event beforePost;
    Event afterChange;

protected:
    struct Record
    {
        QVariantList values; // value() of each table column
        QVariantList exact; // the values as stored, which a change checks the record against
    };

    // The table's columns as fields of the dataset, and every record; raise EngineError.
    virtual QList<TDatasetField> readFields() = 0;
    virtual QList<Record> readRecords() = 0;
    // One change each, by the table's column numbers; raise EngineError, changing nothing.
    virtual void writeInsert(const QVariantList &values) = 0;
    virtual void writeUpdate(qint64 record, const Record &original, const QHash<int, QVariant> &values) = 0;
    virtual void writeDelete(qint64 record, const Record &original) = 0;

    // Reads fields and records; called by the subclass's constructor.
    void open();

private:
    void requireActive() const;
    void postPending();
    void reload(qint64 current);
    int column(int field) const { return m_columns.at(field); }

    QList<TDatasetField> m_fields;
    QList<int> m_columns; // the table column of each field
    QList<Record> m_records;
    qint64 m_current = 0;
    State m_state = State::Inactive;
    QVariantList m_buffer; // by table column
    QHash<int, QVariant> m_changed; // the columns set in this change
};
