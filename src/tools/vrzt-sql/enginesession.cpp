#include "enginesession.h"

#include "commands.h"

#include "engine/local/localconnection.h"

std::unique_ptr<TEngineSession> openEngineSession(CommandContext &ctx)
{
    const QString catalog
        = ctx.aliasesFile.isEmpty() ? TEngineSession::defaultCatalogPath() : ctx.aliasesFile;
    // On the heap: the local tables keep a reference to the session they are installed in.
    auto session = std::make_unique<TEngineSession>(catalog, ctx.prompt);
    installLocalTables(*session);
    return session;
}
