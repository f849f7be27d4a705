#pragma once

#include "exportframe.h"
#include "exportjob.h"
#include "exportrules.h"

class TDatabaseEngine;

// The table destinations: a dBase or Paradox table (a file, or a table of a folder alias) and
// a table of an SQL database, written by the engine's table copy.
struct TableDestination
{
    ExportRules::Destination type = ExportRules::Destination::Paradox;
    QString physicalName; // dBase, Paradox: a full file name; when given the alias is not used
    QString alias;        // a folder alias (dBase, Paradox) or an SQL alias
    QString table;
    QString level;        // Paradox: "3", "4", "5" or "7"
};

// The copy the parameters stand for, checked in the wizard's order; raises ExportError with
// the wizard's messages ("You must select an Alias !" first for an SQL table).
TCopyRequest tableCopyRequest(
    TDatabaseEngine &engine, const ExportJob &job, const TableDestination &destination);

// Checks, asks before replacing an existing table (No: Outcome::Refused), copies with the
// frame's statistics and abort protocol, and shows the end-of-transfer message. An aborted
// copy keeps nothing; a failed one shows the end-of-transfer message, then raises.
ExportResult exportTable(ExportFrame &frame, TDatabaseEngine &engine, const ExportJob &job,
    const TableDestination &destination);
