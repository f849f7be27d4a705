#pragma once

#include "exportjob.h"

class TPrompt;

// What every destination checks and asks before it writes, and says after an abort.

// The job's dataset; ExportError when there is none or it is closed.
TDataset &sourceOf(const ExportJob &job);

// "Destination <what> exists, it will be REPLACED !" when the file is there; false when the
// user says No.
bool confirmReplace(TPrompt &prompt, const QString &path, const QString &what);

// Where the records of an aborted or failed export are (kept: their file, or empty when
// nothing was kept) and what became of the destination.
QString partialNote(const QString &kept, const QString &path, bool existed);
