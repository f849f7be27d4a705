/*
 * Encodes UTF-16 text into single-byte code pages through a reverse table, built by decoding all
 * 256 byte values once. The shared codecs are made on first use and only read afterwards.
 */
#include "bytecodec.h"

#include "base/ansicodec.h"
#include "tablefiles/codepage.h"

ByteCodec::ByteCodec(int codePage)
    : m_codePage(codePage)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    // The decoders of the table files know the pages; their inverse is the encoder.
    const QString chars = codePage == 1252 ? AnsiCodec::decode(all) : CodePage(codePage).decode(all);
    // When two bytes decode to the same character the lower byte keeps it. Bytes that decode to
    // U+FFFD, the replacement character, are left out, so that character counts as unmapped.
    for (qsizetype b = 0; b < chars.size() && b < 256; ++b) {
        const char16_t c = chars.at(b).unicode();
        if (c == 0xFFFD || m_mapped.test(c))
            continue;
        m_byte[c] = static_cast<unsigned char>(b);
        m_mapped.set(c);
    }
}

const ByteCodec &ByteCodec::windows1252()
{
    static const ByteCodec codec(1252);
    return codec;
}

const ByteCodec &ByteCodec::cp437()
{
    static const ByteCodec codec(437);
    return codec;
}

const ByteCodec &ByteCodec::cp850()
{
    static const ByteCodec codec(850);
    return codec;
}

void ByteCodec::append(QByteArray &out, QStringView text, qint64 *unmapped) const
{
    // One byte for each UTF-16 unit is the most that can be needed. A surrogate pair takes one
    // byte for two units, so the last resize cuts the surplus.
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *at = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // ASCII, control characters included, goes out as itself without a look at the table.
        if (c < 0x80) {
            *at++ = char(c);
            continue;
        }
        if (m_mapped.test(c)) {
            *at++ = char(m_byte[c]);
            continue;
        }
        *at++ = '?';
        if (unmapped)
            ++*unmapped;
        // A character beyond the 16-bit plane is one character, one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    out.resize(at - out.constData());
}

QByteArray ByteCodec::encode(QStringView text, qint64 *unmapped) const
{
    QByteArray out;
    append(out, text, unmapped);
    return out;
}
