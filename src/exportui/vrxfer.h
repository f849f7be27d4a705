#pragma once

#include "ui/windowsupport.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TDatabaseEngine;
class TDataset;
class TF_VRXFER1;
class TPrompt;
class QWidget;

// The export component: copies the records of an open dataset into another store through the
// wizard TF_VRXFER1, which it creates, shows modally and releases on every call.
class TVRXfer : public QObject
{
    Q_OBJECT
public:
    TVRXfer(TPrompt &prompt, TDatabaseEngine *engine, QObject *parent = nullptr);

    // The records to export. A dataset that goes away with its owner is cleared: setting an
    // owner makes the component watch it.
    TDataset *SourceDataSet() const { return m_source; }
    void setSourceDataSet(TDataset *dataset, QObject *owner = nullptr);
    bool IncludeInvisibleFields = false;

    // Opens the wizard on the dataset. ExportError "Dataset must be active and have at least 1
    // record to process !" reaches the caller without a window shown; the window is released
    // whatever happened. Returns the window's result.
    int Execute(QWidget *parent = nullptr);

    // Runs the modal window; tests replace it to drive the wizard.
    TDialogRunner runDialog;
    // Called with the window before it is shown (the spreadsheet client of tests, say).
    std::function<void(TF_VRXFER1 &)> prepare;

private:
    TPrompt &m_prompt;
    TDatabaseEngine *m_engine;
    TDataset *m_source = nullptr;
    QPointer<QObject> m_owner;
};

// What a result window's "Export data" runs: the wizard on the window's dataset, its fault
// shown as a message.
std::function<void(TDataset &dataset, QWidget *parent)> exportWizardFor(
    TPrompt &prompt, TDatabaseEngine *engine);
