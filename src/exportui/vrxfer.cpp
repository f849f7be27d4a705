/*
 * Runs the export wizard on a dataset held by plain pointer. Execute builds a new window per call,
 * loads the source into it, lets prepare adjust it and passes it to runDialog; exportWizardFor
 * wraps that sequence in a callable.
 */
#include "vrxfer.h"

#include "f_vrxfer1.h"

#include "base/error.h"
#include "base/prompt.h"

#include <QApplication>
#include <memory>

TVRXfer::TVRXfer(TPrompt &prompt, TDatabaseEngine *engine, QObject *parent)
    : QObject(parent)
    , runDialog([](QDialog &d) { return d.exec(); })
    , m_prompt(prompt)
    , m_engine(engine)
{ }

void TVRXfer::setSourceDataSet(TDataset *dataset, QObject *owner)
{
    // Otherwise the former owner's destruction would later clear the new source.
    if (m_owner)
        disconnect(m_owner, nullptr, this, nullptr);
    m_source = dataset;
    m_owner = owner;
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { m_source = nullptr; });
}

int TVRXfer::Execute(QWidget *parent)
{
    // Owned by the application's window, released on return whatever happened.
    auto window = std::make_unique<TF_VRXFER1>(m_prompt, m_engine, parent);
    window->initialise(m_source, IncludeInvisibleFields);
    if (prepare)
        prepare(*window);
    return runDialog(*window);
}

std::function<void(TDataset &, QWidget *)> exportWizardFor(TPrompt &prompt, TDatabaseEngine *engine)
{
    // The prompt is captured by reference and the engine by pointer, so both must outlive the
    // returned function.
    return [&prompt, engine](TDataset &dataset, QWidget *parent) {
        TVRXfer xfer(prompt, engine);
        xfer.setSourceDataSet(&dataset);
        try {
            xfer.Execute(parent);
        } catch (const VrError &e) {
            prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        }
    };
}
