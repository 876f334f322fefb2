#pragma once
// A register over one catalogue table with an integer key: the standard
// register steps plus a form of labelled fields on the "Registro" page. A
// catalogue window gives its fields, grid columns and the few rules of its
// own table (a row that may not be altered or deleted, and so on).
#include "data/tfdac.h"
#include "forms/tfzregistro.h"

class QFormLayout;
class QLayout;
class QLineEdit;

class CatalogueRegister : public TfzRegistro {
    Q_OBJECT
public:
    CatalogueRegister(const QString& windowName, const QString& caption, int helpContext, ::DataSet TfDAC::*query,
                      const QString& table, const QString& keyColumn, QWidget* parent = nullptr);

    TfDAC& module() { return m_module; }
    QLineEdit* keyEdit() const { return m_keyEdit; }
    // The key of the current row, as the key edit shows it.
    QString currentKey() const;
    // The key of the last row this window added (empty when none).
    QString lastIncludedKey() const { return m_lastIncludedKey; }

public slots:
    void btnIncluirClick() override;
    void btnAlterarClick() override;
    void btnExcluirClick() override;
    void btnSalvarClick() override;

protected:
    // The read-only key edit, first on the page.
    QLineEdit* addKeyField(const QString& label);
    // A labelled control of the page bound to fieldName; tag -1 marks it required.
    template <class Control>
    Control* addField(const QString& label, const QString& fieldName, Control* control, int tag = 0)
    {
        placeField(label, fieldName, control, tag);
        return control;
    }
    QLineEdit* addLineEdit(const QString& label, const QString& fieldName, int tag = 0);
    // A control of the page bound to fieldName, placed by the caller.
    void bindOnPage(const QString& fieldName, QWidget* control, int tag = 0);
    // A labelled widget of the page that is not bound to a field.
    void addRow(const QString& label, QWidget* widget);
    void addRow(const QString& label, QLayout* controls);
    // The field focused on include and alter.
    void setFirstField(QWidget* control) { m_firstField = control; }
    QWidget* firstField() const { return m_firstField; }
    // Default grid widths, one per field in query order: -1 hidden, 0 the grid's default.
    void setColumnLayout(const QList<int>& widths);

    // The rules of a table: a message refusing the command for the current row, or empty.
    virtual QString AlterRefusal() const { return QString(); }
    virtual QString DeleteRefusal() const { return QString(); }

    void FormActivate() override;
    void CurrentRecordChanged() override;

private:
    void clearEmptyCombos();
    void placeField(const QString& label, const QString& fieldName, QWidget* control, int tag);

    TfDAC m_module;
    QString m_table;
    QString m_keyColumn;
    QFormLayout* m_form;
    QLineEdit* m_keyEdit = nullptr;
    QString m_lastIncludedKey;
    QWidget* m_firstField = nullptr;
};
