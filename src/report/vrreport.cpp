/*
 * Checks the dataset, builds a report definition from it on the stack, loads label models and any
 * preloaded report into it, passes it to the window callback and stores its text form.
 */
#include "vrreport.h"

#include "base/error.h"
#include "base/prompt.h"
#include "reportdefinition.h"
#include "reportfile.h"

void TVRReport::Execute(const Window &window, TFontMeasure &measure, TPrompt &prompt)
{
    if (!Dataset)
        throw VrError(QStringLiteral("Source dataset is not defined !"));
    if (!Dataset->isActive())
        throw VrError(QStringLiteral("Source dataset is not active !"));
    if (Dataset->recordCount() == 0)
        throw VrError(QStringLiteral("There is no record to print !"));

    TVRReportDefinition def(measure);
    def.IncludeInvisible = includeinvisibleFields;
    def.attachDataset(Dataset);
    auto report = [&prompt](const VrError &e) {
        prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    };
    try {
        if (!LabelModels.isEmpty())
            def.LabelModels.load(LabelModels);
    } catch (const VrError &e) {
        report(e);
    }
    // A separate try lets the preloaded report load even if the label models failed; a file name
    // wins over preloaded lines.
    try {
        if (!PreloadedReportFile.isEmpty())
            VrrFile::load(PreloadedReportFile, def);
        else if (!PreloadedReportTStrings.isEmpty())
            VrrFile::read(PreloadedReportTStrings, def);
    } catch (const VrError &e) {
        report(e);
    }
    if (window)
        window(def);
    LastReport = VrrFile::write(def);
}

void TVRReport::datasetDestroyed(const TDataset *dataset)
{
    // Once cleared, the next Execute throws instead of using a dangling pointer.
    if (Dataset == dataset)
        Dataset = nullptr;
}
