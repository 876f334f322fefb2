#pragma once
// A register of people (patients, professionals): the record page is a pair
// of pages, "Cadastro" with the groups "Dados Básicos", "Endereço" and
// "Comunicação", and "Informações Complementares" headed by the person's
// name. Saving checks the required fields container by container, in the
// order the window gives, with the page of the field being looked at in front.
#include "registers/catalogueregister.h"

class QBoxLayout;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QTabWidget;

class PersonRegister : public CatalogueRegister {
    Q_OBJECT
public:
    QTabWidget* recordTabs() const { return m_tabs; }
    QWidget* registrationPage() const { return m_registration; }   // "Cadastro"
    QWidget* complementPage() const { return m_complement; }       // "Informações Complementares"
    QLineEdit* nameEdit() const { return m_name; }
    QLabel* nameHeader() const { return m_header; }
    // The window's own fields of the record, built the first time the record is
    // needed (its page shown, include, alter): a list opened only to find someone
    // does not pay for a page it never shows.
    void EnsureRecordPage();

public slots:
    void btnIncluirClick() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;

protected:
    PersonRegister(const QString& windowName, const QString& caption, int helpContext, ::DataSet TfDAC::*query,
                   const QString& table, const QString& keyColumn, QWidget* parent);

    // "Dados Básicos" with the key ("ID Paciente"…) and "Nome"; the window adds its own rows after.
    QGroupBox* basicGroup() const { return m_basic; }
    // "Endereço" and "Comunicação", the same for every person.
    void addAddressAndContact();
    QGroupBox* addressGroup() const { return m_address; }
    QGroupBox* contactGroup() const { return m_contact; }
    // The header line of "Informações Complementares"; a page with a form of its own rows below.
    QFormLayout* complementForm() const { return m_complementForm; }
    QGroupBox* addGroup(QWidget* page, const QString& title);
    // The layout a page's groups go into (inside the page's scrolling body).
    QBoxLayout* pageLayout(QWidget* page) const;

    // A labelled control in a group (or directly on a page, through its form), bound to fieldName.
    template <class Control>
    Control* put(QFormLayout* form, const QString& label, const QString& fieldName, Control* control, int tag = 0)
    {
        placeIn(form, label, fieldName, control, tag);
        return control;
    }
    QLineEdit* putEdit(QFormLayout* form, const QString& label, const QString& fieldName, int tag = 0);
    QLineEdit* putMaskedEdit(QFormLayout* form, const QString& label, const QString& fieldName, const QString& mask,
                             int tag = 0);
    QComboBox* putPickList(QFormLayout* form, const QString& label, const QString& fieldName,
                           void (*fill)(QComboBox*, bool), bool upper, int maxLength);
    static QFormLayout* formOf(QGroupBox* group);

    // The containers checked on saving, in order.
    void setValidationOrder(const QList<QWidget*>& containers) { m_validationOrder = containers; }
    // The window's own values of a new record, after the standard include.
    virtual void IncludeDefaults() {}
    // Adds the window's own groups and fields to the record's pages (once).
    virtual void BuildRecordPage() {}

    void FormShow() override;
    void CurrentRecordChanged() override;

private:
    void placeIn(QFormLayout* form, const QString& label, const QString& fieldName, QWidget* control, int tag);
    QWidget* pageOf(QWidget* container) const;
    bool holdsRequiredField(QWidget* container) const;
    void clearEmptyPickLists();
    static QWidget* ScrollingBody(QWidget* page);
    // A CPF whose check digits do not match is saved only when the user says so.
    bool cpfAccepted();

    QTabWidget* m_tabs;
    QWidget* m_registration;
    QWidget* m_complement;
    QWidget* m_registrationBody;
    QWidget* m_complementBody;
    QGroupBox* m_basic;
    QGroupBox* m_address = nullptr;
    QGroupBox* m_contact = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_header;
    QFormLayout* m_complementForm;
    QList<QWidget*> m_validationOrder;
    bool m_recordBuilt = false;
};
