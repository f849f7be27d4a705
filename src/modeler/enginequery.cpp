/*
 * Opens the SQL lines on the engine into a dataset the query owns; reopening closes the old
 * dataset first, and closing a query that holds none emits no signal.
 */
#include "enginequery.h"

TEngineQuery::TEngineQuery(TDatabaseEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{ }

TEngineQuery::~TEngineQuery() = default;

void TEngineQuery::Open()
{
    Close();
    if (!m_engine)
        throw EngineError(QStringLiteral("No database engine to open the query on"));
    m_dataset = m_engine->openQuery(DatabaseName, SQL);
    Q_EMIT opened();
}

void TEngineQuery::Close()
{
    if (!m_dataset)
        return;
    Q_EMIT aboutToClose();
    m_dataset->close();
    m_dataset.reset();
}

bool TEngineQuery::Active() const
{
    return m_dataset && m_dataset->isActive();
}
