/*
 * Parses the input's lines as a model, checks its consistency even after a ModelError, then scans
 * the same lines for tables and comment.
 */
#include "fuzzinput.h"
#include "querymodel/modelfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = fuzzLines(data, size);
    FileFixture f;
    try {
        ReadModel(f.model, lines);
    } catch (const ModelError &) { }
    requireConsistent(f.model);
    QStringList out;
    QString date;
    GetModelTables(lines, out);
    GetModelComment(lines, out, date);
    return 0;
}
