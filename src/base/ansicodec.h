#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of every text file the system reads and writes. The five bytes
// the code page leaves undefined map to the C1 controls of the same value, so any byte string
// decodes and encodes back unchanged.
namespace AnsiCodec {
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);
// True when every character of text has a Windows-1252 byte (no '?' would be written).
bool canEncode(const QString &text);
// The byte of one character, or -1 when the code page has none.
int byteFor(char16_t c);
} // namespace AnsiCodec
