/*
 * Computes Easter Sunday with integer arithmetic and builds the year's national holiday list from
 * it and from fixed dates. Good Friday is the only movable entry, and the list is sorted by date
 * before it is returned.
 */
#include "core/nationalholidays.h"

#include <algorithm>

QDate EasterSunday(int year)
{
    // The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    // Worked for 2024: a=10, h=4, l=5, m=0, so h+l-7m+114 is 123, giving month 123/31=3 and day
    // 123%31+1=31, Easter on 31 March.
    return QDate(year, month, day);
}

QList<Holiday> BrazilNationalHolidays(int year)
{
    QList<Holiday> days = {
        {QDate(year, 1, 1), QStringLiteral("Confraternização Universal")},
        {EasterSunday(year).addDays(-2), QStringLiteral("Sexta-feira Santa")},
        {QDate(year, 4, 21), QStringLiteral("Tiradentes")},
        {QDate(year, 5, 1), QStringLiteral("Dia do Trabalho")},
        {QDate(year, 9, 7), QStringLiteral("Independência do Brasil")},
        {QDate(year, 10, 12), QStringLiteral("Nossa Senhora Aparecida")},
        {QDate(year, 11, 2), QStringLiteral("Finados")},
        {QDate(year, 11, 15), QStringLiteral("Proclamação da República")},
        {QDate(year, 12, 25), QStringLiteral("Natal")},
    };
    // A national holiday since 2024.
    if (year >= 2024)
        days << Holiday{QDate(year, 11, 20), QStringLiteral("Dia Nacional de Zumbi e da Consciência Negra")};
    // Sorting is needed because Good Friday sits second in the list but can fall as late as 23
    // April, after Tiradentes, and 20 November is appended after 25 December.
    std::sort(days.begin(), days.end(), [](const Holiday& a, const Holiday& b) { return a.date < b.date; });
    return days;
}
