#pragma once

#include "wizardcontext.h"

#include <QStringList>
#include <functional>

class QWidget;
class TDataset;
class TPrompt;
class TVRReport;

// The report component run with the wizard window: Execute's checks, then the window modally
// on the definition; an error before the window is shown through the prompt.
void runReportWizard(TVRReport &component, const TWizardContext &context, QWidget *parent);

// What a result window's "report" button runs: the wizard on its dataset, with the label
// models given as the lines of a label-model file (none when empty).
std::function<void(TDataset &, const QStringList &, QWidget *)> reportWizardRunner(TPrompt &prompt);
