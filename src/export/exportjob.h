#pragma once

#include "base/dbinterface.h"
#include "base/error.h"

#include <QString>
#include <QStringList>

// What every destination is given and gives back. The wizard and the command line fill a job
// from their controls or options and call one destination's operation with it.

// A check of the destination's parameters that failed, or a failure during the transfer; the
// message is the one the wizard shows.
class ExportError : public VrError
{
public:
    using VrError::VrError;
};

struct ExportJob
{
    TDataset *source = nullptr;
    QStringList fields;    // the destination field list: source field names, in column order
    QString countBox;      // the "# records to export" box: empty for all records
};

struct ExportResult
{
    enum class Outcome {
        Complete,  // every record was written
        Aborted,   // the user stopped the transfer
        Refused,   // the user said No to a replace question or cancelled the table name: nothing
                   // was started and nothing is shown
    };
    Outcome outcome = Outcome::Refused;
    qint64 written = 0; // records written (of a table copy: copied and kept)
    qint64 total = 0;   // records the transfer set out to write
    QString file;       // the file written, or the file keeping the records of an aborted one
    QStringList notes;  // what the end-of-transfer message adds (characters replaced, ...)

    bool complete() const { return outcome == Outcome::Complete; }
};
