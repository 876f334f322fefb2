#pragma once
// File helpers of the windows: folder choice, file listing and plain-text printing.
#include <QString>
#include <QStringList>

class QPrinter;
class QTextEdit;

// The folder the user picks, or empty when cancelled.
QString BrowseForFolder(const QString& title);

// Adds the ordinary, not hidden files of folder (AppFolder when blank) that
// match mask ("*.*", every file, when blank) to list, sorted by name, as full
// paths or as names only. True when the list is not empty afterwards.
bool ListFiles(const QString& folder, const QString& mask, QStringList& list, bool fullPath);

// What PrintRichText prints: the title and an empty line (none when the title
// is empty), then every line of the text.
QStringList PrintedLines(const QString& text, const QString& title = QString());

// Prints the edit's text as plain text on the default printer (or on printer
// when given). A failure shows "Erro durante a impressão"; false then.
bool PrintRichText(const QTextEdit* edit, const QString& title = QString(),
                   QPrinter* printer = nullptr);
