#pragma once

#include "engine/local/localconnection.h"
#include "engine/session.h"
#include "pgfixture.h"
#include "scriptedprompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

// The demo's databases in one engine session: SQLDEMO (SQLite), DBDEMOS (the Paradox folder),
// PGDEMO (the test server, when it runs) and SCRATCH, a copy of SQLDEMO the test may change.
struct DemoSession
{
    QTemporaryDir dir;
    PgFixture pg;
    ScriptedPrompt prompt;
    std::unique_ptr<TEngineSession> engine;

    DemoSession()
    {
        const QString demo = QStringLiteral(VRZT_DEMO_DIR);
        const QString scratch = dir.filePath(QStringLiteral("scratch.db"));
        QFile::copy(demo + QStringLiteral("/sample.db"), scratch);
        const QString catalog = pg.writeAliasCatalogue(dir.path(), QStringLiteral("PGDEMO"), false,
            { QStringLiteral("[DBDEMOS]"), QStringLiteral("TYPE=STANDARD"),
                QStringLiteral("PATH=") + demo + QStringLiteral("/DBDEMOS"),
                QStringLiteral("[SQLDEMO]"), QStringLiteral("TYPE=SQLITE"),
                QStringLiteral("DATABASE=") + demo + QStringLiteral("/sample.db"),
                QStringLiteral("[SCRATCH]"), QStringLiteral("TYPE=SQLITE"),
                QStringLiteral("DATABASE=") + scratch });
        engine = std::make_unique<TEngineSession>(catalog, prompt);
        installLocalTables(*engine);
    }
};

// Records held in memory: a text field "Name" and an integer "No" (1, 2, ...); a closed
// dataset has none.
class RowsDataset : public TDataset
{
public:
    explicit RowsDataset(QStringList names)
        : m_names(std::move(names))
    {
        m_fields[0].def = { QStringLiteral("Name"), ftString, 20 };
        m_fields[0].displayWidth = 20;
        m_fields[1].def = { QStringLiteral("No"), ftInteger, 0 };
    }
    bool isActive() const override { return m_active; }
    void close() override { m_active = false; }
    int fieldCount() const override { return 2; }
    TDatasetField &field(int i) override { return m_fields[i]; }
    const TDatasetField &field(int i) const override { return m_fields[i]; }
    qint64 recordCount() override { return m_active ? m_names.size() : 0; }
    void first() override { m_at = 0; }
    void next() override
    {
        if (failAt >= 0 && m_at + 1 >= failAt)
            throw EngineError(QStringLiteral("The connection was lost"));
        ++m_at;
        if (delayUs > 0)
            QThread::usleep(delayUs);
    }
    bool eof() const override { return !m_active || m_at >= m_names.size(); }
    QVariant value(int i) const override
    {
        if (eof())
            return QVariant();
        return i == 0 ? QVariant(m_names.at(m_at)) : QVariant(m_at + 1);
    }

    unsigned long delayUs = 0; // a slow database: the time each move takes
    int failAt = -1; // the move onto this record fails

private:
    TDatasetField m_fields[2];
    QStringList m_names;
    int m_at = 0;
    bool m_active = true;
};
