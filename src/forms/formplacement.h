#pragma once
// Window names and placement rules of the base form, free of widgets.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// The window name without its instance suffix: cut at the first "_" when
// what follows is a positive integer ("fCadastrarPaciente_1").
QString FormNameOf(const QString& windowName);
// The placement section: the name up to its first "_" + "FormState".
QString FormStateSection(const QString& windowName);

inline const char* DefaultStateSection = "FormPadraoState";

// What the main window publishes each time it is activated.
struct MainWindowMetrics {
    int clientWidth = 0;
    int sidePanelWidth = 0;
    int topOffset = 0;                 // side panel top + 44
    QString layout = QStringLiteral("ToolBar");   // "ToolBar" or "Ribbon"
};

// Where a window of `windowWidth` opens by the "Window Position" preference
// ("Top", "LeftTop", anything else keeps `current`).
QPoint WindowPositionFor(const QString& preference, bool mdiChild, const MainWindowMetrics& metrics,
                         int windowWidth, QPoint current);

// The rectangle moved to (0, 0) when its top-left corner lies on no area.
QRect KeepOnScreen(const QRect& rect, const QList<QRect>& areas);

// The rectangle made no larger than `area` and moved, as little as it takes, into it.
QRect FitInto(const QRect& rect, const QRect& area);

// The room a window manager's title bar takes above a top-level window not yet decorated.
inline constexpr int TitleBarAllowance = 30;

// The top-left corner that centres a window of `size` on `outer`, kept inside
// `area` (the screen) when it would stick out of it.
QPoint CenteredOn(const QRect& outer, const QSize& size, const QRect& area);
