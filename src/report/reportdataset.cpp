#include "reportdataset.h"

namespace ReportDataset {

int position(const TDataset &ds, int field)
{
    Q_UNUSED(ds);
    return field;
}

void setPosition(TDataset &ds, int field, int position)
{
    Q_UNUSED(ds);
    Q_UNUSED(field);
    Q_UNUSED(position);
}

std::unique_ptr<TDataset> reopen(TDataset &ds)
{
    Q_UNUSED(ds);
    return nullptr;
}

bool isTable(const TDataset &ds)
{
    return !ds.tableName().isEmpty();
}

QString sqlText(const TDataset &ds)
{
    Q_UNUSED(ds);
    return QString();
}

QStringList indexFieldNames(const TDataset &ds)
{
    Q_UNUSED(ds);
    return {};
}

int alignmentOf(const TDatasetField &f)
{
    if (f.alignment & Qt::AlignRight)
        return 1;
    if (f.alignment & Qt::AlignHCenter)
        return 2;
    return 0;
}

void setAlignment(TDatasetField &f, int alignment)
{
    const Qt::Alignment vertical = f.alignment & Qt::AlignVertical_Mask;
    f.alignment = vertical
        | (alignment == 1       ? Qt::AlignRight
                : alignment == 2 ? Qt::AlignHCenter
                                 : Qt::AlignLeft);
}

} // namespace ReportDataset
