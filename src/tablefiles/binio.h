/*
 * Reads and writes integers of a fixed byte order at any buffer address, aligned or not, and turns
 * doubles into their 64-bit patterns and back, while the caller sees to it that the 2, 4 or 8
 * bytes are there.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstring>

// Fixed-width integers at byte offsets of a buffer, for the table file layouts.
namespace BinIo {

inline quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}
inline quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}
inline void putLe16(char *p, quint16 v)
{
    qToLittleEndian<quint16>(v, p);
}
inline void putLe32(char *p, quint32 v)
{
    qToLittleEndian<quint32>(v, p);
}
inline quint16 be16(const char *p)
{
    return qFromBigEndian<quint16>(p);
}
inline quint32 be32(const char *p)
{
    return qFromBigEndian<quint32>(p);
}
inline quint64 be64(const char *p)
{
    return qFromBigEndian<quint64>(p);
}
inline void putBe16(char *p, quint16 v)
{
    qToBigEndian<quint16>(v, p);
}
inline void putBe32(char *p, quint32 v)
{
    qToBigEndian<quint32>(v, p);
}
inline void putBe64(char *p, quint64 v)
{
    qToBigEndian<quint64>(v, p);
}
inline quint64 doubleBits(double d)
{
    quint64 bits;
    // Copying the bytes keeps to the aliasing rules, which a pointer cast would break.
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}
inline double bitsDouble(quint64 bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

} // namespace BinIo
