#pragma once

#include "exportfields.h"

#include <QByteArray>
#include <QString>

class TDataset;

// A Lotus 1-2-3 worksheet file (WK1): a beginning-of-file record, cell records and an
// end-of-file record, appended to a byte buffer. Labels are written in code page 437, the page
// WK1 readers decode them with.
class Wk1Writer
{
public:
    // What LibreOffice reads of a WK1 sheet (it drops the rest without a word).
    static constexpr int kLastRow = 32767;
    static constexpr int kLastColumn = 254;
    // The label record is built in 255 bytes with its closing zero.
    static constexpr int kMaxLabelBytes = 254;

    explicit Wk1Writer(QByteArray &out)
        : m_out(out)
    { }

    // Writes the beginning of the file; cells are written only between open and close.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    void integerCell(int column, int row, qint16 value);
    void numberCell(int column, int row, double value);
    void labelCell(int column, int row, const QString &text, char prefix = '\'');

    // Characters of labels that code page 437 lacks, written as "?".
    qint64 unmappedCharacters() const { return m_unmapped; }

private:
    void header(quint16 type, quint16 length);
    void put16(quint16 v);

    QByteArray &m_out;
    bool m_open = false;
    qint64 m_unmapped = 0;
};

// The Lotus export's sheet: the display names in row 0, record r in row r, the field at place
// i of the destination list in column i (a field that is not exported leaves its column empty).
class Wk1Sheet
{
public:
    Wk1Sheet(Wk1Writer &writer, const QList<ExportColumn> &columns);

    void writeHeader();
    void writeRecord(const TDataset &source, int row);

private:
    Wk1Writer &m_writer;
    QList<ExportColumn> m_columns; // exportable only
};
