/*
 * Writes laid-out report pages to a PDF file, object by object. The constructor writes the header
 * and the catalogue, addPage turns a page's items into a content stream and a page object, and
 * finish adds fonts, resources, the page tree and the cross-reference table. Output has to pass
 * through write, because m_offset counts the bytes and m_offsets keeps where each object starts.
 * Objects 1 to 3 have reserved numbers, so pages can name their parent and resources before these
 * exist. Call finish once, after the last page; a writer destroyed without it discards its output.
 */
#include "pdfwriter.h"

#include "base/ansicodec.h"
#include "base/error.h"
#include "reportfonts.h"

#include <QPainterPath>
#include <cmath>

namespace {

// The order must match fontResource's index: family times 4, plus 1 for bold, plus 2 for italic.
// Index 6 is 4 + 2, Times-Italic.
constexpr const char *kFaces[12] = { "Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
    "Helvetica-BoldOblique", "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique" };

// Numbers with at most two decimals, the precision of a hundredth of a point.
void num(QByteArray &out, double v)
{
    // Works in whole hundredths: -3.5 becomes -350 and prints "-3.5", 0.05 prints "0.05". Rounding
    // before the sign test means -0.004 prints "0" without a minus.
    qint64 n = std::llround(v * 100.0);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    char buf[24];
    int len = 0;
    const qint64 whole = n / 100;
    const int frac = int(n % 100);
    qint64 w = whole;
    // The digits come out lowest first and are reversed by the loop below. Testing at the end lets
    // a zero still give one digit.
    do {
        buf[len++] = char('0' + w % 10);
        w /= 10;
    } while (w);
    while (len)
        out += buf[--len];
    if (frac) {
        out += '.';
        out += char('0' + frac / 10);
        if (frac % 10)
            out += char('0' + frac % 10);
    }
}

void color(QByteArray &out, TColor c, const char *op)
{
    const std::optional<ReportColors::Rgb> rgb = ReportColors::rgb(c);
    // A colour of clNone, which has no RGB value, is written as black.
    const ReportColors::Rgb v = rgb.value_or(ReportColors::Rgb { 0, 0, 0 });
    num(out, v.r / 255.0);
    out += ' ';
    num(out, v.g / 255.0);
    out += ' ';
    num(out, v.b / 255.0);
    out += ' ';
    out += op;
    out += '\n';
}

// The text as a PDF string of Windows-1252 bytes; false when a character has no byte.
bool pdfString(QByteArray &out, const QString &text)
{
    // Cleared first because the caller uses one buffer again and again. After a false return it
    // holds a partial string that must not be written.
    out.clear();
    out += '(';
    for (const QChar ch : text) {
        const int c = AnsiCodec::byteFor(ch.unicode());
        if (c < 0)
            return false;
        // A bare parenthesis or backslash would be read as part of the string's syntax, so these
        // get a backslash in front.
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32) {
            // Control characters are written as three octal digits: a tab, 9, becomes \011.
            out += '\\';
            out += char('0' + ((c >> 6) & 7));
            out += char('0' + ((c >> 3) & 7));
            out += char('0' + (c & 7));
        } else {
            out += char(c);
        }
    }
    out += ')';
    return true;
}

// What the content stream has set, so that each item writes only what changes.
struct GraphicsState
{
    // True between BT and ET. Path, clip, image and save or restore operators may not stand there,
    // so endText comes before them.
    bool inText = false;
    // The face's index in kFaces, not the document's font index; -1 is no face and forces a new
    // Tf.
    int font = -1;
    double fontSize = 0;
    // Empty means unknown, so the next use writes the colour whatever it is.
    std::optional<TColor> fill;
    std::optional<TColor> stroke;
    double lineWidth = -1;
    double lineX = 0; // the text line's origin, for relative moves
    double lineY = 0;

    void beginText(QByteArray &out)
    {
        if (inText)
            return;
        out += "BT\n";
        inText = true;
        // BT puts the text origin back to (0, 0). Font and colours outlast ET, so they are not
        // reset here.
        lineX = lineY = 0;
    }
    void endText(QByteArray &out)
    {
        if (!inText)
            return;
        out += "ET\n";
        inText = false;
    }
    void fillColor(QByteArray &out, TColor c)
    {
        if (fill != c) {
            color(out, c, "rg");
            fill = c;
        }
    }
    void strokeColor(QByteArray &out, TColor c)
    {
        if (stroke != c) {
            color(out, c, "RG");
            stroke = c;
        }
    }
    // After "Q" nothing set inside the saved state can be trusted.
    void forget()
    {
        // The size needs no reset, since -1 differs from any face and brings a new Tf with the
        // size in it.
        font = -1;
        fill.reset();
        stroke.reset();
        lineWidth = -1;
    }
};

