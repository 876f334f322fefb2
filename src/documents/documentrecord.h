#pragma once
// One row that a document is built from (a professional, a patient, the
// office, a document header), read by column name. A row that was not found
// is an empty record: every column reads as an empty text.
#include "reports/reportdataset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class FbQuery;

class DocumentRecord {
public:
    DocumentRecord() = default;

    // The current row of an open query.
    static DocumentRecord FromQuery(const FbQuery& query);
    // The named columns of row `row` of a data set (columns it lacks read as
    // empty); an empty record when the row does not exist.
    static DocumentRecord FromDataSet(const ReportDataSet& dataSet, int row, const QStringList& columns);

    bool isEmpty() const { return m_values.isEmpty(); }
    QVariant value(const QString& column) const;
    // The value as text: dates as dd/MM/yyyy, date-times as dd/MM/yyyy hh:mm:ss,
    // null or a missing column as an empty text.
    QString text(const QString& column) const;
    // The same, trimmed of surrounding blanks.
    QString trimmed(const QString& column) const;

    void insert(const QString& column, const QVariant& value) { m_values.insert(column.toUpper(), value); }

private:
    QVariantMap m_values;   // by upper-case column name
};

// A value as the text a document shows of it (see DocumentRecord::text).
QString DocumentValueText(const QVariant& value);
