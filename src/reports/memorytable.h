#pragma once
// A small in-memory table: named columns and rows of values. Reports read it
// as a data set; an optional index ("NO_PROFISSIONAL;DT_AGENDA") keeps the
// rows in order.
#include "reports/reportdataset.h"

#include <QList>
#include <QStringList>
#include <QVariant>

class MemoryTable final : public ReportDataSet {
public:
    MemoryTable() = default;
    explicit MemoryTable(const QStringList& columns);

    // Recreates the table empty with these columns (the index is dropped).
    void setColumns(const QStringList& columns);
    const QStringList& columns() const { return m_columns; }

    // Field names separated by ";". Rows are kept sorted by them, ascending.
    void setIndexFieldNames(const QString& fields);

    void clear();
    // A row given by column name; missing columns stay null, unknown names are ignored.
    void appendRow(const QVariantMap& values);
    // A row given in column order.
    void appendRow(const QVariantList& values);
    void removeRow(int row);
    // Replaces one value; an unknown row or column is ignored.
    void setValue(int row, const QString& field, const QVariant& value);

    int rowCount() const override { return int(m_rows.size()); }
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;
    QVariant value(int row, const QString& field) const;

private:
    void sortIfNeeded() const;

    QStringList m_columns;
    QList<int> m_indexFields;
    mutable QList<QVariantList> m_rows;
    mutable bool m_sorted = true;
};
