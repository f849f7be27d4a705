#include "base/localzone.h"
#include "base/qtmessages.h"
#include "engine/local/opensession.h"
#include "exportui/vrxfer.h"
#include "modeler/fdatamodeler.h"
#include "modeler/modelerarguments.h"
#include "reportwizard/reportwizard.h"
#include "ui/guiapplication.h"
#include "ui/qtprompt.h"

#include <memory>

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    keepQtMessagesFromUser();
    TQtPrompt prompt;
    TGuiApplication app(argc, argv, prompt);
    QApplication::setApplicationName(QStringLiteral("vrzt"));

    const TModelerArguments args = parseModelerArguments(QApplication::arguments().mid(1));
    if (!args.error.isEmpty()) {
        prompt.message(args.error, QString(), TPrompt::Icon::Error);
        return 2;
    }

    std::unique_ptr<TEngineSession> engine;
    try {
        engine = openEngineSession(windowProgramCatalog(args.catalog), prompt);
    } catch (const EngineError &e) {
        // The window still opens: models are shown as stored, without their databases.
        prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    }

    TModelerEnvironment env;
    env.prompt = &prompt;
    env.engine = engine.get();
    env.wizards.exportData = exportWizardFor(prompt, engine.get());
    env.wizards.reportData = reportWizardRunner(prompt);
    if (engine)
        env.shippedProfile = [&engine](const QString &alias) {
            return engine->shippedProfile(alias);
        };
    // Full mode opens the file as the window's creation does; another mode first, so that a
    // model is taken as stored there, as in a run of the component.
    if (args.mode == ztmm_full)
        env.arguments = args.files;

    auto *window = new TFDataModeler(env);
    prompt.setParent(window);
    if (args.mode != ztmm_full) {
        window->setMainMode(args.mode);
        window->openArguments(args.files);
    }
    window->setModalRun(false);
    window->show();
    const int rc = app.exec();
    return rc;
}
