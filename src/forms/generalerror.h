#pragma once
// The program's general error display. Whatever escapes a handler (a click, a
// key, a timer, a signal) ends here instead of ending the program: every open
// update transaction is rolled back and the error reaches the user as a
// Portuguese message; the window it came from stays as it was.
#include <exception>
#include <functional>
#include <QString>

// The text the user reads for an error.
QString GeneralErrorText(const std::exception& error);

// Rolls back the update transaction of every live data module.
void RollBackOpenUpdates();

// Rolls back and shows the error.
void ShowGeneralError(const std::exception& error);
void ShowUnknownError();

// What ProgramEnd does once it reaches the general display: by default the
// program leaves its event loop; the start-up replaces it with the main
// window's normal close (windows closed, group bar saved, connections closed)
// followed by the exit with ProgramEndCode().
void SetProgramEndHandler(std::function<void()> handler);
// Queues the close; the program then leaves its event loop with exitCode.
void RequestProgramEnd(int exitCode = 1);
// True once the requested close has run (the start-up does not enter its
// event loop when the close came during the first login).
bool ProgramEndDone();
int ProgramEndCode();

// Called inside a catch (...) block: shows the error being handled, or, for
// ProgramEnd (whose reason was shown where it arose), requests the close.
void ShowEscapedError();
