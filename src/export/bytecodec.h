#pragma once

#include <QByteArray>
#include <QStringView>

#include <array>
#include <bitset>

// The single-byte code pages the export writes: Windows-1252 (text files and scripts), 437
// (the labels of WK1 sheets, as their readers decode them) and 850 (the DOS page of the ASCII
// export's translation). A character the page lacks is written as "?" and counted, so the
// export can say how many it replaced.
class ByteCodec
{
public:
    static const ByteCodec &windows1252();
    static const ByteCodec &cp437();
    static const ByteCodec &cp850();

    int codePage() const { return m_codePage; }

    // Appends text in this code page; unmapped, when given, grows by the characters replaced.
    void append(QByteArray &out, QStringView text, qint64 *unmapped = nullptr) const;
    QByteArray encode(QStringView text, qint64 *unmapped = nullptr) const;

private:
    explicit ByteCodec(int codePage);

    int m_codePage;
    std::array<unsigned char, 65536> m_byte {};
    std::bitset<65536> m_mapped;
};
