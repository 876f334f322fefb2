#pragma once
// Brazil's national holidays of a year, fixed dates and Good Friday (from
// Easter), as the holiday register is first filled. No database.
#include <QDate>
#include <QList>
#include <QString>

struct Holiday {
    QDate date;
    QString name;
};

// Easter Sunday of a Gregorian year.
QDate EasterSunday(int year);

// The year's national holidays in date order.
QList<Holiday> BrazilNationalHolidays(int year);
