/*
 * Declares the specialty window, whose whole setup is in its constructor.
 */
#pragma once
// The professionals' specialties.
#include "registers/catalogueregister.h"

class TfCadastrarEspecialidade : public CatalogueRegister {
    Q_OBJECT
public:
    explicit TfCadastrarEspecialidade(QWidget* parent = nullptr);
};
