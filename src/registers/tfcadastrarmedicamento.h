#pragma once
// The medications, each in a medication group chosen through its ID edit.
#include "registers/catalogueregister.h"

class IdLookup;

class TfCadastrarMedicamento : public CatalogueRegister {
    Q_OBJECT
public:
    explicit TfCadastrarMedicamento(QWidget* parent = nullptr);

    QLineEdit* groupEdit() const { return m_group; }
    QLineEdit* groupNameEdit() const { return m_groupName; }
    IdLookup* groupLookup() const { return m_groupLookup; }

private:
    QLineEdit* m_group;
    QLineEdit* m_groupName;
    IdLookup* m_groupLookup;
};
