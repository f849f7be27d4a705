#pragma once

#include "base/dbinterface.h"
#include "engine/fieldtypes.h"

#include <QList>
#include <QVariantList>
#include <memory>

// A dataset of rows held in memory, with the engine's display defaults for its fields. It can
// claim more records than it holds (a count that was too high) and fail when it reaches a row.
class MemoryDataset : public TDataset
{
public:
    MemoryDataset(const QList<TFieldDef> &defs, QList<QVariantList> rows)
        : m_rows(std::move(rows))
    {
        for (const TFieldDef &d : defs)
            m_fields.append(FieldTypes::displayField(d));
    }

    qint64 claimedCount = -1; // what recordCount() says; -1: the rows held
    qsizetype failAtRow = -1; // next() onto this row raises EngineError
    QString table;
    int firstCalls = 0;
    mutable int countCalls = 0;

    bool isActive() const override { return true; }
    void close() override { }
    int fieldCount() const override { return int(m_fields.size()); }
    TDatasetField &field(int i) override { return m_fields[i]; }
    const TDatasetField &field(int i) const override { return m_fields.at(i); }
    qint64 recordCount() override
    {
        ++countCalls;
        return claimedCount >= 0 ? claimedCount : m_rows.size();
    }
    void first() override
    {
        ++firstCalls;
        m_at = 0;
    }
    void next() override
    {
        if (++m_at == failAtRow)
            throw EngineError(QStringLiteral("The connection was lost"));
    }
    bool eof() const override { return m_at >= m_rows.size(); }
    QVariant value(int f) const override { return eof() ? QVariant() : m_rows.at(m_at).at(f); }
    QString tableName() const override { return table; }

    bool reopenable = false; // reopen() gives a copy at its first record; else it cannot reopen
    std::unique_ptr<TDataset> reopen() const override
    {
        if (!reopenable)
            return TDataset::reopen();
        auto copy = std::make_unique<MemoryDataset>(*this);
        copy->m_at = 0;
        return copy;
    }

private:
    QList<TDatasetField> m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_at = 0;
};
