#pragma once
// The rules of a professional's PARAMETRO row that need no window: the stored
// day strings, the consultation lengths offered and the two SQL texts.
#include <QString>
#include <QStringList>

// PARAMETRO's day columns, Sunday first: DOM, SEG, TER, QUA, QUI, SEX, SAB.
const QStringList& ParametroDayColumns();

// The save-time rewrite of a typed box: four digits (HHMM) become HH:MM,
// anything else stays as it is.
QString NormalizedHourField(const QString& typed);
// What may be stored in one field of a day string: HH:MM (00:00–23:59) or empty.
bool IsStorableHourField(const QString& field);
// The message for a box that cannot be stored, naming its weekday.
QString InvalidHourFieldMessage(const QString& weekday, const QString& field);

// The day string of a weekday: the four fields joined with ";" when the
// professional attends that day ("08:00;12:00;;"), otherwise empty.
QString DayString(bool attends, const QStringList& fields);

// "5 minutos" … "60 minutos", in list order.
const QStringList& ConsultationLengthItems();
// The number formed by the item's digits ("20 minutos" → 20); 0 without digits.
int ConsultationLengthOf(const QString& item);
// The item for a stored length; empty when the list does not offer it.
QString ConsultationLengthItem(int minutes);

// The row of one professional, with the professional's name as NO_PROFISSIONAL.
QString ParametroSelectSql(const QString& idProfissional);
// The "update or insert" of the whole row. dayStrings holds seven strings,
// Sunday first; feeLiteral is an SQL number with "." as decimal point.
QString ParametroSaveSql(const QString& idProfissional, const QStringList& dayStrings, int minutes,
                         const QString& feeLiteral);
