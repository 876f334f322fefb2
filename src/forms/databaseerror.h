#pragma once
// Database errors met while saving or deleting, in short Portuguese messages.
#include <QString>

class FbError;

// The message for an engine error code; other codes give
// "Ocorreu o erro <code>: <engine text>".
QString DatabaseErrorText(long code, const QString& engineMessage);
// Shows the translated message in a plain message box.
void ShowDatabaseError(const FbError& error);
