#pragma once
// The specializations: which specialty each professional practises. The pair
// is the key, so a pair is never altered: it is deleted and another included.
#include "registers/catalogueregister.h"

class IdLookup;

class TfCadastrarEspecializacao : public CatalogueRegister {
    Q_OBJECT
public:
    explicit TfCadastrarEspecializacao(QWidget* parent = nullptr);

    QLineEdit* professionalEdit() const { return m_professional; }
    QLineEdit* professionalNameEdit() const { return m_professionalName; }
    QLineEdit* specialtyEdit() const { return m_specialty; }
    QLineEdit* specialtyNameEdit() const { return m_specialtyName; }
    IdLookup* professionalLookup() const { return m_professionalLookup; }
    IdLookup* specialtyLookup() const { return m_specialtyLookup; }

public slots:
    void btnExcluirClick() override;
    void btnSalvarClick() override;

protected:
    void FormActivate() override;

private:
    QLineEdit* addIdRow(const QString& label, const QString& idField, const QString& nameField, QLineEdit** name);

    QLineEdit* m_professional;
    QLineEdit* m_professionalName = nullptr;
    QLineEdit* m_specialty;
    QLineEdit* m_specialtyName = nullptr;
    IdLookup* m_professionalLookup;
    IdLookup* m_specialtyLookup;
};
