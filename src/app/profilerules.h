#pragma once
// Which actions of the main window a user profile (USUARIO.PERFIL) may use.
#include <QString>
#include <QStringList>

// The four profiles, in the order of the table's columns.
const QStringList& UserProfiles();
// True when the action appears in the profile table.
bool IsProfileControlled(const QString& actionName);
// Actions outside the table are always allowed. The profile is compared
// exactly; an empty or unknown profile allows none of the table's actions.
bool ActionAllowedForProfile(const QString& actionName, const QString& profile);
