/*
 * Stores the input in a temporary file, then aborts if either reader leaves a checked option
 * empty; a profile refused with VrError ends the run normally.
 */
#include "fuzzinput.h"
#include "querymodel/settings.h"

#include <QDir>
#include <QFile>

// The same bytes read as a settings file and as a database profile.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = QDir::tempPath();
    // The process id keeps parallel fuzzing processes from overwriting each other's file.
    static const QString path = dir + QStringLiteral("/vrzt-fuzz-%1.ini").arg(getpid());
    {
        // Leaving this scope closes the file, which flushes its buffered bytes before the readers
        // open the path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TSettingsFile settings(ProfileFolders { dir, QString(), true });
    settings.setFileName(path);
    TModelerSettings s;
    settings.ReadSettings(s);
    if (s.Options.SQLFunctions.isEmpty() || s.Options.AsOperator.isEmpty())
        std::abort();
    TSQLOptions options;
    try {
        settings.ReadProfile(path, options);
    } catch (const VrError &) {
        return 0; // another version: refused, nothing read
    }
    if (options.AsOperator.isEmpty())
        std::abort();
    return 0;
}
