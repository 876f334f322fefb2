#pragma once
// Column widths kept per grid or list in the profiles folder: one line with
// the widths in column order joined by ";" (a hidden grid column is -1).
#include <QList>
#include <QString>

constexpr int DefaultColumnWidth = 160;
constexpr int HiddenColumnWidth = -1;

// The file of a grid: the window's full name + the grid's name + ".txt".
QString ColumnWidthsPath(const QString& windowName, const QString& gridName);

// Widths for `count` columns from a stored line: an empty, missing or
// unreadable piece gives the default width.
QList<int> ParseColumnWidths(const QString& line, int count);
QString FormatColumnWidths(const QList<int>& widths);

// The stored line, or a null text when the file does not exist.
QString ReadColumnWidthsLine(const QString& path);
bool WriteColumnWidthsLine(const QString& path, const QList<int>& widths);
