#pragma once

#include "base/dbinterface.h"

#include <QString>
#include <QStringList>
#include <memory>

// What the report asks of a dataset beyond the engine interface, in one place: field
// positions, the statement or index it is ordered by, and alignment in the report's terms.
namespace ReportDataset {

int position(const TDataset &ds, int field);
void setPosition(TDataset &ds, int field, int position);

// A fresh cursor over the same table or statement, or nullptr when the dataset offers none.
std::unique_ptr<TDataset> reopen(TDataset &ds);

bool isTable(const TDataset &ds);
QString sqlText(const TDataset &ds);
QStringList indexFieldNames(const TDataset &ds);

int alignmentOf(const TDatasetField &f); // 0 left, 1 right, 2 center
void setAlignment(TDatasetField &f, int alignment);

} // namespace ReportDataset
