#pragma once
// The document windows: the main window's list windows and history, and the
// issuing windows the consultation desk opens for its appointment.
void RegisterDocumentWindows();