void pathOps(QByteArray &out, const QPainterPath &path, double x, double y, double scale,
    double pageHeight)
{
    // Path points are relative to the text's baseline with y growing downwards, while PDF's y
    // grows upwards from the page's foot. On an 842 point page with the baseline at 100 and a
    // scale of 0.01, a point at py -700 lands at 842 - (100 - 7) = 749.
    auto point = [&](double px, double py) {
        num(out, x + px * scale);
        out += ' ';
        num(out, pageHeight - (y + py * scale));
        out += ' ';
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            point(e.x, e.y);
            out += "m\n";
        } else if (e.isLineTo()) {
            point(e.x, e.y);
            // Qt stores a cubic curve as three elements, two control points and the end point, so
            // one "c" takes all three and the index skips the other two.
            out += "l\n";
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            point(e.x, e.y);
            point(c2.x, c2.y);
            point(end.x, end.y);
            out += "c\n";
            i += 2;
        }
    }
}

} // namespace

TPdfWriter::TPdfWriter(const QString &path, const TReportFonts &fonts, int compressionLevel)
    : m_fonts(fonts)
    , m_level(compressionLevel)
    , m_file(path)
    , m_path(path)
{
    // One slot a face: 0 is unused, -1 is used but not yet written, and finish puts the object
    // number in.
    m_standardFonts = QList<int>(12, 0);
    if (!m_file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot write file %1: %2").arg(path, m_file.errorString()));
    // The second line is a comment of bytes above 127, the customary sign that the file is binary.
    write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    // 1: the catalogue, 2: the page tree, 3: the resources; all three refer forward.
    m_offsets = QList<qint64>(3, 0);
    // An object's slot is its number minus 1. Slots 1 and 2 stay 0 until finish writes the page
    // tree and the resources.
    m_offsets[0] = m_offset;
    write("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
}

TPdfWriter::~TPdfWriter()
{
    // The file is still open if finish was not reached or threw before the commit; cancelling then
    // keeps the partial output from becoming the target file.
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool TPdfWriter::canWrite(const TReportFonts &fonts)
{
    // Fonts are written by name and not embedded, so each one has to map to a standard family.
    // Single characters outside the encoding are no obstacle, as content draws such texts as
    // outlines.
    for (int i = 0; i < fonts.count(); ++i) {
        if (fonts.standard(i) == TReportFonts::NotStandard)
            return false;
    }
    return true;
}

void TPdfWriter::write(const QByteArray &bytes)
{
    // A failed write is only noted here; finish raises the error.
    if (m_file.write(bytes) != bytes.size())
        m_failed = true;
    m_offset += bytes.size();
}

int TPdfWriter::newObject()
{
    // Records the present position as the object's start, so the object's own bytes must be the
    // next thing written. With three reserved slots, the first call returns 4.
    m_offsets.append(m_offset);
    return int(m_offsets.size());
}

void TPdfWriter::writeStream(int object, const QByteArray &dict, const QByteArray &data, bool deflate)
{
    QByteArray body = data;
    QByteArray filter;
    if (deflate) {
        // qCompress puts the length in front of the zlib stream FlateDecode reads.
        body = qCompress(data, m_level).mid(4);
        filter = " /Filter /FlateDecode";
    }
    // The head is built after compression because /Length must count the bytes as stored.
    QByteArray head = QByteArray::number(object) + " 0 obj\n<< " + dict + filter + " /Length "
        + QByteArray::number(body.size()) + " >>\nstream\n";
    write(head);
    write(body);
    write("\nendstream\nendobj\n");
}

int TPdfWriter::fontResource(int font, bool bold, bool italic)
{
    const int family = int(m_fonts.standard(font));
    // The index is valid only for a font with a standard family, which is what canWrite tests.
    const int face = family * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
    if (!m_standardFonts[face])
        m_standardFonts[face] = -1; // written at the end with the resources
    return face;
}

int TPdfWriter::imageObject(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    QByteArray rgb;
    rgb.reserve(image.width() * image.height() * 3);
    // Rows are copied one by one because QImage pads each to a multiple of four bytes and PDF
    // expects them packed: 5 pixels take 15 bytes out of a 16 byte row.
    for (int y = 0; y < image.height(); ++y)
        rgb.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 3);
    const int object = newObject();
    const QByteArray dict = "/Type /XObject /Subtype /Image /Width "
        + QByteArray::number(image.width()) + " /Height " + QByteArray::number(image.height())
        + " /ColorSpace /DeviceRGB /BitsPerComponent 8";
    const int level = m_level;
    // Images are deflated at any setting, with a negative level replaced by 6. writeStream reads
    // m_level, so it is changed for that one call and put back for addPage, which tests it.
    m_level = m_level < 0 ? 6 : m_level;
    writeStream(object, dict, rgb, true);
    m_level = level;
    m_images << object;
    // The index that names the image in "/Im", not its object number.
    return int(m_images.size()) - 1;
}

void TPdfWriter::content(const TReportPage &page, QByteArray &out)
{
    const double H = page.size.height();
    // A new state for each page, as a content stream starts with nothing set by the page before.
    GraphicsState gs;
    for (const TReportItem &item : page.items()) {
        switch (item.type) {
        case TReportItem::Text: {
            const QString &text = page.text(item);
            const FontDesc &fd = m_fonts.desc(item.font);
            // Encoded before anything is written, because the result decides between a text
            // operator and outlines.
            const bool encodable = pdfString(m_string, text);
            const bool clipped = item.clip >= 0;
            if (clipped) {
                // The clip is set inside a saved state, since PDF has no operator to widen it
                // again, and q may not stand in a text object. "W n" takes the rectangle as clip
                // without painting it.
                gs.endText(out);
                const QRectF r = page.clipRect(item);
                out += "q ";
                num(out, r.x());
                out += ' ';
                num(out, H - r.bottom());
                out += ' ';
                num(out, r.width());
                out += ' ';
                num(out, r.height());
                out += " re W n\n";
            }
            if (!encodable) {
                gs.endText(out);
                QFont f = m_fonts.qfont(item.font);
                // At 1000 pixels a path unit is a thousandth of the font size, so a 10 point font
                // scales by 0.01.
                f.setPixelSize(1000);
                QPainterPath path;
                path.addText(0, 0, f, text);
                gs.fillColor(out, fd.color);
                pathOps(out, path, item.x, item.y, fd.size / 1000.0, H);
                out += "f\n";
            } else {
                gs.beginText(out);
                const int face = fontResource(item.font, fd.bold, fd.italic);
                // Compared by face and size, so two document fonts that share both need no new Tf.
                if (gs.font != face || gs.fontSize != fd.size) {
                    out += "/F";
                    out += QByteArray::number(face);
                    out += ' ';
                    num(out, fd.size);
                    out += " Tf\n";
                    gs.font = face;
                    gs.fontSize = fd.size;
                }
                gs.fillColor(out, fd.color);
                const double x = item.x;
                const double y = H - item.y;
                // Td moves from the start of the previous line, not from the end of its text.
                // After a text at (50, 742), one at (50, 730) is written as "0 -12 Td".
                num(out, x - gs.lineX);
                out += ' ';
                num(out, y - gs.lineY);
                out += " Td ";
                // The line origin moves by the rounded step, as the reader applies it.
                gs.lineX += std::llround((x - gs.lineX) * 100.0) / 100.0;
                gs.lineY += std::llround((y - gs.lineY) * 100.0) / 100.0;
                out += m_string;
                out += " Tj\n";
            }
            if (clipped) {
                // Q must stand outside the text object and pairs with the q above. It brings back
                // the earlier font and colours, so what gs remembers no longer holds.
                gs.endText(out);
                out += "Q\n";
                gs.forget();
            }
            break;
        }
        case TReportItem::Fill:
            gs.endText(out);
            gs.fillColor(out, item.color);
            num(out, item.x);
            out += ' ';
            // PDF wants the lower left corner: a fill 20 high at y 100 on an 842 point page starts
            // at 722.
            num(out, H - item.y - item.h);
            out += ' ';
            num(out, item.w);
            out += ' ';
            num(out, item.h);
            out += " re f\n";
            break;
        case TReportItem::Line:
            gs.endText(out);
            // Stroke and fill colours are separate in PDF, so each has its own memory in the
            // state.
            gs.strokeColor(out, item.color);
            if (gs.lineWidth != item.lineWidth) {
                num(out, item.lineWidth);
                out += " w\n";
                gs.lineWidth = item.lineWidth;
            }
            num(out, item.x);
            out += ' ';
            num(out, H - item.y);
            out += " m ";
            num(out, item.x + item.w);
            out += ' ';
            num(out, H - item.y - item.h);
            out += " l S\n";
            break;
        case TReportItem::Picture: {
            gs.endText(out);
            // The image object goes to the file at once while this page's operators are still in
            // the buffer, so the two do not mix. A picture used by two items is written twice.
            const int image = imageObject(page.picture(item));
            out += "q ";
            num(out, item.w);
            out += " 0 0 ";
            num(out, item.h);
            out += ' ';
            num(out, item.x);
            out += ' ';
            num(out, H - item.y - item.h);
            // PDF draws an image in a unit square; the matrix stretches it to the item's width and
            // height and moves it to the lower left corner.
            out += " cm /Im" + QByteArray::number(image) + " Do Q\n";
            gs.forget();
            break;
        }
        }
    }
    // Closes a text object left open by the last item.
    gs.endText(out);
}

void TPdfWriter::addPage(const TReportPage &page)
{
    QByteArray data;
    data.reserve(64 * 1024);
    // Must run before newObject, because pictures write objects of their own and the stream's
    // recorded offset would then point at an image.
    content(page, data);
    const int stream = newObject();
    // Page contents are deflated only for a positive level; 0 and negative levels leave them
    // plain.
    writeStream(stream, QByteArray(), data, m_level > 0);
    const int object = newObject();
    QByteArray dict = QByteArray::number(object) + " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    num(dict, page.size.width());
    dict += ' ';
    num(dict, page.size.height());
    dict += "] /Resources 3 0 R /Contents " + QByteArray::number(stream) + " 0 R >>\nendobj\n";
    write(dict);
    // The order of these numbers is the order of the pages in the page tree.
    m_pages << object;
}

void TPdfWriter::finish()
{
    QByteArray fonts;
    for (int face = 0; face < 12; ++face) {
        if (!m_standardFonts[face])
            continue;
        // Faces marked by fontResource get their objects now, so a font used on many pages is
        // written once.
        const int object = newObject();
        m_standardFonts[face] = object;
        write(QByteArray::number(object) + " 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /"
            + kFaces[face] + " /Encoding /WinAnsiEncoding >>\nendobj\n");
        fonts += "/F" + QByteArray::number(face) + ' ' + QByteArray::number(object) + " 0 R ";
    }
    QByteArray images;
    for (int i = 0; i < m_images.size(); ++i)
        images += "/Im" + QByteArray::number(i) + ' ' + QByteArray::number(m_images[i]) + " 0 R ";
    // The resources can be written only now that the fonts and images are known; the offset goes
    // into the slot reserved for object 3.
    m_offsets[2] = m_offset;
    write("3 0 obj\n<< /ProcSet [/PDF /Text /ImageC] /Font << " + fonts + ">> /XObject << "
        + images + ">> >>\nendobj\n");
    m_offsets[1] = m_offset;
    QByteArray kids;
    for (int p : m_pages)
        kids += QByteArray::number(p) + " 0 R ";
    write("2 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count "
        + QByteArray::number(m_pages.size()) + " >>\nendobj\n");
    const int info = newObject();
    write(QByteArray::number(info) + " 0 obj\n<< /Producer (VRZT report engine) >>\nendobj\n");
    const qint64 xref = m_offset;
    // The count is one more than the objects, for the free entry 0 that heads the table.
    QByteArray table = "xref\n0 " + QByteArray::number(m_offsets.size() + 1)
        + "\n0000000000 65535 f \n";
    // Entries follow the object numbers and must be exactly 20 bytes: ten digits of offset, then
    // ten bytes including the blank before the newline.
    for (qint64 off : m_offsets)
        table += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    table += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1)
        + " /Root 1 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    write(table);
    // After a failed write the commit is not tried, and the destructor then discards the output.
    if (m_failed || !m_file.commit())
        throw FileError(QStringLiteral("Cannot write file %1: %2").arg(m_path, m_file.errorString()));
}
