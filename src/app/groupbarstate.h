#pragma once
// The side group bar's remembered state in uxPreferences.ini, [RzGroupBar]:
// "<group>Opened" with 1 or 0 for each group, and RzSizePanel with the panel's width.
#include <QMap>
#include <QString>
#include <QStringList>

inline constexpr int DefaultGroupPanelWidth = 250;

struct GroupBarState {
    QMap<QString, bool> opened;   // by group name
    int panelWidth = DefaultGroupPanelWidth;
};

// Each group is open unless its key says 0; a missing or damaged width gives 250.
GroupBarState ReadGroupBarState(const QString& iniPath, const QStringList& groupNames);
// Empty when written; otherwise the error's text (nothing more is written after it).
QString WriteGroupBarState(const QString& iniPath, const GroupBarState& state);
