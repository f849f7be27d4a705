// Draws the animation clips of the demos and writes them as AVI files: the standard clips
// (finding, copying, deleting, recycling) as RLE-8 and the launcher's "cool.avi" uncompressed,
// so that both kinds of frames the animation control plays are shipped.
//
//   vrzt-clipgen --out DIR      writes DIR/clips/*.avi and DIR/cool.avi
//
// Everything is drawn without anti-aliasing in the colours of one palette, so each pixel is
// exactly one palette entry and the files are the same on every run.
#include "base/error.h"
#include "support/aviwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// Silver, the first entry, is the background a transparent control shows in its own colour.
const QList<quint32> kPalette {
    0xC0C0C0, // 0 background
    0x000000, // 1 outline
    0xFFFFFF, // 2 paper
    0xF8D050, // 3 folder
    0xC89820, // 4 folder shade
    0x2050C0, // 5 blue
    0x80A8F0, // 6 light blue (glass)
    0x808080, // 7 grey
    0x505050, // 8 dark grey
    0xE03030, // 9 red
    0x30A040, // 10 green
    0xF0F0A0, // 11 pale yellow
    0x8030C0, // 12 violet
    0xF08020, // 13 orange
};

QColor colour(int index)
{
    return QColor::fromRgb(QRgb(kPalette[index] | 0xFF000000u));
}

using Draw = std::function<void(QPainter &, int frame, int frames)>;

struct Clip
{
    const char *file;
    int width;
    int height;
    int frames;
    int fps;
    AviWriter::Frames kind;
    Draw draw;
};

void folder(QPainter &p, int x, int y, int w, int h)
{
    p.setPen(colour(1));
    p.setBrush(colour(4));
    p.drawRect(x, y, w / 2, h / 5);
    p.setBrush(colour(3));
    p.drawRect(x, y + h / 5, w, h - h / 5);
}

void page(QPainter &p, int x, int y, int w, int h)
{
    p.setPen(colour(1));
    p.setBrush(colour(2));
    const int fold = qMax(2, w / 4);
    const QPolygon outline({ QPoint(x, y), QPoint(x + w - fold, y), QPoint(x + w, y + fold),
        QPoint(x + w, y + h), QPoint(x, y + h) });
    p.drawPolygon(outline);
    p.setPen(colour(7));
    for (int ly = y + fold + 2; ly < y + h - 1; ly += 3)
        p.drawLine(x + 2, ly, x + w - 3, ly);
}

void computer(QPainter &p, int x, int y, int w, int h)
{
    p.setPen(colour(1));
    p.setBrush(colour(7));
    p.drawRect(x, y, w, h * 3 / 4);
    p.setBrush(colour(5));
    p.drawRect(x + 3, y + 3, w - 6, h * 3 / 4 - 6);
    p.setBrush(colour(8));
    p.drawRect(x + w / 3, y + h * 3 / 4, w / 3, h / 8);
    p.drawRect(x + w / 6, y + h * 7 / 8, w * 2 / 3, h / 8);
}

void bin(QPainter &p, int x, int y, int w, int h, int lidAngle)
{
    p.setPen(colour(1));
    p.setBrush(colour(7));
    const QPolygon body({ QPoint(x + 2, y + 4), QPoint(x + w - 2, y + 4), QPoint(x + w - 5, y + h),
        QPoint(x + 5, y + h) });
    p.drawPolygon(body);
    p.setPen(colour(8));
    for (int i = 1; i < 4; ++i)
        p.drawLine(x + i * w / 4, y + 7, x + i * w / 4, y + h - 3);
    p.save();
    p.translate(x, y + 3);
    p.rotate(-lidAngle);
    p.setPen(colour(1));
    p.setBrush(colour(8));
    p.drawRect(0, -3, w, 3);
    p.restore();
}

void magnifier(QPainter &p, int cx, int cy)
{
    p.setPen(QPen(colour(8), 3));
    p.drawLine(cx + 5, cy + 5, cx + 11, cy + 11);
    p.setPen(QPen(colour(1), 1));
    p.setBrush(colour(6));
    p.drawEllipse(QPoint(cx, cy), 7, 7);
}

// A point on the arc from a to b, t from 0 to 1, rising by lift at its middle.
QPoint arc(QPoint a, QPoint b, double t, int lift)
{
    const double x = a.x() + (b.x() - a.x()) * t;
    const double y = a.y() + (b.y() - a.y()) * t - lift * std::sin(M_PI * t);
    return QPoint(qRound(x), qRound(y));
}

Draw find(std::function<void(QPainter &)> target)
{
    return [target](QPainter &p, int frame, int frames) {
        target(p);
        const double a = 2 * M_PI * frame / frames;
        magnifier(p, 30 + qRound(14 * std::cos(a)), 22 + qRound(9 * std::sin(a)));
    };
}

Draw copy(int pages)
{
    return [pages](QPainter &p, int frame, int frames) {
        folder(p, 4, 22, 26, 20);
        folder(p, 66, 22, 26, 20);
        const double t = double(frame) / (frames - 1);
        for (int i = pages - 1; i >= 0; --i) {
            const double ti = qBound(0.0, t - 0.12 * i, 1.0);
            const QPoint at = arc(QPoint(10, 18), QPoint(70, 18), ti, 16);
            page(p, at.x(), at.y(), 13, 16);
        }
    };
}

