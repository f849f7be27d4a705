#include "windowsupport.h"

#include "support/langserver.h"

#include <QWidget>

TVRLangServer *registerLanguage(QWidget *window)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->objectName().isEmpty())
            w->setProperty("tag", 1);
    }
    auto *server = new TVRLangServer(window);
    server->setObjectName(QStringLiteral("VRLangServer1"));
    server->setCaptions(TVRLangServer::collectCaptions(window));
    server->setHints(TVRLangServer::collectHints(window));
    return server;
}
