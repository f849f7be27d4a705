#pragma once

#include "asciiexport.h"
#include "exportframe.h"
#include "exportjob.h"

#include <optional>

// The destinations that write a file record by record inside the export frame: the SQL
// script, the Lotus worksheet and the ASCII file. Each checks its parameters in the wizard's
// order (raising ExportError with the message the wizard shows), asks before it replaces a
// file (a No gives Outcome::Refused and nothing is shown), writes under a temporary name and
// puts the file in place only when every record is in it; an aborted or failed export keeps
// the records written under a name that says so ("report.partial.WK1"). A failure during the
// transfer shows the end-of-transfer message, then raises.

struct SqlScriptParams
{
    QString fileName;
    // The table the statements insert into; without one the user is asked, the source
    // table's cleaned name proposed.
    std::optional<QString> tableName;
};

ExportResult exportSqlScript(ExportFrame &frame, const ExportJob &job, const SqlScriptParams &params);
ExportResult exportLotus(ExportFrame &frame, const ExportJob &job, const QString &fileName);
ExportResult exportAscii(ExportFrame &frame, const ExportJob &job, const AsciiOptions &options);
