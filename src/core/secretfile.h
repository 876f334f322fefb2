#pragma once
// A password kept in a file for a scheduled job: the first line of a file that
// nobody but its owner may read. The reason it cannot be used otherwise, in
// Portuguese; the file's content never appears in it.
#include <QString>

// The first line without its line end; empty with *problem set when the file is
// missing, readable by group or others, unreadable or empty.
QString ReadSecretFile(const QString& path, QString* problem);
