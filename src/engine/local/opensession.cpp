#include "opensession.h"

#include "localconnection.h"

#include <QFileInfo>

std::unique_ptr<TEngineSession> openEngineSession(const QString &catalogPath, TPrompt &prompt)
{
    const QString catalog
        = catalogPath.isEmpty() ? TEngineSession::defaultCatalogPath() : catalogPath;
    // On the heap: the local tables keep a reference to the session they are installed in.
    auto session = std::make_unique<TEngineSession>(catalog, prompt);
    installLocalTables(*session);
    return session;
}

QString windowProgramCatalog(const QString &named)
{
    if (!named.isEmpty())
        return named;
    const QString user = TEngineSession::defaultCatalogPath();
    if (QFileInfo::exists(user))
        return user;
    const QString demo = TEngineSession::demoFolder();
    return demo.isEmpty() ? QString() : demo + QStringLiteral("/aliases.ini");
}
