/*
 * Removes every signal connection from any of the window's descendants to slots of the window
 * itself.
 */
#include "forms/windowteardown.h"

#include <QObject>

void DisconnectChildrenFrom(QObject* window)
{
    const QList<QObject*> descendants = window->findChildren<QObject*>();
    for (QObject* child : descendants)
        QObject::disconnect(child, nullptr, window, nullptr);
}
