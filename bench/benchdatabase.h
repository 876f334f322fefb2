#pragma once
// Large populated databases kept between benchmark runs. They live in a cache
// folder outside the source tree ($QUELVO_BENCH_CACHE, else
// $XDG_CACHE_HOME/quelvo-bench, else /tmp/quelvo-bench), named after their
// kind, size, the schema version and the version of their contents, so each is
// made once and reused by every later run. A database is filled under a
// temporary name and takes its real name only when complete, so an interrupted
// run never leaves a half-filled file that a later run would trust.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// The path of the cached database, made now by `populate(size)` when missing
// (the program is pointed at a fresh database with the schema while it runs).
// `contentVersion` changes whenever `populate` writes other rows.
QString CachedDatabase(const QString& kind, int size, int contentVersion, const std::function<void(int)>& populate);

class TfDAC;

// 20 professionals and 300 patients with accented names, in the update
// transaction (the caller commits): the people of the listing and backup databases.
void PopulateOfficePeople(TfDAC& module);

// The day agenda's database: 50 professionals booked every 10 minutes from
// 08:00 to 18:00 (500 patients), ending 30 days after `day`, and twenty fit-ins
// of professional 1 on `day`; committed.
void PopulateAgenda(int appointments, const QDate& day);

// Points the program (its folders and anydac.ini) at a database file, embedded
// or through the loopback server.
void UseDatabase(const QString& path);
void UseDatabaseThroughServer(const QString& path, int port);

// The sizes given on the command line (plain numbers; the benchmark's own
// --flags are left in argv), or `defaults` when none is given.
QList<int> TakeSizeArguments(int& argc, char** argv, const QList<int>& defaults);
