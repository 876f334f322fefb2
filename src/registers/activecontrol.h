#pragma once
// Saving starts by taking the focus from the control being typed in, so that
// its exit steps (an ID lookup, for one) run before the record is checked.
class QWidget;

// False when the control left was an ID edit whose key is unknown: its
// message was shown and the focus goes back to it.
bool ClearActiveControl(QWidget* window);
