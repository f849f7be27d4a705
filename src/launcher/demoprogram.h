#pragma once

#include "demoenv.h"

#include <QStringList>
#include <memory>

class TFAutoRecall;
class TFAutoSQL;
class TFAutoSQL2;
class TFMain;
class TFRetSQL;
class TFWizPrint;
class TFmining;
class TStorageDemo;

// Every window of the demonstration, made at start and kept for the whole run, the launcher
// first among the windows; the launcher is told which window each node shows.
class TDemoProgram
{
public:
    static inline const QString kTitle = QStringLiteral("VRZT V2 DEMO");

    explicit TDemoProgram(const TDemoEnvironment &environment);
    ~TDemoProgram();

    TFMain &main() const { return *m_main; }
    TFRetSQL &retSQL() const { return *m_retSQL; }
    TFAutoSQL &autoSQL() const { return *m_autoSQL; }
    TFAutoRecall &autoRecall() const { return *m_autoRecall; }
    TFAutoSQL2 &autoSQL2() const { return *m_autoSQL2; }
    // The storage demonstration; none when its tables could not be opened (that was shown).
    TStorageDemo *storage() const { return m_storage.get(); }
    TFmining &mining() const { return *m_mining; }
    TFWizPrint &wizPrint() const { return *m_wizPrint; }

    // The object names of the windows and the data module in the order they were made.
    const QStringList &creationOrder() const { return m_order; }

private:
    template <typename T> std::unique_ptr<T> make();
    void makeStorage();

    TDemoEnvironment m_env;
    QStringList m_order;
    // Destroyed in the reverse order, the launcher last.
    std::unique_ptr<TFMain> m_main;
    std::unique_ptr<TFRetSQL> m_retSQL;
    std::unique_ptr<TFAutoSQL2> m_autoSQL2;
    std::unique_ptr<TFAutoRecall> m_autoRecall;
    std::unique_ptr<TStorageDemo> m_storage;
    std::unique_ptr<TFAutoSQL> m_autoSQL;
    std::unique_ptr<TFmining> m_mining;
    std::unique_ptr<TFWizPrint> m_wizPrint;
};
