#pragma once

#include "exportfields.h"

#include <QString>

class TDataset;

// The lines of an SQL script: one INSERT statement a record, over the exportable fields of the
// destination list, under their cleaned names.
//
//   INSERT INTO CUSTOMER(CUSTNO,COMPANY,TAXRATE) VALUES ('1221','O''Hara Gardens',NULL);
//
// Values are quoted text whatever the type, quotes doubled, in forms every SQL database reads
// whatever its locale: numbers with a "." ('1759.38'), dates, times and date-times as
// '2024-03-07', '13:45:10' and '2024-03-07 13:45:10', Booleans 'True' and 'False'; a null is
// NULL, unquoted.
class InsertLineWriter
{
public:
    InsertLineWriter(const QString &table, const QList<ExportColumn> &columns);

    // The statement of the source's current record, with its CR LF, appended to line.
    void appendRecord(QString &line, const TDataset &source) const;

    static void appendQuoted(QString &out, QStringView text);

private:
    void appendValue(QString &out, const TDataset &source, const ExportColumn &c) const;

    QString m_head; // INSERT INTO T(A,B) VALUES (
    QList<ExportColumn> m_columns;
};
