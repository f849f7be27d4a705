/*
 * Builds the data module first and the windows over it, notes their object names in that order,
 * and runs the main window modally on request.
 */
#include "storagedemo.h"

#include "fstoredm3.h"
#include "fstoremain.h"

TStorageDemo::TStorageDemo(const TStorageEnvironment &environment)
    : m_env(environment)
{
    m_dm = std::make_unique<TFstoreDM3>(*m_env.modeler.engine, m_env.folder);
    m_order << m_dm->objectName();
    m_store2 = std::make_unique<TFStore2>();
    m_store4 = std::make_unique<TFStore4>(*m_dm, m_env.prompt());
    m_store5 = std::make_unique<TFStore5>(*m_dm, m_env.prompt());
    m_store6 = std::make_unique<TFStore6>();
    // Given m_env rather than the constructor's argument, because the window keeps a reference to
    // it that must outlive this call.
    m_main = std::make_unique<TFStoreMain>(
        m_env, *m_dm, *m_store2, *m_store4, *m_store5, *m_store6);
    m_order << m_store2->objectName() << m_store4->objectName() << m_store5->objectName()
            << m_store6->objectName() << m_main->objectName();
}

TStorageDemo::~TStorageDemo() = default;

int TStorageDemo::open() const
{
    return m_env.runModal(*m_main);
}
