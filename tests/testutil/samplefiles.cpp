/*
 * Stores freshly built lines as a sample file or compares them with the stored one, as the
 * environment decides.
 */
#include "samplefiles.h"

#include "base/textlist.h"

#include <QTest>

bool SampleFiles::writing()
{
    return qEnvironmentVariableIntValue("VRZT_WRITE_SAMPLES") == 1;
}

void SampleFiles::compareOrWrite(
    const QString &path, const QStringList &lines, qsizetype varyingLine)
{
    if (writing()) {
        TextList(lines).saveToFile(path);
        return;
    }
    QStringList stored = TextList::loadFromFile(path).lines();
    QStringList written = lines;
    // With the index outside either list nothing is levelled, and the comparison shows the
    // difference.
    if (varyingLine >= 0 && varyingLine < stored.size() && varyingLine < written.size())
        stored[varyingLine] = written[varyingLine];
    QCOMPARE(stored, written);
}
