/*
 * Reads [Firebird] ServerType from anydac.ini; any value but "embedded", a missing key included,
 * means connections close at exit.
 */
#include "app/shutdownrules.h"

#include "core/inifile.h"

bool ClosesConnectionsAtExit(const QString& anyDacIniPath)
{
    const QString serverType = IniReadString(anyDacIniPath, QStringLiteral("Firebird"),
                                             QStringLiteral("ServerType"), QString());
    return serverType.trimmed().toLower() != QLatin1String("embedded");
}
