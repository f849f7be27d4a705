/*
 * Names the zone in TZ unless the environment already does.
 */
#include "localzone.h"

#include <QByteArray>
#include <QtGlobal>

void pinLocalTimeZone()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}
