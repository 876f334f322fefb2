/*
 * Widget-free helpers that name and place windows. They take a window's form name and its settings
 * section from its object name, and they work out positions from the main window's metrics, the
 * screen areas and the window sizes.
 */
#include "forms/formplacement.h"

QString FormNameOf(const QString& windowName)
{
    const int underscore = windowName.indexOf(u'_');
    if (underscore < 0)
        return windowName;
    bool ok = false;
    const qlonglong number = windowName.mid(underscore + 1).toLongLong(&ok);
    // "fCad_1" gives "fCad", while "fCad_x" and "fCad_0" come back whole because their suffix is
    // not a positive integer.
    return ok && number > 0 ? windowName.left(underscore) : windowName;
}

QString FormStateSection(const QString& windowName)
{
    const int underscore = windowName.indexOf(u'_');
    // Unlike FormNameOf, this cuts at the first underscore whatever follows it, so "fCad_x" gives
    // "fCadFormState".
    return (underscore < 0 ? windowName : windowName.left(underscore)) + QStringLiteral("FormState");
}

QPoint WindowPositionFor(const QString& preference, bool mdiChild, const MainWindowMetrics& metrics,
                         int windowWidth, QPoint current)
{
    const bool barLayout = metrics.layout == u"ToolBar" || metrics.layout == u"Ribbon";
    if (preference == u"Top") {
        // With client width 1000, side panel 200 and window width 400, an MDI child gets x
        // (1000-200-400)/2 = 200 and a top-level window gets x (1000+200-400)/2 = 400.
        if (mdiChild)
            return QPoint((metrics.clientWidth - metrics.sidePanelWidth - windowWidth) / 2, 0);
        return QPoint((metrics.clientWidth + metrics.sidePanelWidth - windowWidth) / 2,
                      barLayout ? metrics.topOffset : current.y());
    }
    if (preference == u"LeftTop") {
        if (mdiChild)
            return QPoint(0, 0);
        return QPoint(metrics.layout == u"Ribbon" ? 0 : metrics.sidePanelWidth,
                      barLayout ? metrics.topOffset : current.y());
    }
    return current;
}

QRect KeepOnScreen(const QRect& rect, const QList<QRect>& areas)
{
    for (const QRect& area : areas)
        if (area.contains(rect.topLeft()))
            return rect;
    return QRect(QPoint(0, 0), rect.size());
}

QRect FitInto(const QRect& rect, const QRect& area)
{
    if (!area.isValid())
        return rect;
    QRect fitted(rect.topLeft(), rect.size().boundedTo(area.size()));
    // right()+1 is the exclusive edge, and fitted is already no larger than area, so qBound's
    // lower bound never exceeds its upper one.
    fitted.moveLeft(qBound(area.left(), fitted.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(qBound(area.top(), fitted.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

QPoint CenteredOn(const QRect& outer, const QSize& size, const QRect& area)
{
    QPoint corner(outer.left() + (outer.width() - size.width()) / 2,
                  outer.top() + (outer.height() - size.height()) / 2);
    if (area.isValid()) {
        // qMin and then qMax let the top-left edge win when size is larger than area, a case where
        // qBound's bounds would be reversed.
        corner.setX(qMax(area.left(), qMin(corner.x(), area.right() + 1 - size.width())));
        corner.setY(qMax(area.top(), qMin(corner.y(), area.bottom() + 1 - size.height())));
    }
    return corner;
}
