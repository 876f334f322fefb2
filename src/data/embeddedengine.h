#pragma once
// The embedded engine of this process. By default it keeps each database to
// the one process that opened it, so the backup tool could not open the
// database the program holds. Before the client library starts, the engine is
// given a configuration of its own in which every process of the user shares
// a database through the common lock folder.
#include <QString>

// The folder whose firebird.conf the embedded engine reads (FIREBIRD). An
// engine root chosen in the environment is kept as it is.
QString EmbeddedEngineRoot();

// Points FIREBIRD at that folder, writing its firebird.conf when missing or
// different. Called once, before the client library's first use.
void PrepareEmbeddedEngine();
