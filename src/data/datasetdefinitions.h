#pragma once
// Definitions of the application's named data sets: SQL, update table, key,
// and per field its label, size, search alias and origin.
#include <QList>
#include <QString>
#include <QStringList>

enum class FieldType { Integer, SmallInt, Text, LongText, Date, DateTime, Float, Boolean, Binary };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    QString label;           // empty: the field shows its own name
    int size = 0;            // maximum length of a text field
    QString alias;           // table letter used by the register search ("A", "B", ...)
    QString origin;          // column of the table it comes from
    bool readOnly = false;   // joined fields are never written
    bool required = false;
    bool fixedLength = false;
    QString displayFormat;   // "#,##0.00" for money; a mask kind ("CPF", "FONE"…) for digits shown in a shape

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    bool isNumeric() const { return type == FieldType::Integer || type == FieldType::SmallInt || type == FieldType::Float; }
};

struct DataSetDef {
    QString name;
    QString sql;
    QString updateTable;
    QStringList keyFields;
    QList<FieldDef> fields;

    const FieldDef* field(const QString& fieldName) const;
};

const QList<DataSetDef>& ApplicationDataSets();
const DataSetDef* FindDataSetDef(const QString& name);
