/*
 * Takes an AVI file held whole in memory and turns its first video stream into opaque 32-bit
 * pixels, one frame at a time. parse walks the RIFF chunks and records the picture format, the
 * base palette and where each frame lies, without decoding. frame then calls decode, which goes on
 * from the last decoded frame or restarts at a key frame, since RLE frames and palette changes
 * build on earlier ones. Recorded offsets point into m_bytes, which must not change after parsing.
 * Structural errors raise ClipError, while short frame data is decoded as far as it goes.
 */
#include "aviclip.h"

#include "base/fileio.h"

#include <QDir>
#include <cstring>
#include <utility>

namespace {

constexpr quint32 kKeyFrameFlag = 0x10; // AVIIF_KEYFRAME
constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiRle8 = 1;
// Bounds parseMovie's recursion, so that a file of deeply nested lists cannot exhaust the stack;
// lists below this depth are skipped.
constexpr int kMaxListDepth = 4;
constexpr quint32 kOpaque = 0xFF000000u;

// Put together byte by byte, so neither the host's byte order nor the alignment of the data
// matters. The caller must make sure that four bytes are there.
quint32 le32(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Gives false when fewer than four bytes are left, so callers may probe close to the end of the
// data.
bool isId(const QByteArray &b, qsizetype at, const char *id)
{
    return b.size() >= at + 4 && std::memcmp(b.constData() + at, id, 4) == 0;
}

// The low byte is the first character: 0x34363248 gives "H264". Unprintable bytes become question
// marks, so the result can go into a message.
QString fourcc(quint32 code)
{
    QString s;
    for (int i = 0; i < 4; ++i) {
        const char c = char(code >> (8 * i));
        s += c >= 0x20 && c < 0x7F ? QChar::fromLatin1(c) : QChar(u'?');
    }
    return s;
}

// Packs as 0xAARRGGBB with full alpha: 255, 128, 0 gives 0xFFFF8000.
quint32 rgb(uchar r, uchar g, uchar b)
{
    return kOpaque | quint32(r) << 16 | quint32(g) << 8 | b;
}

// The chunks of a RIFF list between begin and end: each id, its data and its size. Raises
// through fail when a chunk claims more bytes than the list holds.
template<typename Fail, typename Visit>
void forEachChunk(const QByteArray &b, qsizetype begin, qsizetype end, Fail fail, Visit visit)
{
    qsizetype at = begin;
    // Fewer than 8 bytes cannot hold an id and a size, so such a rest is ignored.
    while (end - at >= 8) {
        const quint32 size = le32(b, at + 4);
        const qsizetype data = at + 8;
        // The size is compared with the bytes left before it is added to anything, so a huge value
        // cannot overflow the position. fail has to throw, because visit relies on getting data
        // that lies within the range.
        if (qint64(size) > end - data)
            fail(QStringLiteral("the chunk \"%1\" runs past its end").arg(fourcc(le32(b, at))));
        visit(at, data, qsizetype(size));
        // Chunks start at even offsets, so an odd size is followed by a pad byte: size 5 moves on
        // by 8 + 5 + 1 = 14. If the last pad byte is absent, at passes end and the loop stops.
        at = data + qsizetype(size) + (size & 1);
    }
}

} // namespace

AviClip AviClip::fromFile(const QString &fileName)
{
    QByteArray bytes;
    // A failed read arrives as FileError and leaves as ClipError, so both loading and parsing
    // report with the same type.
    try {
        bytes = readFileBytes(fileName, kMaxFileBytes);
    } catch (const FileError &e) {
        throw ClipError(QStringLiteral("Cannot play clip %1: %2")
                            .arg(QDir::toNativeSeparators(fileName), e.message()));
    }
    return fromBytes(std::move(bytes), fileName);
}

AviClip AviClip::fromBytes(QByteArray bytes, const QString &name)
{
    AviClip clip;
    clip.m_name = name;
    clip.m_bytes = std::move(bytes);
    clip.parse();
    return clip;
}

void AviClip::fail(const QString &detail) const
{
    throw ClipError(
        QStringLiteral("Cannot play clip %1: %2").arg(QDir::toNativeSeparators(m_name), detail));
}

void AviClip::parse()
{
    const QByteArray &b = m_bytes;
    if (b.size() < 12 || !isId(b, 0, "RIFF") || !isId(b, 8, "AVI "))
        fail(QStringLiteral("not an AVI file"));
    // The RIFF size leaves out the first 8 bytes, so a size of 1000 ends at 1008. Bytes beyond
    // that end are not looked at.
    const qint64 riffEnd = 8 + qint64(le32(b, 4));
    if (riffEnd > b.size())
        fail(QStringLiteral("the file is truncated"));
    auto failer = [this](const QString &d) { fail(d); };
    qsizetype movieStart = -1, movieEnd = -1, indexStart = -1, indexEnd = -1;
    // This pass reads the headers but only notes where the first movie list and the first index
    // lie. Both need the video stream's number, so they are read afterwards, in whatever order the
    // chunks stand.
    forEachChunk(b, 12, riffEnd, failer, [&](qsizetype at, qsizetype data, qsizetype size) {
        if (isId(b, at, "LIST") && size >= 4) {
            if (isId(b, data, "hdrl"))
                parseHeaders(data + 4, data + size);
            else if (isId(b, data, "movi") && movieStart < 0) {
                movieStart = data;
                movieEnd = data + size;
            }
        } else if (isId(b, at, "idx1") && indexStart < 0) {
            indexStart = data;
            indexEnd = data + size;
        }
    });
    if (m_videoStream < 0)
        fail(QStringLiteral("the file holds no video stream"));
    if (m_width == 0)
        fail(QStringLiteral("the video stream has no picture format"));
    if (movieStart < 0)
        fail(QStringLiteral("the file holds no frames"));
    parseMovie(movieStart + 4, movieEnd, 0);
    if (m_frames.isEmpty())
        fail(QStringLiteral("the file holds no frames"));
    // Has to follow parseMovie, because the index is checked against the number of frames found
    // there.
    if (indexStart >= 0)
        parseIndex(indexStart, indexEnd);
    // Neither the main header nor the stream header gave a usable time, so the clip plays at ten
    // frames a second.
    if (m_frameMs == 0)
        m_frameMs = 100;
    // Nothing comes before frame 0, so it counts as a key frame whatever the index says.
    m_frames[0].key = true;
    m_palette = m_basePalette;
    m_pixels = QList<quint32>(qsizetype(m_width) * m_height, kOpaque);
}

void AviClip::parseHeaders(qsizetype begin, qsizetype end)
{
    const QByteArray &b = m_bytes;
    int stream = 0;
    forEachChunk(b, begin, end, [this](const QString &d) { fail(d); },
        [&](qsizetype at, qsizetype data, qsizetype size) {
            if (isId(b, at, "avih") && size >= 4) {
                const quint32 us = le32(b, data);
                // Rounded to the nearest millisecond and held between 10 and 10000: 66667 gives
                // 67167 / 1000 = 67. A zero leaves m_frameMs as it is, so the stream header can
                // supply the time.
                if (us > 0)
                    m_frameMs = int(qBound<quint64>(10, (quint64(us) + 500) / 1000, 10000));
            } else if (isId(b, at, "LIST") && size >= 4 && isId(b, data, "strl")) {
                // Streams of other kinds are counted too, because the digits in a frame's chunk id
                // give the stream's position among all of them.
                parseStreamList(data + 4, data + size, stream++);
            }
        });
}

void AviClip::parseStreamList(qsizetype begin, qsizetype end, int stream)
{
    const QByteArray &b = m_bytes;
    bool video = false;
    forEachChunk(b, begin, end, [this](const QString &d) { fail(d); },
        [&](qsizetype at, qsizetype data, qsizetype size) {
            if (isId(b, at, "strh") && size >= 28) {
                // Later video streams are ignored. The flag lasts for the rest of this list, so a
                // strf is read only if it follows the strh of the chosen stream.
                video = isId(b, data, "vids") && m_videoStream < 0;
                if (video) {
                    m_videoStream = stream;
                    const quint32 scale = le32(b, data + 20);
                    const quint32 rate = le32(b, data + 24);
                    // rate / scale is frames per second, so scale 1 and rate 15 give 1000 / 15 =
                    // 66 ms. A time already taken from the main header is kept.
                    if (m_frameMs == 0 && scale > 0 && rate > 0)
                        m_frameMs = int(qBound<quint64>(10, quint64(scale) * 1000 / rate, 10000));
                }
                return;
            }
            if (!video || !isId(b, at, "strf"))
                return;
            // The fields below are read at fixed offsets within the 40 bytes of a
            // BITMAPINFOHEADER.
            if (size < 40)
                fail(QStringLiteral("the picture format is cut short"));
            const quint32 headerSize = le32(b, data);
            const qint32 width = qint32(le32(b, data + 4));
            const qint32 height = qint32(le32(b, data + 8));
            const int bits = le16(b, data + 14);
            const quint32 compression = le32(b, data + 16);
            const quint32 colours = le32(b, data + 32);
            // A negative height is allowed and means that rows run from the top down. Both sides
            // are bounded before the height is negated or the sizes are multiplied.
            if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide
                || height > kMaxSide)
                fail(QStringLiteral("the picture size %1 x %2 is not one a clip can have")
                         .arg(width)
                         .arg(height));
            // RLE-8 is accepted only for bottom-up pictures; with a negative height it falls
            // through to the refusal below.
            if (compression == kBiRle8 && bits == 8 && height > 0) {
                m_rle = true;
            } else if (compression != kBiRgb || (bits != 8 && bits != 24 && bits != 32)) {
                const QString how = compression == kBiRgb ? QStringLiteral("uncompressed")
                    : compression == kBiRle8              ? QStringLiteral("RLE-8")
                    : compression < 16 ? QStringLiteral("compression %1").arg(compression)
                                       : fourcc(compression);
                fail(QStringLiteral("frames of %1 bits, %2, cannot be played").arg(bits).arg(how));
            }
            m_width = width;
            m_height = height < 0 ? -height : height;
            m_bottomUp = height > 0;
            m_bits = bits;
            m_basePalette = QList<quint32>(256, kOpaque);
            if (bits == 8) {
                // The colour table follows the header, which may state a size above 40; the bounds
                // keep first within the chunk. The count is cut to what is really there: a chunk
                // of 1064 bytes with a 40-byte header has room for 1024 / 4 = 256 entries. Entries
                // not supplied stay black.
                const qsizetype first = data + qMax<qsizetype>(40, qMin<qsizetype>(headerSize, size));
                const qsizetype count = qMin<qsizetype>(colours == 0 || colours > 256 ? 256 : colours,
                    (data + size - first) / 4);
                for (qsizetype i = 0; i < count; ++i) {
                    const auto *p = reinterpret_cast<const uchar *>(b.constData() + first + 4 * i);
                    // These entries are stored blue first, whereas those of a palette change chunk
                    // are stored red first.
                    m_basePalette[i] = rgb(p[2], p[1], p[0]);
                }
            }
        });
}

