/*
 * Installs a message handler for the whole process that drops all but fatal Qt messages, unless
 * QT_LOGGING_RULES is set.
 */
#include "qtmessages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace {

void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

void keepQtMessagesFromUser()
{
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        qInstallMessageHandler(quietHandler);
}
