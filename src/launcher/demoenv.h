#pragma once

#include "base/prompt.h"
#include "modeler/dialogsupport.h"
#include "modeler/fdatamodeler.h"

#include <QString>
#include <functional>

class QDialog;
class TVRZT;

// Opens a document with the desktop's program for its type; false when that failed.
using TDocumentOpener = std::function<bool(const QString &file, const QString &workingDir)>;

// What the demonstration windows are given instead of reaching for globals.
struct TDemoEnvironment
{
    TModelerEnvironment modeler; // prompt, engine, settings folders for every query builder
    QString programDir; // the program's own files: the order form
    QString storageDir; // the storage demo's tables
    TDialogRunner showModal; // empty: QDialog::exec
    std::function<void(TVRZT &)> execute; // empty: TVRZT::Execute
    TDocumentOpener openDocument; // empty: the desktop's opener

    TPrompt &prompt() const { return *modeler.prompt; }
    TDatabaseEngine *engine() const { return modeler.engine; }
    int runModal(QDialog &dialog) const;
    void run(TVRZT &component) const;
    bool open(const QString &file, const QString &workingDir) const;
};

// Every demonstration's query builder: user mode, maximised, no question on exit, the settings
// file DATAMODELER.INI.
void presetDemoComponent(TVRZT &component);