void AviClip::parseMovie(qsizetype begin, qsizetype end, int depth)
{
    const QByteArray &b = m_bytes;
    forEachChunk(b, begin, end, [this](const QString &d) { fail(d); },
        [&](qsizetype at, qsizetype data, qsizetype size) {
            // Frames may be grouped in nested lists; they are collected in file order as though
            // the movie list were flat.
            if (isId(b, at, "LIST")) {
                if (size >= 4 && depth < kMaxListDepth)
                    parseMovie(data + 4, data + size, depth + 1);
                return;
            }
            const char *id = b.constData() + at;
            // A frame's id begins with its stream number in two digits, so "01dc" belongs to
            // stream 1. Chunks of other streams, such as sound, are passed over.
            if (id[0] < '0' || id[0] > '9' || id[1] < '0' || id[1] > '9'
                || (id[0] - '0') * 10 + (id[1] - '0') != m_videoStream)
                return;
            if (id[2] == 'p' && id[3] == 'c') {
                // A palette change applies from the next frame on, so its offset waits here until
                // that frame takes it and empties the list. The offset is that of the chunk's
                // header, since applyPaletteChange reads the size from there.
                m_pendingPalette.append(at);
            } else if ((id[2] == 'd' && (id[3] == 'b' || id[3] == 'c'))) {
                FrameChunk frame;
                frame.offset = data;
                frame.size = size;
                // An uncompressed frame does not build on the one before. An RLE frame may leave
                // pixels untouched, so it counts as a key frame only if the index says so.
                frame.key = !m_rle;
                frame.paletteChanges = std::exchange(m_pendingPalette, {});
                m_frames.append(frame);
            }
        });
}

