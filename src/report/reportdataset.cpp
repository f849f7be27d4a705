/*
 * Puts dataset calls into the report's terms: a field's position is simply its index, engine
 * errors from moving a field or reopening a cursor are absorbed, and alignment flags are
 * translated to and from numbers.
 */
#include "reportdataset.h"

namespace ReportDataset {

int position(const TDataset &ds, int field)
{
    Q_UNUSED(ds);
    return field;
}

void setPosition(TDataset &ds, int field, int position)
{
    if (field == position)
        return;
    try {
        ds.setFieldIndex(field, position);
    } catch (const EngineError &) {
        // A dataset that cannot move its fields keeps them where they are.
    }
}

std::unique_ptr<TDataset> reopen(TDataset &ds)
{
    try {
        return ds.reopen();
    } catch (const EngineError &) {
        return nullptr; // the pass reads the dataset itself, from its first record
    }
}

bool isTable(const TDataset &ds)
{
    return !ds.tableName().isEmpty();
}

QString sqlText(const TDataset &ds)
{
    return ds.sqlText();
}

QStringList indexFieldNames(const TDataset &ds)
{
    return ds.indexFieldNames();
}

int alignmentOf(const TDatasetField &f)
{
    // Right is tested before center; flags with neither read as left.
    if (f.alignment & Qt::AlignRight)
        return 1;
    if (f.alignment & Qt::AlignHCenter)
        return 2;
    return 0;
}

void setAlignment(TDatasetField &f, int alignment)
{
    // The vertical flags are carried over, so only the horizontal part changes. A number other
    // than 1 or 2 gives left.
    const Qt::Alignment vertical = f.alignment & Qt::AlignVertical_Mask;
    f.alignment = vertical
        | (alignment == 1       ? Qt::AlignRight
                : alignment == 2 ? Qt::AlignHCenter
                                 : Qt::AlignLeft);
}

} // namespace ReportDataset
