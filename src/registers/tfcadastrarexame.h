#pragma once
// The exam types that exam requests list.
#include "registers/catalogueregister.h"

class TfCadastrarExame : public CatalogueRegister {
    Q_OBJECT
public:
    explicit TfCadastrarExame(QWidget* parent = nullptr);
};
