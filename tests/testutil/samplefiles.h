#pragma once

#include <QString>
#include <QStringList>

// The committed sample files are written by the suite's own writers: a test rebuilds each one
// and holds the file to what the writers give. With VRZT_WRITE_SAMPLES=1 in the environment it
// writes the files instead.
namespace SampleFiles {

bool writing();

// Compares the file with the lines (or writes them). A line that varies from run to run, such
// as a date of writing, is left out of the comparison by its index.
void compareOrWrite(const QString &path, const QStringList &lines, qsizetype varyingLine = -1);

} // namespace SampleFiles
