#pragma once
// The insurance plans. Plan 1, the private plan every new patient receives,
// can be neither altered nor deleted.
#include "registers/catalogueregister.h"

class TfCadastrarConvenio : public CatalogueRegister {
    Q_OBJECT
public:
    explicit TfCadastrarConvenio(QWidget* parent = nullptr);

protected:
    QString AlterRefusal() const override;
    QString DeleteRefusal() const override;
};
