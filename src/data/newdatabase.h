#pragma once
// Making the embedded database file when it is missing. A new database is
// built under a temporary name, with its schema and seed rows committed, and
// only then renamed to its real name: a start killed half-way leaves no file
// under the real name, and the next start builds it again from scratch.
#include <QString>

#include <functional>

struct FbConnectParams;

// The temporary name the database is built under.
QString BuildingPath(const QString& databasePath);

// A real first start: the database is the program's default embedded file
// (Database/QUELVO.FDB), its folder holds nothing else yet, and no settings of
// an earlier start exist (a database deleted from a used installation is not
// silently replaced by an empty one).
bool IsFirstStart(const QString& databasePath);

// Builds the database of params.database (crash-safe, see above). Does nothing
// when the file exists by the time the build may begin (another instance made it).
// Throws FbError, or std::runtime_error when a schema or seed statement fails.
void BuildNewDatabase(const FbConnectParams& params);

// Makes sure the embedded database file exists before connecting: built
// silently on a real first start; otherwise the user is told which file is
// missing and asked whether to create a new, empty one (default No). No ends
// the program with a message (ProgramEnd).
void EnsureEmbeddedDatabase(const FbConnectParams& params);

// Through a server the first workstation fills a new office database. Before
// connecting, a database without its version row and without a row in any
// table (new, or its fill cut short by a crash) is filled here: made again
// from nothing first when it already has tables, so a fill interrupted at any
// point is completed by the next start. A database holding rows is left alone.
void CompleteServerDatabase(const FbConnectParams& params);

// Tests watch the build: called with "created", "schema", "rows" and "named"
// after each step.
std::function<void(const QString& step)>& NewDatabaseStepProbe();
