#pragma once
// Dates that documents are issued on and listed by. A text that is not a
// date stops the document before anything is produced: it throws ReportError
// with the text "'<text>' não é uma data válida".
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// A dd/MM/yyyy text (d/M/yyyy is accepted too), surrounding blanks ignored.
QDate DocumentDate(const QString& text);
// A stored value: a date, the date part of a date-time, or a dd/MM/yyyy text.
QDate DocumentDate(const QVariant& value);

// A period bound: the date at 00:00:00 (start) or 23:59:59 (end). An empty
// text gives the zero date-time (30/12/1899 at that time of day).
QDateTime PeriodStart(const QString& dateText);
QDateTime PeriodEnd(const QString& dateText);
