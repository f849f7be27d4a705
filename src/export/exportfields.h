#pragma once

#include "base/dbinterface.h"

#include <QList>
#include <QString>
#include <QStringList>

// The destination field list resolved against the source dataset, once per export.
struct ExportColumn
{
    int position = 0;   // place in the destination field list (the WK1 column)
    int source = -1;    // the field's index in the dataset
    int type = ftUnknown;
    bool exportable = false; // written by the file destinations
    QString name;
    QString displayName; // the display label, or the name when it has none
    int displayWidth = 0;
};

// Raises ExportError for an empty list or a name the dataset does not have.
QList<ExportColumn> exportColumns(const TDataset &source, const QStringList &fields);
// Raises ExportError when no column is exportable: a file destination would write lines
// without values.
void requireExportable(const QList<ExportColumn> &columns);

// The field's text as a grid shows it.
QString fieldText(const TDataset &source, int field);
