#include "fuzzinput.h"
#include "querymodel/modelfile.h"
#include "querymodel/queryfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = fuzzLines(data, size);
    FileFixture f;
    f.buildRichModel();
    try {
        // The model check's questions and dialogs take their defaults (No, cancel).
        ReadQuery(f.model, lines, size % 2 == 0);
    } catch (const ModelError &) { }
    requireConsistent(f.model);
    QStringList comment;
    QString date;
    GetQueryComment(lines, comment, date);
    return 0;
}
