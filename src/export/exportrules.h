#pragma once

#include "base/dbinterface.h"

#include <QString>
#include <QStringList>

// The export's rules as plain functions of plain values, shared by the wizard and the command
// line: identifiers, which fields the file destinations write, the record count box, the
// statistics texts and the field mapping of the table copies.
namespace ExportRules {

// The destination types, in the order (and with the index) of the wizard's type choice.
enum class Destination { DBase = 0, Paradox, SqlDatabase, SqlScript, Lotus, Spreadsheet, Ascii };
constexpr int kDestinationCount = 7;
QString destinationCaption(Destination type);

// Trimmed, upper-cased, the Windows-1252 accented lower-case letters as their plain capitals,
// and every other character that is not a digit or A to Z as "_"; the length is kept.
QString CleanIdentifier(const QString &text);

// Memos, binary and graphic fields (and unknown types) are left out by the destinations that
// write files; auto-increment fields count as integers.
bool isExportableType(int fieldType);

// Smallint, integer, word, float, currency, BCD and auto-increment: written as numbers.
bool isNumberType(int fieldType);

// The record count box: digits and backspace only.
bool acceptsRecordCountKey(QChar key);
// What the label under the box shows for its text: the box's number, or the record count when
// the box is empty, not a number or above the record count.
QString recordCountLabel(const QString &boxText, qint64 recordCount);
// The records a file destination writes: the label's number, or the record count when the box
// is empty or the label does not read as a number.
qint64 recordsToExport(const QString &boxText, qint64 recordCount);
// The record limit of a table copy: 0 (all records) when the box is empty or unreadable.
qint64 tableCopyLimit(const QString &boxText, qint64 recordCount);

// Statistics are updated every S records: N x 5 % rounded half to even, at least 1.
qint64 progressStep(qint64 n);
// Half to even, as the statistics round.
qint64 roundHalfEven(double value);
// Seconds as hours:minutes:seconds, each at least two digits (hours may pass 99).
QString durationText(qint64 seconds);

// One DEST=SRC line per destination field (a bare name when both are the same): dBase names
// cleaned, cut to 10 characters and kept unique; SQL table names cleaned and kept unique;
// Paradox names as they are.
QStringList mappingLines(Destination type, const QStringList &fields);

// The table name a script proposes: a table's name before its first ".", cleaned; nothing for a
// query.
QString defaultScriptTable(const QString &sourceTableName);

// The file name the Lotus writer creates: ".WK1" appended when the file's name has no ".".
QString lotusFileName(const QString &typed);

} // namespace ExportRules
