/*
 * Builds an AVI clip of 8-bit frames in memory and can write it to disk. Each added frame is coded
 * at once, bottom row first, as plain rows or as RLE-8 against the frame before it, so frames must
 * arrive in playing order. The file is put together from the coded frames only when its bytes are
 * asked for, since its sizes, counts and index depend on all of them.
 */
#include "aviwriter.h"

#include "base/error.h"

#include <QDir>
#include <QSaveFile>

namespace {

void putLe32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i)));
}

void putLe16(QByteArray &out, quint16 v)
{
    out.append(char(v));
    out.append(char(v >> 8));
}

// A RIFF chunk: four-character id, size, data, and a zero byte after data of odd length. The
// stored size leaves that byte out, so 5 bytes of data store size 5 but take 14 bytes in the file.
QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray out(id, 4);
    putLe32(out, quint32(data.size()));
    out += data;
    if (data.size() & 1)
        out.append('\0');
    return out;
}

QByteArray list(const char *type, const QByteArray &content)
{
    return chunk("LIST", QByteArray(type, 4) + content);
}

// The pixels of one row from x on that a literal or run codes best: a run of one value
// (positive count) or a stretch of literals (negative count) up to the next run worth coding.
int nextPiece(const char *row, int x, int end, bool &run)
{
    int same = 1;
    while (x + same < end && same < 255 && row[x + same] == row[x])
        ++same;
    if (same >= 3 || end - x < 3) {
        run = true;
        return same;
    }
    int n = 0;
    while (x + n < end && n < 255) {
        if (x + n + 2 < end && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2])
            break;
        ++n;
    }
    // A zero byte followed by 0, 1 or 2 is an escape (end of line, end of bitmap, delta), so
    // literals need a count of at least 3; a shorter stretch goes out as runs of one pixel. For A
    // B C C C the stretch is 2 long, so A is returned as a run of 1.
    run = n < 3;
    return run ? 1 : n;
}

void codePixels(QByteArray &out, const char *row, int from, int to)
{
    for (int x = from; x < to;) {
        bool run = false;
        const int n = nextPiece(row, x, to, run);
        if (run) {
            out.append(char(n));
            out.append(row[x]);
        } else {
            // Literals are padded to an even length, which the count leaves out: 1 2 3 4 4 4
            // becomes 00 03 01 02 03 00, then the run 03 04.
            out.append('\0');
            out.append(char(n));
            out.append(row + x, n);
            if (n & 1)
                out.append('\0');
        }
        x += n;
    }
}

// Moves the decoder's position right by dx and up by dy with delta escapes.
void codeDelta(QByteArray &out, int dx, int dy)
{
    // One escape moves at most 255 each way, so dx 300 and dy 2 become (255, 2) and (45, 0).
    // Neither may be negative; with both 0 nothing is written.
    while (dx > 0 || dy > 0) {
        const int sx = qMin(dx, 255), sy = qMin(dy, 255);
        out.append('\0');
        out.append('\2');
        out.append(char(sx));
        out.append(char(sy));
        dx -= sx;
        dy -= sy;
    }
}

} // namespace

AviWriter::AviWriter(int width, int height, QList<quint32> palette, int framesPerSecond, Frames frames)
    : m_width(width)
    , m_height(height)
    , m_palette(std::move(palette))
    , m_fps(qBound(1, framesPerSecond, 100))
    , m_kind(frames)
{
    // The format header in bytes() announces 256 colours, so a shorter palette is filled up with
    // black and a longer one cut.
    m_palette.resize(256);
}

void AviWriter::addFrame(const QByteArray &indices)
{
    Q_ASSERT(indices.size() == qsizetype(m_width) * m_height);
    Chunk c;
    c.key = m_kind == Frames::Uncompressed || m_previous.isEmpty();
    c.data = m_kind == Frames::Uncompressed ? uncompressed(indices)
                                            : rle8(indices, m_previous, m_width, m_height);
    m_chunks.append(c);
    m_previous = indices;
}

QByteArray AviWriter::uncompressed(const QByteArray &frame) const
{
    // Rows are filled up to a multiple of 4 bytes: width 5 gives a stride of 8.
    const int stride = (m_width + 3) / 4 * 4;
    QByteArray out(qsizetype(stride) * m_height, '\0');
    for (int row = 0; row < m_height; ++row) // bottom-up, as DIBs are stored
        std::memcpy(out.data() + qsizetype(row) * stride,
            frame.constData() + qsizetype(m_height - 1 - row) * m_width, m_width);
    return out;
}

