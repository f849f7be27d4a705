/*
 * Turns the chosen field names into columns holding dataset indexes, so that writing a record
 * needs no lookup by name, and gives field values as text.
 */
#include "exportfields.h"

#include "exportjob.h"
#include "exportrules.h"

#include "dataview/fieldformat.h"

QList<ExportColumn> exportColumns(const TDataset &source, const QStringList &fields)
{
    if (fields.isEmpty())
        throw ExportError(QStringLiteral("No field selected to export !"));
    QList<ExportColumn> columns;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int index = source.fieldIndex(fields.at(i));
        if (index < 0)
            throw ExportError(QStringLiteral("Field %1 is not in the source dataset !").arg(fields.at(i)));
        const TDatasetField &f = source.field(index);
        ExportColumn c;
        // Fields that cannot be exported keep their place: with A, a memo and B, B has position 2
        // and the spreadsheet puts it in column 3, leaving column 2 empty.
        c.position = int(i);
        c.source = index;
        c.type = f.def.type;
        c.exportable = ExportRules::isExportableType(f.def.type);
        c.name = f.def.name;
        c.displayName = f.displayLabel.isEmpty() ? f.def.name : f.displayLabel;
        c.displayWidth = f.displayWidth;
        columns.append(c);
    }
    return columns;
}

void requireExportable(const QList<ExportColumn> &columns)
{
    // One exportable column is enough; the others stay in the list, so a writer must test the flag
    // for each column.
    for (const ExportColumn &c : columns) {
        if (c.exportable)
            return;
    }
    throw ExportError(QStringLiteral(
        "None of the selected fields can be exported here: memo, binary and graphic fields are "
        "left out !"));
}

QString fieldText(const TDataset &source, int field)
{
    // A string is shown as it is: its text straight from the dataset, without a value object.
    const TDatasetField &f = source.field(field);
    if (f.def.type == ftString)
        return source.asText(field);
    // Other types need the field's own settings to become text.
    return FieldFormat::displayText(f, source.value(field));
}
