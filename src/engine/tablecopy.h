#pragma once

#include "connection.h"

// The record loop of a table copy, shared by every destination kind.
namespace TableCopy {

struct ColumnMap
{
    QString dest;
    int source = -1; // field index in the source dataset
};

// DEST=SRC lines, or a bare name for both; an empty list maps every field under its own name.
// Raises EngineError for a source field the dataset does not have.
QList<ColumnMap> resolveMapping(const TDataset &source, const QStringList &mapping);
QList<TFieldDef> destinationFields(const TDataset &source, const QList<ColumnMap> &map);

// A note on the copy (a field renamed to fit the destination) as a progress report of its own:
// percentage -1 and a message that is no record count. An abort answer raises EngineAborted.
void note(const TProgressCallback &progress, const QString &message);
// Whether a progress message is such a note, which a log keeps, rather than a count that the
// next report replaces.
bool isNote(const QString &message);

// The notes for the destination's field names that differ from the names asked for.
void noteRenamedFields(const TProgressCallback &progress, const QList<TFieldDef> &asked,
    const QList<TFieldDef> &written, const QString &destination);

// Reads the source from its current record to the end or to the limit into the sink, ends the
// source's result (an engine dataset is left open at its end), and commits. An abort answer
// raises EngineAborted; then, as on any error, the sink is left uncommitted for its owner to
// roll back.
// expected: the records the copy will read, for the percentage of its reports (-1: unknown).
qint64 run(TDataset &source, TableSink &sink, const QList<ColumnMap> &map, qint64 limit,
    const TProgressCallback &progress, qint64 expected = -1);

// The records a copy will read, where that costs little: a table's count (a statement would
// run twice to be counted: -1). Asked before the sink is made, which may hold the connection.
qint64 expectedRecords(TDataset &source, qint64 limit);

} // namespace TableCopy
