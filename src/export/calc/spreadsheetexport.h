#pragma once

#include "export/exportframe.h"
#include "export/exportjob.h"

class TExcel;

struct SpreadsheetParams
{
    // The sheet saved to this file (.ods, .xlsx, .xls) and closed at the end; empty: it stays
    // open in the spreadsheet program for the user. An aborted export is saved as
    // NAME.partial.EXT.
    QString saveAs;
};

// The spreadsheet destination: a new workbook of the program TExcel drives, a sheet named
// after the source table (or "Transfer_" and today's date), the field names in row 1 and
// record r in row r + 1. When the program cannot be reached the user is asked for its path
// once. Statistics, abort and the end-of-transfer message come from the frame; the
// conversation is closed at the end in every case. A refused command is an ExcelError, raised
// after the end-of-transfer message.
ExportResult exportSpreadsheet(
    ExportFrame &frame, const ExportJob &job, TExcel &excel, const SpreadsheetParams &params = {});

// The sheet's name for the source.
QString spreadsheetSheetName(const QString &sourceTableName, const QDate &today);
