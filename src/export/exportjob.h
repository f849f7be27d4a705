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
    // The wizard's dataset is shown in a grid: the export reads a cursor of its own. A dataset
    // opened for this export alone (the command line's) is read as it stands, at its first
    // record, without running its statement again.
    bool sharedSource = true;
    // With an empty count box the records are counted first, for the statistics' total. The
    // command line reads to the end instead, where counting a query costs a second run of it.
    bool countFirst = true;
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
    qint64 total = 0;   // records the transfer set out to write; -1 when not counted
    QString file;       // the file written, or the file keeping the records of an aborted one
    QStringList notes;  // what the end-of-transfer message adds (characters replaced, ...)

    bool complete() const { return outcome == Outcome::Complete; }
};
