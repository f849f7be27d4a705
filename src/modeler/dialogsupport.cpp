#include "dialogsupport.h"

#include "support/langserver.h"

#include <QFont>
#include <QListWidget>

TVRLangServer *registerLanguage(QWidget *dialog)
{
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (!w->objectName().isEmpty())
            w->setProperty("tag", 1);
    }
    auto *server = new TVRLangServer(dialog);
    server->setObjectName(QStringLiteral("VRLangServer1"));
    server->setCaptions(TVRLangServer::collectCaptions(dialog));
    server->setHints(TVRLangServer::collectHints(dialog));
    return server;
}

QString selectedText(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void preferMetricCompatibleFonts()
{
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(done);
}
