#pragma once
// Columns that hold secrets (the users' password hashes and the marker or earlier
// digest beside them): read and written by the data layer only, never shown in a
// grid, offered to a search or exported.
#include <QString>

struct DataSetDef;

bool IsSecretField(const DataSetDef& dataSet, const QString& fieldName);
