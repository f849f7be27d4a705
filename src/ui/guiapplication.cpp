/*
 * Wraps Qt's event delivery so that an exception leaving a handler becomes an error message on the
 * prompt.
 */
#include "guiapplication.h"

#include "base/error.h"

#include <new>

TGuiApplication::TGuiApplication(int &argc, char **argv, TPrompt &prompt)
    : QApplication(argc, argv)
    , m_prompt(prompt)
{ }

bool TGuiApplication::notify(QObject *receiver, QEvent *event)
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
    // Reached after a caught exception: the event counts as not handled. Types outside the three
    // clauses still propagate.
    return false;
}
