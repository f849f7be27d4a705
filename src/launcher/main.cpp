// vrzt-demo: the demonstration launcher.
#include "base/qtmessages.h"
#include "demofolders.h"
#include "demoprogram.h"
#include "engine/local/opensession.h"
#include "exportui/vrxfer.h"
#include "fmain.h"
#include "modeler/dialogsupport.h"
#include "reportwizard/reportwizard.h"
#include "ui/guiapplication.h"
#include "ui/qtprompt.h"

#include <QDir>
#include <QStandardPaths>
#include <memory>

// Sets up the program in order of dependence: prompt, application, data folder, environment,
// engine, windows. Without a data folder it ends with exit code 1, while a missing storage folder
// or a failed engine is reported and the start goes on. Locals are destroyed in reverse order, so
// the program goes before the engine session it uses.
int main(int argc, char *argv[])
{
    keepQtMessagesFromUser();
    TQtPrompt prompt;
    TGuiApplication app(argc, argv, prompt);
    QApplication::setApplicationName(QStringLiteral("vrzt"));
    QApplication::setApplicationDisplayName(TDemoProgram::kTitle);
    preferMetricCompatibleFonts();

    const QString data = TEngineSession::demoFolder();
    if (data.isEmpty()) {
        prompt.message(QStringLiteral("The demonstration's files are missing: none of %1 holds "
                                      "aliases.ini")
                           .arg(TEngineSession::demoFolders().join(QStringLiteral(", "))),
            QString(), TPrompt::Icon::Error);
        return 1;
    }
    // The demonstrations name their sample files without a folder.
    QDir::setCurrent(data);

    TDemoEnvironment env;
    env.modeler.prompt = &prompt;
    env.modeler.programDir = data;
    env.programDir = data;
    QString storageError;
    env.storageDir = DemoFolders::storageFolder(
        data, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), &storageError);
    if (env.storageDir.isEmpty())
        prompt.message(storageError, QString(), TPrompt::Icon::Error);

    std::unique_ptr<TEngineSession> engine;
    try {
        engine = openEngineSession(QDir(data).filePath(QStringLiteral("aliases.ini")), prompt);
    } catch (const EngineError &e) {
        prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    }
    // This pointer is null when opening failed, and the export wizard below receives the same
    // null.
    env.modeler.engine = engine.get();
    // The result windows of every demonstration offer both wizards.
    env.modeler.wizards.exportData = exportWizardFor(prompt, engine.get());
    env.modeler.wizards.reportData = reportWizardRunner(prompt);
    // The lambda refers to the local variable engine, so it may be called only while main is
    // running; without an engine it is not installed.
    if (engine)
        env.modeler.shippedProfile
            = [&engine](const QString &alias) { return engine->shippedProfile(alias); };

    TDemoProgram program(env);
    // The prompt is needed before any window exists, so it gets its parent only now.
    prompt.setParent(&program.main());
    program.main().show();
    return app.exec();
}
