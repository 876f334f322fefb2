#pragma once
// The program's user handed to the tools it starts (the backup tool), so what a
// tool does is recorded in the trail under the user who asked for it. Only the
// number, name and profile travel (in the tool's environment); never a password.
#include <QProcessEnvironment>
#include <QString>

struct ToolUser {
    QString id;        // USUARIO.ID_USUARIO; empty when the tool was started by hand
    QString name;
    QString profile;
};

// `environment` with the logged-in user (CurrentUserId, CurrentUserName, CurrentProfile).
QProcessEnvironment WithToolUser(QProcessEnvironment environment);
// The user the program handed over; otherwise the system account that runs the
// tool, named as such, without number or profile.
ToolUser ToolUserFromEnvironment(const QString& toolName);
