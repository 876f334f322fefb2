/*
 * Builds DocumentRecord rows from a query or a report data set and reads their values back as
 * document text. Column names are stored upper-cased, so value("nome") finds a NOME column.
 */
#include "documents/documentrecord.h"

#include "data/fbquery.h"
#include "data/fieldtext.h"

#include <QDate>
#include <QDateTime>

QString DocumentValueText(const QVariant& value) { return FieldText(value); }

DocumentRecord DocumentRecord::FromQuery(const FbQuery& query)
{
    DocumentRecord record;
    // Every column of the current row is copied by name; a repeated column name keeps the last
    // value.
    for (int i = 0; i < query.columnCount(); ++i)
        record.insert(query.columns().at(i).name, query.value(i));
    return record;
}

DocumentRecord DocumentRecord::FromDataSet(const ReportDataSet& dataSet, int row, const QStringList& columns)
{
    DocumentRecord record;
    // Columns the data set lacks are still inserted, as null, so the record is not empty and those
    // columns read as "".
    if (row < 0 || row >= dataSet.rowCount())
        return record;
    for (const QString& column : columns) {
        const int field = dataSet.fieldIndex(column);
        record.insert(column, field >= 0 ? dataSet.value(row, field) : QVariant());
    }
    return record;
}

QVariant DocumentRecord::value(const QString& column) const
{
    return m_values.value(column.toUpper());
}

QString DocumentRecord::text(const QString& column) const
{
    return DocumentValueText(value(column));
}

QString DocumentRecord::trimmed(const QString& column) const
{
    return text(column).trimmed();
}
