#pragma once

#include "tablefile.h"

#include <QFile>

// Delimited or fixed-width ASCII tables (.TXT/.ASC) described by a schema file of the same base
// name and the extension .SCH:
//
//   [CUSTOMER]
//   FILETYPE = VARYING          (or FIXED)
//   CHARSET = ascii
//   DELIMITER = "
//   SEPARATOR = ,
//   Field1 = CustNo,LONGINT,11,00,00
//   Field2 = Company,CHAR,30,00,11
//
// Each field line gives name, type, width, decimals and offset (the offset is used for FIXED
// files). Dates are read as yyyy-MM-dd, M/d/yyyy or M/d/yy; times as hh:mm[:ss[.zzz]]; Booleans
// as T/F, TRUE/FALSE, Y/N or 1/0. An empty value is NULL.
class AsciiReader : public TableReader
{
public:
    explicit AsciiReader(const QString &fileName);

    void rewind() override;
    bool next() override;
    QVariant value(int field) const override;

private:
    struct Column
    {
        QString type;
        int width = 0;
        int offset = 0;
    };
    void readSchema();
    void countRecords();
    QStringList split(const QString &line) const;

    QFile m_file;
    QList<Column> m_columns;
    bool m_fixed = false;
    QChar m_delimiter = u'"';
    QChar m_separator = u',';
    QStringList m_values;
    bool m_onRecord = false;
};
