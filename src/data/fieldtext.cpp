#include "data/fieldtext.h"

#include <QDate>
#include <QDateTime>

// Formats a value for text output: NULL or invalid as empty, doubles with up to 15 significant
// digits (0.1+0.2 gives 0.3), dates by fixed patterns, others by toString.
QString FieldText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default: return value.toString();
    }
}
