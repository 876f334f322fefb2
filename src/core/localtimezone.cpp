#include "core/localtimezone.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

void ReadLocalTimeZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // Qt reads ":/etc/localtime" as the system's own zone, as the C library does.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}
