/*
 * Holds the table of named sheets and looks them up by number or by name with a plain search.
 * Names compare without regard to case. "Custom" has a number but no row, so the functions that
 * deal in names treat it apart from the table.
 */
#include "papersizes.h"

#include <algorithm>

namespace PaperSizes {

const QList<Paper> &table()
{
    // The sheets' real sizes: Executive is 7 1/4 x 10 1/2 in whatever its listed name says, the
    // second #12 envelope is the #14, and the C, D and E sheets are ANSI's.
    static const QList<Paper> kTable = {
        { 1, "Letter 8 1/2 x 11 in", 215.9, 279.4 },
        { 2, "Letter Small 8 1/2 x 11 in", 215.9, 279.4 },
        { 3, "Tabloid 11 x 17 in", 279.4, 431.8 },
        { 4, "Ledger 17 x 11 in", 431.8, 279.4 },
        { 5, "Legal 8 1/2 x 14 in", 215.9, 355.6 },
        { 6, "Statement 5 1/2 x 8 1/2 in", 139.7, 215.9 },
        { 7, "Executive7 1/2 x 10 in", 184.15, 266.7 },
        { 8, "A3 297 x 420 mm", 297.0, 420.0 },
        { 9, "A4 210 x 297 mm", 210.0, 297.0 },
        { 10, "A4 Small 210 x 297 mm", 210.0, 297.0 },
        { 11, "A5 148 x 210 mm", 148.0, 210.0 },
        { 12, "B4 250 x 354 mm", 250.0, 354.0 },
        { 13, "B5 182 x 257 mm", 182.0, 257.0 },
        { 14, "Folio 8 1/2 x 13 in", 215.9, 330.2 },
        { 15, "Quarto 215 x 275 mm", 215.0, 275.0 },
        { 16, "10x14 in", 254.0, 355.6 },
        { 17, "11x17 in", 279.4, 431.8 },
        { 18, "Note 8 1/2 x 11 in", 215.9, 279.0 },
        { 19, "Envelope #9 3 7/8 x 8 7/8", 98.43, 225.4 },
        { 20, "Envelope #10 4 1/8 x 9 1/2", 104.8, 241.3 },
        { 21, "Envelope #11 4 1/2 x 10 3/8", 114.3, 263.5 },
        { 22, "Envelope #12 4 \xbe x 11", 120.65, 279.4 },
        { 23, "Envelope #14 5 x 11 1/2", 127.0, 292.1 },
        { 24, "C size sheet", 431.8, 558.8 },
        { 25, "D size sheet", 558.8, 863.6 },
        { 26, "E size sheet", 863.6, 1117.6 },
    };
    // Built at the first call and kept until the program ends, so the references paper() hands out
    // stay valid.
    return kTable;
}

namespace {
    QString text(const Paper &p)
    {
        // Plain construction from a char pointer would read the bytes as UTF-8, where the table's
        // single 0xBE is no valid character.
        return QString::fromLatin1(p.name); // the table's only non-ASCII letter is Latin-1 too
    }
} // namespace

QString customName()
{
    return QStringLiteral("Custom");
}

QStringList sortedNames()
{
    QStringList names;
    for (const Paper &p : table())
        names << text(p);
    // Added before the sort, so it takes its place by the alphabet, between "C size sheet" and "D
    // size sheet".
    names << customName();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QString nameOf(int number)
{
    if (number == kCustom)
        return customName();
    for (const Paper &p : table()) {
        if (p.number == number)
            return text(p);
    }
    return QString();
}

int numberOf(const QString &name)
{
    if (name.compare(customName(), Qt::CaseInsensitive) == 0)
        return kCustom;
    // A4 is the answer if nothing matches, and the loop runs to the end so that a later match
    // replaces an earlier one. A caller that must tell an unknown name from A4 has to ask isListed
    // first, as selectPaperSize does.
    int number = kA4;
    for (const Paper &p : table()) {
        if (name.compare(text(p), Qt::CaseInsensitive) == 0)
            number = p.number;
    }
    return number;
}

bool isListed(const QString &name)
{
    if (name.compare(customName(), Qt::CaseInsensitive) == 0)
        return true;
    return std::any_of(table().begin(), table().end(),
        [&](const Paper &p) { return name.compare(text(p), Qt::CaseInsensitive) == 0; });
}

const Paper &paper(int number)
{
    for (const Paper &p : table()) {
        if (p.number == number)
            return p;
    }
    // The fallback goes by position: A4 must stay the ninth row, at index 8. Custom ends up here
    // because it has no row.
    return table().at(kA4 - 1);
}

} // namespace PaperSizes
