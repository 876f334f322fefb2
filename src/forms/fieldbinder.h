#pragma once
// Edit controls bound to the fields of a data set: they show the current
// record (or the edit buffer), are read-only unless the data set is being
// edited, and hand the typed values back before the record is posted.
// A bound control carries the dynamic properties "dataField" and "fieldLabel".
#include "data/dataset.h"

#include <QList>
#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

// The text of an edit; a masked edit with no character typed reads as empty.
QString EditText(const QLineEdit* edit);
// The display label of the field a control is bound to (empty when unbound).
QString BoundFieldLabel(const QWidget* control);
QString BoundFieldName(const QWidget* control);

// The text shown for a value of a field, and back. fromText sets ok to false
// for a text that is not a value of the field's type.
QString FieldValueText(const FieldDef& field, const QVariant& value);
QVariant FieldValueFromText(const FieldDef& field, const QString& text, bool* ok);

class FieldBinder {
public:
    // Binds line edits, combo boxes, memos and spin boxes.
    void bind(QWidget* control, const FieldDef& field);
    const QList<QPointer<QWidget>>& controls() const { return m_controls; }

    void load(const DataSet& dataSet);
    // Writes every bound control into the edit buffer. On a text that is not
    // a value of its field, returns the control (nothing more is written).
    QWidget* store(DataSet& dataSet);
    void setEditable(bool editable);

private:
    QList<QPointer<QWidget>> m_controls;
    QList<FieldDef> m_fields;
};
