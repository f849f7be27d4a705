/*
 * Opens the wizard window on a report component, either one the caller holds or one built for a
 * dataset and its label models. The component's Execute supplies the definition and calls back to
 * show the window.
 */
#include "reportwizard.h"

#include "base/prompt.h"
#include "base/textlist.h"
#include "fvrreport.h"
#include "report/reportfonts.h"
#include "report/vrreport.h"

#include <QTemporaryDir>

void runReportWizard(TVRReport &component, const TWizardContext &context, QWidget *parent)
{
    TQtFontMeasure measure;
    try {
        component.Execute(
            [&](TVRReportDefinition &def) {
                TWizardContext c = context;
                // The component's dataset replaces the one in the context, which
                // reportWizardRunner does not set.
                c.dataset = component.Dataset;
                TF_VRReport window(def, c, parent);
                c.exec(window);
            },
            measure, *context.prompt);
    } catch (const VrError &e) {
        context.prompt->message(e.message(), QString(), TPrompt::Icon::Error);
    }
}

std::function<void(TDataset &, const QStringList &, QWidget *)> reportWizardRunner(TPrompt &prompt)
{
    // The prompt is captured by reference and must outlive the returned function.
    return [&prompt](TDataset &dataset, const QStringList &labelModels, QWidget *parent) {
        TVRReport component;
        component.Dataset = &dataset;
        // The component reads label models from a file; the host holds them as lines.
        QTemporaryDir folder;
        // The folder and its file are deleted when this function ends, after the wizard has
        // closed. If the folder can't be made, the wizard runs without label models.
        if (!labelModels.isEmpty() && folder.isValid()) {
            component.LabelModels = folder.filePath(QStringLiteral("labels.txt"));
            TextList(labelModels).saveToFile(component.LabelModels);
        }
        TWizardContext context;
        context.prompt = &prompt;
        runReportWizard(component, context, parent);
    };
}
