#pragma once

#include "base/dbinterface.h"

#include <QString>
#include <QStringList>
#include <functional>

class TFontMeasure;
class TPrompt;
class TVRReportDefinition;

// The report wizard component: a host sets its dataset and calls Execute, which opens the
// wizard window on a definition of that dataset and, when the window closes, keeps the
// definition's text in LastReport.
class TVRReport
{
public:
    QString LabelModels; // path of the label-model file
    TDataset *Dataset = nullptr;
    bool includeinvisibleFields = false;
    QString PreloadedReportFile;
    QStringList PreloadedReportTStrings;
    QStringList LastReport;

    // The wizard window, shown modally on the definition it is given.
    using Window = std::function<void(TVRReportDefinition &definition)>;

    // Raises VrError "Source dataset is not defined !", "Source dataset is not active !" or
    // "There is no record to print !" before any window; "No field to show !" when the
    // dataset has no printable visible field. A label-model file or preloaded definition that
    // cannot be read is reported through the prompt and the window opens all the same. The
    // dataset's fields are as before when Execute returns, also after an error.
    void Execute(const Window &window, TFontMeasure &measure, TPrompt &prompt);

    // The host's dataset is going away.
    void datasetDestroyed(const TDataset *dataset);
};
