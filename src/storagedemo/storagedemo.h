#pragma once

#include "storagewindows.h"

#include <QStringList>
#include <memory>

class TFStoreMain;
class TFstoreDM3;

// The database storage demonstration: its data module and its five windows, made at once and
// kept together. The data module is made first, since the windows show its tables; when its
// tables cannot be opened, nothing is made.
class TStorageDemo
{
public:
    // Raises EngineError with the engine's message when a table of environment.folder cannot
    // be opened.
    explicit TStorageDemo(const TStorageEnvironment &environment);
    ~TStorageDemo();

    TFstoreDM3 &dataModule() const { return *m_dm; }
    TFStoreMain &main() const { return *m_main; }
    TFStore2 &store2() const { return *m_store2; }
    TFStore4 &store4() const { return *m_store4; }
    TFStore5 &store5() const { return *m_store5; }
    TFStore6 &store6() const { return *m_store6; }
    // The object names of the data module and the windows in the order they were made.
    const QStringList &creationOrder() const { return m_order; }

    // Shows the demo's window modally (through the environment's runner); its result.
    int open() const;

private:
    TStorageEnvironment m_env;
    QStringList m_order;
    // Destroyed in the reverse order: the windows before the data module.
    std::unique_ptr<TFstoreDM3> m_dm;
    std::unique_ptr<TFStore2> m_store2;
    std::unique_ptr<TFStore4> m_store4;
    std::unique_ptr<TFStore5> m_store5;
    std::unique_ptr<TFStore6> m_store6;
    std::unique_ptr<TFStoreMain> m_main;
};
