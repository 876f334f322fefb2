#pragma once
// Pictures built into the program (resources/icons, from the Breeze icon
// theme), drawn from their SVG files at the sizes menus, tool bars and tabs
// ask for, so the program looks the same on every desktop.
#include <QColor>
#include <QIcon>
#include <QString>

// The picture named `name` (file name without ".svg") in its own colours; a
// null icon when no such picture is built in.
QIcon BundledIcon(const QString& name);
// A one-colour picture (Breeze's line drawings) drawn in `ink` instead of its
// dark grey, so it reads on dark visual styles too.
QIcon BundledIcon(const QString& name, const QColor& ink);
