/*
 * Shared steps around an export: sourceOf and confirmReplace can stop it before anything is
 * written, and partialNote words the note for one that ended early.
 */
#include "exportchecks.h"

#include "base/prompt.h"

#include <QDir>
#include <QFileInfo>

TDataset &sourceOf(const ExportJob &job)
{
    if (!job.source || !job.source->isActive())
        throw ExportError(
            QStringLiteral("Dataset must be active and have at least 1 record to process !"));
    return *job.source;
}

bool confirmReplace(TPrompt &prompt, const QString &path, const QString &what)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString text = QStringLiteral("Destination %1 exists, it will be REPLACED !\n\rErase "
                                        "destination %1 ?")
                             .arg(what);
    // Any answer other than Yes counts as a refusal, so the existing file is kept.
    return prompt.ask(text, QStringLiteral("Warning !"),
               TPrompt::Buttons(TPrompt::Yes) | TPrompt::No, TPrompt::No, TPrompt::Icon::Warning)
        == TPrompt::Yes;
}

QString partialNote(const QString &kept, const QString &path, bool existed)
{
    const QString shown = QDir::toNativeSeparators(path);
    // The leading space joins this to the sentence before it: nothing kept, out.ods and existed
    // true give "Nothing was kept. out.ods was left as it was."
    const QString rest = existed ? QStringLiteral(" %1 was left as it was.").arg(shown)
                                 : QStringLiteral(" %1 was not written.").arg(shown);
    if (kept.isEmpty())
        return QStringLiteral("Nothing was kept.") + rest;
    return QStringLiteral("The records written so far are in %1.")
               .arg(QDir::toNativeSeparators(kept))
        + rest;
}