Draw throwAway(bool fromFolder)
{
    return [fromFolder](QPainter &p, int frame, int frames) {
        if (fromFolder)
            folder(p, 4, 22, 26, 20);
        const double t = double(frame) / (frames - 1);
        bin(p, 66, 18, 24, 26, t > 0.2 && t < 0.9 ? 35 : 0);
        const QPoint at = arc(QPoint(10, 18), QPoint(70, 16), t, 14);
        const int size = qMax(3, qRound(16 * (1.0 - 0.6 * t)));
        if (t < 0.95)
            page(p, at.x(), at.y(), size * 13 / 16, size);
    };
}

Draw emptyBin()
{
    return [](QPainter &p, int frame, int frames) {
        bin(p, 36, 18, 24, 26, 45);
        const double t = double(frame) / (frames - 1);
        for (int i = 0; i < 3; ++i) {
            const double ti = qBound(0.0, t * 1.4 - 0.2 * i, 1.0);
            if (ti <= 0 || ti >= 1)
                continue;
            const QPoint at = arc(QPoint(42, 16), QPoint(8 + 36 * i, 2), ti, 10);
            const int size = qMax(2, qRound(12 * (1.0 - ti)));
            page(p, at.x(), at.y(), size, size);
        }
    };
}

// The launcher's clip: a star turning above a bouncing ball.
Draw cool()
{
    return [](QPainter &p, int frame, int frames) {
        const double a = 2 * M_PI * frame / frames;
        QPolygon star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 6 : 14;
            const double t = a / 2 + i * M_PI / 5;
            star << QPoint(20 + qRound(r * std::sin(t)), 18 - qRound(r * std::cos(t)));
        }
        p.setPen(colour(1));
        p.setBrush(colour(frame % 2 ? 13 : 3));
        p.drawPolygon(star);
        const int y = 30 - qRound(22 * std::fabs(std::sin(a)));
        p.setBrush(colour(9));
        p.drawEllipse(QPoint(48, y), 6, 6);
        p.setPen(colour(10));
        p.drawLine(36, 37, 62, 37);
    };
}

// The palette entry of a colour. Rotated shapes may come out a shade off their colour even
// without anti-aliasing (0x010101 for black); a colour far from every entry is an error.
int paletteIndex(quint32 rgb)
{
    const qsizetype exact = kPalette.indexOf(rgb);
    if (exact >= 0)
        return int(exact);
    for (qsizetype i = 0; i < kPalette.size(); ++i) {
        int off = 0;
        for (int shift : { 0, 8, 16 })
            off = qMax(off, qAbs(int((rgb >> shift) & 0xFF) - int((kPalette[i] >> shift) & 0xFF)));
        if (off <= 4)
            return int(i);
    }
    throw VrError(
        QStringLiteral("colour %1 is not in the palette").arg(rgb, 6, 16, QChar(u'0')));
}

QByteArray indices(const QImage &image)
{
    QByteArray out(qsizetype(image.width()) * image.height(), '\0');
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out[qsizetype(y) * image.width() + x] = char(paletteIndex(line[x] & 0xFFFFFF));
    }
    return out;
}

void write(const Clip &clip, const QString &path)
{
    AviWriter writer(clip.width, clip.height, kPalette, clip.fps, clip.kind);
    for (int f = 0; f < clip.frames; ++f) {
        QImage image(clip.width, clip.height, QImage::Format_RGB32);
        image.fill(colour(0));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        clip.draw(p, f, clip.frames);
        p.end();
        writer.addFrame(indices(image));
    }
    writer.save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype out = args.indexOf(QStringLiteral("--out"));
    if (out < 0 || out + 1 >= args.size()) {
        std::fprintf(stderr, "usage: vrzt-clipgen --out DIR\n");
        return 2;
    }
    const QDir dir(args[out + 1]);
    constexpr auto rle = AviWriter::Frames::Rle8;
    const QList<Clip> clips {
        { "clips/findfolder.avi", 64, 48, 16, 10, rle,
            find([](QPainter &p) { folder(p, 14, 14, 32, 26); }) },
        { "clips/findfile.avi", 64, 48, 16, 10, rle,
            find([](QPainter &p) { page(p, 20, 8, 22, 30); }) },
        { "clips/findcomputer.avi", 64, 48, 16, 10, rle,
            find([](QPainter &p) { computer(p, 14, 8, 34, 32); }) },
        { "clips/copyfiles.avi", 96, 48, 20, 12, rle, copy(3) },
        { "clips/copyfile.avi", 96, 48, 20, 12, rle, copy(1) },
        { "clips/recyclefile.avi", 96, 48, 20, 12, rle, throwAway(false) },
        { "clips/emptyrecycle.avi", 96, 48, 20, 12, rle, emptyBin() },
        { "clips/deletefile.avi", 96, 48, 20, 12, rle, throwAway(true) },
        { "cool.avi", 64, 40, 24, 12, AviWriter::Frames::Uncompressed, cool() },
    };
    try {
        if (!dir.mkpath(QStringLiteral("clips")))
            throw FileError(QStringLiteral("Cannot make the folder %1").arg(dir.filePath("clips")));
        for (const Clip &clip : clips)
            write(clip, dir.filePath(QString::fromLatin1(clip.file)));
    } catch (const VrError &e) {
        std::fprintf(stderr, "vrzt-clipgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
