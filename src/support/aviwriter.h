#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes a silent AVI clip of 8-bit frames with one palette, as the animation control plays
// them: uncompressed, or RLE-8 where each frame after the first codes only the pixels that
// changed (the delta escape passes over the others). The file has the usual layout (a main
// header, one video stream, the movie list and an idx1 index with key-frame flags), so other
// players read it too.
class AviWriter
{
public:
    enum class Frames { Uncompressed, Rle8 };

    // palette: up to 256 colours 0xRRGGBB; framesPerSecond: 1 to 100.
    AviWriter(int width, int height, QList<quint32> palette, int framesPerSecond, Frames frames);

    // One frame: width x height palette indices, rows from the top.
    void addFrame(const QByteArray &indices);
    int frameCount() const { return int(m_chunks.size()); }

    // The file's bytes.
    QByteArray bytes() const;
    // Writes them whole under a temporary name first; raises FileError.
    void save(const QString &fileName) const;

    // The RLE-8 code of one frame (rows from the top) against the frame before it (empty for a
    // key frame, which codes every pixel).
    static QByteArray rle8(const QByteArray &frame, const QByteArray &previous, int width, int height);

private:
    struct Chunk
    {
        QByteArray data;
        bool key = false;
    };

    QByteArray uncompressed(const QByteArray &frame) const;

    int m_width;
    int m_height;
    QList<quint32> m_palette;
    int m_fps;
    Frames m_kind;
    QByteArray m_previous;
    QList<Chunk> m_chunks;
};
