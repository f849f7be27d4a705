#include "base/localzone.h"
#include "base/qtmessages.h"
#include "engine/local/opensession.h"
#include "exportui/vrxfer.h"
#include "modeler/fdatamodeler.h"
#include "modeler/modelerarguments.h"
#include "reportwizard/reportwizard.h"
#include "ui/qtprompt.h"

#include <QApplication>
#include <memory>
#include <new>

namespace {

// An exception no window caught ends only the event it came from, with its message shown,
// instead of the program without a word.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv, TPrompt &prompt)
        : QApplication(argc, argv)
        , m_prompt(prompt)
    { }

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const VrError &e) {
            m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        } catch (const std::bad_alloc &) {
            m_prompt.message(QStringLiteral("Out of memory"), QString(), TPrompt::Icon::Error);
        } catch (const std::exception &e) {
            m_prompt.message(QString::fromLocal8Bit(e.what()), QString(), TPrompt::Icon::Error);
        }
        return false;
    }

private:
    TPrompt &m_prompt;
};

} // namespace

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    keepQtMessagesFromUser();
    TQtPrompt prompt;
    Application app(argc, argv, prompt);
    QApplication::setApplicationName(QStringLiteral("vrzt"));

    const TModelerArguments args = parseModelerArguments(QApplication::arguments().mid(1));
    if (!args.error.isEmpty()) {
        prompt.message(args.error, QString(), TPrompt::Icon::Error);
        return 2;
    }

    std::unique_ptr<TEngineSession> engine;
    try {
        engine = openEngineSession(args.catalog, prompt);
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
