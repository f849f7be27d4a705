#pragma once

#include <QString>
#include <QStringList>

// The report engine's paper sizes: 26 named sheets with their numbers and dimensions, and
// "Custom" (number 27) for a page whose width and length are given.
namespace PaperSizes {

struct Paper
{
    int number;
    const char *name; // as listed and as stored in report files (Windows-1252 text)
    double width; // millimetres, portrait
    double length;
};

constexpr int kCustom = 27;
constexpr int kA4 = 9;

const QList<Paper> &table();
// The 26 names and "Custom", sorted, as the paper size list shows them.
QStringList sortedNames();
QString customName();
QString nameOf(int number); // "Custom" for 27; empty for a number not in the table
// The last number bearing the name (without regard to case); "Custom" gives 27; any other
// name gives A4's 9.
int numberOf(const QString &name);
// Whether the name is one of the list's (the 26 and "Custom").
bool isListed(const QString &name);
// The table's dimensions; A4's for a number without them (Custom included).
const Paper &paper(int number);

} // namespace PaperSizes
