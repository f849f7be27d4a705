#include "base/qtmessages.h"
#include "engine/local/opensession.h"
#include "modeler/fdatamodeler.h"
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

// --aliases FILE: the catalogue to use instead of the user's, taken out of the arguments the
// window sees. Empty when not given.
QString takeCatalogArgument(QStringList &arguments, TPrompt &prompt)
{
    QString catalog;
    for (qsizetype i = 0; i < arguments.size();) {
        if (arguments.at(i) != QLatin1String("--aliases")) {
            ++i;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            prompt.message(QStringLiteral("--aliases needs the file of an alias catalogue"),
                QString(), TPrompt::Icon::Error);
            arguments.removeAt(i);
            continue;
        }
        catalog = arguments.at(i + 1);
        arguments.remove(i, 2);
    }
    return catalog;
}

} // namespace

int main(int argc, char *argv[])
{
    keepQtMessagesFromUser();
    TQtPrompt prompt;
    Application app(argc, argv, prompt);
    QApplication::setApplicationName(QStringLiteral("vrzt"));

    QStringList arguments = QApplication::arguments().mid(1);
    const QString catalog = takeCatalogArgument(arguments, prompt);

    std::unique_ptr<TEngineSession> engine;
    try {
        engine = openEngineSession(catalog, prompt);
    } catch (const EngineError &e) {
        // The window still opens: models are shown as stored, without their databases.
        prompt.message(e.message(), QString(), TPrompt::Icon::Error);
    }

    TModelerEnvironment env;
    env.prompt = &prompt;
    env.engine = engine.get();
    env.arguments = arguments;

    auto *window = new TFDataModeler(env);
    prompt.setParent(window);
    window->setModalRun(false);
    window->show();
    const int rc = app.exec();
    return rc;
}
