#pragma once
// Colours stored as Windows colour values: blue-green-red integers, and
// negative values naming a system colour (-16777192 is the tool-tip background).
#include <QColor>

QColor ColorFromWindowsValue(qint64 value);

class QWidget;

// Black or white, whichever reads better on the background.
QColor ReadableTextOn(const QColor& background);
// The colour itself when it reads well on the background; otherwise the same
// hue made lighter (on dark backgrounds) or darker until it does.
QColor ReadableOn(const QColor& colour, const QColor& background);
// A field with a background of its own, and a text colour readable on it,
// whatever the visual style; every other colour still follows the style.
void SetFieldColors(QWidget* control, const QColor& background);
// The field takes all its colours from the visual style again.
void ClearFieldColors(QWidget* control);

// Whether a named visual style (not the plain system look) is in use: grids
// then take their alternate row colour from the style.
bool VisualStyleActive();
void SetVisualStyleActive(bool active);
