#pragma once
// The schema check run when the main window is first shown: creates the schema
// in an empty database, brings an older one up to this program's version and
// release, and leaves StartupMessage set for a newer one.

class TfDAC;

constexpr int SchemaVersion = 6;    // highest schema version this program knows
constexpr int ProgramRelease = 4;   // release written into CONTROLE_VERSAO

void CheckSchema();
// Runs one step's definitions and then its rows; false when a definition failed
// (the step is rolled back and its rows not tried).
bool RunSchemaStep(TfDAC& module, int step);
void UpdateRelease();
