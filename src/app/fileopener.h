#pragma once
// Opening files with the program the system associates with them, and the
// file dialog of the open-file actions. Both can be replaced (tests never
// start a viewer nor block on a dialog).
#include <QString>
#include <functional>

class QWidget;

// True when the file was handed to its program.
using FileOpener = std::function<bool(const QString& path)>;
// The chosen file, or an empty text when the user cancelled.
using FileChooser = std::function<QString(QWidget* parent, const QString& folder, const QString& filter)>;

// Each returns the previous one; an empty function restores the system's.
FileOpener SetFileOpener(FileOpener opener);
FileChooser SetFileChooser(FileChooser chooser);

// A missing file is never handed on.
bool OpenWithAssociatedProgram(const QString& path);
QString ChooseFileToOpen(QWidget* parent, const QString& folder, const QString& filter);
