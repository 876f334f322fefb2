#pragma once
// Connects the main window's actions to the windows they open, and the
// windows that open one another across areas.
void RegisterProgramWindows();
