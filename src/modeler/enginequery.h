#pragma once

#include "base/dbinterface.h"

#include <QObject>
#include <QStringList>
#include <memory>

// An application's query object on the engine: SQL lines and a database alias, opened into a
// dataset. The component's AutoSQL run fills and opens one.
class TEngineQuery : public QObject
{
    Q_OBJECT
public:
    explicit TEngineQuery(TDatabaseEngine *engine, QObject *parent = nullptr);
    ~TEngineQuery() override;

    QStringList SQL;
    QString DatabaseName;

    // Raises EngineError; without an engine there is nothing to open.
    void Open();
    void Close();
    bool Active() const;
    TDataset *dataset() const { return m_dataset.get(); }

Q_SIGNALS:
    // Views of the dataset let go of it before it closes and take the new one once it opened.
    void aboutToClose();
    void opened();

private:
    TDatabaseEngine *m_engine;
    std::unique_ptr<TDataset> m_dataset;
};
