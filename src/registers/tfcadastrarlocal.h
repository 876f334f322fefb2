#pragma once
// The office's location. The office keeps the single location of the seed
// data (key 1): it can be altered, not included nor deleted.
#include "registers/catalogueregister.h"

class TfCadastrarLocal : public CatalogueRegister {
    Q_OBJECT
public:
    explicit TfCadastrarLocal(QWidget* parent = nullptr);

protected:
    QString DeleteRefusal() const override;
};
