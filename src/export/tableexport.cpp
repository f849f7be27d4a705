/*
 * Turns the chosen fields and table destination into a copy request for the database engine and
 * runs that copy with progress, abort and end message. exportTable first has the request built and
 * checked, then asks the engine about the target, and starts the frame and the copy only after the
 * user has agreed to replace an existing table. The outcome reaches the caller as a result, except
 * for a failure, which is shown through the frame and then raised again.
 */
#include "tableexport.h"

#include "exportchecks.h"

#include "base/dbinterface.h"
#include "base/prompt.h"
#include "engine/enginedataset.h"

namespace {
using ExportRules::Destination;

TCopyRequest::Kind kindOf(Destination type)
{
    switch (type) {
    case Destination::DBase:
        return TCopyRequest::Kind::DBase;
    case Destination::Paradox:
        return TCopyRequest::Kind::Paradox;
    default:
        return TCopyRequest::Kind::Default;
    }
}

// A copy into the database the dataset itself reads. The database replaces a table only while
// no other statement of its connection is open, so such a copy reads the dataset itself (and
// leaves it at its end) instead of a cursor of its own beside the dataset's.
bool readsDestinationDatabase(const TDataset &source, const TCopyRequest &request)
{
    // A dataset of another class gives a null pointer and so false; aliases are compared without
    // regard to case.
    const auto *engineData = dynamic_cast<const TEngineDataset *>(&source);
    return engineData && request.kind == TCopyRequest::Kind::Default
        && engineData->aliasName().compare(request.database, Qt::CaseInsensitive) == 0;
}

const QString kNothingKept = QStringLiteral("Nothing was kept: the destination table is as it was.");
} // namespace

TCopyRequest tableCopyRequest(
    TDatabaseEngine &engine, const ExportJob &job, const TableDestination &d)
{
    sourceOf(job);
    TCopyRequest request;
    request.kind = kindOf(d.type);
    if (d.type == Destination::SqlDatabase) {
        request.database = d.alias;
        request.tableName = d.table;
        if (request.database.isEmpty())
            throw ExportError(QStringLiteral("You must select an Alias !"));
        if (request.tableName.isEmpty())
            throw ExportError(QStringLiteral("Table name is undefined !"));
        if (engine.isLocalAlias(request.database))
            throw ExportError(QStringLiteral("Selected Alias is Local, not SQL based !"));
    } else if (d.type == Destination::DBase || d.type == Destination::Paradox) {
        // A file name wins over the alias: the database then stays empty, and neither alias nor
        // table is checked.
        if (!d.physicalName.isEmpty()) {
            request.tableName = d.physicalName;
        } else {
            request.database = d.alias;
            request.tableName = d.table;
            if (request.tableName.isEmpty())
                throw ExportError(QStringLiteral("Table name is undefined !"));
            if (request.database.isEmpty() || !engine.isLocalAlias(request.database))
                throw ExportError(
                    QStringLiteral("Selected destination Alias is not a LOCAL database !"));
        }
    } else {
        throw ExportError(QStringLiteral("%1 is not a table destination !")
                              .arg(ExportRules::destinationCaption(d.type)));
    }
    // Text that is not a number, an empty level included, gives 0, as for the kinds other than
    // Paradox.
    request.level = d.type == Destination::Paradox ? d.level.trimmed().toInt() : 0;
    request.mapping = ExportRules::mappingLines(d.type, job.fields);
    // An empty count box means no limit, held as 0, and spares the record count.
    request.recordLimit = job.countBox.isEmpty()
        ? 0
        : ExportRules::tableCopyLimit(job.countBox, job.source->recordCount());
    return request;
}

ExportResult exportTable(ExportFrame &frame, TDatabaseEngine &engine, const ExportJob &job,
    const TableDestination &destination)
{
    if (job.fields.isEmpty())
        throw ExportError(QStringLiteral("No field selected to export !"));
    const TCopyRequest request = tableCopyRequest(engine, job, destination);
    // Probed with the destination's kind: a Paradox table is no dBase table of the same name.
    const TCopyTarget target = engine.copyTarget(request);
    // No is the default button, and an answer other than Yes returns a default result before the
    // frame has started or the engine has copied anything.
    if (target.exists
        && frame.prompt().ask(QStringLiteral("Destination table exists, REPLACE IT ?"),
               QStringLiteral("Warning !"), TPrompt::Buttons(TPrompt::Yes) | TPrompt::No,
               TPrompt::No, TPrompt::Icon::Warning)
            != TPrompt::Yes)
        return {};

    TDataset &source = *job.source;
    ExportResult result;
    result.file = target.name;
    // A limit above the table's size is cut to it: 100 asked of 35 records gives a total of 35.
    // Without a limit the records are counted only when the job asks for it, and -1 stands for an
    // unknown total.
    if (job.countFirst || request.recordLimit > 0) {
        const qint64 count = source.recordCount();
        result.total = request.recordLimit > 0 ? qMin(request.recordLimit, count) : count;
    } else {
        result.total = -1;
    }
    frame.start(result.total);
    try {
        // The pass lives inside the try block, so it has been destroyed by the time a handler or
        // the end message runs.
        ExportPass pass(source,
            !job.sharedSource                          ? ExportPass::Mode::AsItStands
                : readsDestinationDatabase(source, request) ? ExportPass::Mode::FromFirst
                                                            : ExportPass::Mode::OwnCursor);
        result.written = engine.copyTable(pass.data(), request,
            [&frame](qint16 percent, const QString &message) {
                return frame.engineProgress(percent, message);
            });
        result.outcome = ExportResult::Outcome::Complete;
    } catch (const EngineAborted &) {
        result.outcome = ExportResult::Outcome::Aborted;
        // The frame's current record may be negative while it is not known, hence the floor of 0.
        result.written = qMax<qint64>(0, frame.stats().current);
        result.notes << kNothingKept;
    } catch (const VrError &) {
        result.written = qMax<qint64>(0, frame.stats().current);
        result.notes << kNothingKept;
        // The end message comes before the error leaves, since the caller then gets no result to
        // show.
        frame.end(result, true);
        throw;
    }
    frame.end(result);
    return result;
}
