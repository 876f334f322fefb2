#pragma once
// The images of the main window's actions, drawn rather than shipped: a
// coloured tile of the action's family with a short mark.
#include <QIcon>
#include <QString>

QIcon ActionIcon(const QString& actionName);
