#pragma once

#include "fviewtable.h"

#include <QLabel>
#include <QStringList>
#include <memory>

class TDatabaseEngine;
class TPrompt;

// What the data windows are opened with.
struct TBrowseEnvironment
{
    TDatabaseEngine *engine = nullptr;
    TPrompt *prompt = nullptr;
    TBrowseWizards wizards;
    QStringList labelModels; // handed to the report wizard
};

// The small window shown while a statement opens.
class TFWait : public QLabel
{
    Q_OBJECT
public:
    explicit TFWait(const QString &text, QWidget *parent = nullptr);
    ~TFWait() override;
};

// The result window on a statement of an alias (empty: a statement over several aliases),
// opened under the wait window "Open Query...", with the caption "Run generated SQL". A
// database error is shown with the engine's message and no window is made (nullptr).
std::unique_ptr<TFViewtable> openQueryWindow(const TBrowseEnvironment &env,
    const QStringList &sql, const QString &alias, QWidget *parent);

// The result window on a table, read only, with the caption ":" + alias + ":" + table. An
// empty alias and a full path open a table file found on disk. Errors as above.
std::unique_ptr<TFViewtable> openTableWindow(const TBrowseEnvironment &env, const QString &alias,
    const QString &table, QWidget *parent);
