/*
 * Builds the demonstration's windows in a fixed order, records their names as it goes and tells
 * the launcher which window belongs to which action. The storage demo is the one part that may be
 * absent, and the rest is set up regardless.
 */
#include "demoprogram.h"

#include "base/error.h"
#include "fmain.h"
#include "fwizprint.h"
#include "miningdemos.h"
#include "storagedemo/fstoremain.h"
#include "storagedemo/storagedemo.h"
#include "submodedemos.h"

// The window gets the program's own copy of the environment, so a reference kept to it, as
// TDemoWindow keeps one, stays valid for the window's life. The name is read after construction,
// since the constructor sets it.
template <typename T> std::unique_ptr<T> TDemoProgram::make()
{
    auto window = std::make_unique<T>(m_env);
    m_order << window->objectName();
    return window;
}

// The sequence of calls fixes creationOrder and matches the order of the members, so destruction
// runs exactly backwards.
TDemoProgram::TDemoProgram(const TDemoEnvironment &environment)
    : m_env(environment)
{
    m_main = make<TFMain>();
    m_retSQL = make<TFRetSQL>();
    m_autoSQL2 = make<TFAutoSQL2>();
    m_autoRecall = make<TFAutoRecall>();
    makeStorage();
    m_autoSQL = make<TFAutoSQL>();
    m_mining = make<TFmining>();
    m_wizPrint = make<TFWizPrint>();

    // The launcher receives plain pointers and the ownership stays here. That holds because the
    // launcher is destroyed after the windows it points to.
    m_main->setDemoWindow(TDemoAction::RetSQL, m_retSQL.get());
    m_main->setDemoWindow(TDemoAction::AutoSQL, m_autoSQL.get());
    m_main->setDemoWindow(TDemoAction::AutoRecall, m_autoRecall.get());
    if (m_storage)
        m_main->setDemoWindow(TDemoAction::StoreMain, &m_storage->main());
    m_main->setDemoWindow(TDemoAction::AutoSQL2, m_autoSQL2.get());
    m_main->setDemoWindow(TDemoAction::Mining, m_mining.get());
    m_main->setDemoWindow(TDemoAction::WizPrint, m_wizPrint.get());
}

TDemoProgram::~TDemoProgram() = default;

void TDemoProgram::makeStorage()
{
    TStorageEnvironment storage;
    storage.modeler = m_env.modeler;
    storage.folder = m_env.storageDir;
    storage.showModal = m_env.showModal;
    storage.execute = m_env.execute;
    // Without an engine or a folder m_storage stays empty, no window is registered for StoreMain,
    // and double-clicking that node does nothing.
    if (!storage.modeler.engine || storage.folder.isEmpty())
        return; // the reason was shown at start
    try {
        m_storage = std::make_unique<TStorageDemo>(storage);
        // Reached only when the construction succeeded, so a failed storage demo leaves no names
        // in the order.
        m_order << m_storage->creationOrder();
    } catch (const VrError &e) {
        // The other demonstrations run all the same; the node shows nothing.
        m_env.prompt().message(e.message(), QString(), TPrompt::Icon::Error);
    }
}
