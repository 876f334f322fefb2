#pragma once
// Literal parts of SQL statements built as text. Every value a user typed or a
// file held goes into a statement through one of these helpers, never raw:
// each result is either one complete literal or the word null.
#include <QDate>
#include <QDateTime>
#include <QString>

// 'text' with every apostrophe doubled (NUL characters are dropped).
QString SqlString(const QString& text);
// 'MM/dd/yyyy hh:mm:ss', or null for an invalid value or a year outside 1..9999.
QString SqlTimestamp(const QDateTime& value);
// 'dd.MM.yyyy', or null for an invalid date or a year outside 1..9999.
QString SqlDate(const QDate& value);
// A dd/MM/yyyy text as SqlDate; null when it is not a valid date (31/02/2024).
QString SqlDateFromText(const QString& text);
// The (trimmed) text when it is an optional sign and digits that fit an
// INTEGER column, otherwise null.
QString SqlIntegerOrNull(const QString& text);
// Exactly `decimals` decimals, "." as decimal point, no grouping: 150.00.
// null for NaN or infinity.
QString SqlNumber(double value, int decimals);
// A displayed number ("R$ 1.500,00") as SqlNumber; an empty text gives 0.00.
// Throws std::invalid_argument when what is left is not a number ("1,2,3").
QString SqlNumberFromText(const QString& text, int decimals);
