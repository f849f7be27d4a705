/*
 * Checks the AVI reader against three sources: clips coded by the writer, clips put together byte
 * by byte, and the output of ffmpeg and ffprobe. The helpers at the top build from the inside out:
 * chunk adds a size and padding, list and riff wrap chunks, and clipOf joins a picture format and
 * frame data into a whole file. Frames start as rows of palette indices, which pixelsOf turns into
 * the opaque colours the reader returns. Tests of bad input expect a ClipError, and those with
 * other programs compare pixels or header values.
 */
#include "support/aviclip.h"
#include "support/aviwriter.h"
#include "thirdparty.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Colours are 0xRRGGBB, and the position in the list is the index used by pattern. Entry 0 is the
// one expected as the background colour.
const QList<quint32> kPalette { 0xC0C0C0, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF };

// Frames of a test pattern: a bar that moves, on a background with a long run and stripes.
QList<QByteArray> pattern(int width, int height, int frames)
{
    QList<QByteArray> out;
    for (int f = 0; f < frames; ++f) {
        QByteArray px(qsizetype(width) * height, '\0');
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The first matching branch wins, so row 0 holds stripes in each frame and the bar
                // starts at row 1. In frame 2 it covers columns 4 to 6. A picture one row high is
                // thus the same in all frames.
                char v = 0;
                if (y == 0)
                    v = char(x % 6); // literals
                else if (x >= f * 2 && x < f * 2 + 3)
                    v = 2; // the moving bar
                else if (y == height - 1 && x % 2)
                    v = 5;
                px[qsizetype(y) * width + x] = v;
            }
        out.append(px);
    }
    return out;
}

// The cast keeps indices above 127 from turning negative where char is signed. An index past the
// palette gives value()'s default of 0, which is opaque black.
QList<quint32> pixelsOf(const QByteArray &indices, const QList<quint32> &palette)
{
    QList<quint32> out;
    for (const char i : indices)
        out.append(0xFF000000u | palette.value(quint8(i)));
    return out;
}

// Lowest byte first, as RIFF stores numbers: 40 becomes 28 00 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i)));
    return b;
}

// Data of odd length gets one zero byte so that the next chunk starts at an even offset, but the
// size does not count it. Three bytes of data are stored with size 3 and take 4 + 4 + 3 + 1 = 12
// bytes.
QByteArray chunk(const QByteArray &id, const QByteArray &data)
{
    return id + le32(quint32(data.size())) + data + (data.size() % 2 ? QByteArray(1, '\0') : "");
}

QByteArray list(const QByteArray &type, const QByteArray &content)
{
    return chunk("LIST", type + content);
}

// The size covers the four letters "AVI " and the content, but not "RIFF" or the size field
// itself.
QByteArray riff(const QByteArray &content)
{
    return "RIFF" + le32(quint32(content.size() + 4)) + "AVI " + content;
}

// Builds a 40-byte bitmap header followed by the palette. A negative height means that the rows
// run from top to bottom. Palette entries are stored blue first, so 0xFF0000 becomes 00 00 FF 00.
// The QByteArray in the middle of that sum matters: with plain chars alone the + would add numbers
// instead of joining bytes.
QByteArray format(qint32 width, qint32 height, int bits, quint32 compression,
    const QList<quint32> &palette = {})
{
    QByteArray f = le32(40) + le32(quint32(width)) + le32(quint32(height));
    f += QByteArray("\x01\x00", 2) + char(bits) + '\0';
    f += le32(compression) + le32(0) + le32(0) + le32(0) + le32(quint32(palette.size())) + le32(0);
    for (quint32 c : palette)
        f += char(c & 0xFF) + QByteArray(1, char(c >> 8)) + char(c >> 16) + '\0';
    return f;
}

