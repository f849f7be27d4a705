// The modeler window's data commands: they open the windows of src/browse on the window's
// engine and run them modally through the window's dialog runner.
#include "browse/fabout.h"
#include "browse/fisql.h"
#include "diagramview.h"
#include "dtab32.h"
#include "fdatamodeler.h"
#include "modeldialogs.h"

TBrowseEnvironment TFDataModeler::browseEnvironment()
{
    return TBrowseEnvironment { m_env.engine, &prompt(), m_env.wizards, {} };
}

void TFDataModeler::runResultWindow(std::unique_ptr<TFViewtable> window)
{
    // A null window means there is nothing to run. The pointer owns the window, which is destroyed
    // on return, after the modal run.
    if (window)
        m_runDialog(*window);
}

void TFDataModeler::browseQuery(const QStringList &sql, const QString &alias)
{
    runResultWindow(openQueryWindow(browseEnvironment(), sql, alias, this));
}

void TFDataModeler::viewTable()
{
    TNXChooseTable &chooser = *NXChooseTable1;
    // The chooser is a member reused between calls, so the option is set each time before it runs.
    chooser.AllowFindOnDisk = true;
    if (!chooser.ChooseTable())
        return;
    runResultWindow(openTableWindow(browseEnvironment(), chooser.DataBaseName, chooser.TableName, this));
}

void TFDataModeler::showData()
{
    const TTableMem *table = m_diagram->popupTable();
    if (!table)
        return;
    runResultWindow(openTableWindow(browseEnvironment(), table->Alias, table->Table, this));
}

void TFDataModeler::integratedISQL()
{
    // The window receives a callback for picking a database; it runs a second dialog and returns
    // an empty alias when that is cancelled. Capturing this is enough, as the window is local and
    // ends before the method returns.
    TFISQL window(m_env.engine, prompt(), [this]() -> QString {
        TFChooseDB chooser(m_env.engine, this);
        return m_runDialog(chooser) == QDialog::Accepted ? chooser.alias() : QString();
    }, this);
    m_runDialog(window);
}

void TFDataModeler::about()
{
    TFAbout box(this);
    m_runDialog(box);
}
