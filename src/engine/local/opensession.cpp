#include "opensession.h"

#include "localconnection.h"

std::unique_ptr<TEngineSession> openEngineSession(const QString &catalogPath, TPrompt &prompt)
{
    const QString catalog
        = catalogPath.isEmpty() ? TEngineSession::defaultCatalogPath() : catalogPath;
    // On the heap: the local tables keep a reference to the session they are installed in.
    auto session = std::make_unique<TEngineSession>(catalog, prompt);
    installLocalTables(*session);
    return session;
}