// Gives the frame rate twice and in agreement: 100000 microseconds a frame in avih, and a rate of
// 10 over a scale of 1 in strh.
QByteArray videoHeaders(const QByteArray &strf)
{
    const QByteArray strh = "vids" + QByteArray(4, '\0') + QByteArray(12, '\0') + le32(1)
        + le32(10) + QByteArray(28, '\0');
    return list("hdrl", chunk("avih", le32(100000) + QByteArray(52, '\0'))
            + list("strl", chunk("strh", strh) + chunk("strf", strf)));
}

QByteArray clipOf(const QByteArray &strf, const QByteArray &movie)
{
    return riff(videoHeaders(strf) + list("movi", movie));
}

// On a failure or after 60 seconds the error text is returned in place of pixels, so the caller's
// comparison fails instead of passing unnoticed.
QByteArray ffmpegFrames(const QString &ffmpeg, const QString &file)
{
    QProcess p;
    p.start(ffmpeg, { "-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "rgb24", "-" });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray("ffmpeg failed: ") + p.readAllStandardError();
    return p.readAllStandardOutput();
}

// Drops the alpha byte and writes red, green, blue, the order of ffmpeg's rgb24, so both results
// can be compared byte by byte.
QByteArray ourFramesAsRgb(AviClip &clip)
{
    QByteArray out;
    for (int f = 0; f < clip.frameCount(); ++f)
        for (quint32 px : clip.frame(f)) {
            out.append(char(px >> 16));
            out.append(char(px >> 8));
            out.append(char(px));
        }
    return out;
}

} // namespace

class TestAviClip : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // What the writer codes, the reader gives back pixel for pixel, in either kind of frame.
    void writtenFramesReadBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // 13 pixels of one byte each need three bytes of padding to reach 16.
        QTest::addRow("uncompressed, rows padded to 4 bytes")
            << int(AviWriter::Frames::Uncompressed) << 13 << 5;
        QTest::addRow("RLE-8 with deltas") << int(AviWriter::Frames::Rle8) << 13 << 5;
        // RLE-8 holds the length of a run and the distance of a delta in one byte, at most 255, so
        // a row of 600 pixels has to be split into several.
        QTest::addRow("RLE-8 rows longer than a run or a delta")
            << int(AviWriter::Frames::Rle8) << 600 << 3;
        QTest::addRow("RLE-8, one pixel") << int(AviWriter::Frames::Rle8) << 1 << 1;
    }
    void writtenFramesReadBack()
    {
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(int, height);
        const QList<QByteArray> frames = pattern(width, height, 6);
        AviWriter writer(width, height, kPalette, 10, AviWriter::Frames(kind));
        for (const QByteArray &f : frames)
            writer.addFrame(f);
        writer.addFrame(frames.last()); // a frame without a change
        AviClip clip = AviClip::fromBytes(writer.bytes(), QStringLiteral("t.avi"));
        QCOMPARE(clip.width(), width);
        QCOMPARE(clip.height(), height);
        QCOMPARE(clip.frameCount(), 7);
        QCOMPARE(clip.frameMilliseconds(), 100);
        // Six frames come from the pattern and the seventh repeats the last, so frames.value falls
        // back to frames.last() for f = 6.
        for (int f = 0; f < 7; ++f)
            QCOMPARE(clip.frame(f), pixelsOf(frames.value(f, frames.last()), kPalette));
        // Backwards, then forwards again: RLE deltas restart from the key frame.
        for (int f : { 3, 0, 5, 2, 6 })
            QCOMPARE(clip.frame(f), pixelsOf(frames.value(f, frames.last()), kPalette));
        QCOMPARE(clip.backgroundColour(), 0xFF000000u | kPalette[0]);
        QCOMPARE(clip.frame(99), clip.frame(6)); // beyond the clip: its last frame
    }

    // A frame after the first codes its changes only: none, or one pixel far into the picture.
    void deltaFramesCodeTheChanges()
    {
        const QByteArray before = pattern(200, 40, 1).first();
        // Without a change just the end-of-bitmap code is left.
        QCOMPARE(AviWriter::rle8(before, before, 200, 40), QByteArray("\0\1", 2));
        QByteArray after = before;
        after[qsizetype(10) * 200 + 150] = 4; // row 10 from the top: 29 from the bottom
        // 00 02 is a delta, 0x96 = 150 pixels to the right and 0x1d = 29 rows up, since RLE rows
        // count from the bottom and 39 - 10 = 29. Then 01 04 is a run of one pixel of index 4, and
        // 00 01 ends the picture.
        QCOMPARE(AviWriter::rle8(after, before, 200, 40),
            QByteArray::fromHex("0002961d" "0104" "0001"));
    }

    // Hand-made files: frame formats the writer does not make, palette changes, sound.
    void framesOfOtherFiles()
    {
        // 24 bits, top-down (negative height), 2 x 2: rows of 6 bytes padded to 8.
        const QByteArray rows = QByteArray::fromHex("0000ff00ff000000" "ff000000000000");
        // The chunk holds 17 bytes where the picture needs 16, so the reader also has to accept a
        // byte left over after the rows.
        const QByteArray rgb24
            = clipOf(format(2, -2, 24, 0), chunk("00db", rows + QByteArray(1, '\0')));
        AviClip top = AviClip::fromBytes(rgb24, QStringLiteral("rgb.avi"));
        // Pixels are stored blue, green, red, so 00 00 ff is red and ff 00 00 is blue. The two
        // zero bytes that end each row are padding and must not show up as pixels.
        QCOMPARE(top.frame(0),
            QList<quint32>({ 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u }));

        // A palette change between two frames of the same indices, and a sound stream before
        // the video one, whose chunks are passed over.
        const QByteArray pc = QByteArray("\x01\x01\x00\x00", 4) + QByteArray::fromHex("0000ff00");
        // Being first, the sound is stream 0 and the video stream 1, which is why the frames below
        // are named 01db and the palette change 01pc.
        const QByteArray audio = list("strl",
            chunk("strh", "auds" + QByteArray(52, '\0')) + chunk("strf", QByteArray(18, '\0')));
        const QByteArray strh = "vids" + QByteArray(52, '\0');
        const QByteArray headers = list("hdrl", chunk("avih", QByteArray(56, '\0')) + audio
                + list("strl", chunk("strh", strh) + chunk("strf", format(1, 1, 8, 0, { 0, 0xFF0000 }))));
        const QByteArray frame = chunk("01db", QByteArray("\x01\0\0\0", 4));
        // The second frame lies inside a "rec " list, so the reader has to look into such lists to
        // count two frames.
        const QByteArray movie = frame + chunk("00wb", QByteArray(100, '\x7f'))
            + chunk("01pc", pc) + list("rec ", frame);
        AviClip changed = AviClip::fromBytes(riff(headers + list("movi", movie)), "pc.avi");
        QCOMPARE(changed.frameCount(), 2);
        QCOMPARE(changed.frameMilliseconds(), 100); // no rate anywhere: the default
        // Frame 1 is asked for first on purpose. Going back to frame 0 must then undo the palette
        // change and give the red of the original palette.
        QCOMPARE(changed.frame(1), QList<quint32>({ 0xFF0000FFu }));
        QCOMPARE(changed.frame(0), QList<quint32>({ 0xFFFF0000u }));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray frame = chunk("00db", QByteArray(4, '\0'));
        const QByteArray good = clipOf(format(1, 1, 8, 0, kPalette), frame);
        QTest::addRow("empty") << QByteArray() << "not an AVI file";
        QTest::addRow("a WAVE file") << QByteArray("RIFF\x04\0\0\0WAVE", 12) << "not an AVI file";
        // Three bytes are cut off while the RIFF size stays as it was, so it promises more than
        // the file holds.
        QTest::addRow("truncated") << good.left(good.size() - 3) << "the file is truncated";
        // The inner chunk claims 1000 bytes and has 8, while the sizes of the list and the file
        // around it are right.
        QTest::addRow("a chunk past its list")
            << riff(list("hdrl", "avih" + le32(1000) + QByteArray(8, '\0')))
            << "the chunk \"avih\" runs past its end";
        QTest::addRow("sound only")
            << riff(list("hdrl", list("strl", chunk("strh", "auds" + QByteArray(52, '\0')))))
            << "the file holds no video stream";
        QTest::addRow("no picture format")
            << riff(list("hdrl", list("strl", chunk("strh", "vids" + QByteArray(52, '\0')))))
            << "the video stream has no picture format";
        // The compression value holds four letters, lowest byte first: 4D 4A 50 47 reads MJPG, as
        // the message spells it.
        QTest::addRow("motion JPEG")
            << clipOf(format(8, 8, 24, 0x47504A4D), frame)
            << "frames of 24 bits, MJPG, cannot be played";
        QTest::addRow("RLE-4") << clipOf(format(8, 8, 4, 2), frame)
                               << "frames of 4 bits, compression 2, cannot be played";
        QTest::addRow("16 bits") << clipOf(format(8, 8, 16, 0), frame)
                                 << "frames of 16 bits, uncompressed, cannot be played";
        QTest::addRow("RLE-8 top-down") << clipOf(format(8, -8, 8, 1), frame)
                                        << "frames of 8 bits, RLE-8, cannot be played";
        QTest::addRow("no width") << clipOf(format(0, 8, 8, 0), frame)
                                  << "the picture size 0 x 8 is not one a clip can have";
        QTest::addRow("too tall") << clipOf(format(8, 1 << 30, 8, 0), frame)
                                  << "the picture size 8 x 1073741824 is not one a clip can have";
        QTest::addRow("no frames") << clipOf(format(1, 1, 8, 0), QByteArray())
                                   << "the file holds no frames";
        // The clip has a single stream, number 0, so a chunk named 01db does not belong to its
        // video.
        QTest::addRow("frames of another stream only")
            << clipOf(format(1, 1, 8, 0), chunk("01db", QByteArray(4, '\0')))
            << "the file holds no frames";
        QTest::addRow("picture format cut short")
            << riff(list("hdrl", list("strl", chunk("strh", "vids" + QByteArray(52, '\0'))
                                           + chunk("strf", QByteArray(20, '\0')))))
            << "the picture format is cut short";
    }
    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Only ClipError is caught, so an exception of another type fails the row. The message
        // must begin with the name given to fromBytes.
        try {
            AviClip::fromBytes(bytes, QStringLiteral("x.avi"));
            QFAIL("accepted");
        } catch (const ClipError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot play clip x.avi: ") + message);
        }
    }

    void missingFileIsRefused()
    {
        const QString path = m_dir.filePath(QStringLiteral("none.avi"));
        QVERIFY_THROWS_EXCEPTION(ClipError, AviClip::fromFile(path));
    }

    // Damaged clips: every cut and random bytes over a real one are refused or play; none
    // reads or writes outside its buffers (the sanitizer build checks that).
    void damagedClipsNeverCrash()
    {
        AviWriter writer(17, 9, kPalette, 10, AviWriter::Frames::Rle8);
        for (const QByteArray &f : pattern(17, 9, 5))
            writer.addFrame(f);
        const QByteArray good = writer.bytes();
        // A fixed seed gives the same damage in each run, so a failure can be repeated.
        QRandomGenerator random(20240307);
        int played = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray bad = good;
            // Rounds below the clip's size cut it to that many bytes and append 0 to 6 bytes of
            // 0xFF. Later rounds keep the length and overwrite 1 to 5 bytes at random places.
            if (round < good.size()) {
                bad.truncate(round);
                bad.append(QByteArray(round % 7, '\xff'));
                // A RIFF size that fits what is left: a header that agrees with the cut.
                if (bad.size() >= 8) {
                    // The size field leaves out the first 8 bytes. Without this correction the cut
                    // clips would be refused for their size alone and the parser behind that check
                    // would hardly be reached.
                    const QByteArray size = le32(quint32(bad.size() - 8));
                    bad.replace(4, 4, size);
                }
            } else {
                for (int k = 0; k < 1 + round % 5; ++k)
                    bad[random.bounded(int(bad.size()))] = char(random.bounded(256));
            }
            try {
                AviClip clip = AviClip::fromBytes(bad, QStringLiteral("bad.avi"));
                // The order goes to the last frame and back, so a damaged clip is also decoded
                // again from its start. In a clip of one frame, frame 1 is past the end and gives
                // the last one.
                for (int f : { 0, clip.frameCount() - 1, 1, 0 })
                    QCOMPARE(clip.frame(f).size(), qsizetype(clip.width()) * clip.height());
                ++played;
            } catch (const ClipError &) {
            }
        }
        // If each damaged clip were refused, the decoding of frames would not have been tested at
        // all.
        QVERIFY(played > 0);
    }

    // Another player decodes our files to the same pixels: the clips the build ships and
    // both kinds of frames of the writer.
    void ffmpegDecodesTheSamePixels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addRow("cool.avi") << "cool.avi";
        for (const char *name : { "findfolder", "findfile", "findcomputer", "copyfiles",
                 "copyfile", "recyclefile", "emptyrecycle", "deletefile" })
            QTest::addRow("%s", name) << QStringLiteral("clips/%1.avi").arg(QLatin1String(name));
        // Names without the .avi ending are not files of the build; the test writes these clips
        // itself.
        QTest::addRow("writer, uncompressed") << "uncompressed";
        QTest::addRow("writer, RLE-8") << "rle8";
    }
    void ffmpegDecodesTheSamePixels()
    {
        QFETCH(QString, file);
        const QString ffmpeg = ThirdParty::program(QStringLiteral("ffmpeg"));
        VRZT_REQUIRE_READER(!ffmpeg.isEmpty(), "ffmpeg");
        QString path = QDir(QStringLiteral(VRZT_DEMO_DIR)).filePath(file);
        if (!file.endsWith(u".avi")) {
            AviWriter writer(37, 11, kPalette, 25,
                file == u"rle8" ? AviWriter::Frames::Rle8 : AviWriter::Frames::Uncompressed);
            for (const QByteArray &f : pattern(37, 11, 9))
                writer.addFrame(f);
            path = m_dir.filePath(file + u".avi");
            writer.save(path);
        }
        AviClip clip = AviClip::fromFile(path);
        // With a single frame the comparison would not reach the frames that code changes.
        QVERIFY(clip.frameCount() > 1);
        const QByteArray theirs = ffmpegFrames(ffmpeg, path);
        const QByteArray ours = ourFramesAsRgb(clip);
        // The sizes are compared first because a mismatch there prints two short numbers, while
        // the pixels are then compared as a plain truth value.
        QCOMPARE(theirs.size(), ours.size());
        QVERIFY(theirs == ours);
    }

    void ffprobeReadsTheHeaders_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        // The values are codec, width, height, frame rate and number of frames. The last is
        // counted by decoding, which -count_frames asks for, and not taken from the header.
        QTest::addRow("RLE-8") << "clips/copyfile.avi" << "msrle,96,48,12/1,20";
        QTest::addRow("uncompressed") << "cool.avi" << "rawvideo,64,40,12/1,24";
    }
    void ffprobeReadsTheHeaders()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        const QString ffprobe = ThirdParty::program(QStringLiteral("ffprobe"));
        VRZT_REQUIRE_READER(!ffprobe.isEmpty(), "ffprobe (ffmpeg)");
        QProcess p;
        p.start(ffprobe, { "-v", "error", "-select_streams", "v:0", "-count_frames",
            "-show_entries", "stream=codec_name,width,height,r_frame_rate,nb_read_frames", "-of",
            "csv=p=0", QDir(QStringLiteral(VRZT_DEMO_DIR)).filePath(file) });
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), expected);
    }
};

// No widgets are used, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestAviClip)
#include "tst_aviclip.moc"
