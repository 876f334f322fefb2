#include "core/windowteardown.h"

#include <QObject>

void DisconnectChildrenFrom(QObject* window)
{
    const QList<QObject*> descendants = window->findChildren<QObject*>();
    for (QObject* child : descendants) {
        QObject::disconnect(child, nullptr, window, nullptr);
        // Connections made with the child itself as context (a field's own
        // editing-finished handler that calls back into the window) would run
        // as well: nothing a departing child emits may run any more.
        child->blockSignals(true);
    }
}