void AviClip::parseIndex(qsizetype begin, qsizetype end)
{
    // The key-frame flags of the stream's frames, taken only when the index lists exactly the
    // frames the movie list holds.
    const QByteArray &b = m_bytes;
    QList<bool> keys;
    // Each entry takes 16 bytes. Only the id and the flags are used, since parseMovie has already
    // found where the frames lie.
    for (qsizetype at = begin; at + 16 <= end; at += 16) {
        const char *id = b.constData() + at;
        if (id[0] < '0' || id[0] > '9' || id[1] < '0' || id[1] > '9'
            || (id[0] - '0') * 10 + (id[1] - '0') != m_videoStream || id[2] != 'd')
            continue;
        keys.append(le32(b, at + 4) & kKeyFrameFlag);
    }
    // One entry too many or too few would put flags on the wrong frames. Without them an RLE clip
    // restarts from frame 0, which is slower but gives the same pictures.
    if (keys.size() != m_frames.size())
        return;
    for (qsizetype i = 0; i < keys.size(); ++i)
        m_frames[i].key = m_frames[i].key || keys[i];
}

// An index out of range is clamped to the first or last frame. The result refers to the shared
// picture buffer, which decoding another frame overwrites, so copy it to keep a picture.
const QList<quint32> &AviClip::frame(int index)
{
    decode(qBound(0, index, frameCount() - 1));
    return m_pixels;
}

