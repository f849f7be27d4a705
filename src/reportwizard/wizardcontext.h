#pragma once

#include "report/reportrecords.h"
#include "ui/windowsupport.h"

#include <QString>
#include <optional>

class TDataset;
class TPrompt;

// What every window of the wizard is opened with: the prompt, the runner of its modal dialogs
// (tests drive them through it) and the source dataset.
struct TWizardContext
{
    TPrompt *prompt = nullptr;
    TDialogRunner run;
    TDataset *dataset = nullptr;

    int exec(QDialog &dialog) const;
};

// One band for the band editor: the texts of its caption, its settings and objects (written
// back), the field position list (or none), label mode with its height, and its width.
struct TBandEditRequest
{
    QString first; // the caption is second + " «" + first + "»"
    QString second;
    TVRReportBandSettings *band = nullptr;
    std::optional<TVRReportFPList> positions;
    bool labelMode = false;
    double labelHeightMm = 0;
    double bandWidthMm = 0;
};
