#pragma once
// The pictures of the main window's actions: Breeze icons built into the
// program (resources/icons), one per action.
#include <QIcon>
#include <QString>

// The action's picture; a null icon for a name without one.
QIcon ActionIcon(const QString& actionName);
// The picture's file name (without ".svg"); empty for a name without one.
QString ActionIconName(const QString& actionName);
