#pragma once
// The windows the main window's actions open, registered by the areas that
// write them. An action whose window is not registered opens nothing.
#include <QString>
#include <functional>

class QWidget;

// Creates the action's window without a parent. For a tab action it must be a
// TfzForm (its name is the window's component name); for a modal action a
// QDialog, run with exec() and released afterwards; for a shown action any
// top-level window.
using ActionWindowFactory = std::function<QWidget*()>;

void RegisterActionWindow(const QString& actionName, ActionWindowFactory factory);
// Removes the registration (tests).
void UnregisterActionWindow(const QString& actionName);
ActionWindowFactory ActionWindow(const QString& actionName);
