/*
 * A static registry maps action names to window factories. Registering a name again replaces its
 * factory, and an unknown name yields an empty std::function that callers must test.
 */
#include "app/actionwindows.h"

#include <QHash>

namespace {

QHash<QString, ActionWindowFactory>& Registry()
{
    static QHash<QString, ActionWindowFactory> registry;
    return registry;
}

} // namespace

void RegisterActionWindow(const QString& actionName, ActionWindowFactory factory)
{
    Registry().insert(actionName, std::move(factory));
}

void UnregisterActionWindow(const QString& actionName) { Registry().remove(actionName); }

ActionWindowFactory ActionWindow(const QString& actionName) { return Registry().value(actionName); }
