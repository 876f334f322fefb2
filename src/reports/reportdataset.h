#pragma once
// What a report reads from a data set bound to it under a user name
// ("frxDBReceita"): named fields and rows, read one value at a time.
#include <QString>
#include <QVariant>

class ReportDataSet {
public:
    virtual ~ReportDataSet() = default;
    virtual int rowCount() const = 0;
    // Index of a field, compared without case; -1 when there is none.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int field) const = 0;
};
