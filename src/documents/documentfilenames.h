#pragma once
// Base names (full path, no extension) of the document files in the work folder.
#include <QDateTime>
#include <QString>

// A text made fit for a file name: path separators and the characters other
// systems refuse (\ / : * ? " < > |) become "-", so "01/03/2024" gives "01-03-2024".
QString FileNamePart(const QString& text);

// WorkFolder + prefix + FileNamePart(key): DocumentBaseName("Receita_", "12").
QString DocumentBaseName(const QString& prefix, const QString& key);

// A document not saved yet: its own name each time, so that no draft ever offers to
// overwrite another (a controlled prescription the normal one): "Receita_Corrente_2024-03-05_081502".
QString DraftBaseName(const QString& prefix, const QDateTime& when);

// The caller's base name, or the default when it is empty or blank.
QString BaseNameOrDefault(const QString& given, const QString& defaultName);
