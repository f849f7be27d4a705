#pragma once

#include <QString>
#include <QStringList>

// The fields a report is likely grouped on: those its dataset is ordered by.
namespace CandidateGroups {

struct Result
{
    QStringList fields;
    bool detected = false; // the names came from an index or an ORDER BY
};

// The field names of the ORDER BY of a statement, without table prefixes, quotes or
// direction words; empty when it has none.
QStringList orderByFields(const QString &sql);

// A table's index fields or a query's ORDER BY fields; all field names when neither gives
// one.
Result compute(bool isTable, const QStringList &indexFields, const QString &sql,
    const QStringList &allFields);

} // namespace CandidateGroups
