/*
 * Passes the logged-in user to a started tool through three environment variables. WithToolUser
 * sets them on the environment given to the process. ToolUserFromEnvironment, running inside the
 * tool, reads them back from its own system environment.
 */
#include "core/tooluser.h"

#include "core/appglobals.h"

namespace {

const QString IdKey = QStringLiteral("QUELVO_USUARIO_ID");
const QString NameKey = QStringLiteral("QUELVO_USUARIO_NOME");
const QString ProfileKey = QStringLiteral("QUELVO_USUARIO_PERFIL");

} // namespace

QProcessEnvironment WithToolUser(QProcessEnvironment environment)
{
    // Values inherited from the caller are removed first, so with no logged-in user the tool sees
    // none of them.
    for (const QString& key : {IdKey, NameKey, ProfileKey})
        environment.remove(key);
    if (!CurrentUserId.isEmpty()) {
        environment.insert(IdKey, CurrentUserId);
        environment.insert(NameKey, CurrentUserName);
        environment.insert(ProfileKey, CurrentProfile);
    }
    return environment;
}

ToolUser ToolUserFromEnvironment(const QString& toolName)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    bool numeric = false;
    const QString id = environment.value(IdKey).trimmed();
    // Only an id that parses as an int counts as handed over; an empty or non-numeric id falls
    // back to the system account.
    id.toInt(&numeric);
    if (numeric)
        return {id, environment.value(NameKey).left(60), environment.value(ProfileKey).left(20)};
    QString account = environment.value(QStringLiteral("USER"));
    if (account.isEmpty())
        account = environment.value(QStringLiteral("LOGNAME"));
    return {QString(), QStringLiteral("%1 (%2)").arg(toolName, account.isEmpty() ? QStringLiteral("?") : account).left(60),
            QString()};
}