// Takes the top left pixel of frame 0, then decodes the frame that was current again, so that
// m_pixels holds the same picture as before the call.
quint32 AviClip::backgroundColour()
{
    const int keep = m_decoded;
    const quint32 colour = frame(0).value(0, kOpaque);
    if (keep >= 0)
        frame(keep);
    return colour;
}

void AviClip::decode(int index)
{
    if (index == m_decoded)
        return;
    // Going forward continues from the picture at hand: from frame 5, a request for 8 decodes 6, 7
    // and 8. Going back looks for a key frame: with key frames 0 and 2, a request for 3 decodes 2
    // and 3.
    int start = index;
    if (m_decoded >= 0 && index > m_decoded) {
        start = m_decoded + 1;
    } else {
        while (start > 0 && !m_frames[start].key)
            --start;
        // A key frame starts from a clean picture and the palette the frames before it left.
        m_palette = m_basePalette;
        for (int f = 0; f < start; ++f)
            for (qsizetype change : std::as_const(m_frames[f].paletteChanges))
                applyPaletteChange(change);
        m_pixels.fill(kOpaque);
    }
    for (int f = start; f <= index; ++f) {
        const FrameChunk &chunk = m_frames[f];
        for (qsizetype change : chunk.paletteChanges)
            applyPaletteChange(change);
        if (m_rle)
            decodeRle(chunk);
        else
            decodeRaw(chunk);
        // Set after each frame rather than once at the end, so that it names the frame whose
        // picture m_pixels holds.
        m_decoded = f;
    }
}

