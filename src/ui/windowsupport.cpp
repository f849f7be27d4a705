/*
 * Connects windows with the language server and lets a tab page carry its own title.
 * registerLanguage() tags the named widgets before it collects the texts, while both title
 * accessors find their tab through notebook().
 */
#include "windowsupport.h"

#include "support/langserver.h"

#include <QTabWidget>

TVRLangServer *registerLanguage(QWidget *window)
{
    // The window must not be null; its descendants at any depth are visited.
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

QTabWidget *TTabSheet::notebook(int &index) const
{
    // The page sits in the notebook's stack, not in the notebook itself.
    for (QWidget *p = parentWidget(); p; p = p->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
            index = tabs->indexOf(const_cast<TTabSheet *>(this));
            // A tab widget that does not hold this page itself gives -1, and the climb continues.
            if (index >= 0)
                return tabs;
        }
    }
    return nullptr;
}

QString TTabSheet::text() const
{
    int index = -1;
    const QTabWidget *tabs = notebook(index);
    return tabs ? tabs->tabText(index) : QString();
}

void TTabSheet::setText(const QString &text)
{
    int index = -1;
    if (QTabWidget *tabs = notebook(index))
        tabs->setTabText(index, text);
}
