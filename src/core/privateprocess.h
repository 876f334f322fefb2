#pragma once
// What the program and the backup tool do first, before any file is written or the
// database engine is loaded: everything they create belongs to their user alone, and
// the embedded engine keeps its locks in a folder of that user's.
#include <QString>

// umask 077: folders 0700, files 0600 (documents, settings, backups, temporary files).
void KeepNewFilesPrivate();

// The lock folder the embedded engine uses when the environment names none: under the
// session's runtime folder ($XDG_RUNTIME_DIR, when it is a folder of this user's that
// nobody else may enter), otherwise ".firebird-lock" in the working folder. The program
// and the backup tool work in the same folder and reach one embedded database through
// the same locks; the engine's shared default (/tmp/firebird, often the packaged
// server's and closed to ordinary users) is not used. A folder that exists and is not
// this user's alone is passed over. Sets FIREBIRD_LOCK and returns it; empty when it was
// already set or no folder could be made.
QString UseOwnFirebirdLockFolder(const QString& workingFolder);

// Whether the path is a real folder (no link) of this process's user with no permission
// for group or others.
bool IsPrivateFolder(const QString& path);

// Both of the above, in their order.
void PrepareProcess(const QString& workingFolder);