QByteArray AviWriter::rle8(const QByteArray &frame, const QByteArray &previous, int width, int height)
{
    QByteArray out;
    int cx = 0, cy = 0; // the decoder's position: column, row from the bottom
    for (int row = 0; row < height; ++row) {
        const char *line = frame.constData() + qsizetype(height - 1 - row) * width;
        const char *before
            = previous.isEmpty() ? nullptr : previous.constData() + qsizetype(height - 1 - row) * width;
        int x = 0;
        while (x < width) {
            // The next stretch of changed pixels; gaps of a few unchanged ones are coded over,
            // being shorter than a delta.
            while (before && x < width && line[x] == before[x])
                ++x;
            if (x == width)
                break;
            // end stays one past the last changed pixel, so unchanged ones at the tail are not
            // coded. Changes at columns 2 and 6 leave a gap of 3 and share one stretch, columns 2
            // to 6; changes at 2 and 8 leave a gap of 5 and are coded apart.
            int end = x;
            int unchanged = 0;
            for (int i = x; i < width; ++i) {
                if (before && line[i] == before[i]) {
                    if (++unchanged > 4)
                        break;
                } else {
                    unchanged = 0;
                    end = i + 1;
                }
            }
            if (cy < row) {
                // A delta cannot go left, so a target left of the position first needs an end of
                // line: from column 10 of row 0 to column 4 of row 2 gives that escape, then a
                // delta of (4, 1).
                if (cx > x) {
                    out.append('\0');
                    out.append('\0'); // end of line: column 0 of the next row
                    cx = 0;
                    ++cy;
                }
                codeDelta(out, x - cx, row - cy);
            } else {
                codeDelta(out, x - cx, 0);
            }
            codePixels(out, line, x, end);
            cx = end;
            cy = row;
            x = end;
        }
        if (!before && row + 1 < height) {
            out.append('\0');
            out.append('\0');
            cx = 0;
            cy = row + 1;
        }
    }
    // A frame equal to the one before consists of these two bytes alone.
    out.append('\0');
    out.append('\1'); // end of bitmap
    return out;
}

QByteArray AviWriter::bytes() const
{
    const bool rle = m_kind == Frames::Rle8;
    const quint32 frameUs = quint32(1000000 / m_fps);
    quint32 largest = 0;
    for (const Chunk &c : m_chunks)
        largest = qMax(largest, quint32(c.data.size()));

    QByteArray main;
    putLe32(main, frameUs);
    putLe32(main, largest * quint32(m_fps)); // bytes a second at most
    putLe32(main, 0);
    putLe32(main, 0x10); // AVIF_HASINDEX
    putLe32(main, quint32(m_chunks.size()));
    putLe32(main, 0);
    putLe32(main, 1); // streams
    putLe32(main, largest);
    putLe32(main, quint32(m_width));
    putLe32(main, quint32(m_height));
    main += QByteArray(16, '\0');

    QByteArray stream("vids", 4);
    stream += rle ? QByteArray("mrle", 4) : QByteArray("DIB ", 4);
    putLe32(stream, 0); // flags
    putLe16(stream, 0); // priority
    putLe16(stream, 0); // language
    putLe32(stream, 0); // initial frames
    putLe32(stream, 1); // scale
    putLe32(stream, quint32(m_fps)); // rate: frames a second
    putLe32(stream, 0); // start
    putLe32(stream, quint32(m_chunks.size()));
    putLe32(stream, largest);
    putLe32(stream, 0xFFFFFFFF); // quality: the default
    putLe32(stream, 0); // sample size: frames vary
    putLe16(stream, 0);
    putLe16(stream, 0);
    putLe16(stream, quint16(m_width));
    putLe16(stream, quint16(m_height));

    QByteArray format;
    putLe32(format, 40);
    putLe32(format, quint32(m_width));
    putLe32(format, quint32(m_height)); // bottom-up
    putLe16(format, 1);
    putLe16(format, 8);
    putLe32(format, rle ? 1 : 0);
    putLe32(format, quint32((m_width + 3) / 4 * 4 * m_height));
    putLe32(format, 0);
    putLe32(format, 0);
    putLe32(format, 256);
    putLe32(format, 0);
    // Entries are stored blue, green, red, zero: 0x112233 becomes 33 22 11 00.
    for (const quint32 colour : m_palette) {
        format.append(char(colour & 0xFF));
        format.append(char((colour >> 8) & 0xFF));
        format.append(char((colour >> 16) & 0xFF));
        format.append('\0');
    }

    const QByteArray headers
        = list("hdrl", chunk("avih", main) + list("strl", chunk("strh", stream) + chunk("strf", format)));

    QByteArray movie("movi", 4);
    QByteArray index;
    const char *id = rle ? "00dc" : "00db";
    for (const Chunk &c : m_chunks) {
        index.append(id, 4);
        putLe32(index, c.key ? 0x10 : 0);
        // The movie already holds its 4-byte type, so the first offset is 4; after a first frame
        // of 5 bytes the next is 18. The entry must be made before the chunk is appended, while
        // the size still marks its start.
        putLe32(index, quint32(movie.size())); // from the "movi" type, as readers expect
        putLe32(index, quint32(c.data.size()));
        movie += chunk(id, c.data);
    }
    const QByteArray body = QByteArray("AVI ", 4) + headers + chunk("LIST", movie) + chunk("idx1", index);
    QByteArray file("RIFF", 4);
    putLe32(file, quint32(body.size()));
    return file + body;
}

void AviWriter::save(const QString &fileName) const
{
    QSaveFile file(fileName);
    // Stops at the first step that fails; without a successful commit() a file already at that
    // name stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes()) < 0 || !file.commit())
        throw FileError(QStringLiteral("Cannot write file %1: %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}
