#pragma once
// A column value as the program shows it in text results: NULL as empty,
// dates dd/MM/yyyy, timestamps dd/MM/yyyy hh:mm:ss, numbers without grouping.
#include <QString>
#include <QVariant>

QString FieldText(const QVariant& value);
