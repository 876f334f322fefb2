#pragma once
// Small path and file helpers used all over the program.
#include <QString>

// Trimmed path with a trailing "/" (an empty text stays empty).
QString WithBackslash(const QString& path);
// Size in bytes; -1 when there is no such file; capped at 2,147,483,647.
qint64 FileSizeOf(const QString& path);
// Deletes a file or a whole folder, without undo. True when nothing is left at the path.
bool RemoveFile(const QString& path);
// Moves a file or folder to the desktop's trash. True when it went there.
bool RecycleFile(const QString& path);
// Removes every file of the folder whose name matches the mask ("*.txt", letter case
// ignored). A folder text shorter than 4 characters is refused (false), so a slip
// can never empty "/" or the like. True when every matching file was removed.
bool RemoveFiles(const QString& folder, const QString& mask);
// "HHMM" becomes "HH:MM"; any other text is returned as it is.
QString FormatHourText(const QString& text);
