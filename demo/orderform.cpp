// vrzt-orderform: writes the order form the launcher's "Order Form" button opens, ORDERFRM.DOC,
// as a Rich Text document (word processors open it whatever its extension says).
//   vrzt-orderform --out DIR
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

namespace {

// Text as RTF writes it: control characters escaped, letters beyond ASCII as \'hh of
// Windows-1252 (the document's code page) or as \uN? where that page lacks them.
QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // These three characters are RTF syntax; unescaped, a brace would open or close a group
        // and a backslash would start a control word.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u < 0x80) {
            out += char(u);
        } else if (u < 0x100) {
            // An e with an acute accent, U+00E9, is written \'e9.
            out += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

// The format is a run of RTF control words. The enclosing group confines them, so bold or colour
// ends with the paragraph and needs no switching off.
QByteArray paragraph(const QString &text, const QByteArray &format = "\\fs22")
{
    // The space ends the last control word. Without it a text starting with a digit would run into
    // it: \fs22 followed by 1 would read as size 221.
    return "{\\pard\\sa120" + format + ' ' + rtfText(text) + "\\par}\n";
}

// A table row of cells of the given right edges (twips).
QByteArray row(const QStringList &cells, const QList<int> &edges, bool bold = false)
{
    QByteArray out = "\\trowd\\trgaph80";
    // The row's cell definitions must come before its contents. Border words apply to the next
    // \cellx alone, hence the repetition for each edge. Cells and edges are matched by position,
    // so both lists need the same length.
    for (int edge : edges)
        out += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx"
            + QByteArray::number(edge);
    out += '\n';
    // No group encloses a cell, so bold has to be switched off by hand before \cell or it would
    // carry on into the following text.
    for (const QString &cell : cells)
        out += "\\pard\\intbl\\fs20" + QByteArray(bold ? "\\b " : " ") + rtfText(cell)
            + (bold ? "\\b0" : "") + "\\cell\n";
    return out + "\\row\n";
}

QByteArray document()
{
    // The brace opened here encloses the whole document and is closed by the return statement. The
    // colour table's leading semicolon leaves entry 0 as the automatic colour, which makes \cf1
    // the dark blue and \cf2 the red.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
                     "{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                     "{\\colortbl;\\red0\\green0\\blue128;\\red255\\green0\\blue0;}\n"
                     "{\\info{\\title VRZT V2 Order Form}}\n"
                     "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n";
    rtf += paragraph(QStringLiteral("VRZT V2 \u2014 Order Form"), "\\qc\\b\\fs36\\cf1");
    rtf += paragraph(QStringLiteral("The visual SQL query builder with its report and export "
                                    "wizards, full source offered"),
        "\\qc\\i\\fs22");
    rtf += paragraph(QStringLiteral("Price list"), "\\b\\fs26\\cf2");
    // The last edge equals the text width: 11906 of paper less two margins of 1134 gives 9638
    // twips. A change of paper or margins has to be carried over to both edge lists.
    const QList<int> prices { 5200, 7400, 9638 };
    rtf += row({ QStringLiteral("Licence"), QStringLiteral("Developers"), QStringLiteral("Price") },
        prices, true);
    rtf += row({ QStringLiteral("VRZT V2, components and demonstration"), QStringLiteral("1"),
                   QStringLiteral("ask VRH") },
        prices);
    rtf += row({ QStringLiteral("VRZT V2 with full source"), QStringLiteral("1"),
                   QStringLiteral("ask VRH") },
        prices);
    rtf += row(
        { QStringLiteral("Site licence"), QStringLiteral("unlimited"), QStringLiteral("ask VRH") },
        prices);
    // \pard clears the in-table property, so this empty paragraph ends the table.
    rtf += "\\pard\\par\n";
    rtf += paragraph(QStringLiteral("Please contact VRH to get last price list."), "\\b\\fs22");
    rtf += paragraph(QStringLiteral("Your details"), "\\b\\fs26\\cf2");
    const QList<int> details { 3200, 9638 };
    for (const char *field : { "Name", "Company", "Address", "Town and post code", "Country",
             "E-mail", "Licence and number of developers", "Date and signature" })
        rtf += row({ QLatin1String(field), QString() }, details);
    rtf += "\\pard\\par\n";
    rtf += paragraph(QStringLiteral("Send the completed form to VRH; you will receive your "
                                    "licence and the full source by return."),
        "\\fs20");
    return rtf + "}\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--out"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fputs("usage: vrzt-orderform --out DIR\n", stderr);
        return 2;
    }
    const QString dir = args.at(at + 1);
    QDir().mkpath(dir);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed run
    // leaves an earlier form intact. A folder that could not be made shows up as a failed open.
    QSaveFile file(QDir(dir).filePath(QStringLiteral("ORDERFRM.DOC")));
    if (!file.open(QIODevice::WriteOnly) || file.write(document()) < 0 || !file.commit()) {
        std::fprintf(
            stderr, "%s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
