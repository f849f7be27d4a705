#include "engine/session.h"
#include "modeler/fdatamodeler.h"
#include "ui/qtprompt.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vrzt"));
    TQtPrompt prompt;

    std::unique_ptr<TEngineSession> engine;
    try {
        engine = std::make_unique<TEngineSession>(TEngineSession::defaultCatalogPath(), prompt);
    } catch (const EngineError &e) {
        // The window still opens: models are shown as stored, without their databases.
        prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    }

    TModelerEnvironment env;
    env.prompt = &prompt;
    env.engine = engine.get();
    env.arguments = QApplication::arguments().mid(1);

    auto *window = new TFDataModeler(env);
    prompt.setParent(window);
    window->setModalRun(false);
    window->show();
    const int rc = app.exec();
    return rc;
}
