#pragma once

#include "base/error.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A silent AVI clip as the animation control plays it: the first video stream of a RIFF "AVI "
// file, its frames uncompressed (8-bit with a palette, 24 or 32 bits) or RLE-8 compressed.
// Other streams (sound) are passed over, as are chunks the reader does not know.
//
// The reader trusts nothing in the file: every size, count and offset is checked against the
// bytes present, a frame that would write outside the picture is cut at its edges, and a file
// that is not such a clip is refused with ClipError before any frame is shown. A damaged frame
// found while playing shows as far as it decodes, the rest of the picture as the frame before.
//
// RLE-8 frames may leave pixels as the previous frame had them (the delta escape and an early
// end of the bitmap), so frames decode in order; a jump backwards restarts from the nearest
// key frame before it (the index's key-frame flags, else the first frame).

// A clip that cannot be played; the message names the file.
class ClipError : public VrError
{
public:
    using VrError::VrError;
};

class AviClip
{
public:
    // Files beyond this are refused unread: a control's clip is a few hundred kilobytes.
    static constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;
    static constexpr int kMaxSide = 4096;

    // Raises ClipError. name: how messages call the clip (its file's name).
    static AviClip fromFile(const QString &fileName);
    static AviClip fromBytes(QByteArray bytes, const QString &name);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int frameCount() const { return int(m_frames.size()); }
    // The time one frame is shown, from the main header (else the stream's rate), kept within
    // 10 ms and 10 s.
    int frameMilliseconds() const { return m_frameMs; }
    bool isRle() const { return m_rle; }
    bool isKeyFrame(int index) const { return m_frames.value(index).key; }

    // Frame index (0-based) as rows from the top, each pixel 0xFFRRGGBB; an index outside the
    // clip is clamped to it.
    const QList<quint32> &frame(int index);
    // The colour of the first frame's top left pixel, which a transparent control shows in its
    // own colour.
    quint32 backgroundColour();

private:
    struct FrameChunk
    {
        qsizetype offset = 0; // of the data, in m_bytes
        qsizetype size = 0;
        bool key = false;
        QList<qsizetype> paletteChanges; // palette change chunks between the frame before and this
    };

    AviClip() = default;
    [[noreturn]] void fail(const QString &detail) const;
    void parse();
    void parseHeaders(qsizetype begin, qsizetype end);
    void parseStreamList(qsizetype begin, qsizetype end, int stream);
    void parseMovie(qsizetype begin, qsizetype end, int depth);
    void parseIndex(qsizetype begin, qsizetype end);
    void decode(int index);
    void decodeRaw(const FrameChunk &chunk);
    void decodeRle(const FrameChunk &chunk);
    void applyPaletteChange(qsizetype offset);
    void putPixel(qint64 x, qint64 row, quint8 index);

    QString m_name;
    QByteArray m_bytes;
    int m_width = 0;
    int m_height = 0;
    bool m_bottomUp = true;
    int m_bits = 0;
    bool m_rle = false;
    int m_frameMs = 0;
    int m_videoStream = -1;
    QList<quint32> m_palette; // 256 entries, 0xFFRRGGBB
    QList<quint32> m_basePalette;
    QList<FrameChunk> m_frames;
    QList<qsizetype> m_pendingPalette; // palette chunks not yet followed by a frame

    QList<quint32> m_pixels;
    int m_decoded = -1; // the frame m_pixels holds
};
