#pragma once
// How a data set's SELECT is run. Every join of the application's data sets
// looks up the one row that a required foreign key of the first table points
// at (the data tests check this against the schema), so an inner join and a
// left join give the same rows. Run as left joins, the engine reads the first
// table first, in the asked order through its index, and sends the first rows
// at once; as inner joins Firebird 3 starts from the small joined table and
// sorts the whole join before the first row.
#include <QString>

struct DataSetDef;

// The base statement with each " JOIN " written as " LEFT JOIN ".
QString LeftJoinForm(const QString& baseSql);

// `sql` is the data set's base statement followed by the window's clauses; only
// the base statement is rewritten, the appended clauses are kept as they are.
// Any other text is returned unchanged.
QString RunnableSql(const DataSetDef& definition, const QString& sql);

// The same for a registered data set found by name (case-insensitive).
QString RunnableSql(const QString& dataSetName, const QString& sql);
