/*
 * A catalogue register keeps its own data module and points the base register at one of the
 * module's data sets, its update transaction and the table's key names. The window then adds its
 * fields through addKeyField and addField, which bind each control on the "Registro" page and
 * place it in one form. Include, alter and delete check the command, a current key and the table's
 * refusals before running the standard steps, and clear combo boxes whose field is empty after
 * each row change, include and alter. Save records the key of a row it has just added.
 */
#include "registers/catalogueregister.h"

#include "forms/fieldbinder.h"
#include "forms/fieldrules.h"
#include "forms/tbzdbgrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CatalogueRegister::CatalogueRegister(const QString& windowName, const QString& caption, int helpContext,
                                     ::DataSet TfDAC::*query, const QString& table, const QString& keyColumn,
                                     QWidget* parent)
    : TfzRegistro(windowName, parent), m_table(table), m_keyColumn(keyColumn), m_form(new QFormLayout)
{
    setWindowTitle(caption);
    searchColumnLabel()->clear();
    HelpContext = helpContext;
    DatabaseObject = &m_module;
    TransactionObject = &m_module.ADUpdateTransaction;
    // query is a pointer to one member of this window's own module, so each window reads its own
    // data set.
    connectDataSet(&(m_module.*query));
    KeyNames = m_module.GetKeyNames(table, QStringLiteral("Default"));
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    detailLayout()->addLayout(m_form);
    detailLayout()->addStretch();
}

QString CatalogueRegister::currentKey() const
{
    return m_keyEdit ? m_keyEdit->text().trimmed() : QString();
}

void CatalogueRegister::bindOnPage(const QString& fieldName, QWidget* control, int tag)
{
    // Set before binding, so the control is a direct child of the page even before a layout takes
    // it.
    control->setParent(detailPage());   // validation looks at the page's own children
    control->setObjectName(QStringLiteral("ed") + fieldName);
    // With tag 0 the control gets no tag at all.
    if (tag != 0)
        SetTag(control, tag);
    bindField(control, fieldName);
}

void CatalogueRegister::placeField(const QString& label, const QString& fieldName, QWidget* control, int tag)
{
    bindOnPage(fieldName, control, tag);
    m_form->addRow(new QLabel(label, detailPage()), control);
}

void CatalogueRegister::addRow(const QString& label, QLayout* controls)
{
    m_form->addRow(new QLabel(label, detailPage()), controls);
}

QLineEdit* CatalogueRegister::addKeyField(const QString& label)
{
    m_keyEdit = addLineEdit(label, m_keyColumn);
    m_keyEdit->setProperty("keyEdit", true);
    m_keyEdit->setMaximumWidth(100);
    return m_keyEdit;
}

QLineEdit* CatalogueRegister::addLineEdit(const QString& label, const QString& fieldName, int tag)
{
    return addField(label, fieldName, new QLineEdit, tag);
}

void CatalogueRegister::addRow(const QString& label, QWidget* widget)
{
    widget->setParent(detailPage());
    m_form->addRow(new QLabel(label, detailPage()), widget);
}

void CatalogueRegister::setColumnLayout(const QList<int>& widths)
{
    QList<int> applied;
    // A width of 0 becomes the grid's natural width and any other value, -1 included, passes as
    // given: {60, 0, -1} gives {60, the natural width of column 1, -1}.
    for (int column = 0; column < widths.size(); ++column)
        applied << (widths.at(column) == 0 ? grid()->naturalWidth(column) : widths.at(column));
    grid()->setColumnWidths(applied);
}

void CatalogueRegister::FormActivate()
{
    // Lists only rows with a key, ordered by it: keyColumn "ID" gives " where ID is not null " and
    // " order by ID ".
    StandardActivate(QStringLiteral(" where %1 is not null ").arg(m_keyColumn),
                     QStringLiteral(" order by %1 ").arg(m_keyColumn));
}

void CatalogueRegister::CurrentRecordChanged()
{
    TfzRegistro::CurrentRecordChanged();
    clearEmptyCombos();
}

void CatalogueRegister::clearEmptyCombos()
{
    // An editable combo box given an empty value would keep showing the item
    // of the last row and save it: an empty field shows no item.
    if (!DataSet || !DataSet->isOpen())
        return;
    // Only the page's direct children are looked at; combo boxes placed inside other widgets are
    // not reached here.
    for (auto* combo : detailPage()->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString field = BoundFieldName(combo);
        // A combo box bound to a field the data set does not have is left alone.
        if (!field.isEmpty() && DataSet->fieldIndex(field) >= 0 && DataSet->fieldValue(field).toString().isEmpty())
            combo->setCurrentIndex(-1);
    }
}

void CatalogueRegister::btnIncluirClick()
{
    StandardInclude(m_keyEdit, m_firstField);
    clearEmptyCombos();
}

void CatalogueRegister::btnAlterarClick()
{
    // Does nothing when the command is not available or no row is current.
    if (!runnable(Alterar) || currentKey().isEmpty())
        return;
    if (const QString refusal = AlterRefusal(); !refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    StandardAlter(m_keyEdit, m_firstField);
    clearEmptyCombos();
}

void CatalogueRegister::btnExcluirClick()
{
    if (!runnable(Excluir) || currentKey().isEmpty())
        return;
    if (const QString refusal = DeleteRefusal(); !refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    StandardDelete(m_keyEdit);
}

void CatalogueRegister::btnSalvarClick()
{
    // Read before saving, because a successful save leaves the include operation; "I" still
    // current afterwards means the new row was not saved.
    const bool including = CurrentOperation == u"I";
    StandardSave(m_keyEdit, m_keyColumn, m_table);
    if (including && CurrentOperation != u"I" && !currentKey().isEmpty())
        m_lastIncludedKey = currentKey();
}