void AviClip::applyPaletteChange(qsizetype at)
{
    const QByteArray &b = m_bytes;
    const qsizetype size = le32(b, at + 4);
    const qsizetype data = at + 8;
    if (size < 4)
        return;
    const int first = quint8(b[data]);
    // One byte cannot hold 256, so 0 stands for it. The loop also ends at the last palette entry
    // and at the chunk's end: a size of 20 holds (20 - 4) / 4 = 4 entries.
    const int count = quint8(b[data + 1]) == 0 ? 256 : quint8(b[data + 1]);
    for (int i = 0; i < count && first + i < 256 && 4 + 4 * qsizetype(i) + 4 <= size; ++i) {
        const auto *p = reinterpret_cast<const uchar *>(b.constData() + data + 4 + 4 * i);
        m_palette[first + i] = rgb(p[0], p[1], p[2]);
    }
}

// Pixels outside the picture are dropped, which lets decodeRle follow runs and deltas without
// checking each position.
void AviClip::putPixel(qint64 x, qint64 row, quint8 index)
{
    // row counts from the bottom, as DIBs store them.
    if (x < 0 || x >= m_width || row < 0 || row >= m_height)
        return;
    const qint64 y = m_bottomUp ? m_height - 1 - row : row;
    // The colour is stored, not the index, so a later palette change does not recolour pixels
    // already drawn.
    m_pixels[y * m_width + x] = m_palette[index];
}

void AviClip::decodeRaw(const FrameChunk &chunk)
{
    // Rows are padded to a multiple of four bytes: 10 pixels of 24 bits make 240 bits, and (240 +
    // 31) / 32 * 4 = 32 bytes.
    const qsizetype stride = (qsizetype(m_width) * m_bits + 31) / 32 * 4;
    const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + chunk.offset);
    // A frame cut short sets the rows it holds.
    const int rows = int(qMin<qsizetype>(m_height, chunk.size / stride));
    for (int row = 0; row < rows; ++row) {
        const uchar *line = p + row * stride;
        const int y = m_bottomUp ? m_height - 1 - row : row;
        quint32 *out = m_pixels.data() + qsizetype(y) * m_width;
        for (int x = 0; x < m_width; ++x) {
            if (m_bits == 8)
                out[x] = m_palette[line[x]];
            else if (m_bits == 24)
                out[x] = rgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
            else
                out[x] = rgb(line[4 * x + 2], line[4 * x + 1], line[4 * x]);
        }
    }
}

// Reads byte pairs: a count above 0 repeats an index, so 03 07 puts three pixels of index 7, and a
// count of 0 starts an escape. Data that runs out ends the frame quietly, and pixels not reached
// keep the picture of the frame before.
void AviClip::decodeRle(const FrameChunk &chunk)
{
    const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + chunk.offset);
    const qsizetype n = chunk.size;
    qint64 x = 0, row = 0; // wide: deltas and runs may carry them far beyond the picture
    qsizetype i = 0;
    while (i + 1 < n && row < m_height) {
        const int count = p[i];
        const int value = p[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                putPixel(x++, row, quint8(value));
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++row;
            break;
        case 1: // end of bitmap: the rest stays as the frame before left it
            return;
        case 2: // delta: right and up, the pixels passed over unchanged
            if (i + 1 >= n)
                return;
            x += p[i];
            row += p[i + 1];
            i += 2;
            break;
        default: { // a run of literal pixels, padded to a whole word
            const int literal = value;
            // A literal run that is cut short is left out whole, and decoding ends there.
            if (i + literal > n)
                return;
            for (int k = 0; k < literal; ++k)
                putPixel(x++, row, p[i + k]);
            // Three literal bytes are followed by one pad byte, so i moves on by 4 and stands at
            // the next pair.
            i += literal + (literal & 1);
            break;
        }
        }
    }
}
