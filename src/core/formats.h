#pragma once
// Brazilian field formats and small text helpers shared by every window:
// pieces of separated texts, dates in words, weekday and month names,
// the fixed pick lists, edit masks and the CPF/CNPJ check digits.
// Nothing here depends on the machine's locale.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

// Portuguese (Brazil): dates dd/MM/yyyy, decimal ",", thousands ".".
const QLocale& BrazilianLocale();

// The n-th piece (from 1) of text split at separator; empty when n < 1 or
// the text has fewer pieces. Empty pieces stay empty.
QString PieceOf(const QString& text, int n, QChar separator = QLatin1Char(';'));
QString ReverseText(const QString& text);
// The characters '0'..'9' of the text, in order.
QString DigitsOnly(const QString& text);
// Trimmed, with one trailing "/" removed.
QString WithoutBackslash(const QString& path);

// 1 = January; shortName gives the first three letters upper-cased ("MAR").
// Empty outside 1..12.
QString MonthName(int month, bool shortName = false);
// 1 = Sunday … 7 = Saturday (QDate::dayOfWeek() % 7 + 1). Empty outside 1..7.
QString WeekdayName(int day);
QString WeekdayName(const QDate& date);
// "5 de março de 2024"; empty for an invalid date.
QString LongDate(const QDate& date);
// Today as dd/MM/yyyy.
QString TodayText();
// "dd/MM/yyyy" of a date; empty for an invalid date.
QString DateText(const QDate& date);

// Integer part, plus 1 when there is a positive fractional part.
qint64 RoundUp(double value);
// part × 100 / whole, rounded to a whole number, followed by "%".
// A zero whole gives "0%".
QString PercentText(double whole, double part);
// "#,##0.00": 1500 gives "1.500,00".
QString ValueText(double value);
// "R$ 1.500,00"; a negative amount in parentheses: "(R$ 1.500,00)".
QString CurrencyText(double value);
// An amount as typed or as a box displays it: digits, with or without "." between
// thousands ("1.500" or "1500"), and up to two decimals after ","; an empty
// text is 0. False for anything else — a sign, an exponent, letters, a
// misplaced ".", three decimals or more than twelve whole digits — and then
// `value` is left alone.
bool ParseAmount(const QString& text, double* value);

// Pick lists, in their fixed order; upper gives every item upper-cased.
QStringList MaritalStatusItems(bool upper = false);
QStringList SexItems(bool upper = false);
QStringList StateItems(bool upper = false);

// Mask text for a kind ("DATA", "CPF", "CNPJ", "CGC", "CEP", "FONE", "FONE9",
// "NIT", "PIS", "VALOR"), compared in upper case; empty for an unknown kind.
// Notation: pattern;keep-literals;blank — in the pattern 9 is a digit that may
// stay blank, 0 a digit that must be filled, "\" makes the next character a
// literal and a leading "!" drops leading blanks.
QString MaskFor(const QString& kind);
// The same mask as a QLineEdit input mask (where 9 is required and 0 optional).
// Empty when the mask is empty or is a display format such as "#,##0.00".
QString QtInputMaskFor(const QString& maskText);
// True when the stored value keeps the mask's literal characters.
bool MaskStoresLiterals(const QString& maskText);
// A stored value in the shape of its mask kind ("CPF", "CNPJ", "CEP", "FONE"):
// "12345678901" as "123.456.789-01". A value that does not fill the shape
// (or an unknown kind) is given back as stored.
QString MaskedText(const QString& kind, const QString& stored);

// Check digits; an empty text (or one without digits) passes.
bool IsValidCPF(const QString& text);
bool IsValidCNPJ(const QString& text);

// Completes the digits of a typed time to hh:mm: d → 0d:00, dd → dd:00,
// abc → ab:0c, four to six digits → first two ":" next two. No digits: empty.
QString CompleteTimeText(const QString& typed);
// True for a valid time of day written exactly as "HH:MM".
bool IsValidTimeOfDay(const QString& text);
