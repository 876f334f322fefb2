#pragma once
// The main window's actions as data: one table from which the menus, the tool
// bar and the side group bar are built. Nothing here needs a widget.
#include <QList>
#include <QString>
#include <QStringList>

enum class ActionKind {
    Tab,        // a window of its own inside the frame, with a tab; one instance
    Modal,      // a dialog that blocks the frame until closed
    Shown,      // a top-level window shown without a tab (the welcome window)
    OpenFile,   // a file of the work folder opened with its associated program
    Command,    // handled by the main window itself
    Arrange,    // arranges the open windows; enabled only while one is open
};

struct MainActionDef {
    QString name;        // "acCadastrarPaciente"
    QString caption;
    QString hint;        // empty: no hint
    ActionKind kind;
    QString fileFilter;  // OpenFile: the filter's description
    QStringList patterns;  // OpenFile: the patterns the dialog really matches
};

struct MainMenuSpec {
    QString caption;
    QStringList items;   // action names; "-" is a separator line
};

struct GroupSpec {
    QString name;        // key prefix in [RzGroupBar]: "RzGroup1"
    QString caption;
    QStringList actions;
};

inline const QString MenuSeparator = QStringLiteral("-");
inline const QString ThemeMenuCaption = QStringLiteral("Tema");

const QList<MainActionDef>& MainActions();
const MainActionDef* FindMainAction(const QString& name);
// The menu bar in order. The "Tema" menu is listed without items: its items
// come from the theme table.
const QList<MainMenuSpec>& MainMenus();
const QList<GroupSpec>& GroupBarGroups();
const QStringList& ToolBarActions();
// The filter handed to the file dialog: the description as the user sees it,
// followed by the patterns the dialog matches (hidden from the user).
QString OpenFileDialogFilter(const MainActionDef& action);
