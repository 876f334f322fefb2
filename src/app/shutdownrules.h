#pragma once
// Rules of the program's shut-down that need no window.
#include <QString>

// True when anydac.ini names a database server ([Firebird] ServerType other than
// "embedded" in any letter case, blanks around ignored as the connection does):
// its connections are closed explicitly at exit.
// With the embedded engine they are left to close as the program ends.
bool ClosesConnectionsAtExit(const QString& anyDacIniPath);
