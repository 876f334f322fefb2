#pragma once
// Text compared as people type it: "joao" finds "João", "ang" finds "Ângela".
// The database compares through its Brazilian Portuguese collation, which
// ignores case and accents, so no folded copy of any column is kept.
#include <QString>

// The column (or qualified expression) as an insensitive text to compare.
QString InsensitiveColumn(const QString& expression);

// A typed text ending with "*" asks for the texts that begin with it; returns
// whether it does, and leaves the text without its "*".
bool TakeBeginsWithMark(QString& value);
