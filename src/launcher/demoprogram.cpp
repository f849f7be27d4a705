#include "demoprogram.h"

#include "fmain.h"
#include "fwizprint.h"
#include "miningdemos.h"
#include "submodedemos.h"

template <typename T> std::unique_ptr<T> TDemoProgram::make()
{
    auto window = std::make_unique<T>(m_env);
    m_order << window->objectName();
    return window;
}

TDemoProgram::TDemoProgram(const TDemoEnvironment &environment)
    : m_env(environment)
{
    m_main = make<TFMain>();
    m_retSQL = make<TFRetSQL>();
    m_autoSQL2 = make<TFAutoSQL2>();
    m_autoRecall = make<TFAutoRecall>();
    m_autoSQL = make<TFAutoSQL>();
    m_mining = make<TFmining>();
    m_wizPrint = make<TFWizPrint>();

    m_main->setDemoWindow(TDemoAction::RetSQL, m_retSQL.get());
    m_main->setDemoWindow(TDemoAction::AutoSQL, m_autoSQL.get());
    m_main->setDemoWindow(TDemoAction::AutoRecall, m_autoRecall.get());
    m_main->setDemoWindow(TDemoAction::AutoSQL2, m_autoSQL2.get());
    m_main->setDemoWindow(TDemoAction::Mining, m_mining.get());
    m_main->setDemoWindow(TDemoAction::WizPrint, m_wizPrint.get());
}

TDemoProgram::~TDemoProgram() = default;
