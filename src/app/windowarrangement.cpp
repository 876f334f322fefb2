/*
 * Splits an area into equal strips for tiling windows.
 */
#include "app/windowarrangement.h"

QList<QRect> TiledRects(int count, const QRect& area, Qt::Orientation orientation)
{
    QList<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    const bool stacked = orientation == Qt::Horizontal;
    const int total = stacked ? area.height() : area.width();
    // Integer step, with the last strip taking the remainder: 3 windows in 100 px start at 0, 33
    // and 66 with lengths 33, 33 and 34. With more windows than pixels the step is 0 and the last
    // strip takes the whole length.
    const int step = total / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * step;
        const int length = i == count - 1 ? total - start : step;
        rects << (stacked ? QRect(area.left(), area.top() + start, area.width(), length)
                          : QRect(area.left() + start, area.top(), length, area.height()));
    }
    return rects;
}
