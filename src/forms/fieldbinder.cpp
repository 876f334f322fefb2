/*
 * Binds edit widgets to data-set fields through the dynamic properties "dataField" and
 * "fieldLabel". load copies values into the widgets, store parses them back into the edit buffer,
 * and setEditable switches them between read-only and writable. Conversion between text and values
 * goes through FieldValueText and FieldValueFromText, and the control and field lists stay
 * parallel, one entry per bind call.
 */
#include "forms/fieldbinder.h"

#include "core/formats.h"
#include "forms/datasetmodel.h"
#include "forms/phonefield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

QString EditText(const QLineEdit* edit)
{
    const QString text = edit->text();
    // Phone fields keep their own stored form, which PhoneValue returns instead of the shown text.
    if (IsPhoneField(edit))
        return PhoneValue(edit);
    if (edit->inputMask().isEmpty())
        return text;
    // A masked edit holding only mask literals, such as an empty date mask's separators, has no
    // letter or digit and reads as empty.
    for (QChar c : text)
        if (c.isLetterOrNumber())
            return text;
    return QString();
}

QString BoundFieldLabel(const QWidget* control) { return control ? control->property("fieldLabel").toString() : QString(); }

QString BoundFieldName(const QWidget* control) { return control ? control->property("dataField").toString() : QString(); }

QString FieldValueText(const FieldDef& field, const QVariant& value)
{
    // A float without a display format is shown with exactly two decimals for editing, unlike the
    // grid's up to 15 significant digits.
    if (field.type == FieldType::Float && field.displayFormat.isEmpty() && value.isValid() && !value.isNull())
        return BrazilianLocale().toString(value.toDouble(), 'f', 2);
    return DataSetModel::DisplayText(field, value);
}

QVariant FieldValueFromText(const FieldDef& field, const QString& typed, bool* ok)
{
    *ok = true;
    const QString text = typed.trimmed();
    // Whitespace-only input becomes a null value with ok left true, so a blank field clears its
    // column.
    if (text.isEmpty())
        return QVariant();
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::SmallInt: {
        const qlonglong number = text.toLongLong(ok);
        // A non-numeric text such as "12a" makes toLongLong set ok to false and yields a null
        // value.
        return *ok ? QVariant(number) : QVariant();
    }
    case FieldType::Float: {
        QString plain = text;
        // The currency sign and the dots are stripped first, so a typed "R$ 1.234,56" reaches the
        // locale parser as "1234,56".
        plain.remove(QStringLiteral("R$")).remove(u'.');
        const double number = BrazilianLocale().toDouble(plain.trimmed(), ok);
        return *ok ? QVariant(number) : QVariant();
    }
    case FieldType::Date: {
        const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        *ok = date.isValid();
        return *ok ? QVariant(date) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime moment = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        *ok = moment.isValid();
        return *ok ? QVariant(moment) : QVariant();
    }
    default:
        // Other types keep the untrimmed text, so surrounding spaces are stored as typed.
        return typed;
    }
}

void FieldBinder::bind(QWidget* control, const FieldDef& field)
{
    control->setProperty("dataField", field.name);
    control->setProperty("fieldLabel", field.displayLabel());
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Only text fields with a positive size get a length limit.
        if (field.size > 0 && (field.type == FieldType::Text))
            edit->setMaxLength(field.size);
    }
    m_controls << control;
    m_fields << field;
}

void FieldBinder::load(const DataSet& dataSet)
{
    for (int i = 0; i < m_controls.size(); ++i) {
        QWidget* control = m_controls.at(i);
        if (!control)
            continue;
        const FieldDef& field = m_fields.at(i);
        const QVariant value = dataSet.isOpen() ? dataSet.fieldValue(field.name) : QVariant();
        const QString text = FieldValueText(field, value);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            if (IsPhoneField(edit))
                ShowStoredPhone(edit, text);
            else
                edit->setText(text);
        }
        else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            const int index = combo->findText(text);
            if (combo->isEditable() || index < 0)
                combo->setCurrentText(text);
            // An editable combo keeps the loaded text even when it is not an item. A non-editable
            // combo whose text is not found is cleared to index -1.
            combo->setCurrentIndex(index >= 0 ? index : (combo->isEditable() ? combo->currentIndex() : -1));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            memo->setPlainText(text);
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->setValue(value.toInt());
        else if (auto* number = qobject_cast<QDoubleSpinBox*>(control))
            number->setValue(value.toDouble());
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setChecked(text.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0);
    }
}

QWidget* FieldBinder::store(DataSet& dataSet)
{
    QList<QPair<QString, QVariant>> values;
    for (int i = 0; i < m_controls.size(); ++i) {
        QWidget* control = m_controls.at(i);
        const FieldDef& field = m_fields.at(i);
        // Read-only fields and destroyed controls are skipped, so they never write into the
        // buffer.
        if (!control || field.readOnly)
            continue;
        QString text;
        QVariant value;
        bool ok = true;
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            text = EditText(edit);
            value = FieldValueFromText(field, text, &ok);
            ok = ok && (!IsPhoneField(edit) || HoldsAcceptablePhone(edit));
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            value = FieldValueFromText(field, combo->currentText(), &ok);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            value = memo->toPlainText().isEmpty() ? QVariant() : QVariant(memo->toPlainText());
        } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            value = spin->value();
        } else if (auto* number = qobject_cast<QDoubleSpinBox*>(control)) {
            value = number->value();
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            // A flag column: "S" when checked, "N" otherwise.
            value = box->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        }
        // Values are only collected at this point, so a failing control returns before anything is
        // written and the edit buffer is left untouched.
        if (!ok)
            return control;
        values.append({field.name, value});
    }
    // Writing happens only after every control has passed.
    for (const auto& [name, value] : values)
        dataSet.setFieldValue(name, value);
    return nullptr;
}

void FieldBinder::setEditable(bool editable)
{
    for (int i = 0; i < m_controls.size(); ++i) {
        QWidget* control = m_controls.at(i);
        if (!control)
            continue;
        // A control marked "keyEdit" stays read-only even while editing. Combos, check boxes and
        // other widgets without a read-only mode are disabled instead.
        const bool writable = editable && !m_fields.at(i).readOnly && !control->property("keyEdit").toBool();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setReadOnly(!writable);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            memo->setReadOnly(!writable);
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
            spin->setReadOnly(!writable);
        else
            control->setEnabled(writable);
    }
}
