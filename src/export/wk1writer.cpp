/*
 * Builds the bytes of a WK1 worksheet in a buffer the caller owns, as records of type, length and
 * content. The writer lays out single records, and a sheet above it turns dataset records into
 * rows of cells. open() has to come first and close() last: cells sent outside them are dropped
 * without an error.
 */
#include "wk1writer.h"

#include "bytecodec.h"
#include "exportrules.h"

#include "base/dbinterface.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
enum : quint16 { kBof = 0x0000, kEof = 0x0001, kInteger = 0x000D, kNumber = 0x000E, kLabel = 0x000F };
constexpr char kDefaultFormat = char(0xFF);
constexpr char kFixedTwo = char(0x82);
constexpr quint16 kVersion = 0x0406;
} // namespace

void Wk1Writer::put16(quint16 v)
{
    // Low byte first on a machine of either byte order: 0x0406 goes out as 06 04.
    m_out += char(v & 0xFF);
    m_out += char(v >> 8);
}

void Wk1Writer::header(quint16 type, quint16 length)
{
    put16(type);
    put16(length);
}

void Wk1Writer::open()
{
    header(kBof, 2);
    put16(kVersion);
    m_open = true;
}

void Wk1Writer::close()
{
    if (!m_open)
        return;
    header(kEof, 0);
    m_open = false;
}

void Wk1Writer::integerCell(int column, int row, qint16 value)
{
    if (!m_open)
        return;
    // The length counts what follows: format 1, column 2, row 2, value 2.
    header(kInteger, 7);
    m_out += kDefaultFormat;
    put16(quint16(column));
    put16(quint16(row));
    put16(quint16(value));
}

void Wk1Writer::numberCell(int column, int row, double value)
{
    if (!m_open)
        return;
    // The same 5 bytes before the value, then a double of 8.
    header(kNumber, 13);
    m_out += kFixedTwo;
    put16(quint16(column));
    put16(quint16(row));
    // IEEE 754 little-endian, as the platforms we build for hold a double.
    static_assert(sizeof(double) == 8);
    char bytes[8];
    std::memcpy(bytes, &value, 8);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        std::reverse(bytes, bytes + 8);
    m_out.append(bytes, 8);
}

void Wk1Writer::labelCell(int column, int row, const QString &text, char prefix)
{
    if (!m_open)
        return;
    QByteArray label;
    ByteCodec::cp437().append(label, text, &m_unmapped);
    // Code page 437 has one byte a character, so the cut splits none. Characters replaced beyond
    // the cut are counted in m_unmapped all the same.
    label.truncate(kMaxLabelBytes);
    // Format 1, column 2, row 2, prefix 1 and closing zero 1 make the 7.
    header(kLabel, quint16(label.size() + 7));
    m_out += kDefaultFormat;
    put16(quint16(column));
    put16(quint16(row));
    m_out += prefix;
    m_out += label;
    m_out += '\0';
}

Wk1Sheet::Wk1Sheet(Wk1Writer &writer, const QList<ExportColumn> &columns)
    : m_writer(writer)
{
    for (const ExportColumn &c : columns) {
        // The position travels with the column, so leaving one out does not move the others.
        if (c.exportable)
            m_columns.append(c);
    }
}

void Wk1Sheet::writeHeader()
{
    for (const ExportColumn &c : m_columns)
        m_writer.labelCell(c.position, 0, c.displayName);
}

void Wk1Sheet::writeRecord(const TDataset &source, int row)
{
    for (const ExportColumn &c : m_columns) {
        if (c.type == ftSmallint) {
            const qint64 v = source.asInteger(c.source);
            // A smallint column of a weakly typed database may hold a wider number.
            if (v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max())
                m_writer.integerCell(c.position, row, qint16(v));
            else
                m_writer.numberCell(c.position, row, double(v));
        } else if (ExportRules::isNumberType(c.type)) {
            m_writer.numberCell(c.position, row, source.asFloat(c.source));
        } else {
            m_writer.labelCell(c.position, row, fieldText(source, c.source));
        }
    }
}
