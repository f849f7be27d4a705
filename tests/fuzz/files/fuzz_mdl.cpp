/*
 * Imports the input through a temporary file and aborts if the resulting model is inconsistent.
 */
#include "fuzzinput.h"
#include "querymodel/mdlimport.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path
        = QDir::tempPath() + QStringLiteral("/vrzt-fuzz-%1.mdl").arg(getpid());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    FileFixture f;
    // Nothing is caught here, so an exception escaping the import ends the run as a crash.
    ImportV1Model(f.model, path);
    requireConsistent(f.model);
    return 0;
}
