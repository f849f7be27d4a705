#pragma once

#include <QString>
#include <QStringList>

class TVRReportDefinition;

// The report definition as sectioned key=value lines: the report file (.VRR), the component's
// LastReport and PreloadedReportTStrings. Failures raise VrError with the text the window
// shows.
namespace VrrFile {

QString productInfo(); // "VRREPORT SAVE FILE ** DO NOT MODIFY THIS FILE !"

// The definition's lines, from its live state (the dataset's fields, the columns, the page).
QStringList write(const TVRReportDefinition &def);

// Reads lines without the header check. The field count and every field name are checked
// against the dataset first: a definition made for another dataset changes nothing. Then
// the definition is reset on its dataset and read; a missing or malformed number ends the
// reading there, keeping what was read.
void read(const QStringList &lines, TVRReportDefinition &def);

// A file whose PRODUCTINFO is not the marker is refused and the definition untouched.
void load(const QString &path, TVRReportDefinition &def);
// Written whole, replacing the file only once complete (Windows-1252, CR LF).
void save(const QString &path, const TVRReportDefinition &def);

} // namespace VrrFile
