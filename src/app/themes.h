#pragma once
// The visual styles of the "Tema" menu: a caption, the style's name (the
// item's hint and the value of [Theme] SkinName) and its colours.
#include <QList>
#include <QPalette>
#include <QString>

struct ThemeSpec {
    QString caption;
    QString styleName;
};

inline const QString PlainStyleName = QStringLiteral("Windows");

// "Windows" first, then the named styles in the alphabetical order of their captions.
QList<ThemeSpec> ThemeMenuItems();
bool IsKnownStyle(const QString& styleName);
// The colours of a named style; the platform's own palette for "Windows" and
// any unknown name.
QPalette StylePalette(const QString& styleName);
// Switches the whole program to the style: Fusion with the style's palette,
// or the platform's own look for "Windows". Returns the name applied.
QString ApplyVisualStyle(const QString& styleName);
