#pragma once
// Where the open windows go when they are tiled.
#include <QList>
#include <QRect>

// Horizontal: one above the other, each as wide as the area; vertical: side
// by side, each as high as the area. The last window takes what division leaves.
QList<QRect> TiledRects(int count, const QRect& area, Qt::Orientation orientation);
