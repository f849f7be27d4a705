#pragma once

#include "connection.h"

#include <functional>
#include <memory>
#include <optional>

// A table or query of an alias, read forward through a cursor. The first record is current
// once the dataset is open; first() runs the statement again.
class TEngineDataset : public TDataset
{
public:
    using CursorFactory = std::function<std::unique_ptr<RowCursor>()>;
    using Counter = std::function<qint64()>;

    // Opens at once (raising EngineError). counter asks the database for the record count;
    // when it fails, the records are counted through a second cursor. sql: the statement as
    // the caller gave it, for sqlText().
    TEngineDataset(std::shared_ptr<EngineConnection> connection, QString alias, QString table,
        CursorFactory open, Counter counter, QString sql = QString());

    bool isActive() const override { return m_active; }
    void close() override;
    // Ends the statement's result and leaves the dataset open at its end, so that nothing of
    // the result holds the database's resources or locks; first() runs it again.
    void finish();

    int fieldCount() const override { return int(m_fields.size()); }
    TDatasetField &field(int i) override { return m_fields[i]; }
    const TDatasetField &field(int i) const override { return m_fields.at(i); }

    qint64 recordCount() override;
    void first() override;
    void next() override;
    bool eof() const override { return m_eof; }
    QVariant value(int field) const override;
    QString asText(int field) const override;
    bool utf8Text(int field, QByteArrayView &out, QByteArray &scratch) const override;
    // What a copy writes: value(), but decimals with all their digits.
    QVariant exactValue(int field) const;

    QString aliasName() const { return m_alias; }
    QString tableName() const override { return m_table; }
    QString sqlText() const override { return m_sql; }
    QStringList indexFieldNames() const override { return m_index; }

    // On the same connection, through the same cursor factory: one statement's text, one
    // set of bound values, however often it runs.
    std::unique_ptr<TDataset> reopen() const override;
    BackgroundCount backgroundCount() const override { return m_backgroundCount; }
    void setBackgroundCount(BackgroundCount count) { m_backgroundCount = std::move(count); }
    void setFieldIndex(int field, int index) override;

private:
    void open();

    std::shared_ptr<EngineConnection> m_connection; // kept open as long as the dataset
    QString m_alias;
    QString m_table;
    QString m_sql;
    CursorFactory m_open;
    Counter m_counter;
    BackgroundCount m_backgroundCount;
    std::unique_ptr<RowCursor> m_cursor;
    QList<TDatasetField> m_fields;
    QList<int> m_columns; // the cursor's column of each field
    QStringList m_index;
    std::optional<qint64> m_count;
    bool m_eof = true;
    bool m_active = false;
};
