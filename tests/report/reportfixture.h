#pragma once

// Shared pieces of the report tests: a dataset held in memory, the demo database and the
// PDF text and picture tools.

#include "base/dbinterface.h"
#include "engine/session.h"
#include "scriptedprompt.h"
#include "thirdparty.h"

#include <QProcess>
#include <QtTest>
#include <memory>

namespace ReportFixture {

// Records in memory, read forward like any dataset.
class MemoryDataset : public TDataset
{
public:
    MemoryDataset(const QList<TFieldDef> &defs, QList<QVariantList> rows, QString table = {})
        : m_rows(std::move(rows))
        , m_table(std::move(table))
    {
        for (const TFieldDef &d : defs) {
            TDatasetField f;
            f.def = d;
            f.displayLabel = d.name;
            f.displayWidth = d.type == ftString && d.size > 0 ? d.size : 10;
            f.visible = true;
            if (d.type != ftString && d.type != ftMemo)
                f.alignment = Qt::AlignRight;
            m_fields << f;
        }
    }
    bool isActive() const override { return true; }
    void close() override {}
    int fieldCount() const override { return int(m_fields.size()); }
    TDatasetField &field(int i) override { return m_fields[i]; }
    const TDatasetField &field(int i) const override { return m_fields.at(i); }
    qint64 recordCount() override { return m_rows.size(); }
    void first() override { m_pos = 0; }
    void next() override
    {
        if (m_pos < m_rows.size())
            ++m_pos;
    }
    bool eof() const override { return m_pos >= m_rows.size(); }
    QVariant value(int f) const override { return eof() ? QVariant() : m_rows.at(m_pos).value(f); }
    QString tableName() const override { return m_table; }
    void setFieldIndex(int field, int index) override
    {
        index = std::clamp(index, 0, fieldCount() - 1);
        m_fields.move(field, index);
        for (QVariantList &row : m_rows) {
            if (field < row.size() && index < row.size())
                row.move(field, index);
        }
    }

private:
    QList<TDatasetField> m_fields;
    QList<QVariantList> m_rows;
    QString m_table;
    qsizetype m_pos = 0;
};

inline QString demoDir()
{
    return QStringLiteral(VRZT_DEMO_DIR);
}

inline std::unique_ptr<TEngineSession> demoSession(TPrompt &prompt)
{
    return std::make_unique<TEngineSession>(demoDir() + QStringLiteral("/aliases.ini"), prompt);
}

// The poppler tools the output checks read PDFs with: missing, they skip the test, or fail
// it under CI.
#define REQUIRE_POPPLER(name)                                                                      \
    VRZT_REQUIRE_READER(!ThirdParty::program(QStringLiteral(name)).isEmpty(), name " (poppler-utils)")

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of every page, pages split by form feeds as pdftotext ends them.
inline QStringList pdfPages(const QString &pdf)
{
    QStringList pages
        = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") })
              .split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace ReportFixture
