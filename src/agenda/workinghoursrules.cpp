/*
 * Pure helpers for a professional's PARAMETRO row. They turn typed hour boxes into stored day
 * strings, map consultation-length items to minutes and back, and build the select and save SQL.
 * Both the day columns and the save statement list the days Sunday first, so an index into
 * dayStrings means the same day in each.
 */
#include "agenda/workinghoursrules.h"

#include "core/fileoperations.h"
#include "core/formats.h"
#include "core/sqlliterals.h"

// Index 0 is DOM (Sunday) and index 6 is SAB; ParametroSaveSql writes its seven values in this
// same order.
const QStringList& ParametroDayColumns()
{
    static const QStringList columns{QStringLiteral("DOM"), QStringLiteral("SEG"), QStringLiteral("TER"),
                                     QStringLiteral("QUA"), QStringLiteral("QUI"), QStringLiteral("SEX"),
                                     QStringLiteral("SAB")};
    return columns;
}

// "0800" is made only of digits and goes to FormatHourText. "8:00" and "08:00" contain a non-digit
// and come back unchanged, to be judged later by IsStorableHourField.
QString NormalizedHourField(const QString& typed)
{
    // Only four digits are a time without its ":"; rewriting "8:00" would make "8::00" of it.
    return DigitsOnly(typed) == typed ? FormatHourText(typed) : typed;
}

bool IsStorableHourField(const QString& field) { return field.isEmpty() || IsValidTimeOfDay(field); }

QString InvalidHourFieldMessage(const QString& weekday, const QString& field)
{
    return weekday + QStringLiteral(": \"") + field
           + QStringLiteral("\" não é uma hora válida! Digite a hora como HH:MM (de 00:00 a 23:59) ou deixe o campo vazio.");
}

// Extra fields are dropped and missing ones are padded with empty strings, so an attended day
// always has exactly three separators: {"08:00","12:00"} gives "08:00;12:00;;".
QString DayString(bool attends, const QStringList& fields)
{
    if (!attends)
        return QString();
    QStringList four = fields.mid(0, 4);
    while (four.size() < 4)
        four << QString();
    return four.join(QLatin1Char(';'));
}

const QStringList& ConsultationLengthItems()
{
    static const QStringList items{QStringLiteral("5 minutos"),  QStringLiteral("10 minutos"),
                                   QStringLiteral("15 minutos"), QStringLiteral("20 minutos"),
                                   QStringLiteral("30 minutos"), QStringLiteral("60 minutos")};
    return items;
}

int ConsultationLengthOf(const QString& item) { return DigitsOnly(item).toInt(); }

// A linear search through the six items. A stored length the list does not offer, such as 45,
// finds no match and gives an empty string.
QString ConsultationLengthItem(int minutes)
{
    for (const QString& item : ConsultationLengthItems())
        if (ConsultationLengthOf(item) == minutes)
            return item;
    return QString();
}

// The id is spliced in as an integer literal, or NULL, through SqlIntegerOrNull rather than bound
// as a parameter.
QString ParametroSelectSql(const QString& idProfissional)
{
    return QStringLiteral(" select A.ID_PROFISSIONAL,         A.DOM,         A.SEG,         A.TER,         A.QUA, "
                          "        A.QUI,         A.SEX,         A.SAB,         A.TEMPO_CONSULTA,         A.VR_CONSULTA, "
                          "        B.NOME AS NO_PROFISSIONAL    from PARAMETRO    A    join PROFISSIONAL B on "
                          "B.ID_PROFISSIONAL = A.ID_PROFISSIONAL   where A.ID_PROFISSIONAL is not null     and "
                          "A.ID_PROFISSIONAL = ")
           + SqlIntegerOrNull(idProfissional);
}

// dayStrings.value(day) yields an empty string past the list's end, so a short list still produces
// seven quoted values. minutes is written as a plain number and feeLiteral is inserted exactly as
// given.
QString ParametroSaveSql(const QString& idProfissional, const QStringList& dayStrings, int minutes,
                         const QString& feeLiteral)
{
    QStringList values{SqlIntegerOrNull(idProfissional)};
    for (int day = 0; day < 7; ++day)
        values << SqlString(dayStrings.value(day));
    values << QString::number(minutes) << feeLiteral;
    return QStringLiteral(" update or insert into PARAMETRO (    ID_PROFISSIONAL  , DOM  , SEG  , TER  , QUA  , QUI  "
                          ", SEX  , SAB  , TEMPO_CONSULTA  , VR_CONSULTA  ) values (    ")
           + values.join(QStringLiteral(" , ")) + QStringLiteral(" ) ");
}
